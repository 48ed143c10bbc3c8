#!/usr/bin/env bash
# A quit while a cache write is held for good: the flush of the discovery cache's file is held five
# minutes (heldflush.c, loaded by LD_PRELOAD). Ctrl+Q must end the program within the cache
# writes' bound, with 0, the settings file and the store whole; a start made right after Ctrl+Q
# waits for the first to end (saying so on stderr) and then shows its window; a second SIGTERM
# during a quit held that way ends the program at once.
# Usage: heldending.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

# shellcheck source=reader.sh
source "$(cd "$(dirname "$0")" && pwd)/reader.sh"
need cc

plain="$LORVANE"
cc -shared -fPIC -O2 -o "$WORK/heldflush.so" "$HERE/heldflush.c" -ldl || fail "the held flush cannot be built"
export LORVANE_HELD_FLUSH="discoveries-v1.json" LORVANE_HELD_FLUSH_MARK="$WORK/flush-held" LORVANE_HELD_FLUSH_SECONDS=300
preloading "$WORK/heldflush.so" lorvane-heldflush

flush_held() { [ -e "$LORVANE_HELD_FLUSH_MARK" ]; }
# Within the bound (two seconds) and what the sanitizers and a loaded machine add.
bound=12

whole() {
  local settings
  settings="$(find "$WORK/data" -name 'org.lorvane.Lorvane.json' -path '*Preferences*' -type f | head -n 1)"
  if [ -n "$settings" ]; then
    python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$settings" || fail "the settings file is not whole: $settings"
  fi
  local store
  while IFS= read -r store; do
    [ -n "$store" ] || continue
    [ "$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("pragma integrity_check").fetchone()[0])' "$store")" = ok ] ||
      fail "the store is not whole: $store"
  done < <(find "$WORK/data" -name '*.sqlite' -type f)
}

# Ctrl+Q with the write held, and a start at once.
start
wait_for 60 "the demo library's import ends" import_ended
wait_for 90 "the discovery cache's write is held in its flush" flush_held
first="$lorvane_pid"
started_at="$(micros)"
xdotool key ctrl+q
"$plain" --data-root "$WORK/data" --log "$WORK/second.log" >"$WORK/second.out" 2>&1 &
second=$!
wait_for "$bound" "Lorvane ends within its bound after Ctrl+Q with a cache write held" lorvane_ended "$first"
status=0
wait "$first" || status=$?
took=$(( ($(micros) - started_at) / 1000 ))
echo "$CHECK: ${MANAGER:-bare}: ended with $status, $took ms after Ctrl+Q with the cache write held"
[ "$status" -eq 0 ] || fail "Lorvane ended with $status after Ctrl+Q while the cache write was held"
whole

# The start made meanwhile waited and is up.
lorvane_pid="$second"
wait_for 60 "the start made during the quit shows its window" window_maps
kill -0 "$second" 2>/dev/null || fail "the start made during the quit ended: $(tr '\n' ' ' <"$WORK/second.out")"
echo "$CHECK: ${MANAGER:-bare}: the start made during the quit said: $(grep -F 'still ending' "$WORK/second.out" || echo nothing)"
window="$(main_window)"
if [ -n "$MANAGER" ]; then xdotool windowactivate --sync "$window"; else xdotool windowfocus --sync "$window"; fi
quit

# A second SIGTERM during a quit held the same way ends the program at once, the files whole.
rm -f "$LORVANE_HELD_FLUSH_MARK"
start
wait_for 90 "the discovery cache's write is held in its flush" flush_held
kill -TERM "$lorvane_pid"
# Two signals sent at once would reach it as one.
sleep 0.5
kill -TERM "$lorvane_pid"
wait_for 5 "Lorvane ends at a second SIGTERM" lorvane_ended
status=0
wait "$lorvane_pid" || status=$?
lorvane_pid=""
echo "$CHECK: ${MANAGER:-bare}: two SIGTERMs ended it with $status"
whole
echo "$CHECK: passed"
