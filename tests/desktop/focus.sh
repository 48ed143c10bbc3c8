#!/usr/bin/env bash
# Where the keyboard's focus goes, the user sees it: in the real window (xdotool for the keys,
# AT-SPI for where the focused control lies, as a screen reader reads it), Tab walks home, the
# songs page, the search results for "dream", an artist, an album, a playlist, Explore and each pane
# of Settings round once and on; every Tab must move the focus to another object a reader reads,
# the walk must come round to its first stop, and every stop must lie inside its window and inside
# the scrolling pane around it. On each screen the main window lies on the screen, frame and all,
# and the details a discovery row's "Show the connection…" opens lie on the screen, are read by a
# screen reader and give the keys back on Escape. Two screens, one program start each, each in a
# folder of its own under WORK_DIR: 1600x1000 at 96 dpi and 1366x768 at 144 dpi (everything 1.5
# times as large). Prints, per screen and page, the stops and how many lay outside or moved nothing.
# Usage: focus.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# Each screen on a display, session bus and folder of its own: the accessibility bus a first
# program starts belongs to its display.
SCREENS="1600x1000 96
1366x768 144"

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
need xwininfo xprop
screen_width="${SCREEN%x*}" screen_height="${SCREEN#*x}"
window_named() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
shows() { [ -n "$(window_named "$1")" ]; }

# The window ID, frame and all, lies on the screen: "x y width height" of the frame, or a failure.
frame_of() {
  local x y width height left right top bottom
  read -r x y width height left right top bottom < <(window_place "$1")
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
on_screen() {
  local x y width height
  read -r x y width height <<<"$1"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] && [ $((y + height)) -le "$screen_height" ]
}
settles_on_screen() { on_screen "$(frame_of "$1")"; }

