"""A desktop session of its own for the tests that run real clients (a screen reader, an input method, an
AT-SPI client) against the program: a virtual X server and a D-Bus session bus, which starts the
accessibility bus when asked, in a folder of its own that becomes the session's home and runtime folder.

    SKIPPED                        the exit status of a test that cannot run here (CTest's SKIP_RETURN_CODE)
    missing(tools, atspi=False)    what is not installed, as "tool (package ...)" phrases
    skip_or_fail(test, missing)    says what is missing; returns SKIPPED, or 1 under CI (CI set) or with
                                   QUILLMINT_REQUIRE_REAL_CLIENTS=1, where nothing may be left untested
    stopped_on_sigterm()           a block in which a test runner's SIGTERM ends the test through its
                                   `finally` clauses, so that the session is still stopped
    Session                        with Session() as session: ... (or session.start() / session.stop())
      .env                         the environment of a program inside the session
      .spawn(argv, log=, **env)    starts a process inside the session, in a process group of its own
      .run(argv, check=True)       runs a short command inside the session, returns its output
      .use_in_this_process()       makes this Python process a client of the session (libatspi, Gio)
      .enable_accessibility()      turns assistive technology on, as the desktop does for a screen reader
      .path(name), .log(name)      a file of the session's folder, and the end of a log there
    stop(process)                  ends a process and its process group
    run_unprivileged(files, argv)  started as root, runs the test again as the unprivileged account
    run_checks(checks, subject, show_state=None)
                                   runs every check against `subject`, also after one fails, one line each;
                                   returns how many failed

Every process started here, and every process those start (the accessibility bus, an input method's
server), carries the session's mark in its environment. Stopping the session ends each process it started
with its process group, SIGTERM first and SIGKILL after a while, then any process left that carries its mark,
and removes its folder (kept when QUILLMINT_KEEP_SESSION is set, to read its logs). Nothing else on the
machine is touched."""

import contextlib
import os
import pwd
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIPPED = 77
# The program's window title, and the clipboard type that marks a copied password as a secret for
# clipboard managers.
TITLE = "Quillmint v4"
SECRET_MARKER = "x-kde-passwordManagerHint"
# The environment variable that marks a session's processes; its value is the session's folder.
MARK = "QUILLMINT_SESSION"
# How long a server may take to start, and a short command to run. Only there so that a broken setup
# fails instead of blocking; nothing is judged by how long it took.
START_SECONDS = 60.0
# How long a process may take to end on SIGTERM before it is killed.
STOP_SECONDS = 5.0

# What every session needs, and the Debian package that brings it.
SESSION_TOOLS = {"Xvfb": "xvfb", "dbus-daemon": "dbus"}


def missing(tools, atspi=False):
    """What of the session's own tools, of `tools` (tool name: Debian package) and, with `atspi`, of the
    Python AT-SPI bindings is not installed, each as a "tool (package ...)" phrase."""
    absent = [f"{tool} (package {package})" for tool, package in {**SESSION_TOOLS, **tools}.items()
              if not shutil.which(tool)]
    if atspi:
        try:
            import gi

            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi  # noqa: F401
        except (ImportError, ValueError):
            absent.append("the Python AT-SPI bindings (packages python3-gi, gir1.2-atspi-2.0)")
    return absent


def real_clients_required():
    return os.environ.get("CI", "") not in ("", "0", "false") or os.environ.get(
        "QUILLMINT_REQUIRE_REAL_CLIENTS") == "1"


def skip_or_fail(test, absent):
    """Says that `test` cannot run without `absent`, and returns the exit status: SKIPPED, or 1 where real
    clients are required."""
    verdict = "FAIL" if real_clients_required() else "SKIPPED"
    print(f"{verdict}: {test} needs {'; '.join(absent)}; scripts/install-deps installs them.")
    return 1 if real_clients_required() else SKIPPED


