"""Runs the screen reader Orca against the real program and checks what Orca says, as a blind user hears
it: keys go in through the X server, speech comes out of Orca's debug file.

Usage: orca_test.py path/to/quillmint
Starts its own X server, D-Bus session and Orca, and stops exactly those. Without Orca, Xvfb, xdotool or the
AT-SPI bindings it skips (exit status 77), saying what is missing; under CI (CI set) or with
QUILLMINT_REQUIRE_REAL_CLIENTS=1 a missing tool fails instead.
"""

import os
import shutil
import subprocess
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "atspi"), os.path.join(HERE, "..", "support")]

from orca_session import IDLE_SECONDS, Session, missing_tools  # noqa: E402
from real_client_session import TITLE, skip_or_fail, stopped_on_sigterm  # noqa: E402

PASSWORD = "パスワード"
EXCLUDES = "除外する文字"
COPIED = "パスワードをクリップボードにコピーしました。"
FAILED = "パスワードを生成できませんでした。"
RESET_DONE = "設定をリセットしました。"
STRENGTH = "パスワードの強度"
PRESETS = ["標準64文字", "拡張88文字", "詳細設定"]
CLASSES = ["大文字", "小文字", "数字", "記号"]
# Typed into the exclusion field: words, spaces and symbols, so that reading by word has much to do. No space
# before , . : ) or ]: Orca 51's debug output drops such a space from what it logs.
EXCLUDED_TEXT = "l1O0 {}[] |!i.j ;:,"
# How many passwords the word-by-word reading is tried on, and the keys of one try.
WORD_READING_PASSWORDS = 12
WORD_KEYS = ["ctrl+Right"] * 4 + ["ctrl+Left"] * 4 + ["End", "ctrl+Left", "Home", "ctrl+Right"]
# How long the program may take to answer, and Orca to speak, before it counts as hung. Only there so that
# a hang fails instead of blocking the test.
ANSWER_SECONDS = 20.0
# How long Orca must stay idle after a message that must be spoken exactly once: a repeat would come from an
# event the program sends with the first.
ONCE_SECONDS = 1.0


class Failure(AssertionError):
    pass


class Hung(Failure):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def said(utterances):
    return " | ".join(repr(u) for u in utterances) or "nothing"


def show_heard(what, utterances):
    """Prints what Orca said for one of the program's messages: Orca versions say them differently."""
    print(f"      {what}: Orca said {said(utterances)}")


def words(utterances):
    return [word for utterance in utterances for word in utterance.split()]


def times_heard(utterances, text):
    """How often `text` was spoken. Orca may drop a closing full stop."""
    core = text.rstrip("。.")
    return sum(utterance.count(core) for utterance in utterances)


def heard_password(utterances, password):
    """How often `password` was spoken whole, as a word of its own. Orca ends a word that ends in a letter
    or digit with a full stop where it pauses."""
    return sum(word in (password, password + ".") for word in words(utterances))


