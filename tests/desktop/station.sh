#!/usr/bin/env bash
# A station started from home plays a song, in the real window on a fresh demo root: after the
# first import the user goes home, wheels "Recently played on Apple Music" and each station card
# into the window, and presses it, first with a real click and then as a screen reader presses it
# (AT-SPI). What played before is paused first; within 10 s of the press the desktop's player
# (playerctl, over MPRIS) names a song and says Playing, with a position within the song's length,
# the sidebar's Up next names the station, and after another station's the song or Up next is
# another than before: a press that changes nothing fails. Each station must play a song by each
# way of pressing it: a refusal passes only for a station the demo has no songs for (an artist's
# station whose artist a search finds and whose page, loaded, shows no song and no album), and the
# check says so; a check where no press played a song fails. Prints what each press gave.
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

# The station cards of the shelf, "x y width height name" a line: the demo names its stations
# "<artist> Station" and its live radio "<word> Live".
station_cards() { reader shelf "$SHELF" 2>/dev/null | grep -E ' (Station|Live)$'; }
title_now() { playerctl metadata title 2>/dev/null || true; }
status_now() { playerctl status 2>/dev/null || true; }
not_playing() { [ "$(status_now)" != Playing ]; }
track_now() { playerctl metadata mpris:trackid 2>/dev/null || true; }
upnext_rows() { reader rows "Up next" 2>/dev/null || true; }
# The press of the station named $1 has had its outcome: a song of that station plays, or the
# refusal shows.
answered() {
  refused && return 0
  [ -n "$(title_now)" ] && [ "$(status_now)" = "Playing" ] && station_plays "$1"
}
refused() { reader shows "$REFUSAL"; }
# awaits_answer NAME WAY: the press of the station NAME by WAY has its outcome within 10 s, or the
# check fails saying what plays and what Up next names instead.
awaits_answer() {
  local deadline=$(( $(micros) + 10 * 1000000 ))
  until answered "$1"; do
    if [ "$(micros)" -ge "$deadline" ]; then
      fail "$1, pressed by $2, neither played its songs nor said it cannot be played within 10s: before the press, ${title_before:-nothing} was paused; now $(status_now) \"$(title_now)\", and Up next names $(upnext_rows | sed -n 1,2p | paste -sd, -)"
    fi
    sleep 0.1
  done
}
not_refused() { ! refused; }
# Whether the station named $1 is what plays: the sidebar's Up next names it above its songs.
# Read whole before the match: grep -q stops at the first, and the reader cut off would fail the
# pipe.
station_plays() {
  local rows
  rows="$(reader rows "Up next" 2>/dev/null)" || return 1
  grep -qxF "$1" <<<"$rows"
}

