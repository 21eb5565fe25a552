#!/usr/bin/env python3
"""Drives the running game under a window manager and reads what the X
server shows.

Checks that every window's frame is centred on the screen, that menus open
under their titles, that a click on the table brings it in front of the
High Scores dialog that a cash-out shows, that modal dialogs stay above the
table, that each window asks for the title-bar buttons it has and no
others, that the manager's close and minimise requests leave each dialog
up, that minimising the table with a dialog up and restoring it brings both
back, and that every dialog opens again afterwards. The same checks run
under each manager; --wm names it, for the one thing they differ in: whether
the manager honours the hints and so offers no minimising of a dialog.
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


# Managers that never see the check's clicks and keys: on an XWayland of
# Debian 12 the XTEST input reaches the X clients alone, not the compositor,
# which would raise and focus a window that the player clicks and close one
# on Alt+F4.
CLICKS_UNSEEN = {"mutter", "mutter-kde-session"}


def click_table(table, wm):
    # A bare spot of the green table, left of the dealer's cards.
    xdotool("mousemove", "--window", table, 20, 100)
    xdotool("click", 1)
    if wm in CLICKS_UNSEEN:
        # What the compositor does on the player's click: activate the window.
        xdotool("windowactivate", table)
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


def refuses_minimise(screen, wid, title, table):
    screen.request_minimise(wid)
    settle()
    eventually(lambda: screen.shown(wid) and screen.shown(table),
               f"{title}: the window manager's minimise request leaves it and the table up")


def comes_back_with_the_table(screen, wid, title, table):
    """Minimising the table with the dialog up and restoring it brings both
    back, the dialog in front. A manager that takes the whole family down
    from either window's request (openbox) cannot be told apart from a
    request for the dialog, which the game refuses: the table stays up."""
    screen.request_minimise(table)
    settle()
    xdotool("windowactivate", table)
    eventually(lambda: screen.shown(table) and screen.shown(wid) and screen.above(wid, table),
               f"{title}: after the table is minimised and restored, both are up, the dialog in front")


# The Motif hints each window gives: (functions, decorations). Move alone
# and a bare title bar for the dialogs; the table adds its system menu,
# minimise and close. No window is resizable.
MWM_FUNC_MOVE, MWM_FUNC_MINIMIZE, MWM_FUNC_CLOSE = 4, 8, 32
MWM_DECOR_BORDER, MWM_DECOR_TITLE, MWM_DECOR_MENU, MWM_DECOR_MINIMIZE = 2, 8, 16, 32
DIALOG_HINTS = (MWM_FUNC_MOVE, MWM_DECOR_BORDER | MWM_DECOR_TITLE)
TABLE_HINTS = (MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE,
               MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU | MWM_DECOR_MINIMIZE)
# Managers that honour the hints: they offer no minimising of a dialog.
HONOURS_HINTS = {"xfwm4", "mutter", "mutter-kde-session", "mutter-x11"}


def asks_for_its_buttons(screen, wid, title, wm, table=False):
    hints = screen.property(wid, "_MOTIF_WM_HINTS")
    want = TABLE_HINTS if table else DIALOG_HINTS
    check(hints is not None and len(hints) >= 3 and hints[0] == 3 and tuple(hints[1:3]) == want,
          f"{title}: the Motif hints give functions and decorations {want} (have {hints})")
    actions = screen.atoms(wid, "_NET_WM_ALLOWED_ACTIONS")
    check(not actions & {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"},
          f"{title}: the window manager offers neither maximising nor resizing")
    if table:
        check("_NET_WM_ACTION_MINIMIZE" in actions, f"{title}: the window manager offers minimising")
    elif wm in HONOURS_HINTS:
        check("_NET_WM_ACTION_MINIMIZE" not in actions, f"{title}: the window manager offers no minimising")
    else:
        print(f"note: {title}: {wm} offers minimising" if "_NET_WM_ACTION_MINIMIZE" in actions else
              f"note: {title}: {wm} offers no minimising")


def menus_open_under_their_titles(screen, table):
    # "Game" on the menu bar: a click there opens its menu just below it.
    xdotool("windowactivate", "--sync", table)
    xdotool("mousemove", "--window", table, 50, 10)
    xdotool("click", 1)
    menu = poll("a click on Game opens its menu", 5, screen.open_menu)
    x, y, _, _ = screen.client_area(table)
    left, top = menu[0] - x, menu[1] - y
    check(20 <= left <= 50 and 15 <= top <= 26,
          f"the Game menu opens under its title: at {left}, {top} from the table's corner")


def run(pid, shots, wm):
    screen = Screen()
    table = screen.wait_for(TABLE, timeout=20)
    settle()
    centred(screen, table, "the table")
    asks_for_its_buttons(screen, table, TABLE, wm, table=True)
    shoot(shots, "table.png")

    # Esc closes a menu but leaves its title highlighted for the keyboard; a
    # click on the table ends that, so a later Enter opens nothing.
    menus_open_under_their_titles(screen, table)
    shoot(shots, "menu-game.png")
    xdotool("key", "Escape")
    poll("Esc closes the Game menu", 5, lambda: screen.open_menu() is None)
    click_table(table, wm)
    xdotool("key", "Return")
    settle()
    check(screen.open_menu() is None, "after Esc and a click on the table, Enter opens no menu")

    # A cash-out that ranks shows High Scores without making it modal.
    prompt = open_from_menu(screen, table, ["alt+f", "c"], "1st Place!!!")
    xdotool("type", "--delay", 20, "Tester")
    settle()
    check(screen.shown(prompt), "the name prompt is up")
    shoot(shots, "name-prompt.png")
    xdotool("key", "Return")
    scores = screen.wait_for("High Scores")
    settle()
    centred(screen, scores, "High Scores")
    asks_for_its_buttons(screen, scores, "High Scores (after a cash-out)", wm)
    eventually(lambda: screen.above(scores, table), "after the cash-out High Scores is in front of the table")
    shoot(shots, "scores-after-cashout.png")
    click_table(table, wm)
    eventually(lambda: screen.above(table, scores), "a click on the table brings the table in front of High Scores")
    check(screen.find("High Scores") == scores, "High Scores stays up behind the table")
    shoot(shots, "scores-after-table-click.png")
    refuses_minimise(screen, scores, "High Scores (after a cash-out)", table)
    xdotool("windowactivate", "--sync", scores)
    xdotool("key", "Return")
    screen.wait_gone("High Scores")

    # Modal showings stay above the table, even when the table is clicked;
    # none of them has a close or minimise box to answer the manager's
    # requests, and each comes back with the table.
    dialogs = [
        (["alt+g", "p"], "PayOff Table", "payofftable.png"),
        (["alt+g", "h"], "High Scores", "scores.png"),
        (["alt+h", "Return"], "How To Play Pelloway", "howto.png"),
        (["alt+h", "Down", "Return"], "About", "about.png"),
    ]
    for keys, title, shot in dialogs:
        wid = open_from_menu(screen, table, keys, title)
        settle()
        centred(screen, wid, title)
        asks_for_its_buttons(screen, wid, title, wm)
        click_table(table, wm)
        check(screen.above(wid, table), f"{title}: shown modally, it stays in front of the table after a click")
        shoot(shots, shot)
        refuses_close(screen, wid, title)
        refuses_minimise(screen, wid, title, table)
        comes_back_with_the_table(screen, wid, title, table)
        xdotool("windowactivate", "--sync", wid)
        xdotool("key", "Return")
        screen.wait_gone(title)
        check(True, f"{title}: Enter closes it")

    # Every dialog opens again as at first.
    for keys, title, _ in dialogs:
        wid = open_from_menu(screen, table, keys, title)
        settle()
        check(screen.shown(wid), f"{title}: it opens again")
        centred(screen, wid, f"{title} opened again")
        xdotool("windowactivate", "--sync", wid)
        xdotool("key", "Return")
        screen.wait_gone(title)

    # The table itself closes from the window manager and ends the program.
    xdotool("windowactivate", "--sync", table)
    xdotool("key", "alt+F4")
    if wm in CLICKS_UNSEEN:
        screen.request_close(table)  # what the compositor does on Alt+F4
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
    parser.add_argument("--shots", help="where pictures go: a folder and the start of each name")
    parser.add_argument("--wm", default="openbox")
    args = parser.parse_args()
    return report(run, args.pid, args.shots, args.wm)


if __name__ == "__main__":
    sys.exit(main())
