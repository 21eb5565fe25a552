#!/usr/bin/env python3
"""Plays a modal dialog of the game on native Wayland under KWin: opens the
Pay-Off Table over AT-SPI, types a pay, and has the compositor close and
then minimise the dialog through a KWin script, as its title bar would.

After the dialog, a cash-out that ranks opens the name prompt, and High
Scores' Clear its question; KWin minimises each, which must come back at
once, the prompt with the name typed and its cursor kept. The prompt's OK
saves the name and the question's No keeps it.

The close must leave the dialog up with the pay typed; the minimise must
bring the dialog back at once (the compositor tells the game nothing of
it), so the table is never left dead behind a hidden modal. Where the
compositor takes the table down with the dialog (KWin 6), restoring the
table must bring both back, the dialog active. OK then saves the pay,
which the test script reads from the store afterwards.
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
from wm_screen import TABLE, check, poll, report  # noqa: E402

DIALOG = "PayOff Table"
PROMPT = "1st Place!!!"
QUESTION = "Information"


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


# Newer AT-SPI (Debian 13's) names the push button role "button".
ROLE_NAMES = {"push button": {"push button", "button"}}


def find(node, role, name):
    roles = ROLE_NAMES.get(role, {role})
    for n in walk(node):
        try:
            if n.get_role_name() in roles and n.get_name() == name:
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

    def run(self, body, caption=DIALOG):
        """Runs `body` once for the window `w` titled `caption` (the
        dialog's); returns what it printed of the window: its minimised and
        active states, or "gone"."""
        self.runs += 1
        tag = f"pelloway-{self.runs}"
        # KWin 6 lists the windows with windowList(), KWin 5 with
        # clientList(); the window's caption, closeWindow(), minimized and
        # active are the same in both.
        script = ("const list = typeof workspace.windowList === 'function' ?\n"
                  "  workspace.windowList() : workspace.clientList();\n"
                  "for (let i = 0; i < list.length; ++i) {\n"
                  f"  const w = list[i];\n  if (w.caption !== '{caption}') continue;\n  {body}\n"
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

    box_back(kwin, DIALOG, "the dialog")

    # A dialog shown anew is a new object on the accessibility bus: it is
    # looked up again.
    dialog = poll("the Pay-Off Table is on the bus", 10, lambda: find(game, "dialog", DIALOG))
    edit = next(n for n in walk(dialog) if n.get_role_name() == "text")
    check(Atspi.Text.get_text(edit, 0, -1) == "7", "after the minimise the pay typed is still there")
    Atspi.Action.do_action(find(dialog, "push button", "OK"), 0)
    poll("OK ends the showing", 10, lambda: press.poll() is not None)
    boxes(game, kwin)


def back_up(kwin, caption):
    """The state of the window titled `caption` once it is up and active
    again, or after 5 s."""
    deadline = time.monotonic() + 5
    while True:
        state = kwin.run("", caption)
        if state == "minimized=false active=true" or time.monotonic() > deadline:
            return state
        time.sleep(0.5)


def box_back(kwin, caption, what, owner=TABLE):
    """Has KWin minimise the box titled `caption`, and requires it back, up
    and active, within seconds. KWin 6 takes the window it belongs to (the
    table, or High Scores for Clear's question) down with it: the game is
    left whole, and restoring and activating that window, as a task bar
    does, must bring the box back in front of it."""
    kwin.run("w.minimized = true;", caption)
    state = back_up(kwin, caption)
    below = kwin.run("", owner)
    if state != "minimized=false active=true" and below.startswith("minimized=true"):
        print(f"note: the compositor's minimise of {what} took {owner!r} down too ({below})")
        kwin.run("w.minimized = false; workspace.activeWindow = w;", owner)
        state = back_up(kwin, caption)
        below = kwin.run("", owner)
        check(state == "minimized=false active=true" and below.startswith("minimized=false"),
              f"restoring {owner!r} brings it and {what} back, {what} active ({state}; {owner!r} {below})")
    else:
        check(state == "minimized=false active=true",
              f"the compositor's minimise brings {what} back at once ({state}; {owner!r} {below})")


def boxes(game, kwin):
    """The name prompt of a cash-out that ranks, then High Scores' Clear and
    its question: both come back from a minimise, the prompt with the name
    typed and its cursor; OK saves the name and No keeps it."""
    cash_out = subprocess.Popen([sys.executable, "-c", PRESS, "Cash Out"])
    prompt = poll("the name prompt is up", 10, lambda: find(game, "dialog", PROMPT))
    edit = next(n for n in walk(prompt) if n.get_role_name() == "text")
    Atspi.EditableText.set_text_contents(edit, "Ann")
    Atspi.Text.set_caret_offset(edit, 1)
    box_back(kwin, PROMPT, "the name prompt")
    # A box shown anew may be a new object on the accessibility bus.
    prompt = poll("the name prompt is on the bus", 10, lambda: find(game, "dialog", PROMPT))
    edit = next(n for n in walk(prompt) if n.get_role_name() == "text")
    check(Atspi.Text.get_text(edit, 0, -1) == "Ann", "the name typed is still there")
    check(Atspi.Text.get_caret_offset(edit) == 1, "the cursor is where it was")
    Atspi.Action.do_action(find(prompt, "push button", "OK"), 0)
    poll("OK ends the name prompt", 10, lambda: cash_out.poll() is not None)

    poll("High Scores is up after the cash-out", 10, lambda: find(game, "dialog", "High Scores"))
    clear = subprocess.Popen([sys.executable, "-c", PRESS, "Clear", "push button", "button"])
    poll("the question of Clear is up", 10, lambda: find(game, "alert", QUESTION) or find(game, "dialog", QUESTION))
    box_back(kwin, QUESTION, "the question", owner="High Scores")
    question = poll("the question is on the bus", 10,
                    lambda: find(game, "alert", QUESTION) or find(game, "dialog", QUESTION))
    Atspi.Action.do_action(find(question, "push button", "No"), 0)
    poll("No ends the question", 10, lambda: clear.poll() is not None)


# A press of a menu item by name (or of a control of the roles named after
# it) in a process of its own: the press returns only when the modal
# showing it starts ends.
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
            if n.get_role_name() in (sys.argv[2:] or ["menu item"]) and n.get_name() == sys.argv[1]:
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
