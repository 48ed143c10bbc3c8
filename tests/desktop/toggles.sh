#!/usr/bin/env bash
# A screen reader's toggle does what a click does, in the real window read over AT-SPI: the
# now-playing bar's Like, a song row's Dislike, a Settings switch and a background choice toggled
# through their accessible actions read checked once stored, and after Ctrl+Q the store holds the
# like and the dislike and the settings file the switch and the background. Each control's reading before and after is printed.
# Usage: toggles.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data, the log and the readings}"
MANAGER="${3:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
CHECK="desktop toggles"

# shellcheck source=reader.sh
source "$HERE/reader.sh" "$@"
import_ended() { grep -q "Import finished" "$WORK/lorvane.log"; }
settings_shows() { [ -n "$(xdotool search --onlyvisible --name '^Settings$' | head -n 1)" ]; }
playing_is() { [ "$(playerctl metadata title 2>/dev/null)" = "$title" ]; }
# reads NAME WITHIN ROLE EXPECTED: the reader's line for the ROLE named NAME inside WITHIN holds
# EXPECTED, within 5 s.
reads() {
  local deadline=$(( $(micros) + 5000000 )) line
  until line="$(reader read "$1" "$2" "$3" 2>&1)"; [[ "$line" == *"$4"* ]]; do
    [ "$(micros)" -lt "$deadline" ] || fail "$1 reads: $line (expected $4)"
    sleep 0.1
  done
  echo "$line"
}
# toggled NAME WITHIN ROLE: the ROLE named NAME reads unchecked, its first action is done, and it
# then reads checked; both readings are printed.
toggled() {
  local before after
  before="$(reads "$1" "$2" "$3" "$3 \"$1\"")"
  [[ "$before" != *checked* ]] || fail "$1 reads checked before its toggle: $before"
  reader act "$1" "$2" "$3" || fail "$1 has no action a reader can do"
  after="$(reads "$1" "$2" "$3" "checked")"
  echo "$CHECK: ${MANAGER:-bare}: before: $before"
  echo "$CHECK: ${MANAGER:-bare}: after:  $after"
}
# The stored settings, as the settings file holds them after the quit.
settings_value() {
  "$PYTHON" - "$1" "$WORK/data" <<'PY'
import base64, json, pathlib, sys
key, root = sys.argv[1], pathlib.Path(sys.argv[2])
for path in root.rglob("org.lorvane.Lorvane.json"):
    envelope = json.loads(base64.b64decode(json.loads(path.read_text())["lorvane.preferences.v1"]["data"]))
    print(json.dumps(envelope["settings"][key]))
PY
}
# The songs the store holds with a like or a dislike, "affinity title" a line, after the quit.
rated_songs() {
  "$PYTHON" - "$WORK/data" <<'PY'
import json, pathlib, sqlite3, sys
for path in pathlib.Path(sys.argv[1]).rglob("Lorvane.store"):
    store = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    for (payload,) in store.execute("select payload from StorageEntityRecord where area = 'preferences'"):
        preference = json.loads(payload)
        print(preference.get("affinity"), preference["track"]["title"])
PY
}

start
wait_for 60 "the demo library's import ends" import_ended

# A song plays from its row's play button, pressed by the reader.
reader press "Songs" "push button" || fail "the Songs button cannot be pressed"
wait_for 10 "the songs page opens" reader rows Songs
title="$(reader rows Songs | sed -n 1p)"
reader press "Play $title" || fail "the first song's play button cannot be pressed"
wait_for 10 "the first song plays" playing_is

# The now-playing bar's Like: its toggle likes the song, and the song's row reads liked too.
toggled "Like $title" "Now playing" "check box"
row_liked() { reader children Songs | grep -F "check box \"Like $title\"" | grep -qF "{checked}"; }
wait_for 5 "the song's row reads liked too" row_liked
# A button the song list paints in a row: the second song's Dislike.
second="$(reader rows Songs | sed -n 2p)"
toggled "Dislike $second" Lorvane "check box"

# A Settings switch and a background choice.
xdotool key ctrl+comma
wait_for 10 "Ctrl+, opens Settings" settings_shows
toggled "Aurora" "Settings" "radio button"
no_background="$(reader read "No background" "Settings" "radio button")" || fail "No background reads as no radio button"
[[ "$no_background" != *checked* ]] || fail "No background still reads checked beside Aurora: $no_background"
reader press "Apple Music" "push button" || fail "the Apple Music pane cannot be chosen"
toggled "Contribute to Apple Music listening history" "Settings" "check box"
echo "$CHECK: the Settings window reads: $(reader dump 1 | grep -F '"Settings"' | sed 's/^ *//')"
# A top-level window, as the main window reads, never a filler.
reader dump 1 | grep -qxF '  frame "Settings"' || fail "Settings does not read as a window: $(reader dump 1 | tr '\n' ' ')"

quit
[ "$(settings_value contributesToListeningHistory)" = "true" ] || fail "the settings file keeps contributesToListeningHistory $(settings_value contributesToListeningHistory)"
[ "$(settings_value background)" = '"aurora"' ] || fail "the settings file keeps the background $(settings_value background)"
rated_songs >"$WORK/rated.txt"
grep -qxF "liked $title" "$WORK/rated.txt" || fail "the store holds no like of $title (rated: $(tr '\n' ';' <"$WORK/rated.txt"))"
grep -qxF "disliked $second" "$WORK/rated.txt" || fail "the store holds no dislike of $second (rated: $(tr '\n' ';' <"$WORK/rated.txt"))"
echo "$CHECK: passed"
