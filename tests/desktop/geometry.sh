#!/usr/bin/env bash
# The main window and Settings on a scaled desktop (Xft.dpi 144, everything 1.5 times as large), on
# a 1600x1000 and a 1920x1080 screen: each window, with the frame a window manager draws around it,
# lies wholly on the screen, and its least size with that frame fits the screen, so it can be made
# smaller and still be seen whole. Read from the X server (xwininfo, xprop), resized with xdotool.
# Settings, there and on a 1366x768 screen at Xft.dpi 120, takes the screen's height when its pane
# needs it, shows its pane buttons and title whole, and the wheel over the pane, past the pane's
# end, moves none of them: only the pane scrolls (read over AT-SPI).
# Usage: geometry.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where the window manager asked for or the X tools are not there.
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data, the logs and the screenshots}"
MANAGER="${3:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
CHECK="desktop geometry"

fail() {
  echo "desktop geometry: FAILED: $*" >&2
  if declare -F program_output >/dev/null; then program_output >&2; fi
  exit 1
}
# shellcheck source=display.sh
source "$HERE/display.sh"

for tool in Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done
need xwininfo xprop
[ -z "$MANAGER" ] || need "$MANAGER"
# The system's Python, which holds the AT-SPI bindings whatever Python comes first on the path.
PYTHON=/usr/bin/python3
need_atspi "$PYTHON"

# A session bus of its own: the program's single-instance check asks it for an earlier Lorvane.
on_own_bus "$@"
unset LORVANE_DEVELOPER_TOKEN LORVANE_MUSIC_USER_TOKEN LORVANE_CLOUD_FOLDER LORVANE_DEMO_LIBRARY_SONGS
unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

stop_all() {
  stop_started
  if [ -n "$xvfb_pid" ]; then wait "$xvfb_pid" 2>/dev/null || true; fi
  lorvane_pid="" manager_pid="" xvfb_pid=""
}
trap stop_all EXIT

screen_width=0 screen_height=0

# The window named NAME, shown.
window_named() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
shows() { [ -n "$(window_named "$1")" ]; }

# Sets x y width height (the client's, on the screen), frame (left right top bottom, 0 0 0 0
# without a window manager) and least (the program's least width and height) for window ID.
read_window() {
  local hints left right top bottom
  read -r x y width height left right top bottom < <(window_place "$1")
  frame=("$left" "$right" "$top" "$bottom")
  hints="$(xprop -id "$1" WM_NORMAL_HINTS)"
  if [[ "$hints" =~ minimum\ size:\ ([0-9]+)\ by\ ([0-9]+) ]]; then
    least=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
  else
    least=(0 0)
  fi
}
describe() {
  echo "client ${width}x${height}+${x}+${y}, frame ${frame[*]} (left right top bottom), least ${least[0]}x${least[1]}"
}
# Whether window ID, frame and all, lies on the screen.
frame_on_screen() {
  read_window "$1"
  [ $((x - frame[0])) -ge 0 ] && [ $((y - frame[2])) -ge 0 ] &&
    [ $((x + width + frame[1])) -le "$screen_width" ] && [ $((y + height + frame[3])) -le "$screen_height" ]
}
# Whether window ID, its frame and its least size read the same twice, half a second apart: the
# program has answered the last change (a menu bar made after the first frame, a resize).
settled() {
  local before
  read_window "$1"
  before="$(describe)"
  sleep 0.5
  read_window "$1"
  [ "$before" = "$(describe)" ]
}
# Whether window ID is WIDTH by HEIGHT.
sized() {
  read_window "$1"
  [ "$width" -eq "$2" ] && [ "$height" -eq "$3" ]
}

# wait_window SECONDS WHAT ID COMMAND...: wait_for, whose failure tells where window ID is then.
wait_window() {
  local seconds="$1" what="$2" id="$3"; shift 3
  if ! (wait_for "$seconds" "$what" "$@") 2>/dev/null; then
    read_window "$id"
    fail "$what (not within ${seconds}s): $(describe)"
  fi
}

