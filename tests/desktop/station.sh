#!/usr/bin/env bash
# A station started from home plays a song, in the real window on a fresh demo root: after the
# first import the user goes home, wheels "Recently played on Apple Music" and each station card
# into the window, and presses it, first with a real click and then as a screen reader presses it
# (AT-SPI); within 10 s the desktop's player (playerctl, over MPRIS) names a song and says Playing,
# with a position within the song's length, and the sidebar's Up next names the station. Each
# station must play a song by each way of pressing it: a refusal passes only for a station the demo
# has no songs for (an artist's station whose artist's page lists no song), and the check says so; a
# check where no press played a song fails. Prints what each press gave.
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
# The press of the station named $1 has had its outcome: a song of that station plays, or the
# refusal shows.
answered() {
  refused && return 0
  [ -n "$(title_now)" ] && [ "$(status_now)" = "Playing" ] && station_plays "$1"
}
refused() { reader shows "$REFUSAL"; }
not_refused() { ! refused; }
# Whether the station named $1 is what plays: the sidebar's Up next names it above its songs.
# Read whole before the match: grep -q stops at the first, and the reader cut off would fail the
# pipe.
station_plays() {
  local rows
  rows="$(reader rows "Up next" 2>/dev/null)" || return 1
  grep -qxF "$1" <<<"$rows"
}

# Whether the demo has songs the station named $1 could play. An artist's station plays the songs
# of its artist and the artists like it, so the artist's page, opened from a search for the artist,
# lists the artist's songs; every other station plays the demo's chart, which always has songs.
# Leaves that page open, and its tree in the check's folder when it lists none.
artist_songs_show() { [ -n "$(reader rows Songs 2>/dev/null)" ]; }
demo_has_songs_for() {
  local artist turn
  case "$1" in
    *" Station") artist="${1% Station}" ;;
    *) return 0 ;;
  esac
  xdotool key ctrl+f ctrl+a
  xdotool type --delay 20 "$artist"
  xdotool key Return
  # Home's own list of songs is no answer: the search's page takes its place first.
  wait_for 10 "the search for $artist never left home" bash -c "! \"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid shelf \"$SHELF\""
  wait_for 10 "a search for $artist finds no artist of that name" reader press "$artist" "push button"
  for turn in $(seq 1 50); do
    artist_songs_show && return 0
    sleep 0.2
  done
  reader dump >"$WORK/artist-${artist// /-}.txt"
  return 1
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
refusals=0
for way in click reader; do
  while read -r x y width height name; do
    # A refusal still standing from the last press would answer for this one.
    refused && fail "the refusal of an earlier press still stands before $name by $way"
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
    # The sidebar shows Up next, where the station playing is named above its songs.
    reader press "Up next" "push button" || fail "the sidebar's Up next has no action a reader can press"
    wait_for 10 "$name, pressed by $way, neither played its songs nor said it cannot be played" answered "$name"
    shot "$way-${name// /-}"
    if refused; then
      reader press "OK" "push button" || fail "the refusal of $name has no OK a reader can press"
      wait_for 10 "the refusal of $name by $way never went away" not_refused
      demo_has_songs_for "$name" &&
        fail "$name by $way: refused ($REFUSAL), yet the demo has songs for it"
      refusals=$(( refusals + 1 ))
      echo "$CHECK: ${MANAGER:-bare}: $name by $way: refused, as it must be: the page of ${name% Station} lists no song"
    else
      title="$(title_now)"
      length="$(playerctl metadata mpris:length 2>/dev/null || echo 0)"
      position="$(playerctl position 2>/dev/null | cut -d. -f1)"
      # A song of unknown length stands at 0.
      [ $(( ${position:-0} * 1000000 )) -le "${length:-0}" ] || fail "$name by $way: position ${position}s passes the length ${length:-0}us"
      echo "$CHECK: ${MANAGER:-bare}: $name by $way: $(status_now) \"$title\" at ${position}s of $(( length / 1000000 ))s"
      played=$(( played + 1 ))
    fi
    # Back home for the next card, where it was.
    reader press "Home" "push button" || fail "the header's Home has no action a reader can press"
    wait_for 10 "home never came back" station_cards
    scroll_to_shelf || fail "the wheel never brought the stations back into the window"
  done <"$WORK/stations.txt"
done
[ -s "$WORK/stations.txt" ] || fail "home shows no station"
[ "$played" -gt 0 ] || fail "no press of a station played a song ($refusals refused)"

quit
echo "$CHECK: passed ($played presses played a song, $refusals refused for want of songs); the shots are in $WORK/shots"
