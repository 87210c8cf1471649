#!/bin/sh
# Installs the build tree into a fresh DESTDIR, as "make install" does, then
# builds both example programs against that installation, through CMake and
# through pkg-config, with the shared library and with the static one, and runs
# them; the public header compiles as C++17 and as C++20, and each installed
# header alone, without the terminal library's. The shared library has its
# SONAME and exports the public API alone.
# Usage: install_example.sh BUILD_DIR EXAMPLES_DIR GENERATOR CXX CC STRIPPED VERSION [LINKER_FLAGS]
#   STRIPPED: ON when the installation is to carry no debug information
set -u
build=$1 examples=$2 generator=$3 cxx=$4 cc=$5 stripped=$6 version=$7 linkerFlags=${8:-}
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
# The library directory is lib/, or lib/TRIPLET/ on a multiarch system.
library=$(ls "$installed"/lib*/libfileopen.a "$installed"/lib/*/libfileopen.a 2>/dev/null | head -n 1)
[ -n "$library" ] || fail "the installation lacks the library libfileopen.a"
libdir=$(dirname "$library")
shared="$libdir/libfileopen.so.$version"
[ -f "$shared" ] || fail "the installation lacks the shared library libfileopen.so.$version"
[ "$(readlink "$libdir/libfileopen.so.1")" = "libfileopen.so.$version" ] &&
    [ "$(readlink "$libdir/libfileopen.so")" = libfileopen.so.1 ] ||
    fail "libfileopen.so -> libfileopen.so.1 -> libfileopen.so.$version are not the links: $(ls -l "$libdir")"
[ -f "$libdir/cmake/fileopen/fileopenConfig.cmake" ] ||
    fail "the installation lacks the package configuration fileopenConfig.cmake beside the library"
for pc in fileopen fileopen-static; do
    [ -f "$libdir/pkgconfig/$pc.pc" ] || fail "the installation lacks $pc.pc beside the library"
done

# The SONAME, and the public API as the only symbols exported: the names of
# namespace fileopen that the installed headers declare, the type information
# and virtual tables of their classes, and the C API.
soname=$(readelf -d "$shared" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p')
[ "$soname" = libfileopen.so.1 ] || fail "the SONAME of the shared library is '$soname', not libfileopen.so.1"
nm -D --defined-only "$shared" | awk '{ print $NF }' >"$work/exported"
[ -s "$work/exported" ] || fail "the shared library exports nothing"
c++filt <"$work/exported" >"$work/exported-names"
grep -Ev '^((typeinfo |typeinfo name |vtable )?for )?fileopen::|^fileopen_' "$work/exported-names" \
    | sed 's/^/  /' >"$work/foreign"
[ -s "$work/foreign" ] && fail "the shared library exports what is not its API:
$(cat "$work/foreign")"
cat "$installed"/include/fileopen/*.h >"$work/headers"
sed -E 's/^((typeinfo |typeinfo name |vtable )?for )?//; s/\(.*//; s/\[abi:[a-z0-9]+\]//g' \
    "$work/exported-names" | tr ':' '\n' | grep -v '^fileopen$' | grep . | sed 's/^~//' |
    sort -u >"$work/exported-words"
while read -r word; do
    case "$word" in
        Impl | operator*) [ "$word" = Impl ] && fail "the shared library exports an implementation: $(grep -F '::Impl' "$work/exported-names" | head -n 3)" ;;
        *) grep -qw -- "$word" "$work/headers" || fail "the shared library exports $word, which no installed header declares" ;;
    esac
done <"$work/exported-words"

# Stripped programs and a library without debug information, unless the build keeps it.
if [ "$stripped" = ON ]; then
    for program in fileopen doscmd; do
        readelf -S "$installed/bin/$program" | grep -q '\.symtab' &&
            fail "$prefix/bin/$program is not stripped"
    done
    readelf -S "$library" | grep -q '\.debug_' && fail "libfileopen.a holds debug information"
    readelf -S "$shared" | grep -Eq '\.debug_|\.symtab' && fail "libfileopen.so.$version is not stripped"
fi

