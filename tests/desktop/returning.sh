#!/usr/bin/env bash
# Coming back to the window from another program's finds the keys and the page where the user left
# them, in the real window (xdotool for the pointer and the keys, another program's window by
# xmessage, AT-SPI for what holds the focus and where it lies, as a screen reader reads it): on
# home, the chip "For you" clicked and the page wheeled down 8 notches, and a keyboard user's card
# of "Albums for you"; the search field with "dre" typed, whose next letters must go on into it; the
# sidebar's Up next wheeled away from its current row. Each time the same object must hold the
# focus afterwards, where it lay before. The headings of a station group, a curator and a label
# page must read, to a reader, what they show. Two screens, one program start each, each in a
# folder of its own under WORK_DIR: 1600x1000 at 96 dpi and 1366x768 at 144 dpi. Prints, per
# screen, the positions and focused objects before and after, and every fault found.
# Usage: returning.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI, xmessage or the window manager asked for is not there,
# except under CI=true, where that fails the check with the reason.
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREENS="1600x1000 96
1366x768 144"
CHIP="For you"
ROW="Albums for you"
# What home says while it reads its discoveries again over what it showed.
UPDATING="Updating. Your previous selection is still here."

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments, and SCREEN and DPI.
source "$(dirname "$0")/reader.sh" "$@"
need xmessage xwininfo xprop

middle_of_window() {
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  echo "$(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))"
}

# The object that holds the focus: "x y width height<TAB>role<TAB>name<TAB>text", or "nothing".
holder() { reader focus-at 2>/dev/null || echo nothing; }
# What a reader calls it: role "name", and the text of a field.
called() {
  local _where role name text
  IFS=$'\t' read -r _where role name text <<<"$1"
  [ -n "$role" ] || { echo "nothing"; return; }
  echo "$role \"$name\"${text:+ holding \"$text\"}"
}
place() { cut -f1 <<<"$1"; }

faults=()
fault() {
  faults+=("$1")
  echo "$CHECK: FAULT: $1"
}

# Another program's window, which the steps activate and leave for Lorvane again.
xmessage -geometry +20+20 "another program" &
other_pid=$!
cleanup() {
  kill "$other_pid" 2>/dev/null || true
  stop_started
}
trap cleanup EXIT
other=""
for _ in $(seq 1 50); do
  other="$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | first || true)"
  [ -n "$other" ] || { sleep 0.1; continue; }
  break
done
[ -n "$other" ] || fail "xmessage's window never showed"

# away_and_back: the other program's window is activated, then Lorvane's again; home's reading
# again, which the return may start, is let finish.
away_and_back() {
  activate "$other"
  sleep 0.7
  activate "$main"
  sleep 1
  local turn
  for turn in $(seq 1 50); do
    reader shows "$UPDATING" || break
    sleep 0.2
  done
  sleep 0.5
}

# comes_back WHAT: the return must find the same object holding the focus, where it lay. $before
# holds what held it before; prints both.
comes_back() {
  local after
  after="$(holder)"
  echo "$CHECK: $1: before: $(called "$before") at $(place "$before"); after another window: $(called "$after") at $(place "$after")"
  if [ "$after" = nothing ]; then
    fault "$1: after another window and back, a reader reads no focus (before: $(called "$before") at $(place "$before"))"
  elif [ "$(called "$after")" != "$(called "$before")" ]; then
    fault "$1: after another window and back, the keys are on $(called "$after") at $(place "$after"), not on $(called "$before")"
  elif [ "$(place "$after")" != "$(place "$before")" ]; then
    fault "$1: after another window and back, the page moved: $(called "$before") went from $(place "$before") to $(place "$after")"
  fi
}

start
wait_for 60 "the demo library's import ends" import_ended
main="$(main_window)"

# Home: the chip "For you" clicked, as a user does (press and release at one point), and the page
# wheeled down 8 notches over its middle.
reader press "Home" "push button" || fail "the header's Home has no action a reader can press"
wait_for 30 "home shows its chip \"$CHIP\"" reader shows "$CHIP"
sleep 1
# On a short screen the chip stands below the page's bottom at first: the wheel brings it up into
# the page's view ("Music browser", under the window's header).
chip_in_window() {
  local _left top _width bottom
  read -r _left top _width bottom < <(reader where "Music browser" | first) || return 1
  read -r x y width height < <(reader where "$CHIP" | first) || return 1
  [ "$y" -ge "$top" ] && [ $(( y + height )) -le $(( top + bottom )) ]
}
read -r x y < <(middle_of_window)
xdotool mousemove "$x" "$y"
for _ in $(seq 1 20); do
  chip_in_window && break
  xdotool click 5
  sleep 0.2
done
chip_in_window || fail "the wheel never brought the chip \"$CHIP\" into the window"
xdotool mousemove $(screen_point "$(( x + width / 2 ))" "$(( y + height / 2 ))")
sleep 0.3
xdotool mousedown 1 mouseup 1
sleep 0.5
before="$(holder)"
[[ "$(called "$before")" == *"\"$CHIP\""* ]] || fault "a click on the chip \"$CHIP\" gave it no focus: the keys are on $(called "$before")"
read -r x y < <(middle_of_window)
xdotool mousemove "$x" "$y"
for _ in 1 2 3 4 5 6 7 8; do xdotool click 5; sleep 0.1; done
sleep 0.8
before="$(holder)"
shot chip-before
away_and_back
shot chip-after
comes_back "home, the chip \"$CHIP\" clicked and the page wheeled 8 notches"

