#!/usr/bin/env bash
# A song rested while it waits in Up next, and the program killed (kill -9) 0, 5, 10 and 20 ms after
# a screen reader's action rested it: where the store kept the rest, the next start's Up next does
# not list it, the saved queue does not hold it and Next does not play it (as MPRIS tells).
# Usage: restkill.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
# shellcheck source=keptout.sh
source "$HERE/keptout.sh"

song="Copper Avenue"
# Songs lists the demo's songs in this order: "Winter Dreams", then the song, then this one.
after="Drift Garden"

# rest_then_kill MS: a reader's action rests the song on its Songs row, and MS milliseconds after
# the action returned the program is killed, from the one process: a reader started anew for the
# kill would take longer than the moments looked for.
rest_then_kill() {
  "$PYTHON" - "$HERE" "$lorvane_pid" "Rest $song for 90 days" "$1" <<'PY'
import os, signal, sys, time
sys.path.insert(0, sys.argv[1])
import atspi
pid, wanted, delay = int(sys.argv[2]), sys.argv[3], int(sys.argv[4]) / 1000
app = atspi.application(pid)
songs = next((node for _, node in atspi.walk(app) if node.name == "Songs" and atspi.showing(node)
              and node.getRole() in atspi.LISTS), None) if app else None
button = next((node for _, node in atspi.walk(songs) if node.name == wanted and atspi.showing(node)
               and node.getRoleName() == "check box"), None) if songs else None
if button is None:
    sys.exit(1)
button.queryAction().doAction(0)
if delay:
    time.sleep(delay)
os.kill(pid, signal.SIGKILL)
PY
}
songs_page() {
  reader press "Songs" "push button" || fail "the Songs button cannot be pressed"
  wait_for 10 "the songs page opens" reader rows Songs
}

start
wait_for 60 "the demo library's import ends" import_ended
kept=0
for delay in 0 5 10 20; do
  songs_page
  reader press "Up next" "push button" || fail "the Up next tab cannot be pressed"
  reader press "Play Winter Dreams" || fail "Winter Dreams' play button cannot be pressed"
  wait_for 10 "Winter Dreams plays" playing_is "Winter Dreams"
  wait_for 10 "Up next lists \"$song\" first" up_next_first "$song"
  rest_then_kill "$delay" || fail "the rest has no action a reader can do"
  wait "$lorvane_pid" 2>/dev/null || true
  lorvane_pid=""
  if ! rated_songs resting | grep -xF "$song" >/dev/null; then
    # A write cut off by the kill: nothing kept out, nothing to check in this round.
    echo "$CHECK: ${MANAGER:-bare}: killed $delay ms after the rest: the rest was not kept"
    start
    continue
  fi
  kept=$((kept + 1))
  start
  wait_for 20 "the restored queue's song is offered over MPRIS $delay ms after the rest" playing_is "Winter Dreams"
  wait_for 15 "Up next shows the restored queue $delay ms after the rest" up_next_shows "$after"
  ! up_next_rows | grep -xF "$song" >/dev/null ||
    fail "killed $delay ms after the rest: Up next lists \"$song\": $(up_next_rows | tr '\n' ';')"
  ! saved_titles | grep -xF "$song" >/dev/null ||
    fail "killed $delay ms after the rest: the saved queue holds \"$song\": $(saved_titles | tr '\n' ';')"
  : >"$WORK/titles.txt"
  follow
  playerctl next
  wait_for 15 "playerctl next $delay ms after the rest offers $after" playing_is "$after"
  sleep 0.5
  unfollow
  ! grep -qxF "$song" "$WORK/titles.txt" ||
    fail "killed $delay ms after the rest: Next played \"$song\": $(tr '\n' ';' <"$WORK/titles.txt")"
  echo "$CHECK: ${MANAGER:-bare}: killed $delay ms after the rest: Up next $(up_next_rows | tr '\n' ';') MPRIS $(tr '\n' ';' <"$WORK/titles.txt")"
  # The rest ended for the next round.
  songs_page
  reader act "End rest for $song" Songs "check box" || fail "the rest cannot be ended"
  wait_for 10 "the rest of \"$song\" ends" reader read "Rest $song for 90 days" Songs "check box"
done
[ "$kept" -gt 0 ] || fail "no kill left the rest kept: nothing was checked"
quit
echo "$CHECK: passed ($kept of 4 kills left the rest kept)"
