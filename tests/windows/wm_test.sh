#!/usr/bin/env bash
# Plays the game's windows under a real window manager: Xvfb on a free
# display, openbox on it, then the real game with a store of its own.
# wm_check.py drives it with xdotool and reads the X server's stacking order
# and frames.
#
# Usage: wm_test.sh PELLOWAY REGISTRY_TOOL CHECK_SCRIPT [SCREENSHOT_DIR]
# Exit status: 0 passed, 1 failed, 77 skipped (a needed program is missing).
set -u

# shellcheck source=../support/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"

[[ $# -ge 3 ]] || fail "usage: $0 PELLOWAY REGISTRY_TOOL CHECK_SCRIPT [SCREENSHOT_DIR]"
pelloway=$1
registry_tool=$2
check=$3
shots=${4:-}
[[ -x $pelloway ]] || fail "the game is not built: $pelloway"
[[ -x $registry_tool ]] || fail "the registry tool is not built: $registry_tool"

command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (Debian package openbox)"
command -v xdotool >/dev/null || skip "xdotool is not installed (Debian package xdotool)"
/usr/bin/python3 -c "import Xlib.display" 2>/dev/null || skip "python3-xlib is not installed"
if [[ -n $shots ]]; then
    command -v import >/dev/null || skip "import is not installed (Debian package imagemagick)"
fi

begin_session wm

use_private_home

# Ten low scores, so that a cash-out with $100 takes first place, and pays
# longer than the edits take by typing.
{
    printf 'REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\n'
    pays=(1 2 3 000003e8 8 b 32 64 7fffffff)
    for line in 1 2 3 4 5 6 7 8 9; do
        printf '"Pay%d"=dword:%08x\n' "$line" "$((16#${pays[line - 1]}))"
    done
    for place in 1 2 3 4 5 6 7 8 9 10; do
        printf '"Score%d"="Low {{%d}}"\n' "$place" "$((10 - place))"
    done
} >"$work/store.reg"
"$registry_tool" import "$work/store.reg" >"$work/registry.log" 2>&1 || fail "the store could not be prepared"

start_xvfb

openbox >"$work/openbox.log" 2>&1 &
started+=($!)
# The game starts once the manager has taken the screen: a window mapped
# while the manager is still starting may never be framed.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "${started[-1]}" 2>/dev/null || fail "openbox did not start"
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox took no hold of the screen within 20 s"

QT_QPA_PLATFORM=xcb "$pelloway" >"$work/pelloway.log" 2>&1 &
game=$!
started+=("$game")

/usr/bin/python3 "$check" --pid "$game" ${shots:+--shots "$shots"}
