"""Keys for KWin through its fake-input protocol (org_kde_kwin_fake_input), spoken over the Wayland socket
directly: a few requests of the wire protocol, without a client library.

KWin offers the protocol only to the clients it allows (see WaylandSession). While the connection is open,
KWin's seat has the keyboard it makes for it."""

import os
import socket
import struct

INTERFACE = "org_kde_kwin_fake_input"
# Requests: wl_display.sync and get_registry, wl_registry.bind, and the fake input's authenticate and
# keyboard_key (since version 4).
SYNC, GET_REGISTRY, BIND, AUTHENTICATE, KEYBOARD_KEY = 0, 1, 0, 0, 10
# Events: wl_display.error, wl_registry.global, wl_callback.done.
ERROR, GLOBAL, DONE = 0, 0, 0
TIMEOUT_SECONDS = 60
# Linux input key codes.
KEY_ENTER, KEY_LEFTSHIFT, KEY_LEFTCTRL, KEY_C = 28, 42, 29, 46


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class FakeInput:
    """A connection to the compositor at `socket_path` holding KWin's fake input device."""

    def __init__(self, socket_path):
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        # A compositor that stops answering fails the test instead of holding it.
        self._socket.settimeout(TIMEOUT_SECONDS)
        self._socket.connect(socket_path)
        self._buffer = b""
        self._next_id = 2
        self._globals = {}
        self._registry = registry = self._new_id()
        self._send(1, GET_REGISTRY, struct.pack("<I", registry))
        self.round_trip()
        if INTERFACE not in self._globals:
            raise RuntimeError(f"KWin does not offer {INTERFACE} to this client")
        name, version = self._globals[INTERFACE]
        self._device = self._new_id()
        self._send(registry, BIND, struct.pack("<I", name) + _string(INTERFACE)
                   + struct.pack("<II", min(version, 4), self._device))
        self._send(self._device, AUTHENTICATE, _string("Quillmint tests") + _string("typing into the window"))
        self.round_trip()

    def key(self, code, pressed):
        self._send(self._device, KEYBOARD_KEY, struct.pack("<II", code, 1 if pressed else 0))
        self.round_trip()

    def tap(self, code):
        self.key(code, True)
        self.key(code, False)

    def close(self):
        self._socket.close()

    def round_trip(self):
        """Returns once the compositor has handled every request sent before."""
        callback = self._new_id()
        self._send(1, SYNC, struct.pack("<I", callback))
        while True:
            sender, opcode, body = self._event()
            if sender == 1 and opcode == ERROR:
                raise RuntimeError(f"KWin answered with a protocol error: {body!r}")
            if sender == callback and opcode == DONE:
                return
            if sender == self._registry and opcode == GLOBAL:
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack_from("<I", body, 8 + length + (-length % 4))[0]
                self._globals[interface] = (name, version)

    def _new_id(self):
        self._next_id += 1
        return self._next_id - 1

    def _send(self, sender, opcode, body):
        self._socket.sendall(struct.pack("<II", sender, (8 + len(body)) << 16 | opcode) + body)

    def _event(self):
        while True:
            if len(self._buffer) >= 8:
                sender, word = struct.unpack_from("<II", self._buffer)
                size = word >> 16
                if len(self._buffer) >= size:
                    body, self._buffer = self._buffer[8:size], self._buffer[size:]
                    return sender, word & 0xFFFF, body
            data = self._socket.recv(65536)
            if not data:
                raise RuntimeError("KWin closed the connection")
            self._buffer += data


def socket_path(env):
    return os.path.join(env["XDG_RUNTIME_DIR"], env["WAYLAND_DISPLAY"])
