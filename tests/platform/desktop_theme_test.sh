#!/usr/bin/env bash
# Runs the boxes' theme tests under GNOME's Qt platform theme, which needs an
# X display (GTK opens one): Xvfb, and the theme as a GNOME desktop picks it.
#
# Usage: desktop_theme_test.sh PLATFORM_TEST
# Exit status: 0 passed, 1 failed, 77 skipped (a needed program is missing).
set -u

# shellcheck source=../support/xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"

[[ $# -eq 1 ]] || fail "usage: $0 PLATFORM_TEST"
need Xvfb xvfb
compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null ||
    skip "GNOME's Qt platform theme is not installed (Debian package qt6-gtk-platformtheme)"

begin_session theme
use_private_home
start_xvfb
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 PELLOWAY_DESKTOP_THEME=gtk3 "$1" --gtest_filter='DesktopThemeTest.*'
