#!/usr/bin/env bash
# A screen reader's toggle does what a click does, in the real window read over AT-SPI: the
# now-playing bar's Like, a song row's Dislike, a Settings switch and a background choice toggled
# through their accessible actions read checked once stored; the switches that share likes and
# dislikes with Apple Music read checked once their alert's "Enable future changes" is given by a
# reader's Press or a real click; and after Ctrl+Q the store holds the like and the dislike and the
# settings file the switches and the background. Each control's reading before and after is printed.
# Usage: toggles.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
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
# A switch that asks first: its toggle brings up the consent alert, and the switch reads checked
# only once the alert's "Enable future changes" is given.
consent_alert="Enable Apple Music rating changes?"
alert_shows() { reader read "Enable future changes" "$consent_alert" "push button"; }
alert_gone() { ! alert_shows; }
# reads_off NAME: the Settings switch NAME reads unchecked, within 5 s.
reads_off() {
  local deadline=$(( $(micros) + 5000000 )) line
  until line="$(reader read "$1" Settings "check box" 2>&1)"; [[ "$line" == *"check box \"$1\""* && "$line" != *checked* ]]; do
    [ "$(micros)" -lt "$deadline" ] || fail "$1 reads: $line (expected it unchecked)"
    sleep 0.1
  done
  echo "$line"
}
# consented NAME HOW: the switch NAME reads unchecked, its toggle brings up the alert, whose
# "Enable future changes" is given by HOW (press: a reader's Press; click: the pointer, a real
# click on the button where the reader says it lies), and the switch then reads checked.
consented() {
  local before after x y width height
  before="$(reads_off "$1")"
  reader act "$1" Settings "check box" || fail "$1 has no action a reader can do"
  wait_for 10 "the consent alert shows after $1 is toggled" alert_shows
  [[ "$(reader read "$1" Settings "check box")" != *checked* ]] || fail "$1 reads checked before the consent"
  case "$2" in
    press) reader act "Enable future changes" "$consent_alert" "push button" || fail "Enable future changes cannot be pressed" ;;
    click)
      read -r x y width height < <(reader where "Enable future changes" "push button" | head -n 1)
      [ -n "${height:-}" ] || fail "the reader says no place for Enable future changes"
      pointer_to $(( x + width / 2 )) $(( y + height / 2 ))
      xdotool click 1
      ;;
  esac
  wait_for 10 "the consent alert closes after its $2" alert_gone
  after="$(reads "$1" Settings "check box" "checked")"
  echo "$CHECK: ${MANAGER:-bare}: before the consent: $before"
  echo "$CHECK: ${MANAGER:-bare}: after its $2:  $after"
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
# Sharing likes, given by a reader's Press in the alert, turned off (no alert), and given again by
# a click; sharing dislikes by a reader's Press.
consented "Send future likes to Apple Music" press
reader act "Send future likes to Apple Music" Settings "check box" || fail "the likes switch cannot be toggled off"
reads_off "Send future likes to Apple Music" >/dev/null
consented "Send future likes to Apple Music" click
consented "Send future dislikes to Apple Music" press

quit
[ "$(settings_value contributesToListeningHistory)" = "true" ] || fail "the settings file keeps contributesToListeningHistory $(settings_value contributesToListeningHistory)"
[ "$(settings_value background)" = '"aurora"' ] || fail "the settings file keeps the background $(settings_value background)"
for key in syncLikes syncDislikes; do
  [ "$(settings_value "$key")" = "true" ] || fail "the settings file keeps $key $(settings_value "$key")"
done
rated_songs >"$WORK/rated.txt"
grep -qxF "liked $title" "$WORK/rated.txt" || fail "the store holds no like of $title (rated: $(tr '\n' ';' <"$WORK/rated.txt"))"
grep -qxF "disliked $second" "$WORK/rated.txt" || fail "the store holds no dislike of $second (rated: $(tr '\n' ';' <"$WORK/rated.txt"))"
echo "$CHECK: passed"
