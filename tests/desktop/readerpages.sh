#!/usr/bin/env bash
# Pages switched while a screen reader reads the window: each start has a reader walking the whole
# tree over and over (atspi.py walking) while Songs, Albums, Artists, Explore and an album's page
# open in turn, as a reader's user presses them; the program must still run after each page and end
# with 0 on Ctrl+Q. LORVANE_READER_STARTS gives the number of starts (3 unless given; a run by hand
# takes 50), each on a fresh data folder.
# Usage: readerpages.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

# shellcheck source=reader.sh
source "$(cd "$(dirname "$0")" && pwd)/reader.sh"

starts="${LORVANE_READER_STARTS:-3}"
alive() { kill -0 "$lorvane_pid" 2>/dev/null && ! grep -qs '^State:[[:space:]]*Z' "/proc/$lorvane_pid/status"; }
first_card() { { reader cards || true; } | awk '{ $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); print; exit }'; }
walker_pid=""
stop_walker() {
  [ -n "$walker_pid" ] || return 0
  : >"$WORK/walk-stop"
  wait "$walker_pid" 2>/dev/null || true
  walker_pid=""
}
trap 'stop_walker; stop_started' EXIT

crashed=0
for run in $(seq 1 "$starts"); do
  rm -rf "$WORK/data" "$WORK/walk-stop"
  start
  pressed=()
  reader walking "$WORK/walk-stop" >"$WORK/walks" 2>/dev/null &
  walker_pid=$!
  for page in Songs Albums Artists Explore album; do
    if [ "$page" = album ]; then
      reader press Albums >/dev/null 2>&1 || true
      sleep 0.5
      page="$(first_card)"
      [ -n "$page" ] || { alive && continue; }
    fi
    if reader press "$page" >/dev/null 2>&1; then pressed+=("$page"); fi
    sleep 0.4
    alive || break
  done
  stop_walker
  if ! alive; then
    status=0
    wait "$lorvane_pid" || status=$?
    lorvane_pid=""
    crashed=$((crashed + 1))
    echo "$CHECK: start $run of $starts: the program ended with $status while the reader walked $page"
    tail -n 40 "$WORK/lorvane.out" >&2 || true
    continue
  fi
  xdotool key ctrl+q
  wait_for 20 "Lorvane ends after Ctrl+Q" lorvane_ended
  status=0
  wait "$lorvane_pid" || status=$?
  lorvane_pid=""
  [ "$status" -eq 0 ] || { crashed=$((crashed + 1)); echo "$CHECK: start $run of $starts: Ctrl+Q ended it with $status"; }
  echo "$CHECK: start $run of $starts: the reader walked the window $(cat "$WORK/walks" 2>/dev/null || echo 0) times while it pressed: ${pressed[*]}"
  [ "${#pressed[@]}" -ge 4 ] || fail "start $run: a reader could press only: ${pressed[*]}"
done
[ "$crashed" -eq 0 ] || fail "$crashed of $starts starts ended by a crash with a reader walking the window"
echo "$CHECK: passed, $starts of $starts starts"