# The installed headers are exactly the public ones of the source tree and the
# version header made from the project's version, and a program that includes
# the public header compiles against them alone, as C++17 and as C++20.
sources=$(dirname "$examples")
(cd "$sources/include" && find fileopen -type f && echo fileopen/version.h) | sort >"$work/public-headers"
(cd "$installed/include" && find . -type f | sed 's#^\./##' | sort) >"$work/installed-headers"
diff -u "$work/public-headers" "$work/installed-headers" >"$work/headers.diff" ||
    { cat "$work/headers.diff" >&2; fail "the installed headers are not exactly include/fileopen/"; }
printf '#include <fileopen/fileopen.h>\nint main() { return fileopen::ChooseOptions().mask.size() == 3 ? 0 : 1; }\n' \
    >"$work/one.cpp"
for standard in c++17 c++20; do
    "$cxx" -std=$standard -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I"$installed/include" \
        "$work/one.cpp" 2>"$work/one.log" ||
        { cat "$work/one.log" >&2; fail "#include <fileopen/fileopen.h> does not compile as $standard"; }
done

# Each header compiles alone, and none brings in the terminal library's headers
# or the terminal modes.
for header in $(cd "$installed/include" && find fileopen -name '*.h' | sort); do
    printf '#include <%s>\n' "$header" >"$work/alone.cpp"
    "$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I"$installed/include" \
        "$work/alone.cpp" 2>"$work/alone.log" ||
        { cat "$work/alone.log" >&2; fail "<$header> does not compile alone as C++17"; }
    "$cxx" -std=c++17 -M -I"$installed/include" "$work/alone.cpp" >"$work/alone.deps" ||
        fail "cannot list what <$header> includes"
    if grep -Eo '[^ ]*(curses|termios)[^ ]*\.h' "$work/alone.deps" >"$work/alone.bad"; then
        fail "<$header> includes $(tr '\n' ' ' <"$work/alone.bad")"
    fi
done
grep -q "FILEOPEN_VERSION_STRING \"$version\"" "$installed/include/fileopen/version.h" ||
    fail "fileopen/version.h does not give the version $version: $(cat "$installed/include/fileopen/version.h")"

"$installed/bin/fileopen" --version >/dev/null || fail "the installed fileopen --version failed"

# runs NAME PROGRAM: without a terminal the example says so through fileopen::Error
# and exits with 1; so it was built, linked and run (finding the installed shared
# library through its run path, or in the library directory).
runs() {
    command -v setsid >/dev/null 2>&1 || return 0
    LD_LIBRARY_PATH="$libdir" setsid -w "$2" </dev/null >"$work/run.out" 2>"$work/run.err"
    status=$?
    [ "$status" -eq 1 ] || fail "$2 without a terminal exited with $status, not 1"
    [ "$(cat "$work/run.err")" = "$1: no terminal: neither standard input nor standard output is a terminal, and there is no controlling terminal (run it in a terminal, or with one on standard input or output)" ] ||
        fail "$2 without a terminal said: $(cat "$work/run.err")"
}

# links PROGRAM shared|static: the program needs the shared library, or not.
links() {
    if readelf -d "$1" | grep -q 'NEEDED.*\[libfileopen\.so\.1\]'; then
        [ "$2" = shared ] || fail "$1 needs libfileopen.so.1 though built with the static library"
    else
        [ "$2" = static ] || fail "$1 does not need libfileopen.so.1: $(readelf -d "$1" | grep NEEDED)"
    fi
}

# The examples through find_package(fileopen): fileopen::fileopen is the shared
# library, FILEOPEN_STATIC=ON links fileopen::fileopen_static.
for linkage in shared static; do
    static=OFF
    [ "$linkage" = static ] && static=ON
    dir="$work/example-$linkage"
    cmake -S "$examples" -B "$dir" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
        -DCMAKE_PREFIX_PATH="$installed" -DCMAKE_EXE_LINKER_FLAGS="$linkerFlags" \
        -DFILEOPEN_STATIC=$static >"$work/configure.log" 2>&1 ||
        { cat "$work/configure.log" >&2; fail "configuring examples/ against the installation failed"; }
    grep -q "fileopen_DIR:PATH=$installed/" "$dir/CMakeCache.txt" ||
        fail "find_package(fileopen) did not find the package in the installation: $(grep fileopen_DIR "$dir/CMakeCache.txt")"
    cmake --build "$dir" >"$work/build.log" 2>&1 ||
        { cat "$work/build.log" >&2; fail "building examples/ ($linkage) against the installation failed"; }
    for example in choose choose_c twodialogs; do
        [ -x "$dir/$example" ] || fail "the example program $example was not built"
        links "$dir/$example" "$linkage"
        runs "${example%_c}" "$dir/$example"
    done
    # The examples link the installed library, not the build tree's.
    grep -rqs "$installed/lib[^ ]*/libfileopen\.\(so\|a\)" "$dir/build.ninja" "$dir/CMakeFiles/twodialogs.dir/link.txt" ||
        fail "the $linkage example did not link the library in $installed"
