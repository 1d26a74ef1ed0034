#!/usr/bin/env bash
# Scripted play through the real kestova binary, read back from its event log and its save file:
# a reward credited once and kept, the shop's bonus on the next launch, the gem offer within one
# visit and after a run, doubling by the rewarded video, a restart that credits nothing, and the
# script's errors. Usage: play_test.sh path/to/kestova path/to/content
set -u
kestova=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/session_helpers.sh"
saved_coins() { saved_currency "$1" currency:0; }
set_saved_coins() { set_saved_currency "$1" currency:0 "$2"; }

tap_to_start="press UI/Start Screen/Safe Area/Tap To Start"
aim="drag 540 960 540 780 0.3" # 180 px down from the aim area
full_aim="drag 540 960 540 660 0.3" # a full pull
run_result=$'wait-page Run Result\nwait 2'
continue_run=$'press UI/Run Result/Panel/Buttons/Continue Button\nwait-page Start Screen\nwait 2'
double=$'press UI/Run Result/Panel/Buttons/Double Button\nwait 5'
buy_power=$'press UI/Start Screen/Safe Area/Shop/Launch Power/Buy Button\nwait 0.5'

# (a) One run: launched, finished, its reward credited exactly once, kept in the save, and found
# by the next process.
printf '%s\n' "# one run" "$tap_to_start" "wait 0.5" "$aim" "$run_result" "$continue_run" >"$work/a.txt"
play "$work/a" "$work/a.txt" "$work/a.jsonl"
[ "$rc" -eq 0 ] || { fail "(a) scripted run: exit $rc"; cat "$work/err"; }
check "(a) one launch with a speed" "$work/a.jsonl" 'len(of("launched")) == 1 and of("launched")[0]["speed"] > 0'
check "(a) the run finished with a reward" "$work/a.jsonl" 'len(of("run_finished")) == 1 and of("run_finished")[0]["reward"] > 0'
check "(a) the reward credited once" "$work/a.jsonl" \
    '[e["difference"] for e in of("currency_changed", currency="Coins")] == [of("run_finished")[0]["reward"]]'
check "(a) the session is framed" "$work/a.jsonl" 'events[0]["event"] == "session_started" and events[-1]["event"] == "session_ended"'
check "(a) the save was written" "$work/a.jsonl" 'any(e["file"] == "save" for e in of("save_written"))'
reward=$(query "$work/a.jsonl" 'of("run_finished")[0]["reward"]')
[ "$(saved_coins "$work/a")" = "$reward" ] || fail "(a) the save holds $(saved_coins "$work/a") coins, expected $reward"
grep -qF "run 1: " "$work/out" || fail "(a) no run line in: $(cat "$work/out")"
# A script that ends right at continue still keeps the reward on its way to the wallet.
printf '%s\n' "$tap_to_start" "wait 0.5" "$aim" "$run_result" "press UI/Run Result/Panel/Buttons/Continue Button" >"$work/a2.txt"
play "$work/a2" "$work/a2.txt" "$work/a2.jsonl"
[ "$rc" -eq 0 ] || { fail "(a) script ending at continue: exit $rc"; cat "$work/err"; }
[ "$(saved_coins "$work/a2")" = "$reward" ] || fail "(a) ending at continue: the save holds $(saved_coins "$work/a2") coins, expected $reward"
"$kestova" --headless --offline --content-dir "$content" --data-dir "$work/a" --runs 0 >"$work/out" 2>"$work/err" ||
    fail "(a) second process: exit $?"
grep -qF "wallet: $reward coins, 3 gems" "$work/out" || fail "(a) the second process does not report $reward coins: $(cat "$work/out")"

# (b, d) Doubling the first run's reward by the video credits twice the reward once; the Launch
# Power stage bought with it makes the same drag launch 5 % faster.
printf '%s\n' "$tap_to_start" "wait 0.5" "$aim" "$run_result" "$double" "$continue_run" "$buy_power" \
    "$tap_to_start" "wait 0.5" "$aim" "$run_result" "$continue_run" >"$work/b.txt"
