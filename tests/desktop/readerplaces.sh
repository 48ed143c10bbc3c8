#!/usr/bin/env bash
# What a screen reader is told is true on a scaled screen: on a 1366x768 screen at Xft.dpi 144 and
# 192 (1.5 and 2 pixels a point), one program start each in a folder of its own under WORK_DIR,
# the main window and the song picker's sheet lie where xwininfo says, in the screen's pixels; a
# press and release of the pointer at the middle of the places a reader gives for the category
# row's "Albums", the collection's "Sort" and a card of the albums' grid does what each names; the
# Sort menu is told to the reader as it opens, lies in the window's tree and reads focused; the
# now-playing bar names the song's artist; in the song picker a ticked row reads checked and
# selected, the chosen source selected and the other not, and the row the keys are on reads
# focused only while the keys are in the list. Prints each place beside xwininfo's.
# Usage: readerplaces.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREENS="1366x768 144
1366x768 192"

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
need xwininfo xprop
screen_width="${SCREEN%x*}" screen_height="${SCREEN#*x}"

# near A B: two places "x y width height" within two pixels of each other.
near() {
  local a=($1) b=($2) i
  for i in 0 1 2 3; do
    [ "${a[$i]}" -ge $(( b[i] - 2 )) ] && [ "${a[$i]}" -le $(( b[i] + 2 )) ] || return 1
  done
}
# same_place WINDOW_TITLE ROLE ID: the reader's place of that window is xwininfo's.
same_place() {
  local read x y w h
  read="$(reader where "$1" "$2" | first)"
  read -r x y w h _ < <(window_place "$3")
  echo "$CHECK: ${MANAGER:-bare}: \"$1\": the reader says $read, xwininfo ${x} ${y} ${w} ${h}"
  near "$read" "$x $y $w $h" || fail "a reader places \"$1\" at $read, the screen shows it at $x $y $w $h"
}

start
wait_for 60 "the demo library's import ends" import_ended
main="$(main_window)"
same_place Lorvane frame "$main"

# The category row's Albums, clicked where the reader says it is, opens the albums' grid.
click_named Albums "push button"
chosen() { reader read Albums Lorvane "push button" 2>/dev/null | grep -F '(Selected)' >/dev/null; }
wait_for 10 "a click where the reader places \"Albums\" chooses it" chosen
shot albums
# The collection's Sort, clicked: its menu is told to the reader as it opens (before any arrow
# key), lies in the tree under the window and reads focused; Escape closes it.
"$PYTHON" "$HERE/atspi.py" "$lorvane_pid" hear 6 >"$WORK/heard-sort.txt" 2>&1 &
hearing=$!
sleep 1
click_named Sort "push button"
menu_open() { [ "$(xdotool search --onlyvisible --class lorvane | wc -l)" -gt 1 ]; }
wait_for 5 "the Sort menu opens" menu_open
sleep 1
shot sort-menu
reader dump >"$WORK/tree-sort.txt"
in_tree="$(grep -cE '^ *popup menu ' "$WORK/tree-sort.txt" || true)"
menu_focus="$(focused)"
wait "$hearing" || true
told="$(grep -cE $'^focus\t(popup )?menu ' "$WORK/heard-sort.txt" || true)"
echo "$CHECK: ${MANAGER:-bare}: the Sort menu: $in_tree in the tree, told $told times, the focus reads: $menu_focus"
[ "$in_tree" -ge 1 ] || fail "the open Sort menu is not in the window's tree"
[ "$told" -ge 1 ] || fail "the reader is not told of the Sort menu as it opens: $(tr '\n' ';' <"$WORK/heard-sort.txt")"
[[ "$menu_focus" == *menu* ]] || fail "the open Sort menu does not read focused: $menu_focus"
xdotool key Escape
wait_for 5 "Escape closes the Sort menu" bash -c '[ "$(xdotool search --onlyvisible --class lorvane | wc -l)" -le 1 ]'

# A card of the grid, painted, clicked where the reader says it is, opens its album: the first
# whose middle lies in the page's view (above the status line), the page wheeled down until one does.
card=""
for _ in $(seq 1 12); do
  card="$(reader cards Albums | awk -v W="$screen_width" -v H="$screen_height" \
    '$1 + $3 / 2 < W && $2 + $4 / 2 < H - 80 && $2 + $4 / 2 > H / 3 { print; exit }')"
  [ -z "$card" ] || break
  xdotool mousemove $((screen_width * 3 / 4)) $((screen_height * 3 / 4)) click 5
  sleep 0.3
