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
expect_exit 2 "frame time nan" "$kestova" --offline --data-dir "$work/nan" --frame-dt nan
expect_exit 2 "seconds nan" "$kestova" --offline --data-dir "$work/nan" --seconds nan
expect_exit 0 "help" "$kestova" --help

# Values that cannot be meant stop at once with status 2 and say which option and why; none may
# hang (each runs under a time limit) or start the game.
refused() { # expected-message args...
    local want=$1
    shift
    timeout 20 "$kestova" --headless --offline --data-dir "$work/refused" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq 2 ] || { echo "FAIL: $*: exit $got, expected 2"; cat "$work/err"; failures=$((failures + 1)); }
    expect_text "$work/err" "$want" "$* says why"
}
mkfifo "$work/fifo"
printf 'wait 1\n%.0s' $(seq 1 150000) >"$work/big-script.txt" # 1.05 MB of valid commands
printf 'jump\033[2J\n' >"$work/escape-script.txt"
printf 'wait \302\2331\n' >"$work/c1-script.txt"
refused "--seed: expected a value, got an empty string" --seed ""
refused "--screen: expected a value, got an empty string" --screen ""
refused "--safe-area: expected a value, got an empty string" --safe-area ""
refused "--data-dir: expected a value, got an empty string" --data-dir ""
refused "--events: expected a value, got an empty string" --events ""
refused "--script: expected a value, got an empty string" --script ""
refused "--seconds: Value 1e308 not in range" --seconds 1e308
refused "--seconds: Value 86401 not in range" --seconds 86401
refused "$work/fifo: cannot read the script file: it is not a regular file" --script "$work/fifo"
refused "/dev/zero: cannot read the script file: it is not a regular file" --script /dev/zero
refused "cannot read the script file: it is larger than 1024 KiB" --script "$work/big-script.txt"
refused 'unknown command "jump\x1B[2J"' --script "$work/escape-script.txt"
refused 'wait: "\u009B1" is not a number' --script "$work/c1-script.txt"
refused "cannot write the event log \"$work/fifo\": it is not a regular file" --events "$work/fifo"
refused 'cannot write the event log "/dev/full": it is not a regular file' --events /dev/full
grep -q $'\033' "$work/err" && { echo "FAIL: a control byte of the script reached the terminal"; failures=$((failures + 1)); }

# This machine may have no internet: the sessions skip the connection check, and say so.
expect_exit 0 "start-up session" "$kestova" --headless --offline --data-dir "$work/data" --verbose
expect_text "$work/err" "kestova: offline: the connection check is skipped" "--offline says so on standard error"
expect_text "$work/out" 'scene "Game" (build index 1) loaded' "the game scene loads"
expect_text "$work/out" "game scene ready" "the session reports the ready game scene"
expect_text "$work/out" "modules Save Controller, Currencies, Game Settings, PreRunModifiers, Tween, Pool, Audio Controller, Haptic, Boosters, Screen Settings, Network Check, Dev Panel" \
    "every authored module started, the save module first"
expect_text "$work/out" 'screen services: system messages on "SystemMessages", overlay panel on "Overlay"' \
    "the pre-initialisers created the screen services"
expect_text "$work/err" "[Initializer]: Found 2 pre-initializable component(s)." "--verbose writes the start-up log"
expect_text "$work/err" '[ProjectInitSettings]: All 12 modules initialized.' "--verbose writes the module log"
expect_text "$work/out" "wallet: 0 coins, 3 gems" "a new player starts with the authored balances"
[ -d "$work/data" ] || { echo "FAIL: the data directory was not created"; failures=$((failures + 1)); }
expect_text "$work/out" "run 3: " "a session plays three attempts by default"
expect_text "$work/out" "session: 3 runs" "the session ends with its summary"
expect_text "$work/out" "run 1: " "each attempt prints its line"
# The autoplayer may spend coins (and gems) in the shop: the wallet it ends with is what carries over.
wallet=$(sed -n 's/.*session: 3 runs, .*, wallet \([0-9]* coins, [0-9]* gems\)$/\1/p' "$work/out")
[ -n "$wallet" ] || { echo "FAIL: no wallet in the session summary"; cat "$work/out"; failures=$((failures + 1)); }
expect_exit 0 "a second session" "$kestova" --headless --offline --data-dir "$work/data" --runs 1
expect_text "$work/out" "wallet: $wallet" "the second session starts with the first one's wallet"
expect_text "$work/out" "session: 1 run," "--runs sets the number of attempts"

# The same seed plays the same session, event log included (saves are written on a worker thread).
for i in 1 2; do
    expect_exit 0 "seeded session $i" "$kestova" --headless --offline --data-dir "$work/seed$i" --runs 2 --seed 5 --events "$work/seed$i.jsonl"
    grep -E '^\[' "$work/out" >"$work/seed$i.out"
    sed -i "s#$work/seed$i#DATA#g" "$work/seed$i.jsonl"
