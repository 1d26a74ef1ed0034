#!/usr/bin/env bash
# A whole autoplayer session headless: 1,000 attempts on a fresh save, timed by the game's own
# --stats (wall time, wall time per run, game time / wall time, game time / CPU time of every
# thread, peak memory), checked against the goals. On a shared machine the CPU clock is the steadier
# figure; the goal is on the wall clock, which also counts any wait for the disk. Run it on one core (taskset -c N, as `make bench-session` does). Exits 1 when a goal is
# not met.
# Usage: session_bench.sh path/to/kestova [runs] [seed]
set -eu
kestova=$1
runs=${2:-1000}
seed=${3:-1}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/out.txt"
"$kestova" --headless --offline --data-dir "$data/save" --runs "$runs" --seed "$seed" --stats >"$out"
grep -E "session: " "$out" | sed 's/^\[[^]]*\] //'
stats=$(grep '^stats: ' "$out")
echo "$stats"
# Goals: a 1,000-run session at least 2,000 times faster than real time; the peak memory stays
# where it is (about 20 MB), under 30 MB.
ratio=$(sed -n 's/.*game\/wall \([0-9.]*\).*/\1/p' <<<"$stats")
cpu_ratio=$(sed -n 's/.*game\/cpu \([0-9.]*\).*/\1/p' <<<"$stats")
peak=$(sed -n 's/.*peak memory \([0-9.]*\) MB.*/\1/p' <<<"$stats")
awk -v r="$ratio" -v c="$cpu_ratio" -v p="$peak" -v n="$runs" 'BEGIN {
    ok = 1
    if (c != "") printf "game/cpu %s (the CPU clock, for comparison)\n", c
    if (n >= 1000) { printf "game/wall %s (goal >= 2000): %s\n", r, (r >= 2000 ? "met" : "NOT met"); if (r < 2000) ok = 0 }
    else printf "game/wall %s (the goal of 2000 is for 1,000 runs)\n", r
    printf "peak memory %s MB (goal < 30): %s\n", p, (p < 30 ? "met" : "NOT met"); if (p >= 30) ok = 0
    exit ok ? 0 : 1 }'
