#!/usr/bin/env bash
# The main road driven from a user's seat: the built program on a display server and session bus of
# its own, worked with xdotool keys and clicks and with playerctl, a screenshot after each step.
# Usage: road.sh LORVANE_EXECUTABLE WORK_DIR
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data, the log and the screenshots}"
CHECK="desktop road"

fail() {
  # The screen as the failure left it, once a display is up.
  if [ -n "${xvfb_pid:-}" ]; then import -window root "$WORK/shots/failed.png" || true; fi
  echo "desktop road: FAILED: $*" >&2
  if declare -F program_output >/dev/null; then program_output >&2; fi
  exit 1
}

# Everything the road needs is installed by the README's commands; a missing tool fails the road
# instead of skipping it, as a road that did not run proves nothing.
for tool in Xvfb xdotool playerctl dbus-run-session import; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done

# shellcheck source=display.sh
source "$(cd "$(dirname "$0")" && pwd)/display.sh"
# Its own session bus, so that playerctl sees this Lorvane and no other player, and the single
# instance lock's hand-over never reaches a Lorvane the user runs.
on_own_bus "$@"
# No Apple Music tokens: the demo, which never touches the network.
unset LORVANE_DEVELOPER_TOKEN LORVANE_MUSIC_USER_TOKEN LORVANE_CLOUD_FOLDER LORVANE_DEMO_LIBRARY_SONGS
# The test command runs everything else offscreen; this program is to meet a real display.
export QT_QPA_PLATFORM=xcb

follow_pid=""
cleanup() {
  if [ -n "$follow_pid" ] && kill -0 "$follow_pid" 2>/dev/null; then kill "$follow_pid"; fi
  stop_started
}
trap cleanup EXIT

start_display
echo "desktop road: display $DISPLAY, bus $DBUS_SESSION_BUS_ADDRESS, folder $WORK"
# LORVANE_ROAD_WM=openbox: the same road under a window manager, which frames, places and focuses
# the window itself; without one the program meets the display server alone.
if [ -n "${LORVANE_ROAD_WM:-}" ]; then
  start_manager "$LORVANE_ROAD_WM" "$WORK/wm.log"
  echo "desktop road: under $LORVANE_ROAD_WM"
fi

window_gone() { [ -z "$(xdotool search --onlyvisible --name '^(Lorvane|Settings)$')" ]; }
player_says() { [ "$(playerctl "$@" 2>/dev/null)" = "$expected" ]; }
title_is() { expected="$1"; player_says metadata title; }
status_is() { expected="$1"; player_says status; }

# Places in the window are offsets from its top left corner, read from the window itself.
window=""
focus_window() {
  window="$(main_window)"
  xdotool windowfocus --sync "$window"
  # Where the pointer lands at the window's own corner: getwindowgeometry counts a window
  # manager's frame twice.
  eval "$(xdotool mousemove --window "$window" 0 0 sleep 0.1 getmouselocation --shell)"
  window_x="$X" window_y="$Y"
}
click_at() { pointer_to $((window_x + $1)) $((window_y + $2)); xdotool click 1; }
# Something is drawn at a place when its pixels vary: a cover, a line of text (the empty window
# is one flat colour, light or dark).
drawn_at() {
  local spread
  spread="$(import -window root -crop "32x16+$((window_x + $1))+$((window_y + $2))" -format '%[fx:standard_deviation]' info:)"
  awk -v spread="$spread" 'BEGIN { exit !(spread > 0.05) }'
}
# region NAME X Y W H: keeps a crop of the window; region_changed NAME X Y W H: the same place
# differs from it now.
region() { import -window root -crop "$4x$5+$((window_x + $2))+$((window_y + $3))" "$WORK/$1.png"; }
region_changed() {
  import -window root -crop "$4x$5+$((window_x + $2))+$((window_y + $3))" "$WORK/$1-now.png"
  local differing
  differing="$(compare -metric AE "$WORK/$1.png" "$WORK/$1-now.png" null: 2>&1)" || true
  [ "$differing" != "0" ]
}
# The page's title line, where home's greeting gives way to the results' heading; the
# now-playing bar's title (the position beside it moves by itself).
page_title=(page-title 360 240 640 40)
bar_title=(bar-title 100 44 300 28)

