#!/usr/bin/env bash
# A page that changes under the keyboard keeps its place: a local playlist's song row, made the
# keyboard's with the arrows (xdotool), stays the focused object a screen reader reads (AT-SPI)
# while the user's data changes around it: the song liked from its own menu, played with Return
# (the listening history records it), skipped from outside (playerctl), the playlist renamed in
# its sheet, and the song moved up from its menu; the next arrow goes on from that row, and a song
# removed from its menu leaves the row to the one that takes its place.
# Usage: pages.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments.
source "$(dirname "$0")/reader.sh" "$@"

# The title of row N (from 0) of the shown song list, as the reader names it.
row_title() {
  local title
  title="$(reader rows Songs | sed -n "$(( $1 + 1 ))p")"
  [ -n "$title" ] || fail "the song list has no row $1 a reader can name"
  echo "$title"
}
playing_is() { [ "$(playerctl metadata title 2>/dev/null)" = "$1" ]; }
playing_other_than() { local now; now="$(playerctl metadata title 2>/dev/null)"; [ -n "$now" ] && [ "$now" != "$1" ]; }

# holds WHAT: the keyboard's row must read as focused now and still a moment later, when the
# change's refresh has run.
holds() {
  wait_for 5 "after $1 the focus stays on the row \"$kept\" (it reads: $(focused))" focus_reads "list item \"$kept\""
  sleep 1
  focus_reads "list item \"$kept\"" || fail "after $1 the focus left the row \"$kept\": $(focused)"
  echo "desktop pages: after $1 the focus is on: $(focused)"
}

start
wait_for 60 "the demo library's import ends" import_ended

# A playlist of five songs, made by keys: a new playlist, then each of the library's first songs
# added from its menu ("Add to playlist", the one playlist there is).
new_playlist_by_keys "Road mix"
xdotool key ctrl+f
tab_to Tab 'push button "Songs"'
xdotool key space
wait_for 10 "the songs page opens" reader rows Songs
tab_to Tab 'list "Songs"'
for row in 0 1 2 3 4; do
  [ "$row" -eq 0 ] || press Down "list item \"$(row_title "$row")\""
  # The reader does not see the popup menu: its items are walked blind, from the first, where the
  # menu key opens it.
  xdotool key Menu
  sleep 0.5
  xdotool key Down Right
  sleep 0.3
  xdotool key Return
  sleep 0.3
done
wait_for 10 "the playlist holds five songs" dump_holds 'push button "Road mix" \(5 songs\)'

# The playlist opened from the sidebar, and its third song made the keyboard's row.
tab_to ISO_Left_Tab 'list "Your playlists"'
tab_to Up 'push button "Road mix"'
xdotool key Return
five_rows() { [ "$(reader rows Songs | wc -l)" -eq 5 ]; }
wait_for 10 "the playlist's page shows its five songs" five_rows
tab_to Tab 'list "Songs"'
press Down "list item \"$(row_title 1)\""
press Down "list item \"$(row_title 2)\""
kept="$(row_title 2)"
reader dump >"$WORK/tree-before.txt"

# Liked from its own menu ("Add to queue", "Add to playlist", "Like").
xdotool key Menu
sleep 0.5
xdotool key Down Down Return
wait_for 10 "the like shows on the row" dump_holds "check box \"Like $kept\" .*\{.*checked"
holds "a like of its song"

# Played with Return: the listening history records the song.
xdotool key Return
wait_for 10 "Return on the row plays it" playing_is "$kept"
holds "its song played"

# Skipped from outside, as a media key does: the next session is recorded.
playerctl next
wait_for 10 "the player goes on to the next song" playing_other_than "$kept"
holds "the next song played"

# Renamed in its sheet: the keys come back to the same row.
xdotool key ctrl+alt+r
wait_for 10 "the rename sheet opens" reader shows "Playlist name"
xdotool key ctrl+a
xdotool type --delay 20 "Road mix 2"
xdotool key Return
wait_for 10 "the playlist takes its new name" rows_hold "Your playlists" "Road mix 2"
holds "the playlist renamed"
reader dump >"$WORK/tree-after.txt"

# Moved up from its menu (its last items: "Move up", "Move down", "Remove from playlist"): the
# keyboard's row goes with its song, now the second.
xdotool key Menu
sleep 0.5
xdotool key Up Up Up Return
second_row_is_kept() { [ "$(reader rows Songs | sed -n 2p)" = "$kept" ]; }
wait_for 10 "the song moves up" second_row_is_kept
holds "its song moved up"

# The next arrow goes on from there; removed from its menu, the song leaves the keyboard's row to
# the one that takes its place.
press Down "list item \"$(row_title 2)\""
kept="$(row_title 3)"
xdotool key Menu
sleep 0.5
xdotool key Up Return
four_rows() { [ "$(reader rows Songs | wc -l)" -eq 4 ]; }
wait_for 10 "the song is removed" four_rows
holds "its song removed"

quit
echo "desktop pages: passed; the trees are in $WORK"
