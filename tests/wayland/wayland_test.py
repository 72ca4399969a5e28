"""Runs the real program natively on Wayland, in headless compositors (wayland_session.py): sway, which
takes keys through the virtual-keyboard protocol; mutter, GNOME's compositor, which here has no keyboard;
and KWin, KDE Plasma's, which takes keys through its fake-input protocol.

Usage: wayland_test.py path/to/quillmint path/to/qt6/plugins

Checks that the window shows, silently; that its accessible names are those it has on X11; that "コピー"
pressed with a key, and Ctrl+C in the password field with nothing selected, copy the shown password, marked
as a secret; that "コピー" activated through the accessibility interface, with no key or click (as voice
control does), is either copied or said to have failed, never said to be copied while the clipboard holds
something else; that in KWin, which takes such a copy, it is said to be copied; that what CopyText and
CutText of the accessibility interface put on the clipboard is marked as a secret; and that with another
program's large copy on the clipboard, "コピー" is answered within the usual wait without the window reading
that copy. Runs as an unprivileged user when started as root. Says what is missing and skips (status 77),
except under CI, where that fails.
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "atspi"), os.path.join(HERE, "..", "support")]

import real_client_session  # noqa: E402
import wayland_session  # noqa: E402
from real_client_session import SECRET_MARKER, TITLE  # noqa: E402

COPIED = "パスワードをクリップボードにコピーしました。"
NOT_COPIED = "パスワードをクリップボードにコピーできませんでした。もう一度「コピー」を押してください。"
# Qt's Wayland platform plugin: libqwayland-generic.so in Qt 6.4 and 6.8 (package qt6-wayland), libqwayland.so
# in Qt 6.11, where it comes with Qt's base (Debian: libqt6waylandclient6, which qt6-wayland depends on).
WAYLAND_PLUGINS = "platforms/libqwayland*.so"


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


class Desktop:
    """The program's window in a running session, read over AT-SPI."""

    def __init__(self, session, app, window):
        self.session, self.app, self.window = session, app, window

    def node(self, role, name):
        from atspi_tree import find

        found = find(self.window, role, name)
        expect(found is not None, f"nothing named {name!r} in the window")
        return found

    def button(self, name):
        from gi.repository import Atspi

        return self.node(Atspi.Role.PUSH_BUTTON, name)

    def password(self):
        from atspi_tree import find, text_of

        return text_of(find(self.window, name="パスワード"))

    def notification(self):
        from atspi_tree import find_first, states
        from gi.repository import Atspi

        return find_first(self.window, lambda node: node.get_role() == Atspi.Role.NOTIFICATION
                          and Atspi.StateType.SHOWING in states(node))

    def wait_for_no_notification(self):
        from atspi_tree import wait_for

        wait_for("the notification to close", lambda: self.notification() is None)

    def wait_for_notification(self):
        from atspi_tree import wait_for

        return wait_for("a notification", self.notification).get_name()

    def clipboard(self):
        """The clipboard's text and its types, as another program reads them; None where it cannot."""
        done = subprocess.run(["wl-paste", "--no-newline"], env=self.session.env, capture_output=True,
                              timeout=real_client_session.START_SECONDS)
        if done.returncode != 0:
            return None, done.stderr.decode(errors="replace").strip()
        types = self.session.run(["wl-paste", "--list-types"], check=False).split()
        return done.stdout.decode(errors="replace"), types


def accessible_names(window):
    """Every name in the window's tree, with its role: what a screen reader can read."""
    from atspi_tree import walk

    return sorted({(node.get_role_name(), node.get_name()) for node in walk(window) if node.get_name()})


def find_window():
    from atspi_tree import children, find, wait_for
    from gi.repository import Atspi

    desktop = Atspi.get_desktop(0)
    app = wait_for(f"an application named {TITLE!r} on the accessibility bus",
                   lambda: next((app for app in children(desktop) if app.get_name() == TITLE), None))
    return wait_for(f"a frame named {TITLE!r}", lambda: find(app, Atspi.Role.FRAME, TITLE))


# The checks. Each takes the desktop and leaves the program as the next expects it.


# What Qt's AT-SPI bridge logs when the test's own AT-SPI client asks for a method it lacks: newer libatspi
# asks every application for its bus address (GetApplicationBusAddress), which Qt 6.11's bridge does not
# implement. That line answers this test's reading, not the start; check-package starts the program without
# any client and requires it silent.
ANSWERS_TO_OUR_CLIENT = "qt.accessibility.atspi: AtSpiAdaptor::applicationInterface does not implement"