# A first start on a fresh container: the window maps and the demo library's import ends.
start_lorvane
wait_for 30 "the window maps" window_maps
shot "window"
wait_for 60 "the demo library's import ends" import_ended
shot "imported"

# Search from the keys, then open the first result: the album's cover is the first card.
focus_window
xdotool key ctrl+f
xdotool type --delay 20 "copper garden"
region "${page_title[@]}"
xdotool key Return
wait_for 10 "the search's page opens" region_changed "${page_title[@]}"
# The first card's cover: the page shows "Loading music…" there before the results.
wait_for 10 "the search shows its first result" drawn_at 420 390
shot "search"
click_at 438 400
# The album's first song row, its title.
wait_for 10 "the album's songs show" drawn_at 470 562
shot "album"

# Space on the selected row plays it; MPRIS reports it.
click_at 700 581
xdotool key space
wait_for 10 "playerctl says Playing" status_is Playing
wait_for 5 "playerctl names the album's first song" title_is "Paper Waves"
expected="Copper Garden"
player_says metadata album || fail "the song playing is not from the album opened: $(playerctl metadata album)"
shot "playing"

playerctl position 30
position_reached() { awk -v at="$(playerctl position)" 'BEGIN { exit !(at >= 30 && at < 40) }'; }
wait_for 5 "playerctl position 30 seeks" position_reached
shot "seeked"

region "${bar_title[@]}"
# A media client that follows the player prints the title it holds with each position it hears:
# on Next, no line may give the new song the old one's position (30 s and on), nor the old song
# the new one's (below 30 s).
playerctl --follow metadata --format '{{title}}|{{position}}' >"$WORK/follow.txt" 2>&1 &
follow_pid=$!
followed() { grep -q "^Paper Waves|" "$WORK/follow.txt"; }
wait_for 5 "playerctl --follow prints the song playing" followed
playerctl next
wait_for 5 "playerctl next plays the album's second song" title_is "Ember Rooms"
wait_for 5 "the now-playing bar shows the new title" region_changed "${bar_title[@]}"
followed_next() { grep -q "^Ember Rooms|" "$WORK/follow.txt"; }
wait_for 5 "playerctl --follow prints the new song" followed_next
sleep 0.5
kill "$follow_pid" 2>/dev/null || true
wait "$follow_pid" 2>/dev/null || true
follow_pid=""
awk -F'|' '($1 == "Ember Rooms" && $2 >= 30000000) || ($1 == "Paper Waves" && $2 < 30000000) { bad = 1 }
  END { exit bad }' "$WORK/follow.txt" ||
  fail "a followed player heard a title with the other song's position: $(tr '\n' ' ' <"$WORK/follow.txt")"
echo "desktop road: followed across Next: $(tr '\n' ' ' <"$WORK/follow.txt")"
shot "next"

# Drops, by hand: a button held, the pointer carried over in steps (the last one ends on the
# target), the button let go.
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
logged() { [ "$(grep -c "$1" "$WORK/lorvane.log")" -ge "$2" ]; }
no_alert() { [ -z "$(xdotool search --onlyvisible --name '^Something went wrong$')" ] && ! grep -q "This music item could not be dropped" "$WORK/lorvane.log"; }

# A local playlist from the sidebar's "+": its page opens, and Back returns to the album.
playlist_row=(playlist-row 24 430 290 30)
focus_window
region "${playlist_row[@]}"
click_at 288 309
sleep 0.5
click_at 680 385
xdotool type --delay 20 "Road Mix"
xdotool key Return
wait_for 10 "the new playlist shows in the sidebar" region_changed "${playlist_row[@]}"
click_at 39 148
wait_for 10 "Back shows the album's songs again" drawn_at 470 562
shot "playlist-made"

# The album's first song dropped on the playlist's sidebar row: the row counts it.
region "${playlist_row[@]}"
drag_to 700 581 100 445
wait_for 5 "the drop on the playlist is applied" logged "PlaylistDragDrop: music.drop.applied" 1
wait_for 5 "the playlist's row counts the song" region_changed "${playlist_row[@]}"
no_alert || fail "a drop on the playlist showed its failure: $(grep -i drop "$WORK/lorvane.log" | tail -n 5)"
shot "dropped-on-playlist"

