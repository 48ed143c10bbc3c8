#!/usr/bin/env bash
# Every sheet and window the window opens, on a 1366x768 screen at Xft.dpi 144 and 192 (1.5 and 2
# pixels a point), one program start each in a folder of its own under WORK_DIR: the new
# playlist's name sheet, the song picker, the delete alert, the universe sheet, the artist picker
# ("Choose artists", opened from the universe sheet) and Settings on each of its panes lie whole on
# the screen, frame and all, and each sheet's last button, clicked with the pointer, acts (the
# playlist is made, the song added, the playlist deleted, the sheet done); Settings keeps its place
# when a pane taller than the screen came and went. A click at 80 % of the position bar seeks
# there, as MPRIS reads the position. The place and size of each, in the screen's pixels, is
# printed.
# Usage: sheets.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREENS="1366x768 144
1366x768 192"
# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
need xwininfo xprop

screen_width="${SCREEN%x*}" screen_height="${SCREEN#*x}"
mkdir -p "$WORK/shots"

# place ID: "WIDTHxHEIGHT+X+Y, frame LEFT RIGHT TOP BOTTOM" of the client on the screen.
place() {
  local x y w h l r t b
  read -r x y w h l r t b < <(window_place "$1")
  echo "${w}x${h}+${x}+${y}, frame $l $r $t $b"
}
# Whether window ID, frame and all, lies on the screen.
whole_on_screen() {
  local x y w h l r t b
  read -r x y w h l r t b < <(window_place "$1")
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le "$screen_width" ] &&
    [ $((y + h + b)) -le "$screen_height" ]
}
# Whether window ID reads the same twice, half a second apart.
settled() {
  local before
  before="$(place "$1")"
  sleep 0.5
  [ "$before" = "$(place "$1")" ]
}
# check_window TITLE: waits for the window, for it to settle, and fails unless it lies whole on the
# screen; prints its place and leaves its id in `shown`.
check_window() {
  wait_for 20 "\"$1\" opens" shows_titled "$1"
  shown="$(titled "$1")"
  wait_for 20 "\"$1\" settles" settled "$shown"
  echo "$CHECK: ${MANAGER:-bare}: \"$1\" at $(place "$shown")"
  whole_on_screen "$shown" || { shot "off-$1"; fail "\"$1\" runs off the ${SCREEN} screen: $(place "$shown")"; }
}

# A reader's places in the screen's pixels by the ratio of the main window's width as xwininfo and
# the reader give it (one to one where the reader is given pixels, as readerplaces.sh reads).
main="" ratio_num=1 ratio_den=1
read_ratio() {
  local _x _y width _h X _Y WIDTH _rest
  read -r _x _y width _h < <(reader where Lorvane frame | first)
  read -r X _Y WIDTH _rest < <(window_place "$main")
  ratio_num="$WIDTH" ratio_den="$width"
}
# where NAME ROLE: the first showing object so named, "x y width height" in the screen's pixels.
where() {
  local x y w h
  read -r x y w h < <(reader where "$1" "$2" | first) || return 1
  [ -n "${w:-}" ] || return 1
  echo "$(( x * ratio_num / ratio_den )) $(( y * ratio_num / ratio_den )) $(( w * ratio_num / ratio_den )) $(( h * ratio_num / ratio_den ))"
}
# click NAME ROLE: one press and release of the pointer at the middle of that object, which must
# lie wholly on the screen to be clicked.
click() {
  local x y w h
  read -r x y w h < <(where "$1" "$2") || fail "a reader finds no $2 \"$1\""
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_width" ] && [ $((y + h)) -le "$screen_height" ] ||
    fail "the $2 \"$1\" lies off the ${SCREEN} screen: $x $y $w $h"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  sleep 0.2
  xdotool click 1
}

start
wait_for 60 "the demo library's import ends" import_ended
main="$(main_window)"
read_ratio
echo "$CHECK: ${MANAGER:-bare}: the main window at $(place "$main"), $ratio_num pixels for $ratio_den points"

# The name sheet: a new playlist, made by its last button.
name="Sheet check"
reader press "New Lorvane playlist" "push button" || fail "a reader cannot press New Lorvane playlist"
check_window "New playlist"
shot name-sheet
activate "$shown"
xdotool type --delay 20 "$name"
click Create "push button"
wait_for 10 "\"Create\" closes the name sheet" gone_titled "New playlist"
wait_for 10 "the playlist \"$name\" shows" reader shows "$name"

# The song picker: a song ticked and added by its last button.
reader press "$name" || true
wait_for 10 "the playlist's page offers \"Add to playlist\"" reader shows "Add to playlist"
reader press "Add to playlist" "push button" || fail "a reader cannot press Add to playlist"
check_window "Add to playlist"
shot picker
wait_for 10 "the picker lists the library's songs" has_rows "Search results"
row="$(reader rows "Search results" | first)"
[ -n "$row" ] || fail "the picker's list names no row"
click "$row" ""
wait_for 5 "the click ticks a song" reader shows "Selected songs: 1"
click "Add selected songs" "push button"
wait_for 10 "\"Add selected songs\" closes the picker" gone_titled "Add to playlist"
wait_for 10 "the playlist holds the song" not_shown "Your playlist is ready"

