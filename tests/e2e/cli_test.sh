#!/usr/bin/env bash
# The kestova command as a user meets it: exit codes, usage text, the start-up session, and a
# broken content file. Usage: cli_test.sh path/to/kestova path/to/content
set -u
kestova=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect_exit() { # expected-code description command...
    local want=$1 what=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want"; cat "$work/err"; failures=$((failures + 1))
    fi
}

expect_text() { # file text description
    if ! grep -qF -- "$2" "$1"; then
        echo "FAIL: $3: no \"$2\" in:"; cat "$1"; failures=$((failures + 1))
    fi
}

expect_exit 2 "unknown option" "$kestova" --no-such-option
expect_text "$work/err" "Usage:" "usage text on a bad argument"
expect_exit 2 "zero frame time" "$kestova" --frame-dt 0
expect_exit 2 "negative seconds" "$kestova" --seconds -3
expect_exit 0 "help" "$kestova" --help

# This machine may have no internet: the sessions skip the connection check, and say so.
expect_exit 0 "start-up session" "$kestova" --headless --offline --data-dir "$work/data"
expect_text "$work/err" "kestova: offline: the connection check is skipped" "--offline says so on standard error"
expect_text "$work/out" 'scene "Game" (build index 1) loaded' "the game scene loads"
expect_text "$work/out" "game scene ready" "the session reports the ready game scene"
[ -d "$work/data" ] || { echo "FAIL: the data directory was not created"; failures=$((failures + 1)); }

expect_exit 0 "timed session" "$kestova" --headless --offline --data-dir "$work/data" --seconds 5 --frame-dt 0.02
expect_text "$work/out" "session ended after 5.000 s" "the session runs for the game time asked"
expect_exit 0 "session shorter than the start" "$kestova" --headless --offline --data-dir "$work/data" --seconds 0.5
expect_text "$work/out" "the game scene is not ready yet" "a short session says how far it got"

mkdir -p "$work/content/data"
cp -r "$content/." "$work/content/"
printf '{"modules": [{"type": "ScreenInitModule", "defaultFrameRate": 75}]}' >"$work/content/data/ProjectInitSettings.json"
expect_exit 1 "broken content" "$kestova" --headless --data-dir "$work/data" --content-dir "$work/content"
expect_text "$work/err" "content/data/ProjectInitSettings.json: modules[0].defaultFrameRate: expected 30, 60, 90 or 120, got 75" \
    "the message names the file and the field"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit "$failures"
