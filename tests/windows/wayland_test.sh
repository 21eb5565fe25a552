#!/usr/bin/env bash
# A modal dialog of the game on native Wayland (no X display) under KWin's
# compositor, headless: wayland_check.py has KWin close and minimise it, and
# the pay typed in it must then be saved by its OK; then KWin minimises the
# name prompt of a cash-out and the question of High Scores' Clear, and the
# name typed in the prompt must be saved by its OK and kept by the No.
#
# Usage: wayland_test.sh PELLOWAY REGISTRY_TOOL CHECK_SCRIPT
# Exit status: 0 passed, 1 failed, 77 skipped (a needed program is missing).
set -u

# shellcheck source=../support/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"

[[ $# -eq 3 ]] || fail "usage: $0 PELLOWAY REGISTRY_TOOL CHECK_SCRIPT"
pelloway=$1
registry_tool=$2
check=$3

if [[ -n ${PELLOWAY_INSIDE_KWIN:-} ]]; then
    # Inside the compositor's session, which the outer run ends.
    work=$PELLOWAY_INSIDE_KWIN
    started=()
    status=0
    {
        /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
        sleep 1
        (unset DISPLAY && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$pelloway") >"$work/pelloway.log" 2>&1 &
        game=$!
        /usr/bin/python3 "$check" --kwin-log "$work/kwin.log" || status=1
        kill "$game"
        wait "$game"
        if ((status == 0)); then
            "$registry_tool" export >"$work/store.txt"
            if grep -q '^"Pay1"=dword:00000007$' "$work/store.txt"; then
                echo "ok: OK saved the pay typed before the close and the minimise"
            else
                echo "FAIL: the store does not hold the pay typed"
                status=1
            fi
            if grep -q '^"Score1"="Ann {{100}}"$' "$work/store.txt"; then
                echo "ok: the name typed before the minimise was saved, and No kept it"
            else
                echo "FAIL: the store does not hold the name typed in first place"
                status=1
            fi
        fi
    } >"$work/check.log" 2>&1
    echo "$status" >"$work/status"
    exit "$status"
fi

without="no check of native Wayland"
need kwin_wayland kwin-wayland "$without"
need dbus-run-session dbus "$without"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null ||
    skip "Qt's Wayland plugin is not installed (Debian package qt6-wayland): $without"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi-bus-launcher is not installed (Debian package at-spi2-core)"
/usr/bin/python3 -c "import gi; gi.require_version('Atspi', '2.0')" 2>/dev/null ||
    skip "python3-gi with gir1.2-atspi-2.0 is not installed: $without"

begin_session wayland
use_private_home
# Ten low scores, so that a cash-out with $100 takes first place.
{
    printf 'REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Ombrel\\Pelloway]\n'
    pays=(1 2 3 5 8 11 50 100 200)
    for line in 1 2 3 4 5 6 7 8 9; do
        printf '"Pay%d"=dword:%08x\n' "$line" "${pays[line - 1]}"
    done
    for place in 1 2 3 4 5 6 7 8 9 10; do
        printf '"Score%d"="Low {{%d}}"\n' "$place" "$((10 - place))"
    done
} >"$work/store.reg"
"$registry_tool" import "$work/store.reg" >"$work/registry.log" 2>&1 || fail "the store could not be prepared"
unset QT_QPA_PLATFORM DISPLAY
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE PELLOWAY_INSIDE_KWIN=$work
# The session is one command: this script again, with its arguments. The
# copy of kwin_wayland carries no file capability, which keeps the
# original from starting here.
printf '#!/bin/bash\nexec bash %q' "${BASH_SOURCE[0]}" >"$work/session.sh"
printf ' %q' "$@" >>"$work/session.sh"
chmod +x "$work/session.sh"
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
QT_LOGGING_RULES="kwin_scripting=true" dbus-run-session -- "$work/kwin_wayland" --virtual --width 1024 --height 768 \
    --no-lockscreen --no-global-shortcuts --exit-with-session "$work/session.sh" >"$work/kwin.log" 2>&1 &
started+=($!)
wait "${started[-1]}"
[[ -f $work/status ]] || fail "kwin_wayland ended before the check did (see kwin.log)"
cat "$work/check.log"
exit "$(cat "$work/status")"