play "$work/b" "$work/b.txt" "$work/b.jsonl"
[ "$rc" -eq 0 ] || { fail "(b) scripted shop: exit $rc"; cat "$work/err"; }
check "(d) one credit of twice the reward before the purchase" "$work/b.jsonl" \
    '[e["difference"] for e in of("currency_changed", currency="Coins")][:1] == [2 * of("run_finished")[0]["reward"]] and of("currency_changed", currency="Coins")[1]["difference"] == -300'
check "(b) the Launch Power stage bought for 300 coins" "$work/b.jsonl" \
    '[(p["upgrade"], p["level"], p["currency"], p["price"], p["gem_offer"]) for p in of("purchase")] == [("car_launcher_power", 1, "Coins", 300, False)]'
check "(b) the next launch is 5 % faster" "$work/b.jsonl" \
    'len(of("launched")) == 2 and abs(of("launched")[1]["speed"] / of("launched")[0]["speed"] - 1.05) < 1e-4'

# (c) The gem offer: once a slot sold a stage this visit, a stage the coins cannot pay costs 1 gem,
# the next 2; after a run the slot sells for coins again. The coins are set so that 560 buys the
# next stage and leaves less than the following ones; the full pull of the run pays the fifth.
if [ -f "$work/b/save.save" ]; then
    set_saved_coins "$work/b" 1249
    printf '%s\n' "wait-page Start Screen" "$buy_power" "$buy_power" "$buy_power" "wait 3" "wait-page Start Screen" \
        "$tap_to_start" "wait 0.5" "$full_aim" "$run_result" "$double" "$continue_run" "$buy_power" >"$work/c.txt"
    play "$work/b" "$work/c.txt" "$work/c.jsonl"
    [ "$rc" -eq 0 ] || { fail "(c) scripted gem offer: exit $rc"; cat "$work/err"; }
    check "(c) coins, then 1 gem, then 2 gems, then coins after the run" "$work/c.jsonl" \
        '[(p["level"], p["currency"], p["price"], p["gem_offer"]) for p in of("purchase")] == [(2, "Coins", 560, False), (3, "Gems", 1, True), (4, "Gems", 2, True), (5, "Coins", 1250, False)]'
    check "(c) the gems paid" "$work/c.jsonl" '[e["amount"] for e in of("currency_changed", currency="Gems")] == [2, 0]'
    check "(c) the coin purchase after the run follows the run" "$work/c.jsonl" \
        'of("purchase")[3]["t"] > of("run_finished")[0]["t"]'
else
    fail "(c) no save from (b) to continue from"
fi

# (e) Restart from the game page during the run: no reward, nothing credited.
printf '%s\n' "$tap_to_start" "wait 0.5" "$aim" "wait 3" "press UI/Game/Safe Area/Restart Button" "wait 2" >"$work/e.txt"
play "$work/e" "$work/e.txt" "$work/e.jsonl"
[ "$rc" -eq 0 ] || { fail "(e) scripted restart: exit $rc"; cat "$work/err"; }
check "(e) restarted during the run" "$work/e.jsonl" 'len(of("launched")) == 1 and len(of("run_restarted")) == 1 and not of("run_finished")'
check "(e) no coins credited" "$work/e.jsonl" 'not of("currency_changed", currency="Coins")'
grep -qF "run 1: restarted, reward 0 coins" "$work/out" || fail "(e) no restarted run line in: $(cat "$work/out")"

# (f) Tap To Start while the reward's coins still fly to the counter: the reward reached the
# wallet once, at continue, and the run line and the session's earnings count it for its run.
printf '%s\n' "$tap_to_start" "wait 0.5" "$aim" "$run_result" "press UI/Run Result/Panel/Buttons/Continue Button" \
    "wait-page Start Screen" "wait 0.06" "$tap_to_start" "wait 0.5" "press UI/Launch/Safe Area/Back Button" \
    "wait-page Start Screen" "wait 1" >"$work/f.txt"
