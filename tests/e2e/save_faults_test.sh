#!/usr/bin/env bash
# Saves that cannot be used, through the real kestova binary: what the player is told on standard
# error, and that nothing stored is lost. Usage: save_faults_test.sh path/to/kestova path/to/content
set -u
kestova=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
play() { # data-dir: one autoplayer run; output in $work/out, $work/err
    "$kestova" --headless --offline --content-dir "$content" --data-dir "$1" --runs 1 >"$work/out" 2>"$work/err"
}
good='{"containers":[{"key":"currency:0","json":"{\"amount\":777}"}],"lastSavedUnix":1718460000,"saveCount":12}'

# A save.save that cannot be read (here a directory: the read fails, nothing was found malformed)
# stays where it is, the player is told, and nothing is written over it.
mkdir -p "$work/a/save.save"
play "$work/a"
grep -qF "kestova: Your saved progress could not be read" "$work/err" || fail "unreadable save: no notice in: $(cat "$work/err")"
[ -d "$work/a/save.save" ] && [ ! -e "$work/a/save.save.damaged" ] || fail "unreadable save: moved or replaced: $(ls "$work/a")"

# A malformed save is kept aside and the player is told.
mkdir -p "$work/b" && printf '%s' '{"containers":[{"key":' >"$work/b/save.save"
play "$work/b"
grep -qF "kestova: Your saved progress was damaged" "$work/err" || fail "damaged save: no notice in: $(cat "$work/err")"
[ "$(cat "$work/b/save.save.damaged")" = '{"containers":[{"key":' ] || fail "damaged save: not kept aside"

# A second "containers" is damage, not an empty wallet to save over the first.
mkdir -p "$work/c" && printf '%s' "${good%\}},\"containers\":[]}" >"$work/c/save.save"
play "$work/c"
[ "$(cat "$work/c/save.save.damaged" 2>/dev/null)" = "${good%\}},\"containers\":[]}" ] || fail "repeated member: not kept aside: $(ls "$work/c")"

# A link planted at save.save.tmp is not written through.
mkdir -p "$work/d" && printf 'precious' >"$work/victim" && ln -s "$work/victim" "$work/d/save.save.tmp"
printf '%s' "$good" >"$work/d/save.save"
play "$work/d"
[ "$(cat "$work/victim")" = "precious" ] || fail "planted link: its target was overwritten"
[ -L "$work/d/save.save" ] && fail "planted link: save.save is a link"
grep -qF '"currency:0"' "$work/d/save.save" || fail "planted link: save.save not written"

[ "$failures" -eq 0 ] && echo "all save fault checks passed"
exit "$failures"