faults=()
figures=()
# walk PAGE: Tab walks round once and on (over the wrap, into the first controls again); after each
# key a reader must read the focus, on another object than before the key, and each stop must lie
# inside its window and its scrolling pane; the first stop must come round. A walk with no stop,
# or one whose keys move nothing, proves nothing and fails.
walk() {
  local page="$1" file="$WORK/walk-${1// /-}.txt"
  reader tabwalk Tab 10 160 >"$file" || fail "the walk of $page could not be read"
  local summary
  summary="$(tail -n 1 "$file")"
  figures+=("$page: $summary")
  echo "$CHECK: $page: $summary"
  grep -E '^(OFF|no focus|did not move|the walk)' "$file" | sed "s/^/$CHECK: $page:   /" || true
  if ! [[ "$summary" =~ ^stops\ ([0-9]+)\ outside\ 0\ unread\ 0\ unmoved\ 0\ round\ yes$ ]] || [ "${BASH_REMATCH[1]}" -lt 2 ]; then
    local why=""
    { [[ "$summary" =~ ^stops\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -ge 2 ]; } || why+="; fewer than two stops"
    [[ "$summary" =~ unmoved\ 0 ]] || why+="; a Tab left the focus where it was"
    [[ "$summary" =~ round\ yes ]] || why+="; the walk never came round to its first stop"
    [[ "$summary" =~ outside\ 0 ]] || why+="; stops lay outside the window or their pane"
    [[ "$summary" =~ unread\ 0 ]] || why+="; a reader read no focus after a Tab"
    faults+=("$page: $summary${why}")
  fi
}

start
wait_for 60 "the demo library's import ends" import_ended
main="$(main_window)"

# The main window fits the screen, its last pixels (the status line) on it.
wait_for 20 "the main window lies on the ${SCREEN} screen, frame and all ($(frame_of "$main"))" settles_on_screen "$main"
echo "$CHECK: the main window's frame: $(frame_of "$main")"

# Home: every stop of the Tab chain.
sleep 1
walk home

# The details of a discovery row's connection, opened near the screen's bottom edge: from the
# window's top the Tabs come down to the first connection, which the page brings up to its bottom.
xdotool key ctrl+f
tab_to Tab 'push button "Show the connection'
label="$(reader where "$(focused | sed -E 's/.*push button "([^"]*)".*/\1/')" "push button" | first)"
echo "$CHECK: the connection button at $label"
xdotool key space
title="A connection from your universe"
details_shown() { [ -n "$(reader where "$title" | first)" ]; }
wait_for 10 "the connection's details show to a screen reader" details_shown
details="$(reader where "$title" | first)"
echo "$CHECK: its details at $details"
# A reader's places are turned into the screen's pixels by the ratio of the main window's width
# as xwininfo and the reader give it: one to one where the reader is given pixels, as it should be,
# so that a check of places never rests on the reader's units.
in_screen_units() {
  local left top width _height x y w h X Y WIDTH _rest
  read -r left top width _height < <(reader where Lorvane frame | first)
  # Where the window's own area lies on the screen (xdotool's geometry names the frame's corner
  # under a window manager).
  read -r X Y WIDTH _rest < <(window_place "$main")
  read -r x y w h <<<"$1"
  echo "$(( X + (x - left) * WIDTH / width )) $(( Y + (y - top) * WIDTH / width )) $(( w * WIDTH / width )) $(( h * WIDTH / width ))"
}
details_on_screen="$(in_screen_units "$details")"
echo "$CHECK: its details on the screen at $details_on_screen"
on_screen "$details_on_screen" || faults+=("the connection's details lie off the ${SCREEN} screen: $details_on_screen (read at $details, button at $label)")
import -window root "$WORK/shots/connection.png" 2>/dev/null || true
xdotool key Escape
focus_back() { [[ "$(focused)" == *'push button "Show the connection'* ]]; }
wait_for 10 "Escape gives the keys back to the connection's button" focus_back
# The keys are the main window's again: Settings opens by its key.
xdotool key ctrl+comma
wait_for 20 "Settings opens by Ctrl+, after the details closed" shows Settings
xdotool key Escape
wait_for 10 "Settings closes on Escape" bash -c "! xdotool search --onlyvisible --name '^Settings\$' >/dev/null"

# The pages a card or a row opens, each walked as it opens. The first card of a grid, as a reader
# names it:
first_in() { { reader children "$1" || true; } | sed -nE 's/^  push button "([^"]*)".*/\1/p' | first; }
# open_from LIST KIND: a reader presses the first card or row of LIST; the page it opens reads KIND
# ("ALBUM") over its title.
open_from() {
  local name
  name="$(first_in "$1")"
  [ -n "$name" ] || fail "the list \"$1\" shows no card"
  reader press "$name" "push button" || fail "a reader cannot press $name"
  wait_for 10 "the page of $name opens" reader shows "$2"
  sleep 1
  echo "$CHECK: opened $name"
}
results="Results for “dream”"
activate "$main"
xdotool key ctrl+f
xdotool type --delay 20 dream
xdotool key Return
wait_for 20 "the search results for dream show" reader shows "$results"
sleep 1
open_from "$results" ALBUM
walk album
# The album's artist, by the link under its title.
artist="$(reader dump | sed -nE 's/^ *link "([^"]*)".*/\1/p' | first)"
[ -n "$artist" ] || fail "the album names no artist a reader can follow"
reader press "$artist" link || fail "a reader cannot follow the link to $artist"
wait_for 10 "the page of $artist opens" bash -c "! \"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid shows ALBUM"
sleep 1
walk artist
for _ in 1 2; do reader press Back "push button" || fail "a reader cannot press Back"; sleep 1; done
wait_for 20 "Back brings the search results for dream again" reader shows "$results"
sleep 1
walk "search results"

activate "$main"
open_from "Your playlists" PLAYLIST
walk playlist

activate "$main"
reader press Explore "push button" || fail "a reader cannot press Explore"
wait_for 20 "Explore shows its albums and playlists" reader shows "Albums and playlists"
sleep 1
walk Explore

# The songs page: the list is one stop, "Load more" below it one more.
activate "$main"
xdotool key ctrl+f
tab_to Tab 'push button "Songs"'
xdotool key space
wait_for 10 "the songs page opens" reader rows Songs
walk Songs

# Settings, each pane.
activate "$main"
xdotool key ctrl+comma
wait_for 20 "Settings opens" shows Settings
settings="$(window_named Settings)"
wait_for 20 "Settings lies on the ${SCREEN} screen ($(frame_of "$settings"))" settles_on_screen "$settings"
activate "$settings"
for pane in General "Apple Music" Data Storage; do
  reader act "$pane" Settings "push button" || fail "a reader cannot choose the $pane pane"
  sleep 0.5
  walk "Settings $pane"
done
xdotool key Escape

quit
for figure in "${figures[@]}"; do echo "$CHECK: $figure"; done
[ "${#faults[@]}" -eq 0 ] || fail "$(printf '%s; ' "${faults[@]}")"
echo "$CHECK: passed; the walks are in $WORK"
