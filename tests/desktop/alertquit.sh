#!/usr/bin/env bash
# A playlist's deletion confirmed right before the session ends: "Delete" pressed in the alert by a
# screen reader's Press and SIGTERM, as a logout sends it, 0 and 50 ms after. Once a start again has shown its window the playlist is gone.
# Usage: alertquit.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

# shellcheck source=reader.sh
source "$(cd "$(dirname "$0")" && pwd)/reader.sh"

name="Gone by the end"
empty="Create a local playlist, then add songs from their menu."
menu_open() { [ "$(xdotool search --onlyvisible --class lorvane | wc -l)" -gt 1 ]; }
# The sidebar read once it lists the playlists or says there are none: "kept" or "gone".
playlist_state() {
  # Read to the end: a reader cut off by grep -q would fail the pipe.
  if reader rows "Your playlists" 2>/dev/null | grep -xF "$name" >/dev/null; then echo kept
  elif reader shows "$empty" 2>/dev/null; then echo gone
  else return 1
  fi
}

# delete_then_end DELAY: the playlist's alert opened from its row's menu, "Delete" pressed by a
# reader, SIGTERM DELAY ms after.
delete_then_end() {
  local x y w h status=0
  read -r x y w h < <(reader where "$name" | sort -n | first)
  [ -n "${h:-}" ] || fail "the sidebar's row \"$name\" cannot be found"
  pointer_to $((x + w / 2)) $((y + h / 2))
  sleep 0.2
  xdotool click 3
  wait_for 5 "the playlist's menu opens" menu_open
  # The menu ends with "Delete": Up from no choice lands there.
  xdotool key Up Return
  wait_for 20 "the delete alert opens" shows_titled "$name"
  shot "alert-$1"
  reader press Delete "push button" || fail "a reader cannot press the alert's Delete"
  [ "$1" -eq 0 ] || sleep "$(printf '0.%03d' "$1")"
  kill -TERM "$lorvane_pid"
  wait_for 30 "Lorvane ends at SIGTERM" lorvane_ended
  wait "$lorvane_pid" 2>/dev/null || status=$?
  lorvane_pid=""
  [ "$status" -eq 0 ] || fail "Lorvane ended with $status at SIGTERM after the delete"
}

roads=0 kept=0
for delay in ${ALERT_QUIT_DELAYS:-0 50}; do
  rm -rf "$WORK/data" "$WORK/lorvane.log"
  start
  wait_for 90 "the demo library's import ends" import_ended
  new_playlist_by_keys "$name"
  delete_then_end "$delay"
  start
  wait_for 20 "the sidebar lists the playlists or says there are none" playlist_state
  state="$(playlist_state)"
  shot "$delay-restarted"
  quit
  roads=$((roads + 1))
  echo "$CHECK: ${MANAGER:-bare}: Delete pressed by a reader, SIGTERM after ${delay} ms: the playlist is $state after a start"
  [ "$state" = gone ] || kept=$((kept + 1))
done
[ "$kept" -eq 0 ] || fail "$kept of $roads deletions confirmed before the session ended were not done"
echo "$CHECK: passed ($roads roads deleted)"
