#!/bin/sh
# Builds the Debian packages with CPack and checks what they hold and declare:
# fileopen (programs, man pages, docs), libfileopen1 (the shared library, its
# shlibs, symbols and ldconfig trigger) and libfileopen-dev (the link to it, the
# static library, headers, CMake and pkg-config files), the maintainer from
# DEBFULLNAME and DEBEMAIL, stripped and hardened programs, dependencies on
# exactly the packages of the libraries the programs and the shared library
# link, a symbols file that lists exactly what the library exports, and
# lintian's verdict where it is installed.
# Usage: deb_contents.sh BUILD_DIR SOURCE_DIR VERSION FORTIFIED FALLBACK_DEPENDS LIBRARY_DEPENDS
#   FORTIFIED: ON when the build uses the fortified C library functions
#   FALLBACK_DEPENDS, LIBRARY_DEPENDS: the packages the programs and libfileopen1
#     declare where dpkg-shlibdeps is missing, blank separated; empty for a build
#     that links more (the sanitizer runtimes)
set -u
build=$1 source=$2 version=$3 fortified=$4 fallback=$5 libraryFallback=$6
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
lib=$(ls "$work"/out/libfileopen1_"$version"_*.deb 2>/dev/null | head -n 1)
dev=$(ls "$work"/out/libfileopen-dev_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] && [ -n "$lib" ] && [ -n "$dev" ] ||
    { ls -R "$work/out" >&2; fail "cpack made no fileopen_, libfileopen1_ and libfileopen-dev_${version}_*.deb"; }

# holds DEB PATTERN...: the package holds a file matching each pattern.
holds() {
    package=$1
    shift
    dpkg-deb -c "$package" | sed 's/ -> .*//' | awk '{print $NF}' >"$work/files" || fail "dpkg-deb -c cannot read $package"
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
# The library directory is the multiarch one where the system has one.
multiarch=$(gcc -print-multiarch 2>/dev/null || true)
libdir='usr/lib/(.*/)?'
[ -n "$multiarch" ] && [ -f /etc/debian_version ] && libdir="usr/lib/$multiarch/"
holds "$lib" "${libdir}libfileopen\\.so\\.1" "${libdir}libfileopen\\.so\\.$version" \
    usr/share/doc/libfileopen1/copyright usr/share/doc/libfileopen1/changelog\\.gz
grep -Eq 'usr/(bin|include|share/man)/.|\.(a|h|pc)$|libfileopen\.so$' "$work/files" &&
    fail "libfileopen1 holds more than the shared library: $(grep -E '\.(a|h|pc)$|bin/|libfileopen\.so$' "$work/files")"
holds "$dev" "${libdir}libfileopen\\.a" "${libdir}libfileopen\\.so" usr/include/fileopen/fileopen.h \
    usr/include/fileopen/choosefile.h usr/include/fileopen/terminal.h \
    usr/include/fileopen/version.h \
    "${libdir}cmake/fileopen/fileopenConfig\\.cmake" \
    "${libdir}cmake/fileopen/fileopenConfigVersion\\.cmake" \
    "${libdir}cmake/fileopen/fileopenTargets\\.cmake" "${libdir}pkgconfig/fileopen\\.pc" \
    "${libdir}pkgconfig/fileopen-static\\.pc" \
    usr/share/doc/libfileopen-dev/copyright usr/share/doc/libfileopen-dev/changelog\\.gz \
    usr/share/doc/libfileopen-dev/examples/choose\\.cpp usr/share/doc/libfileopen-dev/examples/choose\\.c \
    usr/share/doc/libfileopen-dev/examples/choose\\.py usr/include/fileopen/fileopen_c\\.h
grep -Eq 'usr/(bin|share/man)/.' "$work/files" && fail "libfileopen-dev holds programs or man pages"
grep -Eq 'libfileopen\.so\.' "$work/files" && fail "libfileopen-dev holds the shared library itself"
# Only the public headers are packaged.
if grep -E '^\./usr/include/' "$work/files" | grep -Ev '^\./usr/include/(fileopen/([a-z0-9_]+\.h)?)?$' >"$work/extra"; then
    fail "libfileopen-dev holds headers outside include/fileopen/: $(cat "$work/extra")"
fi

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$deb" Package)" = fileopen ] || fail "Package is '$(field "$deb" Package)', not fileopen"
[ "$(field "$lib" Package)" = libfileopen1 ] || fail "Package is '$(field "$lib" Package)', not libfileopen1"
[ "$(field "$dev" Package)" = libfileopen-dev ] || fail "Package is '$(field "$dev" Package)', not libfileopen-dev"
for package in "$deb" "$lib" "$dev"; do
    [ "$(field "$package" Version)" = "$version" ] || fail "Version is '$(field "$package" Version)', not $version"
    [ -n "$(field "$package" Description)" ] || fail "$(basename "$package") has no Description"
done
field "$dev" Depends | grep -q libncurses-dev || fail "libfileopen-dev does not depend on libncurses-dev"
field "$dev" Depends | grep -Fq "libfileopen1 (= $version)" ||
    fail "libfileopen-dev does not depend on libfileopen1 (= $version): $(field "$dev" Depends)"
[ "$(field "$deb" Section)" = utils ] && [ "$(field "$lib" Section)" = libs ] &&
    [ "$(field "$dev" Section)" = libdevel ] ||
    fail "the sections are '$(field "$deb" Section)', '$(field "$lib" Section)' and '$(field "$dev" Section)'"