# A click at 80 % of the position bar, the playlist playing, seeks to 80 % of its song.
reader press Play "push button" || fail "a reader cannot press the playlist's Play"
wait_for 20 "a song plays" bash -c '[ "$(playerctl status 2>/dev/null)" = Playing ]'
wait_for 10 "the position bar takes a click" reader enabled "Playback position"
read -r x y w h < <(where "Playback position" slider) || fail "a reader finds no position bar"
xdotool mousemove $((x + w * 8 / 10)) $((y + h / 2))
sleep 0.2
xdotool click 1
sleep 1
length="$(playerctl metadata mpris:length)"
position="$(playerctl position)"
echo "$CHECK: ${MANAGER:-bare}: after a click at 80 % of the bar: position ${position}s of $(( length / 1000000 ))s"
awk -v at="$position" -v len="$length" 'BEGIN { f = at * 1000000 / len; exit !(f > 0.74 && f < 0.88) }' ||
  fail "a click at 80 % of the position bar leaves the song at ${position}s of $(( length / 1000000 ))s"
playerctl pause

# The delete alert, opened from the playlist's menu and answered by its last button.
# The sidebar's row: the leftmost object of that name (the page's title lies right of it), clicked
# near its top, which shows where the list is cut under it. At 192 dpi the sidebar has no room left
# for its rows on this screen: the menu key opens the row's menu there, the row reached by keys.
# Which of the two is read from where the row lies: the list holds the row either way, and only a
# row whose top lies in the list's shown part and on the screen can take a click.
activate "$main"
row_place="$(reader where "$name" | sort -n | first)"
x="" y="" w="" h=""
[ -z "$row_place" ] || read -r x y w h <<<"$row_place"
row_shows() {
  local lx ly lw lh
  [ -n "$y" ] && read -r lx ly lw lh < <(where "Your playlists" list) || return 1
  x=$(( x * ratio_num / ratio_den )) y=$(( y * ratio_num / ratio_den )) w=$(( w * ratio_num / ratio_den ))
  [ $((y + 10)) -ge "$ly" ] && [ $((y + 10)) -lt $((ly + lh)) ] && [ $((y + 10)) -lt "$screen_height" ]
}
if row_shows; then
  xdotool mousemove $((x + w / 2)) $((y + 10))
  sleep 0.2
  shot before-menu
  xdotool click 3
else
  tab_to ISO_Left_Tab 'list "Your playlists"'
  xdotool key End
  for _ in $(seq 1 10); do
    [[ "$(focused)" != *"push button \"$name\""* ]] || break
    xdotool key Up
    sleep 0.15
  done
  [[ "$(focused)" == *"push button \"$name\""* ]] || fail "the keys never reach the sidebar's row \"$name\": $(focused)"
  shot before-menu
  xdotool key Menu
fi
# The menu, a popup of its own, ends with "Delete": Up from no choice lands there.
menu_open() { [ "$(xdotool search --onlyvisible --class lorvane | wc -l)" -gt 1 ]; }
wait_for 5 "the playlist's menu opens" menu_open
shot menu
xdotool key Up Return
check_window "$name"
shot delete-alert
click Delete "push button"
wait_for 10 "\"Delete\" closes the alert" gone_titled "$name"
wait_for 10 "the playlist is deleted" reader shows "Create a local playlist, then add songs from their menu."

# The universe sheet, from home, closed by its last button.
reader press Home "push button" || fail "a reader cannot press Home"
wait_for 30 "home offers \"Your universe\"" reader shows "Your universe"
reader press "Your universe" "push button" || fail "a reader cannot press Your universe"
check_window "Your universe"
shot universe
click Done "push button"
wait_for 10 "\"Done\" closes the universe sheet" gone_titled "Your universe"

# The artist picker, from the universe sheet's "Choose artists", closed by its "Done".
reader press "Your universe" "push button" || fail "a reader cannot press Your universe"
check_window "Your universe"
reader act "Choose artists" "Your universe" "push button" || fail "a reader cannot press the universe sheet's Choose artists"
wait_for 10 "\"Choose artists\" closes the universe sheet" gone_titled "Your universe"
check_window "Choose artists"
shot artist-picker
click Done "push button"
wait_for 10 "\"Done\" closes the artist picker" gone_titled "Choose artists"

# Settings on each pane; it keeps its place when a pane the screen cannot hold came and went.
activate "$main"
xdotool key ctrl+comma
check_window Settings
first_place="$(place "$shown")"
for pane in "Apple Music" Data Storage General; do
  reader act "$pane" Settings "push button" || fail "a reader cannot choose the $pane pane"
  sleep 0.5
  check_window Settings
  shot "settings-$pane"
done
back="$(place "$shown")"
[ "${back#*+}" = "${first_place#*+}" ] ||
  fail "Settings does not come back to its place on General after the other panes: $first_place, then $back"
xdotool key Escape
wait_for 10 "Settings closes on Escape" gone_titled Settings

quit
echo "$CHECK: passed"