play "$work/f" "$work/f.txt" "$work/f.jsonl"
[ "$rc" -eq 0 ] || { fail "(f) start during the coin cloud: exit $rc"; cat "$work/err"; }
check "(f) credited at continue, before the next aim" "$work/f.jsonl" \
    'len(of("run_started")) == 2 and of("run_rewarded")[0]["t"] < of("run_started")[1]["t"] and of("run_rewarded")[0]["amount"] == of("run_finished")[0]["reward"]'
check "(f) the reward credited once" "$work/f.jsonl" \
    '[e["difference"] for e in of("currency_changed", currency="Coins")] == [of("run_finished")[0]["reward"]]'
check "(f) the session earned the reward" "$work/f.jsonl" 'of("session_ended")[0]["earned"] == of("run_finished")[0]["reward"]'
freward=$(query "$work/f.jsonl" 'of("run_finished")[0]["reward"]')
grep -qF "run 1: $(query "$work/f.jsonl" '"%.1f" % of("run_finished")[0]["distance"]') m, reward $freward coins" "$work/out" ||
    fail "(f) run 1 does not report its $freward coins: $(grep -F 'run 1:' "$work/out")"

# (g) A session that ends on the result page without continue keeps the reward: it is in the save
# from the run's end and paid out at quit; the next process finds it in the wallet.
printf '%s\n' "$tap_to_start" "wait 0.5" "$aim" "$run_result" >"$work/g.txt"
play "$work/g" "$work/g.txt" "$work/g.jsonl"
[ "$rc" -eq 0 ] || { fail "(g) script ending on the result page: exit $rc"; cat "$work/err"; }
greward=$(query "$work/g.jsonl" 'of("run_finished")[0]["reward"]')
check "(g) the decided reward was saved at the run's end" "$work/g.jsonl" \
    'any(e["t"] >= of("run_finished")[0]["t"] for e in of("save_written", file="save"))'
grep -qF "reward $greward coins (saved, paid out at quit)" "$work/out" || fail "(g) run line: $(grep -F 'run 1:' "$work/out")"
"$kestova" --headless --offline --content-dir "$content" --data-dir "$work/g" --runs 0 >"$work/out" 2>"$work/err" ||
    fail "(g) second process: exit $?"
grep -qF "wallet: $greward coins, 3 gems" "$work/out" || fail "(g) the second process does not report $greward coins: $(cat "$work/out")"

# A script that stops mid-run played no run: nothing reported, nothing credited.
printf '%s\n' "$tap_to_start" "wait 0.5" "$aim" "wait 3" >"$work/cut.txt"
play "$work/cut" "$work/cut.txt" "$work/cut.jsonl"
[ "$rc" -eq 0 ] || { fail "cut-off run: exit $rc"; cat "$work/err"; }
grep -qF "session: 0 runs," "$work/out" || fail "cut-off run: reported as a run: $(cat "$work/out")"
grep -qF "run 1: " "$work/out" && fail "cut-off run: a run line: $(cat "$work/out")"

# Script errors. Malformed scripts stop before the game starts, with file:line and status 2.
bad_script() { # text expected-message
    printf '%s\n' "# a comment" "$1" >"$work/bad.txt"
    play "$work/bad" "$work/bad.txt" "$work/bad.jsonl"
    [ "$rc" -eq 2 ] || fail "bad script '$1': exit $rc, expected 2"
    grep -qF -- "$work/bad.txt:2: $2" "$work/err" || fail "bad script '$1': no \"$2\" in: $(cat "$work/err")"
    [ ! -d "$work/bad" ] || fail "bad script '$1': the game started"
}
bad_script "jump 1 2" 'unknown command "jump"'
bad_script "tap 10" "tap expects 2 numbers, got 1"
bad_script "drag 1 2 3 x" 'drag: "x" is not a number'
bad_script "wait -1" "wait: a duration cannot be negative"
bad_script "move 5 5" "move: no pointer is down"
bad_script "down 5 5" "the pointer pressed here is never released"
bad_script "wait-page Run Result 0" "wait-page: the time-out must be more than 0"
bad_script "press" "press expects a name"
bad_script "wait nan" 'wait: "nan" is not a number'
bad_script "wait 1e999" 'wait: "1e999" is not a number'
bad_script "wait 1e300" "wait: a duration cannot be more than 3600 s"
bad_script "drag 1 2 3 4 1e12" "drag: a duration cannot be more than 3600 s"
bad_script "tap 1e39 5" "tap: a position cannot be more than"
bad_script "wait 1 2" "wait expects 1 numbers, got 2"

