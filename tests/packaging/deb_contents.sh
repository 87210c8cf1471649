#!/bin/sh
# Builds the Debian packages with CPack and checks what they hold and declare:
# fileopen (programs, man pages, docs) and libfileopen-dev (library, headers,
# CMake and pkg-config files), the maintainer from DEBFULLNAME and DEBEMAIL,
# stripped and hardened programs, dependencies on exactly the packages of the
# libraries the programs link, and lintian's verdict where it is installed.
# Usage: deb_contents.sh BUILD_DIR VERSION FORTIFIED FALLBACK_DEPENDS
#   FORTIFIED: ON when the build uses the fortified C library functions
#   FALLBACK_DEPENDS: the packages declared where dpkg-shlibdeps is missing, blank
#     separated; empty for a build whose programs link more (the sanitizer runtimes)
set -u
build=$1 version=$2 fortified=$3 fallback=$4
command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb is missing: skipped"; exit 77; }

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# packages DIRECTORY [VARIABLE=VALUE...]: cpack with that environment into DIRECTORY.
packages() {
    out=$1
    shift
    (cd "$work" && env "$@" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out") \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
}
packages "$work/out" DEBFULLNAME= DEBEMAIL=
deb=$(ls "$work"/out/fileopen_"$version"_*.deb 2>/dev/null | head -n 1)
dev=$(ls "$work"/out/libfileopen-dev_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] && [ -n "$dev" ] ||
    { ls -R "$work/out" >&2; fail "cpack made no fileopen_ and libfileopen-dev_${version}_*.deb"; }

# holds DEB PATTERN...: the package holds a file matching each pattern.
holds() {
    package=$1
    shift
    dpkg-deb -c "$package" | awk '{print $NF}' >"$work/files" || fail "dpkg-deb -c cannot read $package"
    for f in "$@"; do
        grep -Eq "^\./$f\$" "$work/files" || fail "$(basename "$package") lacks /$f"
    done
}
holds "$deb" usr/bin/fileopen usr/bin/doscmd usr/share/man/man1/fileopen\\.1\\.gz \
    usr/share/man/man1/doscmd\\.1\\.gz usr/share/doc/fileopen/copyright \
    usr/share/doc/fileopen/changelog\\.gz usr/share/doc/fileopen/README\\.md
grep -Eq 'usr/(include|lib)/.' "$work/files" && fail "fileopen holds development files"
# The shell completions, where Debian's bash-completion, zsh and fish look.
holds "$deb" usr/share/bash-completion/completions/fileopen usr/share/bash-completion/completions/doscmd \
    usr/share/zsh/vendor-completions/_fileopen usr/share/zsh/vendor-completions/_doscmd \
    usr/share/fish/vendor_completions\\.d/fileopen\\.fish usr/share/fish/vendor_completions\\.d/doscmd\\.fish
grep -q 'zsh/site-functions' "$work/files" && fail "fileopen holds zsh completions in site-functions"
holds "$dev" 'usr/lib/(.*/)?libfileopen\.a' usr/include/fileopen/fileopen.h \
    usr/include/fileopen/choosefile.h usr/include/fileopen/terminal.h \
    'usr/lib/(.*/)?cmake/fileopen/fileopenConfig\.cmake' \
    'usr/lib/(.*/)?cmake/fileopen/fileopenConfigVersion\.cmake' \
    'usr/lib/(.*/)?cmake/fileopen/fileopenTargets\.cmake' 'usr/lib/(.*/)?pkgconfig/fileopen\.pc' \
    usr/share/doc/libfileopen-dev/copyright usr/share/doc/libfileopen-dev/changelog\\.gz \
    usr/share/doc/libfileopen-dev/examples/choose\\.cpp
grep -Eq 'usr/(bin|share/man)/.' "$work/files" && fail "libfileopen-dev holds programs or man pages"
# Only the public headers are packaged.
if grep -E '^\./usr/include/' "$work/files" | grep -Ev '^\./usr/include/(fileopen/([a-z0-9]+\.h)?)?$' >"$work/extra"; then
    fail "libfileopen-dev holds headers outside include/fileopen/: $(cat "$work/extra")"
fi

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$deb" Package)" = fileopen ] || fail "Package is '$(field "$deb" Package)', not fileopen"
[ "$(field "$dev" Package)" = libfileopen-dev ] || fail "Package is '$(field "$dev" Package)', not libfileopen-dev"
for package in "$deb" "$dev"; do
    [ "$(field "$package" Version)" = "$version" ] || fail "Version is '$(field "$package" Version)', not $version"
    [ -n "$(field "$package" Description)" ] || fail "$(basename "$package") has no Description"
done
field "$dev" Depends | grep -q libncurses-dev || fail "libfileopen-dev does not depend on libncurses-dev"
[ "$(field "$deb" Section)" = utils ] && [ "$(field "$dev" Section)" = libdevel ] ||
    fail "the sections are '$(field "$deb" Section)' and '$(field "$dev" Section)'"