def shows_silently(desktop):
    """The window shows natively on Wayland and the program prints nothing"""
    expect(desktop.app.poll() is None, f"the program ended with status {desktop.app.returncode}")
    output = desktop.session.log("app.log", size=None)
    printed = [line for line in output.splitlines()
               if line.strip() and output != "(empty)" and not line.startswith(ANSWERS_TO_OUR_CLIENT)]
    expect(not printed, f"the program printed:\n{output}")


def press_with_wtype_on(desktop, node, keys):
    """Presses `keys` (wtype's arguments) in sway with the focus on `node`, until the window shows a
    notification, three tries at most.

    The seat has a keyboard only while wtype's virtual one exists, and each new keyboard activates the
    window anew, which hands the focus back to the widget Qt restores. So one wtype holds its keyboard
    through the whole press: a first key activates the window, the focus moves to `node` while wtype waits,
    and `keys` follow on the same keyboard."""
    from atspi_tree import pump_events
    from gi.repository import Atspi

    for _ in range(3):
        wtype = desktop.session.spawn(["wtype", "-k", "Shift_L", "-s", "1500", *keys], log="wtype.log")
        time.sleep(0.5)
        Atspi.Component.grab_focus(node)
        wtype.wait(timeout=real_client_session.START_SECONDS)
        deadline = time.monotonic() + 5
        while desktop.notification() is None and time.monotonic() < deadline:
            pump_events()
            time.sleep(0.05)
        if desktop.notification() is not None:
            return


def copies_by_key_exactly_and_marked(desktop):
    """"コピー" pressed with Return copies the shown password, marked as a secret, and says so"""
    desktop.wait_for_no_notification()
    press_with_wtype_on(desktop, desktop.button("コピー"), ["-k", "Return"])
    said_copied_exactly(desktop)


def copies_by_ctrl_c_in_the_field_exactly_and_marked(desktop):
    """Ctrl+C in the password field with nothing selected copies the shown password as "コピー" does: marked,
    and said so once the compositor has taken it"""
    from atspi_tree import find

    desktop.wait_for_no_notification()
    press_with_wtype_on(desktop, find(desktop.window, name="パスワード"), ["-M", "ctrl", "-k", "c", "-m", "ctrl"])
    said_copied_exactly(desktop)


def focus_for_kwin_keys(node, what):
    """Gives `node` the keyboard focus, for keys through KWin's fake input."""
    from atspi_tree import states, wait_for
    from gi.repository import Atspi

    wait_for(f"{what} to take the focus",
             lambda: Atspi.Component.grab_focus(node) and Atspi.StateType.FOCUSED in states(node))


def copies_by_kwin_ctrl_c_in_the_field_exactly_and_marked(desktop):
    """The password field focused, nothing selected, then Ctrl+C through KWin's fake input: copies the shown
    password, marked, and says so"""
    from atspi_tree import find

    import kwin_fake_input

    desktop.wait_for_no_notification()
    focus_for_kwin_keys(find(desktop.window, name="パスワード"), "the password field")
    keys = desktop.session.keys
    keys.key(kwin_fake_input.KEY_LEFTCTRL, True)
    keys.tap(kwin_fake_input.KEY_C)
    keys.key(kwin_fake_input.KEY_LEFTCTRL, False)
    said_copied_exactly(desktop)


def said_copied_exactly(desktop):
    said = desktop.wait_for_notification()
    text, types = desktop.clipboard()
    expect(said == COPIED, f"the window says {said!r}")
    expect(text == desktop.password(), f"the clipboard holds {text!r}, the window shows {desktop.password()!r}")
    expect(SECRET_MARKER in types, f"the clipboard's types are {types}")
    desktop.wait_for_no_notification()


def copies_by_kwin_key_exactly_and_marked(desktop):
    """"コピー" focused, then Return through KWin's fake input: copies the shown password, marked, and says so"""
    import kwin_fake_input

    desktop.wait_for_no_notification()
    focus_for_kwin_keys(desktop.button("コピー"), "コピー")
    desktop.session.keys.tap(kwin_fake_input.KEY_ENTER)
    said_copied_exactly(desktop)


def copy_through_atspi(desktop):
    """"生成" and "コピー" activated through AT-SPI alone; returns what the window says, what the clipboard
    holds and its types, and the shown password."""
    from atspi_tree import do_action, wait_for

    desktop.wait_for_no_notification()
    before = desktop.password()
    do_action(desktop.button("生成"), "Press")
    wait_for("a new password", lambda: desktop.password() != before)
    shown = desktop.password()
    do_action(desktop.button("コピー"), "Press")
    said = desktop.wait_for_notification()
    text, types = desktop.clipboard()
    print(f"      {desktop.session.compositor}: the window says {said!r}; the clipboard holds "
          f"{'the shown password' if text == shown else 'the previous password' if text == before else repr(text)}")
    return said, text, types, shown


