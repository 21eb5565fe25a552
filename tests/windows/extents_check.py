#!/usr/bin/env python3
"""Announces frame extents for the running game's window, as a window
manager does, and reads where the window goes.

Runs with no window manager: this script stands in for one and sets
_NET_FRAME_EXTENTS on the window the way managers do, the border first and
the title bar later, with no configure of the window in between. After each
announcement the frame (the window grown by the extents) must be centred on
the screen. Then it frames the window at another size first, as a manager
that takes the size the window was made with does, and gives the window its
own size back: the frame must be centred at each step.
"""

import argparse
import sys

from Xlib import X, Xatom, display as xdisplay

sys.dont_write_bytecode = True  # no cache of wm_screen in the source tree
from wm_screen import TABLE, poll, report, until_centred  # noqa: E402


def find_window(d, title, timeout=20):
    root = d.screen().root
    name_atom, utf8 = d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING")

    def mapped_with_title():
        for window in root.query_tree().children:
            try:
                value = window.get_full_property(name_atom, utf8)
                if value and value.value.decode() == title and window.get_attributes().map_state == X.IsViewable:
                    return window
            except Exception:  # the window went away meanwhile
                continue
        return None

    return poll(f"the window {title!r} is up", timeout, mapped_with_title)


def centred_with(d, window, extents, what):
    """The frame that the extents describe around the window is centred."""
    left, right, top, bottom = extents

    def offset():
        g = window.get_geometry()
        s = d.screen()
        width, height = g.width + left + right, g.height + top + bottom
        return ((g.x - left + width / 2) - s.width_in_pixels / 2, (g.y - top + height / 2) - s.height_in_pixels / 2,
                f"the frame {width} x {height} at {g.x - left}, {g.y - top}")

    until_centred(offset, what)


def run():
    d = xdisplay.Display()
    window = find_window(d, TABLE)
    centred_with(d, window, (0, 0, 0, 0), "no frame announced")
    extents_atom = d.intern_atom("_NET_FRAME_EXTENTS")

    def announce(extents):
        # Left, right, top, bottom, as the property lists them.
        window.change_property(extents_atom, Xatom.CARDINAL, 32, list(extents))
        d.flush()

    for extents, what in [((1, 1, 1, 1), "a border announced"), ((3, 5, 27, 4), "then a title bar, uneven sides")]:
        announce(extents)
        centred_with(d, window, extents, what)

    own = window.get_geometry()
    window.configure(width=640, height=480)
    announce((2, 2, 20, 2))
    centred_with(d, window, (2, 2, 20, 2), "framed at another size")
    window.configure(width=own.width, height=own.height)
    d.flush()
    centred_with(d, window, (2, 2, 20, 2), "given its own size back")


def main():
    argparse.ArgumentParser().parse_args()
    return report(run)


if __name__ == "__main__":
    sys.exit(main())
