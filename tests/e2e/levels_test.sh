#!/usr/bin/env bash
# Every level in the catalogue's order from a fresh save, played by the autoplayer through the
# real kestova binary. Upgrades are free in a copy of the content, so each vehicle is fully
# upgraded within its first visits to the shop and a session plays all seven levels in under a
# minute; the levels, vehicles and level changes are the shipped ones. Checks, from the event
# log and the save: each level completed once, in order, each started only after the one before
# was completed, and the last level's completion saved. Usage: levels_test.sh kestova content
set -u
kestova=$1
content=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/content/data"
for f in "$content"/*; do [ "$(basename "$f")" = data ] || ln -s "$f" "$work/content/"; done
for f in "$content"/data/*; do ln -s "$f" "$work/content/data/"; done
rm "$work/content/data/Upgrades.json"
python3 - "$content/data/Upgrades.json" "$work/content/data/Upgrades.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
for line in data["upgrades"]:
    for stage in line["stages"]:
        stage["price"] = 0
json.dump(data, open(sys.argv[2], "w"))
PY

"$kestova" --headless --offline --content-dir "$work/content" --data-dir "$work/data" --runs 40 --seed 3 \
    --events "$work/events.jsonl" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || { fail "the session exited with $rc"; tail -20 "$work/err"; }

got=$(python3 - "$content/data/Levels.json" "$work/events.jsonl" "$work/data/save.save" <<'PY' 2>&1
import json, sys
order = [level["id"] for level in json.load(open(sys.argv[1]))["levels"]]
events = [json.loads(line) for line in open(sys.argv[2]) if line.strip()]
problems = []
completed = [e for e in events if e["event"] == "level_completed"]
# The completion events name no level: the run they end does.
level_of_run = {}
current = None
for e in events:
    if e["event"] == "run_started":
        current = e["level"]
        level_of_run[e["run"]] = current
done = [level_of_run.get(e["run"]) for e in completed]
if done[: len(order)] != order:
    problems.append(f"levels completed {done}, expected {order}")
# No level is started before the one before it was completed.
finished = set()
for e in events:
    if e["event"] == "run_started":
        at = order.index(e["level"]) if e["level"] in order else -1
        if at < 0 or any(earlier not in finished for earlier in order[:at]):
            problems.append(f"run {e['run']} started {e['level']} before the levels ahead of it were completed")
            break
    elif e["event"] == "level_completed":
        finished.add(level_of_run.get(e["run"]))
save = json.load(open(sys.argv[3]))
stored = {c["key"]: json.loads(c["json"]).get("value") for c in save["containers"]}
if (stored.get("max_reached_level_index") or -1) < len(order) - 1:
    problems.append(f"max_reached_level_index saved as {stored.get('max_reached_level_index')}")
print("\n".join(problems) or "ok")
PY
)
[ "$got" = "ok" ] || fail "$got"

[ "$failures" -eq 0 ] && echo "levels_test: all passed"
exit $((failures > 0))