def activation_without_input_is_never_announced_falsely(desktop):
    """"生成" and "コピー" activated through AT-SPI alone: the copy is either copied or said to have failed"""
    said, text, types, shown = copy_through_atspi(desktop)
    expect(said in (COPIED, NOT_COPIED), f"the window says {said!r}")
    if said == COPIED:
        expect(text == shown, f"the window says copied, yet the clipboard holds {text!r} (shown: {shown!r})")
        expect(SECRET_MARKER in types, f"the clipboard's types are {types}")
    desktop.wait_for_no_notification()


def copies_through_the_text_interface_only_marked(desktop):
    """CopyText and CutText on the password field, which Qt's bridge answers itself with plain text: what
    the compositor then holds of the password is marked as a secret, and the field is left as it was"""
    from atspi_tree import find
    from gi.repository import Atspi

    field = find(desktop.window, name="パスワード")
    shown = desktop.password()
    for name, call, start, end in (("CopyText", Atspi.EditableText.copy_text, 0, len(shown)),
                                   ("CutText", Atspi.EditableText.cut_text, 2, 6)):
        expect(call(field, start, end), f"{name} failed")
        text, types = desktop.clipboard()
        copied = text == shown[start:end]
        print(f"      {desktop.session.compositor}: after {name}({start}, {end}) the clipboard holds "
              f"{'that text' if copied else 'something else'}")
        if copied:
            expect(SECRET_MARKER in types, f"after {name} the clipboard's types are {types}")
        expect(desktop.password() == shown, f"{name} changed the password")


def anonymous_memory_kib(pid):
    """The process's resident anonymous memory: its status is readable where its memory maps are not (the
    program makes itself non-dumpable)."""
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("RssAnon:"))


LARGE_COPY_MIB = 64


