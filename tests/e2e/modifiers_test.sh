#!/usr/bin/env bash
# Pre-run modifiers through the real kestova binary, on a wall clock given by --unix-time: bought
# by video and with gems from the start screen's popup, the launch power modifier makes the same
# drag launch 25 % faster, still does in a later process, and has run out in one past its end.
# Usage: modifiers_test.sh path/to/kestova path/to/content
set -u
kestova=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/session_helpers.sh"

T=1800000000 # Unix s

play_at() { # data-dir script events unix-time: a session that must end well
    play "$1" "$2" "$3" --unix-time "$4"
    [ "$rc" -eq 0 ] || { fail "$2: exit $rc"; cat "$work/err"; }
}

speed() { python3 -c 'import json,sys; print([json.loads(l) for l in open(sys.argv[1]) if json.loads(l)["event"] == "launched"][0]["speed"])' "$1"; }

set_saved_gems() { set_saved_currency "$1" currency:1 "$2"; }

popup=$'press UI/Start Screen/Safe Area/Modifiers Button\nwait 0.5'
close=$'press UI/Pre-Run Modifiers/Panel/Close Button\nwait 0.5'
run=$'press UI/Start Screen/Safe Area/Tap To Start\nwait 0.5\ndrag 540 960 540 810 0.3\nwait-page Run Result\nwait 2\npress UI/Run Result/Panel/Buttons/Continue Button\nwait-page Start Screen\nwait 2'

# Without a modifier: the speed of the drag.
printf '%s\n' "$run" >"$work/plain.txt"
play_at "$work/plain" "$work/plain.txt" "$work/plain.jsonl" "$T"
plain=$(speed "$work/plain.jsonl")

# (a) Bought by video (the placeholder's 3 s): 25 % more launch power. ("t" is the frame's start, the
# clock the purchase read runs a frame on: within 0.05 s.)
printf '%s\n' "$popup" "press UI/Pre-Run Modifiers/Panel/Launch Power/Video Button" "wait 4" "$close" "$run" >"$work/a.txt"
play_at "$work/m" "$work/a.txt" "$work/a.jsonl" "$T"
check "(a) bought by video" "$work/a.jsonl" \
    '[(e["modifier"], e["via"], e["gems"]) for e in of("modifier_bought")] == [("LauncherPower", "video", 0)]'
check "(a) ten minutes from the purchase on the given clock" "$work/a.jsonl" \
    "abs(of('modifier_bought')[0]['expires_at'] - ($T + of('modifier_bought')[0]['t'] + 600)) < 0.05"
check "(a) the launch is 25 % faster" "$work/a.jsonl" "abs(of('launched')[0]['speed'] / $plain - 1.25) < 1e-3"
python3 - "$work/m/save.save" <<'PY' || fail "(a) the save holds no launch power modifier"
import json, sys
save = json.load(open(sys.argv[1]))
record = json.loads(next(c["json"] for c in save["containers"] if c["key"] == "pre_run_modifiers"))
assert [e["Type"] for e in record["entries"]] == [0], record
PY

# (b) Five minutes later, a new process: still 25 % faster; the gems buy the efficiency one.
set_saved_gems "$work/m" 20
printf '%s\n' "$popup" "press UI/Pre-Run Modifiers/Panel/Efficiency/Gems Button" "wait 0.5" "$close" "$run" >"$work/b.txt"
play_at "$work/m" "$work/b.txt" "$work/b.jsonl" $((T + 300))
check "(b) still active after the restart" "$work/b.jsonl" "abs(of('launched')[0]['speed'] / $plain - 1.25) < 1e-3 and not of('modifier_expired')"
check "(b) bought with 10 gems" "$work/b.jsonl" \
    '[(e["modifier"], e["via"], e["gems"]) for e in of("modifier_bought")] == [("VehicleEfficiency", "gems", 10)] and [e["difference"] for e in of("currency_changed", currency="Gems")] == [-10]'

# (c) Past the end of the first one (not of the second): it runs out at the start, once.
printf '%s\n' "$run" >"$work/c.txt"
play_at "$work/m" "$work/c.txt" "$work/c.jsonl" $((T + 620))
check "(c) the launch power modifier ran out" "$work/c.jsonl" \
    '[e["modifier"] for e in of("modifier_expired")] == ["LauncherPower"] and of("modifier_expired")[0]["t"] < of("launched")[0]["t"]'
check "(c) the plain speed again" "$work/c.jsonl" "abs(of('launched')[0]['speed'] / $plain - 1.0) < 1e-3"

# (d) A clock wound back an hour gives the efficiency modifier no more time than it had.
printf '%s\n' "wait 1" >"$work/d.txt"
play_at "$work/m" "$work/d.txt" "$work/d.jsonl" $((T - 3600))
python3 - "$work/m/save.save" $((T - 3600)) <<'PY' || fail "(d) the clock set back added time"
import json, sys
save = json.load(open(sys.argv[1]))
now = float(sys.argv[2])
record = json.loads(next(c["json"] for c in save["containers"] if c["key"] == "pre_run_modifiers"))
left = [e["ExpiresAt"] - now for e in record["entries"] if e["Type"] == 1]
assert len(left) == 1 and 0 < left[0] < 600 - 300, (left, record)
PY

[ "$failures" -eq 0 ] && echo "modifiers: all passed"
exit $((failures > 0))
