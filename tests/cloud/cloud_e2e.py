#!/usr/bin/env python3
"""End to end with real processes: kestova-cloud on SQLite and on a temporary PostgreSQL, and the
game itself as two devices sharing one custom id.

- two devices: A plays and uploads, B starts with A's progress and plays on, A starts with B's;
  an old copy of A coming back with fewer saves is answered 409 and overwrites nothing;
- a wrong or missing secret gets 403/401 with the same answer whether or not the player exists;
- malformed and oversized bodies, bad names, a player over the rate limit, and slow clients are
  refused while other players' requests go through;
- SIGKILL during a stream of uploads loses none that was acknowledged (both backends);
- neither the secret nor the full player hash appears in the access log.

Usage: cloud_e2e.py --server kestova-cloud --game kestova --content DIR"""
import argparse
import hashlib
import http.client
import json
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pgtemp  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)
    return condition


def player_of(secret):
    return hashlib.sha256(secret.encode()).hexdigest()


def body_of(save_text, count, timestamp=1700000000):
    return json.dumps({"json": save_text, "metadata": {"timestampUnix": timestamp, "saveCount": count}},
                      separators=(",", ":")).encode()


def save_text(value, count=1, timestamp=1700000000):
    return json.dumps({"containers": [{"key": "k", "json": json.dumps({"value": value})}],
                       "lastSavedUnix": timestamp, "saveCount": count})


class Server:
    """One kestova-cloud process; its access log is a file beside its data."""

    def __init__(self, binary, work, *extra):
        self.binary, self.work, self.extra = binary, work, list(extra)
        os.makedirs(work, exist_ok=True)
        self.log = os.path.join(work, "access.log")
        self.process = None
        self.port = None

    def start(self):
        args = [self.binary, "--port", "0", "--data-dir", os.path.join(self.work, "data"), "--access-log", self.log] + self.extra
        self.process = subprocess.Popen(args, stderr=subprocess.PIPE, text=True)
        line = self.process.stderr.readline()
        match = re.search(r"listening on https?://127\.0\.0\.1:(\d+)", line)
        if not match:
            raise SystemExit(f"kestova-cloud did not start: {line}{self.process.stderr.read()}")
        self.port = int(match.group(1))
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        return self

    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def kill(self):
        self.process.kill()  # SIGKILL
        self.process.wait()


def connect(port):
    # Headers and body leave in two writes: without NODELAY each request waits for a delayed ACK.
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    conn.connect()
    conn.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return conn


def request(port, method, path, secret=None, body=None, connection=None, raw_authorization=None):
    """(status, parsed JSON body or None). Reuses `connection` when given (keep-alive)."""
    own = connection is None
    conn = connection or connect(port)
    headers = {}
    if secret is not None:
        headers["Authorization"] = f"Bearer {secret}"
    if raw_authorization is not None:
        headers["Authorization"] = raw_authorization
    if body is not None:
        headers["Content-Type"] = "application/json; charset=utf-8"
    conn.request(method, path, body=body, headers=headers)
    response = conn.getresponse()
    data = response.read()
    if own:
        conn.close()
    try:
        parsed = json.loads(data) if data else None
    except ValueError:
        parsed = data
    return response.status, parsed


def save_path(secret, name="save"):
    return f"/users/{player_of(secret)}/saves/{name}"


# --- the protocol on one backend ---------------------------------------------------------------

