#!/usr/bin/env bash
# Where the keys go when the control holding them goes, in the real window (xdotool for the keys
# and the pointer, another program's window by xmessage, AT-SPI for what holds the focus): a card
# of each Explore section opened by Return and by a click, "Load more" on Songs pressed until it
# goes, "Load more" on Explore's charts (the keys then whole in view too), Return in the search
# field, a switch of the "Your universe" sheet toggled by Space, and another window activated and
# this one again after each. After every step a named control inside the same page or sheet must
# hold the keys, never the now-playing bar, the header or a nameless
# frame. The song picker ticks songs by keys, and the menu key and Shift+F10 open a playlist row's
# menu. Prints one line a step: page | control | step | what holds the keys after. Two screens,
# each in a folder of its own under WORK_DIR: 1600x1000 at 96 dpi and 1366x768 at 144 dpi.
# Usage: handover.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI, xmessage or the window manager asked for is not there,
# except under CI=true, where that fails the check with the reason.
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREENS="1600x1000 96
1366x768 144"
PANE="Music browser"
PLAYLIST="Road mix"

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments, and SCREEN and DPI.
source "$(dirname "$0")/reader.sh" "$@"
need xmessage xwininfo xprop

xmessage -geometry +20+20 "another program" &
other_pid=$!
trap 'kill "$other_pid" 2>/dev/null || true; stop_started' EXIT
other=""
for _ in $(seq 1 50); do
  other="$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | first || true)"
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || fail "xmessage's window never showed"

named_control() { [[ "$1" != nothing && "$1" != *'""' && "$1" != filler* && "$1" != panel* && "$1" != frame* ]]; }

faults=()
fault() {
  faults+=("$1")
  echo "$CHECK: FAULT: $1"
}

# after PAGE CONTROL STEP [REGION]: once the step has settled (a page opened from it may build for
# a while), a named control inside REGION (the page's pane unless told) must hold the keys.
after() {
  local page="$1" control="$2" step="$3" region="${4:-$PANE}" held=nothing
  for _ in $(seq 1 50); do
    held="$(holder)"
    named_control "$held" && reader focus-within "$region" && break
    sleep 0.1
  done
  echo "$CHECK: $page | $control | $step | $held"
  if ! named_control "$held"; then
    fault "$page | $control | $step: no named control holds the keys ($held)"
  elif ! reader focus-within "$region"; then
    fault "$page | $control | $step: the keys left \"$region\" for $held"
  fi
}

# away_and_back PAGE CONTROL: another program's window and this one again leave the keys on the
# same object.
away_and_back() {
  local before now window
  before="$(holder)"
  # The window that had the keys, a sheet's own when one is open, as a window manager returns.
  window="$(xdotool getwindowfocus)"
  activate "$other"
  # The program has seen its window lose the keys once none of its objects holds them.
  for _ in $(seq 1 30); do [ "$(holder)" != nothing ] || break; sleep 0.1; done
  activate "$window"
  now="$(settled_holder nothing)"
  echo "$CHECK: $1 | $2 | another window and back | $now"
  [ "$now" = "$before" ] || fault "$1 | $2 | another window and back: the keys went from $before to $now"
}

