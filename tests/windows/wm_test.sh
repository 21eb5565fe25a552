#!/usr/bin/env bash
# Plays the game's windows under a real window manager, on a display of the
# check's own, with a store of its own; wm_check.py drives the game with
# xdotool and reads the X server's stacking order, frames and hints.
#
# Usage: wm_test.sh WM PELLOWAY REGISTRY_TOOL CHECK_SCRIPT [SHOTS]
#   WM is one of
#     openbox, xfwm4   on Xvfb
#     mutter           GNOME's compositor, headless, the game on its XWayland
#     mutter-kde-session
#                      the same, in a session that names itself Wayland and
#                      not GNOME: where Qt would pick its Wayland plugin if
#                      installed (skipped without it); then also the game
#                      with no X display, on Wayland
#     mutter-x11       GNOME's manager on Xvfb, for pictures of its frames
#                      (a headless Wayland screen cannot be read from X)
#     mutter-gnome-theme
#                      mutter in a GNOME session, where Qt takes GNOME's
#                      platform theme (skipped without qt6-gtk-platformtheme)
#     kwin-x11         KDE's KWin on Xvfb
#     kwin-wayland     KWin's compositor, headless, the game on its XWayland:
#                      a copy of kwin_wayland, which carries a file capability
#                      that keeps it from starting here
#   SHOTS, if given, is where pictures of the whole screen go: a folder and
#   the start of each file's name.
# Exit status: 0 passed, 1 failed, 77 skipped (a needed program is missing).
set -u

# shellcheck source=../support/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"

[[ $# -ge 4 ]] || fail "usage: $0 WM PELLOWAY REGISTRY_TOOL CHECK_SCRIPT [SHOTS]"
wm=$1
pelloway=$2
registry_tool=$3
check=$4
shots=${5:-}
[[ -x $pelloway ]] || fail "the game is not built: $pelloway"
[[ -x $registry_tool ]] || fail "the registry tool is not built: $registry_tool"

# Waits until a manager has taken the screen: a window mapped while the
# manager is still starting may never be framed.
wait_for_manager() {
    local manager=$1
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$manager" 2>/dev/null || fail "$wm did not start"
        sleep 0.1
    done
    fail "$wm took no hold of the screen within 20 s"
}

# Starts the game and runs the check on it.
play() {
    "$pelloway" >"$work/pelloway.log" 2>&1 &
    game=$!
    started+=("$game")
    /usr/bin/python3 "$check" --wm "$wm" --pid "$game" ${shots:+--shots "$shots"}
}

if [[ -n ${PELLOWAY_INSIDE_COMPOSITOR:-} ]]; then
    # Inside the compositor, in the session of the outer run, which ends
    # it and removes its folder.
    work=$PELLOWAY_INSIDE_COMPOSITOR
    started=()
    [[ -n ${DISPLAY:-} && -n ${WAYLAND_DISPLAY:-} ]] || {
        echo 1 >"$work/status"
        echo "FAIL: $wm gave no DISPLAY and WAYLAND_DISPLAY" >"$work/check.log"
        exit 1
    }
    status=0
    {
        wait_for_manager "$PPID"
        play
    } >"$work/check.log" 2>&1 || status=$?
    if ((status == 0)) && [[ $wm == mutter-kde-session ]]; then
        # With no X display the game comes up on Wayland and stays up.
        (unset DISPLAY && exec "$pelloway") >"$work/pelloway-wayland.log" 2>&1 &
        native=$!
        sleep 3
        if kill -0 "$native" 2>/dev/null; then
            echo "ok: with no X display the game comes up on Wayland and stays up" >>"$work/check.log"
            kill "$native"
        else
            echo "FAIL: with no X display the game did not stay up on Wayland:" >>"$work/check.log"
            cat "$work/pelloway-wayland.log" >>"$work/check.log"
            status=1
        fi
    fi
    # The game's log, for a failure.
    ((status == 0)) || { echo "---- pelloway.log ----" && tail -n 40 "$work/pelloway.log"; } >>"$work/check.log" 2>/dev/null
    echo "$status" >"$work/status"
    exit "$status"
fi

# What each manager's check needs; without it the check is skipped.
without="no check under $wm"
case $wm in
openbox) need openbox openbox "$without" ;;
xfwm4) need xfwm4 xfwm4 "$without" ;;
mutter | mutter-kde-session | mutter-gnome-theme)
    need mutter mutter "$without"
    need Xwayland xwayland "$without"
    need dbus-run-session dbus "$without"
    ;;
