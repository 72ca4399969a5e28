"""Types into the real program with a real Japanese input method, as a Japanese user does all day: fcitx5
with Mozc switched on (hiragana), keys sent through the X server (input_method_checks.py).

Usage: input_method_test.py path/to/quillmint path/to/qt6/plugins

Starts its own X server, session bus and fcitx5 (im_session.py), as an unprivileged user when started as
root, and stops exactly what it started. Says what is missing and skips (status 77) when a tool is not
installed, except under CI (CI set), where a missing tool fails.
"""

import os
import sys
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# The AT-SPI helpers and the session lie in folders beside this one, or in this one when it runs from a copy.
sys.path[:0] = [os.path.join(HERE, "..", "atspi"), os.path.join(HERE, "..", "support")]

import im_session  # noqa: E402
import real_client_session  # noqa: E402



def run(session, executable):
    """Starts the program in the running session and runs the checks against it; returns how many failed."""
    # The checks read the program over the session's bus, and look the accessibility bus up there.
    session.use_in_this_process()
    from atspi_tree import EventLog
    import input_method_checks as checks

    events = EventLog()
    session.enable_accessibility()
    app = session.spawn(
        [executable], QT_QPA_PLATFORM="xcb", QT_IM_MODULE="fcitx", XMODIFIERS="@im=fcitx",
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
    )
    failed = real_client_session.run_checks(
        checks.CHECKS, checks.Desktop(session, checks.find_window(), events))
    if app.poll() is not None:
        print(f"FAIL  the program ended with status {app.returncode}")
        failed += 1
    return failed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    executable, qt_plugin_dir = sys.argv[1:]
    missing = im_session.missing_tools(qt_plugin_dir)
    if missing:
        return real_client_session.skip_or_fail("the input method test", missing)

    scripts = ("input_method_test.py", "input_method_checks.py", "im_session.py", "fcitx5_client.py")
    im_session.run_unprivileged(
        [executable]
        + [os.path.join(HERE, name) for name in scripts]
        + [os.path.join(HERE, "..", "atspi", "atspi_tree.py"),
           os.path.join(HERE, "..", "support", "real_client_session.py")],
        [sys.executable, "-B", "{folder}/input_method_test.py", "{folder}/" + os.path.basename(executable),
         qt_plugin_dir],
    )

    # A test runner that gives up sends SIGTERM: the session still stops what it started.
    with real_client_session.stopped_on_sigterm():
        session = im_session.Session()
        try:
            session.start()
            failed = run(session, executable)
        except Exception:  # noqa: BLE001 - a session that does not run fails, saying why
            traceback.print_exc(file=sys.stdout)
            print(f"FAIL  the session did not run; the end of its log:\n{session.log()}")
            failed = 1
        finally:
            session.stop()
    print(f"{failed} check(s) failed" if failed else "all checks passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