# A file from an editor that writes a byte-order mark and CRLF line ends plays as written.
printf '\xef\xbb\xbfwait-page Start Screen\r\nwait 0.1 # settle\r\n' >"$work/crlf.txt"
play "$work/crlf" "$work/crlf.txt" "$work/crlf.jsonl"
[ "$rc" -eq 0 ] || { fail "BOM and CRLF script: exit $rc"; cat "$work/err"; }

# A failing command at run time: its line, status 1, and the save still written.
printf '%s\n' "wait-page Start Screen" "press UI/Start Screen/Safe Area/No Such Button" >"$work/missing.txt"
play "$work/missing" "$work/missing.txt" "$work/missing.jsonl"
[ "$rc" -eq 1 ] || fail "missing object: exit $rc, expected 1"
grep -qF "$work/missing.txt:2: press: no object \"UI/Start Screen/Safe Area/No Such Button\"" "$work/err" ||
    fail "missing object: message: $(cat "$work/err")"
[ -f "$work/missing/save.save" ] || fail "missing object: the save was not written"
printf '%s\n' "wait-page Run Result 2" >"$work/timeout.txt"
play "$work/timeout" "$work/timeout.txt" "$work/timeout.jsonl"
[ "$rc" -eq 1 ] || fail "wait-page time-out: exit $rc, expected 1"
grep -qF 'timeout.txt:1: wait-page: the page "Run Result" was not displayed within 2 s' "$work/err" ||
    fail "wait-page time-out: message: $(cat "$work/err")"
printf '%s\n' "wait-page Start Screen" "press UI/Run Result/Panel/Buttons/Continue Button" >"$work/hidden.txt"
play "$work/hidden" "$work/hidden.txt" "$work/hidden.jsonl"
[ "$rc" -eq 1 ] || fail "button of a hidden page: exit $rc, expected 1"
grep -qF "is on a canvas that is not displayed" "$work/err" || fail "button of a hidden page: message: $(cat "$work/err")"

# Options that cannot work stop at once with status 2.
"$kestova" --headless --offline --data-dir "$work/opt" --events "$work/no/such/dir/events.jsonl" --runs 0 >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 2 ] || fail "unwritable event log: exit $rc, expected 2"
grep -qF "cannot write the event log \"$work/no/such/dir/events.jsonl\"" "$work/err" || fail "unwritable event log: $(cat "$work/err")"
"$kestova" --headless --offline --data-dir "$work/opt" --script "$work/a.txt" --runs 2 >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "--script with --runs: expected exit 2"
"$kestova" --headless --offline --data-dir "$work/opt" --script "$work/no-such-script.txt" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "missing script file: expected exit 2"
grep -qF "cannot read the script file" "$work/err" || fail "missing script file: $(cat "$work/err")"
"$kestova" --headless --offline --data-dir "$work/opt" --script "$work" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "a directory as the script: expected exit 2"
grep -qF "$work: cannot read the script file: it is a directory" "$work/err" || fail "a directory as the script: $(cat "$work/err")"
# The event log truncates its file: never the save (lost coins) nor the script.
if [ -f "$work/a/save.save" ]; then
    cp "$work/a/save.save" "$work/save.before"
    "$kestova" --headless --offline --data-dir "$work/a" --events "$work/a/save.save" --runs 0 >"$work/out" 2>"$work/err"
    [ $? -eq 2 ] || fail "event log on the save: expected exit 2"
    grep -qF "it is inside the data directory" "$work/err" || fail "event log on the save: $(cat "$work/err")"
    cmp -s "$work/a/save.save" "$work/save.before" || fail "event log on the save: the save was changed"
    # Another name for the save, outside the data directory, is still the save.
    ln "$work/a/save.save" "$work/save-link.jsonl"
    "$kestova" --headless --offline --data-dir "$work/a" --events "$work/save-link.jsonl" --runs 0 >"$work/out" 2>"$work/err"
    [ $? -eq 2 ] || fail "event log hard-linked to the save: expected exit 2"
    grep -qF "it is the file \"$work/a/save.save\" of the data directory" "$work/err" || fail "event log hard-linked to the save: $(cat "$work/err")"
    cmp -s "$work/a/save.save" "$work/save.before" || fail "event log hard-linked to the save: the save was changed"
