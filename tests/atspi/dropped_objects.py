"""Reads a program's window over AT-SPI twice, as a client that listens to every state change, and shows which
"defunct" events the client received and which the program sent.

Usage: /usr/bin/python3 tests/atspi/dropped_objects.py PROGRAM [TITLE]
TITLE, the window's title, is "One button" (tests/atspi/one_button_window) unless given.

libatspi raises object:state-changed:defunct itself, in the client, for each of its objects that it frees
(atspi_accessible_dispose). From at-spi2-core 2.57 it keeps an object only while the client holds it, unless
the application listed the object in its AT-SPI cache (GetItems, AddAccessible), which Qt's bridge leaves
empty: so every object of a Qt window that the client reads and lets go of is reported to it as defunct,
though the program sent nothing. Older versions keep every object and report none. What the program sent
is read from the accessibility bus itself, beside libatspi.

Not a test: it prints what it saw and ends with status 0, or 1 if the window could not be read.
"""

import collections
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import real_client_session  # noqa: E402


def read_twice(session, program, title):
    from atspi_tree import Atspi, GLib, children, dump, find, pump_events, wait_for
    from gi.repository import Gio

    received = []

    def receive(event):
        try:
            role = event.source.get_role_name()
        except GLib.Error:
            role = "(gone)"
        received.append((event.type, role))

    listener = Atspi.EventListener.new(receive)
    listener.register("object:state-changed")
    session.enable_accessibility()

    # The program's own signals, as they cross the accessibility bus.
    session_bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session_bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                                    Gio.DBusCallFlags.NONE, 10_000, None).unpack()[0]
    a11y_bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    sent = []
    a11y_bus.signal_subscribe(None, "org.a11y.atspi.Event.Object", "StateChanged", None, None,
                              Gio.DBusSignalFlags.NONE, lambda *signal: sent.append(signal[5].unpack()[0]))

    session.spawn([program], log="program.log", QT_QPA_PLATFORM="xcb")
    desktop = Atspi.get_desktop(0)
    # A top-level QWidget is a window, a QMainWindow a frame.
    window = wait_for(f"a window named {title!r}", lambda: next(
        (window for app in children(desktop) for window in [find(app, name=title)] if window), None),
        lambda: ", ".join(repr(app.get_name()) for app in children(desktop)) or "no application")
    # atspi_get_version() came with 2.54.
    version = ".".join(map(str, Atspi.get_version())) if hasattr(Atspi, "get_version") else "older than 2.54"
    print(f"libatspi {version}, reading {title!r}:")
    for round_ in (1, 2):
        start = len(received)
        nodes = dump(window).count("\n") + 1
        pump_events()
        defunct = collections.Counter(role for kind, role in received[start:] if kind.endswith(":defunct"))
        roles = ", ".join(f"{count} {role}" for role, count in defunct.most_common()) or "none"
        print(f"  pass {round_} over {nodes} objects: this client received {sum(defunct.values())} "
              f"object:state-changed:defunct ({roles})")
    # One more question and its answer: every signal the program sent before answering has arrived.
    window.get_name()
    pump_events()
    print(f"  the program sent {sent.count('defunct')} StateChanged defunct on the bus "
          f"(and {len(sent)} StateChanged in all)")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    title = sys.argv[2] if len(sys.argv) == 3 else "One button"
    if missing := real_client_session.missing({}, atspi=True):
        return real_client_session.skip_or_fail("reading the window", missing)
    with real_client_session.stopped_on_sigterm(), real_client_session.Session() as session:
        session.use_in_this_process()
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        try:
            read_twice(session, program, title)
        except AssertionError as error:
            print(f"FAIL  {error}\nThe program's output:\n{session.log('program.log')}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
