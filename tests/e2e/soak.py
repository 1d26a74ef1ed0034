#!/usr/bin/env python3
"""Soak: a long autoplayer session (10,000 runs by default) against a 1,000-run one on fresh
saves. Checks that memory stays flat (the long session's peak within 5 % of the short one's),
that every run started ends (finished, completed or restarted), and that the event log's balance
identity holds: every balance is the one before plus its difference, every coin credit pays a
finished run once, and the session ends with the balance the save holds.

Usage: soak.py path/to/kestova [--runs N] [--short N] [--seed S] [--content-dir DIR]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kill_matrix import check_session, read_events, stored_coins  # noqa: E402


def session(kestova, content_dir, runs, seed, root):
    data = os.path.join(root, "data-%d" % runs)
    events_path = os.path.join(root, "events-%d.jsonl" % runs)
    cmd = [kestova, "--headless", "--offline", "--data-dir", data, "--runs", str(runs), "--seed", str(seed),
           "--events", events_path, "--stats"]
    if content_dir:
        cmd += ["--content-dir", content_dir]
    started = time.time()
    out = subprocess.run(cmd, capture_output=True, text=True)
    wall = time.time() - started
    problems = []
    if out.returncode != 0:
        problems.append("%d runs: exit %d: %s" % (runs, out.returncode, out.stderr[-500:]))
    peak = re.search(r"peak memory ([0-9.]+) MB", out.stdout)
    events = read_events(events_path)
    started_runs = [e for e in events if e.get("event") == "run_started"]
    ended = [e for e in events if e.get("event") in ("run_finished", "level_completed", "run_restarted")]
    if len(started_runs) != runs or len(ended) != runs:
        problems.append("%d runs: %d started, %d ended" % (runs, len(started_runs), len(ended)))
    session_problems, allowed, _ = check_session(events, 0)
    problems += ["%d runs: %s" % (runs, p) for p in session_problems]
    end = [e for e in events if e.get("event") == "session_ended"]
    stored = stored_coins(data)
    if not end or end[-1]["coins"] != stored or stored != allowed[-1]:
        problems.append("%d runs: the session ends with %s coins, the save holds %d" % (runs, end[-1]["coins"] if end else "?", stored))
    return (float(peak.group(1)) if peak else None), wall, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kestova")
    parser.add_argument("--runs", type=int, default=10000)
    parser.add_argument("--short", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--content-dir", default=None)
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="kestova-soak-")
    try:
        short_peak, short_wall, problems = session(args.kestova, args.content_dir, args.short, args.seed, root)
        long_peak, long_wall, long_problems = session(args.kestova, args.content_dir, args.runs, args.seed, root)
        problems += long_problems
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if short_peak is None or long_peak is None:
        problems.append("no peak memory in the --stats line")
    elif long_peak > short_peak * 1.05:
        problems.append("peak memory %.1f MB at %d runs is more than 5 %% over %.1f MB at %d runs" %
                        (long_peak, args.runs, short_peak, args.short))
    print("soak: %d runs in %.0f s, peak %s MB; %d runs in %.0f s, peak %s MB: %s" %
          (args.short, short_wall, short_peak, args.runs, long_wall, long_peak,
           "no problems" if not problems else "%d problems" % len(problems)))
    for p in problems[:50]:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
