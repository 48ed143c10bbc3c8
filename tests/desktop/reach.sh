#!/usr/bin/env bash
# What the keys, the wheel and a screen reader reach beyond the song lists, in the real window
# (xdotool for the keys and the pointer, AT-SPI for what a reader reads): the sidebar's Up next
# walked song by song, a local playlist's song removed through its own actions button, an artist's
# shelf after "Load more" showing the card before the new ones and scrolled by Shift and the wheel,
# and the keys back in the main window when Settings closes with Escape. The AT-SPI trees of Up
# next and of the playlist's rows are left in the folder, with a screenshot of each.
# Usage: reach.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments.
source "$(dirname "$0")/reader.sh" "$@"

settings_window() { xdotool search --onlyvisible --name '^Settings$' | head -n 1; }
settings_shows() { [ -n "$(settings_window)" ]; }
settings_gone() { [ -z "$(settings_window)" ]; }
# The names of a list's rows, one a line, read into a file first: a reader cut short by `head`
# would end in a broken pipe.
rows_of() {
  reader rows "$1" >"$WORK/rows.txt" || fail "no list named $1 shows"
  cat "$WORK/rows.txt"
}
row_of() { rows_of "$1" | sed -n "$(( $2 + 1 ))p"; }
playing_is() { [ "$(playerctl metadata title 2>/dev/null)" = "$expected" ]; }
# A menu opened over the window: Qt's popups are windows of their own beside the main one.
menu_open() { [ "$(xdotool search --onlyvisible --class lorvane | wc -l)" -gt 1 ]; }
# shelf_card TITLE CARD: where card CARD of the shelf TITLE lies, as "x y width height".
shelf_card() {
  reader shelf "$1" >"$WORK/shelf.txt" || fail "no shelf titled $1 shows"
  awk -v card="$2" '{ name = $5; for (i = 6; i <= NF; ++i) name = name " " $i } name == card { print $1, $2, $3, $4; exit }' \
    "$WORK/shelf.txt"
}
# The left edge and the top of the section titled TITLE, read from its heading: its row of cards
# starts at that edge.
section_left() { reader where "$1" label | awk '{ print $1; exit }'; }
section_top() { reader where "$1" label | awk '{ print $2; exit }'; }

start
wait_for 60 "the demo library's import ends" import_ended

# Settings closed with Escape hands the keys back to the main window, which then takes Ctrl+F.
xdotool key ctrl+comma
wait_for 10 "Ctrl+, opens Settings" settings_shows
wait_for 10 "Settings takes the keyboard" bash -c "[ \"\$(xdotool getwindowfocus)\" = \"$(settings_window)\" ]"
xdotool key Escape
wait_for 10 "Escape closes Settings" settings_gone
if [ -z "$MANAGER" ]; then
  wait_for 5 "the main window has the keyboard again" bash -c "[ \"\$(xdotool getwindowfocus)\" = \"$(main_window)\" ]"
fi
press ctrl+f 'text "Search Apple Music"'

# Up next, walked by keys: the songs page played from its first song fills the queue; Tab from the
# sidebar's last tab button stops at the first song, the arrows go song by song, Return plays the
# song with the keys (the keys then stay on the song after it), and Shift+Tab goes back to the tab
# buttons (the list is one Tab stop: Up on its first song stays there).
tab_to Tab 'push button "Songs"'
xdotool key space
wait_for 10 "the songs page opens" reader rows Songs
tab_to Tab 'list "Songs"'
expected="$(row_of Songs 0)"
xdotool key Return
wait_for 10 "Return on the first row plays it" playing_is
second="$(row_of Songs 1)"
third="$(row_of Songs 2)"
fourth="$(row_of Songs 3)"
xdotool key ctrl+f
tab_to Tab 'push button "Up next"'
xdotool key space
wait_for 10 "the sidebar shows Up next" rows_hold "Up next" "$second"
tab_to Tab 'push button "Disliked"'
press Tab "list item \"$second\""
press Down "list item \"$third\""
press Down "list item \"$fourth\""
reader children "Up next" >"$WORK/tree-upnext.txt"
shot upnext
press Up "list item \"$third\""
expected="$third"
xdotool key Return
wait_for 10 "Return on a song of Up next plays it" playing_is
# The song played is the current one now, out of Up next with the one before it: the keys stay
# on the song that followed it, which leads the list.
wait_for 5 "the keys stay on the song after the one played" focus_reads "list item \"$fourth\""
press Up "list item \"$fourth\""
press ISO_Left_Tab 'push button "Disliked"'
grep -qE "^  list item \"$fourth\" .*\\{focused\\}" "$WORK/tree-upnext.txt" || fail "the reader did not hear the song with the keys"
grep -qE "^    push button \"Actions for $fourth\"" "$WORK/tree-upnext.txt" || fail "no named actions button in an Up next row"

