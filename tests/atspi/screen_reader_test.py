"""Drives the real program over the AT-SPI accessibility bus, as a screen reader and an on-screen keyboard
do: reads what is there, acts through the Action, Value and EditableText interfaces and reads what follows.

Usage: screen_reader_test.py path/to/quillmint
Starts its own X server and D-Bus session (tests/support/real_client_session.py) and stops exactly what it
started. Without Xvfb, dbus-daemon or the AT-SPI bindings it skips (exit status 77), saying what is missing;
under CI (CI set) a missing tool fails instead.
"""

import os
import string
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import real_client_session  # noqa: E402
from real_client_session import SECRET_MARKER, TITLE  # noqa: E402

# The checks below read the bindings as they load: without them, say so before.
if __name__ == "__main__" and (missing := real_client_session.missing({"xclip": "xclip"}, atspi=True)):
    sys.exit(real_client_session.skip_or_fail("the AT-SPI test", missing))

from atspi_tree import (  # noqa: E402
    Atspi,
    EventLog,
    children,
    describe,
    do_action,
    dump,
    find,
    find_all,
    find_first,
    states,
    text_of,
    wait_for,
)

PASSWORD = "パスワード"
EXCLUDES = "除外する文字"
CHAR_TABLE = "文字一覧"
STRENGTH = "パスワードの強度: %s、%s ビット"
COPIED = "パスワードをクリップボードにコピーしました。"
# Roles a bridge may leave out of what it presents, so that a node with one of them is never read.
UNREAD_ROLES = {Atspi.Role.FILLER, Atspi.Role.PANEL, Atspi.Role.UNKNOWN, Atspi.Role.INVALID}
# Orca speaks a bar that appears with the notification role; one that appears as an alert it does not speak
# (tests/orca hears that), so an alert here would be a notification no one hears.
NOTIFICATION_ROLES = {Atspi.Role.NOTIFICATION}
PRESETS = {"標準64文字", "拡張88文字", "詳細設定"}


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_every_name_read(root):
    unread = find_all(root, lambda node: node.get_name() and node.get_role() in UNREAD_ROLES)
    expect(not unread, "named, yet with a role that may go unread:\n" + "\n".join(map(describe, unread)))


class ScreenReader:
    """The window of the running program and the events that arrived from it."""

    def __init__(self, window, events, session):
        self.window = window
        self.events = events
        self.session = session

    def node(self, role, name):
        found = find(self.window, role, name)
        expect(found is not None, f"no {Atspi.role_get_name(role)} named {name!r} in the window")
        return found

    def password_field(self):
        field = find(self.window, name=PASSWORD)
        expect(field is not None, f"nothing named {PASSWORD!r} in the window")
        expect(
            field.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.PASSWORD_TEXT),
            f"the password field is not text: {describe(field)}",
        )
        return field

    def password(self):
        return text_of(self.password_field())

    def char_table_lists(self):
        """The characters the table's description names as available and as used."""
        description = self.node(Atspi.Role.IMAGE, CHAR_TABLE).get_description()
        available, separator, used = description.removeprefix("使用可能: ").partition(" / 使用中: ")
        expect(separator, f"the table's description has no used part: {description!r}")
        return available, used

    def chip(self, name):
        """A preset is one of three radio buttons; every other chip is a check box."""
        return self.node(Atspi.Role.RADIO_BUTTON if name in PRESETS else Atspi.Role.CHECK_BOX, name)

    def checked(self, name):
        return Atspi.StateType.CHECKED in states(self.chip(name))

    def clipboard(self, target):
        """What the clipboard holds as `target` (TARGETS: the types it is offered in, one a line)."""
        return self.session.run(["xclip", "-selection", "clipboard", "-o", "-t", target], check=False)

    def notification(self):
        """The notification in the window, if one shows. A hidden one may be there too: what the program
        says without showing a bar."""
        return find_first(
            self.window,
            lambda node: node.get_role() in NOTIFICATION_ROLES and Atspi.StateType.SHOWING in states(node),
        )


# The checks, in the order they run. Each leaves the program as the next one expects it.