# click_first LIST: as a user does, the wheel over the page until the first card LIST shows lies
# whole in the window above the status line, then one press and release at one point, its middle;
# prints the card's name. A card cut by the window's edge (the short window of a large text) would
# otherwise be clicked past the window, where nothing opens.
click_first() {
  local x y width height name _left top _width frame_height middle bottom
  read -r _left top _width frame_height < <(reader where Lorvane frame | first)
  bottom=$(( top + frame_height - 48 ))
  for _ in $(seq 1 20); do
    read -r x y width height name < <(reader cards "$1" | first) || fail "the grid \"$1\" shows no card to click"
    [ $(( y + height )) -le "$bottom" ] && break
    xdotool mousemove $(screen_point "$(( x + width / 2 ))" "$(( top + frame_height / 2 ))")
    xdotool click 5
    sleep 0.3
  done
  # A slow machine may still be scrolling: the card is read again once the page holds still, and
  # the point clicked never lies below the window's visible part.
  sleep 0.5
  read -r x y width height name < <(reader cards "$1" | first) || fail "the grid \"$1\" shows no card to click"
  middle=$(( y + height / 2 ))
  [ "$middle" -le "$bottom" ] || middle="$bottom"
  [ "$middle" -gt "$y" ] || fail "the card \"$name\" never came into the window (top $y, the window's visible bottom $bottom)"
  xdotool mousemove $(screen_point "$(( x + width / 2 ))" "$middle")
  sleep 0.2
  xdotool mousedown 1 mouseup 1
  echo "$name"
}
# opened LIST NAME: the card NAME of the grid LIST has opened its page, so the grid has gone.
opened() { ! reader cards "$1" | grep -qF " $2"; }

# tab_into_grid: Tab until a card grid of the page holds the keys; sets $grid to its name.
tab_into_grid() {
  keys_until Tab in_a_grid 40 || fail "Tab never reached a card grid of the page (the keys are on: $(focused))"
}
# The text of the field that holds the keys.
field_text() {
  local _where _role _name text
  IFS=$'\t' read -r _where _role _name text < <(reader focus-at 2>/dev/null || true)
  echo "$text"
}
field_reads() { [ "$(field_text)" = "$1" ]; }

start
wait_for 60 "the demo library's import ends" import_ended
# A data root that has seen use: a local playlist and a song played.
new_playlist_by_keys "$PLAYLIST"
playerctl play 2>/dev/null || true

# A local playlist's sidebar row: the menu key and Shift+F10 open its menu on its first item a
# keyboard user can use ("Rename": "Move up" and "Move down" are off for the only playlist).
for key in Menu shift+F10; do
  [[ "$(focused)" == *'list "Your playlists" {focused}'* ]] || tab_to ISO_Left_Tab 'list "Your playlists"'
  press Home "push button \"$PLAYLIST\""
  xdotool key "$key"
  wait_for 5 "$key opens the playlist row's menu" reader shows Rename
  xdotool key Return
  wait_for 5 "$key opens the playlist row's menu, whose Rename asks for the name" reader shows "Playlist name"
  echo "$CHECK: Sidebar | push button \"$PLAYLIST\" | $key, Return | the rename sheet"
  xdotool key Escape
  wait_for 5 "Escape closes the rename sheet" not_shown "Playlist name"
done

# Explore: a card of each section opened by Return from the keys and by a click.
for section in Genres Stations Curators "Electronic labels"; do
  reader press "Explore" "push button" || fail "the category row's Explore cannot be pressed"
  wait_for 20 "Explore shows its section \"$section\"" reader shows "$section"
  reader press "$section" "push button" || fail "Explore's section \"$section\" cannot be pressed"
  sleep 1
  tab_into_grid
  card="$(holder)"
  xdotool key Return
  after "Explore $section" "$card" "Return"
  away_and_back "Explore $section" "$card"

  reader press "Explore" "push button"
  wait_for 20 "Explore shows its section \"$section\"" reader shows "$section"
  reader press "$section" "push button"
  wait_for 10 "Explore shows the grid \"$grid\"" reader rows "$grid"
  name="$(click_first "$grid")"
  wait_for 10 "the click on \"$name\" opens its page" opened "$grid" "$name"
  after "Explore $section" "card \"$name\"" "click"
done

# Songs: "Load more" pressed by Space until the whole library shows and the button goes.
reader press "Songs" "push button" || fail "the category row's Songs cannot be pressed"
wait_for 10 "the songs page opens" reader rows Songs
for round in 1 2 3 4; do
  reader shows "Load more" || break
  tab_to Tab 'push button "Load more"'
  xdotool key space
  after "Songs" "Load more ($round)" "Space"