# libfileopen1's control files: the ldconfig trigger instead of maintainer
# scripts, shlibs for the SONAME, and the symbols file.
dpkg-deb -e "$lib" "$work/control" || fail "dpkg-deb -e cannot read libfileopen1"
[ "$(cat "$work/control/triggers" 2>/dev/null)" = "activate-noawait ldconfig" ] ||
    fail "libfileopen1 does not activate the ldconfig trigger: $(ls "$work/control")"
for script in preinst postinst prerm postrm; do
    [ -e "$work/control/$script" ] && fail "libfileopen1 has a $script: $(cat "$work/control/$script")"
done
[ "$(cat "$work/control/shlibs")" = "libfileopen 1 libfileopen1 (>= $version)" ] ||
    fail "libfileopen1's shlibs is '$(cat "$work/control/shlibs")'"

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
# owners BINARY...: the packages that hold the shared libraries the binaries link.
owners() {
    for binary in "$@"; do
        ldd "$binary" >"$work/ldd" 2>&1 || fail "ldd $binary failed: $(cat "$work/ldd")"
        for soname in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p'); do
            path=$(awk -v soname="$soname" '$1 == soname && $2 == "=>" { print $3 }
                $1 ~ /^\// && substr($1, length($1) - length(soname)) == "/" soname { print $1 }' \
                "$work/ldd" | head -n 1)
            [ -n "$path" ] || fail "ldd finds no $soname for $binary: $(cat "$work/ldd")"
            owner "$path" || fail "no package holds $path, which $binary links"
        done
    done | sort -u
}
# names FILE: the file's lines on one line.
names() { tr '\n' ' ' <"$1" | sed 's/ $//'; }
# dependsExactly DEB FALLBACK BINARY...: the package depends on the packages of the
# libraries its binaries link, and would without dpkg-shlibdeps too.
dependsExactly() {
    package=$1 packageFallback=$2
    shift 2
    owners "$@" >"$work/linked"
    [ -s "$work/linked" ] || fail "cannot tell the packages of the libraries $(basename "$package") links"
    field "$package" Depends | tr ',' '\n' | sed 's/(.*//; s/[[:space:]]//g' | grep . | sort -u >"$work/declared"
    name=$(field "$package" Package)
    if [ -n "$packageFallback" ]; then
        cmp -s "$work/declared" "$work/linked" ||
            fail "$name depends on '$(names "$work/declared")'; it links libraries of '$(names "$work/linked")'"
        echo "$packageFallback" | tr ' ' '\n' | grep . | sort -u >"$work/fallback"
        cmp -s "$work/fallback" "$work/linked" ||
            fail "without dpkg-shlibdeps $name would depend on '$packageFallback'; it links libraries of '$(names "$work/linked")'"
    else
        extra=$(comm -23 "$work/declared" "$work/linked" | tr '\n' ' ')
        [ -z "$extra" ] || fail "$name depends on $extra, which it does not link"
    fi
}
dependsExactly "$deb" "$fallback" "$work/fileopen/usr/bin/fileopen" "$work/fileopen/usr/bin/doscmd"
dpkg-deb -x "$lib" "$work/lib" || fail "dpkg-deb -x failed"
shared=$(ls "$work"/lib/usr/lib/*/libfileopen.so."$version" "$work"/lib/usr/lib/libfileopen.so."$version" 2>/dev/null | head -n 1)
[ -n "$shared" ] || fail "libfileopen1 holds no libfileopen.so.$version"
dependsExactly "$lib" "$libraryFallback" "$shared"
readelf -S "$shared" | grep -Eq '\.debug_|\.symtab' && fail "libfileopen.so.$version is not stripped"

# The symbols file lists every symbol the library exports and no other, as
# packaging/libfileopen1.symbols has them (a change of the API changes it;
# tools/symbols rewrites it).
template="$source/packaging/libfileopen1.symbols"
sed -n 's/^ (c++)"\(.*\)@Base" .*/\1/p; s/^ \([A-Za-z_][A-Za-z0-9_]*\)@Base .*/\1/p' "$template" |
    sort >"$work/listed"
nm -D --defined-only "$shared" | awk '{ print $NF }' | c++filt | sort >"$work/exported"
diff "$work/listed" "$work/exported" >"$work/symbols.diff" ||
    fail "packaging/libfileopen1.symbols (<) and what libfileopen.so.1 exports (>) differ (tools/symbols rewrites the list):
$(cat "$work/symbols.diff")"
if command -v dpkg-gensymbols >/dev/null 2>&1; then
    [ -f "$work/control/symbols" ] || fail "libfileopen1 has no symbols file"
    (cd "$work" && dpkg-gensymbols -c4 -plibfileopen1 -v"$version" -e"$shared" \
        -I"$source/packaging/libfileopen1.symbols" -O"$work/symbols") >"$work/gensymbols.log" 2>&1 ||
        { cat "$work/gensymbols.log" >&2; fail "what libfileopen.so.1 exports is not what packaging/libfileopen1.symbols lists"; }
    cmp -s "$work/symbols" "$work/control/symbols" ||
        fail "libfileopen1's symbols file is not the one made from packaging/libfileopen1.symbols"
fi

readelf -S "$work"/dev/usr/lib/*/libfileopen.a "$work"/dev/usr/lib/libfileopen.a 2>/dev/null |
    grep -q '\.debug_' && fail "libfileopen.a holds debug information"

if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" "$lib" "$dev" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log" >&2; fail "lintian finds errors or warnings"; }
    echo "lintian: no errors or warnings"
fi
echo "$(basename "$deb"), $(basename "$lib") and $(basename "$dev"); Depends: $(field "$deb" Depends); $(field "$lib" Depends)"
