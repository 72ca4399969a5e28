"""Runs the real program beside the clipboard managers its users run (clipboard_managers.py: CopyQ,
fcitx5's clipboard add-on, Klipper), each in an X server and a session bus of its own, and checks that
none of them keeps a password the program copied: by "コピー" (a click), by Ctrl+A Ctrl+C in the
password field (keys through the X server), and by an assistive client's CopyText on that field (AT-SPI).

Usage: clipboard_managers_test.py path/to/quillmint

Each copy lies between two plain copies of another program (xclip), which the manager must record, the
second once the manager has read the program's copy: so a manager that records nothing fails, and once the
second is recorded, the password is either nowhere in the history or shown only masked, between the two. A manager
that does not apply to this release (one older than the marker, or none of its own) is said so and left
out; one that applies but is not installed is missing. Runs as an unprivileged user when started as root.
Says what is missing and skips (status 77), except under CI, where that fails.
"""

import os
import subprocess
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "atspi"), os.path.join(HERE, "..", "support"),
                os.path.join(HERE, "..", "input_method")]

import clipboard_managers  # noqa: E402
import real_client_session  # noqa: E402
from clipboard_managers import MASKED  # noqa: E402
from real_client_session import TITLE  # noqa: E402

TOOLS = {"xdotool": "xdotool", "xclip": "xclip", "setpriv": "util-linux"}
FILES = ["clipboard_managers_test.py", "clipboard_managers.py", "../input_method/fcitx5_client.py",
         "../atspi/atspi_tree.py", "../support/real_client_session.py"]


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


class Desktop:
    """The program's window, the session's X server and the manager that runs in the session."""

    def __init__(self, session, window, manager):
        self.session, self.window, self.manager = session, window, manager
        self.plain_copies = 0

    def node(self, name):
        from atspi_tree import find

        found = find(self.window, name=name)
        expect(found is not None, f"nothing named {name!r} in the window")
        return found

    def password(self):
        from atspi_tree import text_of

        return text_of(self.node("パスワード"))

    def click(self, name):
        from atspi_tree import Atspi

        extents = Atspi.Component.get_extents(self.node(name), Atspi.CoordType.SCREEN)
        self.session.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                          str(extents.y + extents.height // 2), "click", "1"])

    def clipboard(self):
        return self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)

    def plain_copy(self):
        """Copies a new text of its own with xclip, waits for the manager to show it newest, and returns it."""
        self.plain_copies += 1
        text = f"plain copy {self.plain_copies}"
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), env=self.session.env,
                       check=True, timeout=real_client_session.START_SECONDS)
        clipboard_managers.wait_for(f"{self.manager.name} to record {text!r}",
                                    lambda: self.manager.history()[:1] == [text])
        return text

    def new_password(self):
        from atspi_tree import do_action, wait_for

        before = self.password()
        do_action(self.node("生成"), "Press")
        return wait_for("a new password", lambda: self.password() != before and self.password())


def copy_by_button(desktop):
    desktop.click("コピー")


def copy_by_keys(desktop):
    desktop.click("パスワード")
    desktop.session.run(["xdotool", "key", "--delay", "50", "ctrl+a", "ctrl+c"])


def copy_by_ctrl_c(desktop):
    desktop.click("パスワード")
    desktop.session.run(["xdotool", "key", "ctrl+c"])


def copy_by_copy_text(desktop):
    from atspi_tree import Atspi

    shown = desktop.password()
    expect(Atspi.EditableText.copy_text(desktop.node("パスワード"), 0, len(shown)), "CopyText failed")


def leaves_out(name, how, copy):
    """The check `name` that `copy` of a new password, made `how`, is kept by no manager."""
    def check(desktop):
        password = desktop.new_password()
        before = desktop.plain_copy()
        mark = desktop.manager.mark()
        copy(desktop)
        clipboard_managers.wait_for("the password on the clipboard", lambda: desktop.clipboard() == password)
        clipboard_managers.wait_for(f"{desktop.manager.name} to read the copy",
                                    lambda: desktop.manager.took_in(mark))
        after = desktop.plain_copy()
        history = desktop.manager.history()
        expect(not any(password in entry for entry in history),
               f"{desktop.manager.name} keeps the password {password!r}: {history}")
        expect(before in history, f"{desktop.manager.name} lost {before!r}: {history}")
        between = history[1:history.index(before)]
        expect(all(entry == MASKED for entry in between),
               f"between the two plain copies {desktop.manager.name} shows {between}")
        print(f"      {desktop.manager.name}: the password {'shown masked' if between else 'left out'}")

    check.__name__ = name
    check.__doc__ = f"A password copied {how} is kept by no clipboard manager"
    return check