def another_programs_large_copy_is_never_read(desktop):
    """With another program's 64 MiB copy on the clipboard, "コピー" through AT-SPI alone is answered within the
    usual wait, none of that copy is read into the window, and it is never said to be copied while the
    clipboard holds the other program's text"""
    from atspi_tree import do_action

    desktop.wait_for_no_notification()
    large = desktop.session.path("large-copy.txt")
    with open(large, "wb") as out:
        out.write(b"x" * (LARGE_COPY_MIB << 20))
    with open(large, "rb") as source:
        subprocess.run(["wl-copy"], stdin=source, env=desktop.session.env, check=True,
                       timeout=real_client_session.START_SECONDS)
    text, types = desktop.clipboard()
    expect(text is not None and len(text) == LARGE_COPY_MIB << 20, "the other program's copy is not on the clipboard")
    before = anonymous_memory_kib(desktop.app.pid)
    began = time.monotonic()
    do_action(desktop.button("コピー"), "Press")
    said = desktop.wait_for_notification()
    waited = time.monotonic() - began
    grown = anonymous_memory_kib(desktop.app.pid) - before
    text, types = desktop.clipboard()
    holds = "the shown password" if text == desktop.password() else f"{len(text or '')} other characters"
    print(f"      {desktop.session.compositor}: answered in {waited:.1f} s, {said!r}; the clipboard holds {holds}; "
          f"the window's anonymous memory grew by {grown} KiB")
    expect(said in (COPIED, NOT_COPIED), f"the window says {said!r}")
    if said == COPIED:
        expect(text == desktop.password(), f"said copied while the clipboard holds {holds}")
    expect(grown < (LARGE_COPY_MIB << 10) // 8, f"the window's memory grew by {grown} KiB")
    os.remove(large)
    desktop.session.run(["wl-copy", "--clear"])
    desktop.wait_for_no_notification()


def activation_without_input_taken_is_announced_copied(desktop):
    """"生成" and "コピー" activated through AT-SPI alone, which KWin takes: copied, marked, and said so"""
    said, text, types, shown = copy_through_atspi(desktop)
    expect(text == shown, f"the clipboard holds {text!r} (shown: {shown!r})")
    expect(SECRET_MARKER in types, f"the clipboard's types are {types}")
    expect(said == COPIED, f"KWin took the copy, yet the window says {said!r}")
    desktop.wait_for_no_notification()


CHECKS = {
    # Without input first, where sway has given the program no serial at all; then after a key.
    "sway": [shows_silently, activation_without_input_is_never_announced_falsely, copies_by_key_exactly_and_marked,
             copies_by_ctrl_c_in_the_field_exactly_and_marked, copies_through_the_text_interface_only_marked, activation_without_input_is_never_announced_falsely,
             another_programs_large_copy_is_never_read],
    "mutter": [shows_silently, activation_without_input_is_never_announced_falsely,
               copies_through_the_text_interface_only_marked],
    # KWin takes a copy from the window that has the keyboard focus, serial or not: through AT-SPI alone
    # before any key, after a key's copy, and again after that.
    "kwin": [shows_silently, activation_without_input_taken_is_announced_copied,
             copies_by_kwin_key_exactly_and_marked, copies_by_kwin_ctrl_c_in_the_field_exactly_and_marked,
             activation_without_input_taken_is_announced_copied,
             copies_through_the_text_interface_only_marked, activation_without_input_taken_is_announced_copied,
             another_programs_large_copy_is_never_read],
}


def in_session(session, executable, platform, body):
    """Starts the program in `session` on `platform` and returns body(desktop)."""
    session.use_in_this_process()
    session.enable_accessibility()
    app = session.spawn([executable], log="app.log", QT_QPA_PLATFORM=platform,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return body(Desktop(session, app, find_window()))


def x11_names(executable):
    with real_client_session.Session() as session:
        return in_session(session, executable, "xcb", lambda desktop: accessible_names(desktop.window))


def on_compositor(compositor, executable, names_on_x11):
    def body(desktop):
        # Read before the checks, which show notifications.
        names = accessible_names(desktop.window)
        failed = real_client_session.run_checks(CHECKS[compositor], desktop)
        if names == names_on_x11:
            print("ok    the accessible names are those of X11")
        else:
            failed += 1
            print("FAIL  the accessible names differ from X11's:"
                  f"\n      only on Wayland: {sorted(set(names) - set(names_on_x11))}"
                  f"\n      only on X11: {sorted(set(names_on_x11) - set(names))}")
        return failed

    with wayland_session.WaylandSession(compositor) as session:
        try:
            return in_session(session, executable, "wayland", body)
        except Exception:  # noqa: BLE001 - a session that does not run fails, saying why
            traceback.print_exc(file=sys.stdout)
            print(f"FAIL  the session did not run; the compositor's log:\n{session.log('compositor.log')}"
                  f"\nthe program's:\n{session.log('app.log')}")
            return 1


def run_part(part, executable, names_file):
    """One session in this process: libatspi keeps to the first bus it connects to."""
    if part == "x11":
        with open(names_file, "w") as names:
            json.dump(x11_names(executable), names)
        return 0
    with open(names_file) as names:
        names_on_x11 = [tuple(pair) for pair in json.load(names)]
    return on_compositor(part, executable, names_on_x11)


def missing(qt_plugin_dir):
    tools = {"setpriv": "util-linux", "Xvfb": "xvfb"}
    for needed in wayland_session.COMPOSITORS.values():
        tools.update(needed)
    absent = real_client_session.missing(tools, atspi=True)
    if not glob.glob(os.path.join(qt_plugin_dir, WAYLAND_PLUGINS)):
        absent.append(f"Qt's Wayland platform plugin in {qt_plugin_dir} (package qt6-wayland)")
    return absent


def main():
    if len(sys.argv) == 5:
        executable, _, part, names_file = sys.argv[1:]
        with real_client_session.stopped_on_sigterm():
            return run_part(part, executable, names_file)
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    executable, qt_plugin_dir = sys.argv[1:]
    absent = missing(qt_plugin_dir)
    if absent:
        return real_client_session.skip_or_fail("the Wayland test", absent)
    files = [executable, os.path.join(HERE, "wayland_test.py"), os.path.join(HERE, "wayland_session.py"),
             os.path.join(HERE, "kwin_fake_input.py"),
             os.path.join(HERE, "..", "atspi", "atspi_tree.py"),
             os.path.join(HERE, "..", "support", "real_client_session.py")]
    wayland_session.run_unprivileged(files, [sys.executable, "-B", "{folder}/wayland_test.py",
                                             "{folder}/" + os.path.basename(executable), qt_plugin_dir])
    # Each part's session makes a folder of its own, and ends only the processes marked with it.
    copied_to = os.environ.pop(real_client_session.MARK, None)
    names_file = os.path.join(tempfile.mkdtemp(prefix="quillmint-wayland-names-"), "x11-names.json")
    failed = 0
    for part in ["x11", *wayland_session.COMPOSITORS]:
        print(f"--- {part}", flush=True)
        status = subprocess.call([sys.executable, "-B", os.path.abspath(__file__), executable, qt_plugin_dir,
                                  part, names_file])
        failed += status != 0
        if part == "x11" and status != 0:
            print("FAIL  the program's names on X11 could not be read")
            break
    shutil.rmtree(os.path.dirname(names_file), ignore_errors=True)
    if copied_to:
        shutil.rmtree(copied_to, ignore_errors=True)
    print(f"{failed} part(s) failed" if failed else "all checks passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
