#!/bin/sh
# The C API from an installation, as programs in other languages use it:
# <fileopen/fileopen_c.h> compiles alone as C99; the C example, built with
# gcc -std=c99 -Wall -Werror and the flags pkg-config gives, and the Python
# example, through ctypes, each run in a real terminal (tmux): a chosen file's
# host path is printed exactly, a cancel prints nothing, a choice that names no
# host file is said, and the mouse is reported to them as they ask.
# Usage: c_api.sh BUILD_DIR EXAMPLES_DIR [LINKER_FLAGS]
set -u
build=$1 examples=$2 linkerFlags=${3:-}
prefix=/usr/local
for tool in gcc tmux pkg-config python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (tools/setup test installs it)" >&2; exit 1; }
done

work=$(mktemp -d) || exit 1
socket="$work/tmux.socket"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install of $build failed"; }
installed="$work/root$prefix"
pc=$(ls "$installed"/lib*/pkgconfig/fileopen.pc "$installed"/lib/*/pkgconfig/fileopen.pc 2>/dev/null | head -n 1)
[ -n "$pc" ] || fail "the installation lacks fileopen.pc"
libdir=$(dirname "$(dirname "$pc")")

for header in fileopen/fileopen_c.h fileopen/api.h; do
    printf '#include <%s>\nint main(void) { return 0; }\n' "$header" >"$work/alone.c"
    gcc -std=c99 -Wall -Wextra -pedantic -Werror -fsyntax-only -I"$installed/include" \
        "$work/alone.c" 2>"$work/alone.log" ||
        { cat "$work/alone.log" >&2; fail "<$header> does not compile alone as C99"; }
done

flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs fileopen) ||
    fail "pkg-config --cflags --libs fileopen failed"
# shellcheck disable=SC2086 # the flags are words
gcc -std=c99 -Wall -Werror -o "$work/choose-c" "$examples/choose.c" $flags $linkerFlags \
    2>"$work/gcc.log" || { cat "$work/gcc.log" >&2; fail "gcc -std=c99 -Wall -Werror $flags does not build examples/choose.c"; }
readelf -d "$work/choose-c" | grep -q 'NEEDED.*\[libfileopen\.so\.1\]' ||
    fail "the C example does not link libfileopen.so.1"

# A sanitizer build's library needs the sanitizer runtimes loaded first, which a
# Python interpreter does not link; its own allocations are not the library's leaks.
preload=
case "$linkerFlags" in
    *sanitize=address*) preload="$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libubsan.so)" ;;
esac

# The drive: one file with a long name, and the scratch place.
drive="$work/c"
mkdir -p "$drive/TMP"
printf 'notes' >"$drive/Meeting notes.txt"

# run NAME COMMAND: runs the command in a new 80x25 tmux session over the drive,
# its output into NAME.out and NAME.err, its exit status into NAME.status.
run() {
    cat >"$work/$1.sh" <<SCRIPT
cd '$drive' && DOSDRIVES='C=$drive' TEMP='$drive/TMP' LANG=C.UTF-8 LD_LIBRARY_PATH='$libdir' \
    LD_PRELOAD='$preload' ASAN_OPTIONS=detect_leaks=0 $2 >'$work/$1.out' 2>'$work/$1.err'
echo \$? >'$work/$1.status'
SCRIPT
    tmux -S "$socket" -f /dev/null new-session -d -s "$1" -x 80 -y 25 "sh '$work/$1.sh'" ||
        fail "tmux cannot start a session"
}
# shows NAME TEXT: the session's screen shows the text within ten seconds.
shows() {
    i=0
    while [ "$i" -lt 100 ]; do
        tmux -S "$socket" capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
        i=$((i + 1))
    done
    fail "$1 never showed '$2': $(tmux -S "$socket" capture-pane -p -t "$1" 2>/dev/null; cat "$work/$1.err" 2>/dev/null)"
}
keys() {
    name=$1
    shift
    tmux -S "$socket" send-keys -t "$name" "$@"
}
# ends NAME STATUS: the command ended with the status within ten seconds.
ends() {
    i=0
    while [ "$i" -lt 100 ] && [ ! -s "$work/$1.status" ]; do
        sleep 0.1
        i=$((i + 1))
    done
    [ -s "$work/$1.status" ] || fail "$1 did not end: $(tmux -S "$socket" capture-pane -p -t "$1" 2>/dev/null)"
    [ "$(cat "$work/$1.status")" = "$2" ] ||
        fail "$1 ended with status $(cat "$work/$1.status"), not $2: $(cat "$work/$1.err")"
}

for example in c python; do
    command="'$work/choose-c'"
    [ "$example" = python ] && command="python3 '$examples/choose.py'"

    run "$example-chosen" "$command"
    shows "$example-chosen" "MEETIN~1.TXT"
    # Both examples ask for the mouse.
    [ "$(tmux -S "$socket" display-message -p -t "$example-chosen" '#{mouse_sgr_flag}')" = 1 ] ||
        fail "the $example example does not get mouse reports though it asks for them"
    keys "$example-chosen" Tab
    keys "$example-chosen" Enter
    keys "$example-chosen" Enter
    ends "$example-chosen" 0
    printf '%s\n' "$drive/Meeting notes.txt" >"$work/expected"
    cmp -s "$work/expected" "$work/$example-chosen.out" ||
        fail "the $example example printed '$(cat "$work/$example-chosen.out")', not the chosen file's host path"

    run "$example-cancelled" "$command"
    shows "$example-cancelled" "Abbrechen"
    keys "$example-cancelled" Escape
    ends "$example-cancelled" 0
    [ -s "$work/$example-cancelled.out" ] &&
        fail "the $example example printed '$(cat "$work/$example-cancelled.out")' for a cancel"

    # OK at once, on the mask: a choice that names no host file.
    run "$example-mask" "$command"
    shows "$example-mask" "Abbrechen"
    keys "$example-mask" BTab BTab
    keys "$example-mask" Enter
    ends "$example-mask" 1
    [ "$(cat "$work/$example-mask.err")" = 'choose: C:\*.* names no host file (a mask, a device, a link out of its drive, or not a valid DOS name)' ] ||
        fail "the $example example said '$(cat "$work/$example-mask.err")' for a mask accepted as it stands"
done
echo "fileopen_c.h compiles as C99; the C and the Python example chose, cancelled and reported in tmux"
