#!/bin/sh
# What make install and make package install does not depend on what the build
# directory was configured with before: configured for another prefix (as
# "make install PREFIX=/usr" configures it) and then again for the default one
# (as "make package" does), or for /usr first, a build directory installs exactly
# what a fresh one does: the same install script, CPack configuration, CMake and
# pkg-config files. On a multiarch system the libraries go to lib/TRIPLET/.
# Usage: install_history.sh SOURCE_DIR GENERATOR CXX
set -u
source=$1 generator=$2 cxx=$3

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

build="$work/build"
# configure PREFIX...: configures the build directory once for each prefix in turn.
configure() {
    for prefix in "$@"; do
        cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
            -DCMAKE_INSTALL_PREFIX="$prefix" --log-level=WARNING >"$work/configure.log" 2>&1 ||
            { cat "$work/configure.log" >&2; fail "configuring for $prefix failed"; }
    done
}
# snapshot NAME: what the build directory would install and package, with the
# prefix it was last configured for set back to the default.
snapshot() {
    mkdir -p "$work/$1"
    for f in cmake_install.cmake CPackConfig.cmake fileopen.pc fileopen-static.pc \
             fileopenConfig.cmake; do
        [ -f "$build/$f" ] || fail "the build directory has no $f"
        cp "$build/$f" "$work/$1/$f"
    done
    grep '^CMAKE_INSTALL_LIBDIR:' "$build/CMakeCache.txt" >"$work/$1/libdir"
}

configure /usr/local
snapshot fresh
configure /usr /usr/local
snapshot after-usr
rm -rf "$build"
configure /usr /usr/local
snapshot usr-first
for history in after-usr usr-first; do
    diff -ru "$work/fresh" "$work/$history" >"$work/$history.diff" ||
        { cat "$work/$history.diff" >&2; fail "the installation differs after configuring for /usr ($history)"; }
done

multiarch=$(gcc -print-multiarch 2>/dev/null || true)
if [ -n "$multiarch" ] && [ -f /etc/debian_version ]; then
    grep -q "lib/$multiarch/libfileopen.so.1" "$work/fresh/cmake_install.cmake" ||
        fail "the shared library is not installed in lib/$multiarch: $(cat "$work/fresh/libdir")"
    grep -q "lib/$multiarch/pkgconfig" "$work/fresh/cmake_install.cmake" ||
        fail "fileopen.pc is not installed in lib/$multiarch/pkgconfig"
fi
echo "configured for /usr/local, after /usr and for /usr first: the same installation"
