#!/usr/bin/env python3
"""Runs a command with KESTOVA_TEST_POSTGRES set to the connection string of a temporary
PostgreSQL, or without it (and a message saying why) where PostgreSQL cannot be started.
Usage: with_postgres.py COMMAND [ARGS...]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pgtemp  # noqa: E402

env = dict(os.environ)
why = pgtemp.unavailable()
pg = None
if why:
    print(f"with_postgres: PostgreSQL tests skipped: {why}", file=sys.stderr)
else:
    pg = pgtemp.TempPostgres().start()
    env["KESTOVA_TEST_POSTGRES"] = pg.conninfo()
try:
    sys.exit(subprocess.call(sys.argv[1:], env=env))
finally:
    if pg:
        pg.stop()
