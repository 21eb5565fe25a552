#!/usr/bin/env python3
"""Reads and drives the running game's table over AT-SPI, as a screen reader.

--wait-bus SECONDS  waits until the session bus answers for the AT-SPI bus.
--pid PID           finds the game with that process id, checks its table,
                    deals, pulls back bet 1, and checks what the table says.
Every wait polls until its condition holds or its time runs out.
"""

import argparse
import re
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

RANKS = "Ace|Two|Three|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King"
SUITS = "Clubs|Hearts|Spades|Diamonds"
CARD_NAME = re.compile(rf"^({RANKS}) of ({SUITS})$")
FACE_DOWN = "Card face down"
POLL_SECONDS = 0.2


class CheckFailed(Exception):
    pass


def poll(what, timeout, probe):
    """Calls probe until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except GLib.Error as error:  # the game may be busy or still starting
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error.message})" if last_error else ""
            raise CheckFailed(f"{what}: not so after {timeout} s{detail}")
        time.sleep(POLL_SECONDS)


def wait_bus(timeout):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def address():
        reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 1000, None)
        return reply.unpack()[0]

    print("accessibility bus at", poll("the accessibility bus answers", timeout, address))


# ---- reading the tree -------------------------------------------------------

def fresh(node):
    # Nothing read before an action may be trusted after it.
    node.clear_cache()
    return node


def name(node):
    return fresh(node).get_name() or ""


def role(node):
    return fresh(node).get_role()


def states(node):
    return fresh(node).get_state_set()


def enabled(node):
    return states(node).contains(Atspi.StateType.ENABLED)


def showing(node):
    return states(node).contains(Atspi.StateType.SHOWING)


def descendants(node):
    found = []
    for index in range(fresh(node).get_child_count()):
        child = node.get_child_at_index(index)
        if child is None:
            continue
        found.append(child)
        found.extend(descendants(child))
    return found


def offers(node, interface):
    return interface in fresh(node).get_interfaces()


def text_of(node):
    if not offers(node, "Text"):
        raise CheckFailed(f"{name(node)!r} offers no text")
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def find(nodes, wanted_role, wanted_name):
    matches = [n for n in nodes if role(n) == wanted_role and name(n) == wanted_name]
    if len(matches) != 1:
        raise CheckFailed(f"expected one {wanted_role.value_nick} named {wanted_name!r}, found {len(matches)}")
    return matches[0]


def position(node):
    extents = Atspi.Component.get_extents(fresh(node), Atspi.CoordType.WINDOW)
    return (extents.y, extents.x)


def press(node):
    if not offers(node, "Action"):
        raise CheckFailed(f"{name(node)!r} offers no actions")
    with warnings.catch_warnings():
        # Its replacement, atspi_action_get_name, is missing from the bindings.
        warnings.simplefilter("ignore", DeprecationWarning)
        names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    for index, action_name in enumerate(names):
        if action_name.lower() == "press":
            print(f"pressing {name(node)!r}")
            Atspi.Action.do_action(node, index)
            return
    raise CheckFailed(f"{name(node)!r} cannot be pressed; its actions are {names}")


def check(condition, message):
    if not condition:
        raise CheckFailed(message)
    print("ok:", message)


# ---- the table ----------------------------------------------------------------

def find_game(pid, timeout):
    def window():
        desktop = Atspi.get_desktop(0)
        for index in range(fresh(desktop).get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is None or app.get_process_id() != pid:
                continue
            for frame_index in range(fresh(app).get_child_count()):
                frame = app.get_child_at_index(frame_index)
                if frame is not None and role(frame) == Atspi.Role.FRAME and name(frame) == "Pelloway for 95":
                    return frame
        return None

    return poll(f"the game (process {pid}) shows its window on the accessibility bus", timeout, window)


def cards(nodes):
    images = [n for n in nodes if role(n) == Atspi.Role.IMAGE and name(n)]
    # The dealer's two cards lie above the player's three, each row left to right.
    return sorted(images, key=position)


def check_table(pid, timeout):
    window = find_game(pid, timeout)
    check(True, "the window 'Pelloway for 95' is on the bus")

    # The table fills in as the window comes up: wait for the last of it.
    seen = []

    def whole_table():
        nodes = descendants(window)
        seen[:] = [name(c) for c in cards(nodes)]
        return nodes if len(seen) == 5 else None

    try:
        nodes = poll("the five cards are on the bus", timeout, whole_table)
    except CheckFailed as failure:
        raise CheckFailed(f"{failure}; named pictures seen: {seen}") from None

    deal = find(nodes, Atspi.Role.PUSH_BUTTON, "Deal")
    check(enabled(deal), "the button 'Deal' is there and enabled")

    table_cards = cards(nodes)
    check([name(c) for c in table_cards] == [FACE_DOWN] * 5, "the five cards are named 'Card face down'")

    bets = [find(nodes, Atspi.Role.PUSH_BUTTON, f"Bet {n}") for n in (1, 2, 3)]
    check(not enabled(bets[0]) and not enabled(bets[1]), "'Bet 1' and 'Bet 2' are buttons, disabled at the start")
    check(enabled(bets[2]), "'Bet 3' is a button too")

    cash = find(nodes, Atspi.Role.LABEL, "Cash")
    check(text_of(cash) == "100", "the read-out 'Cash' shows 100")
    wagers = [n for n in nodes if role(n) == Atspi.Role.LABEL and name(n) == "$5"]
    check(len(wagers) == 3 and all(text_of(w) == "$5" for w in wagers), "the three wagers read '$5'")
    find(nodes, Atspi.Role.LABEL, "Wager:")
    find(nodes, Atspi.Role.LABEL, "PayOff")
    check(True, "the captions 'Wager:' and 'PayOff' are there")
    for arrow in ("Raise wager", "Lower wager"):
        find(nodes, Atspi.Role.PUSH_BUTTON, arrow)
    check(True, "the wager arrows are buttons")
    menus = {name(n) for n in nodes if role(n) == Atspi.Role.MENU_ITEM}
    check({"File", "Game", "Cards", "Help"} <= menus, f"the menu bar has its menus ({sorted(menus)})")
    holders = [n for n in nodes if role(n) == Atspi.Role.IMAGE and not name(n)]
    check(len(holders) == 3, "the three chip holders are unnamed pictures")

    # ---- deal ----
    press(deal)

    def player_cards_named():
        shown = [name(c) for c in cards(descendants(window))]
        return shown if len(shown) == 5 and all(CARD_NAME.match(n) for n in shown[2:]) else None

    shown = poll("the player's three cards show their faces", timeout, player_cards_named)
    check(shown[:2] == [FACE_DOWN] * 2, f"after the deal the dealer's cards stay down, the player has {shown[2:]}")
    poll("'Bet 1' becomes enabled", timeout, lambda: enabled(bets[0]))
    check(not enabled(bets[1]), "'Bet 1' may be pulled back, 'Bet 2' not yet")
    poll("the Deal button reads 'Stay on Bet 1'", timeout, lambda: name(deal) == "Stay on Bet 1")
    check(True, "the Deal button reads 'Stay on Bet 1'")
    status = find(descendants(window), Atspi.Role.LABEL, "Click on HighLighted Chip to Remove")
    check(showing(status), "the status line asks for a chip to remove")

    # ---- pull back bet 1 ----
    press(bets[0])
    poll("the Deal button reads 'Stay on Bet 2'", timeout, lambda: name(deal) == "Stay on Bet 2")
    check(True, "after pressing 'Bet 1' the Deal button reads 'Stay on Bet 2'")
    poll("'Bet 1' becomes disabled", timeout, lambda: not enabled(bets[0]))
    check(enabled(bets[1]), "'Bet 1' is pulled back and disabled; 'Bet 2' may be pulled back now")
    shown = [name(c) for c in cards(descendants(window))]
    check(shown[0] == FACE_DOWN and CARD_NAME.match(shown[1]), f"the dealer turns up one card: {shown[:2]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--wait-bus", type=float, metavar="SECONDS")
    parser.add_argument("--pid", type=int)
    parser.add_argument("--timeout", type=float, default=20)
    args = parser.parse_args()
    try:
        if args.wait_bus is not None:
            wait_bus(args.wait_bus)
        if args.pid is not None:
            check_table(args.pid, args.timeout)
    except CheckFailed as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
