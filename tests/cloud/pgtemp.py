"""A throw-away PostgreSQL from Debian's postgresql package: initdb in a temporary directory, a
loopback port, trust authentication, gone at stop(). PostgreSQL refuses to run as root, so as
root the cluster belongs to the `postgres` system user the package creates."""
import glob
import os
import shutil
import socket
import subprocess
import tempfile


def _bin(name):
    found = sorted(glob.glob(f"/usr/lib/postgresql/*/bin/{name}"))
    return found[-1] if found else shutil.which(name)


def unavailable():
    """Why no cluster can be started here, or None."""
    if not _bin("initdb") or not _bin("pg_ctl"):
        return "PostgreSQL is not installed (Debian package postgresql; scripts/install-deps installs it)"
    if os.geteuid() == 0:
        try:
            import pwd
            pwd.getpwnam("postgres")
        except KeyError:
            return "running as root and there is no 'postgres' user to run PostgreSQL as"
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class TempPostgres:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kestova-pg-")
        self.data = os.path.join(self.dir, "data")
        self.port = None

    def _run(self, args):
        if os.geteuid() == 0:
            args = ["runuser", "-u", "postgres", "--"] + args
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)

    def start(self, fsync=False):
        if os.geteuid() == 0:
            shutil.chown(self.dir, "postgres")
        os.chmod(self.dir, 0o700)
        self._run([_bin("initdb"), "-D", self.data, "-U", "kestova", "--auth=trust", "--no-sync", "-E", "UTF8"])
        # The free port is only free when looked at: another program may take it first, so try again.
        for attempt in range(3):
            self.port = free_port()
            options = f"-p {self.port} -k {self.dir} -c listen_addresses=127.0.0.1 -c max_connections=300"
            if not fsync:
                options += " -c fsync=off"  # the tests kill our server, never the machine
            try:
                self._run([_bin("pg_ctl"), "-D", self.data, "-o", options, "-l", os.path.join(self.dir, "log"), "-w", "-t", "60",
                           "start"])
                return self
            except subprocess.CalledProcessError:
                if attempt == 2:
                    self.port = None
                    raise
        return self

    def conninfo(self):
        return f"host=127.0.0.1 port={self.port} user=kestova dbname=postgres"

    def stop(self):
        if self.port is not None:
            try:
                self._run([_bin("pg_ctl"), "-D", self.data, "-m", "immediate", "-w", "stop"])
            except subprocess.SubprocessError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)
