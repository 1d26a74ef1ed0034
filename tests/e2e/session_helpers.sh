# Shared by the scripted-session tests: source it after setting `kestova`, `content` and `work`.
# Each test counts its failures in `failures` and exits with them.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

play() { # data-dir script events [extra options...]; output in $work/out, $work/err, status in $rc
    local data=$1 script=$2 events=$3
    shift 3
    "$kestova" --headless --offline --content-dir "$content" --data-dir "$data" --script "$script" --events "$events" "$@" \
        >"$work/out" 2>"$work/err"
    rc=$?
}

# Prints the answer of a python expression over the event log's lines (`events`, a list of dicts).
query() { # events-file expression
    python3 - "$1" "$2" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
def of(name, **match):
    return [e for e in events if e["event"] == name and all(e.get(k) == v for k, v in match.items())]
print(eval(sys.argv[2]))
PY
}

check() { # description events-file python-condition
    local got
    got=$(query "$2" "$3" 2>&1)
    [ "$got" = "True" ] || { fail "$1: $3 -> $got"; cat "$2"; }
}

saved_currency() { # data-dir key: the balance stored in save.save under the key ("currency:0" coins, "currency:1" gems)
    python3 - "$1/save.save" "$2" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
print(next(json.loads(c["json"])["amount"] for c in save["containers"] if c["key"] == sys.argv[2]))
PY
}

set_saved_currency() { # data-dir key amount
    python3 - "$1/save.save" "$2" "$3" <<'PY'
import json, sys
path, key, amount = sys.argv[1], sys.argv[2], int(sys.argv[3])
save = json.load(open(path))
for c in save["containers"]:
    if c["key"] == key:
        c["json"] = json.dumps({"amount": amount})
json.dump(save, open(path, "w"))
PY
}
