#!/usr/bin/env bash
# Plays the first steps of a hand through the accessibility bus only, as a
# screen reader user would: a private session bus, the AT-SPI bus and its
# registry, Xvfb on a free display, then the real game with Qt's AT-SPI
# bridge switched on. atspi_table_check.py reads and drives the table.
#
# Usage: atspi_table_test.sh PELLOWAY CHECK_SCRIPT
# Exit status: 0 passed, 1 failed, 77 skipped (a needed program is missing).
set -u

# shellcheck source=../support/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"

[[ $# -ge 2 ]] || fail "usage: $0 PELLOWAY CHECK_SCRIPT"
pelloway=$1
check=$2
[[ -x $pelloway ]] || fail "the game is not built: $pelloway"
[[ -r $check ]] || fail "the check script is missing: $check"

# ---- what the test needs, or a clean skip ----------------------------------

need Xvfb xvfb
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (Debian package dbus-bin)"

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher \
    /usr/lib/x86_64-linux-gnu/at-spi-bus-launcher /usr/lib/at-spi2/at-spi-bus-launcher; do
    if [[ -x $candidate ]]; then
        launcher=$candidate
        break
    fi
done
[[ -n $launcher ]] || skip "at-spi-bus-launcher is not installed (Debian package at-spi2-core)"

registryd=
for candidate in /usr/libexec/at-spi2-registryd /usr/lib/at-spi2-core/at-spi2-registryd \
    /usr/lib/x86_64-linux-gnu/at-spi2-registryd /usr/lib/at-spi2/at-spi2-registryd; do
    if [[ -x $candidate ]]; then
        registryd=$candidate
        break
    fi
done
[[ -n $registryd ]] || skip "at-spi2-registryd is not installed (Debian package at-spi2-core)"

# The system's Python carries Debian's bindings; a Python of one's own
# (pyenv, venv) earlier on PATH usually does not.
python=
for candidate in /usr/bin/python3 "$(command -v python3 2>/dev/null)"; do
    [[ -n $candidate && -x $candidate ]] || continue
    if "$candidate" -c "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi, Gio" \
        >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[[ -n $python ]] || skip "no python3 with gi.repository Atspi (Debian packages python3-gi and gir1.2-atspi-2.0)"

# ---- a private session bus for everything below ----------------------------

if [[ -z ${PELLOWAY_ATSPI_INSIDE:-} ]]; then
    export PELLOWAY_ATSPI_INSIDE=1
    # No session of the desktop around this test may see or answer it.
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
    exec dbus-run-session -- bash "$0" "$@"
fi

begin_session atspi

# Fresh settings and store: no first-run leftovers of this machine's player.
export HOME=$work/home
export XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# ---- Xvfb on a display nobody uses ------------------------------------------

start_xvfb
echo "Xvfb on $DISPLAY"

# ---- the accessibility bus and its registry ---------------------------------

"$launcher" --launch-immediately >"$work/bus-launcher.log" 2>&1 &
started+=($!)
"$python" "$check" --wait-bus 20 || fail "the accessibility bus did not come up"
"$registryd" >"$work/registryd.log" 2>&1 &
started+=($!)

# ---- the game, with Qt's bridge to the bus switched on ----------------------

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$pelloway" >"$work/pelloway.log" 2>&1 &
game=$!
started+=("$game")

"$python" "$check" --pid "$game" --timeout 20
