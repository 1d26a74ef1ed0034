#!/usr/bin/env bash
# A whole autoplayer session headless: 20 attempts on a fresh save, timed by the game's own
# --stats (wall time, wall time per run, game time / wall time, peak memory).
# Usage: session_bench.sh path/to/kestova [runs] [seed]
set -eu
kestova=$1
runs=${2:-20}
seed=${3:-1}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/out.txt"
"$kestova" --headless --offline --data-dir "$data/save" --runs "$runs" --seed "$seed" --stats >"$out"
grep -E "session: " "$out" | sed 's/^\[[^]]*\] //'
stats=$(grep '^stats: ' "$out")
echo "$stats"
# Goals from the issue: at least 500 times faster than real time, under 80 MB.
ratio=$(sed -n 's/.*game\/wall \([0-9.]*\).*/\1/p' <<<"$stats")
peak=$(sed -n 's/.*peak memory \([0-9.]*\) MB.*/\1/p' <<<"$stats")
awk -v r="$ratio" -v p="$peak" 'BEGIN {
    printf "game/wall %s (goal >= 500): %s\n", r, (r >= 500 ? "met" : "NOT met");
    printf "peak memory %s MB (goal < 80): %s\n", p, (p < 80 ? "met" : "NOT met") }'
