#!/bin/sh
# The man pages render without warnings, as "man -l" shows them from the checkout,
# and mandoc's checker finds nothing in them (where mandoc is installed).
# Usage: man_pages.sh PAGE...
set -u
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if command -v mandoc >/dev/null 2>&1; then
    for page in "$@"; do
        mandoc -T lint "$page" >"$work/mandoc.out" 2>&1 ||
            fail "mandoc -T lint rejects $page: $(cat "$work/mandoc.out")"
        [ ! -s "$work/mandoc.out" ] || fail "mandoc -T lint on $page: $(cat "$work/mandoc.out")"
    done
    echo "mandoc -T lint finds nothing in: $*"
fi
command -v groff >/dev/null 2>&1 || { echo "groff is missing: the rendering is skipped"; exit 77; }
command -v man >/dev/null 2>&1 || { echo "man is missing: the rendering is skipped"; exit 77; }

for page in "$@"; do
    name=$(basename "$page" .1)
    [ -f "$page" ] || fail "$page is missing"
    groff -man -Tutf8 -ww -z "$page" 2>"$work/groff.err" || fail "groff cannot format $page"
    [ ! -s "$work/groff.err" ] || fail "groff warns about $page: $(cat "$work/groff.err")"
    MANWIDTH=80 man -l "$page" >"$work/page.txt" 2>"$work/man.err" </dev/null ||
        fail "man -l $page failed: $(cat "$work/man.err")"
    [ ! -s "$work/man.err" ] || fail "man -l $page warns: $(cat "$work/man.err")"
    upper=$(echo "$name" | tr a-z A-Z)
    grep -q "^$upper(1)" "$work/page.txt" || fail "man -l $page shows no $upper(1) header"
    for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT 'EXIT STATUS' EXAMPLES; do
        grep -q "^$section\$" "$work/page.txt" || fail "$page has no $section section"
    done
done
echo "man pages render cleanly: $*"