def reads_what_the_screen_shows(reader):
    """The password field, the character table, the chips and the slider read as the screen shows them."""
    field = reader.password_field()
    expect(Atspi.StateType.READ_ONLY in states(field), f"the password field is writable: {describe(field)}")
    password = text_of(field)
    expect(len(password) == 8, f"the password {password!r} is not 8 characters long")

    table = reader.node(Atspi.Role.IMAGE, CHAR_TABLE)
    expect(
        table.get_description().startswith("使用可能: "),
        f"the table's description does not start with the available characters: {describe(table)}",
    )
    available, used = reader.char_table_lists()
    expect(set(used) == set(password), f"the table names {used!r} as used for the password {password!r}")
    expect(set(password) <= set(available), f"the password {password!r} uses characters beyond {available!r}")

    chips = [
        # name, checked, enabled
        ("標準64文字", True, True),
        ("拡張88文字", False, True),
        ("詳細設定", False, True),
        ("大文字", True, False),  # the classes and the exclusion list wait for 詳細設定
        ("小文字", True, False),
        ("数字", True, False),
        ("記号", True, False),
        ("除外リストを使う", True, False),
        ("すべての文字種を使用する", True, True),
        ("同じ文字を繰り返して使用しない", True, True),
    ]
    for name, checked, enabled in chips:
        chip_states = states(reader.chip(name))
        expect(
            (Atspi.StateType.CHECKED in chip_states) == checked
            and (Atspi.StateType.ENABLED in chip_states) == enabled,
            f"expected {name!r} {'checked' if checked else 'unchecked'} and "
            f"{'enabled' if enabled else 'disabled'}: {describe(reader.chip(name))}",
        )

    slider = reader.node(Atspi.Role.SLIDER, "パスワードの長さ")
    values = (
        Atspi.Value.get_current_value(slider),
        Atspi.Value.get_minimum_value(slider),
        Atspi.Value.get_maximum_value(slider),
        Atspi.Value.get_minimum_increment(slider),
    )
    expect(values == (8, 4, 32, 2), f"the slider's value, minimum, maximum and step are {values}")
    for name in ("コピー", "生成", "設定をリセットする"):
        reader.node(Atspi.Role.PUSH_BUTTON, name)


def the_strength_bar_tells_a_new_level_once(reader):
    """The strength bar reads as one progress bar named by its level and bits, told of once per new level.

    A new level renames it and appears once as a notification of its name, which every screen reader speaks
    wherever the focus is; a new password of the same strength leaves both alone."""
    bar = reader.node(Atspi.Role.PROGRESS_BAR, STRENGTH % ("とても弱い", "46.1"))
    expect(Atspi.StateType.FOCUSABLE not in states(bar), f"Tab would stop on the strength bar: {describe(bar)}")
    expect("Value" not in bar.get_interfaces(), f"the strength bar would be read as a percentage: {describe(bar)}")

    def told(mark):
        """The strength bar's renamings and the notifications of a level shown since `mark`."""
        # One more question and its answer: every event the program raised before answering has arrived.
        Atspi.Component.get_extents(reader.window, Atspi.CoordType.SCREEN)
        events = reader.events.since(mark)
        renamed = [event for event in events if event.role == Atspi.Role.PROGRESS_BAR
                   and event.type == "object:property-change:accessible-name"]
        shown = [event.name for event in events if event.role in NOTIFICATION_ROLES
                 and event.type == "object:state-changed:showing" and event.detail1 == 1
                 and "パスワードの強度" in (event.name or "")]
        announced = [event.text for event in events if event.type == "object:announcement"]
        return renamed, shown, announced

    mark = reader.events.mark()
    before = reader.password()
    do_action(reader.node(Atspi.Role.PUSH_BUTTON, "生成"), "Press")
    wait_for("a new password", lambda: reader.password() != before)
    renamed, shown, announced = told(mark)
    expect(
        not renamed and not shown and not announced,
        "a new password of the same strength told of it: renamed " + ", ".join(map(str, renamed)) +
        f"; shown {shown}; announced {announced}",
    )

    slider = reader.node(Atspi.Role.SLIDER, "パスワードの長さ")
    for length, level, bits in ((12, "弱い", "69.9"), (8, "とても弱い", "46.1")):
        mark = reader.events.mark()
        expect(Atspi.Value.set_current_value(slider, length), f"the slider refused {length}: {describe(slider)}")
        name = STRENGTH % (level, bits)
        wait_for(f"the strength bar named {name!r}", lambda: bar.get_name() == name, lambda: describe(bar))
        renamed, shown, announced = told(mark)
        expect(len(renamed) == 1, "the new level renamed the bar: " + ", ".join(map(str, renamed)))
        # Heard once: as a notification that appears, and never also as an announcement.
        expect(shown == [name] and not announced,
               f"the new level {name!r} was shown as {shown} and announced as {announced}")
    # The next checks look for the notification bars: let the level's notification go first.
    wait_for("the level's notification to go", lambda: reader.notification() is None)


