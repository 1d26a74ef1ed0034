#!/usr/bin/env bash
# The developer panel through the real kestova binary: absent without --dev; with it, a script
# unfolds it and its buttons credit the wallet (seen in the event log and the save) and jump to
# a level (the selection saved, the game scene reloaded). Usage: devpanel_test.sh kestova content
set -u
kestova=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/session_helpers.sh"

panel="Dev Panel/Safe Area"
printf '%s\n' "wait-page Start Screen" "press $panel/Toggle" "wait 0.5" >"$work/toggle.txt"

play "$work/plain" "$work/toggle.txt" "$work/plain.jsonl"
[ "$rc" -ne 0 ] || fail "without --dev the panel's toggle could be pressed"
grep -qF "Dev Panel" "$work/err" || { fail "the failed press names the panel"; cat "$work/err"; }

printf '%s\n' "wait-page Start Screen" "press $panel/Toggle" "wait 0.5" \
    "press $panel/Buttons/Add Coins" "wait 0.2" "press $panel/Buttons/Add Coins" "wait 0.2" \
    "press $panel/Buttons/Add Gems" "wait 0.2" >"$work/grant.txt"
play "$work/dev" "$work/grant.txt" "$work/dev.jsonl" --dev
[ "$rc" -eq 0 ] || { fail "--dev grant script: exit $rc"; cat "$work/err"; }
check "two grants of 1000 coins" "$work/dev.jsonl" \
    "len(of('currency_changed', currency='Coins', difference=1000)) == 2"
check "one grant of 100 gems" "$work/dev.jsonl" "len(of('currency_changed', currency='Gems', difference=100)) == 1"

printf '%s\n' "wait-page Start Screen" "press $panel/Toggle" "wait 0.5" "press $panel/Buttons/Level 1" \
    "wait 3" >"$work/jump.txt"
play "$work/jump" "$work/jump.txt" "$work/jump.jsonl" --dev
[ "$rc" -eq 0 ] || { fail "--dev level jump: exit $rc"; cat "$work/err"; }
selected=$(python3 - "$work/jump/save.save" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
print(next(json.loads(c["json"])["value"] for c in save["containers"] if c["key"] == "selected_level_id"))
PY
)
[ "$selected" = "Level_01" ] || fail "the jump saves the selected level: got '$selected'"
[ "$(grep -c 'scene "Game" (build index 1) loaded' "$work/out")" -ge 2 ] || { fail "the jump reloads the game scene"; cat "$work/out"; }

[ "$failures" -eq 0 ] && echo "devpanel_test: all passed"
exit $((failures > 0))