class Listener:
    """The program as Orca's user meets it: keys in, speech out; and the program's accessible tree, read
    over AT-SPI, to know what is there to be heard."""

    def __init__(self, session, program, window, atspi, events):
        self.session = session
        self.program = program
        self.window = window
        self.atspi = atspi
        self.events = events

    def press(self, *keys, quiet=IDLE_SECONDS):
        """Types `keys` and returns what Orca said for them: from its first word on, until it has been idle
        for `quiet` seconds. Every key here makes Orca say something."""
        mark = self.session.speech.mark()
        self.session.key(*keys)
        self.expect_answering(f"after {' '.join(keys)}")
        return self.session.speech.settle(mark, until=bool, quiet=quiet, at_most=ANSWER_SECONDS)

    def expect_answering(self, when):
        """Fails unless the program is running and answers a question over AT-SPI in time."""
        Atspi = self.atspi.Atspi
        deadline = time.monotonic() + ANSWER_SECONDS
        while True:
            if self.program.poll() is not None:
                raise Failure(f"the program ended with status {self.program.returncode} {when}")
            try:
                Atspi.Component.get_extents(self.window, Atspi.CoordType.SCREEN)
                return
            except Exception:  # noqa: BLE001 - a timeout or a lost connection alike
                pass
            if time.monotonic() > deadline:
                raise Hung(f"the program stopped answering {when}:\n{self.backtrace()}")
            time.sleep(0.5)

    def backtrace(self):
        """The hung program's main thread, where gdb is installed."""
        if not shutil.which("gdb"):
            return "(install gdb to see where it hangs)"
        result = subprocess.run(["gdb", "-batch", "-p", str(self.program.pid), "-ex", "thread 1", "-ex", "bt 25"],
                                capture_output=True, text=True, timeout=120)
        return "\n".join(line for line in result.stdout.splitlines() if line.startswith("#"))

    def node(self, name, role=None):
        found = self.atspi.find(self.window, role, name)
        expect(found is not None, f"nothing named {name!r} in the window")
        return found

    def focused_name(self):
        Atspi = self.atspi.Atspi
        self.atspi.pump_events()
        # A field's frame reports the focus of the line it holds: the deepest focused node is the one.
        nodes = self.atspi.find_all(self.window, lambda n: Atspi.StateType.FOCUSED in self.atspi.states(n))
        return nodes[-1].get_name() if nodes else None

    def tab_to(self, name, key="Tab"):
        """Presses `key` until the control named `name` has the focus; returns what Orca said on the last
        press."""
        for _ in range(30):
            mark = self.events.mark()
            heard = self.press(key)
            # Each press moves the focus; only where it reached a control of that name is the window read.
            focused = self.atspi.wait_for(f"the focus to move on {key}", lambda: [
                event.name for event in self.events.since(mark)
                if event.type == "object:state-changed:focused" and event.detail1])
            if name in focused and self.focused_name() == name:
                return heard
        raise Failure(f"{key} never reached {name!r}")

    def text(self, name):
        return self.atspi.text_of(self.node(name, self.atspi.Atspi.Role.TEXT))

    def strength_level(self):
        """The level the strength bar's name gives ("パスワードの強度: 弱い、69.9 ビット": 弱い)."""
        Atspi = self.atspi.Atspi
        bar = self.atspi.find(self.window, Atspi.Role.PROGRESS_BAR)
        expect(bar is not None, "no strength bar in the window")
        return bar.get_name().removeprefix(STRENGTH + ": ").split("、")[0]

    def checked(self, name):
        return self.atspi.Atspi.StateType.CHECKED in self.atspi.states(self.node(name))


# The checks, in the order they run; each leaves the focus where the next one expects it.


def hears_the_window_and_password_at_start(listener, start):
    """The window's title and the whole password are spoken when the window opens."""
    password = listener.text(PASSWORD)
    expect(times_heard(start, TITLE) >= 1, f"the title {TITLE!r} was not spoken; Orca said {said(start)}")
    expect(heard_password(start, password) >= 1,
           f"the password {password!r} was not spoken whole at start; Orca said {said(start)}")


def hears_the_password_once_on_tabbing_in(listener, _):
    """Tabbing into the password field speaks the password once, whole, with its strength; leaving it says
    nothing of the selection that Tab made."""
    listener.tab_to("コピー")
    password = listener.text(PASSWORD)
    heard = listener.tab_to(PASSWORD, "shift+Tab")
    expect(heard_password(heard, password) == 1,
           f"tabbing into the field, the password {password!r} was spoken whole "
           f"{heard_password(heard, password)} times, not once; Orca said {said(heard)}")
    expect(times_heard(heard, STRENGTH) == 1, f"the strength was not spoken once; Orca said {said(heard)}")
    heard = listener.tab_to("コピー")
    expect(not any("unselected" in u for u in heard), f"leaving the password field, Orca said {said(heard)}")


