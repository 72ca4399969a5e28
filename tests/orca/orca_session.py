"""Orca and the program in a desktop session of their own (real_client_session): Orca with settings of its
own and its speech written to its debug output, and keys typed through the X server's XTEST extension, so
that Orca hears them as a user's."""

import json
import os
import pty
import re
import subprocess
import threading
import time
import tty

import real_client_session
from real_client_session import START_SECONDS
from xtest_keyboard import Keyboard

# What Orca's session needs beyond the X server and the bus, each with the package that brings it on Debian.
TOOLS = {
    "orca": "orca",
    "xdotool": "xdotool",
}

# Orca writes its debug output while it handles anything, an event of the program or a key, line after
# line: once it has written nothing for this long it has handled all that reached it, and said all of it.
IDLE_SECONDS = 0.2
# Lines that Orca 48 writes on timers of its own, every half second or two, whether anything reached it or
# not: they say nothing of work in hand, and would keep Orca from ever looking idle for long.
_HOUSEKEEPING = re.compile(r"SCRIPT MANAGER: Active script is:|GENERATOR: Clearing cache\.")


def missing_tools():
    """What is missing to run the session, as "tool (package)" phrases."""
    return real_client_session.missing(TOOLS, atspi=True)


# Orca's debug output starts each spoken string on a line of its own: "SPEECH OUTPUT: 'text'" followed by the
# voice. A voice that names its family (Orca 50 and later give one to text spoken from an object, such as a
# notification's message) is printed over several lines: only its first part is on the text's line.
_SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\s*voice=\S+)?\s*(?:\{.*|ACSS.*)?$")


class SpeechLog:
    """What Orca said, read from its debug output as Orca writes it. Orca writes that output to a terminal
    (a pseudo-terminal of this test), because Python flushes a file on a terminal at each line and a plain
    file only when its buffer is full, which would show speech late and in lumps. Everything Orca writes is
    kept in the file `path` too."""

    def __init__(self, path):
        self.path = path
        self._master, self._terminal = pty.openpty()
        # Raw: lines arrive as written, without echo or added carriage returns.
        tty.setraw(self._terminal)
        self.terminal = os.ttyname(self._terminal)
        self._lines = []
        self._partial = b""
        self._last_output = time.monotonic()
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        with open(self.path, "wb") as copy:
            while True:
                try:
                    chunk = os.read(self._master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                copy.write(chunk)
                copy.flush()
                lines = (self._partial + chunk).split(b"\n")
                self._partial = lines.pop()
                lines = [line.decode("utf-8", "replace").rstrip("\r") for line in lines]
                if self._partial or any(line.strip() and not _HOUSEKEEPING.search(line) for line in lines):
                    self._last_output = time.monotonic()
                spoken = [match.group(1) for match in (_SPEECH.search(line) for line in lines) if match]
                with self._lock:
                    self._lines.extend(spoken)

    def close(self):
        for fd in (self._terminal, self._master):
            try:
                os.close(fd)
            except OSError:
                pass

    def utterances(self):
        with self._lock:
            return list(self._lines)

    def mark(self):
        return len(self.utterances())

    def since(self, mark):
        return self.utterances()[mark:]

    def settle(self, mark, until=None, quiet=IDLE_SECONDS, at_most=START_SECONDS):
        """Returns what Orca said since `mark`, once `until(said)` holds (where given) and Orca has then
        written nothing at all for `quiet` seconds; at the latest after `at_most` seconds, which only a
        failure reaches."""
        deadline = time.monotonic() + at_most
        while time.monotonic() < deadline:
            said = self.since(mark)
            if (until is None or until(said)) and time.monotonic() - self._last_output >= quiet:
                return said
            time.sleep(0.05)
        return self.since(mark)


class Session(real_client_session.Session):
    """The X server, the bus and, once started, Orca, for the time of a `with` block. This process becomes a
    client of the session, to read the program over AT-SPI."""

    def __init__(self):
        super().__init__()
        self.speech = SpeechLog(self.path("orca-debug.out"))
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.keyboard = None

    def start(self):
        super().start()
        self.use_in_this_process()
        self.keyboard = Keyboard(self.env["DISPLAY"])

    def stop(self):
        if self.keyboard:
            self.keyboard.close()
        super().stop()
        self.speech.close()

    def start_orca(self):
        """Starts Orca with its default settings but one, positions in groups spoken ("1 of 3"), and without
        a speech server: what it says goes to its debug output only."""
        env = {}
        # Speech Dispatcher's client finds no server at this address and fails to start one, so that Orca
        # speaks to no server and starts no daemon that would outlive the session.
        env.update(SPEECHD_ADDRESS="unix_socket:" + self.path("no-speech-dispatcher"), SPEECHD_CMD="/bin/false")
        args = ["orca", "--debug-file", self.speech.terminal]
        help_text = self.run(["orca", "--help"], check=False)
        if "--user-prefs" in help_text:
            # An Orca that takes a settings folder (43 does): one of its own.
            prefs = self.path("orca-prefs")
            os.mkdir(prefs)
            settings = {"enablePositionSpeaking": True}
            profile = {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}
            with open(os.path.join(prefs, "user-settings.conf"), "w") as conf:
                json.dump({"general": settings, "profiles": {"default": {**profile, **settings}},
                           "pronunciations": {}, "keybindings": {}}, conf)
            args += ["--user-prefs", prefs]
        else:
            # Newer Orca keeps its settings in GSettings: a key file in the session's own home.
            settings = os.path.join(self.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
            os.makedirs(settings)
            with open(os.path.join(settings, "keyfile"), "w") as keyfile:
                keyfile.write("[org/gnome/orca/default/speech]\nspeak-position-in-set=true\n")
            env.update(GSETTINGS_BACKEND="keyfile")
        mark = self.speech.mark()
        orca = self.spawn(args, log="orca.log", **env)
        deadline = time.monotonic() + START_SECONDS
        while not self.speech.since(mark):
            if orca.poll() is not None:
                raise RuntimeError(f"Orca ended with status {orca.returncode}:\n{self.log('orca.log')}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"Orca said nothing after it started:\n{self.log('orca.log')}")
            time.sleep(0.1)
        return orca

    def start_program(self, executable):
        return self.spawn([executable], log="program.log")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)

    def focus_window(self, title):
        """Gives the window titled `title` the keyboard focus, as a window manager would on a click."""
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            found = self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$")
            for window in found.stdout.split():
                if self.xdotool("windowfocus", "--sync", window).returncode == 0:
                    return window
            time.sleep(0.2)
        raise RuntimeError(f"no window titled {title!r} took the focus")

    def key(self, *keys):
        """Types `keys` (X key names, "ctrl+Left") through XTEST, one at a time, as fast as a held key repeats
        (25 a second), so that Orca meets them as it meets a user's."""
        self.keyboard.press(keys, delay=0.04)

    def type(self, text):
        result = self.xdotool("type", "--delay", "80", text)
        if result.returncode != 0:
            raise RuntimeError(f"xdotool type failed: {result.stderr}")

