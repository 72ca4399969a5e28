"""What a Japanese user does with fcitx5 and Mozc on, and what must come of it: keys typed and clicks made
through the X server, what arrived read back over the AT-SPI accessibility bus, from the clipboard and from
fcitx5 and Mozc themselves.

Import it once the session's bus is in the environment: libatspi finds the accessibility bus through it.
"""

import os
import time

import fcitx5_client
from atspi_tree import Atspi, children, dump, find, find_first, pump_events, text_of, wait_for
from real_client_session import SECRET_MARKER, TITLE

PASSWORD = "パスワード"
EXCLUDES = "除外する文字"
CHAR_TABLE = "文字一覧"
CUSTOM = "詳細設定"
COPY = "コピー"
GENERATE = "生成"
TEXT_ROLES = (Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.PASSWORD_TEXT)
# fcitx5's capability flag of an input context that asks for no input method (fcitx-utils/capabilityflags.h).
CAPABILITY_DISABLE = 1 << 40
# How long typed keys may take to arrive. Only there so that a broken program fails instead of hanging.
SETTLE_SECONDS = 10.0
# How long what arrived must stay the same to count as settled, where nothing is expected to arrive.
QUIET_SECONDS = 0.6


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_none(problems):
    expect(not problems, "\n      ".join(problems))


class Desktop:
    """The program's window in the session, with the keyboard, the mouse and the clipboard of the session's
    X server, and the events that arrived from the window."""

    def __init__(self, session, window, events):
        self.session = session
        self.window = window
        self.events = events
        self._nodes = {}

    def node(self, name, roles=None):
        """The control named `name`, found once: the window keeps its controls, and walking the tree anew
        for every reading would cost a call over the bus for each node."""
        if (name, roles) not in self._nodes:
            found = find_first(
                self.window, lambda n: n.get_name() == name and (not roles or n.get_role() in roles)
            )
            if found is None:
                raise AssertionError(f"nothing named {name!r} in the window:\n{dump(self.window)}")
            self._nodes[name, roles] = found
        return self._nodes[name, roles]

    def text(self, name):
        return text_of(self.node(name, TEXT_ROLES))

    def available_characters(self):
        """The characters that the character table names as available."""
        description = self.node(CHAR_TABLE).get_description()
        available, separator, _ = description.partition(" / ")
        expect(available.startswith("使用可能: ") and separator, f"the table says {description!r}")
        return set(available.removeprefix("使用可能: "))

    def click(self, name, roles=None):
        """Clicks with the mouse in the middle of the control named `name`."""
        extents = Atspi.Component.get_extents(self.node(name, roles), Atspi.CoordType.SCREEN)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        self.session.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        pump_events()

    def type(self, text):
        self.session.run(["xdotool", "type", "--delay", "120", text])

    def keys(self, *keys):
        self.session.run(["xdotool", "key", "--delay", "120", *keys])

    def arrived(self, read, expected):
        """What `read` returns once `expected(what it returns)` holds, or what it returns after
        SETTLE_SECONDS: typed keys travel through the X server and, while an input method takes them,
        through fcitx5 and Mozc."""
        deadline = time.monotonic() + SETTLE_SECONDS
        now = read()
        while not expected(now) and time.monotonic() < deadline:
            time.sleep(0.05)
            pump_events()
            now = read()
        return now

    def settled(self, read):
        """What `read` returns once it has stopped changing, for keys that must change nothing."""
        deadline = time.monotonic() + SETTLE_SECONDS
        last, since = read(), time.monotonic()
        while time.monotonic() < deadline and time.monotonic() - since < QUIET_SECONDS:
            time.sleep(0.1)
            pump_events()
            now = read()
            if now != last:
                last, since = now, time.monotonic()
        return last

    def clipboard(self, target="UTF8_STRING"):
        return self.session.run(["xclip", "-selection", "clipboard", "-o", "-t", target], check=False)

    def input_context_capabilities(self):
        """fcitx5's capability flags of each of the program's input contexts."""
        return [
            int(line.split(" cap:")[1].split()[0], 16)
            for line in self.session.fcitx5_call("DebugInfo").splitlines()
            if "program:quillmint" in line and " cap:" in line
        ]

    def mozc_storage(self):
        """What Mozc keeps of what it learned (segments, conversions, history): its files and their bytes."""
        folder = os.path.join(self.session.env["XDG_CONFIG_HOME"], "mozc")
        stored = {}
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if name.endswith(".db"):
                with open(os.path.join(folder, name), "rb") as f:
                    stored[name] = f.read()
        return stored


def find_window():
    """The program's window, once Qt has connected it to the accessibility bus."""
    desktop = Atspi.get_desktop(0)
    app = wait_for(
        f"an application named {TITLE!r} on the accessibility bus",
        lambda: next((app for app in children(desktop) if app.get_name() == TITLE), None),
    )
    return wait_for(f"a frame named {TITLE!r}", lambda: find(app, Atspi.Role.FRAME, TITLE))