# Whether the demo has songs the station named $1 could play, as far as a user can tell. Only an
# artist's station can lack them: it plays its artist's songs and those of the artists like it,
# while every other station (a song's, which takes the song's title, and live radio) plays its song
# or the demo's chart, which always has songs. So the station's name less " Station" must name an
# artist a search finds, and for 10 s after it opens that artist's page must show neither a song row
# nor an album in any of its lists, shelves or grids: an album of the demo always holds songs.
# Whatever cannot be told that way counts as having songs. Leaves that page open, and its tree in
# the check's folder.
# The songs and albums the open page holds of the artist named $1, a line each: its song rows
# and the cards a reader hears with that artist.
artist_holds() { reader holdings "Music browser" "$1" 2>/dev/null || true; }
artist_page_shows() { reader shows ARTIST && reader shows "$1"; }
demo_has_songs_for() {
  local artist
  case "$1" in
    *" Station") artist="${1% Station}" ;;
    *) return 0 ;;
  esac
  xdotool key ctrl+f ctrl+a
  xdotool type --delay 20 "$artist"
  xdotool key Return
  # Home's own list of songs is no answer: the search's page takes its place first.
  wait_for 10 "the search for $artist never left home" not_shelved "$SHELF"
  local turn found=""
  for turn in $(seq 1 50); do
    if reader press "$artist" "push button" 2>/dev/null; then found=1; break; fi
    sleep 0.2
  done
  # No artist of that name: the station is a song's, which plays that song.
  if [ -z "$found" ]; then
    echo "$CHECK: ${MANAGER:-bare}: a search for \"$artist\" finds no artist of that name: $1 is no artist's station"
    return 0
  fi
  wait_for 20 "the page of the artist $artist never opened" artist_page_shows "$artist"
  # What the page holds comes as its reads end: it is looked for for 10 s.
  local holds=""
  for turn in $(seq 1 50); do
    holds="$(artist_holds "$artist")"
    [ -z "$holds" ] || break
    sleep 0.2
  done
  reader dump >"$WORK/artist-${artist// /-}.txt"
  if [ -n "$holds" ]; then
    echo "$CHECK: ${MANAGER:-bare}: the page of $artist shows $(wc -l <<<"$holds") of their songs and albums, first: $(sed -n 1p <<<"$holds")"
    return 0
  fi
  return 1
}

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
last=""
for way in click reader; do
  while read -r x y width height name; do
    # A refusal still standing from the last press would answer for this one.
    refused && fail "the refusal of an earlier press still stands before $name by $way"
    # The sidebar shows Up next, where the station playing is named above its songs.
    reader press "Up next" "push button" || fail "the sidebar's Up next has no action a reader can press"
    # What played before is paused, and what it was is kept: a press that changes nothing then
    # leaves nothing playing, and the same song and Up next as before.
    if [ "$(status_now)" = Playing ]; then
      playerctl pause || fail "playerctl cannot pause what plays before $name by $way"
      wait_for 10 "what played before $name by $way never paused (it says $(status_now))" not_playing
    fi
    track_before="$(track_now)" title_before="$(title_now)" rows_before="$(upnext_rows)"
    case "$way" in
      click)
        # Where the card is now: the wheel may have left the page elsewhere than at the start.
        reach_card "$name" || fail "the wheel never brought $name into its row"
        read -r x y width height _ < <(station_cards | grep -F " $name" | head -n 1)
        pointer_to $(( x + width / 2 )) $(( y + height / 3 ))
        xdotool click 1
        ;;
      reader)
        reader press "$name" "push button" || fail "$name has no action a reader can press"
        ;;
    esac
    awaits_answer "$name" "$way"
    shot "$way-${name// /-}"
    # Pressed after another station, the press must put another song or another Up next in place.
    if ! refused && [ "$last" != "$name" ] && [ "$(track_now)" = "$track_before" ] && [ "$(upnext_rows)" = "$rows_before" ]; then
      fail "$name by $way changed nothing of what $last had put in place: the same song ($(title_now)) and the same Up next"
    fi
    if refused; then
      reader press "OK" "push button" || fail "the refusal of $name has no OK a reader can press"
      wait_for 10 "the refusal of $name by $way never went away" not_refused
      demo_has_songs_for "$name" &&
        fail "$name by $way: refused ($REFUSAL), yet the demo has songs for it"
      refusals=$(( refusals + 1 ))
      echo "$CHECK: ${MANAGER:-bare}: $name by $way: refused, as it must be: the page of its artist ${name% Station} shows no song and no album"
    else
      title="$(title_now)"
      length="$(playerctl metadata mpris:length 2>/dev/null || echo 0)"
      position="$(playerctl position 2>/dev/null | cut -d. -f1)"
      # A song of unknown length stands at 0.
      [ $(( ${position:-0} * 1000000 )) -le "${length:-0}" ] || fail "$name by $way: position ${position}s passes the length ${length:-0}us"
      echo "$CHECK: ${MANAGER:-bare}: $name by $way: $(status_now) \"$title\" at ${position}s of $(( length / 1000000 ))s (before the press: \"$title_before\", paused)"
      played=$(( played + 1 ))
      last="$name"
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