done
reader shows "Load more" && fault "Songs | Load more | the button never went"
away_and_back "Songs" "after Load more"

# Explore's charts: "Load more" pressed by Space (the page built again with what it loads) leaves
# the keys on a named control whole in view, not on a list pushed off the screen.
reader press "Explore" "push button" || fail "the category row's Explore cannot be pressed"
reader press "Charts" "push button" >/dev/null 2>&1 || true
wait_for 30 "Explore's charts offer \"Load more\"" reader shows "Load more"
read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}')
for round in 1 2; do
  reader shows "Load more" || break
  tab_to Tab 'push button "Load more"'
  xdotool key space
  after "Explore Charts" "Load more ($round)" "Space"
  verdict="" held="" place="" why=""
  for _ in $(seq 1 25); do
    IFS=$'\t' read -r verdict held place why _ < <(reader holding "$screen_w" "$screen_h" 2>/dev/null || true)
    [ "$verdict" != ok ] || break
    sleep 0.2
  done
  echo "$CHECK: Explore Charts | Load more ($round) | in view | $held at $place (${why:--})"
  [ "$verdict" = ok ] || fault "Explore Charts | Load more ($round): the keys are on $held at $place: $why"
done

# The search field: Return hands the keys to the results' first control once it shows.
xdotool key ctrl+f
xdotool type --delay 20 "dream"
wait_for 5 "the search field holds \"dream\" (it holds \"$(field_text)\")" field_reads dream
xdotool key Return
after "Search results" "search field" "Return"
away_and_back "Search results" "first control"

# The "Your universe" sheet: a switch toggled by Space keeps the keys, across another window too.
reader press "Home" "push button" || fail "the header's Home cannot be pressed"
wait_for 30 "home shows \"Your universe\"" reader shows "Your universe"
reader press "Your universe" "push button" || fail "\"Your universe\" cannot be pressed"
wait_for 10 "the universe sheet opens" reader shows "Learn from my listening in Lorvane"
reader dump >"$WORK/tree-universe.txt"
tab_to Tab ': Use in discoveries"'
switch="$(holder)"
switch_name="${switch#*\"}" switch_name="${switch_name%\"}"
was="$(reader read "$switch_name")"
xdotool key space
# Space has been taken once the switch reads another state; the keys are read once they hold still.
for _ in $(seq 1 50); do [ "$(reader read "$switch_name")" = "$was" ] || break; sleep 0.1; done
now="$(settled_holder)"
echo "$CHECK: Your universe | $switch | Space | $now"
[ "$now" = "$switch" ] || fault "Your universe | $switch | Space: the keys went to $now"
away_and_back "Your universe" "$switch"
xdotool key Escape
wait_for 5 "Escape closes the universe sheet" not_shown "Learn from my listening in Lorvane"

# The song picker by keys: Down and Space tick a row, Return the next; the list is named apart
# from the field.
reader press "$PLAYLIST" "push button" || fail "the sidebar's \"$PLAYLIST\" cannot be pressed"
wait_for 10 "the playlist's page offers songs" reader shows "Add to playlist"
reader press "Add to playlist" "push button" || fail "\"Add to playlist\" cannot be pressed"
wait_for 10 "the song picker opens" reader shows "Selected songs: 0"
wait_for 10 "the picker lists songs" reader rows "Search results"
tab_to Tab 'list "Search results"'
xdotool key Down space
wait_for 5 "Space ticks the current song" reader shows "Selected songs: 1"
xdotool key Down Return
wait_for 5 "Return ticks the current song" reader shows "Selected songs: 2"
echo "$CHECK: Song picker | list \"Search results\" | Down Space, Down Return | Selected songs: 2"
xdotool key Escape
wait_for 5 "Escape closes the song picker" not_shown "Selected songs: 2"

quit
[ "${#faults[@]}" -eq 0 ] || fail "${#faults[@]} steps left the keys where they do not belong (see above)"
echo "$CHECK: passed"