done

# The same examples with the flags pkg-config gives, as a make or meson build takes
# them: fileopen for the shared library, fileopen-static for the static one.
command -v pkg-config >/dev/null 2>&1 || fail "pkg-config is missing (tools/setup test installs it)"
for pc in fileopen fileopen-static; do
    flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs "$pc") ||
        fail "pkg-config --cflags --libs $pc failed"
    linkage=shared
    [ "$pc" = fileopen-static ] && linkage=static
    for example in choose twodialogs; do
        # shellcheck disable=SC2086 # the flags are words
        "$cxx" -std=c++17 -o "$work/$example-$pc" "$examples/$example.cpp" $flags $linkerFlags \
            2>"$work/pc.log" ||
            { cat "$work/pc.log" >&2; fail "building $example with pkg-config's flags ($flags) failed"; }
        links "$work/$example-$pc" "$linkage"
        runs "$example" "$work/$example-$pc"
    done
done

if command -v man >/dev/null 2>&1; then
    MANPATH= man -M "$installed/share/man" -P cat fileopen 2>/dev/null | grep -q 'FILEOPEN(1)' ||
        fail "man -M $prefix/share/man fileopen does not show the installed page"
fi
# Shell completion for both programs, where each shell finds it under the prefix:
# bash-completion and fish through the data directories of XDG_DATA_DIRS (fish
# for a program on the PATH), zsh in site-functions on its fpath.
share="$installed/share"
for f in bash-completion/completions/fileopen bash-completion/completions/doscmd \
         zsh/site-functions/_fileopen zsh/site-functions/_doscmd \
         fish/vendor_completions.d/fileopen.fish fish/vendor_completions.d/doscmd.fish; do
    [ -f "$share/$f" ] || fail "the installation lacks $prefix/share/$f"
done
loader=/usr/share/bash-completion/bash_completion
if [ -f "$loader" ]; then
    for program in fileopen doscmd; do
        offered=$(HOME="$work" XDG_DATA_DIRS="$share" bash --norc --noprofile -c '
            . "$1"; __load_completion "$2" || exit 1
            function=$(complete -p "$2" | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
            COMP_WORDS=("$2" --vers); COMP_CWORD=1; "$function"; echo "${COMPREPLY[*]}"' \
            sh "$loader" "$program" 2>&1)
        [ "$offered" = --version ] ||
            fail "bash-completion does not find the installed completion of $program: '$offered'"
    done
fi
if command -v fish >/dev/null 2>&1; then
    for program in fileopen doscmd; do
        offered=$(HOME="$work" XDG_DATA_DIRS="$share" PATH="$installed/bin:$PATH" \
            fish -c "complete -C '$program --vers'" 2>&1)
        [ "$offered" = "$(printf -- '--version\tShow the version and exit')" ] ||
            fail "fish does not find the installed completion of $program: '$offered'"
    done
fi
if command -v zsh >/dev/null 2>&1; then
    found=$(HOME="$work" zsh -fc 'fpath=("$1" $fpath); autoload -Uz compinit; compinit -u -D
        print -r -- "$_comps[fileopen] $_comps[doscmd]"' zsh "$share/zsh/site-functions" 2>&1)
    [ "$found" = "_fileopen _doscmd" ] ||
        fail "zsh does not find the installed completions in site-functions: '$found'"
fi
echo "installed into DESTDIR; the examples built through CMake and pkg-config, shared and static, and run;"
echo "the shell completions found where bash, fish and zsh look"
