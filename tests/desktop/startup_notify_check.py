#!/usr/bin/env python3
"""Checks that the game ends the launcher's startup notification.

Usage: startup_notify_check.py PELLOWAY DESKTOP_ENTRY

A launcher that reads StartupNotify=true from the desktop entry starts the
game with DESKTOP_STARTUP_ID set and shows a busy pointer until the game
sends "remove: ID=..." as _NET_STARTUP_INFO messages to the root window (the
freedesktop.org startup-notification protocol). This starts the game on the
display in DISPLAY with an id, listens on the root window, and passes when
the message for that id comes once the table window is on the screen.
"""
import os
import subprocess
import sys
import time

from Xlib import X, display

TIMEOUT_SECONDS = 30


def entry_says_startup_notify(path):
    with open(path, encoding="utf-8") as f:
        return "StartupNotify=true" in (line.strip() for line in f)


def viewable_table(d):
    """Whether a top-level window named "Pelloway for 95" is mapped."""
    for window in d.screen().root.query_tree().children:
        try:
            if window.get_wm_name() == "Pelloway for 95" and window.get_attributes().map_state == X.IsViewable:
                return True
        except Exception:  # a window that went away meanwhile
            continue
    return False


def main():
    pelloway, entry = sys.argv[1:]
    if not entry_says_startup_notify(entry):
        print(f"{entry} does not say StartupNotify=true")
        return 1
    d = display.Display()
    root = d.screen().root
    # Startup messages reach the clients that listen for property changes
    # on the root window.
    root.change_attributes(event_mask=X.PropertyChangeMask)
    begin = d.intern_atom("_NET_STARTUP_INFO_BEGIN")
    more = d.intern_atom("_NET_STARTUP_INFO")
    d.sync()

    startup_id = f"pelloway-check-{os.getpid()}_TIME{int(time.time())}"
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", DESKTOP_STARTUP_ID=startup_id)
    log = open(os.path.join(os.environ.get("TMPDIR", "/tmp"), f"pelloway-startup-{os.getpid()}.log"), "w+")
    game = subprocess.Popen([pelloway], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    try:
        pending = b""
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while time.monotonic() < deadline:
            if game.poll() is not None:
                log.seek(0)
                print(f"the game ended with {game.returncode} before it ended the startup:\n{log.read()}")
                return 1
            if not d.pending_events():
                time.sleep(0.02)
                continue
            event = d.next_event()
            if event.type != X.ClientMessage or event.client_type not in (begin, more):
                continue
            if event.client_type == begin:
                pending = b""
            pending += bytes(event.data[1])
            if b"\0" not in pending:
                continue
            message = pending.split(b"\0")[0].decode()
            pending = b""
            print(f"startup message: {message}")
            if message.startswith("remove:") and f"ID={startup_id}" in message:
                if not viewable_table(d):
                    print("the startup was ended before the table window was on the screen")
                    return 1
                print("the game ended the startup notification once its table was shown")
                return 0
        print(f"no \"remove: ID={startup_id}\" within {TIMEOUT_SECONDS} s")
        return 1
    finally:
        game.kill()
        game.wait()
        log.close()
        os.unlink(log.name)


if __name__ == "__main__":
    sys.exit(main())
