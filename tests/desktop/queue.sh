#!/usr/bin/env bash
# A queue built without playing is kept: songs put in Up next from a song's menu ("Add to queue")
# and by a drop, nothing played, then Ctrl+Q and a start again show the same Up next; so does a
# kill -9 once the session write has settled. The built program on a display server and session
# bus of its own, worked with xdotool; screenshots in WORK_DIR/shots.
# Usage: queue.sh LORVANE_EXECUTABLE WORK_DIR
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data, the log and the screenshots}"
CHECK="desktop queue"

fail() {
  if [ -n "${xvfb_pid:-}" ]; then import -window root "$WORK/shots/failed.png" || true; fi
  echo "desktop queue: FAILED: $*" >&2
  if declare -F program_output >/dev/null; then program_output >&2; fi
  exit 1
}

for tool in Xvfb xdotool dbus-run-session import compare python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done

# shellcheck source=display.sh
source "$(cd "$(dirname "$0")" && pwd)/display.sh"
# Its own session bus, so that playerctl sees this Lorvane and no other player, and the single
# instance lock's hand-over never reaches a Lorvane the user runs.
on_own_bus "$@"
unset LORVANE_DEVELOPER_TOKEN LORVANE_MUSIC_USER_TOKEN LORVANE_CLOUD_FOLDER LORVANE_DEMO_LIBRARY_SONGS
export QT_QPA_PLATFORM=xcb

trap stop_started EXIT

start_display
echo "desktop queue: display $DISPLAY, folder $WORK"

window_gone() { [ -z "$(xdotool search --onlyvisible --name '^Lorvane$')" ]; }
logged() { [ "$(grep -c "$1" "$WORK/lorvane.log")" -ge "$2" ]; }

window=""
focus_window() {
  window="$(main_window)"
  xdotool windowfocus --sync "$window"
  eval "$(xdotool mousemove --window "$window" 0 0 sleep 0.1 getmouselocation --shell)"
  window_x="$X" window_y="$Y"
}
click_at() { pointer_to $((window_x + $1)) $((window_y + $2)); xdotool click "${3:-1}"; }
drawn_at() {
  local spread
  spread="$(import -window root -crop "32x16+$((window_x + $1))+$((window_y + $2))" -format '%[fx:standard_deviation]' info:)"
  awk -v spread="$spread" 'BEGIN { exit !(spread > 0.05) }'
}
region() { import -window root -crop "$4x$5+$((window_x + $2))+$((window_y + $3))" "$WORK/$1.png"; }
region_differs() {
  import -window root -crop "$4x$5+$((window_x + $2))+$((window_y + $3))" "$WORK/$1-now.png"
  local differing
  differing="$(compare -metric AE "$WORK/$1.png" "$WORK/$1-now.png" null: 2>&1)" || true
  [ "$differing" != "0" ]
}
region_same() { ! region_differs "$@"; }
drag_to() {
  local from_x="$1" from_y="$2" to_x="$3" to_y="$4" step
  pointer_to $((window_x + from_x)) $((window_y + from_y))
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    pointer_to $((window_x + from_x + (to_x - from_x) * step / 8)) \
      $((window_y + from_y + (to_y - from_y) * step / 8))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
}
# The pointer away from every row, so that no hover mark is in a crop.
park_pointer() { pointer_to $((window_x + 1200)) $((window_y + 120)); }

saved_count_is() { [ "$(saved_titles current | grep -vc '^current:')" -eq "$1" ]; }

up_next=(up-next 24 280 290 400)
# Up next chosen again on each look: a click right after the window maps may come before the
# sidebar takes it.
up_next_as_kept() {
  click_at 88 260
  park_pointer
  sleep 0.3
  region_same "${up_next[@]}"
}
open_up_next() {
  click_at 88 260
  sleep 0.5
  park_pointer
}

# The search for "copper garden": its one song's row is at song_row.
song_row=659
open_search() {
  focus_window
  xdotool key ctrl+f
  xdotool type --delay 20 "copper garden"
  xdotool key Return
  wait_for 10 "the search shows its first result" drawn_at 420 390
  wait_for 10 "the search shows its song" drawn_at 470 "$((song_row - 16))"
  sleep 1
}
# song_menu_add ROW_Y: "Add to queue", the first entry of the song's menu.
song_menu_add() {
  click_at 700 "$1" 3
  sleep 0.5
  xdotool key Down Return
  park_pointer
}
quit_and_wait() {
  xdotool key ctrl+q
  wait_for 5 "Ctrl+Q closes the window" window_gone
  wait_for 20 "Lorvane ends after Ctrl+Q" lorvane_ended
  local status=0
  wait "$lorvane_pid" || status=$?
  [ "$status" -eq 0 ] || fail "Lorvane ended with $status after Ctrl+Q"
}

# A fresh container, the demo's import, and the search's song.
start_lorvane
wait_for 30 "the window maps" window_maps
wait_for 60 "the demo library's import ends" import_ended
open_search
open_up_next
region "${up_next[@]}"
shot "album"

# "Add to queue" from the song's menu.
song_menu_add "$song_row"
wait_for 5 "the song added from its menu shows in Up next" region_differs "${up_next[@]}"
wait_for 5 "the queue built from the menu is saved" saved_count_is 1
shot "added-from-menu"

# The same song dropped on Up next's first row.
drag_to 700 "$song_row" 150 350
wait_for 5 "the drop into Up next is applied" logged "DragDrop: drag.drop.applied" 1
wait_for 5 "the dropped queue is saved" saved_count_is 2
park_pointer
sleep 0.5
shot "dropped"
saved_titles current | grep -q '^current:' && fail "nothing played, yet the saved queue has a current song"
titles_before="$(saved_titles current)"
region "${up_next[@]}"

# Ctrl+Q, nothing played, and a start again: the same Up next.
quit_and_wait
[ "$(saved_titles current)" = "$titles_before" ] || fail "the quit changed the saved queue: $(saved_titles current | tr '\n' ' ')"
start_lorvane
wait_for 30 "the window maps again" window_maps
focus_window
wait_for 15 "Up next shows the same queue after the restart" up_next_as_kept
shot "restarted"
grep -q "Saved queue unreadable" "$WORK/lorvane.log" && fail "the saved queue was not read back"

# One more from the menu, the write left to settle, then kill -9: the three songs come back.
open_search
open_up_next
region "${up_next[@]}"
song_menu_add "$song_row"
wait_for 5 "the third song shows in Up next" region_differs "${up_next[@]}"
wait_for 5 "the queue of three is saved" saved_count_is 3
sleep 1
region "${up_next[@]}"
shot "three"
kill -KILL "$lorvane_pid"
wait "$lorvane_pid" || true
lorvane_pid=""
start_lorvane
wait_for 30 "the window maps after the kill" window_maps
focus_window
wait_for 15 "Up next shows the three songs after the kill" up_next_as_kept
shot "after-kill"
saved_count_is 3 || fail "the start after the kill changed the saved queue: $(saved_titles current | tr '\n' ' ')"
quit_and_wait
echo "desktop queue: passed; screenshots in $WORK/shots"