def hears_the_copy_notification_once(listener, _):
    """"コピー" is confirmed by its notification, spoken exactly once."""
    if listener.focused_name() != "コピー":
        listener.tab_to("コピー")
    heard = listener.press("space", quiet=ONCE_SECONDS)
    show_heard("copy", heard)
    expect(times_heard(heard, COPIED) == 1,
           f"the notification {COPIED!r} was spoken {times_heard(heard, COPIED)} times; Orca said {said(heard)}")


def reads_every_password_word_by_word(listener, _):
    """Word by word reading in the password field never hangs, and every new password is spoken whole."""
    cut = []
    for attempt in range(WORD_READING_PASSWORDS):
        listener.tab_to("生成")
        heard = listener.press("space")
        expect(listener.focused_name() == PASSWORD, "after 生成 the password field does not have the focus")
        password = listener.text(PASSWORD)
        if heard_password(heard, password) < 1:
            cut.append(f"{password!r}: Orca said {said(heard)}")
        try:
            listener.press(*WORD_KEYS)
        except Hung as hang:
            raise Hung(f"reading {password!r} word by word (password {attempt + 1}): {hang}") from None
    expect(not cut, f"after 生成, {len(cut)} of {WORD_READING_PASSWORDS} passwords were not spoken whole:\n      "
           + "\n      ".join(cut))


def hears_ctrl_c_in_the_field_once(listener, _):
    """Ctrl+C in the password field with nothing selected copies as "コピー" does: its notification, once."""
    expect(listener.focused_name() == PASSWORD, f"the focus is on {listener.focused_name()!r}, not the field")
    heard = listener.press("ctrl+c", quiet=ONCE_SECONDS)
    show_heard("ctrl+c", heard)
    expect(times_heard(heard, COPIED) == 1,
           f"the notification {COPIED!r} was spoken {times_heard(heard, COPIED)} times; Orca said {said(heard)}")


def hears_the_slider_by_name_and_value(listener, _):
    """The slider is named without its value; a step speaks the new value and keeps the name."""
    heard = listener.tab_to("パスワードの長さ")
    slider = [u for u in heard if "slider" in u]
    expect(slider and not any(ch.isdigit() for ch in slider[0].split("slider")[0]),
           f"the slider's name holds more than its name; Orca said {said(heard)}")
    expect(any("8" in u.split("slider", 1)[1] for u in slider), f"the slider's value 8 was not spoken: {said(heard)}")
    heard = listener.press("Right")
    expect(any(u.strip(" .") == "10" for u in heard), f"a step to 10 did not speak 10; Orca said {said(heard)}")
    expect(not any("パスワードの長さ" in u for u in heard), f"a step renamed the slider; Orca said {said(heard)}")
    # 10 characters keep the level of 8 and 12 reach the next: each new level is heard once, a step that
    # keeps it says nothing of it.
    expect(times_heard(heard, STRENGTH) == 0, f"a step that kept the level spoke it; Orca said {said(heard)}")
    for key, level in (("Right", "弱い"), ("Left", "とても弱い"), ("Left", None)):
        heard = listener.press(key, quiet=ONCE_SECONDS)
        show_heard(f"{key} on the slider", heard)
        expected = 0 if level is None else 1
        expect(times_heard(heard, STRENGTH) == expected and (level is None or times_heard(heard, level) >= 1),
               f"after {key} the strength was spoken {times_heard(heard, STRENGTH)} times, not {expected}"
               f"{'' if level is None else ' as ' + level}; Orca said {said(heard)}")


