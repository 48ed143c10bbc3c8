#!/usr/bin/env bash
# The least room the window can have: a 1366x768 screen at Xft.dpi 192 (683x384 points). A local
# playlist's row in the sidebar's "Your playlists" lies whole in what the list shows (the sidebar
# wheeled to it where it must be); one is deleted by the mouse (a right click on its row, the
# menu's Delete, the alert's Delete clicked) and another by keys (Tab to the list, the menu key
# or Shift+F10, Up and Return, the alert by Tab and Space): each time the row goes and, after
# Ctrl+Q, the store no longer holds the playlist, while one kept is still there. On the songs page
# with the sidebar shown the first row's title is drawn (its pixels are not blank), and each
# Settings pane lies inside the Settings window.
# Usage: leastroom.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREEN=1366x768
DPI=192
# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
need xwininfo xprop import convert
mkdir -p "$WORK/shots"

KEPT="Kept mix"
BY_MOUSE="Mouse mix"
BY_KEYS="Keys mix"

# Screen pixels a reader's unit takes, from the main window's width both ways (2 at 192 dpi where a
# reader is given points, 1 where it is given pixels).
RATIO=1
read_ratio() {
  local _x _y width _h _X _Y WIDTH _rest
  read -r _x _y width _h < <(reader where Lorvane frame | first)
  read -r _X _Y WIDTH _rest < <(window_place "$(main_window)")
  RATIO="$(awk -v a="$WIDTH" -v b="$width" 'BEGIN { printf "%.4f", a / b }')"
}
px() { awk -v v="$1" -v r="$RATIO" 'BEGIN { printf "%d", v * r + 0.5 }'; }

# popup MAIN: the newest shown window of the program other than MAIN (an open menu).
popup() {
  local id found=""
  for id in $(xwininfo -root -children | awk '/"lorvane"/ { print $1 }'); do
    [ "$(( id ))" -ne "$(( $1 ))" ] || continue
    if xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then found="$id"; fi
  done
  echo "$found"
}
more_windows() { [ "$(shown_windows)" -gt "$1" ]; }
menu_closed() { [ "$(shown_windows)" -le "$1" ]; }
alert_shows() { reader shows "Delete local playlist?"; }
alert_gone() { ! alert_shows; }
listed() { reader rows "Your playlists" 2>/dev/null | grep -qxF "$1"; }
unlisted() { ! listed "$1"; }

# seen NAME: the playlist's row lies whole in what the sidebar's list shows; the wheel over the
# sidebar brings it there where it lies beyond, a notch at a time, down and then back up (the
# sidebar scrolls as a whole, and its list its own rows).
seen() {
  local notch button=5
  for notch in $(seq 0 36); do
    local status=0
    reader seen "$1" "Your playlists" >"$WORK/seen.txt" 2>&1 || status=$?
    { echo "$1 after $notch notches:"; cat "$WORK/seen.txt"; } >>"$WORK/seen-trace.txt"
    [ "$notch" -gt 3 ] || shot "seen-$1-$notch"
    if [ "$status" -eq 0 ]; then
      echo "$CHECK: ${MANAGER:-bare}: \"$1\" seen at $(sed -n 1p "$WORK/seen.txt") in the list's view $(sed -n 2p "$WORK/seen.txt") after $notch notches"
      return 0
    fi
    if [ "$notch" -eq 0 ]; then
      # The pointer over the shown part of what scrolls the list.
      local x y w h
      read -r x y w h < <(sed -n 3p "$WORK/seen.txt")
      [ -n "${h:-}" ] && [ "$h" -gt 0 ] || fail "nothing around the sidebar's list shows: $(tr '\n' ';' <"$WORK/seen.txt")"
      read -r x y < <(screen_point "$(( x + w / 2 ))" "$(( y + h / 2 ))")
      xdotool mousemove "$x" "$y"
      sleep 0.2
    fi
    [ "$notch" -ne 12 ] || button=4
    xdotool click "$button"
    sleep 0.3
  done
  shot "unseen-$1"
  fail "the sidebar's row \"$1\" never lies whole in the list's view (row, then view): $(tr '\n' ';' <"$WORK/seen.txt")"
}

# The playlists the store holds, one payload a line, after a quit.
stored_playlists() {
  "$PYTHON" - "$WORK/data" <<'PY'
import pathlib, sqlite3, sys
for path in pathlib.Path(sys.argv[1]).rglob("Lorvane.store"):
    store = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    for (payload,) in store.execute("select payload from StorageEntityRecord where area = 'playlists'"):
        print(payload)
PY
}
# stored_after_quit GONE: quits; the store holds the kept playlist and not GONE.
stored_after_quit() {
  quit
  stored_playlists >"$WORK/stored.txt"
  grep -qF "\"$KEPT\"" "$WORK/stored.txt" || fail "the store holds no \"$KEPT\" after Ctrl+Q: $(head -c 600 "$WORK/stored.txt")"
  if grep -qF "\"$1\"" "$WORK/stored.txt"; then fail "the store still holds \"$1\" after its delete and Ctrl+Q"; fi
  echo "$CHECK: ${MANAGER:-bare}: after Ctrl+Q the store holds \"$KEPT\" and not \"$1\""
}