def test_protocol(server, label):
    port = server.port
    status, health = request(port, "GET", "/healthz")
    check(status == 200 and health.get("status") == "ok", f"{label}: /healthz answers ok: {status} {health}")

    secret = f"protocol-{label}-secret"
    path = save_path(secret)
    first = save_text(1, 5, 100)
    check(request(port, "GET", path, secret)[0] == 404, f"{label}: no copy yet is 404")
    check(request(port, "PUT", path, secret, body_of(first, 5, 100))[0] == 200, f"{label}: first upload is stored")
    status, copy = request(port, "GET", path, secret)
    check(status == 200 and copy == {"json": first, "metadata": {"timestampUnix": 100, "saveCount": 5}},
          f"{label}: the download is the upload: {status} {copy}")

    # The merge rule: only a newer copy replaces the stored one; the 409 names what stays.
    for what, count, timestamp, text, expected in [
        ("fewer saves, later time", 4, 900, save_text(2, 4, 900), 409),
        ("equal saves, earlier time", 5, 99, save_text(2, 5, 99), 409),
        ("equal metadata, other text", 5, 100, save_text(2, 5, 100), 409),
        ("the same copy again", 5, 100, first, 200),
    ]:
        status, answer = request(port, "PUT", path, secret, body_of(text, count, timestamp))
        check(status == expected, f"{label}: {what}: {status}, expected {expected}")
        if expected == 409:
            check(answer.get("metadata") == {"timestampUnix": 100, "saveCount": 5}, f"{label}: {what}: 409 body {answer}")
    check(request(port, "GET", path, secret)[1]["json"] == first, f"{label}: refused uploads changed nothing")

    # A wrong secret learns nothing: the same answers for a player with saves and for none.
    nobody = save_path("nobody-has-this-secret")
    for method, body in [("GET", None), ("PUT", body_of(save_text(9, 99), 99)), ("DELETE", None)]:
        answers = []
        for target in (path, nobody):
            answers.append((request(port, method, target, "wrong-secret", body),
                            request(port, method, target, None, body),
                            request(port, method, target, raw_authorization="Basic d3Jvbmc6c2VjcmV0", body=body)))
        (wrong, missing, basic), (wrong2, missing2, basic2) = answers
        check(wrong[0] == 403 and missing[0] == 401 and basic[0] == 401, f"{label}: {method}: {wrong[0]} {missing[0]} {basic[0]}")
        check((wrong, missing, basic) == (wrong2, missing2, basic2),
              f"{label}: {method}: answers differ between an existing and a missing player")
    check(request(port, "GET", path, secret)[1]["json"] == first, f"{label}: a wrong secret changed nothing")

    # Names the client can never send, and bodies that are not an upload.
    for name in ["%2e%2e", ".", "a%2Fb", "%00x", "%ff", "a" * 129, "%zz", "", "a%0Ab"]:
        status, _ = request(port, "PUT", f"/users/{player_of(secret)}/saves/{name}", secret, body_of(first, 6))
        check(status == 400, f"{label}: name {name!r}: {status}, expected 400")
    status, _ = request(port, "PUT", f"/users/{player_of(secret)}/saves/a%20b%C3%A4", secret, body_of(first, 1))
    check(status == 200, f"{label}: an encoded space and umlaut are a usable name: {status}")
    for what, body in [
        ("not JSON", b"not json"),
        ("a list", b"[]"),
        ("json not a string", b'{"json":1,"metadata":{"timestampUnix":1,"saveCount":6}}'),
        ("no metadata", b'{"json":"{}"}'),
        ("a negative count", b'{"json":"{}","metadata":{"timestampUnix":1,"saveCount":-1}}'),
        ("a fractional time", b'{"json":"{}","metadata":{"timestampUnix":1.5,"saveCount":6}}'),
        ("a repeated member", b'{"json":"{}","json":"{}","metadata":{"timestampUnix":1,"saveCount":6}}'),
        ("a save that is not an object", body_of("[1,2]", 6)),
        ("an empty save", body_of("", 6)),
        ("bytes that are not UTF-8", b'{"json":"{\\"a\\":\\"\xff\\"}","metadata":{"timestampUnix":1,"saveCount":6}}'),
    ]:
        status, answer = request(port, "PUT", path, secret, body)
        check(status == 400 and isinstance(answer, dict) and 0 < len(answer.get("error", "")) < 120,
              f"{label}: {what}: {status} {answer}")
    huge = body_of(json.dumps({"pad": "x" * (1 << 20)}), 50)
    try:
        status, _ = request(port, "PUT", path, secret, huge)
    except (ConnectionError, http.client.HTTPException):
        status = "connection closed"
    check(status == 413, f"{label}: a body over 1 MiB: {status}, expected 413")
    check(request(port, "GET", path, secret)[1]["json"] == first, f"{label}: refused bodies changed nothing")
    check(request(port, "DELETE", path, secret)[0] == 204 and request(port, "GET", path, secret)[0] == 404,
          f"{label}: delete removes the copy")


def test_log_has_no_secrets(server, secrets, label):
    text = open(server.log, encoding="utf-8", errors="replace").read()
    check(text.count("\n") > 5, f"{label}: the access log has lines")
    # A server killed with SIGKILL may leave the line it was writing cut short; a few such are
    # expected (one per kill), the rest must be whole entries.
    cut = 0
    for line in text.splitlines():
        try:
            entry = json.loads(line)
        except json.JSONDecodeError:
            cut += 1
            continue
        if not check({"time", "method", "status", "route"} <= entry.keys(), f"{label}: log line fields: {line}"):
            break
    check(cut <= 3, f"{label}: {cut} access log lines are not whole entries")
    for secret in secrets:
        check(secret not in text, f"{label}: the secret {secret!r} is in the access log")
        check(player_of(secret) not in text, f"{label}: a full player hash is in the access log")


# --- limits and slow clients -------------------------------------------------------------------