def hears_the_presets_as_one_choice_of_three(listener, _):
    """The presets are radio buttons, 1 to 3 of 3; choosing one speaks it as selected."""
    for index, name in enumerate(PRESETS):
        heard = listener.tab_to(name)
        line = " ".join(heard[next((i for i, u in enumerate(heard) if name in u), len(heard)):])
        expect("radio button" in line and f"{index + 1} of 3" in line and "check box" not in line,
               f"{name!r} is not heard as radio button {index + 1} of 3; Orca said {said(heard)}")
        if index > 0:
            heard = listener.press("space")
            expect(any("selected" in u and "not selected" not in u for u in heard),
                   f"choosing {name!r} was not spoken; Orca said {said(heard)}")
            expect(listener.checked(name) and not listener.checked(PRESETS[index - 1]),
                   f"choosing {name!r} left the presets {[listener.checked(p) for p in PRESETS]}")


def hears_switches_and_the_failure_once(listener, _):
    """The class chips are check boxes whose changes are spoken; turning the last one off fails the
    generation, which its notification says exactly once."""
    if not listener.checked(PRESETS[-1]):
        # The class chips wait for the last preset.
        listener.tab_to(PRESETS[-1])
        listener.press("space")
    for index, name in enumerate(CLASSES):
        heard = listener.tab_to(name)
        expect(any("check box" in u and "not checked" not in u for u in heard),
               f"{name!r} is not heard as a checked check box; Orca said {said(heard)}")
        heard = listener.press("space", quiet=ONCE_SECONDS if name == CLASSES[-1] else IDLE_SECONDS)
        if name == CLASSES[-1]:
            show_heard("the failure", heard)
        expect(any("not checked" in u for u in heard), f"turning {name!r} off was not spoken; Orca said {said(heard)}")
        expected = 1 if index == len(CLASSES) - 1 else 0
        expect(times_heard(heard, FAILED) == expected,
               f"after turning {name!r} off the failure was spoken {times_heard(heard, FAILED)} times, "
               f"not {expected}; Orca said {said(heard)}")
    heard = listener.press("space")
    expect(any("checked" in u and "not checked" not in u for u in heard),
           f"turning {CLASSES[-1]!r} on was not spoken; Orca said {said(heard)}")


def reads_the_exclusions_word_by_word(listener, _):
    """Word by word reading in the exclusion field never hangs; the list is spoken whole when tabbing in."""
    listener.tab_to(EXCLUDES)
    listener.session.type(EXCLUDED_TEXT)
    listener.expect_answering("after typing into the exclusion field")
    expect(listener.text(EXCLUDES) == EXCLUDED_TEXT, f"the exclusion field holds {listener.text(EXCLUDES)!r}")
    for _ in range(3):
        listener.press(*WORD_KEYS)
    listener.tab_to("除外リストを使う")
    heard = listener.tab_to(EXCLUDES, "shift+Tab")
    expect(times_heard(heard, EXCLUDED_TEXT) == 1,
           f"tabbing in, {EXCLUDED_TEXT!r} was spoken whole {times_heard(heard, EXCLUDED_TEXT)} times, not once; "
           f"Orca said {said(heard)}")
    heard = listener.tab_to("除外リストを使う")
    expect(not any("unselected" in u for u in heard), f"leaving the exclusion field, Orca said {said(heard)}")


def hears_the_reset(listener, _):
    """"設定をリセットする" is confirmed in speech, once, and the strength level it brings back is spoken,
    once."""
    # 20 characters: a level above that of the 8 the reset brings back, even of the symbols alone that the
    # checks before leave.
    listener.tab_to("パスワードの長さ")
    listener.press(*["Right"] * 6)
    before = listener.strength_level()
    # Back over the password's controls: the shorter way round.
    listener.tab_to("設定をリセットする", "shift+Tab")
    heard = listener.press("space", quiet=ONCE_SECONDS)
    show_heard("the reset", heard)
    level = listener.strength_level()
    expect(level != before, f"the reset kept the strength level {before!r}: nothing to hear of it")
    expect(times_heard(heard, RESET_DONE) == 1,
           f"the reset was confirmed {times_heard(heard, RESET_DONE)} times; Orca said {said(heard)}")
    expect(times_heard(heard, STRENGTH) == 1 and times_heard(heard, level) >= 1,
           f"the level {level!r} that the reset brought was spoken {times_heard(heard, STRENGTH)} times, not once;"
           f" Orca said {said(heard)}")
    expect(listener.checked(PRESETS[0]), "the reset did not choose the first preset")