done
[ -n "$card" ] || fail "no card of the albums' grid comes onto the screen: $(reader cards Albums | tr '\n' ';')"
album="$(cut -d' ' -f5- <<<"$card")"
click_named "$album" "push button"
wait_for 10 "a click where the reader places the card \"$album\" opens the album" reader shows Shuffle
shot album
reader press Play "push button" || fail "a reader cannot press the album's Play"
wait_for 20 "a song plays" bash -c '[ "$(playerctl status 2>/dev/null)" = Playing ]'
playerctl pause
artist="$(playerctl metadata artist)"
named() { reader read "$artist" Lorvane link >/dev/null 2>&1; }
wait_for 10 "the now-playing bar names the artist \"$artist\" as a link a reader can press" named
echo "$CHECK: ${MANAGER:-bare}: the now-playing bar names the artist: $(reader read "$artist" Lorvane link)"

# The song picker of a new playlist: its sheet where xwininfo says, a ticked row checked and
# selected, the chosen source selected, the row the keys are on focused only meanwhile.
reader press "New Lorvane playlist" "push button" || fail "a reader cannot press New Lorvane playlist"
wait_for 10 "the new playlist's name is asked" shows_titled "New playlist"
activate "$(titled "New playlist")"
xdotool type --delay 20 "Reader check"
xdotool key Return
wait_for 10 "the playlist \"Reader check\" is made" reader shows "Reader check"
reader press "Reader check" "push button" || true
wait_for 10 "the playlist's page offers \"Add to playlist\"" reader shows "Add to playlist"
reader press "Add to playlist" "push button" || fail "a reader cannot press Add to playlist"
wait_for 10 "the song picker opens" shows_titled "Add to playlist"
sheet="$(titled "Add to playlist")"
wait_for 10 "the picker lists songs" has_rows "Search results"
sleep 0.5
same_place "Add to playlist" dialog "$sheet"
tab_to Tab 'list "Search results"'
xdotool key Down space
wait_for 5 "Space ticks the current song" reader shows "Selected songs: 1"
shot picker
reader children "Search results" >"$WORK/picker-rows.txt"
ticked="$(grep -c '^  list item .*{.*checked' "$WORK/picker-rows.txt" || true)"
ticked_selected="$(grep -c '^  list item .*{.*selected.*checked' "$WORK/picker-rows.txt" || true)"
focused_rows="$(grep -c '^  list item .*{focused' "$WORK/picker-rows.txt" || true)"
echo "$CHECK: ${MANAGER:-bare}: the picker's rows: $ticked checked, $ticked_selected checked and selected, $focused_rows focused"
[ "$ticked" -eq 1 ] && [ "$ticked_selected" -eq 1 ] || fail "the ticked row does not read checked and selected: $(cat "$WORK/picker-rows.txt")"
[ "$focused_rows" -eq 1 ] || fail "the row the keys are on does not read focused: $(cat "$WORK/picker-rows.txt")"
library="$(reader read "Your library" "Add to playlist" "push button")"
apple="$(reader read "Apple Music" "Add to playlist" "push button")"
echo "$CHECK: ${MANAGER:-bare}: the sources: $library; $apple"
[[ "$library" == *"{"*selected*"}"* ]] || fail "the chosen source does not read selected: $library"
[[ "$apple" != *selected* ]] || fail "the source not chosen reads selected: $apple"
# The keys leave the list: no row reads focused.
xdotool key Tab
sleep 0.5
left="$(reader children "Search results" | grep -c '^  list item .*{focused' || true)"
echo "$CHECK: ${MANAGER:-bare}: after Tab out of the list, $left rows read focused (the keys are on: $(focused))"
[ "$left" -eq 0 ] || fail "a row of the picker still reads focused after the keys left the list"
xdotool key Escape
wait_for 10 "Escape closes the song picker" bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^Add to playlist\$' 2>/dev/null)\" ]"
activate "$main"

quit
echo "$CHECK: passed"
