#!/usr/bin/env bash
# A song rested or disliked while it waits in Up next never plays: on Songs "Winter Dreams" plays,
# the next song's row ("Copper Avenue") is rested or disliked by a click, by keys (its row's menu)
# and by a screen reader's action, and then the now-playing bar's Next, Ctrl+Right, `playerctl
# next` and the end of a song each step over it, as MPRIS reports; rested once more, Ctrl+Q 0.3 s
# later and a start again: it is not in Up next nor in the saved queue, and never plays.
# Usage: restqueue.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
# shellcheck source=keptout.sh
source "$HERE/keptout.sh"

song="Copper Avenue"
# Songs lists the demo's songs in this order; "Winter Dreams" plays them all from its row.
after=("Drift Garden" "Silver Avenue" "Harbor Dreams" "Harbor Garden")

never_played() {
  ! grep -qxF "$song" "$WORK/titles.txt" || fail "$1: MPRIS told \"$song\" playing: $(tr '\n' ';' <"$WORK/titles.txt")"
}

up_next_without() {
  ! up_next_rows | grep -xF "$song" >/dev/null || fail "$1: Up next still lists \"$song\": $(up_next_rows | tr '\n' ';')"
}

# click_on NAME ROLE: the pointer pressed and let go at the middle of the Songs row's control that a
# reader names so (its right-most place: a sidebar row of the same song lies to the left).
click_on() {
  local x y width height
  read -r x y width height < <(reader where "$1" "$2" | sort -n -k1 | tail -n 1)
  [ -n "${height:-}" ] || fail "the reader says no place for $1"
  read -r x y < <(screen_point $((x + width / 2)) $((y + height / 2)))
  pointer_to "$x" "$y"
  xdotool click 1
}
# by_keys UPS: the Songs list reached with Tab from the search field, Home and Down to the song's row, the
# menu key, then Up UPS times from the menu's end ("Rest for 90 days" last, "Dislike" before it),
# and Return. The reader does not see the popup menu: its items are walked blind, and what the
# row then reads is checked.
by_keys() {
  xdotool key ctrl+f
  tab_to Tab 'list "Songs"'
  press Home 'list item "Winter Dreams"'
  press Down "list item \"$song\""
  xdotool key Menu
  sleep 0.5
  local n
  for n in $(seq 1 "$1"); do xdotool key Up; done
  xdotool key Return
}
# change HOW WHAT: rests or dislikes the song on its Songs row, by a click, by keys or by a reader.
change() {
  local button="Rest $song for 90 days" ups=1
  if [ "$2" = dislike ]; then button="Dislike $song" ups=2; fi
  case "$1" in
    mouse) click_on "$button" "check box" ;;
    keys) by_keys "$ups" ;;
    reader) reader act "$button" Songs "check box" || fail "$button has no action a reader can do" ;;
  esac
}
# undo WHAT: the rest ended or the dislike taken back on the song's row, as a reader does it.
undo() {
  local button="End rest for $song"
  [ "$1" = rest ] || button="Dislike $song"
  reader act "$button" Songs "check box" || fail "$button has no action a reader can do"
  wait_for 10 "the $1 of \"$song\" is taken back" reader read "Rest $song for 90 days" Songs "check box"
  [[ "$(reader read "Dislike $song" Songs "check box")" != *checked* ]] || fail "\"$song\" still reads disliked"
}
# step HOW: the next song by the now-playing bar's Next clicked, Ctrl+Right, `playerctl next`, or the
# playing song's end (its last two seconds left to play).
step() {
  case "$1" in
    button) click_on "Next song" "push button" ;;
    key)
      activate "$(main_window)"
      xdotool key ctrl+Right
      ;;
    playerctl) playerctl next ;;
    end)
      local length
      length="$(playerctl metadata mpris:length)"
      playerctl position $((length / 1000000 - 2))
      ;;
  esac
}

start
wait_for 60 "the demo library's import ends" import_ended
reader press "Songs" "push button" || fail "the Songs button cannot be pressed"
wait_for 10 "the songs page opens" reader rows Songs
[ "$(reader rows Songs | sed -n 2p)" = "$song" ] || fail "\"$song\" is not the second song: $(reader rows Songs | tr '\n' ';')"
reader press "Up next" "push button" || fail "the Up next tab cannot be pressed"

# Each way of resting and disliking, each followed by the four ways on; which way steps first
# goes round, so that each in turn is the one that would have reached the song.
steps=(button key playerctl end)
round=0
for what in rest dislike; do
  for how in mouse keys reader; do
    reader press "Play Winter Dreams" || fail "Winter Dreams' play button cannot be pressed"
    wait_for 10 "Winter Dreams plays" playing_is "Winter Dreams"
    wait_for 10 "Up next lists \"$song\" first" up_next_first "$song"
    : >"$WORK/titles.txt"
    follow
    change "$how" "$what"
    wait_for 10 "Up next drops \"$song\" after its $what by $how" up_next_first "${after[0]}"
    order=""
    for n in 0 1 2 3; do
      way="${steps[$(( (round + n) % 4 ))]}"
      step "$way"
      wait_for 15 "$way after the $what by $how plays ${after[$n]}" playing_is "${after[$n]}"
      order+="$way > "
    done
    sleep 0.5
    unfollow
    never_played "$what by $how, then $order"
    echo "$CHECK: ${MANAGER:-bare}: $what by $how, then $order: $(tr '\n' ';' <"$WORK/titles.txt")"
    undo "$what"
    round=$((round + 1))
  done
done

# Rested while it waits, then Ctrl+Q 0.3 s later: the next start neither lists nor plays it.
reader press "Play Winter Dreams" || fail "Winter Dreams' play button cannot be pressed"
wait_for 10 "Winter Dreams plays again" playing_is "Winter Dreams"
wait_for 10 "Up next lists \"$song\" first again" up_next_first "$song"
change reader rest
sleep 0.3
quit
saved_titles | grep -xF "Winter Dreams" >/dev/null || fail "no saved queue after the quit: $(saved_titles | tr '\n' ';')"
! saved_titles | grep -xF "$song" >/dev/null || fail "the saved queue holds \"$song\": $(saved_titles | tr '\n' ';')"
start
wait_for 20 "the restored queue's song is offered over MPRIS" playing_is "Winter Dreams"
wait_for 15 "Up next shows the restored queue" up_next_shows "${after[0]}"
up_next_without "after the restart"
: >"$WORK/titles.txt"
follow
playerctl next
wait_for 15 "playerctl next after the restart offers ${after[0]}" playing_is "${after[0]}"
playerctl play
playerctl next
wait_for 15 "the next Next after the restart plays ${after[1]}" playing_is "${after[1]}"
sleep 0.5
unfollow
never_played "after the restart"
echo "$CHECK: ${MANAGER:-bare}: after the restart: Up next $(up_next_rows | tr '\n' ';') MPRIS $(tr '\n' ';' <"$WORK/titles.txt")"
quit
echo "$CHECK: passed"