@contextlib.contextmanager
def stopped_on_sigterm():
    """Turns the SIGTERM a test runner sends on its timeout into SystemExit, so that the block's `finally`
    clauses and `with` exits run and the session is stopped before the test ends."""
    previous = signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    try:
        yield
    finally:
        signal.signal(signal.SIGTERM, previous)


def stop(process):
    """Ends `process` and everything left in its process group (what it started), SIGTERM first."""
    if process is None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break  # the group is gone: the leader and all it started have ended
        except PermissionError:
            process.send_signal(sig)  # a leader that became another user's: the process alone
        try:
            process.wait(timeout=STOP_SECONDS)
        except subprocess.TimeoutExpired:
            continue
        # The group may outlive its leader: end what is left of it.
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(process.pid, signal.SIGKILL)
        break
    with contextlib.suppress(subprocess.TimeoutExpired):
        process.wait(timeout=STOP_SECONDS)


def _read_line_from(fd, what):
    """The first line written to the pipe `fd` (a server saying where it listens), which is then closed."""
    deadline = time.monotonic() + START_SECONDS
    data = b""
    try:
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError(f"{what} did not start")
            chunk = os.read(fd, 4096)
            if not chunk:
                raise RuntimeError(f"{what} ended before it said where it listens")
            data += chunk
    finally:
        os.close(fd)
    return data.decode().split("\n", 1)[0].strip()


