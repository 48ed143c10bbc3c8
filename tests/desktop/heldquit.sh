#!/usr/bin/env bash
# A quit while a cache write is in its flush: the flush of the discovery cache's file is held a
# second, within the bound a quit gives cache writes (heldflush.c, loaded by LD_PRELOAD); once home
# has drawn its suggestions and that write is held, Ctrl+Q must end the program with 0, and the
# write held lands whole. heldending.sh holds one past the bound.
# Usage: heldquit.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where the window manager asked for is not there, except under CI=true.
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data, the log and the screenshots}"
MANAGER="${3:-}"
CHECK="desktop heldquit"
HERE="$(cd "$(dirname "$0")" && pwd)"

fail() {
  echo "$CHECK: FAILED: $*" >&2
  if declare -F program_output >/dev/null; then program_output >&2; fi
  exit 1
}

for tool in Xvfb xdotool dbus-run-session import cc python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done

# shellcheck source=display.sh
source "$HERE/display.sh"
[ -z "$MANAGER" ] || need "$MANAGER"
# Its own session bus, so that the single instance lock never reaches a Lorvane the user runs.
on_own_bus "$@"
unset LORVANE_DEVELOPER_TOKEN LORVANE_MUSIC_USER_TOKEN LORVANE_CLOUD_FOLDER LORVANE_DEMO_LIBRARY_SONGS
export QT_QPA_PLATFORM=xcb

trap stop_started EXIT

start_display
[ -z "$MANAGER" ] || start_manager "$MANAGER" "$WORK/$MANAGER.log"
echo "$CHECK: display $DISPLAY, ${MANAGER:-no window manager}, folder $WORK"

cc -shared -fPIC -O2 -o "$WORK/heldflush.so" "$HERE/heldflush.c" -ldl || fail "the held flush cannot be built"
export LORVANE_HELD_FLUSH="discoveries-v1.json" LORVANE_HELD_FLUSH_MARK="$WORK/flush-held" LORVANE_HELD_FLUSH_SECONDS=1
# The program alone gets the held flush.
preloading "$WORK/heldflush.so" lorvane-heldflush

flush_held() { [ -e "$LORVANE_HELD_FLUSH_MARK" ]; }
cache_file() { find "$WORK/data" -name "$LORVANE_HELD_FLUSH" -type f | head -n 1; }

start_lorvane
wait_for 30 "the window maps" window_maps
window="$(main_window)"
if [ -n "$MANAGER" ]; then xdotool windowactivate --sync "$window"; else xdotool windowfocus --sync "$window"; fi
# Home's suggestions are drawn, and their cache's write is in its flush.
wait_for 90 "the discovery cache is written" flush_held
shot held
started_at="$(micros)"
xdotool key ctrl+q
wait_for 30 "Lorvane ends after Ctrl+Q" lorvane_ended
status=0
wait "$lorvane_pid" || status=$?
lorvane_pid=""
echo "$CHECK: ${MANAGER:-bare}: ended with $status, $(( ($(micros) - started_at) / 1000 )) ms after Ctrl+Q"
[ "$status" -eq 0 ] || fail "Lorvane ended with $status after Ctrl+Q while the cache write was held"

# The write held at the quit landed whole: the file is JSON.
file="$(cache_file)"
[ -n "$file" ] || fail "no discovery cache file after the quit"
python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$file" || fail "the discovery cache file is not whole: $file"
echo "$CHECK: passed"
