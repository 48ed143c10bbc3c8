#!/usr/bin/env bash
# A list is one stop of the Tab chain, however long: in the real window (xdotool for the keys,
# AT-SPI for where the focus is, as a screen reader hears it) the whole demo library is queued from
# the songs page, then Tab enters Up next at its first song and the next Tab leaves it; the same for
# the songs page's list, and for the sidebar's playlists. End inside a list reaches its last row
# without leaving it. Prints how many Tabs each list took to leave.
# Usage: tabstops.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments.
source "$(dirname "$0")/reader.sh" "$@"

rows_of() {
  reader rows "$1" >"$WORK/rows.txt" || fail "no list named $1 shows"
  cat "$WORK/rows.txt"
}
row_of() { rows_of "$1" | sed -n "$(( $2 + 1 ))p"; }
playing_is() { [ "$(playerctl metadata title 2>/dev/null)" = "$expected" ]; }
# tabs_to_leave LIST: Tabs pressed, at most 200, until the focus is in no row of the list named
# LIST; prints the count.
tabs_to_leave() {
  local count=0
  while [ "$count" -lt 200 ]; do
    xdotool key Tab
    count=$(( count + 1 ))
    sleep 0.15
    [[ "$(focused)" == *"list item"* ]] || { echo "$count"; return 0; }
  done
  echo "$count"
}

start
wait_for 60 "the demo library's import ends" import_ended

# The whole library on the songs page, played from its first song: the rest is Up next.
xdotool key ctrl+f
tab_to Tab 'push button "Songs"'
xdotool key space
wait_for 10 "the songs page opens" reader rows Songs
for _ in 1 2 3 4 5; do
  reader press "Load more" >/dev/null 2>&1 || break
  sleep 0.5
done
tab_to Tab 'list "Songs"'
expected="$(row_of Songs 0)"
second="$(row_of Songs 1)"
xdotool key Return
wait_for 10 "Return on the first row plays it" playing_is

# The song list: End reaches its last row and stays in the list; one Tab leaves it.
press End "list item"
last_song="$(focused)"
press Down "$last_song"
songs_tabs="$(tabs_to_leave)"
[ "$songs_tabs" -eq 1 ] || fail "the song list took $songs_tabs Tabs to leave"
echo "$CHECK: the songs list ($last_song) was left with $songs_tabs Tab"

# Up next: Tab from the sidebar's last tab button stops at its first song; the next Tab leaves.
xdotool key ctrl+f
tab_to Tab 'push button "Up next"'
xdotool key space
wait_for 10 "the sidebar shows Up next" rows_hold "Up next" "$second"
tab_to Tab 'push button "Disliked"'
press Tab "list item \"$second\""
shot upnext-focused
# The queue holds the whole library but the song playing: the sidebar's heading counts it.
reader dump 200 >"$WORK/tree-upnext.txt"
queued="$(grep -oE '"Up next [0-9,]+"' "$WORK/tree-upnext.txt" | grep -oE '[0-9,]+' | tr -d ',' | head -n 1)"
[ -n "$queued" ] && [ "$queued" -ge 100 ] || fail "Up next holds ${queued:-no count of} songs, not 100 or more"
# How long Up next is: End walks to its last song, which a reader hears with its place.
press End "list item"
queued_last="$(focused)"
[ "$queued_last" != *"\"$second\""* ] || fail "End stayed on the first song of Up next"
press Home "list item \"$second\""
upnext_tabs="$(tabs_to_leave)"
[ "$upnext_tabs" -eq 1 ] || fail "Up next took $upnext_tabs Tabs to leave"
echo "$CHECK: Up next ($queued songs, first $second, last $queued_last) was left with $upnext_tabs Tab"
press ISO_Left_Tab "list item \"$second\""
press ISO_Left_Tab 'push button "Disliked"'

# The playlists: one Tab stop as well.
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
tab_to Tab 'push button "Disliked"'
# The playlists tab's new-playlist button and filter field come first, then the list, on the
# playlist the keys last held there (the first, if none).
tab_to Tab 'list "Your playlists"'
[[ "$(focused)" == *'list "Your playlists" {focused} push button'* ]] || fail "Tab into the playlists is on no playlist: $(focused)"
press End 'push button "Neon Skies"'
press Home 'push button "Road mix"'
press Down 'push button "Meadow Skies"'
xdotool key Tab
sleep 0.3
[[ "$(focused)" != *'list "Your playlists"'* ]] || fail "Tab stayed in the sidebar's playlists: $(focused)"
echo "$CHECK: the playlists were left with 1 Tab: $(focused)"
press ISO_Left_Tab 'push button "Meadow Skies"'

quit
echo "$CHECK: passed; the shots are in $WORK"
