#!/usr/bin/env python3
"""Drives the running game under openbox and reads what the X server shows.

Checks that every window's frame is centred on the screen, that a click on
the table brings it in front of the High Scores dialog that a cash-out
shows, that modal dialogs stay above the table, and that the window
manager's close request leaves each dialog up.
"""

import argparse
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
        value = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
        return value.value.decode() if value else (window.get_wm_name() or "")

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
        """The window manager's frame around a client: its top-level ancestor."""
        window = self.d.create_resource_object("window", wid)
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                break
            window = parent
        g = window.get_geometry()
        return (g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width)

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

    def menu_open(self):
        """Whether a menu of the game is on screen: a mapped window that no
        manager frames, typed as a menu."""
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
                return True
        return False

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
    if shots:
        path = os.path.join(shots, name)
        subprocess.run(["import", "-window", "root", path], check=True)
        print("screenshot:", path)


def click_table(table):
    # A bare spot of the green table, left of the dealer's cards.
    xdotool("mousemove", "--window", table, 20, 100)
    xdotool("click", 1)
    settle()


def open_from_menu(screen, table, keys, title):
    xdotool("windowactivate", "--sync", table)
    for key in keys:
        xdotool("key", key)
        time.sleep(0.2)
    return screen.wait_for(title)


def refuses_close(screen, wid, title):
    xdotool("windowactivate", "--sync", wid)
    xdotool("key", "alt+F4")
    settle()
    check(screen.find(title) == wid, f"{title}: Alt+F4 leaves it up")
    screen.request_close(wid)
    settle()
    check(screen.find(title) == wid, f"{title}: the window manager's close request leaves it up")


def run(pid, shots):
    screen = Screen()
    table = screen.wait_for(TABLE, timeout=20)
    settle()
    centred(screen, table, "the table")

    # Esc closes a menu but leaves its title highlighted for the keyboard; a
    # click on the table ends that, so a later Enter opens nothing.
    xdotool("windowactivate", "--sync", table)
    xdotool("mousemove", "--window", table, 50, 10)  # "Game" on the menu bar
    xdotool("click", 1)
    poll("a click on Game opens its menu", 5, screen.menu_open)
    xdotool("key", "Escape")
    poll("Esc closes the Game menu", 5, lambda: not screen.menu_open())
    click_table(table)
    xdotool("key", "Return")
    settle()
    check(not screen.menu_open(), "after Esc and a click on the table, Enter opens no menu")

    # A cash-out that ranks shows High Scores without making it modal.
    open_from_menu(screen, table, ["alt+f", "c"], "1st Place!!!")
    xdotool("type", "--delay", 20, "Tester")
    xdotool("key", "Return")
    scores = screen.wait_for("High Scores")
    settle()
    centred(screen, scores, "High Scores")
    eventually(lambda: screen.above(scores, table), "after the cash-out High Scores is in front of the table")
    shoot(shots, "wm-scores-after-cashout.png")
    click_table(table)
    eventually(lambda: screen.above(table, scores), "a click on the table brings the table in front of High Scores")
    check(screen.find("High Scores") == scores, "High Scores stays up behind the table")
    shoot(shots, "wm-scores-after-table-click.png")
    xdotool("windowactivate", "--sync", scores)
    xdotool("key", "Return")
    screen.wait_gone("High Scores")

    # Modal showings stay above the table, even when the table is clicked,
    # and none of them has a close box to answer the window manager's close.
    dialogs = [
        (["alt+g", "p"], "PayOff Table"),
        (["alt+g", "h"], "High Scores"),
        (["alt+h", "Return"], "How To Play Pelloway"),
        (["alt+h", "Down", "Return"], "About"),
    ]
    for keys, title in dialogs:
        wid = open_from_menu(screen, table, keys, title)
        settle()
        centred(screen, wid, title)
        click_table(table)
        check(screen.above(wid, table), f"{title}: shown modally, it stays in front of the table after a click")
        if title == "PayOff Table":
            shoot(shots, "wm-payofftable.png")
        refuses_close(screen, wid, title)
        xdotool("windowactivate", "--sync", wid)
        xdotool("key", "Return")
        screen.wait_gone(title)
        check(True, f"{title}: Enter closes it")

    # The table itself closes from the window manager and ends the program.
    xdotool("windowactivate", "--sync", table)
    xdotool("key", "alt+F4")
    poll("the game has ended", 10, lambda: os.waitpid(pid, os.WNOHANG)[0] == pid if is_child(pid) else
         not os.path.exists(f"/proc/{pid}"))
    check(True, "Alt+F4 on the table ends the game")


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()
    return report(run, args.pid, args.shots)


if __name__ == "__main__":
    sys.exit(main())