mutter-x11) need mutter mutter "$without" ;;
kwin-x11)
    need kwin_x11 kwin-x11 "$without"
    need dbus-run-session dbus "$without"
    ;;
kwin-wayland)
    need kwin_wayland kwin-wayland "$without"
    need Xwayland xwayland "$without"
    need dbus-run-session dbus "$without"
    ;;
*) fail "unknown window manager: $wm" ;;
esac
# Qt 6.4 and 6.8 ship the Wayland plugins libqwayland-egl.so and
# libqwayland-generic.so, Qt 6.11 one libqwayland.so.
if [[ $wm == mutter-kde-session ]] && ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland*.so" >/dev/null; then
    skip "Qt's Wayland plugin is not installed (Debian package qt6-wayland): Qt picks X11 by itself, as the mutter check shows"
fi
if [[ $wm == mutter-gnome-theme ]] && ! compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null; then
    skip "GNOME's Qt platform theme is not installed (Debian package qt6-gtk-platformtheme)"
fi
[[ $wm == mutter* && $wm != mutter-x11 || $wm == kwin-wayland ]] || need Xvfb xvfb "$without"
need xdotool xdotool "$without"
need xprop x11-utils "$without"
need_xlib
if [[ -n $shots ]]; then
    need import imagemagick "$without"
fi

begin_session "wm-$wm"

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

# The game picks its platform itself, as a player starts it.
unset QT_QPA_PLATFORM

# The compositors run the rest of this script inside their session, with
# DISPLAY on their XWayland and WAYLAND_DISPLAY set, and end with it.
case $wm in
mutter | mutter-kde-session | mutter-gnome-theme | kwin-wayland)
    case $wm in
    mutter-kde-session) export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE ;;
    mutter-gnome-theme) export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME ;;
    kwin-wayland) export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE ;;
    *) unset XDG_SESSION_TYPE XDG_CURRENT_DESKTOP ;;
    esac
    unset DISPLAY
    export PELLOWAY_INSIDE_COMPOSITOR=$work
    if [[ $wm == kwin-wayland ]]; then
        # The session is one command: this script again, with its arguments.
        printf '#!/bin/bash\nexec bash %q' "${BASH_SOURCE[0]}" >"$work/session.sh"
        printf ' %q' "$@" >>"$work/session.sh"
        chmod +x "$work/session.sh"
        cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
        dbus-run-session -- "$work/kwin_wayland" --virtual --xwayland --width 1024 --height 768 \
            --no-lockscreen --no-global-shortcuts --exit-with-session "$work/session.sh" >"$work/kwin.log" 2>&1 &
    else
        dbus-run-session -- mutter --headless --wayland --virtual-monitor 1024x768 -- \
            bash "${BASH_SOURCE[0]}" "$@" >"$work/mutter.log" 2>&1 &
    fi
    started+=($!)
    wait "${started[-1]}"
    [[ -f $work/status ]] || fail "$wm ended before the check did (see its log)"
    cat "$work/check.log"
    exit "$(cat "$work/status")"
    ;;
esac

start_xvfb
case $wm in
openbox) openbox >"$work/openbox.log" 2>&1 & ;;
# No compositing: Xvfb has no GL worth using, and it changes nothing here.
xfwm4) xfwm4 --compositor=off >"$work/xfwm4.log" 2>&1 & ;;
mutter-x11) dbus-run-session -- mutter --x11 --replace >"$work/mutter.log" 2>&1 & ;;
kwin-x11)
    # KWin 6 takes its shortcuts, Alt+F4 among them, from the global
    # shortcut daemon, which a Plasma session starts beforehand (the bus
    # cannot start it); KWin 5 starts its own through the bus.
    daemon=$(compgen -G "/usr/lib/*/libexec/kglobalacceld" | head -n 1)
    # shellcheck disable=SC2016 # the inner shell expands them
    dbus-run-session -- bash -c '
        if [[ -n $1 ]]; then
            "$1" &
            for _ in $(seq 100); do
                dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
                    org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel 2>/dev/null |
                    grep -q "boolean true" && break
                sleep 0.1
            done
        fi
        exec kwin_x11 --replace' bash "$daemon" >"$work/kwin.log" 2>&1 &
    ;;
esac
started+=($!)
wait_for_manager "${started[-1]}"
play