def _running(pid):
    """Whether `pid` runs still: it exists and has not ended as a zombie that its parent has yet to reap."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except (OSError, IndexError):
        return False



def run_checks(checks, subject, show_state=None):
    """Runs every check (a function of `subject` whose docstring's first line says what it checks), also after
    one fails, printing a line for each with the time it took; for a failure also its error, the traceback of
    anything but a failed assertion, and `show_state(subject)`, the state the failure left, where given.
    Returns how many failed."""
    failed = 0
    for check in checks:
        title = (check.__doc__ or "").strip().split("\n")[0]
        started = time.monotonic()
        try:
            check(subject)
            print(f"ok    {check.__name__} ({time.monotonic() - started:.1f} s): {title}")
        except Exception as error:  # noqa: BLE001 - report every kind of failure and go on
            failed += 1
            print(f"FAIL  {check.__name__} ({time.monotonic() - started:.1f} s): {title}\n      {error}")
            if not isinstance(error, AssertionError):
                traceback.print_exc(file=sys.stdout)
            if show_state:
                print(show_state(subject))
    return failed

# The system's unprivileged account (nobody), which the real clients run as when the test is started as root.
UNPRIVILEGED_UID = 65534


def run_unprivileged(files, argv, prefix="quillmint-session-"):
    """Started as root, runs the test as the unprivileged account instead, in place of this process: copies
    `files` into a new session folder that the account owns (the build and source folders may lie where it
    cannot look, as under /root), then runs `argv`, in which "{folder}" stands for that folder. Compositors
    and Mozc refuse root, or should not have it. Otherwise returns, and the caller goes on as the user it is."""
    if os.geteuid() != 0:
        return
    folder = tempfile.mkdtemp(prefix=prefix)
    for path in files:
        shutil.copy2(path, folder)
    for path in [folder] + [os.path.join(folder, name) for name in os.listdir(folder)]:
        os.chown(path, UNPRIVILEGED_UID, UNPRIVILEGED_UID)
    os.environ[MARK] = folder
    os.execvp("setpriv", ["setpriv", f"--reuid={UNPRIVILEGED_UID}", f"--regid={UNPRIVILEGED_UID}",
                          "--clear-groups", "--"] + [arg.replace("{folder}", folder) for arg in argv])


class Session:
    """The X server and the session bus, for the time of a `with` block or from start() to stop().

    The folder is a new one, or the one named by the mark when this process already runs inside a session's
    folder (a test that re-ran itself as another user there)."""

    def __init__(self):
        self.folder = os.environ.get(MARK) or tempfile.mkdtemp(prefix="quillmint-session-")
        self.processes = []
        home, runtime = self.path("home"), self.path("runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, 0o700, exist_ok=True)
        # Nothing of a calling desktop session (its display, its buses, its settings) reaches the session.
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "USER": pwd.getpwuid(os.getuid()).pw_name,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
            MARK: self.folder,
        }
        # A sanitized build's settings reach the program under test.
        self.env.update({key: value for key, value in os.environ.items() if key.endswith("SAN_OPTIONS")})

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        """Starts the X server (a free display of its choice) and the session bus."""
        self.env["DISPLAY"] = ":" + self._start_server(
            ["Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             # The accessibility bus launcher connects to the server and leaves at once; without -noreset
             # the server resets then and refuses the next client for a moment.
             "-noreset"],
            "the X server", "xvfb.log")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_server(
            ["dbus-daemon", "--session", "--nofork", "--nosyslog", "--nopidfile", "--print-address={fd}",
             f"--address=unix:dir={self.env['XDG_RUNTIME_DIR']}"],
            "the D-Bus session bus", "dbus.log")

    def _start_server(self, argv, what, log):
        read_end, write_end = os.pipe()
        try:
            self.spawn([arg.replace("{fd}", str(write_end)) for arg in argv], log=log, pass_fds=(write_end,))
        finally:
            os.close(write_end)
        return _read_line_from(read_end, what)

    def spawn(self, argv, log="session.log", pass_fds=(), **env):
        """Starts `argv` inside the session, with `env` added to its environment, in a process group of its
        own; its output goes to the session's file `log`."""
        with open(self.path(log), "ab") as output:
            process = subprocess.Popen(argv, env={**self.env, **env}, stdout=output, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, start_new_session=True, pass_fds=pass_fds)
        self.processes.append(process)
        return process

    def run(self, argv, check=True):
        """Runs `argv` inside the session to its end and returns what it printed."""
        done = subprocess.run(argv, env=self.env, capture_output=True, timeout=START_SECONDS)
        if check and done.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout.decode(errors="replace")

    def use_in_this_process(self):
        """Points this process at the session's display and buses. libatspi reads them when it first
        connects: call this before importing the AT-SPI bindings' users."""
        os.environ.update({key: self.env[key] for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                          "XDG_RUNTIME_DIR")})
        # An accessibility bus address of a calling desktop would lead to that desktop's bus; without one,
        # libatspi and Qt look the bus up on the session bus.
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def enable_accessibility(self):
        """Says on the session bus that assistive technology is on, as the desktop does when the user turns
        on a screen reader: toolkits read this to decide whether to connect to the accessibility bus. Starts
        the accessibility bus launcher. IsEnabled is what every launcher offers; that of at-spi2-core 2.62
        no longer offers ScreenReaderEnabled. Needs use_in_this_process() first."""
        import gi

        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib

        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 10_000, None)

    def log(self, name="session.log", size=4000):
        """The end of the session's log file `name`: its last `size` characters, or all of it for None."""
        try:
            with open(self.path(name), errors="replace") as log:
                text = log.read()
                return (text if size is None else text[-size:]) or "(empty)"
        except FileNotFoundError:
            return "(none)"

    def marked_processes(self):
        """The ids of the running processes, other than this one, that carry this session's mark."""
        mark = f"{MARK}={self.folder}".encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    if mark in environ.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue  # another user's process, or one that ended
        return found

    def stop(self):
        """Ends every process of the session, those it started newest first, then any other that carries
        its mark, and removes its folder."""
        for process in reversed(self.processes):
            stop(process)
        self.processes.clear()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            pids = self.marked_processes()
            for pid in pids:
                with contextlib.suppress(ProcessLookupError):
                    os.kill(pid, sig)
            deadline = time.monotonic() + STOP_SECONDS
            while pids and time.monotonic() < deadline:
                pids = [pid for pid in pids if _running(pid)]
                time.sleep(0.05)
        if os.environ.get("QUILLMINT_KEEP_SESSION"):
            print(f"session files kept in {self.folder}")
        else:
            shutil.rmtree(self.folder, ignore_errors=True)
