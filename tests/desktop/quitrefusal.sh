#!/usr/bin/env bash
# A quit while a Settings switch's write is failing, after a second switch changed with the disk
# answering again, in the real window read over AT-SPI: the folder flush of the first switch's
# write waits four seconds and fails (slowflush.c, loaded by LD_PRELOAD); half a second into the
# wait the disk answers again and "Import my Apple Music library" is turned off, and Ctrl+Q comes
# half a second later, before the refusal is told. The settings file and a start again hold the
# import off and the refused switch off. Each reading is printed.
# Usage: quitrefusal.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
# shellcheck source=slowflush.sh
source "$HERE/slowflush.sh"
refused="Contribute to Apple Music listening history"
kept="Import my Apple Music library"
switch_reads() { reader read "$1" "Settings" "check box" >/dev/null 2>&1; }
open_music_pane() {
  xdotool key ctrl+comma
  wait_for 10 "Ctrl+, opens Settings" settings_shows
  reader press "Apple Music" "push button" || fail "the Apple Music pane cannot be chosen"
  wait_for 10 "$refused reads as a switch in the Apple Music pane" switch_reads "$refused"
  wait_for 10 "$kept reads as a switch in the Apple Music pane" switch_reads "$kept"
}
# read_both WHEN: both switches as a reader reads them, printed; fails unless the import is off
# and the refused switch is off.
read_both() {
  local history import
  history="$(reader read "$refused" "Settings" "check box")" || fail "$refused no longer reads"
  import="$(reader read "$kept" "Settings" "check box")" || fail "$kept no longer reads"
  echo "$CHECK: ${MANAGER:-bare}: $1: $history; $import"
  [[ "$history" != *checked* ]] || fail "$refused reads checked $1, though its write was refused: $history"
  [[ "$import" != *checked* ]] || fail "$kept reads checked $1, though it was turned off: $import"
}

start
wait_for 60 "the demo library's import ends" import_ended 1
open_music_pane
history="$(reader read "$refused" "Settings" "check box")"
import="$(reader read "$kept" "Settings" "check box")"
[[ "$history" != *checked* ]] || fail "$refused reads checked before its toggle: $history"
[[ "$import" == *checked* ]] || fail "$kept reads off before its toggle: $import"

disk_fails
reader act "$refused" "Settings" "check box" || fail "$refused has no action a reader can do"
wait_for 10 "the switch's write is held in its folder flush" flush_held
# Half a second into the held flush the disk answers again for every later write.
sleep 0.5
disk_answers
reader act "$kept" "Settings" "check box" || fail "$kept has no action a reader can do"
sleep 0.5
shot quitting
xdotool key ctrl+q
wait_for 15 "Lorvane ends after Ctrl+Q" lorvane_ended
status=0
wait "$lorvane_pid" 2>/dev/null || status=$?
lorvane_pid=""
echo "$CHECK: ${MANAGER:-bare}: Lorvane ended with $status"
[ "$status" -eq 0 ] || fail "Lorvane did not end with 0 after Ctrl+Q during the failing write: $status"

stored="$(settings_stored contributesToListeningHistory importLibrary | tr '\n' ' ')"
echo "$CHECK: ${MANAGER:-bare}: the settings file holds contributesToListeningHistory, importLibrary: $stored"
[ "$stored" = "false false " ] || fail "the settings file does not hold the import off and the refused switch off: $stored"
start
open_music_pane
shot restarted
read_both "after a start again"
echo "$CHECK: passed"