CHECKS = [leaves_out("copy_button", "by clicking コピー", copy_by_button),
          leaves_out("ctrl_a_ctrl_c", "with Ctrl+A Ctrl+C in the password field", copy_by_keys),
          leaves_out("ctrl_c", "with Ctrl+C in the password field, nothing selected", copy_by_ctrl_c),
          leaves_out("copy_text", "by an assistive client's CopyText", copy_by_copy_text)]


def find_window():
    from atspi_tree import Atspi, children, find, wait_for

    desktop = Atspi.get_desktop(0)
    app = wait_for(f"an application named {TITLE!r} on the accessibility bus",
                   lambda: next((app for app in children(desktop) if app.get_name() == TITLE), None))
    return wait_for(f"a frame named {TITLE!r}", lambda: find(app, Atspi.Role.FRAME, TITLE))


def run_part(key, executable):
    """One manager in a session of its own, in this process: libatspi keeps to the first bus it meets."""
    manager = clipboard_managers.MANAGERS[key]()
    print(f"--- {manager.how()}", flush=True)
    with real_client_session.Session() as session:
        try:
            session.use_in_this_process()
            session.enable_accessibility()
            manager.start(session)
            desktop = Desktop(session, None, manager)
            # The manager's first record: it may start watching the clipboard only after it answers.
            clipboard_managers.wait_for(f"{manager.name} to record a first copy",
                                        lambda: _recorded_first(desktop))
            # Started after the manager, so that its window lies on top.
            app = session.spawn([executable], log="app.log", QT_QPA_PLATFORM="xcb",
                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            desktop.window = find_window()
            failed = real_client_session.run_checks(CHECKS, desktop)
            if app.poll() is not None:
                print(f"FAIL  the program ended with status {app.returncode}")
                failed += 1
        except Exception:  # noqa: BLE001 - a session that does not run fails, saying why
            traceback.print_exc(file=sys.stdout)
            print(f"FAIL  the session did not run; its log:\n{session.log()}")
            failed = 1
        if failed:
            for log in sorted(os.listdir(session.folder)):
                if log.endswith(".log"):
                    print(f"      {log}: {session.log(log, 2000)}")
    return failed


def _recorded_first(desktop):
    """Copies a first text and gives the manager a second to show it: true once it does. A manager may
    start watching the clipboard a moment after it first answers, and miss a copy made before; each try
    copies a new text, since CopyQ takes the same text again for no change."""
    desktop.plain_copies += 1
    text = f"first copy {desktop.plain_copies}"
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), env=desktop.session.env,
                   check=True, timeout=real_client_session.START_SECONDS)
    deadline = time.monotonic() + 1
    while time.monotonic() < deadline:
        if desktop.manager.history()[:1] == [text]:
            return True
        time.sleep(0.05)
    return False


def main():
    if len(sys.argv) == 3 and sys.argv[2] in clipboard_managers.MANAGERS:
        with real_client_session.stopped_on_sigterm():
            return 1 if run_part(sys.argv[2], sys.argv[1]) else 0
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    executable = sys.argv[1]
    managers, absent = [], real_client_session.missing(TOOLS, atspi=True)
    for key, kind in clipboard_managers.MANAGERS.items():
        manager = kind()
        reason = manager.not_applicable()
        if reason:
            print(f"not applicable: {manager.name}: {reason}")
        else:
            managers.append(key)
            absent += manager.missing()
    if absent:
        return real_client_session.skip_or_fail("the clipboard managers test", absent)
    real_client_session.run_unprivileged(
        [executable] + [os.path.join(HERE, name) for name in FILES],
        [sys.executable, "-B", "{folder}/clipboard_managers_test.py", "{folder}/" + os.path.basename(executable)],
        prefix="quillmint-clipboard-")
    copied_to = os.environ.pop(real_client_session.MARK, None)
    failed = sum(subprocess.call([sys.executable, "-B", os.path.abspath(__file__), executable, key]) != 0
                 for key in managers)
    if copied_to:
        subprocess.run(["rm", "-rf", copied_to])
    print(f"{failed} manager(s) failed" if failed else f"all checks passed ({len(managers)} managers)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