fi

# An event log that stops reaching its file (here a file size limit, as a full disk would) is said
# and fails the session; the save is still written (4 KiB: room for the save, not for the log).
(ulimit -f 4 && trap '' XFSZ && exec "$kestova" --headless --offline --data-dir "$work/full" --runs 3 --events "$work/full.jsonl") \
    >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] || fail "event log write error: exit $rc, expected 1"
grep -qF "kestova: cannot write the event log \"$work/full.jsonl\": File too large; it ends before this point" "$work/err" ||
    fail "event log write error: $(cat "$work/err")"
[ "$(grep -c 'cannot write the event log' "$work/err")" -eq 1 ] || fail "event log write error: said more than once"
[ -f "$work/full/save.save" ] || fail "event log write error: the save was not written"
cp "$work/a.txt" "$work/script.before"
"$kestova" --headless --offline --data-dir "$work/opt" --script "$work/a.txt" --events "$work/a.txt" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "event log on the script: expected exit 2"
cmp -s "$work/a.txt" "$work/script.before" || fail "event log on the script: the script was changed"
ln "$work/a.txt" "$work/script-link.jsonl"
"$kestova" --headless --offline --data-dir "$work/opt" --script "$work/a.txt" --events "$work/script-link.jsonl" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "event log hard-linked to the script: expected exit 2"
grep -qF "it is the script file" "$work/err" || fail "event log hard-linked to the script: $(cat "$work/err")"
cmp -s "$work/a.txt" "$work/script.before" || fail "event log hard-linked to the script: the script was changed"

# A save that cannot reach the disk is a failed session, not a success.
touch "$work/not-a-dir"
printf '%s\n' "wait-page Start Screen" >"$work/short.txt"
play "$work/not-a-dir" "$work/short.txt" "$work/short.jsonl"
[ "$rc" -eq 1 ] || fail "unwritable save: exit $rc, expected 1"
grep -qF "kestova: the save could not be written" "$work/err" || fail "unwritable save: $(cat "$work/err")"

# A completed level reloads the game scene for the next one; the autoplayer follows the new pages
# and plays on. A copy of the content with the finish wall close to the start completes at once.
cp -r "$content" "$work/near-finish"
python3 - "$work/near-finish/levels/Level_01.json" <<'EOF'
import json, sys
doc = json.load(open(sys.argv[1]))
for p in doc["placements"]:
    if p.get("prefab") == "FinishWall":
        p["z"] = 120
json.dump(doc, open(sys.argv[1], "w"))
EOF
"$kestova" --headless --offline --content-dir "$work/near-finish" --data-dir "$work/levels" --runs 3 --seed 9 \
    --events "$work/levels.jsonl" >"$work/out" 2>"$work/err"
[ $? -eq 0 ] || fail "level completed: the session failed: $(tail -3 "$work/err")"
check "(h) the level was completed and the next one played" "$work/levels.jsonl" \
    'of("level_completed") and len(of("run_started")) == 3 and of("run_started")[-1]["level"] != "Level_01"'

[ "$failures" -eq 0 ] && echo "all play checks passed"
exit "$failures"
