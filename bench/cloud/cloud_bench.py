#!/usr/bin/env python3
"""The cloud service under load on loopback: 200 players uploading 16 KB saves at once, against
kestova-cloud on SQLite, on PostgreSQL, and as two processes sharing one PostgreSQL.
Usage: bench/cloud/cloud_bench.py BUILD_DIR [--seconds S] [--players N]"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "cloud"))
import pgtemp  # noqa: E402


def start(build, work, *extra):
    os.makedirs(work, exist_ok=True)
    process = subprocess.Popen([os.path.join(build, "kestova-cloud"), "--port", "0", "--data-dir", work,
                                "--access-log", "-", "--rate", "0"] + list(extra), stderr=subprocess.PIPE, text=True)
    line = process.stderr.readline()
    match = re.search(r":(\d+) \(", line)
    if not match:
        raise SystemExit(f"kestova-cloud did not start: {line}")
    return process, int(match.group(1))


def stop(process):
    process.send_signal(signal.SIGTERM)
    process.wait(30)


def load(build, ports, label, args):
    command = [os.path.join(build, "kestova-cloud-load"), "--label", label, "--players", str(args.players),
               "--seconds", str(args.seconds), "--bytes", str(args.bytes)]
    for port in ports:
        command += ["--port", str(port)]
    out = subprocess.run(command, stdout=subprocess.PIPE, text=True)
    print(out.stdout.strip(), flush=True)
    match = re.search(r"([\d.]+) uploads/s", out.stdout)
    return float(match.group(1)) if match else 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--players", type=int, default=200)
    parser.add_argument("--bytes", type=int, default=16384)
    parser.add_argument("--threads", type=int, default=16)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kestova-cloud-bench-")
    threads = ["--threads", str(args.threads)]
    try:
        process, port = start(args.build, os.path.join(work, "sqlite"), *threads)
        load(args.build, [port], "sqlite, 1 process", args)
        stop(process)

        why = pgtemp.unavailable()
        if why:
            print(f"PostgreSQL figures skipped: {why}")
            return 0
        pg = pgtemp.TempPostgres().start(fsync=True)
        try:
            conn = ["--postgres", pg.conninfo()]
            process, port = start(args.build, os.path.join(work, "pg1"), *conn, *threads)
            one = load(args.build, [port], "postgresql, 1 process", args)
            stop(process)
            first, port1 = start(args.build, os.path.join(work, "pg2a"), *conn, *threads)
            second, port2 = start(args.build, os.path.join(work, "pg2b"), *conn, *threads)
            two = load(args.build, [port1, port2], "postgresql, 2 processes", args)
            stop(first)
            stop(second)
            if one > 0:
                print(f"two processes / one: {two / one:.2f}")
        finally:
            pg.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
