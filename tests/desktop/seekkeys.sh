#!/usr/bin/env bash
# The position bar by keys, as the desktop's player reads it (playerctl, over MPRIS): with an
# album's song playing and the keys Tabbed onto "Playback position", Right and Left move the song
# about five seconds on and back and Page Up and Down about thirty, each from where the song is
# when the key goes down (the bar's last refresh is up to a second behind); paused, Home goes to
# the start and End to the song's last second, the same song still the one paused. Two screens,
# one program start each, a folder each under WORK_DIR: 1600x1000 at 96 dpi and 1366x768 at 144
# dpi. Prints each key with the positions before and after.
# Usage: seekkeys.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREENS="1600x1000 96
1366x768 144"

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
status_is() { [ "$(playerctl status 2>/dev/null)" = "$1" ]; }
position() { playerctl position 2>/dev/null; }
title() { playerctl metadata title 2>/dev/null; }

start
wait_for 60 "the demo library's import ends" import_ended

# An album's first song plays.
reader press Albums "push button" || fail "a reader cannot press the sidebar's Albums"
wait_for 10 "the albums' grid lists cards" has_rows Albums
album="$(reader rows Albums | first)"
reader press "$album" "push button" || fail "a reader cannot press the card \"$album\""
wait_for 10 "the album's page opens" reader shows Shuffle
reader press Play "push button" || fail "a reader cannot press the album's Play"
wait_for 20 "a song plays" status_is Playing
song="$(title)"
length_us="$(playerctl metadata mpris:length)"
length=$(( length_us / 1000000 ))
[ "$length" -ge 60 ] || fail "the song \"$song\" is too short to seek about in: ${length}s"
wait_for 10 "the position bar takes keys" reader enabled "Playback position"
tab_to Tab 'slider "Playback position"'
echo "$CHECK: ${MANAGER:-bare}: \"$song\" plays, ${length}s long; the keys are on the position bar"

# key KEY LOW HIGH: KEY moves the song from where it is by LOW to HIGH seconds (the song plays on
# meanwhile, a second at most between the reads); prints the move.
key() {
  local before after
  before="$(position)"
  xdotool key "$1"
  sleep 1
  after="$(position)"
  echo "$CHECK: ${MANAGER:-bare}: $1: ${before}s -> ${after}s"
  awk -v b="$before" -v a="$after" -v low="$2" -v high="$3" 'BEGIN { d = a - b; exit !(d >= low && d <= high) }' ||
    fail "$1 moves the song from ${before}s to ${after}s, not by $2 to $3 seconds"
  [ "$(title)" = "$song" ] || fail "$1 leaves \"$song\" for \"$(title)\""
}
playerctl position 40
wait_for 5 "playerctl position 40 seeks" bash -c 'p="$(playerctl position)"; awk -v p="$p" "BEGIN { exit !(p >= 40 && p < 45) }"'
key Right 4.5 7
key Right 4.5 7
key Left -5.5 -2.5
key Prior 29.5 32
key Next -30.5 -27.5

# Paused, the ends: Home to the start, End to the last second, the song still this one.
playerctl pause
wait_for 5 "playerctl pauses" status_is Paused
# stop_at KEY LOW HIGH: paused, KEY leaves the song between LOW and HIGH seconds.
stop_at() {
  xdotool key "$1"
  local deadline=$(( $(micros) + 5000000 )) now
  until now="$(position)"; awk -v p="$now" -v low="$2" -v high="$3" 'BEGIN { exit !(p >= low && p <= high) }'; do
    [ "$(micros)" -lt "$deadline" ] || fail "$1 leaves the paused song at ${now}s, not between $2 and $3"
    sleep 0.1
  done
  echo "$CHECK: ${MANAGER:-bare}: $1 (paused): ${now}s of ${length}s"
  [ "$(title)" = "$song" ] || fail "$1 leaves \"$song\" for \"$(title)\""
  status_is Paused || fail "$1 leaves the song $(playerctl status)"
}
stop_at End "$(( length - 2 ))" "$(( length - 0 ))"
sleep 1
stop_at End "$(( length - 2 ))" "$(( length - 0 ))"
stop_at Home 0 0.5
stop_at Right 4.5 5.5

quit
echo "$CHECK: passed"