# Up next, and the album's third song dropped on its first row: one row more.
up_next=(up-next 24 280 290 400)
click_at 88 260
sleep 0.5
region "${up_next[@]}"
drag_to 700 711 150 365
wait_for 5 "the drop into Up next is applied" logged "DragDrop: drag.drop.applied" 1
wait_for 5 "Up next shows the dropped song" region_changed "${up_next[@]}"
no_alert || fail "a drop into Up next showed its failure: $(grep -i drop "$WORK/lorvane.log" | tail -n 5)"
shot "dropped-into-up-next"

# Let go under Up next's rows, where nothing takes music: the drop is refused, one line says so,
# and Up next stays as it was.
drop_lines() { grep -ci "drag\|drop" "$WORK/lorvane.log" || true; }
region "${up_next[@]}"
logged "DragDrop: drag.drop.negotiation.rejected" 1 && fail "a drop that was taken was logged as refused"
lines_before="$(drop_lines)"
drag_to 700 581 150 700
wait_for 5 "the refused drop writes its line" logged "DragDrop: drag.drop.negotiation.rejected" 1
sleep 0.5
[ "$(drop_lines)" -eq $((lines_before + 1)) ] ||
  fail "a refused drop wrote $(( $(drop_lines) - lines_before )) lines: $(grep -i "drag\|drop" "$WORK/lorvane.log" | tail -n 5)"
region_changed "${up_next[@]}" && fail "a refused drop changed Up next"
no_alert || fail "a refused drop showed a failure"
shot "refused"

focus_window
xdotool key ctrl+comma
wait_for 10 "Ctrl+, opens Settings" settings_shows
shot "settings"

# Paused first, so that the position kept for the restart holds still.
playerctl pause
wait_for 5 "playerctl pauses" status_is Paused
quit_position="$(playerctl position)"
# Ctrl+Q closes the window within a second. The process ends once the session is on disk, a few
# tenths of a second later here, but seconds later on a machine busy with other builds: it has
# a looser bound, and both times are printed. The clock starts once xdotool has sent the keys.
focus_window
xdotool key ctrl+q
started_quit="$(micros)"
wait_for 1 "Ctrl+Q closes the window within a second" window_gone
closed_ms=$(( ($(micros) - started_quit) / 1000 ))
# One look can itself outlast the second on a busy machine, and then finds the window gone.
[ "$closed_ms" -le 1000 ] || fail "Ctrl+Q closed the window only after $closed_ms ms"
wait_for 10 "Lorvane ends after Ctrl+Q" lorvane_ended
ended_ms=$(( ($(micros) - started_quit) / 1000 ))
# A sanitizer's report, a leak at exit too, ends the program with a status of its own.
status=0
wait "$lorvane_pid" || status=$?
[ "$status" -eq 0 ] || fail "Lorvane ended with $status after Ctrl+Q: $(tail -n 20 "$WORK/lorvane.out")"
echo "desktop road: Ctrl+Q closed the window in $closed_ms ms, the process ended in $ended_ms ms"
shot "quit"

# A restart on the same container restores the queue where it was.
start_lorvane
wait_for 30 "the window maps again" window_maps
wait_for 20 "the restored queue's song is offered over MPRIS" title_is "Ember Rooms"
expected="Copper Garden"
player_says metadata album || fail "the restored song is not the album's: $(playerctl metadata album)"
restored_position="$(playerctl position)"
awk -v was="$quit_position" -v now="$restored_position" 'BEGIN { exit !(now >= was - 1 && now <= was + 1) }' ||
  fail "the restart put the song at ${restored_position}s instead of ${quit_position}s"
shot "restarted"
focus_window
xdotool key ctrl+q
wait_for 10 "Lorvane ends after the restart" lorvane_ended
status=0
wait "$lorvane_pid" || status=$?
[ "$status" -eq 0 ] || fail "Lorvane ended with $status after its restart: $(tail -n 20 "$WORK/lorvane.out")"
echo "desktop road: passed; screenshots in $WORK/shots"
