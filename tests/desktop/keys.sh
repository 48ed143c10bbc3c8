#!/usr/bin/env bash
# Song lists, an album and the header worked with keys alone (xdotool), read back the way a screen
# reader reads them (AT-SPI): where the focus is after each key, what Return plays (playerctl), the
# scope and the sidebar tab chosen, the search's suggestions walked with the arrows and where Return
# leaves the keys, and the window's accessible tree, whose song rows, cards and sidebar rows must
# carry their names.
# Usage: keys.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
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
playing_is() { [ "$(playerctl metadata title 2>/dev/null)" = "$expected" ]; }

# A first start imports the demo library and is used by keys alone: a new playlist, a song played
# from the songs page and liked on the now-playing bar. The walks below run on the second start.
start
wait_for 60 "the demo library's import ends" import_ended
new_playlist_by_keys "Road mix"
xdotool key ctrl+f
tab_to Tab 'push button "Songs"'
xdotool key space
wait_for 10 "the songs page opens" reader rows Songs
tab_to Tab 'list "Songs"'
expected="$(row_title 0)"
xdotool key Return
wait_for 10 "Return on the first row plays it" playing_is
tab_to Tab "check box \"Like $expected\""
xdotool key space
wait_for 10 "the like shows on the bar" bash -c "\"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid focused | grep -q '{focused,checked}'"
quit

start
# The songs page, reached from the search field by keys: rows from the arrows, Return plays the
# current one; the list is one Tab stop, so Up on the first row stays there and Shift+Tab leaves it
# for the sort button above it. The reader hears the scope chosen, and only that one.
xdotool key ctrl+f
tab_to Tab 'push button "Songs"'
xdotool key space
wait_for 10 "the songs page opens" reader rows Songs
wait_for 10 "the reader hears the chosen scope" bash -c "\"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid focused | grep -qF 'push button \"Songs\" (Selected)'"
reader dump >"$WORK/tree-scope.txt"
! grep -qE '^ *push button "(All|Albums|Artists)" \(Selected\)' "$WORK/tree-scope.txt" ||
  fail "another scope than Songs reads as chosen"
tab_to Tab 'list "Songs"'
press Down "list item \"$(row_title 1)\""
press Down "list item \"$(row_title 2)\""
expected="$(row_title 2)"
xdotool key Return
wait_for 10 "Return on the third row plays it" playing_is
press Up "list item \"$(row_title 1)\""
press Up "list item \"$(row_title 0)\""
press Up "list item \"$(row_title 0)\""
press ISO_Left_Tab 'push button "Sort"'
press Down "list item \"$(row_title 0)\""
reader dump >"$WORK/tree-songs.txt"

# An album opened from its card by keys: after the collection bar's sort button Tab goes on to
# the songs, not back up to the header.
tab_to ISO_Left_Tab 'push button "Albums"'
xdotool key space
tab_to Tab 'list "Albums"'
reader dump >"$WORK/tree-albums.txt"
albums="$(reader rows Albums)"
album="${albums%%$'\n'*}"
xdotool key Return
wait_for 10 "Return on a card opens its album" reader shows Shuffle
# The album was opened to be played: the keys wait on its Play.
wait_for 10 "Return on a card puts the keys on the album's Play" bash -c "\"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid focused | grep -qF 'push button \"Play\"'"
tab_to Tab 'push button "Sort"'
press Tab "list item \"$(row_title 0)\""
press Down "list item \"$(row_title 1)\""
expected="$(row_title 1)"
xdotool key Return
wait_for 10 "Return on the album's second row plays it" playing_is
reader dump >"$WORK/tree-album.txt"

# The sidebar's playlists by keys: the list is one Tab stop, so Shift+Tab into it comes to the
# playlist the keys held when the walks above crossed it; End moves to its last playlist, Up to the
# one above, and Return opens it, which the reader then hears as selected.
tab_to ISO_Left_Tab 'list "Your playlists"'
sidebar_rows="$(reader rows 'Your playlists')"
last="$(tail -n 1 <<<"$sidebar_rows")"
above="$(tail -n 2 <<<"$sidebar_rows" | head -n 1)"
[[ "$(focused)" == *'list "Your playlists" {focused} push button'* ]] ||
  fail "Shift+Tab into the sidebar is on no playlist: $(focused)"
press End "push button \"$last\""
press Up "push button \"$above\""
xdotool key Return
wait_for 10 "Return on a sidebar playlist opens it" bash -c "\"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid focused | grep -qF 'push button \"$above\" {focused,selected}'"
reader dump >"$WORK/tree-playlist.txt"
! grep -qE "^ *filler \"$album\"" "$WORK/tree-playlist.txt" || fail "the playlist's page shows the album \"$album\""
# The now-playing artwork is a button named for the album it opens, which a reader presses from
# the playlist's page: the album's page then shows its title.
reader press "$album" "push button" || fail "the now-playing artwork is no button named \"$album\" that a reader presses"
wait_for 10 "pressing the now-playing artwork opens its album" bash -c "\"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid dump | grep -qE '^ *filler \"$album\"'"

