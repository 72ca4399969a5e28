"""The clipboard managers that the test runs against the window, each started in a session of
real_client_session and read back the way its user sees its history:

    CopyQ     its server, read through its command line (the items of its clipboard tab)
    fcitx5    its clipboard add-on, read as its user sees it: the candidate list that its trigger key
              (Ctrl+;) opens, in an input context of the test's own that shows the list itself (the
              client-side input panel, as Qt's and GTK's frontends can), over D-Bus
    Klipper   Plasma 5's, on its own, read over D-Bus (org.kde.klipper's history menu)

Each manager says whether it applies here, what of it is missing, and gives its history, newest first;
an entry it shows masked (fcitx5 shows a password as dots) reads as MASKED. It also tells when it has taken
in a copy that it may have left out (mark(), then took_in(mark)): CopyQ and Klipper from their debug logs,
which note each clipboard change they read, fcitx5 from the newest entry of its list. A manager that reads
the clipboard a moment after it changes (CopyQ waits for it to settle) misses a copy replaced at once, so
only after that is a password's absence from the history its choice."""

import os
import re
import shutil
import subprocess
import time

from gi.repository import Gio, GLib

import fcitx5_client
from real_client_session import START_SECONDS

MASKED = "(masked)"
# Klipper's executable on its own, where scripts/install-deps puts it, with the package version it came from.
KLIPPER_DIR = "/opt/quillmint-test-tools/klipper"


def version_tuple(text):
    """(5, 1, 12) of "5.1.12" or "4:5.27.5-2": the upstream version's numbers."""
    upstream = text.split(":", 1)[-1]
    return tuple(int(part) for part in re.findall(r"\d+", upstream.split("-")[0])[:3])


def release_version(package):
    """The version of `package` that this system's apt would install, or None where there is none."""
    if not shutil.which("apt-cache"):
        return None
    policy = subprocess.run(["apt-cache", "policy", package], capture_output=True, text=True).stdout
    found = re.search(r"Candidate: (\S+)", policy)
    return found.group(1) if found and found.group(1) != "(none)" else None


def log_lines(path, pattern):
    """How many lines of the file `path` contain `pattern`."""
    try:
        with open(path, errors="replace") as log:
            return sum(pattern in line for line in log)
    except FileNotFoundError:
        return 0


def wait_for(what, probe):
    """Polls `probe` until it returns something true, and returns that; fails naming `what` if it never
    does. Only there so that a broken manager fails instead of hanging."""
    deadline = time.monotonic() + START_SECONDS
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.05)


class CopyQ:
    """CopyQ, which leaves out marked copies from version 8.0.0. Before that (Debian 12 has 6.4.0) it does
    so with the automatic command its FAQ gives for password managers: "copyq ignore" for any copy that has
    the x-kde-passwordManagerHint format."""

    name = "CopyQ"
    # The FAQ's command, as CopyQ stores its commands.
    IGNORE_COMMAND = """\
[Commands]
1\\Name=Ignore copies of password managers
1\\Automatic=true
1\\Input=x-kde-passwordManagerHint
1\\Command=copyq ignore
1\\Remove=true
size=1
"""

    def __init__(self):
        self.version = None
        if shutil.which("copyq"):
            printed = subprocess.run(["copyq", "--version"], capture_output=True, text=True,
                                     env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}).stdout
            found = re.search(r"CopyQ Clipboard Manager (\S+)", printed)
            self.version = found.group(1) if found else "unknown"

    def not_applicable(self):
        if self.version is None and release_version("copyq") is None:
            return "this release has no CopyQ"
        return None

    def missing(self):
        return [] if self.version else ["copyq (package copyq)"]

    def how(self):
        if version_tuple(self.version) >= (8, 0, 0):
            return f"CopyQ {self.version}, as installed"
        return f"CopyQ {self.version}, with its FAQ's command that ignores x-kde-passwordManagerHint"

    def start(self, session):
        if version_tuple(self.version) < (8, 0, 0):
            folder = os.path.join(session.env["XDG_CONFIG_HOME"], "copyq")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "copyq-commands.ini"), "w") as commands:
                commands.write(self.IGNORE_COMMAND)
        # Its clipboard monitor, a process of its own, logs each clipboard change it reads to this file.
        self._log = session.path("copyq-debug.log")
        session.spawn(["copyq"], log="copyq.log", COPYQ_LOG_LEVEL="DEBUG", COPYQ_LOG_FILE=self._log)
        wait_for("CopyQ's server", lambda: subprocess.run(["copyq", "count"], env=session.env,
                                                         capture_output=True).returncode == 0)
        # Without a tray it shows its window, which may lie over the program's.
        session.run(["copyq", "hide"])
        self._session = session

    def mark(self):
        return log_lines(self._log, "Clipboard changed, owner is")

    def took_in(self, mark):
        return self.mark() > mark

    def history(self):
        script = "var a = []; for (var i = 0; i < size(); ++i) a.push(str(read(i))); print(JSON.stringify(a))"
        import json

        return json.loads(self._session.run(["copyq", "eval", "--", script]))


