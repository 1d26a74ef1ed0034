#!/usr/bin/env bash
# The window from the command line: a short script in a real window leaves a picture of its last
# frame; bad window options are refused; without a display the game says so and plays headless.
set -euo pipefail
kestova=$1
shots=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$shots"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/script.txt" <<'SCRIPT'
wait-page "Start Screen"
press UI/Start Screen/Safe Area/Tap To Start
wait-page Launch
wait 0.5
SCRIPT
"$kestova" --offline --data-dir "$work/data" --script "$work/script.txt" --window 360x640 \
    --screenshot "$shots/cli-launch.png" --screenshot-every 2 "$work/series" >"$work/out" 2>"$work/err" ||
    { cat "$work/err" >&2; fail "the window session failed"; }
grep -q "window session" "$work/out" || fail "no window was opened: $(cat "$work/out")"
python3 - "$shots/cli-launch.png" "$work/series" <<'PY' || fail "the pictures are wrong"
import os, struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", head[16:24])
assert (w, h) == (360, 640), (w, h)
assert len([n for n in os.listdir(sys.argv[2]) if n.endswith(".png")]) >= 2, "no series"
PY

for bad in 10x10 540 0x960 wide; do
    set +e
    "$kestova" --offline --data-dir "$work/data" --window "$bad" >"$work/out" 2>"$work/err"
    code=$?
    set -e
    [ "$code" -eq 2 ] || fail "--window $bad: exit $code, expected 2"
    grep -q -- "--window" "$work/err" || fail "--window $bad: no message"
done

env -u DISPLAY -u WAYLAND_DISPLAY "$kestova" --offline --data-dir "$work/data" --seconds 0.5 >"$work/out" 2>"$work/err" ||
    fail "headless fallback failed"
grep -q "running headless" "$work/err" || fail "the fallback did not say so: $(cat "$work/err")"
echo "window command line: all passed"