# check_window NAME ID SMALLER: the frame on the screen, the least size with its frame inside the
# screen, and a resize SMALLER pixels lower than the window is that the window takes and keeps.
check_window() {
  local name="$1" id="$2" smaller="$3"
  wait_window 20 "$name settles" "$id" settled "$id"
  wait_window 20 "$name's frame lies on the ${screen_width}x${screen_height} screen" "$id" frame_on_screen "$id"
  read_window "$id"
  echo "desktop geometry: $name at ${screen_width}x${screen_height}: $(describe)"
  [ $((least[0] + frame[0] + frame[1])) -le "$screen_width" ] && [ $((least[1] + frame[2] + frame[3])) -le "$screen_height" ] ||
    fail "$name's least size with its frame does not fit the ${screen_width}x${screen_height} screen: $(describe)"
  local lower=$((height - smaller)) wide="$width"
  [ "$lower" -ge "${least[1]}" ] || lower="${least[1]}"
  xdotool windowsize "$id" "$wide" "$lower"
  wait_window 10 "$name takes a lower size, ${wide}x${lower}" "$id" sized "$id" "$wide" "$lower"
  wait_window 20 "$name settles at the lower size" "$id" settled "$id"
  wait_window 1 "$name keeps the lower size, ${wide}x${lower}" "$id" sized "$id" "$wide" "$lower"
  wait_window 10 "$name's frame stays on the screen at the lower size" "$id" frame_on_screen "$id"
}

reader() { "$PYTHON" "$HERE/atspi.py" "$lorvane_pid" "$@"; }
# Where Settings and its fixed parts lie as a reader reads them, "x y width height" a line: the
# window first, then each pane button and the pane's title.
settings_parts() {
  # (The window's own role is the toggles check's business.)
  { reader where Settings frame; reader where Settings filler; } | awk 'NR == 1'
  local name
  for name in General "Apple Music" Data Storage; do reader where "$name" "push button"; done
  # The pane button's own label, then the title above the pane (a label of the pane itself, which
  # scrolls, comes after them).
  reader where "Apple Music" label | awk 'NR <= 2'
}
# check_settings_whole ID: the pane buttons and the title lie inside the window, and the wheel over
# the pane, turned well past the pane's end, leaves them where they were.
check_settings_whole() {
  local id="$1" before after
  before="$(settings_parts)"
  [ "$(wc -l <<<"$before")" -ge 6 ] || fail "a reader does not find Settings' pane buttons and title: $before"
  awk 'NR == 1 { x = $1; y = $2; r = $1 + $3; b = $2 + $4; next }
       $1 < x || $2 < y || $1 + $3 > r || $2 + $4 > b { bad = 1 } END { exit bad }' <<<"$before" ||
    fail "a pane button or the title lies outside Settings (window first): $(tr '\n' ';' <<<"$before")"
  read_window "$id"
  xdotool mousemove "$(( x + width * 3 / 4 ))" "$(( y + height * 2 / 3 ))"
  # Forty notches from one xdotool, a steady 50 ms apart, rather than forty of its starts; the
  # last is given a second to be taken.
  xdotool click --repeat 40 --delay 50 5
  sleep 1
  after="$(settings_parts)"
  [ "$before" = "$after" ] ||
    fail "the wheel over the pane moved Settings' pane buttons or title: $(tr '\n' ';' <<<"$before") then $(tr '\n' ';' <<<"$after")"
}