class Fcitx5Clipboard:
    """fcitx5's clipboard add-on, which from version 5.1.9 shows a marked copy as dots (and forgets it
    after 30 s) instead of its text; older ones know no marker."""

    name = "fcitx5's clipboard"
    # fcitx-utils/capabilityflags.h: the client draws the input panel itself, so fcitx5 sends it the
    # candidate list (UpdateClientSideUI) instead of drawing it.
    CLIENT_SIDE_INPUT_PANEL = 1 << 39
    CONTROL = 1 << 2
    SEMICOLON, ESCAPE = 0x3B, 0xFF1B
    PROFILE = "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=keyboard-us\n\n" \
              "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[GroupOrder]\n0=Default\n"

    def __init__(self):
        self.version = None
        if shutil.which("fcitx5"):
            self.version = subprocess.run(["fcitx5", "--version"], capture_output=True, text=True).stdout.strip()

    def not_applicable(self):
        if self.version and version_tuple(self.version) < (5, 1, 9):
            return f"fcitx5 {self.version} knows no secret marker (from 5.1.9)"
        return None

    def missing(self):
        return [] if self.version else ["fcitx5 (package fcitx5)"]

    def how(self):
        return f"fcitx5 {self.version}'s clipboard add-on, as installed"

    def start(self, session):
        folder = os.path.join(session.env["XDG_CONFIG_HOME"], "fcitx5")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "profile"), "w") as profile:
            profile.write(self.PROFILE)
        # On X11 fcitx5 draws every input panel itself, unless told to let a client that asks draw its own.
        session.spawn(["fcitx5", "--verbose=clipboard=5"], log="fcitx5.log", FCITX_X11_USE_CLIENT_SIDE_UI="1")
        # Asked of the bus itself: a call to fcitx5's own name would have the bus start a second fcitx5 from
        # its service file, without these settings, which could take the name first.
        wait_for("fcitx5 on the session bus", lambda: "true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.fcitx.Fcitx5"], env=session.env,
            capture_output=True, text=True).stdout)

    def mark(self):
        return self.history()[:1]

    def took_in(self, mark):
        return self.history()[:1] != mark

    def history(self):
        """The candidates that Ctrl+; lists, in a new input context of the test's own."""
        client = fcitx5_client.InputContext("clipboard-managers-test")
        panels = []
        subscription = client._bus.signal_subscribe(
            None, fcitx5_client.INPUT_CONTEXT, "UpdateClientSideUI", client._path, None,
            Gio.DBusSignalFlags.NONE, lambda *signal: panels.append(signal[5].unpack()))
        try:
            client._call("SetCapability", GLib.Variant("(t)", (self.CLIENT_SIDE_INPUT_PANEL,)))
            client._call("ProcessKeyEvent", GLib.Variant("(uuubu)", (self.SEMICOLON, 0, self.CONTROL, False, 0)))

            def listed():
                GLib.MainContext.default().iteration(False)
                # (preedit, cursor, aux up, aux down, candidates, ...): the list once its heading is there.
                return next((panel for panel in panels if panel[2]), None)

            panel = wait_for("fcitx5's clipboard list", listed)
            client._call("ProcessKeyEvent", GLib.Variant("(uuubu)", (self.ESCAPE, 0, 0, False, 0)))
        finally:
            client._bus.signal_unsubscribe(subscription)
            client.close()
        return [MASKED if "\u2022" in text else text for _, text in panel[4]]


class Klipper:
    """Klipper of Plasma 5, which leaves out a copy whose x-kde-passwordManagerHint is "secret". Plasma 6
    has no Klipper of its own: its clipboard history lives inside plasmashell."""

    name = "Klipper"

    def __init__(self):
        self.executable = os.path.join(KLIPPER_DIR, "klipper")
        try:
            with open(os.path.join(KLIPPER_DIR, "version")) as version:
                self.version = version.read().strip()
        except OSError:
            self.version = None

    def not_applicable(self):
        release = release_version("plasma-workspace")
        if release is None or version_tuple(release)[0] != 5:
            return f"this release's Klipper ({release or 'none'}) is not a program of its own"
        return None

    def missing(self):
        if self.version and os.access(self.executable, os.X_OK):
            return []
        return [f"{self.executable} (plasma-workspace's klipper; scripts/install-deps takes it from the package)"]

    def how(self):
        return f"Klipper of plasma-workspace {self.version}, on its own"

    def start(self, session):
        # Its debug output notes each clipboard change it has read ("Synchronize?"; the selection, which
        # it leaves out by default, returns before that).
        self._log = session.path("klipper.log")
        session.spawn([self.executable], log="klipper.log", QT_QPA_PLATFORM="xcb",
                      QT_LOGGING_RULES="org.kde.klipper.debug=true")
        self._bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        wait_for("Klipper on the session bus", lambda: self._call() is not None)

    def _call(self):
        try:
            return self._bus.call_sync("org.kde.klipper", "/klipper", "org.kde.klipper.klipper",
                                       "getClipboardHistoryMenu", None, None, Gio.DBusCallFlags.NONE, 10_000,
                                       None).unpack()[0]
        except GLib.Error:
            return None

    def mark(self):
        return log_lines(self._log, "Synchronize?")

    def took_in(self, mark):
        return self.mark() > mark

    def history(self):
        return self._call()


MANAGERS = {"copyq": CopyQ, "fcitx5": Fcitx5Clipboard, "klipper": Klipper}
