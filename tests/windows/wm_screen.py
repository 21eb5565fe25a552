#!/usr/bin/env python3
"""What the checks of the real windows read from the X server and send to
it: the clients, their frames, states and hints, the window manager's
requests, and the waits and checks that they share."""

import os
import subprocess
import sys
import time

from Xlib import X, display as xdisplay, protocol

TABLE = "Pelloway for 95"
POLL_SECONDS = 0.1


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)
    print("ok:", message)


def eventually(probe, message, timeout=5):
    """Checks a state the window manager reaches in its own time: a loaded
    machine may take longer than one settle()."""
    deadline = time.monotonic() + timeout
    while not probe() and time.monotonic() < deadline:
        time.sleep(POLL_SECONDS)
    check(probe(), message)


def poll(what, timeout, probe):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise CheckFailed(f"{what}: not so after {timeout} s")
        time.sleep(POLL_SECONDS)


class Screen:
    def __init__(self):
        self.d = xdisplay.Display()
        self.root = self.d.screen().root
        self.atom = lambda name: self.d.intern_atom(name)

    def clients(self, prop="_NET_CLIENT_LIST"):
        value = self.root.get_full_property(self.atom(prop), X.AnyPropertyType)
        return list(value.value) if value else []

    def title(self, wid):
        window = self.d.create_resource_object("window", wid)
        try:
            value = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            return value.value.decode() if value else (window.get_wm_name() or "")
        except Exception:  # the window went away meanwhile (a box that closed)
            return ""

    def find(self, title):
        for wid in self.clients():
            if self.title(wid) == title and self.mapped(wid):
                return wid
        return None

    def wait_for(self, title, timeout=10):
        return poll(f"the window {title!r} is up", timeout, lambda: self.find(title))

    def wait_gone(self, title, timeout=10):
        poll(f"the window {title!r} is gone", timeout, lambda: self.find(title) is None)

    def mapped(self, wid):
        try:
            return self.d.create_resource_object("window", wid).get_attributes().map_state == X.IsViewable
        except Exception:  # the window went away meanwhile
            return False

    def frame(self, wid):
        """The window manager's frame around a client: the client grown by the
        extents the manager announces, else its top-level ancestor (a
        manager's frame window may hold invisible borders beyond what the
        player sees)."""
        window = self.d.create_resource_object("window", wid)
        extents = self.property(wid, "_NET_FRAME_EXTENTS")
        if extents and len(extents) == 4:
            left, right, top, bottom = extents
            g = window.get_geometry()
            origin = window.translate_coords(self.root, 0, 0)
            x, y = -origin.x, -origin.y
            return (x - left, y - top, g.width + left + right, g.height + top + bottom)
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                break
            window = parent
        g = window.get_geometry()
        return (g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width)

    def property(self, wid, name):
        try:
            value = self.d.create_resource_object("window", wid).get_full_property(self.atom(name),
                                                                                  X.AnyPropertyType)
        except Exception:  # the window went away meanwhile
            return None
        return list(value.value) if value else None

    def atoms(self, wid, name):
        return {self.d.get_atom_name(a) for a in self.property(wid, name) or []}

    def client_area(self, wid):
        window = self.d.create_resource_object("window", wid)
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height

    def shown(self, wid):
        """Mapped and not iconic: on screen for the player."""
        state = self.property(wid, "WM_STATE")
        return self.mapped(wid) and bool(state) and state[0] == 1  # NormalState

    def request_minimise(self, wid):
        """The minimise request a task bar or a title-bar button sends (ICCCM
        WM_CHANGE_STATE to IconicState)."""
        event = protocol.event.ClientMessage(window=self.d.create_resource_object("window", wid),
                                             client_type=self.atom("WM_CHANGE_STATE"), data=(32, [3, 0, 0, 0, 0]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()

    def request_roll_up(self, wid):
        """What a title bar's shade button does (EWMH _NET_WM_STATE, add
        _NET_WM_STATE_SHADED)."""
        event = protocol.event.ClientMessage(window=self.d.create_resource_object("window", wid),
                                             client_type=self.atom("_NET_WM_STATE"),
                                             data=(32, [1, self.atom("_NET_WM_STATE_SHADED"), 0, 2, 0]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()

    def rolled_up(self, wid):
        return "_NET_WM_STATE_SHADED" in self.atoms(wid, "_NET_WM_STATE")

    def above(self, upper, lower):
        stacking = self.clients("_NET_CLIENT_LIST_STACKING")  # bottom to top
        return stacking.index(upper) > stacking.index(lower)

    def request_close(self, wid):
        """The close request a task bar or pager sends for a window."""
        event = protocol.event.ClientMessage(window=self.d.create_resource_object("window", wid),
                                             client_type=self.atom("_NET_CLOSE_WINDOW"),
                                             data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()

    def open_menu(self):
        """A menu of the game on screen: a mapped window that no manager
        frames, typed as a menu; its place and size on the screen."""
        menus = {self.atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"), self.atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")}
        for window in self.root.query_tree().children:
            try:
                attributes = window.get_attributes()
                if not attributes.override_redirect or attributes.map_state != X.IsViewable:
                    continue
                kind = window.get_full_property(self.atom("_NET_WM_WINDOW_TYPE"), X.AnyPropertyType)
            except Exception:  # the window went away meanwhile
                continue
            if kind and menus & set(kind.value):
                g = window.get_geometry()
                return g.x, g.y, g.width, g.height
        return None

    def size(self):
        s = self.d.screen()
        return s.width_in_pixels, s.height_in_pixels


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def settle():
    # Lets the game and the window manager handle what was just sent.
    time.sleep(0.6)


def until_centred(offset, what, timeout=5):
    """Checks that a frame ends within a pixel of the screen's centre.
    offset() gives how far its centre is off, and how the frame stands. The
    game centres a frame again once the window manager has framed it; on a
    busy machine that can take a moment, so wait for it."""
    deadline = time.monotonic() + timeout
    dx, dy, frame = offset()
    while (abs(dx) > 1 or abs(dy) > 1) and time.monotonic() < deadline:
        time.sleep(POLL_SECONDS)
        dx, dy, frame = offset()
    check(abs(dx) <= 1 and abs(dy) <= 1, f"{what}: {frame} is centred (off by {dx}, {dy})")


def centred(screen, wid, what):
    def offset():
        x, y, w, h = screen.frame(wid)
        sw, sh = screen.size()
        return (x + w / 2) - sw / 2, (y + h / 2) - sh / 2, f"its frame {w} x {h} at {x}, {y}"

    until_centred(offset, what)


def shoot(shots, name):
    """A picture of the whole screen, named after the manager (--shots
    holds the folder and the name's start)."""
    if shots:
        path = shots + name
        subprocess.run(["import", "-window", "root", path], check=True)
        print("screenshot:", path)


def is_child(pid):
    try:
        os.waitpid(pid, os.WNOHANG)
        return True
    except ChildProcessError:
        return False


def report(checks, *args):
    """Runs the checks and says PASS, or FAIL with the first that failed;
    returns the exit status."""
    try:
        checks(*args)
    except CheckFailed as error:
        print("FAIL:", error, file=sys.stderr)
        return 1
    print("PASS")
    return 0