def copying_raises_a_notification(reader):
    """Pressing "コピー" shows a notification with the message as a label, and says so with an event."""
    mark = reader.events.mark()
    do_action(reader.node(Atspi.Role.PUSH_BUTTON, "コピー"), "Press")
    bar = wait_for("a notification in the window", reader.notification)
    expect(bar.get_name() == COPIED, f"the notification reads {describe(bar)}")
    labels = find_all(bar, lambda node: node.get_role() == Atspi.Role.LABEL and node.get_name() == COPIED)
    expect(labels, f"no label with the message inside the notification:\n{dump(bar)}")
    expect_every_name_read(bar)

    # A screen reader speaks a notification when it is reported as showing, and an announcement when one
    # arrives. It must hear the message once: either, not both.
    def spoken(event):
        shows = event.type == "object:state-changed:showing" and event.detail1 == 1
        return (shows and event.role in NOTIFICATION_ROLES) or event.type == "object:announcement"

    wait_for(
        "the notification to be reported as showing or announced",
        lambda: [event for event in reader.events.since(mark) if spoken(event)],
    )
    # The program raises all of it while showing the bar, before it answers anything asked after that: one
    # more question and its answer, and every event it raised has arrived.
    Atspi.Component.get_extents(reader.window, Atspi.CoordType.SCREEN)
    events = reader.events.since(mark)
    print("events after コピー:", *[f"  {event}" for event in events], sep="\n")
    speeches = [event for event in events if spoken(event)]
    expect(len(speeches) == 1, "a screen reader hears the notification " + f"{len(speeches)} times: " +
           ", ".join(map(str, speeches)))
    message = speeches[0].text if speeches[0].type == "object:announcement" else speeches[0].name
    expect(message == COPIED, f"what a screen reader hears is {speeches[0]}")


def toggling_a_chip_changes_its_state(reader):
    """The Toggle action taps a chip; the checked states follow, the preset chips as a radio group."""
    cases = [
        # chip to toggle, then the checked states expected
        ("拡張88文字", {"拡張88文字": True, "標準64文字": False}),
        ("同じ文字を繰り返して使用しない", {"同じ文字を繰り返して使用しない": False}),
        ("同じ文字を繰り返して使用しない", {"同じ文字を繰り返して使用しない": True}),
        ("標準64文字", {"拡張88文字": False, "標準64文字": True}),
    ]
    for toggled, expected in cases:
        do_action(reader.chip(toggled), "Toggle")
        wait_for(
            f"the checked states {expected} after toggling {toggled!r}",
            lambda: all(reader.checked(name) == checked for name, checked in expected.items()),
            lambda: "; ".join(describe(reader.chip(name)) for name in expected),
        )


def setting_the_length_regenerates(reader):
    """Setting the slider's value to 10 makes a 10-character password and keeps the slider's name."""
    before = reader.password()
    slider = reader.node(Atspi.Role.SLIDER, "パスワードの長さ")
    expect(Atspi.Value.set_current_value(slider, 10), f"the slider refused the value 10: {describe(slider)}")
    wait_for(
        "a password 10 characters long",
        lambda: len(reader.password()) == 10,
        lambda: repr(reader.password()),
    )
    expect(reader.password() != before, "the password did not change")
    expect(Atspi.Value.get_current_value(slider) == 10, f"the slider's value is not 10: {describe(slider)}")
    expect(slider.get_name() == "パスワードの長さ", f"the step renamed the slider: {describe(slider)}")


def setting_the_exclusions_regenerates(reader):
    """Exclusions set through EditableText under 詳細設定 leave the password and the available characters."""
    do_action(reader.chip("詳細設定"), "Toggle")
    field = reader.node(Atspi.Role.TEXT, EXCLUDES)
    wait_for(
        "the exclusion field to be enabled under 詳細設定",
        lambda: Atspi.StateType.ENABLED in states(field),
        lambda: describe(field),
    )
    # All letters and digits but z, Z and 9: no password from before is likely to avoid them all.
    excluded = (string.ascii_lowercase + string.ascii_uppercase + string.digits).translate(
        str.maketrans("", "", "zZ9")
    )
    before = reader.password()
    expect(Atspi.EditableText.set_text_contents(field, excluded), f"the exclusion field refused the text: {describe(field)}")
    wait_for(
        "a password without the excluded characters",
        lambda: reader.password() != before and not set(reader.password()) & set(excluded),
        lambda: f"{reader.password()!r} (before: {before!r})",
    )
    expect(text_of(field) == excluded, f"the exclusion field holds {text_of(field)!r}")
    available, _ = reader.char_table_lists()
    expect(not set(available) & set(excluded), f"the table still names excluded characters: {available!r}")


