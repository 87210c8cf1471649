#!/bin/sh
# Installs the build tree into a fresh DESTDIR, as "make install" does, then
# configures and builds the example program against that installation.
# Usage: install_example.sh BUILD_DIR EXAMPLES_DIR GENERATOR CXX [LINKER_FLAGS]
set -u
build=$1 examples=$2 generator=$3 cxx=$4 linkerFlags=${5:-}
prefix=/usr/local

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install of $build failed"; }

installed="$work/root$prefix"
for f in bin/fileopen bin/doscmd include/fileopen/fileopen.h share/man/man1/fileopen.1 \
         share/man/man1/doscmd.1; do
    [ -f "$installed/$f" ] || fail "the installation lacks $prefix/$f"
done
[ -x "$installed/bin/fileopen" ] || fail "$prefix/bin/fileopen is not executable"
ls "$installed"/lib*/libfileopen.a >/dev/null 2>&1 || fail "the installation lacks the library libfileopen.a"
ls "$installed"/lib*/cmake/fileopen/fileopenConfig.cmake >/dev/null 2>&1 ||
    fail "the installation lacks the package configuration fileopenConfig.cmake"

# The installed headers are exactly the public ones of the source tree, and a
# program that includes the public header compiles against them alone.
sources=$(dirname "$examples")
(cd "$sources/include" && find fileopen -type f | sort) >"$work/public-headers"
(cd "$installed/include" && find . -type f | sed 's#^\./##' | sort) >"$work/installed-headers"
diff -u "$work/public-headers" "$work/installed-headers" >"$work/headers.diff" ||
    { cat "$work/headers.diff" >&2; fail "the installed headers are not exactly include/fileopen/"; }
printf '#include <fileopen/fileopen.h>\nint main() { return 0; }\n' >"$work/one.cpp"
"$cxx" -std=c++20 -fsyntax-only -I"$installed/include" "$work/one.cpp" 2>"$work/one.log" ||
    { cat "$work/one.log" >&2; fail "#include <fileopen/fileopen.h> does not compile with -I$prefix/include"; }

"$installed/bin/fileopen" --version >/dev/null || fail "the installed fileopen --version failed"

cmake -S "$examples" -B "$work/example" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$installed" -DCMAKE_EXE_LINKER_FLAGS="$linkerFlags" \
    >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "configuring examples/ against the installation failed"; }
grep -q "fileopen_DIR:PATH=$installed/" "$work/example/CMakeCache.txt" ||
    fail "find_package(fileopen) did not find the package in the installation: $(grep fileopen_DIR "$work/example/CMakeCache.txt")"
cmake --build "$work/example" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "building examples/ against the installation failed"; }
[ -x "$work/example/twodialogs" ] || fail "the example program twodialogs was not built"

# The example links the installed library, not the build tree's.
grep -q "$installed/lib[^ ]*/libfileopen.a" "$work/example/build.ninja" "$work/example/CMakeFiles/twodialogs.dir/link.txt" 2>/dev/null ||
    fail "the example did not link $installed/lib*/libfileopen.a"

if command -v man >/dev/null 2>&1; then
    MANPATH= man -M "$installed/share/man" -P cat fileopen 2>/dev/null | grep -q 'FILEOPEN(1)' ||
        fail "man -M $prefix/share/man fileopen does not show the installed page"
fi
echo "installed into DESTDIR, example built: $work/example/twodialogs"