def test_rate_limit(binary, work):
    server = Server(binary, work, "--rate", "1", "--burst", "3").start()
    try:
        busy, calm = "busy-player", "calm-player"
        statuses = [request(server.port, "GET", save_path(busy), busy)[0] for _ in range(6)]
        check(statuses[:3] == [404] * 3 and 429 in statuses[3:], f"rate: a burst over the limit: {statuses}")
        check(request(server.port, "GET", save_path(calm), calm)[0] == 404, "rate: another player is not limited")
    finally:
        server.stop()


def test_slow_clients(binary, work):
    server = Server(binary, work, "--read-timeout", "1", "--threads", "8").start()
    port = server.port
    stop = threading.Event()
    secret = "slow-test-player"
    head = (f"PUT {save_path(secret)} HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer {secret}\r\n"
            f"Content-Length: 5000\r\n\r\n").encode()

    def trickle():
        # One byte at a time, each within the read time-out: it holds its connection, nothing more.
        with socket.create_connection(("127.0.0.1", port)) as s:
            for byte in head + b"{" * 40:
                if stop.is_set():
                    return
                try:
                    s.send(bytes([byte]))
                except OSError:
                    return
                time.sleep(0.05)

    tricklers = [threading.Thread(target=trickle, daemon=True) for _ in range(4)]
    for t in tricklers:
        t.start()
    stalled = socket.create_connection(("127.0.0.1", port))
    stalled.send(head[:30])
    time.sleep(0.3)
    try:
        started = time.monotonic()
        other = "someone-else"
        ok = all(request(port, "PUT", save_path(other), other, body_of(save_text(i), i))[0] == 200 for i in range(1, 21))
        check(ok, "slow clients: another player's uploads go through")
        check(request(port, "GET", save_path(other), other)[1]["metadata"]["saveCount"] == 20, "slow clients: all stored")
        check(time.monotonic() - started < 5, "slow clients: the other player was not kept waiting")
        # A client that stops sending is dropped after the read time-out.
        stalled.settimeout(8)
        try:
            closed = stalled.recv(100) is not None
        except socket.timeout:
            closed = False
        except OSError:
            closed = True
        check(closed, "slow clients: a stalled request is dropped")
    finally:
        stop.set()
        stalled.close()
        server.stop()


def test_transport(binary, work):
    """Plain HTTP only on loopback; HTTPS with a certificate and key."""
    os.makedirs(work, exist_ok=True)
    refused = subprocess.run([binary, "--host", "0.0.0.0", "--port", "0", "--data-dir", work],
                             stderr=subprocess.PIPE, text=True, timeout=30)
    check(refused.returncode == 2 and "--cert" in refused.stderr, f"transport: plain HTTP off loopback: {refused.returncode}")
    if not shutil.which("openssl"):
        print("cloud_e2e: HTTPS case skipped: no openssl command")
        return
    cert, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    server = Server(binary, work, "--cert", cert, "--key", key).start()
    try:
        context = ssl.create_default_context(cafile=cert)
        secret = "tls-player"
        conn = http.client.HTTPSConnection("127.0.0.1", server.port, timeout=10, context=context)
        conn.request("PUT", save_path(secret), body=body_of(save_text(1), 1), headers={"Authorization": f"Bearer {secret}"})
        check(conn.getresponse().status == 200, "transport: an upload over HTTPS")
        conn.close()
    finally:
        server.stop()


# --- SIGKILL during uploads --------------------------------------------------------------------

def test_kill(server, label, players=4, seconds=0.8):
    acked = {}
    errors = []
    stop = threading.Event()

    def upload(secret):
        try:
            conn = connect(server.port)
        except OSError as e:
            errors.append(str(e))
            return
        count = 0
        while not stop.is_set():
            count += 1
            try:
                status, _ = request(server.port, "PUT", save_path(secret), secret,
                                    body_of(save_text(count, count), count), connection=conn)
            except (OSError, http.client.HTTPException):
                return  # the server is gone: this upload was never acknowledged
            if status != 200:
                errors.append(status)
                return
            acked[secret] = count

    secrets = [f"kill-{label}-{i}" for i in range(players)]
    threads = [threading.Thread(target=upload, args=(s,)) for s in secrets]
    for t in threads:
        t.start()
    time.sleep(seconds)
    server.kill()
    stop.set()
    for t in threads:
        t.join()
    print(f"{label}: SIGKILL after uploads acknowledged up to {sorted(acked.values())}", flush=True)
    check(not errors, f"{label}: uploads before the kill were answered {errors}")
    check(all(acked.get(s, 0) > 3 for s in secrets), f"{label}: every player had uploads acknowledged: {acked}")
    server.start()
    for secret in secrets:
        status, copy = request(server.port, "GET", save_path(secret), secret)
        count = copy["metadata"]["saveCount"] if status == 200 else 0
        # The kill may come after the store committed and before the answer left: one more is fine.
        check(count >= acked.get(secret, 0), f"{label}: {secret}: acknowledged {acked.get(secret)}, stored {count}")
        if status == 200:
            check(copy["json"] == save_text(count, count), f"{label}: {secret}: the stored copy is whole")


