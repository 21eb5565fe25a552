#!/usr/bin/env bash
# Starts the real game on Xvfb with no window manager; extents_check.py
# announces frame extents for its window as a manager would and checks that
# the game centres the frame they describe.
#
# Usage: extents_test.sh PELLOWAY CHECK_SCRIPT
# Exit status: 0 passed, 1 failed, 77 skipped (a needed program is missing).
set -u

# shellcheck source=../support/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"

[[ $# -eq 2 ]] || fail "usage: $0 PELLOWAY CHECK_SCRIPT"
pelloway=$1
check=$2
[[ -x $pelloway ]] || fail "the game is not built: $pelloway"

need Xvfb xvfb
need_xlib

begin_session extents

use_private_home

start_xvfb

QT_QPA_PLATFORM=xcb "$pelloway" >"$work/pelloway.log" 2>&1 &
started+=($!)

/usr/bin/python3 "$check"