# The maintainer: a default that says it is unset, else DEBFULLNAME <DEBEMAIL>,
# in the control file and in the changelog alike.
changelog() { dpkg-deb --fsys-tarfile "$1" | tar -xO "./usr/share/doc/$2/changelog.gz" | gzip -dc; }
default='fileopen local build <debemail-not-set@example.invalid>'
[ "$(field "$deb" Maintainer)" = "$default" ] || fail "the default Maintainer is '$(field "$deb" Maintainer)'"
packages "$work/named" DEBFULLNAME='Ann Example' DEBEMAIL=ann@example.org
named=$(ls "$work"/named/fileopen_"$version"_*.deb)
[ "$(field "$named" Maintainer)" = 'Ann Example <ann@example.org>' ] ||
    fail "with DEBFULLNAME and DEBEMAIL the Maintainer is '$(field "$named" Maintainer)'"
changelog "$named" fileopen | grep -q '^ -- Ann Example <ann@example.org>  ' ||
    fail "the changelog is not signed by the maintainer: $(changelog "$named" fileopen)"

# Stripped, hardened programs; a library without debug information.
dpkg-deb -x "$deb" "$work/fileopen" && dpkg-deb -x "$dev" "$work/dev" || fail "dpkg-deb -x failed"
for program in fileopen doscmd; do
    binary="$work/fileopen/usr/bin/$program"
    readelf -S "$binary" | grep -q '\.symtab' && fail "$program is not stripped"
    readelf -h "$binary" | grep -q 'DYN' || fail "$program is not a position-independent executable"
    readelf -l "$binary" | grep -q 'GNU_RELRO' || fail "$program has no RELRO"
    readelf -d "$binary" | grep -q 'BIND_NOW' || fail "$program is not bound at once (bindnow)"
    readelf --dyn-syms -W "$binary" | grep -q '__stack_chk_fail' || fail "$program has no stack protector"
done
if [ "$fortified" = ON ]; then
    readelf --dyn-syms -W "$work/fileopen/usr/bin/fileopen" | grep -q '_chk@' ||
        fail "fileopen uses no fortified functions"
fi
# Depends names the packages that hold the shared libraries the programs link, as
# dpkg-shlibdeps does, and no others; so does the list declared without it.
# owner FILE: the package that installed the file, also where /lib is a link to /usr/lib.
owner() {
    for candidate in "$1" "$(readlink -f "$1")"; do
        package=$(dpkg -S "$candidate" 2>/dev/null | grep -v '^diversion' | sed -n '1s/[:,].*//p')
        [ -n "$package" ] && { echo "$package"; return 0; }
    done
    return 1
}
for program in fileopen doscmd; do
    binary="$work/fileopen/usr/bin/$program"
    ldd "$binary" >"$work/ldd" 2>&1 || fail "ldd $program failed: $(cat "$work/ldd")"
    for soname in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'); do
        path=$(awk -v soname="$soname" '$1 == soname && $2 == "=>" { print $3 }
            $1 ~ /^\// && substr($1, length($1) - length(soname)) == "/" soname { print $1 }' \
            "$work/ldd" | head -n 1)
        [ -n "$path" ] || fail "ldd finds no $soname for $program: $(cat "$work/ldd")"
        owner "$path" || fail "no package holds $path, which $program links"
    done
done >"$work/owners"
sort -u "$work/owners" >"$work/linked"
[ -s "$work/linked" ] || fail "cannot tell the packages of the libraries the programs link"
field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/[[:space:]]//g' | grep . | sort -u >"$work/declared"
# names FILE: the file's lines on one line.
names() { tr '\n' ' ' <"$1" | sed 's/ $//'; }
if [ -n "$fallback" ]; then
    cmp -s "$work/declared" "$work/linked" ||
        fail "fileopen depends on '$(names "$work/declared")'; the programs link libraries of '$(names "$work/linked")'"
    echo "$fallback" | tr ' ' '\n' | grep . | sort -u >"$work/fallback"
    cmp -s "$work/fallback" "$work/linked" ||
        fail "without dpkg-shlibdeps fileopen would depend on '$fallback'; the programs link libraries of '$(names "$work/linked")'"
else
    extra=$(comm -23 "$work/declared" "$work/linked" | tr '\n' ' ')
    [ -z "$extra" ] || fail "fileopen depends on $extra, which the programs do not link"
fi

readelf -S "$work"/dev/usr/lib/*/libfileopen.a "$work"/dev/usr/lib/libfileopen.a 2>/dev/null |
    grep -q '\.debug_' && fail "libfileopen.a holds debug information"

if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" "$dev" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log" >&2; fail "lintian finds errors or warnings"; }
    echo "lintian: no errors or warnings"
fi
echo "$(basename "$deb") and $(basename "$dev"), Depends: $(field "$deb" Depends)"
