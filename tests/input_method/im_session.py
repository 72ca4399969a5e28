"""A desktop session of its own for a real input method, as a Japanese user has it all day: fcitx5 with
Mozc switched on (hiragana) in a session of real_client_session, run by an unprivileged user, since Mozc's
server refuses to run as root. Stopping the session also ends the Mozc server, which leaves its parent: it
carries the session's mark."""

import os
import subprocess
import time

import real_client_session
from real_client_session import START_SECONDS

# What the session needs beyond the X server and the bus, and the Debian package that brings it.
TOOLS = {
    "fcitx5": "fcitx5",
    "xdotool": "xdotool",
    "xclip": "xclip",
    "setpriv": "util-linux",
}
MOZC_SERVER = "/usr/lib/mozc/mozc_server"
FCITX5_QT6_PLUGIN = "platforminputcontexts/libfcitx5platforminputcontextplugin.so"

# fcitx5's configuration: one group with the US keyboard and Mozc, Mozc chosen and switched on in every
# new input context, Ctrl+Space (fcitx5's default) toggling it.
FCITX5_PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
"""
FCITX5_CONFIG = """\
[Behavior]
ActiveByDefault=True
ShareInputState=No
ShowInputMethodInformation=False
"""


def missing_tools(qt_plugin_dir):
    """The tools the session needs that are not installed, each as "tool (package ...)"."""
    missing = real_client_session.missing(TOOLS, atspi=True)
    if not os.path.exists(MOZC_SERVER):
        missing.append(f"{MOZC_SERVER} (package fcitx5-mozc)")
    if not os.path.exists(os.path.join(qt_plugin_dir, FCITX5_QT6_PLUGIN)):
        missing.append(f"fcitx5's Qt 6 input context plugin (package fcitx5-frontend-qt6) in {qt_plugin_dir}")
    return missing


def run_unprivileged(files, argv):
    """See real_client_session.run_unprivileged."""
    real_client_session.run_unprivileged(files, argv, prefix="quillmint-im-")


class Session(real_client_session.Session):
    """The running session, with fcitx5 once started."""

    def __init__(self):
        super().__init__()
        fcitx5 = os.path.join(self.env["XDG_CONFIG_HOME"], "fcitx5")
        os.makedirs(fcitx5)
        with open(os.path.join(fcitx5, "profile"), "w") as f:
            f.write(FCITX5_PROFILE)
        with open(os.path.join(fcitx5, "config"), "w") as f:
            f.write(FCITX5_CONFIG)

    def start(self):
        super().start()
        self.fcitx5 = self.spawn(["fcitx5", "--verbose=*=3"])
        self._wait_for_fcitx5()

    def fcitx5_call(self, method, *args):
        """Calls `method` of fcitx5's controller and returns its answer as text."""
        return self.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.fcitx.Fcitx5", "/controller",
             f"org.fcitx.Fcitx.Controller1.{method}", *args]
        ).strip()

    def _wait_for_fcitx5(self):
        deadline = time.monotonic() + START_SECONDS
        while True:
            if self.fcitx5.poll() is not None:
                raise RuntimeError(f"fcitx5 ended at once; its log:\n{self.log()}")
            done = subprocess.run(
                ["dbus-send", "--session", "--print-reply=literal", "--dest=org.fcitx.Fcitx5", "/controller",
                 "org.fcitx.Fcitx.Controller1.CurrentUI"],
                env=self.env, capture_output=True,
            )
            if done.returncode == 0:
                return
            if time.monotonic() > deadline:
                raise RuntimeError("fcitx5 did not come up on the session bus")
            time.sleep(0.1)
