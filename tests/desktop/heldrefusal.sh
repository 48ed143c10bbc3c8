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
need cc
imports_ended() { [ "$(grep -c "Import finished" "$WORK/lorvane.log" 2>/dev/null || true)" -ge "$1" ]; }
settings_shows() { [ -n "$(xdotool search --onlyvisible --name '^Settings$' | head -n 1)" ]; }
# The stored switch, as the settings file holds it.
stored_switch() {
  "$PYTHON" - "$WORK/data" <<'PY'
import base64, json, pathlib, sys
for path in pathlib.Path(sys.argv[1]).rglob("org.lorvane.Lorvane.json"):
    envelope = json.loads(base64.b64decode(json.loads(path.read_text())["lorvane.preferences.v1"]["data"]))
    print(json.dumps(envelope["settings"]["contributesToListeningHistory"]))
PY
}
switch="Contribute to Apple Music listening history"
switch_reads() { reader read "$switch" "Settings" "check box" >/dev/null 2>&1; }
open_music_pane() {
  xdotool key ctrl+comma
  wait_for 10 "Ctrl+, opens Settings" settings_shows
  reader press "Apple Music" "push button" || fail "the Apple Music pane cannot be chosen"
  wait_for 10 "$switch reads as a switch in the Apple Music pane" switch_reads
}

cc -shared -fPIC -O2 -o "$WORK/slowflush.so" "$HERE/slowflush.c" -ldl || fail "the slow flush cannot be built"
export LORVANE_SLOW_FLUSH="$WORK/disk-failing"
# The program alone gets the slow flush, through a launcher that becomes it; a program built with
# the address sanitizer wants the sanitizer's runtime loaded first.
preload="$WORK/slowflush.so"
asan="$(ldd "$LORVANE" | awk '/libasan/ {print $3}')"
[ -z "$asan" ] || preload="$asan:$preload"
printf '#!/bin/sh\nLD_PRELOAD="%s" exec "%s" "$@"\n' "$preload" "$LORVANE" >"$WORK/lorvane-slowflush"
chmod +x "$WORK/lorvane-slowflush"
LORVANE="$WORK/lorvane-slowflush"
start
wait_for 60 "the demo library's import ends" imports_ended 1
open_music_pane
before="$(reader read "$switch" "Settings" "check box")"
[[ "$before" != *checked* ]] || fail "$switch reads checked before its toggle: $before"

touch "$LORVANE_SLOW_FLUSH"
reader act "$switch" "Settings" "check box" || fail "$switch has no action a reader can do"
# The switch's write is in its folder flush now; every later one finds the disk answering again.
sleep 1
rm -f "$LORVANE_SLOW_FLUSH"
reader press "Sync library" "push button" || fail "Sync library cannot be pressed"
shot synced
wait_for 15 "the refusal's alert shows" alert_shows
refusal_told "$switch"
shot told
wait_for 60 "the import Sync library started ends" imports_ended 2

quit
stored="$(stored_switch)"
echo "$CHECK: ${MANAGER:-bare}: the settings file holds contributesToListeningHistory $stored"
[ "$stored" = "false" ] || fail "the settings file keeps the refused switch: $stored"
start
wait_for 60 "the import of the start again ends" imports_ended 3
open_music_pane
restarted="$(reader read "$switch" "Settings" "check box")"
echo "$CHECK: ${MANAGER:-bare}: after a start again: $restarted"
shot restarted
[[ "$restarted" != *checked* ]] || fail "$switch reads checked after a start again: $restarted"
echo "$CHECK: passed"