start
wait_for 90 "the demo library's import ends" import_ended
read_ratio
echo "$CHECK: ${MANAGER:-bare}: the main window at $(window_place "$(main_window)"), $RATIO screen pixels a reader's unit"

# Two playlists, and the second's row seen and deleted by the mouse.
new_playlist_by_keys "$KEPT"
new_playlist_by_keys "$BY_MOUSE"
seen "$KEPT"
seen "$BY_MOUSE"
shot sidebar-seen
read -r x y w h < <(reader seen "$BY_MOUSE" "Your playlists" | first)
read -r x y < <(screen_point "$(( x + w / 2 ))" "$(( y + h / 2 ))")
before="$(shown_windows)"
xdotool mousemove "$x" "$y"
sleep 0.2
xdotool mousedown 3 mouseup 3
wait_for 5 "a right click on \"$BY_MOUSE\" opens its menu" more_windows "$before"
shot menu-by-mouse
# The menu, a window of its own, ends with Delete: a click in its last tenth (a reader is not told
# an open menu's places in the screen's pixels).
menu="$(popup "$(main_window)")"
[ -n "$menu" ] || fail "the row's menu shows no window of its own"
read -r x y w h _rest < <(window_place "$menu")
xdotool mousemove "$(( x + w / 2 ))" "$(( y + h - h / 10 ))"
sleep 0.2
xdotool mousedown 1 mouseup 1
wait_for 10 "the menu's Delete asks to confirm" alert_shows
shot alert-by-mouse
read -r x y w h < <(reader where Delete "push button" | first) || fail "the alert has no Delete button a reader finds"
read -r x y < <(screen_point "$(( x + w / 2 ))" "$(( y + h / 2 ))")
xdotool mousemove "$x" "$y"
sleep 0.2
xdotool mousedown 1 mouseup 1
wait_for 10 "the alert's Delete, clicked, closes it" alert_gone
wait_for 10 "the sidebar's row \"$BY_MOUSE\" goes" unlisted "$BY_MOUSE"
stored_after_quit "$BY_MOUSE"

start
wait_for 30 "the sidebar's playlists show after a start" reader rows "Your playlists"
read_ratio
# The list reads only the rows in view: the kept playlist is wheeled into view, as a user would.
seen "$KEPT"

# The songs page with the sidebar shown: the first row's title is named and drawn.
reader press "Songs" "push button" || fail "the category row's Songs cannot be pressed"
wait_for 20 "the songs page lists songs" reader first-row Songs
# The keys in the list: its current row, the first, comes into view.
activate "$(main_window)"
tab_to Tab 'list "Songs"'
sleep 1
reader first-row Songs >"$WORK/first-row.txt"
IFS=$'\t' read -r row_box row_name < <(sed -n 1p "$WORK/first-row.txt")
read -r rx ry rw rh <<<"$row_box"
[ -n "$row_name" ] || fail "the songs page's first row has no name"
window_box="$(reader where Lorvane frame | first)"
read -r wx wy ww wh <<<"$window_box"
[ "$rw" -gt 0 ] && [ "$rx" -ge "$wx" ] && [ "$ry" -ge "$wy" ] && [ $(( rx + rw )) -le $(( wx + ww )) ] &&
  [ $(( ry + rh )) -le $(( wy + wh )) ] || fail "the first song row \"$row_name\" at $row_box lies outside the window at $window_box"
# The title's line: the row above its rating buttons (the first line holds the texts wherever the
# buttons lie beside or under them), its upper half, each control in it painted over.
buttons_top="$(awk -F'\t' 'NR > 1 && $3 !~ /^Play / { split($1, b, " "); if (top == "" || b[2] < top) top = b[2] } END { print top }' "$WORK/first-row.txt")"
[ -n "$buttons_top" ] || buttons_top=$(( ry + rh ))
band_h=$(( (buttons_top - ry) / 2 ))
[ "$band_h" -gt 2 ] || band_h=$(( rh / 2 ))
shot songs
read -r sx sy < <(screen_point "$rx" "$ry")
# Within the row's edges, where the ring of the row holding the keys is drawn.
# (its rounded corners reach further in at the sides).
edge="$(px 4)" side="$(px 12)"
convert "$shot_file" -crop "$(px "$rw")x$(px "$band_h")+$sx+$sy" +repage -fill black \
  -draw "rectangle 0,0 $(px "$rw"),$edge" -draw "rectangle 0,0 $side,$(px "$band_h")" \
  -draw "rectangle $(( $(px "$rw") - side )),0 $(px "$rw"),$(px "$band_h")" "$WORK/shots/title-band.png"
paint=()
while IFS=$'\t' read -r box _role _name; do
  read -r bx by bw bh <<<"$box"
  paint+=(-draw "rectangle $(px $(( bx - rx ))),$(px $(( by - ry ))) $(px $(( bx - rx + bw ))),$(px $(( by - ry + bh )))")
