#!/bin/sh
# Builds the Debian package with CPack and checks what it holds and declares.
# Usage: deb_contents.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb is missing: skipped"; exit 77; }

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/fileopen_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { ls -R "$work/out" >&2; fail "cpack made no fileopen_${version}_*.deb"; }

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files" || fail "dpkg-deb -c cannot read $deb"
for f in usr/bin/fileopen usr/bin/doscmd 'usr/lib/(.*/)?libfileopen\.a' \
         usr/include/fileopen/fileopen.h usr/include/fileopen/terminal.h \
         'usr/share/man/man1/fileopen\.1(\.gz)?' 'usr/share/man/man1/doscmd\.1(\.gz)?' \
         'usr/lib/(.*/)?cmake/fileopen/fileopenConfig\.cmake' \
         'usr/lib/(.*/)?cmake/fileopen/fileopenConfigVersion\.cmake' \
         'usr/lib/(.*/)?cmake/fileopen/fileopenTargets\.cmake'; do
    grep -Eq "^\./$f\$" "$work/files" || fail "the package lacks /$f"
done

# Only the public headers are packaged.
if grep -E '^\./usr/include/' "$work/files" | grep -Ev '^\./usr/include/(fileopen/([a-z0-9]+\.h)?)?$' >"$work/extra"; then
    fail "the package holds headers outside include/fileopen/: $(cat "$work/extra")"
fi

dpkg-deb -f "$deb" Package Version Depends Maintainer Description >"$work/control" ||
    fail "dpkg-deb -f cannot read the control fields of $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = fileopen ] || fail "Package is '$(field Package)', not fileopen"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
for dependency in libncursesw6 libtinfo6; do
    field Depends | tr ',' '\n' | grep -Eq "^ *$dependency( |\$)" ||
        fail "Depends does not name $dependency: '$(field Depends)'"
done
[ -n "$(field Maintainer)" ] || fail "the package has no Maintainer"
[ -n "$(field Description)" ] || fail "the package has no Description"
echo "$(basename "$deb"): $(wc -l <"$work/files") entries, Depends: $(field Depends)"