# The checks, in the order they run. Each leaves the program as the next one expects it.


def mozc_is_on_in_hiragana(desktop):
    """Mozc is on, in hiragana, as a Japanese user has it: "ab" typed in a plain client gives あｂ"""
    client = fcitx5_client.InputContext("input-method-test")
    try:
        client.type("ab")
        committed = client.commits()
    finally:
        client.close()
    expect(committed == "あｂ", f"ab and Return typed in a plain client of fcitx5 committed {committed!r}")


def the_fields_refuse_composition_from_the_start(desktop):
    """Before any key, fcitx5 knows that the focused field takes no input method"""
    # Qt's frontend makes the input context, then sets its capabilities.
    capabilities = wait_for(
        "fcitx5's input context for the window, with its capabilities",
        lambda: all(desktop.input_context_capabilities() or [0]) and desktop.input_context_capabilities(),
    )
    expect_none(
        [f"an input context takes composition (capabilities {cap:x})" for cap in capabilities
         if not cap & CAPABILITY_DISABLE]
    )


def keys_reach_the_exclusion_field_as_typed(desktop):
    """"l1O0", "abc" and "!|[]{}" typed with Mozc on arrive as typed and exclude those characters"""
    desktop.click(CUSTOM)
    problems = []
    for typed in ("l1O0", "abc", "!|[]{}"):
        desktop.click(EXCLUDES)
        desktop.keys("ctrl+a", "BackSpace")
        desktop.type(typed)
        desktop.keys("Return")
        shown = desktop.arrived(lambda: desktop.text(EXCLUDES), lambda text: text == typed)
        allowed = desktop.arrived(desktop.available_characters, lambda chars: not chars & set(typed)) & set(typed)
        if shown != typed or allowed:
            problems.append(f"typed {typed!r}: the field holds {shown!r}; still allowed: {sorted(allowed)}")
    expect_none(problems)


def ctrl_space_leaves_no_stuck_state(desktop):
    """Ctrl+Space, fcitx5's switch, pressed again and again, changes nothing of what typing gives"""
    desktop.click(EXCLUDES)
    desktop.keys("ctrl+a", "BackSpace")
    expected = ""
    for typed in ("xy", "z", "Q"):
        desktop.keys("ctrl+space")
        desktop.type(typed)
        expected += typed
        shown = desktop.arrived(lambda: desktop.text(EXCLUDES), lambda text: text == expected)
        expect(shown == expected, f"typed {expected!r} around Ctrl+Space presses, the field shows {shown!r}")
    desktop.keys("Return")


def nothing_typed_reaches_the_password_field(desktop):
    """Kana typed and converted in the password field reach neither the field nor Mozc's learning"""
    desktop.click(PASSWORD)
    password = desktop.text(PASSWORD)
    learned = desktop.mozc_storage()
    mark = desktop.events.mark()
    # "kaki" converted, its third candidate chosen and committed, as a user who wanted it would; then "abc".
    desktop.keys("k", "a", "k", "i", "space", "space", "space", "Return", "a", "b", "c", "Return")
    shown = desktop.settled(lambda: desktop.text(PASSWORD))
    problems = [f"the field holds {shown!r}, not the password {password!r}"] if shown != password else []
    problems += [
        f"its text changed: {event} {event.text!r}"
        for event in desktop.events.since(mark)
        if event.type.startswith("object:text-changed") and event.name == PASSWORD
    ]
    if desktop.mozc_storage() != learned:
        problems.append("Mozc stored what was typed there: its learning files changed")
    expect_none(problems)


def copies_stay_exact_and_marked(desktop):
    """"コピー" and Ctrl+A Ctrl+C copy exactly the shown password, marked as a secret"""
    problems = []
    for how, copy in (
        ("コピー", lambda: desktop.click(COPY)),
        ("Ctrl+A Ctrl+C", lambda: (desktop.click(PASSWORD), desktop.keys("ctrl+a", "ctrl+c"))),
    ):
        # A new password first, so that what the clipboard held before cannot pass for the copy.
        desktop.click(GENERATE)
        copy()
        password = desktop.text(PASSWORD)
        copied = desktop.arrived(desktop.clipboard, lambda text: text == password)
        marker = desktop.clipboard(SECRET_MARKER)
        if copied != password or marker != "secret":
            problems.append(f"{how} copied {copied!r} marked {marker!r}; the field shows {password!r}")
    expect_none(problems)


CHECKS = [
    mozc_is_on_in_hiragana,
    the_fields_refuse_composition_from_the_start,
    keys_reach_the_exclusion_field_as_typed,
    ctrl_space_leaves_no_stuck_state,
    nothing_typed_reaches_the_password_field,
    copies_stay_exact_and_marked,
]