def reaches_the_character_table(listener, _):
    """The character table can be reached with Tab and reads what it shows."""
    heard = listener.tab_to("文字一覧")
    expect(any("使用可能" in u for u in heard), f"the table does not say what it shows; Orca said {said(heard)}")


CHECKS = [
    hears_the_window_and_password_at_start,
    hears_the_password_once_on_tabbing_in,
    hears_the_copy_notification_once,
    reads_every_password_word_by_word,
    # Where 生成 and word reading leave the focus: in the field, nothing selected.
    hears_ctrl_c_in_the_field_once,
    reaches_the_character_table,
    hears_the_slider_by_name_and_value,
    hears_the_presets_as_one_choice_of_three,
    hears_switches_and_the_failure_once,
    reads_the_exclusions_word_by_word,
    hears_the_reset,
]


def run(executable):
    import atspi_tree  # after the session's bus is in the environment: libatspi reads it once

    with Session() as session:
        Atspi = atspi_tree.Atspi
        orca = session.start_orca()
        print(f"Orca {subprocess.run(['orca', '--version'], capture_output=True, text=True).stdout.strip()}")
        # Listening keeps libatspi's cache of names and states fresh, and shows where each key moves the focus.
        events = atspi_tree.EventLog()
        mark = session.speech.mark()
        program = session.start_program(executable)
        desktop = Atspi.get_desktop(0)
        app = atspi_tree.wait_for(f"{TITLE!r} on the accessibility bus",
                                  lambda: next((a for a in atspi_tree.children(desktop) if a.get_name() == TITLE), None))
        window = atspi_tree.wait_for("its frame", lambda: atspi_tree.find(app, Atspi.Role.FRAME, TITLE))
        # States are read from the program each time: where the focus is must never come from a stale cache.
        app.set_cache_mask(Atspi.Cache.NONE)
        session.focus_window(TITLE)
        listener = Listener(session, program, window, atspi_tree, events)
        # Ready once the title and the password were spoken, or never: the first check says what was heard.
        password = listener.text(PASSWORD)
        start = session.speech.settle(
            mark, until=lambda said: times_heard(said, TITLE) and heard_password(said, password), quiet=ONCE_SECONDS)
        passed = failed = 0
        for check in CHECKS:
            title = check.__doc__.splitlines()[0]
            # Each check's time, to show where a slow run spends it.
            began = time.monotonic()
            try:
                check(listener, start)
                passed += 1
                print(f"ok    {check.__name__} ({time.monotonic() - began:.1f} s): {title}")
            except Exception as error:  # noqa: BLE001 - report every failure and go on
                failed += 1
                print(f"FAIL  {check.__name__} ({time.monotonic() - began:.1f} s): {title}\n      {error}")
                if not isinstance(error, AssertionError):
                    traceback.print_exc(file=sys.stdout)
                if isinstance(error, Hung) or program.poll() is not None:
                    print("      (the program cannot be read any more: the remaining checks count as failed)")
                    break
        failed = len(CHECKS) - passed
        if orca.poll() is not None:
            print(f"FAIL  Orca ended with status {orca.returncode}:\n{session.log('orca.log')}")
            failed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    missing = missing_tools()
    if missing:
        return skip_or_fail("the Orca test", missing)
    with stopped_on_sigterm():
        try:
            return run(sys.argv[1])
        except RuntimeError as error:  # the session could not be set up
            print(f"FAIL  {error}")
            return 1


if __name__ == "__main__":
    sys.exit(main())
