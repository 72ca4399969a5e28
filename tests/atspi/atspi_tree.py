"""Reading an application's accessible tree over AT-SPI the way a screen reader does: through libatspi,
with its cache kept fresh by the events it listens to."""

import collections
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The bindings mark get_action_name deprecated, yet offer nothing else that reads an action's name.
warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated", DeprecationWarning)

# How long to wait for the program to answer. Only there so that a broken program fails instead of hanging.
TIMEOUT_SECONDS = 20.0


def pump_events():
    """Delivers the AT-SPI events that have arrived: libatspi dispatches them from the GLib main loop, and
    updates its cache from them."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, describe_last=None):
    """Polls `probe` until it returns something true and returns that. On timeout fails, naming `what` and,
    through `describe_last`, what was there instead."""
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while True:
        pump_events()
        try:
            result = probe()
        except GLib.Error:
            result = None  # a node went away while being read, as a closing notification does
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}{_what_was_there(describe_last)}")
        time.sleep(0.05)


def _what_was_there(describe):
    if not describe:
        return ""
    try:
        return f"; found {describe()}"
    except GLib.Error as error:
        return f"; could not read what was there: {error.message}"


def children(node):
    return [child for child in (node.get_child_at_index(i) for i in range(node.get_child_count())) if child]


def walk(root):
    """`root` and every node below it, breadth first, so that what lies near the top comes after few calls:
    a notification, shown for a moment only, lies near the top."""
    queue = collections.deque([root])
    while queue:
        node = queue.popleft()
        yield node
        try:
            queue.extend(children(node))
        except GLib.Error:
            pass  # gone since its parent listed it: nothing below it is left either


def _matches_while_there(predicate, node):
    """Whether `node` matches, a node that went away while being read (a closing notification's, whose
    parent still listed it a moment ago) counting as no match, as a screen reader skips it."""
    try:
        return predicate(node)
    except GLib.Error:
        return False


def find_all(root, predicate):
    return [node for node in walk(root) if _matches_while_there(predicate, node)]


def find_first(root, predicate):
    return next((node for node in walk(root) if _matches_while_there(predicate, node)), None)


def find(root, role=None, name=None):
    """The first node below `root` with `role` and `name` (None matches any), or None."""
    def matches(node):
        return (role is None or node.get_role() == role) and (name is None or node.get_name() == name)

    return find_first(root, matches)


def states(node):
    return set(node.get_state_set().get_states())


def text_of(node):
    """The whole text of a node with the Text interface. Called through the interface: newer bindings no
    longer offer its methods on the node itself."""
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def describe(node):
    """One line: role, name, states and, where the node has them, text and value."""
    line = f"{node.get_role_name()} {node.get_name()!r}"
    description = node.get_description()
    if description:
        line += f" description={description!r}"
    line += " [" + ", ".join(sorted(state.value_nick for state in states(node))) + "]"
    interfaces = node.get_interfaces()
    if "Text" in interfaces:
        line += f" text={text_of(node)!r}"
    if "Value" in interfaces:
        line += f" value={Atspi.Value.get_current_value(node)}"
    return line


def dump(root):
    """The tree below `root`, one node a line, indented by depth."""
    lines = []

    def visit(node, depth):
        lines.append("  " * depth + describe(node))
        for child in children(node):
            visit(child, depth + 1)

    try:
        visit(root, 0)
    except GLib.Error as error:
        lines.append(f"(the tree changed while being read: {error.message})")
    return "\n".join(lines)


def do_action(node, action_name):
    """Performs the action named `action_name` ("Press", "Toggle") as a screen reader offers it."""
    names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    if action_name not in names:
        raise AssertionError(f"{describe(node)} offers no {action_name!r} action, only {names}")
    if not Atspi.Action.do_action(node, names.index(action_name)):
        raise AssertionError(f"{describe(node)} refused its {action_name!r} action")


class Event:
    """What arrived: the event type, its detail, its data where that is text (an announcement's message) and,
    read when it arrived, the role and name of its source."""

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        self.text = event.any_data if isinstance(event.any_data, str) else None
        try:
            self.role = event.source.get_role()
            self.name = event.source.get_name()
        except GLib.Error:
            self.role, self.name = Atspi.Role.INVALID, "(gone)"

    def __str__(self):
        return f"{self.type}({self.detail1}) from {Atspi.role_get_name(self.role)} {self.name!r}"


class EventLog:
    """Listens to the events a screen reader listens to and keeps them in order of arrival. Listening also
    keeps libatspi's cache of names and states up to date."""

    TYPES = (
        "object:state-changed",
        "object:property-change",
        "object:children-changed",
        "object:text-changed",
        "object:value-changed",
        "object:announcement",
        "window:create",
    )

    def __init__(self):
        self.events = []
        self._listener = Atspi.EventListener.new(lambda event: self.events.append(Event(event)))
        for event_type in self.TYPES:
            self._listener.register(event_type)

    def mark(self):
        """A position in the log, to read what arrived after it."""
        pump_events()
        return len(self.events)

    def since(self, mark):
        pump_events()
        return self.events[mark:]
