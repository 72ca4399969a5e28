"""A Wayland desktop of its own for the Wayland test: the shared session's bus and folder, with a headless
compositor in place of the X server.

    COMPOSITORS                 the compositors it starts, each with the tools it needs
    WaylandSession(name)        with WaylandSession("sway") as session: ...; .env has WAYLAND_DISPLAY
    run_unprivileged(files, argv)  started as root, runs the test again as the system's unprivileged account

sway runs wlroots' headless backend, without input devices: keys come through the virtual-keyboard
protocol (wtype), and the clipboard is read through wlroots' data-control protocol (wl-paste). mutter runs
headless with a virtual monitor, as GNOME's compositor; it has no keyboard, so wl-paste cannot read its
clipboard and no key reaches the window. KWin runs on its virtual backend, as KDE Plasma's compositor; keys
come through its fake-input protocol (kwin_fake_input.py), and wl-paste reads its clipboard."""

import os
import shutil
import time

import real_client_session

# The compositors, and what each needs besides the session's bus: tool name: Debian package.
COMPOSITORS = {
    "sway": {"sway": "sway", "wtype": "wtype", "wl-paste": "wl-clipboard"},
    "mutter": {"mutter": "mutter", "wl-paste": "wl-clipboard"},
    "kwin": {"kwin_wayland": "kwin-wayland", "wl-paste": "wl-clipboard"},
}
SOCKET = "wayland-quillmint"

SWAY_CONFIG = """\
output HEADLESS-1 resolution 1024x768
default_border none
"""


def run_unprivileged(files, argv):
    """See real_client_session.run_unprivileged."""
    real_client_session.run_unprivileged(files, argv, prefix="quillmint-wayland-")


class WaylandSession(real_client_session.Session):
    """The session bus and the compositor `compositor`, with no X server."""

    def __init__(self, compositor):
        super().__init__()
        self.compositor = compositor
        self.env["WAYLAND_DISPLAY"] = SOCKET
        # Nothing may fall back on an X server.
        self.env.pop("DISPLAY", None)

    def use_in_this_process(self):
        os.environ.update({key: self.env[key] for key in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                          "XDG_RUNTIME_DIR")})
        os.environ.pop("DISPLAY", None)
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def start(self):
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_server(
            ["dbus-daemon", "--session", "--nofork", "--nosyslog", "--nopidfile", "--print-address={fd}",
             f"--address=unix:dir={self.env['XDG_RUNTIME_DIR']}"],
            "the D-Bus session bus", "dbus.log")
        if self.compositor == "sway":
            with open(self.path("sway.config"), "w") as config:
                config.write(SWAY_CONFIG)
            # sway takes the first free wayland-N socket; WAYLAND_DISPLAY then names ours.
            self.spawn(["sway", "--debug", "--config", self.path("sway.config")], log="compositor.log",
                       WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                       WAYLAND_DISPLAY="")
            self._wait_for_socket(lambda: self._sway_socket())
        elif self.compositor == "kwin":
            self._start_kwin()
        else:
            self.spawn(["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
                        f"--wayland-display={SOCKET}"], log="compositor.log")
            self._wait_for_socket(lambda: SOCKET if os.path.exists(self._socket_path(SOCKET)) else None)

    def _start_kwin(self):
        import kwin_fake_input

        # Debian's kwin_wayland carries a file capability (to raise its own limits), which a container
        # without that capability refuses to execute; a plain copy runs without it.
        kwin = self.path("kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), kwin)
        os.chmod(kwin, 0o755)
        # KWin offers its fake-input protocol only to the clients its desktop entries allow, which KWin 6
        # did not find for the test's Python from a desktop entry in the session's data folder; KWin's own
        # switch lets every client have it.
        self.spawn([kwin, "--virtual", "--socket", SOCKET, "--width", "1024", "--height", "768"],
                   log="compositor.log", KWIN_COMPOSE="Q", KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")
        self._wait_for_socket(lambda: SOCKET if os.path.exists(self._socket_path(SOCKET)) else None)
        # Held for the whole session: the seat's keyboard.
        try:
            self.keys = kwin_fake_input.FakeInput(self._socket_path(SOCKET))
        except (OSError, RuntimeError) as error:
            raise RuntimeError(f"{error}; KWin's log:\n{self.log('compositor.log')}") from error

    def stop(self):
        if getattr(self, "keys", None):
            self.keys.close()
        super().stop()

    def _socket_path(self, name):
        return os.path.join(self.env["XDG_RUNTIME_DIR"], name)

    def _sway_socket(self):
        for name in sorted(os.listdir(self.env["XDG_RUNTIME_DIR"])):
            if name.startswith("wayland-") and not name.endswith(".lock"):
                return name
        return None

    def _wait_for_socket(self, probe):
        deadline = time.monotonic() + real_client_session.START_SECONDS
        while True:
            name = probe()
            if name:
                self.env["WAYLAND_DISPLAY"] = name
                return
            if any(process.poll() is not None for process in self.processes):
                raise RuntimeError(f"{self.compositor} ended at once:\n{self.log('compositor.log')}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.compositor} did not start:\n{self.log('compositor.log')}")
            time.sleep(0.05)