def the_password_field_takes_no_edit(reader):
    """The read-only password field is not editable, and edit calls made anyway leave it as it was: no edit
    applies, not even for a moment. So does the disabled exclusion field.

    Qt's bridge answers every edit call as done, even where nothing changed, so the field's state is what
    tells a client that the field takes no edit. An edit at an offset near 2^31 is answered at once. A redraw
    would put the password back at once after an edit, so what tells that none applied is that neither field
    reported a change of its text."""
    field = reader.password_field()
    excludes = reader.node(Atspi.Role.TEXT, EXCLUDES)
    expect(Atspi.StateType.EDITABLE not in states(field), f"the password field is editable: {describe(field)}")
    expect(Atspi.StateType.ENABLED not in states(excludes), f"the exclusion field is enabled: {describe(excludes)}")
    before = reader.password()
    for target in (field, excludes):
        mark = reader.events.mark()
        Atspi.EditableText.delete_text(target, 0, 4)
        Atspi.EditableText.insert_text(target, 2**31 - 17, "x", 1)
        Atspi.EditableText.set_text_contents(target, "パスワード")
        # One more question and its answer: every event the program raised before answering has arrived.
        Atspi.Component.get_extents(reader.window, Atspi.CoordType.SCREEN)
        changes = [event for event in reader.events.since(mark)
                   if event.type.startswith("object:text-changed") and event.name in (PASSWORD, EXCLUDES)]
        expect(not changes, f"edit calls on {describe(target)} changed text: " + ", ".join(map(str, changes)))
    expect(reader.password() == before, f"an edit call changed the password: {reader.password()!r}")
    expect(
        Atspi.Text.get_text(field, -(2**31), 2**31 - 1) == before,
        "the text of the whole 32-bit range is not the password",
    )


def copying_through_the_text_interface_is_marked(reader):
    """CopyText and CutText on the password field put the text on the clipboard marked as a secret, as every
    copy out of the field is, and a cut leaves the field as it was.

    Qt's bridge answers both itself, putting plain text on the clipboard without asking the field."""
    field = reader.password_field()
    password = reader.password()
    for name, call, start, end, copied in (
        ("CopyText", Atspi.EditableText.copy_text, 0, -1, password),
        ("CutText", Atspi.EditableText.cut_text, 2, 6, password[2:6]),
        ("CutText", Atspi.EditableText.cut_text, 0, -1, password),
    ):
        what = f"{name}({start}, {end})"
        expect(call(field, start, end), f"{what} failed")
        held = reader.clipboard("UTF8_STRING")
        expect(held == copied, f"after {what} the clipboard holds {held!r}, not {copied!r}")
        targets = reader.clipboard("TARGETS").split()
        expect(SECRET_MARKER in targets, f"after {what} the clipboard's types are {targets}")
        expect(reader.password() == password, f"{what} changed the password to {reader.password()!r}")


def every_named_node_is_read(reader):
    """Every node with a name has a role that screen readers present."""
    wait_for("the notification to close", lambda: reader.notification() is None)
    expect_every_name_read(reader.window)


CHECKS = [
    reads_what_the_screen_shows,
    the_strength_bar_tells_a_new_level_once,
    copying_raises_a_notification,
    toggling_a_chip_changes_its_state,
    setting_the_length_regenerates,
    the_password_field_takes_no_edit,
    copying_through_the_text_interface_is_marked,
    setting_the_exclusions_regenerates,
    every_named_node_is_read,
]


def find_window():
    """The program's window on the desktop: its application appears once Qt has connected to the bus."""
    desktop = Atspi.get_desktop(0)
    app = wait_for(
        f"an application named {TITLE!r} on the accessibility bus",
        lambda: next((app for app in children(desktop) if app.get_name() == TITLE), None),
        lambda: ", ".join(repr(app.get_name()) for app in children(desktop)) or "no application",
    )
    return wait_for(
        f"a frame named {TITLE!r} in the application",
        lambda: find(app, Atspi.Role.FRAME, TITLE),
        lambda: dump(app),
    )


def read_the_program(session, executable):
    """Starts the program in the session, as a screen reader meets it, and runs the checks against it;
    returns the exit status."""
    events = EventLog()
    session.enable_accessibility()
    app = session.spawn([executable], log="program.log", QT_QPA_PLATFORM="xcb")
    try:
        window = find_window()
    except AssertionError as error:
        print(f"FAIL  {error}\nThe program's output:\n{session.log('program.log')}")
        return 1
    failed = real_client_session.run_checks(
        CHECKS, ScreenReader(window, events, session),
        show_state=lambda reader: "The window as a screen reader reads it now:\n" + dump(reader.window))
    if app.poll() is not None:
        print(f"FAIL  the program ended with status {app.returncode} while being read")
        failed += 1
    if failed:
        print(f"The program's output:\n{session.log('program.log')}")
    print(f"{failed} check(s) failed" if failed else f"all {len(CHECKS)} checks passed")
    return 1 if failed else 0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with real_client_session.stopped_on_sigterm(), real_client_session.Session() as session:
        # libatspi finds the accessibility bus through the session bus it first meets: this one.
        session.use_in_this_process()
        return read_the_program(session, sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
