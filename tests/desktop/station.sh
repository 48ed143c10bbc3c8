#!/usr/bin/env bash
# A station started from home plays a song, in the real window on a fresh demo root: after the
# first import the user goes home, wheels "Recently played on Apple Music" and each station card
# into the window, and presses it, first with a real click and then as a screen reader presses it
# (AT-SPI); within 10 s the desktop's player (playerctl, over MPRIS) names a song and says Playing,
# with a position within the song's length, and the sidebar's Up next names the station; or the
# window says the station cannot be played and the player is not Playing. Prints what each press
# gave.
# Usage: station.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

SHELF="Recently played on Apple Music"
# The text a station that cannot be played is refused with.
REFUSAL="Playback could not be updated. Please try again."

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments.
source "$(dirname "$0")/reader.sh" "$@"

shot() { import -window root "$WORK/shots/$1.png" || true; }
# The station cards of the shelf, "x y width height name" a line: the demo names its stations
# "<artist> Station" and its live radio "<word> Live".
station_cards() { reader shelf "$SHELF" 2>/dev/null | grep -E ' (Station|Live)$'; }
title_now() { playerctl metadata title 2>/dev/null || true; }
status_now() { playerctl status 2>/dev/null || true; }
# The press has had its outcome: a song plays, or the refusal shows with nothing playing.
answered() {
  if [ -n "$(title_now)" ] && [ "$(status_now)" = "Playing" ]; then return 0; fi
  reader shows "$REFUSAL" && [ "$(status_now)" != "Playing" ]
}
# Whether the station named $1 is what plays: the sidebar's Up next names it above its songs.
# Read whole before the match: grep -q stops at the first, and the reader cut off would fail the
# pipe.
station_plays() {
  local rows
  rows="$(reader rows "Up next" 2>/dev/null)" || return 1
  grep -qxF "$1" <<<"$rows"
}

import_ended() { grep -q "Import finished" "$WORK/lorvane.log"; }
# The shelf's cards lie whole inside the window, where a pointer can reach them.
in_window() {
  local cards bottom
  cards="$(station_cards)" || return 1
  [ -n "$cards" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  bottom=$(( Y + HEIGHT ))
  while read -r _ y _ height _; do [ $(( y + height )) -le "$bottom" ] || return 1; done <<<"$cards"
}
# A user scrolls the page with the wheel until the shelf is in sight.
scroll_to_shelf() {
  local turn
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  # Without --sync: a pointer already there would keep it waiting for a move that never comes.
  xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))
  for turn in $(seq 1 40); do
    in_window && return 0
    xdotool click 5
    sleep 0.1
  done
  in_window
}

# The card named $1 lies inside its row, which scrolls sideways: a user turns the wheel sideways
# over the row until it does.
reach_card() {
  local turn x y width height
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  for turn in $(seq 1 40); do
    read -r x y width height _ < <(station_cards | grep -F " $1" | head -n 1) || return 1
    if [ "$x" -lt "$X" ]; then
      xdotool mousemove $(( X + WIDTH / 2 )) $(( y + height / 2 )) click 6
    elif [ $(( x + width )) -gt $(( X + WIDTH - 40 )) ]; then
      xdotool mousemove $(( X + WIDTH / 2 )) $(( y + height / 2 )) click 7
    else
      return 0
    fi
    sleep 0.1
  done
  return 1
}

start
# Home reads what was recently played only while the library is imported, which a first start
# turns on once home has loaded: after the demo's import the user goes home again.
wait_for 60 "the demo library's import ends" import_ended
reader press "Home" "push button" || fail "the header's Home has no action a reader can press"
wait_for 30 "home shows its recently played stations" station_cards
scroll_to_shelf || fail "the wheel never brought home's recently played stations into the window"
station_cards >"$WORK/stations.txt"
shot home
echo "$CHECK: ${MANAGER:-bare}: the stations on home: $(cut -d' ' -f5- "$WORK/stations.txt" | paste -sd, -)"

played=0
for way in click reader; do
  while read -r x y width height name; do
    case "$way" in
      click)
        # Where the card is now: the wheel may have left the page elsewhere than at the start.
        reach_card "$name" || fail "the wheel never brought $name into its row"
        read -r x y width height _ < <(station_cards | grep -F " $name" | head -n 1)
        xdotool mousemove --sync $(( x + width / 2 )) $(( y + height / 3 )) click 1
        ;;
      reader)
        reader press "$name" "push button" || fail "$name has no action a reader can press"
        ;;
    esac
    wait_for 10 "$name, pressed by $way, neither played a song nor said it cannot be played" answered
    shot "$way-${name// /-}"
    if reader shows "$REFUSAL"; then
      [ "$(status_now)" != "Playing" ] || fail "$name is refused, yet the player says Playing"
      echo "$CHECK: ${MANAGER:-bare}: $name by $way: refused: $REFUSAL (status $(status_now))"
      continue
    fi
    # The song is the pressed station's: Up next names the station.
    reader press "Up next" "push button" || fail "the sidebar's Up next has no action a reader can press"
    wait_for 10 "Up next never named $name after its $way" station_plays "$name"
    title="$(title_now)"
    length="$(playerctl metadata mpris:length 2>/dev/null || echo 0)"
    position="$(playerctl position 2>/dev/null | cut -d. -f1)"
    # A song of unknown length stands at 0.
    [ $(( ${position:-0} * 1000000 )) -le "${length:-0}" ] || fail "$name by $way: position ${position}s passes the length ${length:-0}us"
    echo "$CHECK: ${MANAGER:-bare}: $name by $way: $(status_now) \"$title\" at ${position}s of $(( length / 1000000 ))s"
    played=$(( played + 1 ))
    # Back home for the next card, where it was.
    reader press "Home" "push button" || fail "the header's Home has no action a reader can press"
    wait_for 10 "home never came back" station_cards
    scroll_to_shelf || fail "the wheel never brought the stations back into the window"
  done <"$WORK/stations.txt"
done
[ -s "$WORK/stations.txt" ] || fail "home shows no station"

quit
echo "$CHECK: passed ($played presses played a song); the shots are in $WORK/shots"
