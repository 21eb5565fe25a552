#!/usr/bin/env bash
# Starts the real game on Xvfb as a launcher does for a desktop entry with
# StartupNotify=true, and checks that it ends the startup notification.
#
# Usage: startup_notify_test.sh PELLOWAY DESKTOP_ENTRY CHECK_SCRIPT
# Exit status: 0 passed, 1 failed, 77 skipped (a needed program is missing).
set -u

# shellcheck source=../support/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"

[[ $# -eq 3 ]] || fail "usage: $0 PELLOWAY DESKTOP_ENTRY CHECK_SCRIPT"
pelloway=$1
entry=$2
check=$3
[[ -x $pelloway ]] || fail "the game is not built: $pelloway"

need Xvfb xvfb
need_xlib

begin_session startup

use_private_home

start_xvfb

TMPDIR=$work /usr/bin/python3 "$check" "$pelloway" "$entry"
