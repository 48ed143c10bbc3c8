#!/usr/bin/env bash
# A Settings switch refused by a folder flush that answers late, with the import's marker saved
# before the refusal is heard, in the real window read over AT-SPI: the folder flush of the
# switch's write waits four seconds and fails (slowflush.c, loaded by LD_PRELOAD); the disk answers
# again at once for every later write, and "Sync library" starts an import meanwhile. The alert
# names the switch as staying off, and the switch reads off there, in the settings file after
# Ctrl+Q and after a start again. Each reading is printed.
# Usage: heldrefusal.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
# shellcheck source=refusal.sh
source "$HERE/refusal.sh"
# shellcheck source=slowflush.sh
source "$HERE/slowflush.sh"
switch="Contribute to Apple Music listening history"
switch_reads() { reader read "$switch" "Settings" "check box" >/dev/null 2>&1; }
open_music_pane() {
  xdotool key ctrl+comma
  wait_for 10 "Ctrl+, opens Settings" settings_shows
  reader press "Apple Music" "push button" || fail "the Apple Music pane cannot be chosen"
  wait_for 10 "$switch reads as a switch in the Apple Music pane" switch_reads
}

start
wait_for 60 "the demo library's import ends" import_ended 1
open_music_pane
before="$(reader read "$switch" "Settings" "check box")"
[[ "$before" != *checked* ]] || fail "$switch reads checked before its toggle: $before"

disk_fails
reader act "$switch" "Settings" "check box" || fail "$switch has no action a reader can do"
# The switch's write is in its folder flush now; every later one finds the disk answering again.
wait_for 10 "the switch's write is held in its folder flush" flush_held
disk_answers
reader press "Sync library" "push button" || fail "Sync library cannot be pressed"
shot synced
wait_for 15 "the refusal's alert shows" alert_shows
refusal_told "$switch"
shot told
wait_for 60 "the import Sync library started ends" import_ended 2

quit
stored="$(settings_stored contributesToListeningHistory)"
echo "$CHECK: ${MANAGER:-bare}: the settings file holds contributesToListeningHistory $stored"
[ "$stored" = "false" ] || fail "the settings file keeps the refused switch: $stored"
start
wait_for 60 "the import of the start again ends" import_ended 3
open_music_pane
restarted="$(reader read "$switch" "Settings" "check box")"
echo "$CHECK: ${MANAGER:-bare}: after a start again: $restarted"
shot restarted
[[ "$restarted" != *checked* ]] || fail "$switch reads checked after a start again: $restarted"
echo "$CHECK: passed"