# A local playlist's song removed with a screen reader: three songs added through their "…"
# menus, the playlist opened, each row read with one actions button named for its song, which
# opens Move up, Move down and Remove from playlist.
xdotool key ctrl+f
tab_to Tab 'push button "Your playlists"'
xdotool key space
tab_to Tab 'push button "New Lorvane playlist"'
xdotool key space
wait_for 10 "the new playlist's name is asked" reader shows "Playlist name"
xdotool type --delay 20 "Road mix"
xdotool key Return
wait_for 10 "the new playlist shows in the sidebar" rows_hold "Your playlists" "Road mix"
xdotool key ctrl+f
tab_to Tab 'push button "Songs"'
xdotool key space
wait_for 10 "the songs page opens" reader rows Songs
for song in "$second" "$third" "$fourth"; do
  reader press "Actions for $song" || fail "no actions button for $song a reader can press"
  wait_for 5 "the song's menu opens" menu_open
  # Add to queue, where a menu opened after keys starts, Add to playlist, and its first playlist.
  xdotool key Down Right
  sleep 0.3
  xdotool key Return
  wait_for 5 "the song's menu closes" bash -c "! [ \"\$(xdotool search --onlyvisible --class lorvane | wc -l)\" -gt 1 ]"
done
reader press "Road mix" "push button" || fail "the playlist's sidebar row cannot be pressed"
wait_for 10 "the playlist opens with its three songs" row_count_is Songs 3
reader children Songs >"$WORK/tree-playlist-rows.txt"
shot playlist
for song in "$second" "$third" "$fourth"; do
  [ "$(grep -c "push button \"Actions for $song\"" "$WORK/tree-playlist-rows.txt")" -eq 1 ] ||
    fail "the row of $song has not exactly one actions button a reader finds"
done
reader press "Actions for $third" || fail "the entry's actions button cannot be pressed"
wait_for 5 "the entry's menu opens" menu_open
# Move up, where a menu opened after keys starts, Move down, Remove from playlist.
xdotool key Down Down Return
wait_for 10 "Remove from playlist takes the song out" rows_are Songs "$second|$fourth|"

# An artist's shelf after "Load more": the card before the new ones still shows a third at the
# row's leading edge, Shift and the wheel scroll the row both ways over it, and the plain wheel
# scrolls the page and leaves the row where it is.
xdotool key ctrl+f
tab_to Tab 'push button "Artists"'
xdotool key space
wait_for 10 "the artists page opens" reader rows Artists
rows_of Artists >/dev/null
artist="$(sed -n 1p "$WORK/rows.txt")"
reader press "$artist" "push button" || fail "the artist's card cannot be pressed"
wait_for 10 "the artist's page shows its albums with Load more" reader shows "Load more: Albums"
reader shelf Albums >"$WORK/shelf-before.txt"
[ "$(wc -l <"$WORK/shelf-before.txt")" -ge 10 ] || fail "the artist's albums shelf holds fewer than ten cards"
tenth="$(sed -n '10p' "$WORK/shelf-before.txt" | cut -d' ' -f5-)"
shelved="$(wc -l <"$WORK/shelf-before.txt")"
read -r page_x page_y _ < <(reader where "Music browser" | head -n 1)
xdotool mousemove "$(( page_x + 300 ))" "$(( page_y + 200 ))"
for _ in $(seq 1 30); do
  [ "$(section_top Albums)" -gt "$(( page_y + 120 ))" ] || break
  xdotool click 5
  sleep 0.15
done
more_shelved() { [ "$(reader shelf Albums 2>/dev/null | wc -l)" -gt "$shelved" ]; }
reader press "Load more: Albums" || fail "Load more cannot be pressed"
wait_for 10 "Load more brings more albums" more_shelved
sleep 0.3
reader shelf Albums >"$WORK/shelf-after.txt"
shot shelf
first_new="$(sed -n "$(( shelved + 1 ))p" "$WORK/shelf-after.txt" | cut -d' ' -f5-)"
left="$(section_left Albums)"
read -r x _ w _ < <(shelf_card Albums "$tenth")
shown=$(( x + w - left ))
[ "$shown" -ge 40 ] && [ "$x" -lt "$left" ] ||
  fail "after Load more the card before the new ones shows $shown points at the row's edge ($x+$w, row at $left)"
read -r x y w h < <(shelf_card Albums "$first_new")
[ "$x" -ge "$left" ] || fail "the first new card starts left of the row ($x < $left)"
xdotool mousemove "$(( x + w / 2 ))" "$(( y + h / 3 ))"
xdotool keydown shift click 4 keyup shift
sleep 0.4
read -r later _ < <(shelf_card Albums "$first_new")
[ "$later" -gt "$x" ] || fail "Shift and the wheel up left the shelf where it was ($x, then $later)"
xdotool keydown shift click 5 keyup shift
sleep 0.4
read -r back _ < <(shelf_card Albums "$first_new")
[ "$back" -eq "$x" ] || fail "Shift and the wheel down did not bring the shelf back ($x, then $back)"
xdotool click 5
sleep 0.4
read -r still lower _ < <(shelf_card Albums "$first_new")
[ "$still" -eq "$x" ] || fail "the plain wheel moved the shelf sideways ($x, then $still)"
[ "$lower" -lt "$y" ] || fail "the plain wheel over a shelf did not scroll the page ($y, then $lower)"
echo "desktop reach: the shelf after Load more: $(cut -d' ' -f1,5- "$WORK/shelf-after.txt" | sed -n "$(( shelved - 1 )),$(( shelved + 1 ))p" | tr '\n' ';')"

stray="$(reader spaces)" || fail "names with stray spaces: $stray"
quit
echo "desktop reach: passed; the trees are in $WORK"