done
cmp -s "$work/seed1.out" "$work/seed2.out" || { echo "FAIL: the same seed printed different sessions"; diff "$work/seed1.out" "$work/seed2.out"; failures=$((failures + 1)); }
cmp -s "$work/seed1.jsonl" "$work/seed2.jsonl" || { echo "FAIL: the same seed logged different events"; diff "$work/seed1.jsonl" "$work/seed2.jsonl"; failures=$((failures + 1)); }

expect_exit 0 "timed session" "$kestova" --headless --offline --data-dir "$work/data" --seconds 5 --frame-dt 0.02
expect_text "$work/out" "session ended after 5.000 s" "the session runs for the game time asked"
expect_exit 0 "session shorter than the start" "$kestova" --headless --offline --data-dir "$work/data" --seconds 0.5
expect_text "$work/out" "the game scene is not ready yet" "a short session says how far it got"

# A broken content file of each kind stops the start with a message naming the file and the field.
broken_content() { # file contents expected-message
    rm -rf "$work/content"
    mkdir -p "$work/content"
    cp -r "$content/." "$work/content/"
    printf '%s' "$2" >"$work/content/data/$1"
    expect_exit 1 "broken $1" "$kestova" --headless --offline --data-dir "$work/data" --content-dir "$work/content"
    expect_text "$work/err" "$3" "the message names the file and the field"
}
broken_content ProjectInitSettings.json '{"modules": [{"type": "ScreenInitModule", "defaultFrameRate": 75}]}' \
    "content/data/ProjectInitSettings.json: modules[0].defaultFrameRate: expected 30, 60, 90 or 120, got 75"
broken_content ProjectInitSettings.json '{"modules": [{"type": "NoSuchModule"}]}' \
    'content/data/ProjectInitSettings.json: modules[0].type: unknown module type "NoSuchModule"'
broken_content NetworkSettings.json '{"probeUrl": "ftp://example.com/"}' \
    'content/data/NetworkSettings.json: probeUrl: expected an http:// or https:// URL, got "ftp://example.com/"'
broken_content CloudSave.json '{"baseUrl": "", "requestTimeoutSeconds": 20}' \
    "content/data/CloudSave.json: requestTimeoutSeconds: expected more than 0 and less than the 15 s start limit"
broken_content CloudSave.json '{"baseUrl": "example.com/saves"}' \
    "content/data/CloudSave.json: baseUrl: expected empty or an http:// or https:// URL"
broken_content CloudSave.json '{"baseUrl": ' "content/data/CloudSave.json: not valid JSON"
broken_content Currencies.json '{"currencies": [{"currencyType": "Rubies"}]}' \
    'content/data/Currencies.json: currencies[0].currencyType: expected "Coins" or "Gems", got "Rubies"'
broken_content Upgrades.json '{"upgrades": [{"type": "CarUpgrade", "upgradeType": "LauncherPower", "upgradeId": "x", "stages": []}]}' \
    "content/data/Upgrades.json: upgrades[0].upgradeType: a CarUpgrade belongs in the VehicleEfficiency slot"
broken_content ProjectInitSettings.json '{"modules": [{"type": "CurrencyInitModule", "currenciesDatabase": "../../etc/passwd"}]}' \
    "content/data/ProjectInitSettings.json: modules[0].currenciesDatabase: expected a relative path under content/"

# Content the start cannot use stops it at once, naming the file and the field, never a time-out.
# Each case edits an authored file with python, so it differs from it by the fault alone.
edited_content() { # relative-file python-statement-on-doc expected-message
    rm -rf "$work/content"
    mkdir -p "$work/content"
    cp -r "$content/." "$work/content/"
    python3 - "$work/content/$1" "$2" <<'EOF'
import json, sys
path, change = sys.argv[1], sys.argv[2]
doc = json.load(open(path))
exec(change)
open(path, "w").write(doc if isinstance(doc, str) else json.dumps(doc))
EOF
    timeout 60 "$kestova" --headless --offline --data-dir "$work/data" --content-dir "$work/content" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq 1 ] || { echo "FAIL: edited $1 ($2): exit $got, expected 1"; failures=$((failures + 1)); }
    expect_text "$work/err" "$3" "the message names the file and the field"
}
edited_content levels/Level_01.json 'doc["levelScene"] = {"useSceneEnvironment": True}' \
    "content/levels/Level_01.json: levelScene.useSceneEnvironment: a course cannot be the active scene"
