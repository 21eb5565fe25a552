#!/usr/bin/env python3
"""Plays a modal dialog of the game on native Wayland under KWin: opens the
Pay-Off Table over AT-SPI, types a pay, and has the compositor close and
then minimise the dialog through a KWin script, as its title bar would.

The close must leave the dialog up with the pay typed; the minimise must
bring the dialog back at once (the compositor tells the game nothing of
it), so the table is never left dead behind a hidden modal. OK then saves
the pay, which the test script reads from the store afterwards.
"""

import argparse
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

sys.dont_write_bytecode = True  # no cache of wm_screen in the source tree
from wm_screen import check, poll, report  # noqa: E402

DIALOG = "PayOff Table"


def walk(node):
    yield node
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        child = node.get_child_at_index(i)
        if child:
            yield from walk(child)


def find(node, role, name):
    for n in walk(node):
        try:
            if n.get_role_name() == role and n.get_name() == name:
                return n
        except GLib.Error:  # gone meanwhile
            continue
    return None


def the_game():
    def app():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child and child.get_name() == "pelloway" and find(child, "frame", "Pelloway for 95"):
                return child
        return None

    return poll("the game is on the accessibility bus", 20, app)


class KWin:
    """Runs a script in KWin and reads what it prints (KWin's log)."""

    def __init__(self, log):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.log = log
        self.runs = 0

    def call(self, method, args):
        return self.bus.call_sync("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", method, args, None,
                                  Gio.DBusCallFlags.NONE, 5000, None)

    def run(self, body):
        """Runs `body` once for the dialog's window `w`; returns what it
        printed of the window: its minimised and active states, or "gone"."""
        self.runs += 1
        tag = f"pelloway-{self.runs}"
        script = ("const list = workspace.clientList();\n"
                  "for (let i = 0; i < list.length; ++i) {\n"
                  f"  const w = list[i];\n  if (w.caption !== '{DIALOG}') continue;\n  {body}\n"
                  f"  print('{tag} minimized=' + w.minimized + ' active=' + w.active);\n}}\n"
                  f"print('{tag} done');\n")
        with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as f:
            f.write(script)
        self.call("loadScript", GLib.Variant("(ss)", (f.name, tag)))
        self.call("start", None)

        def printed():
            state = None
            with open(self.log, errors="replace") as log:
                for line in log:
                    if f"{tag} minimized=" in line:
                        state = line.split(f"{tag} ", 1)[1].strip()
                    if f"{tag} done" in line:
                        return state or "gone"
            return None

        result = poll(f"KWin runs the script {tag}", 10, printed)
        self.call("unloadScript", GLib.Variant("(s)", (tag,)))
        return result


def run(kwin_log):
    game = the_game()
    kwin = KWin(kwin_log)
    item = find(game, "menu item", "Pay-Off Table")
    check(item is not None, "the Game menu has the Pay-Off Table")
    # The press returns when the modal showing ends: it runs beside.
    press = subprocess.Popen([sys.executable, "-c", PRESS, "Pay-Off Table"])
    dialog = poll("the Pay-Off Table is up", 10, lambda: find(game, "dialog", DIALOG))
    edit = next(n for n in walk(dialog) if n.get_role_name() == "text")
    Atspi.EditableText.set_text_contents(edit, "7")

    state = kwin.run("w.closeWindow();")
    time.sleep(1)
    state = kwin.run("")
    check(state.startswith("minimized=false"), f"the compositor's close leaves the dialog up ({state})")
    check(Atspi.Text.get_text(edit, 0, -1) == "7", "the pay typed is still there")

    kwin.run("w.minimized = true;")
    deadline = time.monotonic() + 5
    while True:
        state = kwin.run("")
        if state == "minimized=false active=true" or time.monotonic() > deadline:
            break
        time.sleep(0.5)
    check(state == "minimized=false active=true", f"the compositor's minimise brings the dialog back at once ({state})")

    Atspi.Action.do_action(find(dialog, "push button", "OK"), 0)
    poll("OK ends the showing", 10, lambda: press.poll() is not None)


# A press of a menu item by name in a process of its own: the press
# returns only when the modal showing it starts ends.
PRESS = """
import sys, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
desktop = Atspi.get_desktop(0)
def walk(n):
    yield n
    for i in range(n.get_child_count()):
        c = n.get_child_at_index(i)
        if c: yield from walk(c)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app and app.get_name() == "pelloway":
        for n in walk(app):
            if n.get_role_name() == "menu item" and n.get_name() == sys.argv[1]:
                Atspi.Action.do_action(n, 0)
                sys.exit(0)
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kwin-log", required=True)
    args = parser.parse_args()
    return report(run, args.kwin_log)


if __name__ == "__main__":
    sys.exit(main())