# Home: a keyboard user's card of "Albums for you", reached by Tab, and the next by Right.
reader press "Home" "push button" || fail "the header's Home has no action a reader can press"
xdotool key ctrl+f
in_row() { reader focus-within "$ROW"; }
for _ in $(seq 1 60); do
  xdotool key Tab
  sleep 0.15
  in_row && break
done
in_row || fail "Tab never reached a card of \"$ROW\""
xdotool key Right
sleep 0.8
before="$(holder)"
shot card-before
away_and_back
shot card-after
comes_back "home, a keyboard user's card of \"$ROW\""

# The search field, "dre" typed: after the return the field holds the keys and the letters typed
# go on into it.
xdotool key ctrl+f ctrl+a BackSpace
xdotool type --delay 30 dre
sleep 1
before="$(holder)"
away_and_back
comes_back "the search field, \"dre\" typed"
xdotool type --delay 30 am
sleep 0.8
typed="$(holder)"
IFS=$'\t' read -r _ _ _ text <<<"$typed"
echo "$CHECK: the search field: \"am\" typed after the return: the keys are on $(called "$typed")"
[ "$text" = dream ] || fault "the search field: \"am\" typed after another window and back went to $(called "$typed"), not on into the field (\"dre\")"
xdotool key Escape

# The sidebar's Up next, wheeled away from its current row: the whole library queued from the
# songs page and played from its first song, Tab into Up next, the wheel over it.
reader press Songs "push button" || fail "the header's Songs has no action a reader can press"
wait_for 10 "the songs page opens" reader rows Songs
song="$(reader rows Songs | first)"
reader press "Play $song" "push button" || fail "the song row $song has no Play a reader can press"
wait_for 10 "the song $song plays" bash -c '[ "$(playerctl status 2>/dev/null)" = Playing ]'
reader press "Up next" "push button" || fail "the sidebar's Up next has no action a reader can press"
wait_for 10 "the sidebar shows Up next" reader rows "Up next"
xdotool key ctrl+f
in_upnext() { reader focus-within "Up next" && [ "$(cut -f2 <<<"$(holder)")" = "list item" ]; }
for _ in $(seq 1 60); do
  xdotool key Tab
  sleep 0.15
  in_upnext && break
done
in_upnext || fail "Tab never reached a row of Up next: the keys are on $(called "$(holder)")"
# The wheel over the middle of what shows of the list (on a short screen it runs on below the
# window's bottom); it must move the list, or the return has nothing to undo.
read -r x y width height < <(reader where "Up next" list | first)
read -r _ frame_top _ frame_height < <(reader where Lorvane frame | first)
bottom=$(( y + height < frame_top + frame_height ? y + height : frame_top + frame_height ))
rows_start="$(reader in-view "Up next" | first)"
point="$(screen_point "$(( x + width / 2 ))" "$(( (y + bottom) / 2 ))")"
xdotool mousemove $point
for _ in 1 2 3 4 5; do xdotool click 5; sleep 0.1; done
sleep 0.8
rows_before="$(reader in-view "Up next" | first)"
[ "$rows_before" != "$rows_start" ] || fail "the wheel over Up next (at $point on the screen) did not move it: its first row in view stays $rows_start"
before="$(holder)"
shot upnext-before
away_and_back
shot upnext-after
rows_after="$(reader in-view "Up next" | first)"
echo "$CHECK: Up next: its first row in view before: ${rows_before:-none}; after another window: ${rows_after:-none}"
after="$(holder)"
echo "$CHECK: Up next: the keys before: $(called "$before") at $(place "$before"); after: $(called "$after") at $(place "$after")"
[ "$rows_after" = "$rows_before" ] ||
  fault "Up next moved when the window came back: its first row in view was ${rows_before:-none}, now ${rows_after:-none}, with the keys on $(called "$after") at $(place "$after")"

# The headings of Explore's station group, curator and label pages read what they show: each
# grid is named after what its heading shows, and the heading must read the same.
browser_left() { local x _rest; read -r x _rest < <(reader where "Music browser" | first); echo "$x"; }
for section in Stations Curators "Electronic labels"; do
  reader press Explore "push button" || fail "the header's Explore has no action a reader can press"
  wait_for 20 "Explore shows its section $section" reader shows "$section"
  reader press "$section" "push button" || fail "Explore's section $section has no action a reader can press"
  sleep 2
  # On a short screen the entries stand below the page's bottom: the wheel brings them up.
  read -r x y < <(middle_of_window)
  xdotool mousemove "$x" "$y"
  entry=""
  for _ in $(seq 1 15); do
    entry="$(reader cards | awk -v left="$(browser_left)" '$1 >= left' | cut -d' ' -f5- | first)"
    [ -z "$entry" ] || break
    xdotool click 5
    sleep 0.3
  done
  [ -n "$entry" ] || fail "Explore's $section shows no entry to open, even wheeled"
  reader press "$entry" "push button" || fail "the entry $entry of $section has no action a reader can press"
  sleep 2
  headed="$(reader headed)"
  [ -n "$headed" ] || fault "the page of $entry ($section) shows no grid under a heading"
  while IFS=$'\t' read -r heading grid; do
    [ -n "$grid" ] || continue
    echo "$CHECK: the page of $entry ($section): the heading reads \"$heading\" over the grid \"$grid\""
    [ "$heading" = "$grid" ] ||
      fault "the page of $entry ($section): the heading reads \"$heading\" to a reader while it shows \"$grid\""
  done <<<"$headed"
done

quit
if [ "${#faults[@]}" -gt 0 ]; then fail "$(printf '%s; ' "${faults[@]}")"; fi
echo "$CHECK: passed; the shots are in $WORK/shots"