# One screen: a display of that size at that dpi (144 unless given), the manager, the program, its
# window (unless the third argument is "settings") and Settings.
check_screen() {
  local size="$1" dpi="${2:-144}" only="${3:-}"
  screen_width="${size%x*}" screen_height="${size#*x}"
  start_display "$size"
  # What `xrdb -merge` would write: Qt reads the font DPI from the root window's resources.
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi
"
  [ -z "$MANAGER" ] || start_manager "$MANAGER" "$WORK/$MANAGER-$size.log"
  "$LORVANE" --data-root "$WORK/data-$size" --log "$WORK/lorvane-$size.log" >>"$WORK/lorvane.out" 2>&1 &
  lorvane_pid=$!
  wait_for 30 "the main window maps" shows Lorvane
  local status=0
  reader ready || status=$?
  [ "$status" -ne 77 ] || cannot_run "the program never showed on the accessibility bus"
  [ "$status" -eq 0 ] || fail "the accessibility bus could not be read"
  local main
  main="$(window_named Lorvane)"
  # Down to its least height: a screen shorter still, or a taller panel, leaves it that much.
  if [ "$only" = settings ]; then
    wait_window 20 "the main window settles" "$main" settled "$main"
  else
    check_window "the main window" "$main" 1000
  fi

  if [ -n "$MANAGER" ]; then xdotool windowactivate --sync "$main"; else xdotool windowfocus --sync "$main"; fi
  xdotool key ctrl+comma
  wait_for 20 "Settings opens" shows Settings
  local settings
  settings="$(window_named Settings)"
  wait_window 20 "Settings lies on the screen" "$settings" frame_on_screen "$settings"
  read_window "$settings"
  local first_height="$height"
  # A taller pane than General: the window grows, as far as the screen lets it.
  if [ -n "$MANAGER" ]; then xdotool windowactivate --sync "$settings"; else xdotool windowfocus --sync "$settings"; fi
  xdotool key Tab Tab space
  grown() { read_window "$settings"; [ "$height" -gt "$first_height" ]; }
  wait_window 20 "Settings grows for a taller pane than General (${first_height} high)" "$settings" grown
  # The tallest pane, chosen as a reader would.
  reader act "Apple Music" Settings "push button" || fail "a reader cannot choose the Apple Music pane"
  wait_window 20 "Settings settles" "$settings" settled "$settings"
  reader dump >"$WORK/settings-$size.txt" || true
  check_settings_whole "$settings"
  # A pane that scrolls (a scroll bar shows in Settings) is one the window could not hold: the
  # window then takes the screen's whole height, frame and all, short of the pixels rounding to
  # points costs.
  read_window "$settings"
  local pane_scrolls=no
  if reader read "" Settings "scroll bar" >/dev/null 2>&1; then pane_scrolls=yes; fi
  echo "desktop geometry: Settings on the Apple Music pane at ${screen_width}x${screen_height}, Xft.dpi $dpi: $(describe), the pane scrolls: $pane_scrolls"
  [ "$pane_scrolls" = no ] || [ $((height + frame[2] + frame[3])) -ge $((screen_height - 4)) ] ||
    fail "Settings stops short of the ${screen_width}x${screen_height} screen's height while its pane scrolls: $(describe)"
  check_window "Settings" "$settings" 200
  check_settings_whole "$settings"
  if command -v import >/dev/null; then import -window root "$WORK/screen-$size.png" 2>/dev/null || true; fi
  stop_all
}

# Each screen on a session bus of its own: the accessibility bus a first program starts belongs to
# its display, and once that display is gone a program on the next one never maps its window.
if [ -n "${LORVANE_GEOMETRY_SCREEN:-}" ]; then
  # shellcheck disable=SC2086
  check_screen $LORVANE_GEOMETRY_SCREEN
  exit 0
fi
echo "desktop geometry: ${MANAGER:-no window manager}, folder $WORK"
# The main window's least size (960 by 640 points) is taller than the last screen at 120 dpi.
for screen in "1600x1000" "1920x1080" "1366x768 120 settings"; do
  LORVANE_GEOMETRY_SCREEN="$screen" dbus-run-session -- bash "$0" "$@" || exit $?
done
echo "desktop geometry: passed"