edited_content levels/Level_01.json 'doc["paint"] = [{"layer": doc["layers"][0], "fromZ": 0, "toZ": 1e30}]' \
    "content/levels/Level_01.json: paint[0].toZ: expected where the region ends down the course, in metres from -10000 to 10000"
edited_content levels/Level_01.json 'doc["paint"] = [{"layer": doc["layers"][0], "fromZ": 0, "toZ": 10, "toX": 1e30}]' \
    "content/levels/Level_01.json: paint[0].toX: expected metres across the course from -10000 to 10000"
edited_content data/ProjectInitSettings.json 'doc["modules"] = []' \
    "content/data/ProjectInitSettings.json: modules: expected at least one module"
edited_content data/ProjectInitSettings.json 'doc["modules"].append({"type": "CurrencyInitModule", "currenciesDatabase": "data/Currencies.json"})' \
    'content/data/ProjectInitSettings.json: modules[12].type: "CurrencyInitModule" is listed twice (first at modules[1])'
edited_content data/ProjectInitSettings.json 'doc["modules"][0]["autoSaveDelay"] = -10' \
    "content/data/ProjectInitSettings.json: modules[0].autoSaveDelay: expected a number from 0 to 86400"
edited_content data/ProjectInitSettings.json 'doc["modules"][0]["autoSaveDelay"] = 1e30' \
    "content/data/ProjectInitSettings.json: modules[0].autoSaveDelay: expected a number from 0 to 86400"
edited_content data/ProjectInitSettings.json 'doc["modules"][2]["gameData"] = "data/GameDat.json"' \
    "content/data/ProjectInitSettings.json: modules[2].gameData: no file content/data/GameDat.json"
edited_content data/ProjectInitSettings.json 'doc["modules"][1]["currenciesDatabase"] = "data/Currency.json"' \
    "content/data/ProjectInitSettings.json: modules[1].currenciesDatabase: no file content/data/Currency.json"
edited_content data/Levels.json 'doc["levels"][0]["scene"] = "Level_1"' \
    "content/data/Levels.json: levels[0].scene: no file content/levels/Level_1.json"
edited_content data/LevelSetups.json 'doc["setups"][0]["characterBehindLauncher"] = -3' \
    "content/data/LevelSetups.json: setups[0].characterBehindLauncher: expected a number from 0 to 100"
edited_content data/GameData.json 'doc = json.dumps(doc)[:-1] + ", \"moneyPerDistance\": 1000}"' \
    "content/data/GameData.json: moneyPerDistance: the member appears twice; keep one"
edited_content data/GameData.json 'doc = json.dumps(doc)[:-1] + ", \"extra\": 1e400}"' \
    "content/data/GameData.json: extra: number out of range"
edited_content data/Upgrades.json 'doc["upgrades"][0]["stages"][0]["bonusPercent"] = -5' \
    "content/data/Upgrades.json: upgrades[0].stages[0].bonusPercent: expected a percentage of 0 or more"
edited_content data/Currencies.json 'doc["currencies"][0]["icon"] = {"name": "coin", "size": [2**40, 8]}' \
    "content/data/Currencies.json: currencies[0].icon.size: expected [width, height] in pixels, both above 0 and at most 16384"
# A FIFO in a content file's place, or a file past the size limit, is refused without being read.
rm -rf "$work/content" && mkdir -p "$work/content" && cp -r "$content/." "$work/content/"
rm "$work/content/data/Surfaces.json" && mkfifo "$work/content/data/Surfaces.json"
expect_exit 1 "a FIFO as a content file" timeout 20 "$kestova" --headless --offline --data-dir "$work/data" --content-dir "$work/content"
expect_text "$work/err" "content/data/Surfaces.json: cannot read the file (it is not a regular file)" "a FIFO content file is named"
rm "$work/content/data/Surfaces.json" && cp "$content/data/Surfaces.json" "$work/content/data/"
rm "$work/content/data/GameData.json" && head -c 17000000 /dev/zero | tr '\0' ' ' >"$work/content/data/GameData.json"
expect_exit 1 "an oversized content file" "$kestova" --headless --offline --data-dir "$work/data" --content-dir "$work/content"
expect_text "$work/err" "content/data/GameData.json: cannot read the file (it is larger than 16384 KiB" "an oversized content file is named"

# Content that reads but leaves the game short: a clear message, and the game still starts.
rm -rf "$work/content" && mkdir -p "$work/content" && cp -r "$content/." "$work/content/"
printf '%s' '{"currencies": [{"currencyType": "Coins", "defaultAmount": 10}]}' >"$work/content/data/Currencies.json"
expect_exit 0 "a database without gems" "$kestova" --headless --offline --data-dir "$work/data2" --content-dir "$work/content"
expect_text "$work/err" "content/data/Currencies.json: currencies: no Gems currency" "the missing currency is named"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit "$failures"
