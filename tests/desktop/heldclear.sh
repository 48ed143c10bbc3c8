#!/usr/bin/env bash
# A clearing while a cache write is in its flush: the flush of the discovery cache's file is held
# (heldflush.c, loaded by LD_PRELOAD); once home's suggestions have that write held, "Clear all
# caches" (one start) and "Start over" (another, on fresh data) run from Settings as a reader
# presses them. Once the held write has ended, no discovery cache from before the clearing is on
# disk: the file is gone, or was written after the clearing.
# Usage: heldclear.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

# shellcheck source=reader.sh
source "$(cd "$(dirname "$0")" && pwd)/reader.sh"
need cc

hold=6
cc -shared -fPIC -O2 -o "$WORK/heldflush.so" "$HERE/heldflush.c" -ldl || fail "the held flush cannot be built"
export LORVANE_HELD_FLUSH="discoveries-v1.json" LORVANE_HELD_FLUSH_MARK="$WORK/flush-held" LORVANE_HELD_FLUSH_SECONDS=$hold
preloading "$WORK/heldflush.so" lorvane-heldflush

flush_held() { [ -e "$LORVANE_HELD_FLUSH_MARK" ]; }
reset_told() { grep -qsF 'status: Lorvane data was reset' "$WORK/lorvane.log"; }
cache_files() { find "$WORK/data" -name "$LORVANE_HELD_FLUSH" -type f; }
# Seconds since the epoch, with the fraction, of a file's last change of content.
changed_at() { stat -c '%.Y' "$1"; }

open_storage_pane() {
  xdotool key ctrl+comma
  wait_for 10 "Ctrl+, opens Settings" settings_shows
  reader press "Storage" "push button" || fail "the Storage pane cannot be chosen"
  wait_for 10 "the Storage pane shows" reader shows "Clear all caches"
}

for clearing in ${HELD_CLEARINGS:-caches reset}; do
  if [ "$clearing" = caches ]; then told="Clear all caches"; else told="Start over"; fi
  rm -rf "$WORK/data" "$LORVANE_HELD_FLUSH_MARK"
  start
  wait_for 90 "the discovery cache's write is held in its flush" flush_held
  held_at="$(date +%s.%N)" held_us="$(micros)"
  open_storage_pane
  if [ "$clearing" = caches ]; then
    reader press "Clear all caches" "push button" || fail "Clear all caches cannot be pressed"
    cleared_at="$(date +%s.%N)"
  else
    reader press "Start over in Lorvane…" "push button" || fail "Start over cannot be pressed"
    wait_for 10 "the reset's sheet asks for RESET" reader shows "Type RESET to confirm."
    reader act "Type RESET to confirm." >/dev/null 2>&1 || true
    xdotool type --delay 50 RESET
    reader press "Delete Lorvane data" "push button" || fail "Delete Lorvane data cannot be pressed"
    cleared_at="$(date +%s.%N)"
    wait_for 30 "the reset is told done" reset_told
  fi
  shot "$clearing"
  # The held write ends `hold` seconds after it began, and a write staged after the clearing may
  # follow it, held as long.
  # (Read on the shell's own clock: a Python a poll would take the cores the program needs.)
  ended() { [ "$(micros)" -gt $(( held_us + (2 * hold + 2) * 1000000 )) ]; }
  wait_for $((3 * hold + 10)) "the held write ends" ended
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    at="$(changed_at "$file")"
    python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > float(sys.argv[2]) else 1)' "$at" "$cleared_at" ||
      fail "after $told: $file is back, written at $at, before the clearing at $cleared_at"
  done < <(cache_files)
  echo "$CHECK: ${MANAGER:-bare}: after $told: $(cache_files | wc -l) cache file(s), none from before the clearing"
  quit
done
echo "$CHECK: passed"
