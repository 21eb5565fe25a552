# shellcheck shell=bash
# Sourced by the checks that drive the real game on Xvfb. begin_session makes
# their work folder "$work" and sets the traps; they append each process they
# start to the array "started" and keep their logs in "$work". When the check
# ends, every process is ended, children first and the last started first,
# the tail of each log is shown if the check failed, and "$work" is removed.
# Exit status: 0 passed, 1 failed, 77 skipped (ctest's "skipped").

skip() {
    echo "SKIP: $*" >&2
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Skips the check without PROGRAM, naming its Debian PACKAGE and, if given,
# what is not checked for want of it.
need() {
    command -v "$1" >/dev/null || skip "$1 is not installed (Debian package $2)${3:+: $3}"
}
# Skips the check without python3-xlib, through which the checks speak X.
need_xlib() {
    /usr/bin/python3 -c "import Xlib.display" 2>/dev/null || skip "python3-xlib is not installed"
}

# Ends a process and everything it started, children first, by their ids.
kill_tree() {
    local pid=$1 child
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
        kill_tree "$child"
    done
    kill "$pid" 2>/dev/null
}

end_started_processes() {
    local status=$1 pid index log
    for ((index = ${#started[@]} - 1; index >= 0; index--)); do
        kill_tree "${started[index]}"
    done
    # Give them a moment, then make sure.
    for pid in "${started[@]}"; do
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
    done
    if [[ $status -ne 0 && $status -ne 77 ]]; then
        for log in "$work"/*.log; do
            [[ -s $log ]] || continue
            echo "---- $(basename "$log") ----" >&2
            tail -n 40 "$log" >&2
        done
    fi
    rm -rf "$work"
}

# shellcheck disable=SC2317 # called by the trap below
end_session() {
    local status=$?
    end_started_processes "$status"
    exit "$status"
}

# begin_session NAME: a fresh "$work" named after NAME, an empty "started",
# and the traps that end the session.
begin_session() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/pelloway-$1.XXXXXX") || fail "no temporary folder"
    started=()
    trap end_session EXIT
    trap 'exit 1' INT TERM HUP
}

# A home, configuration and runtime folder of the session's own under
# "$work", and none of the desktop's buses, so the game touches nothing of
# the caller's.
use_private_home() {
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY SESSION_MANAGER
}

# Starts Xvfb on a display nobody uses and exports DISPLAY for it. The
# displays from 100 on: a compositor's XWayland takes the lowest free one,
# and where both start at once it may take the socket of the one Xvfb
# names, which then answers nobody.
start_xvfb() {
    local display='' number
    for ((number = 100 + RANDOM % 100; number < 300; number++)); do
        [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
        Xvfb ":$number" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        started+=($!)
        for _ in $(seq 200); do
            display=$(tr -dc '0-9' <"$work/display")
            [[ -n $display ]] && break
            kill -0 "${started[-1]}" 2>/dev/null || break
            sleep 0.1
        done
        [[ -n $display ]] && break
    done
    [[ -n $display ]] || fail "Xvfb did not start on any display from 100 to 299 (see xvfb.log)"
    export DISPLAY=:$display
}
