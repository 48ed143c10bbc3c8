#!/usr/bin/env bash
# A Settings switch whose change the settings file refuses, in the real window read over AT-SPI:
# with a folder standing where the settings file goes, the reader's toggle of a switch leaves it
# reading unchecked, and the alert that tells it stands over Settings (its transient window is
# Settings, the main window stays under Settings) and names the setting and what was refused; its
# OK leaves Settings where it was. Each reading is printed.
# Usage: refused.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
# shellcheck source=refusal.sh
source "$HERE/refusal.sh"
need xprop xwininfo
settings_window() { xdotool search --onlyvisible --name '^Settings$' | head -n 1; }
settings_shows() { [ -n "$(settings_window)" ]; }
hex() { printf '0x%x' "$1"; }
# The window the alert is transient for, as the window manager reads it.
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' | head -n 1; }
# Whether the window named by the first id stands above the one named by the second: the window
# manager's stacking list under a window manager, the root's children (bottom first) without one.
above() {
  local order
  if [ -n "$MANAGER" ]; then
    order="$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tr '\n' ' ')"
  else
    order="$(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | tr -d ' ' | tac | tr '\n' ' ')"
  fi
  local upper lower
  upper="$(awk -v w="$(hex "$1")" '{ for (i = 1; i <= NF; i++) if ($i == w) print i }' <<<"$order")"
  lower="$(awk -v w="$(hex "$2")" '{ for (i = 1; i <= NF; i++) if ($i == w) print i }' <<<"$order")"
  [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}
switch="Contribute to Apple Music listening history"

start
wait_for 60 "the demo library's import ends" import_ended
main="$(main_window)"
xdotool key ctrl+comma
wait_for 10 "Ctrl+, opens Settings" settings_shows
settings="$(settings_window)"
reader press "Apple Music" "push button" || fail "the Apple Music pane cannot be chosen"
# The pane comes in the window's next turns, which a loaded machine may hold back.
switch_reads() { reader read "$switch" "Settings" "check box" >/dev/null 2>&1; }
wait_for 10 "$switch reads as a switch in the Apple Music pane" switch_reads
before="$(reader read "$switch" "Settings" "check box")" || fail "$switch does not read as a switch"
[[ "$before" != *checked* ]] || fail "$switch reads checked before its toggle: $before"

# The settings file cannot be written: a folder stands where it goes.
suite="$(find "$WORK/data" -name 'org.lorvane.Lorvane.json' -type f | head -n 1)"
[ -n "$suite" ] || fail "no settings file under $WORK/data"
mv "$suite" "$suite.kept"
mkdir "$suite"

reader act "$switch" "Settings" "check box" || fail "$switch has no action a reader can do"
wait_for 10 "the refusal's alert shows" alert_shows
shot refused
alerts="$(alert_windows)"
[ "$(wc -l <<<"$alerts")" -eq 1 ] || fail "more than one alert shows: $alerts"
alert="$alerts"
echo "$CHECK: ${MANAGER:-bare}: the alert is transient for $(transient_for "$alert"), Settings is $(hex "$settings"), the main window $(hex "$main")"
[ "$(transient_for "$alert")" = "$(hex "$settings")" ] || fail "the alert stands over $(transient_for "$alert"), not over Settings $(hex "$settings")"
above "$settings" "$main" || fail "the main window was raised over Settings"
if [ -n "$MANAGER" ]; then
  active="$(xdotool getactivewindow)"
  [ "$active" = "$alert" ] || fail "the active window is $(hex "$active"), not the alert $(hex "$alert")"
fi
refusal_told "$switch"
settings_shows || fail "Settings went with the alert"
above "$settings" "$main" || fail "the main window stands over Settings after the alert"
shot told
echo "$CHECK: passed"
