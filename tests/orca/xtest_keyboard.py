"""Keys typed through the X server's XTEST extension from this process, as xdotool types them, without
starting a program for every key: a user's keys to the X server, to Orca and to the program alike."""

import ctypes
import time

# The modifiers of a key such as "ctrl+Left", as the keys that hold them.
MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}


class Keyboard:
    """A connection to the X server `display` (":1") that types keys on it until close()."""

    def __init__(self, display):
        self._x11 = ctypes.CDLL("libX11.so.6")
        self._xtst = ctypes.CDLL("libXtst.so.6")
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XStringToKeysym.restype = ctypes.c_ulong
        self._x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self._display = self._x11.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError(f"cannot connect to the X server {display}")

    def _keycode(self, name):
        keysym = self._x11.XStringToKeysym(MODIFIERS.get(name, name).encode())
        keycode = self._x11.XKeysymToKeycode(self._display, keysym) if keysym else 0
        if not keycode:
            raise RuntimeError(f"no key {name!r} on the X server's keyboard")
        return keycode

    def press(self, keys, delay):
        """Presses and releases each of `keys` ("Tab", "ctrl+Left"), its modifiers held around it, `delay`
        seconds apart; returns once the X server has them all."""
        for index, key in enumerate(keys):
            if index:
                time.sleep(delay)
            codes = [self._keycode(name) for name in key.split("+")]
            for code in codes:
                self._xtst.XTestFakeKeyEvent(self._display, code, True, 0)
            for code in reversed(codes):
                self._xtst.XTestFakeKeyEvent(self._display, code, False, 0)
            self._x11.XSync(self._display, False)

    def close(self):
        if self._display:
            self._x11.XCloseDisplay(self._display)
            self._display = None