done < <(sed -n '2,$p' "$WORK/first-row.txt")
convert "$WORK/shots/title-band.png" -fill black "${paint[@]}" "$WORK/shots/title-band-text.png"
colours="$(identify -format %k "$WORK/shots/title-band-text.png")"
echo "$CHECK: ${MANAGER:-bare}: the first song row \"$row_name\" at $row_box: $colours colours in its title's line"
# A line of text, antialiased, draws a spread of shades; a blank one the row's ground and the black.
[ "$colours" -ge 8 ] || fail "the first song row's title is not drawn: $colours colours in its title's line (shots/title-band-text.png)"

# Each Settings pane inside the Settings window, as xwininfo gives the window.
xdotool key ctrl+comma
wait_for 20 "Settings opens" bash -c '[ -n "$(xdotool search --onlyvisible --name "^Settings\$" | tail -n 1)" ]'
settings="$(xdotool search --onlyvisible --name '^Settings$' | tail -n 1)"
for pane in General "Apple Music" Data Storage; do
  reader act "$pane" Settings "push button" || fail "a reader cannot choose the $pane pane"
  sleep 0.8
  read -r X Y W H _rest < <(window_place "$settings")
  reader boxes Settings "scroll pane" "scroll bar" >"$WORK/pane.txt"
  read -r _x _y width _h < <(sed -n 1p "$WORK/pane.txt")
  ratio="$(awk -v a="$W" -v b="$width" 'BEGIN { printf "%.4f", a / b }')"
  read -r left top < <(sed -n 1p "$WORK/pane.txt")
  [ "$(wc -l <"$WORK/pane.txt")" -ge 2 ] || fail "a reader finds no scrolling pane in Settings on $pane"
  # Each part in the window's pixels, a pixel allowed for rounding points to pixels.
  outside="$(sed -n '2,$p' "$WORK/pane.txt" | awk -F'\t' -v r="$ratio" -v l="$left" -v t="$top" -v W="$W" -v H="$H" '
    { split($1, b, " "); x = (b[1] - l) * r; y = (b[2] - t) * r; w = b[3] * r; h = b[4] * r
      if (w > 0 && (x < -1 || y < -1 || x + w > W + 1 || y + h > H + 1)) print $2 " at " $1 }')"
  echo "$CHECK: ${MANAGER:-bare}: Settings on $pane at ${W}x${H}+${X}+${Y}: $(sed -n '2,$p' "$WORK/pane.txt" | cut -f1,2 | tr '\t\n' ' ;')"
  shot "settings-$pane"
  [ -z "$outside" ] || fail "Settings' $pane pane runs past its ${W}x${H} window: $(tr '\n' ';' <<<"$outside")"
done
xdotool key Escape
wait_for 10 "Settings closes on Escape" bash -c '[ -z "$(xdotool search --onlyvisible --name "^Settings\$" | tail -n 1)" ]'
activate "$(main_window)"

# A third playlist, seen and deleted by keys: the menu key, then Shift+F10 once the alert was
# turned down.
new_playlist_by_keys "$BY_KEYS"
seen "$BY_KEYS"
to_row() {
  [[ "$(focused)" == *'list "Your playlists" {focused}'* ]] || tab_to ISO_Left_Tab 'list "Your playlists"'
  xdotool key End
  for _ in $(seq 1 10); do
    [[ "$(focused)" != *"push button \"$BY_KEYS\""* ]] || return 0
    xdotool key Up
    sleep 0.15
  done
  fail "the keys never reach the sidebar's row \"$BY_KEYS\": $(focused)"
}
# The menu key opens the row's menu and Escape closes it; Shift+F10 opens it again, and Up (the
# menu ends with Delete) and Return ask to confirm.
to_row
before="$(shown_windows)"
xdotool key Menu
wait_for 5 "the menu key on \"$BY_KEYS\" opens its menu" more_windows "$before"
xdotool key Escape
wait_for 5 "Escape closes the row's menu" menu_closed "$before"
to_row
xdotool key shift+F10
wait_for 5 "Shift+F10 on \"$BY_KEYS\" opens its menu" more_windows "$before"
xdotool key Up Return
wait_for 10 "the menu's Delete, by keys, asks to confirm" alert_shows
shot alert-by-keys
for _ in $(seq 1 6); do
  [[ "$(focused)" != *'push button "Delete" {focused'* ]] || break
  xdotool key Tab
  sleep 0.2
done
[[ "$(focused)" == *'push button "Delete" {focused'* ]] || fail "Tab never reaches the alert's Delete: $(focused)"
xdotool key space
wait_for 10 "the alert's Delete, by Space, closes it" alert_gone
wait_for 10 "the sidebar's row \"$BY_KEYS\" goes" unlisted "$BY_KEYS"
shot deleted-by-keys
stored_after_quit "$BY_KEYS"
echo "$CHECK: passed in ${SECONDS}s"
