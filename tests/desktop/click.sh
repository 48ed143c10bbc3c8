#!/usr/bin/env bash
# A click lands where it was aimed, and the page stays where the user left it, in the real window
# (xdotool for the pointer and the keys, AT-SPI for where things lie): with the keys in the search
# field and Explore's "Albums and playlists" wheeled until its top is above the window, one press
# and release at one screen point on a card in the middle of the view opens that card, the first
# time and after the grid was used by keys; the same on the search results' grid, which stands
# above their songs, and on a shelf of home wheeled to the window's middle. A keyboard user's current
# card stays where it was when another program's window is activated and this one again, and when
# Settings or a sheet closes. Prints the positions read before and after.
# Usage: click.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

EXPLORE_GRID="Albums and playlists"
# The grid the steps below click in: Explore's first, the search results' later.
GRID="$EXPLORE_GRID"
# A search the demo answers with more cards than the window holds, and songs under them.
SEARCH="e"
SEARCH_GRID="Results for “$SEARCH”"
# Home's discovery block, read from one of its shelves' titles: its shelves' cards open their
# albums and playlists.
SHELF="Playlists in motion"

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments.
source "$(dirname "$0")/reader.sh" "$@"
need xmessage

window_top() {
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  echo "$Y"
}
# The grid's extents on the screen: x y width height.
grid_at() { reader where "$GRID" list | first; }
grid_top() { local _x y _rest; read -r _x y _rest < <(grid_at); echo "${y:-}"; }
# The grid's cards in view, "x y width height name" a line.
grid_cards() {
  local x y width height
  read -r x y width height < <(grid_at) || return 1
  reader cards | awk -v top="$y" -v left="$x" -v right="$((x + width))" \
    '$2 >= top && $1 >= left && $1 + $3 <= right' || true
}
grid_shows() { [ -n "$(grid_cards)" ]; }
# The user wheels over the middle of the window until the grid's top lies above the window.
wheel_past_grid_top() {
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))
  local top
  for _ in $(seq 1 60); do
    top="$(grid_top)"
    [ -z "$top" ] || [ "$top" -ge "$Y" ] || return 0
    xdotool click 5
    sleep 0.15
  done
  fail "the wheel never took the grid's top above the window (at ${top:-nothing})"
}
# The card whose middle lies nearest the window's middle: "x y width height name".
middle_card() {
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  grid_cards | awk -v top="$Y" -v bottom="$((Y + HEIGHT))" -v middle="$((Y + HEIGHT / 2))" '
    $2 >= top && $2 + $4 <= bottom {
      d = $2 + $4 / 2 - middle; if (d < 0) d = -d
      if (best == "" || d < best) { best = d; line = $0 }
    }
    END { if (line != "") print line }'
}
# One press and one release at one screen point; nothing is read or moved between them.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1 mouseup 1
}
# The page of the resource named $1 shows: its title heads the page, and the grid is gone.
opened() { reader shows "$1" && ! grid_shows; }
back_to_explore() {
  reader press "Explore" "push button" || fail "the header's Explore has no action a reader can press"
  GRID="$EXPLORE_GRID"
  wait_for 30 "Explore shows its $GRID" grid_shows
}

# The search results: the grid of their cards above their songs.
search_results() {
  xdotool key ctrl+f ctrl+a
  xdotool type --delay 20 "$SEARCH"
  xdotool key Return
  wait_for 20 "the search for \"$SEARCH\" shows its cards" grid_shows
  reader shows Songs || fail "the search for \"$SEARCH\" shows no songs under its cards"
}

# click_card WHEN: the keys in the search field, the grid wheeled past its top, one click on the
# card in the middle of the view; that card's page must open.
click_card() {
  xdotool key ctrl+f
  wheel_past_grid_top
  local x y width height name top
  read -r x y width height name < <(middle_card) || fail "no card lies whole in the window"
  top="$(grid_top)"
  shot "before-click-$1"
  click_at $(( x + width / 2 )) $(( y + height / 3 ))
  wait_for 10 "one click on $name ($1; the grid's top at $top, the card at $x $y) opened it" opened "$name"
  echo "$CHECK: ${MANAGER:-bare}: $1: the grid's top at $top, window top $(window_top); one click on \"$name\" at $x $y opened it"
}

