#!/usr/bin/env python3
"""Kill safety of the whole game: SIGKILL kestova at random moments of long autoplayer sessions,
with every fsync slowed (KESTOVA_TEST_FSYNC_DELAY_MS), and check after every kill that

  - the save always loads (it parses, and the game itself reports the balance it holds),
  - no save the event log reported written is lost: the stored balance is the balance at the
    last "save_written" line or a later one,
  - no coin is credited twice or from a run never paid: within a session every balance is the
    one before plus its difference, starting from what the save held, and every coin credit is
    the reward (or the doubled reward) of a finished run not paid before.

Each chain of trials plays on one data directory, so later trials start from what the killed
ones left. Chains run in parallel.

Usage: kill_matrix.py path/to/kestova [--trials N] [--jobs J] [--seed S] [--content-dir DIR]
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor


def stored_coins(data_dir):
    """The coin balance in save.save (0 without a file); raises when the file does not read."""
    path = os.path.join(data_dir, "save.save")
    if not os.path.exists(path):
        if os.path.exists(path + ".tmp"):
            path += ".tmp"  # a first write cut off after its .tmp was complete: the game recovers it
        else:
            return 0
    with open(path, "rb") as f:
        save = json.loads(f.read().decode("utf-8"))
    for c in save["containers"]:
        if c["key"] == "currency:0":
            return json.loads(c["json"])["amount"]
    return 0


def read_events(path):
    """The whole lines of an event log; a line cut off by the kill is dropped."""
    events = []
    if not os.path.exists(path):
        return events
    with open(path, "rb") as f:
        for line in f.read().split(b"\n"):
            try:
                events.append(json.loads(line))
            except ValueError:
                pass
    return events


TOTALS = {"credits": 0, "writes": 0, "runs": 0}
NOTES = []


def check_session(events, start_balance, carried=()):
    """Problems of one killed session, the balances the save may hold after it, and the rewards a
    later start may still pay: a reward decided is saved as pending and paid once, at continue or
    at the next start, so one unpaid at the kill, or paid after the last reported write (the file
    still holds it as pending), may reach the wallet in the next session. A pending reward that
    late coins raised is paid as its raised amount, or, when the kill came before a write held
    the raise, as the amount before it."""
    TOTALS["runs"] += sum(1 for e in events if e.get("event") == "run_finished")
    TOTALS["credits"] += sum(1 for e in events if e.get("event") == "currency_changed" and e.get("difference", 0) > 0)
    TOTALS["writes"] += sum(1 for e in events if e.get("event") == "save_written")
    problems = []
    balance = start_balance
    # Rewards of finished runs not yet credited, each as the amounts it may be paid as (a raise
    # by late coins not yet written keeps the amount before it too).
    unpaid = [list(r) for r in carried]
    paid_since_write = []  # credits the file does not hold yet
    written_at = start_balance  # balance as of the last reported write
    later = []  # balances after it
    for e in events:
        kind = e.get("event")
        if kind == "run_finished" or kind == "level_completed":
            unpaid.append([e["reward"]])
        elif kind == "late_coins":
            # Coins taken after the reward was decided: the pending reward grows by them (doubled
            # or not, it is paid as its new amount), or they reach the wallet at once.
            if e["into"] == "reward":
                before = e["reward"] - e["coins"]
                match = next((r for r in unpaid if before in (r[0], 2 * r[0])), None)
                if match is None:
                    problems.append("late coins joined no unpaid reward of %d (unpaid: %s)" % (before, unpaid))
                else:
                    match[:] = [e["reward"]] + match
            else:
                unpaid.append([e["coins"]])
        elif kind == "currency_changed" and e.get("currency") == "Coins":
            if e["amount"] != balance + e["difference"]:
                problems.append("balance %d + %d is not %d" % (balance, e["difference"], e["amount"]))
            if e["difference"] > 0:
                match = next((r for r in unpaid if any(e["difference"] in (a, 2 * a) for a in r)), None)
                if match is None:
                    problems.append("%d coins credited from no unpaid run (unpaid: %s)" % (e["difference"], unpaid))
                else:
                    unpaid.remove(match)
                    paid_since_write.append(match)
            balance = e["amount"]
            later.append(balance)
        elif kind == "save_written" and e.get("file") == "save":
            written_at = balance
            later = []
            paid_since_write = []
            for r in unpaid:
                del r[1:]  # the raises are in the file now
    return problems, [written_at] + later, unpaid + paid_since_write


def run_chain(kestova, content_dir, chain, trials, rng, fsync_ms, keep):
    root = tempfile.mkdtemp(prefix="kestova-kill-")
    data = os.path.join(root, "data")
    problems = []
    env = dict(os.environ, KESTOVA_TEST_FSYNC_DELAY_MS=str(fsync_ms))
    base = [kestova, "--headless", "--offline", "--data-dir", data]
    if content_dir:
        base += ["--content-dir", content_dir]
    try:
        carried = []  # rewards an earlier trial left to a later start
        for trial in range(trials):
            where = "chain %d trial %d" % (chain, trial)
            try:
                start = stored_coins(data)
            except Exception as e:  # noqa: BLE001 - any failure to read is the finding
                problems.append("%s: the save does not load before the trial: %s" % (where, e))
                break
            events_path = os.path.join(root, "events-%d.jsonl" % trial)
            seed = rng.randrange(1 << 30)
            proc = subprocess.Popen(base + ["--runs", "100000", "--seed", str(seed), "--events", events_path],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
            time.sleep(rng.uniform(0.05, 1.2))
            if proc.poll() is None:
                os.kill(proc.pid, signal.SIGKILL)
            _, err = proc.communicate()
            text = err.decode(errors="replace")
            if proc.returncode == 1 and "did not end within" in text:
                # A run stuck on the course ends the session early: a fault of play, not of saving
                # (the soak fails on it); the save is checked all the same.
                NOTES.append("%s: %s" % (where, text.strip().splitlines()[-1]))
            elif proc.returncode not in (0, -signal.SIGKILL):
                problems.append("%s: exit %s: %s" % (where, proc.returncode, text[-500:]))
            for line in err.decode(errors="replace").splitlines():
                if "could not be read" in line or "damaged" in line:
                    problems.append("%s: %s" % (where, line))
            session_problems, allowed, carried = check_session(read_events(events_path), start, carried)
            problems += ["%s: %s" % (where, p) for p in session_problems]
            try:
                after = stored_coins(data)
            except Exception as e:  # noqa: BLE001
                problems.append("%s: the save does not load after the kill: %s" % (where, e))
                break
            if after not in allowed:
                problems.append("%s: the save holds %d coins; reported writes allow only %s" % (where, after, allowed[:5]))
            if os.path.exists(events_path):
                os.remove(events_path)
        # The game itself loads what the last kill left.
        out = subprocess.run(base + ["--runs", "0"], capture_output=True, text=True, env=env)
        expected = stored_coins(data)
        found = re.search(r"wallet: (\d+) coins", out.stdout)
        if out.returncode != 0 or not found or int(found.group(1)) != expected:
            problems.append("chain %d: the game does not load the %d coins stored: exit %d, %s %s" %
                            (chain, expected, out.returncode, out.stdout[-300:], out.stderr[-300:]))
    finally:
        if keep and problems:
            print("kept %s" % root, file=sys.stderr)
        else:
            shutil.rmtree(root, ignore_errors=True)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("kestova")
    parser.add_argument("--trials", type=int, default=200, help="kills in all (default 200)")
    parser.add_argument("--jobs", type=int, default=2, help="chains played at once (default 2)")
    parser.add_argument("--chain", type=int, default=25, help="trials per data directory (default 25)")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--fsync-ms", type=int, default=8, help="time each fsync takes (default 8 ms)")
    parser.add_argument("--content-dir", default=None)
    parser.add_argument("--keep", action="store_true", help="keep the data directory of a chain that failed")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    chains = []
    left = args.trials
    while left > 0:
        chains.append(min(args.chain, left))
        left -= chains[-1]
    started = time.time()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_chain, args.kestova, args.content_dir, i, n, random.Random(seed * 1000 + i), args.fsync_ms, args.keep)
                   for i, n in enumerate(chains)]
        problems = [p for f in futures for p in f.result()]
    print("kill matrix: %d trials in %d chains, seed %d, fsync %d ms, %.1f s; %d runs, %d coin credits, %d reported writes checked: %s" %
          (args.trials, len(chains), seed, args.fsync_ms, time.time() - started, TOTALS["runs"], TOTALS["credits"], TOTALS["writes"],
           "no problems" if not problems else "%d problems" % len(problems)))
    for note in NOTES[:20]:
        print("note: " + note)
    for p in problems[:50]:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
