#!/usr/bin/env bash
# A reset confirmed right before a quit: a song liked and another disliked, then "Start over" in
# Settings' Storage with "RESET" typed, "Delete Lorvane data" pressed (by a click, by keys and by a
# screen reader's Press) and Ctrl+Q 0, 50 and 200 ms after it. Once a start again has shown its
# window the store holds neither the like nor the dislike.
# Usage: resetquit.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

# shellcheck source=reader.sh
source "$(cd "$(dirname "$0")" && pwd)/reader.sh"

# rate: the first song of Songs liked and the second disliked through their rows' toggles.
rate() {
  reader press "Songs" "push button" || fail "the Songs button cannot be pressed"
  wait_for 10 "the songs page opens" reader rows Songs
  local first second
  first="$(reader rows Songs | sed -n 1p)"
  second="$(reader rows Songs | sed -n 2p)"
  reader act "Like $first" Lorvane "check box" || fail "Like $first cannot be toggled"
  reader act "Dislike $second" Lorvane "check box" || fail "Dislike $second cannot be toggled"
  rated_now() { [ "$(rated_songs | wc -l)" -ge 2 ]; }
  wait_for 10 "the like and the dislike are stored" rated_now
}

# reset_then_quit HOW DELAY: the reset confirmed by HOW (click, keys, press), Ctrl+Q DELAY ms after.
reset_then_quit() {
  xdotool key ctrl+comma
  wait_for 10 "Ctrl+, opens Settings" settings_shows
  reader press "Storage" "push button" || fail "the Storage pane cannot be chosen"
  wait_for 10 "the Storage pane shows" reader shows "Start over in Lorvane…"
  reader press "Start over in Lorvane…" "push button" || fail "Start over cannot be pressed"
  wait_for 10 "the reset's sheet asks for RESET" reader shows "Type RESET to confirm."
  reader act "Type RESET to confirm." >/dev/null 2>&1 || true
  xdotool type --delay 50 RESET
  wait_for 10 "Delete Lorvane data is enabled" reader enabled "Delete Lorvane data"
  local x y width height pause
  pause="$(printf '0.%03d' "$2")"
  case "$1" in
    click)
      read -r x y width height < <(reader where "Delete Lorvane data" "push button" | first)
      [ -n "${height:-}" ] || fail "the reader says no place for Delete Lorvane data"
      pointer_to $(( x + width / 2 )) $(( y + height / 2 ))
      xdotool click 1 sleep "$pause" key ctrl+q
      ;;
    keys)
      # The field holds the keys; Tab reaches the button after Cancel.
      tab_to Tab 'push button "Delete Lorvane data"'
      xdotool key space sleep "$pause" key ctrl+q
      ;;
    press)
      reader press "Delete Lorvane data" "push button" || fail "Delete Lorvane data cannot be pressed"
      xdotool sleep "$pause" key ctrl+q
      ;;
  esac
  # A Ctrl+Q that reaches the reset's sheet in the moment it closes, on a loaded machine under a
  # window manager, is lost with it, as any key sent to a closing window is: the user presses it
  # again. Told, with the screen as it was; a program that does not end then fails.
  local deadline=$(( $(micros) + 10 * 1000000 ))
  until lorvane_ended; do
    if [ "$(micros)" -ge "$deadline" ]; then
      shot "$1-$2-ctrl-q-unanswered"
      echo "$CHECK: ${MANAGER:-bare}: $1, Ctrl+Q after $2 ms: still running 10 s after it (windows: $(shown_windows)); Ctrl+Q again"
      xdotool key ctrl+q
      break
    fi
    sleep 0.05
  done
  wait_for 30 "Lorvane ends after Ctrl+Q" lorvane_ended
  local status=0
  wait "$lorvane_pid" 2>/dev/null || status=$?
  lorvane_pid=""
  [ "$status" -eq 0 ] || fail "Lorvane ended with $status after the reset and Ctrl+Q"
}

roads=0 kept=0
for how in ${RESET_QUIT_WAYS:-click keys press}; do
  for delay in ${RESET_QUIT_DELAYS:-0 50 200}; do
    rm -rf "$WORK/data" "$WORK/lorvane.log"
    start
    wait_for 90 "the demo library's import ends" import_ended
    rate
    reset_then_quit "$how" "$delay"
    after_quit="$(rated_songs | tr '\n' ';')"
    start
    shot "$how-$delay-restarted"
    quit
    after_start="$(rated_songs | tr '\n' ';')"
    roads=$((roads + 1))
    echo "$CHECK: ${MANAGER:-bare}: $how, Ctrl+Q after ${delay} ms: rated after the quit: [${after_quit}] after a start: [${after_start}]"
    if [ -n "$after_start" ]; then kept=$((kept + 1)); fi
  done
done
[ "$kept" -eq 0 ] || fail "$kept of $roads resets confirmed before Ctrl+Q were not done"
echo "$CHECK: passed ($roads roads reset)"
