#!/usr/bin/env bash
# A full disk named as such: the built program keeps its data on a small tmpfs, the disk is filled
# once the demo's import has ended, and a new playlist then cannot be saved. What the user reads,
# and the log's line for the refused save, say that the disk is full. Skipped (77) where no tmpfs
# can be mounted (not root, or no mount permission in this container).
# Usage: disk.sh LORVANE_EXECUTABLE WORK_DIR
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data, the log and the screenshots}"
CHECK="desktop disk"

fail() {
  if [ -n "${xvfb_pid:-}" ]; then import -window root "$WORK/shots/failed.png" || true; fi
  echo "desktop disk: FAILED: $*" >&2
  if declare -F program_output >/dev/null; then program_output >&2; fi
  exit 1
}

for tool in Xvfb xdotool dbus-run-session import; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done

if [ -z "${LORVANE_DISK_ON_OWN_BUS:-}" ]; then
  if [ -d "$WORK/data" ] && mountpoint -q "$WORK/data"; then umount "$WORK/data" || true; fi
  rm -rf "$WORK"
  mkdir -p "$WORK/shots" "$WORK/runtime" "$WORK/config" "$WORK/cache" "$WORK/data"
  chmod 700 "$WORK/runtime"
  if ! mount -t tmpfs -o size=48m tmpfs "$WORK/data" 2>"$WORK/mount.log"; then
    # CI runs as root, where a tmpfs can always be mounted: there a skip would hide the check.
    if [ "${CI:-}" = "true" ]; then fail "cannot run under CI=true: no tmpfs can be mounted: $(cat "$WORK/mount.log")"; fi
    echo "desktop disk: skipped, no tmpfs can be mounted here: $(cat "$WORK/mount.log")"
    exit 77
  fi
  export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
  status=0
  LORVANE_DISK_ON_OWN_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
  # A process that held a file there may take a moment to go; the mount goes in any case.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    umount "$WORK/data" 2>/dev/null && break
    sleep 0.5
  done
  if mountpoint -q "$WORK/data"; then umount -l "$WORK/data" || true; fi
  exit "$status"
fi
unset LORVANE_DEVELOPER_TOKEN LORVANE_MUSIC_USER_TOKEN LORVANE_CLOUD_FOLDER LORVANE_DEMO_LIBRARY_SONGS
export QT_QPA_PLATFORM=xcb

# shellcheck source=display.sh
source "$(cd "$(dirname "$0")" && pwd)/display.sh"
trap stop_started EXIT
start_display
echo "desktop disk: display $DISPLAY, data on a tmpfs at $WORK/data"

focus_window() {
  window="$(main_window)"
  xdotool windowfocus --sync "$window"
  eval "$(xdotool mousemove --window "$window" 0 0 sleep 0.1 getmouselocation --shell)"
  window_x="$X" window_y="$Y"
}
click_at() { pointer_to $((window_x + $1)) $((window_y + $2)); xdotool click 1; }
refused_as_full() { grep -q "Save refused: data=.*error=There isn’t enough space on the disk\." "$WORK/lorvane.log"; }

"$LORVANE" --data-root "$WORK/data/root" --log "$WORK/lorvane.log" >>"$WORK/lorvane.out" 2>&1 &
lorvane_pid=$!
wait_for 30 "the window maps" window_maps
wait_for 60 "the demo library's import ends" import_ended
sleep 1

# Every block of the tmpfs taken.
dd if=/dev/zero of="$WORK/data/filler" bs=64k >/dev/null 2>&1 || true
dd if=/dev/zero of="$WORK/data/filler-small" bs=512 >/dev/null 2>&1 || true

# A new playlist from the sidebar's "+": its save meets the full disk.
focus_window
click_at 288 309
sleep 0.5
click_at 680 385
xdotool type --delay 20 "Full Disk Mix"
xdotool key Return
wait_for 20 "the refused save names the full disk" refused_as_full
sleep 1
import -window root "$WORK/shots/full-disk.png"
grep "Save refused" "$WORK/lorvane.log" | grep -v "enough space" && fail "a save on the full disk was refused with another reason"
grep -q "could not be read or written" "$WORK/lorvane.log" && fail "a refusal on the full disk reads as a failed read or write"
kill -KILL "$lorvane_pid"
wait "$lorvane_pid" || true
lorvane_pid=""
echo "desktop disk: passed; $(grep -m1 "Save refused" "$WORK/lorvane.log")"
