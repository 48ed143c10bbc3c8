# What the checks of a song kept out of the queue share (restqueue.sh, restkill.sh), sourced after
# reader.sh: the titles MPRIS tells followed into WORK/titles.txt, the saved queue's titles, and
# Up next as a reader reads it.

follow_pid=""
cleanup() {
  if [ -n "$follow_pid" ] && kill -0 "$follow_pid" 2>/dev/null; then kill "$follow_pid"; fi
  stop_started
}
trap cleanup EXIT

playing_is() { [ "$(playerctl metadata title 2>/dev/null)" = "$1" ]; }

# Every title MPRIS tells while it is followed, one a line.
follow() {
  playerctl --follow metadata title >>"$WORK/titles.txt" 2>&1 &
  follow_pid=$!
}
unfollow() {
  if [ -n "$follow_pid" ]; then
    kill "$follow_pid" 2>/dev/null || true
    wait "$follow_pid" 2>/dev/null || true
  fi
  follow_pid=""
}

up_next_rows() { reader rows "Up next" 2>/dev/null; }
# Each list read to its end (grep -q would stop reading, and the reader's pipe then fails).
up_next_lists() { up_next_rows | grep -xF "$1" >/dev/null; }
up_next_first() { [ "$(up_next_rows | first)" = "$1" ]; }
# Up next chosen again on each look: a press right after the window shows may come before the
# sidebar takes it.
up_next_shows() {
  up_next_lists "$1" && return 0
  reader press "Up next" "push button" >/dev/null 2>&1
  sleep 0.3
  up_next_lists "$1"
}