# The focused card and where it lies: "x y width height name".
focused_card() {
  local line
  line="$(focused)"
  [[ "$line" == *'push button "'* ]] || return 1
  local name="${line##*push button \"}"
  name="${name%%\"*}"
  reader cards | grep -F " $name" | first
}
# stays WHAT: the focused card must lie where it lay before WHAT, and inside the window.
stays() {
  local now
  now="$(focused_card || true)"
  echo "$CHECK: ${MANAGER:-bare}: the current card after $1: $now (before: $held)"
  [ "$now" = "$held" ] || fail "the page moved when $1: the current card was at $held, now at ${now:-nowhere}"
}

start
wait_for 60 "the demo library's import ends" import_ended
main="$(main_window)"
back_to_explore
echo "$CHECK: ${MANAGER:-bare}: the grid at $(grid_at), window top $(window_top)"
click_card "first time"

# Used by keys: Tab into the grid and Down through its rows, then the keys back to the search field.
back_to_explore
xdotool key ctrl+f
tab_to Tab "list \"$GRID\""
for _ in 1 2 3 4 5 6; do xdotool key Down; sleep 0.1; done
sleep 0.5
held="$(focused_card)" || fail "the grid's current card does not read as focused: $(focused)"
echo "$CHECK: ${MANAGER:-bare}: the current card after six Downs: $held"

# Another program's window is activated, then this one again.
xmessage -center "another program" &
other_pid=$!
other=""
for _ in $(seq 1 50); do
  other="$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1 || true)"
  [ -z "$other" ] || break
  sleep 0.1
done
[ -n "$other" ] || fail "xmessage's window never showed"
activate "$other"
sleep 0.5
activate "$main"
sleep 0.8
stays "another window was activated and this one again"
kill "$other_pid" 2>/dev/null || true

# Settings opened by its key and closed by Escape.
xdotool key ctrl+comma
wait_for 20 "Settings opens" bash -c "xdotool search --onlyvisible --name '^Settings\$' >/dev/null"
sleep 0.5
xdotool key Escape
wait_for 10 "Settings closes on Escape" bash -c "! xdotool search --onlyvisible --name '^Settings\$' >/dev/null"
sleep 0.8
stays "Settings closed"

# A sheet opened as a reader presses "New Lorvane playlist", closed by Escape.
reader press "New Lorvane playlist" "push button" || fail "a reader cannot press New Lorvane playlist"
wait_for 10 "the new playlist's name is asked" reader shows "Playlist name"
xdotool key Escape
wait_for 10 "the sheet closes on Escape" not_shown "Playlist name"
sleep 0.8
stays "the playlist sheet closed"

click_card "after the grid was used"

GRID="$SEARCH_GRID"
search_results
echo "$CHECK: ${MANAGER:-bare}: the search results' grid at $(grid_at), window top $(window_top)"
click_card "search results"

# Home's shelves: the keys in the search field, the wheel until a card lies whole in the window's
# lower two thirds, one click on it.
# Its cards, not the chips and buttons around them: a card is taller than 100 px.
shelf_cards() { reader shelf "$SHELF" 2>/dev/null | awk '$4 > 100' | grep -v ' Show the connection from ' || true; }
shelf_shows() { [ -n "$(shelf_cards)" ]; }
# The page of the shelf's card named $1 shows, and home with its shelf is gone.
shelf_card_opened() { reader shows "$1" && ! shelf_shows; }
shelf_in_middle() {
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  shelf_cards | awk -v top="$Y" -v bottom="$((Y + HEIGHT))" -v left="$X" -v right="$((X + WIDTH))" \
    '$2 >= top && $2 + $4 <= bottom && $1 >= left && $1 + $3 <= right && $2 + $4 / 2 >= top + (bottom - top) / 3 { print; exit }'
}
reader press "Home" "push button" || fail "the header's Home has no action a reader can press"
wait_for 30 "home shows its shelf \"$SHELF\"" shelf_shows
xdotool key ctrl+f
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
xdotool mousemove $(( X + WIDTH / 2 )) $(( Y + HEIGHT / 2 ))
card=""
for _ in $(seq 1 60); do
  card="$(shelf_in_middle)"
  [ -z "$card" ] || break
  xdotool click 5
  sleep 0.15
done
[ -n "$card" ] || fail "the wheel never brought a card of home's shelves whole into the window's lower two thirds"
read -r x y width height name <<<"$card"
shot "before-click-home"
click_at $(( x + width / 2 )) $(( y + height / 3 ))
wait_for 10 "one click on $name in home's shelves (at $x $y) opened it" shelf_card_opened "$name"
echo "$CHECK: ${MANAGER:-bare}: home: one click on \"$name\" at $x $y in its shelves opened it"

quit
echo "$CHECK: passed; the shots are in $WORK/shots"
