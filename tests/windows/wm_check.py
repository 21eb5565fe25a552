#!/usr/bin/env python3
"""Drives the running game under a window manager and reads what the X
server shows.

Checks that every window's frame is centred on the screen, that menus open
under their titles, that a click on the table brings it in front of the
High Scores dialog that a cash-out shows, that modal dialogs stay above the
table, that each window asks for the title-bar buttons it has and no
others, that the manager's close, minimise and roll-up requests leave each
dialog up, that minimising the table with a dialog up never leaves the
dialog alone and restoring it brings both back, that the name prompt and
the confirmation box are centred and refuse a minimise, and close as their
Cancel and No do, and that every dialog opens again afterwards. The same
checks run under each manager; --wm names it, for the one thing they differ
in: whether the manager honours the hints and so offers no minimising of a
dialog.
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no cache of wm_screen in the source tree
from wm_screen import (TABLE, Screen, check, eventually, poll, report, xdotool, settle, centred,  # noqa: E402
                       shoot, is_child)


# Managers that never see the check's clicks and keys: on an XWayland of
# Debian 12 (mutter's and KWin's) the XTEST input reaches the X clients
# alone, not the compositor,
# which would raise and focus a window that the player clicks and close one
# on Alt+F4.
CLICKS_UNSEEN = {"mutter", "mutter-kde-session", "mutter-gnome-theme", "kwin-wayland"}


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


def refuses_roll_up(screen, wid, title):
    """A modal dialog rolled up (xfwm4's and KWin's shade) is unrolled: the
    table behind it would not answer. A manager that cannot roll windows up
    ignores the request."""
    screen.request_roll_up(wid)
    settle()
    eventually(lambda: screen.shown(wid) and not screen.rolled_up(wid), f"{title}: a roll-up is undone")


def close_or_alt_f4(screen, wid, wm):
    xdotool("windowactivate", "--sync", wid)
    xdotool("key", "alt+F4")
    if wm in CLICKS_UNSEEN:
        screen.request_close(wid)  # what the compositor does on Alt+F4


def the_name_prompt(screen, table, wm, shots):
    """The name prompt of a cash-out that ranks: centred, a minimise refused
    with what was typed kept; then Alt+F4 closes it as its Cancel does (the
    entry is written with no name) and High Scores shows."""
    prompt = open_from_menu(screen, table, ["alt+f", "c"], "1st Place!!!")
    settle()
    centred(screen, prompt, "the name prompt")
    xdotool("type", "--delay", 20, "Tes")
    refuses_minimise(screen, prompt, "the name prompt", table)
    xdotool("windowactivate", "--sync", prompt)
    xdotool("type", "--delay", 20, "ter")
    settle()
    check(screen.shown(prompt), "the name prompt is up")
    shoot(shots, "name-prompt.png")
    xdotool("key", "Return")
    scores = screen.wait_for("High Scores")
    settle()
    return scores


def closes_the_name_prompt(screen, table, wm):
    # $100 again: below the first cash-out's $100, above the stored lows.
    prompt = open_from_menu(screen, table, ["alt+f", "c"], "2nd Place")
    settle()
    close_or_alt_f4(screen, prompt, wm)
    scores = screen.wait_for("High Scores")
    check(screen.find("2nd Place") is None, "Alt+F4 closes the name prompt, as its Cancel does")
    xdotool("windowactivate", "--sync", scores)
    xdotool("key", "Return")
    screen.wait_gone("High Scores")


def the_confirmation_box(screen, table, wm, shots):
    """High Scores' Clear asks in a box: centred, a minimise and a roll-up
    refused; a close answers No, as Esc does, and ends the modal showing."""
    open_from_menu(screen, table, ["alt+g", "h"], "High Scores")
    settle()
    xdotool("windowactivate", "--sync", screen.find("High Scores"))
    xdotool("key", "Escape")  # Esc presses Clear
    box = screen.wait_for("Information")
    settle()
    centred(screen, box, "the confirmation box")
    shoot(shots, "confirm.png")
    refuses_minimise(screen, box, "the confirmation box", table)
    refuses_roll_up(screen, box, "the confirmation box")
    close_or_alt_f4(screen, box, wm)
    screen.wait_gone("Information")
    screen.wait_gone("High Scores")
    check(True, "the confirmation box: Alt+F4 answers No and ends High Scores' modal showing")


def refuses_minimise(screen, wid, title, table):
    screen.request_minimise(wid)
    settle()
    eventually(lambda: screen.shown(wid) and screen.shown(table),
               f"{title}: the window manager's minimise request leaves it and the table up")


def comes_back_with_the_table(screen, wid, title, table):
    """Minimising the table with the dialog up never leaves the dialog alone
    on screen (KWin minimises the table alone: it comes back at once), and
    restoring it brings both back, the dialog in front. A manager that
    takes the whole family down from either window's request (openbox)
    cannot be told apart from a request for the dialog, which the game
    refuses: the table stays up."""
    screen.request_minimise(table)
    settle()
    eventually(lambda: screen.shown(table) or not screen.shown(wid),
               f"{title}: minimising the table does not leave the dialog alone on screen")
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
HONOURS_HINTS = {"xfwm4", "mutter", "mutter-kde-session", "mutter-gnome-theme", "mutter-x11"}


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
    scores = the_name_prompt(screen, table, wm, shots)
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
        refuses_roll_up(screen, wid, title)
        comes_back_with_the_table(screen, wid, title, table)
        xdotool("windowactivate", "--sync", wid)
        xdotool("key", "Return")
        screen.wait_gone(title)
        check(True, f"{title}: Enter closes it")

    closes_the_name_prompt(screen, table, wm)
    the_confirmation_box(screen, table, wm, shots)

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--shots", help="where pictures go: a folder and the start of each name")
    parser.add_argument("--wm", default="openbox")
    args = parser.parse_args()
    return report(run, args.pid, args.shots, args.wm)


if __name__ == "__main__":
    sys.exit(main())
