#!/usr/bin/env bash
# A start whose window is never mapped: under a window manager that grants no map, the program
# starts its work after a few seconds all the same and says so once, offers its remote control,
# answers a second launch and quits cleanly on the remote control's Quit. Then the race this stands
# for: a window mapped before openbox took the screen, which a second launch brings to the screen
# once openbox runs. The built program on a display server and session bus of its own.
# Usage: unshown.sh LORVANE_EXECUTABLE WORK_DIR
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data and the logs}"
CHECK="desktop unshown"
HERE="$(cd "$(dirname "$0")" && pwd)"

fail() {
  echo "desktop unshown: FAILED: $*" >&2
  if declare -F program_output >/dev/null; then program_output >&2; fi
  exit 1
}

for tool in Xvfb xdotool playerctl dbus-run-session dbus-send python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done

# shellcheck source=display.sh
source "$HERE/display.sh"
need openbox xprop
# Its own session bus: the second launch and playerctl reach this Lorvane and no other.
on_own_bus "$@"
unset LORVANE_DEVELOPER_TOKEN LORVANE_MUSIC_USER_TOKEN LORVANE_CLOUD_FOLDER LORVANE_DEMO_LIBRARY_SONGS
export QT_QPA_PLATFORM=xcb

trap stop_started EXIT

start_display
echo "desktop unshown: display $DISPLAY, folder $WORK"

unshown_said() { [ "$(grep -c "The window has not been shown within" "$WORK/lorvane.log")" -ge "$1" ]; }
player_answers() { [ "$(playerctl --player=lorvane status 2>/dev/null)" = "Stopped" ]; }
# Each start's own status lines, read from its log; a start that hangs on the hand-over fails.
second_launch() {
  local status=0
  timeout 30 "$LORVANE" --data-root "$WORK/data" --log "$WORK/second.log" >>"$WORK/second.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "a second launch ended with $status: $(tail -n 5 "$WORK/second.out" "$WORK/second.log" 2>/dev/null | tr '\n' ' ')"
  [ "$(grep -c "its window was brought to the front" "$WORK/second.log")" -ge "$1" ] ||
    fail "a second launch did not say it raised the running window: $(tail -n 5 "$WORK/second.log" | tr '\n' ' ')"
}
# ended_cleanly HOW: the program ends within a bound and with 0.
ended_cleanly() {
  wait_for 30 "Lorvane ends after $1" lorvane_ended
  local status=0
  wait "$lorvane_pid" || status=$?
  lorvane_pid=""
  [ "$status" -eq 0 ] || fail "Lorvane ended with $status after $1"
}

# A manager that never maps the window: the program works without it.
start_manager "$HERE/withholder.py" "$WORK/withholder.log"
start_lorvane
wait_for 30 "the program says its window has not been shown" unshown_said 1
! window_maps || fail "the window mapped under a manager that grants no map"
wait_for 60 "the demo's import ends without a window" import_ended 1
wait_for 30 "the remote control answers playerctl" player_answers
second_launch 1
! window_maps || fail "the window mapped under a manager that grants no map"
echo "desktop unshown: ${SECONDS}s never mapped: working, the remote control and a second launch answered"
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.lorvane /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Quit >/dev/null || fail "the remote control's Quit was not answered"
ended_cleanly "the remote control's Quit"
unshown_said 1 && ! unshown_said 2 || fail "the window not shown was said more than once"

# The race: the window's map goes to no one who grants it, then openbox takes the screen, and a
# second launch asks for the window again.
start_lorvane
wait_for 30 "the program says its window has not been shown again" unshown_said 2
kill "$manager_pid"
wait "$manager_pid" 2>/dev/null || true
start_manager openbox "$WORK/openbox.log"
! window_maps || fail "the window mapped before a second launch asked for it"
second_launch 2
wait_for 30 "the second launch brings the window to the screen" window_maps
echo "desktop unshown: ${SECONDS}s a second launch brought the window to the screen"
xdotool windowactivate --sync "$(main_window)" key ctrl+q
ended_cleanly "Ctrl+Q"
echo "desktop unshown: passed"