# The sidebar's tabs by keys: the reader hears the tab chosen, the others not, and the list under
# them is named after it.
tab_to ISO_Left_Tab 'push button "Up next"'
xdotool key space
wait_for 10 "the reader hears the chosen tab" bash -c "\"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid focused | grep -qF 'push button \"Up next\" (Selected)'"
reader dump >"$WORK/tree-tabs.txt"
! grep -qE '^ *push button "(Your playlists|History|Liked)" \(Selected\)' "$WORK/tree-tabs.txt" ||
  fail "another tab than Up next reads as chosen"
tab_to Tab 'list "Up next"'

# The header from the search field: Home and Back are stops, and Forward once Back was taken.
xdotool key ctrl+f
press ISO_Left_Tab 'push button "Home"'
press Left 'push button "Back"'
xdotool key space
# Forward takes the keys once the step back has reached the header, not while a Tab can pass it.
wait_for 10 "Back makes Forward usable" reader enabled "Forward"
press Tab 'push button "Forward"'
press Right 'push button "Home"'
# In the scope "All" the search's results show a grid and their songs in a list below it, so the
# Tab after Return below has a control of the page to go on to.
reader press "All" "push button" || fail "the category row's All cannot be pressed"
press Tab 'text "Search Apple Music"'

# The search's suggestions as a reader reads them: a list under the field, whose suggestion the
# focus reads as Down and Up walk it while the keys stay in the field. After Return the page of
# the results holds the keys, and Tab goes on inside it rather than from the window's top.
xdotool type --delay 20 "copper"
wait_for 10 "the field shows a reader its suggestions" bash -c "\"$PYTHON\" \"$HERE/atspi.py\" $lorvane_pid rows 'Search suggestions' | grep -q ."
suggestions="$(reader rows "Search suggestions")"
first="$(head -n 1 <<<"$suggestions")"
last="$(tail -n 1 <<<"$suggestions")"
[ -n "$first" ] || fail "the suggestions list no suggestion a reader can name"
press Down "list item \"$first\""
press Up "list item \"$last\""
press Down "list item \"$first\""
[[ "$(focused)" == *'text "Search Apple Music"'* ]] || fail "the walk through the suggestions took the keys from the field: $(focused)"
xdotool key Return
wait_for 10 "after Return the keys are on no control of the results' page" reader focus-within "Music browser"
echo "$CHECK: Return -> $(focused)"
# The results come in parts (a slower machine shows the top results a while before the songs): the
# Tab is pressed once the page has a control after the one holding the keys.
wait_for 10 "the results show their songs" reader rows Songs
[[ "$(focused)" == *'{focused}'* ]] && reader focus-within "Music browser" ||
  fail "the keys left the results' page while it loaded: $(focused)"
xdotool key Tab
sleep 0.2
reader focus-within "Music browser" || fail "Tab after Return left the results' page for: $(focused)"
echo "$CHECK: Tab -> $(focused)"

# The trees: named song rows with their switches and the selected one marked, named cards, the
# sidebar's named rows (the new playlist with its count), and no name with a stray space anywhere.
grep -q '^ *list "Songs"' "$WORK/tree-album.txt" || fail "no song list in the album's tree"
grep -qE '^ *list item "[^"]+" .*\{.*selected' "$WORK/tree-album.txt" || fail "no selected song row in the album's tree"
grep -qE '^ *check box "Like [^"]+"' "$WORK/tree-album.txt" || fail "no named like switch in a row"
grep -qE '^ *check box "Like [^"]+" .*\{.*checked' "$WORK/tree-songs.txt" || fail "no row reads the like of the first start"
grep -qE '^ *list "Albums"' "$WORK/tree-albums.txt" || fail "no card grid in the albums' tree"
grep -A1 '^ *list "Albums"' "$WORK/tree-albums.txt" | grep -qE 'push button "[^"]+"' || fail "no named card"
grep -A8 '^ *list "Your playlists"' "$WORK/tree-album.txt" | grep -qE 'push button "Road mix" \(0 songs\)' ||
  fail "no named sidebar row for the new playlist"
grep -qE "^ *push button \"$above\" .*\\{.*selected" "$WORK/tree-playlist.txt" || fail "the open playlist's sidebar row is not selected"
stray="$(reader spaces)" || fail "names with stray spaces: $stray"

quit
echo "desktop keys: passed; the trees are in $WORK"
