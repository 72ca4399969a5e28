"""Starts the program the way a screen reader meets it, and makes sure that it ends."""

import contextlib
import signal
import subprocess
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402


def announce_screen_reader():
    """Says on the session bus that assistive technology is on, as the desktop does when the user turns on
    a screen reader: toolkits read this to decide whether to connect to the accessibility bus. Activates
    the accessibility bus launcher. IsEnabled is what every launcher offers; the launcher of at-spi2-core
    2.62 no longer offers ScreenReaderEnabled."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync(
        "org.a11y.Bus",
        "/org/a11y/bus",
        "org.freedesktop.DBus.Properties",
        "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
        None,
        Gio.DBusCallFlags.NONE,
        10_000,
        None,
    )


@contextlib.contextmanager
def running(executable):
    """Runs `executable` without arguments for the time of the block, and ends it however the block ends,
    a SIGTERM from the test runner included."""
    previous = signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    app = subprocess.Popen([executable])
    try:
        yield app
    finally:
        app.terminate()
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
        signal.signal(signal.SIGTERM, previous)
