#!/usr/bin/env bash
# A station started from home plays a song, in the real window on a fresh demo root: each station
# card of home's "Recently played on Apple Music" (the demo's are an artist's station and live
# radio) is pressed, the first time with a real click and the second as a screen reader presses it
# (AT-SPI), and within 10 s the desktop's player (playerctl, over MPRIS) names a song and says
# Playing, with a position within the song's length, and Up next names the station; or the window says the station cannot be
# played and the player is not Playing. Prints what each press gave.
# Usage: station.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

LORVANE="${1:?the lorvane executable}"
WORK="${2:?a folder for the data, the log and the shots}"
MANAGER="${3:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
CHECK="desktop station"
SHELF="Recently played on Apple Music"
# The text a station that cannot be played is refused with.
REFUSAL="Playback could not be updated. Please try again."

# shellcheck source=reader.sh
source "$HERE/reader.sh" "$@"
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
# Whether the station named $1 is what plays: the window's station queue names it.
station_plays() { "$PYTHON" "$HERE/atspi.py" "$lorvane_pid" rows Sidebar | grep -qxF "$1"; }

start
wait_for 30 "home shows its recently played stations" station_cards
station_cards >"$WORK/stations.txt"
shot home
echo "$CHECK: ${MANAGER:-bare}: the stations on home: $(cut -d' ' -f5- "$WORK/stations.txt" | paste -sd, -)"

played=0
for way in click reader; do
  while read -r x y width height name; do
    case "$way" in
      click)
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
    # The song is the pressed station's: Up next shows the station.
    xdotool key ctrl+f
    tab_to Tab 'push button "Up next"'
    xdotool key space
    wait_for 10 "Up next never named $name after its $way" station_plays "$name"
    title="$(title_now)"
    length="$(playerctl metadata mpris:length 2>/dev/null || echo 0)"
    position="$(playerctl position 2>/dev/null | cut -d. -f1)"
    # A song of unknown length stands at 0.
    [ $(( ${position:-0} * 1000000 )) -le "${length:-0}" ] || fail "$name by $way: position ${position}s passes the length ${length:-0}us"
    echo "$CHECK: ${MANAGER:-bare}: $name by $way: $(status_now) \"$title\" at ${position}s of $(( length / 1000000 ))s"
    played=$(( played + 1 ))
    # Back home for the next card, where it was.
    xdotool key ctrl+f
    tab_to Tab 'push button "Home"'
    xdotool key space
    wait_for 10 "home never came back" station_cards
  done <"$WORK/stations.txt"
done
[ -s "$WORK/stations.txt" ] || fail "home shows no station"

quit
echo "$CHECK: passed ($played presses played a song); the shots are in $WORK/shots"
