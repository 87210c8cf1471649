#!/bin/sh
# What the programs answer on the command line without opening the dialog.
# Usage: command_line.sh FILEOPEN DOSCMD VERSION
set -u
fileopen=$1 doscmd=$2 version=$3

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME PROGRAM ARGUMENTS...: status in $status, output in $work/NAME.out and .err.
run() {
    name=$1
    shift
    "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
    status=$?
}
lines() { wc -l <"$1" | tr -d ' '; }

run help "$fileopen" --help
[ "$status" -eq 0 ] || fail "fileopen --help exited with $status, not 0"
head -n 1 "$work/help.out" | grep -q '^Usage: fileopen' ||
    fail "fileopen --help does not begin with 'Usage: fileopen': $(head -n 1 "$work/help.out")"
for word in --host-path --no-mouse --terminal-colours --long-names --accessible --help --version \
            --mask= --title= --print0 \
            --cancel-status= DIR DOSDRIVES DOSLINKS NO_COLOR COLORTERM; do
    grep -q -- "$word" "$work/help.out" || fail "fileopen --help does not mention $word"
done
[ ! -s "$work/help.err" ] || fail "fileopen --help wrote to standard error: $(cat "$work/help.err")"

run version "$fileopen" --version
[ "$status" -eq 0 ] || fail "fileopen --version exited with $status, not 0"
[ "$(cat "$work/version.out")" = "fileopen $version" ] ||
    fail "fileopen --version printed '$(cat "$work/version.out")', not 'fileopen $version'"

for bad in --bogus -x extra; do
    run bad "$fileopen" "$bad"
    [ "$status" -eq 2 ] || fail "fileopen $bad exited with $status, not 2"
    [ "$(lines "$work/bad.err")" = 1 ] ||
        fail "fileopen $bad wrote $(lines "$work/bad.err") lines to standard error, not 1"
    [ ! -s "$work/bad.out" ] || fail "fileopen $bad wrote to standard output"
done

# Without a terminal to draw on: a usage status and one line saying so. A DIR
# that cannot be used is found first, before the terminal is looked for.
if command -v setsid >/dev/null 2>&1; then
    run noterminal setsid -w "$fileopen"
    [ "$status" -eq 2 ] || fail "fileopen without a terminal exited with $status, not 2"
    [ -s "$work/noterminal.err" ] || fail "fileopen without a terminal said nothing on standard error"
    [ ! -s "$work/noterminal.out" ] || fail "fileopen without a terminal wrote to standard output"
    run baddir setsid -w "$fileopen" "$work/nonexistent"
    [ "$status" -eq 2 ] || fail "fileopen with a missing DIR exited with $status, not 2"
    [ "$(cat "$work/baddir.err")" = "fileopen: '$work/nonexistent' does not exist (name an existing directory or file)" ] ||
        fail "fileopen with a missing DIR said: $(cat "$work/baddir.err")"
fi

# Output that cannot be written is an error, whatever was to be written.
for request in --help --version; do
    "$fileopen" "$request" >/dev/full 2>"$work/full.err"
    status=$?
    [ "$status" -eq 1 ] || fail "fileopen $request >/dev/full exited with $status, not 1"
    grep -q 'No space left on device' "$work/full.err" ||
        fail "fileopen $request >/dev/full said: $(cat "$work/full.err")"
    "$doscmd" "$request" >/dev/full 2>"$work/full.err"
    status=$?
    [ "$status" -eq 1 ] || fail "doscmd $request >/dev/full exited with $status, not 1"
    "$fileopen" "$request" >&- 2>"$work/closed.err"
    status=$?
    [ "$status" -eq 1 ] || fail "fileopen $request with standard output closed exited with $status, not 1"
done
run help "$doscmd" --help
[ "$status" -eq 0 ] || fail "doscmd --help exited with $status, not 0"
head -n 1 "$work/help.out" | grep -q '^Usage: doscmd' ||
    fail "doscmd --help does not begin with 'Usage: doscmd': $(head -n 1 "$work/help.out")"
for word in /AD /A-D /AH /A-H /B 'G directories first' CHDIR '>>' EXIT --host --version; do
    grep -q -- "$word" "$work/help.out" || fail "doscmd --help does not mention $word"
done
[ ! -s "$work/help.err" ] || fail "doscmd --help wrote to standard error: $(cat "$work/help.err")"

run bad "$doscmd" --bogus
[ "$status" -eq 2 ] || fail "doscmd --bogus exited with $status, not 2"
[ "$(lines "$work/bad.err")" = 1 ] ||
    fail "doscmd --bogus wrote $(lines "$work/bad.err") lines to standard error, not 1"

# doscmd --host maps DOS paths back to the host entries they stand for.
mkdir -p "$work/c/Documents and Settings" "$work/d"
printf 'x\n' >"$work/c/Documents and Settings/report.txt"
printf 'x\n' >"$work/c/Long report.text"
drives="C=$work/c;D=$work/d"
for case in "C:\\LONGRE~1.TEX|$work/c/Long report.text" \
            "c:\\docume~1\\REPORT.TXT|$work/c/Documents and Settings/report.txt" \
            "C:\\DOCUME~1|$work/c/Documents and Settings" \
            "D:\\NEW.TXT|$work/d/NEW.TXT"; do
    dosPath=${case%%|*} hostPath=${case#*|}
    run host env DOSDRIVES="$drives" "$doscmd" --host "$dosPath"
    [ "$status" -eq 0 ] || fail "doscmd --host '$dosPath' exited with $status: $(cat "$work/host.err")"
    [ "$(cat "$work/host.out")" = "$hostPath" ] ||
        fail "doscmd --host '$dosPath' printed '$(cat "$work/host.out")', not '$hostPath'"
done
run host env DOSDRIVES="$drives" "$doscmd" --host 'Q:\X.TXT'
[ "$status" -eq 1 ] || fail "doscmd --host on a drive not in the table exited with $status, not 1"
[ ! -s "$work/host.out" ] || fail "doscmd --host on a drive not in the table printed a path"
echo "fileopen and doscmd answer --help, --version, --host and bad arguments as documented"