# --- the game as two devices -------------------------------------------------------------------

def play(game, content, data, url, id_file):
    out = subprocess.run([game, "--headless", "--offline", "--content-dir", content, "--data-dir", data, "--runs", "1",
                          "--cloud-url", url, "--user-id-file", id_file],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
    check(out.returncode == 0, f"devices: the session ended with {out.returncode}: {out.stdout[-2000:]}")
    wallet = re.findall(r"session: .* wallet (\d+) coins", out.stdout)
    with open(os.path.join(data, "save.save"), encoding="utf-8") as f:
        text = f.read()
    return (int(wallet[-1]) if wallet else -1), json.loads(text), text, out.stdout


def test_devices(server, game, content, work):
    secret = "device-player-7f3a"
    os.makedirs(work)
    id_file = os.path.join(work, "custom-id")
    with open(id_file, "w") as f:
        f.write(secret + "\n")
    a, b = os.path.join(work, "A"), os.path.join(work, "B")

    wallet_a, save_a, text_a, out_a = play(game, content, a, server.url(), id_file)
    old_a = os.path.join(work, "A-old")
    shutil.copytree(a, old_a)
    status, cloud = request(server.port, "GET", save_path(secret), secret)
    check(status == 200 and cloud["json"] == text_a, "devices: A's last save is the cloud copy")

    wallet_b, save_b, text_b, _ = play(game, content, b, server.url(), id_file)
    check(wallet_b > wallet_a > 0, f"devices: B starts with A's coins and earns more: A {wallet_a}, B {wallet_b}")
    check(save_b["saveCount"] > save_a["saveCount"], "devices: B's save continues A's")
    check(request(server.port, "GET", save_path(secret), secret)[1]["json"] == text_b, "devices: B's last save is the cloud copy")

    wallet_a2, _, _, _ = play(game, content, a, server.url(), id_file)
    print(f"devices: wallets A {wallet_a}, then B {wallet_b}, then A {wallet_a2}", flush=True)
    check(wallet_a2 > wallet_b, f"devices: A starts again with B's coins: B {wallet_b}, A {wallet_a2}")
    newest = request(server.port, "GET", save_path(secret), secret)[1]

    # The old copy of A, with fewer saves, is refused and overwrites nothing.
    with open(os.path.join(old_a, "save.save"), encoding="utf-8") as f:
        old_text = f.read()
    old = json.loads(old_text)
    status, answer = request(server.port, "PUT", save_path(secret), secret,
                             body_of(old_text, old["saveCount"], old["lastSavedUnix"]))
    check(status == 409 and answer["metadata"] == newest["metadata"], f"devices: the old device is answered {status}")
    check(request(server.port, "GET", save_path(secret), secret)[1] == newest, "devices: the old copy overwrote nothing")
    check(secret not in out_a, "devices: the game printed the secret")
    return [secret]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kestova-cloud-e2e-")
    pg = None
    try:
        # The rate limit has a test of its own; here it would cut the upload streams short.
        sqlite = Server(args.server, os.path.join(work, "sqlite"), "--rate", "0").start()
        try:
            test_protocol(sqlite, "sqlite")
            secrets = test_devices(sqlite, args.game, args.content, os.path.join(work, "devices"))
            test_kill(sqlite, "sqlite")
            test_log_has_no_secrets(sqlite, secrets + ["protocol-sqlite-secret", "kill-sqlite-0"], "sqlite")
        finally:
            sqlite.stop()
        test_rate_limit(args.server, os.path.join(work, "rate"))
        test_transport(args.server, os.path.join(work, "tls"))
        test_slow_clients(args.server, os.path.join(work, "slow"))

        why = pgtemp.unavailable()
        if why:
            print(f"cloud_e2e: PostgreSQL cases skipped: {why}")
        else:
            pg = pgtemp.TempPostgres().start()
            postgres = Server(args.server, os.path.join(work, "postgres"), "--postgres", pg.conninfo(), "--rate", "0").start()
            try:
                test_protocol(postgres, "postgresql")
                test_kill(postgres, "postgresql")
                test_log_has_no_secrets(postgres, ["protocol-postgresql-secret"], "postgresql")
            finally:
                postgres.stop()
    finally:
        if pg:
            pg.stop()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"cloud_e2e: {len(failures)} failure(s)")
        return 1
    print("cloud_e2e: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
