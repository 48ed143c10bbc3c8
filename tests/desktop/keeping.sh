#!/usr/bin/env bash
# What shows the keys and where they stay, in the real window (xdotool for the keys and the
# pointer, AT-SPI for what holds the focus, screenshots read by their pixels): every button of the
# new playlist, rename and delete sheets and of the song picker, focused in turn by Tab, draws its
# ring (the band around it differs from the same band while another control holds the keys); a
# click (press and release at one point) on a label, the page's ground and the sidebar's edge while
# the search field holds the keys leaves them in the window and the next Tab inside the window, not
# on the now-playing bar; Return on the third card of each Explore section and its way back land
# on that card; after the last "Load more" on Songs the keys are on a row in view, not the first,
# and the view is not at the top; the song picker's "Add selected songs" and Settings closed by
# Escape give the keys back ringed; Space on the Songs page's Sort button and Shift+F10 and the menu
# key on the song list, the card grids, Up next and History open a menu holding the keys on a named
# item. Prints one line a road: road | what was read | ok or FAULT. Two screens, each in a
# folder of its own under WORK_DIR: 1600x1000 at 96 dpi and 1366x768 at 144 dpi.
# Usage: keeping.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREENS="1600x1000 96
1366x768 144"
PANE="Music browser"
PLAYLIST="Road mix"

# shellcheck source=reader.sh
# It sets LORVANE, WORK, MANAGER, HERE and CHECK from the arguments, and SCREEN and DPI.
source "$(dirname "$0")/reader.sh" "$@"
need xwininfo xprop import convert compare
mkdir -p "$WORK/shots"

faults=()
road() {
  local name="$1" read="$2" verdict="$3"
  echo "$CHECK: $name | $read | $verdict"
  [ "$verdict" = ok ] || [ "$verdict" = "n/a" ] || faults+=("$name: $read")
}

# The object that holds the keys, as a reader names it: role "name", or nothing.
holder() {
  local _where role name _text
  IFS=$'\t' read -r _where role name _text < <(reader focus-at 2>/dev/null || true)
  if [ -n "$role" ]; then echo "$role \"$name\""; else echo nothing; fi
}

# The screen's pixels a reader's unit takes (1.5 at 144 dpi while a reader gives places in the
# window's own units, 1 once it gives pixels), from the main window's width both ways.
ratio() {
  local _left _top width _height _X _Y WIDTH _rest
  read -r _left _top width _height < <(reader where Lorvane frame | first)
  read -r _X _Y WIDTH _rest < <(window_place "$(main_window)")
  awk -v a="$WIDTH" -v b="$width" 'BEGIN { printf "%.4f", a / b }'
}
px() { awk -v v="$1" -v r="$RATIO" 'BEGIN { printf "%d", v * r + 0.5 }'; }

# band SHOT X Y W H OUT: the band 8 points wide around the box (screen pixels) on SHOT, the box's
# own face blacked out, as OUT.
band() {
  local shot="$1" x="$2" y="$3" w="$4" h="$5" out="$6" m
  m="$(px 8)"
  convert "$shot" -crop "$(( w + 2 * m ))x$(( h + 2 * m ))+$(( x - m ))+$(( y - m ))" +repage \
    -fill black -draw "rectangle $(( m + 2 )),$(( m + 2 )) $(( m + w - 3 )),$(( m + h - 3 ))" "$out"
}
# The pixels that differ between two bands, a little fuzz allowed for antialiasing.
differing() { { compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 || true; } | awk '{ printf "%d", $1 }'; }

# rings SHEET BUTTON...: Tab through the sheet until each button and then a control that is none of
# them holds the keys, a shot at each; each button's band differs where it holds the keys.
rings() {
  local sheet="$1" each name now base="" x y w h
  shift
  declare -A shots=() boxes=()
  local n
  for n in $(seq 1 12); do
    xdotool key Tab
    sleep 0.4
    now="$(focused)"
    name=""
    for each in "$@"; do
      if [[ "$now" == *"push button \"$each\""*"{focused"* ]]; then name="$each"; fi
    done
    local file="$WORK/shots/ring-$sheet-$(echo "${name:-other}" | tr -c 'A-Za-z0-9' '_').png"
    if [ -n "$name" ] && [ -z "${shots[$name]:-}" ]; then
      import -window root "$file"
      shots[$name]="$file"
      read -r x y w h < <(reader where "$name" "push button" | tail -n 1)
      boxes[$name]="$(px "$x") $(px "$y") $(px "$w") $(px "$h")"
    elif [ -z "$name" ] && [ -z "$base" ]; then
      import -window root "$file"
      base="$file"
    fi
    if [ "${#shots[@]}" -eq "$#" ] && { [ -n "$base" ] || [ "$n" -gt 8 ]; }; then break; fi
  done
  for each in "$@"; do
    if [ -z "${shots[$each]:-}" ]; then
      road "ring $sheet \"$each\"" "Tab never reached it" FAULT
      continue
    fi
    # An alert's keys go from button to button only: another button's shot is the ground.
    local ground="$base" other
    if [ -z "$ground" ]; then
      for other in "$@"; do
        if [ "$other" != "$each" ] && [ -n "${shots[$other]:-}" ]; then ground="${shots[$other]}"; fi
      done
    fi
    if [ -z "$ground" ]; then
      road "ring $sheet \"$each\"" "no other control took the keys" FAULT
      continue
    fi
    read -r x y w h <<<"${boxes[$each]}"
    band "${shots[$each]}" "$x" "$y" "$w" "$h" "$WORK/shots/band-a.png"
    band "$ground" "$x" "$y" "$w" "$h" "$WORK/shots/band-b.png"
    local changed least=$(( (w + h) / 2 ))
    changed="$(differing "$WORK/shots/band-a.png" "$WORK/shots/band-b.png")"
    if [ "$changed" -ge "$least" ]; then
      road "ring $sheet \"$each\"" "$changed pixels around it change" ok
    else
      road "ring $sheet \"$each\"" "$changed pixels around it change (a ring takes $least)" FAULT
    fi
  done
}

# ring_back WHAT: a window over the main one, closed by a key, gives the keys back with their ring:
# the band around the control that holds them differs from the same band once Tab has taken them
# on (the keys go back there after).
ring_back() {
  local what="$1" tag where role label _text x y w h changed least
  tag="$(echo "$what" | tr -c 'A-Za-z0-9' '_')"
  sleep 0.6
  IFS=$'\t' read -r where role label _text < <(reader focus-at 2>/dev/null || true)
  if [ -z "${role:-}" ]; then
    road "ring after $what" "nothing holds the keys" FAULT
    return
  fi
  read -r x y w h <<<"$where"
  x="$(px "$x")" y="$(px "$y")" w="$(px "$w")" h="$(px "$h")"
  import -window root "$WORK/shots/ringback-$tag.png"
  xdotool key Tab
  sleep 0.5
  import -window root "$WORK/shots/ringback-$tag-on.png"
  xdotool key ISO_Left_Tab
  band "$WORK/shots/ringback-$tag.png" "$x" "$y" "$w" "$h" "$WORK/shots/band-a.png"
  band "$WORK/shots/ringback-$tag-on.png" "$x" "$y" "$w" "$h" "$WORK/shots/band-b.png"
  changed="$(differing "$WORK/shots/band-a.png" "$WORK/shots/band-b.png")"
  least=$(( (w + h) / 2 ))
  if [ "$changed" -ge "$least" ]; then
    road "ring after $what" "keys back on $role \"$label\": $changed pixels around it change" ok
  else
    road "ring after $what" "keys back on $role \"$label\": $changed pixels around it change (a ring takes $least)" FAULT
  fi
}

# A click as a user makes it: one press and release at a point of the screen.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1 mouseup 1
  sleep 0.6
}

# opens KEY: KEY opens one of the program's menus, which Escape closes again; OPENED holds what
# held the keys in it once it settled.
OPENED=""
opens() {
  local before now
  before="$(shown_windows)"
  xdotool key "$1"
  for _ in $(seq 1 15); do
    if [ "$(shown_windows)" -gt "$before" ]; then
      OPENED="$(holder)"
      for _ in $(seq 1 10); do
        sleep 0.15
        now="$(holder)"
        [ "$now" != "$OPENED" ] || break
        OPENED="$now"
      done
      xdotool key Escape
      sleep 0.4
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# A menu opened by a key holds the keys on an item a reader names, not on the nameless menu.
on_named_item() { [[ "$OPENED" =~ ^menu\ item\ \"[^\"]+\"$ ]]; }
# shift_f10 WHERE: where the menu key opens a menu, Shift+F10 opens one too, each on a named item.
shift_f10() {
  local keys by_menu
  keys="$(holder)"
  if ! opens Menu; then
    road "Shift+F10 on $1" "the menu key opens no menu on $keys" "n/a"
    return
  fi
  by_menu="$OPENED"
  if ! on_named_item; then
    road "the menu key on $1" "keys on $keys, in the menu on $by_menu" FAULT
  elif opens shift+F10 && on_named_item; then
    road "Shift+F10 on $1" "keys on $keys, in the menu on $OPENED" ok
  else
    road "Shift+F10 on $1" "keys on $keys: the menu key opens a menu on $by_menu, Shift+F10 ${OPENED:-none}" FAULT
  fi
}

start
wait_for 60 "the demo library's import ends" import_ended
RATIO="$(ratio)"
echo "$CHECK: $RATIO screen pixels a reader's unit"
xdotool mousemove 0 0

# The sheets and the alert, each button by Tab.
xdotool key ctrl+f
tab_to Tab 'push button "New Lorvane playlist"'
xdotool key space
wait_for 10 "the new playlist's name is asked" reader shows "Playlist name"
xdotool type --delay 20 "$PLAYLIST"
rings "new-playlist" Cancel Create
xdotool key Escape
sleep 0.5
new_playlist_by_keys "$PLAYLIST"

[[ "$(focused)" == *'list "Your playlists" {focused}'* ]] || tab_to ISO_Left_Tab 'list "Your playlists"'
press Home "push button \"$PLAYLIST\""
xdotool key Menu
sleep 0.5
xdotool key Return
wait_for 5 "the rename sheet opens" reader shows "Playlist name"
rings "rename" Cancel Rename
xdotool key Escape
sleep 0.5

[[ "$(focused)" == *'list "Your playlists" {focused}'* ]] || tab_to ISO_Left_Tab 'list "Your playlists"'
press Home "push button \"$PLAYLIST\""
xdotool key Menu
sleep 0.5
xdotool key Down Return
sleep 1
rings "delete" Cancel Delete
xdotool key Escape
sleep 0.5

reader press "$PLAYLIST" "push button" || fail "the sidebar's \"$PLAYLIST\" cannot be pressed"
wait_for 10 "the playlist's page offers songs" reader shows "Add to playlist"
reader press "Add to playlist" "push button" || fail "\"Add to playlist\" cannot be pressed"
wait_for 10 "the song picker opens" reader shows "Selected songs: 0"
wait_for 10 "the picker lists songs" reader rows "Search results"
tab_to Tab 'list "Search results"'
xdotool key Down space
wait_for 5 "Space ticks the current song" reader shows "Selected songs: 1"
rings "song-picker" "Your library" "Apple Music" Cancel "Add selected songs"
tab_to Tab 'push button "Add selected songs"'
xdotool key space
wait_for 5 "\"Add selected songs\" closes the song picker" not_shown "Selected songs: 1"
ring_back "the song picker's \"Add selected songs\""

# Settings closed by Escape gives the keys back ringed to the header's Settings button.
xdotool key ctrl+f
tab_to Tab 'push button "Settings"'
xdotool key ctrl+comma
wait_for 10 "Settings opens" reader shows "Storage"
xdotool key Escape
wait_for 5 "Escape closes Settings" not_shown "Storage"
ring_back "Settings closed by Escape"

# Clicks beside the search field while it holds the keys, then Tab.
reader press "Home" "push button" || fail "the header's Home cannot be pressed"
sleep 2
reader dump >"$WORK/tree-home.txt"
read -r px_x px_y px_w px_h < <(reader where "$PANE" | first) || fail "the pane \"$PANE\" has no place"
read -r sb_x sb_y sb_w sb_h < <(reader where "Your playlists" list | first) || fail "the sidebar's list has no place"
# Every label that shows, as "x<TAB>y<TAB>width<TAB>height".
labels="$("$PYTHON" - "$lorvane_pid" <<'EOF'
import sys, pyatspi
desktop = pyatspi.Registry.getDesktop(0)
pid = int(sys.argv[1])
app = next(a for a in desktop if a is not None and a.get_process_id() == pid)
def walk(node, depth=0):
    yield node
    if depth < 40:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child, depth + 1)
for node in walk(app):
    if node.getRole() == pyatspi.ROLE_LABEL and node.name and node.getState().contains(pyatspi.STATE_SHOWING):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.width > 40:
            print(f"{box.x}\t{box.y}\t{box.width}\t{box.height}")
EOF
)"
label_at=""
while IFS=$'\t' read -r x y w h; do
  # A label in the pane's lower half, clear of the search's drop-down.
  if [ "$y" -gt $(( px_y + px_h / 2 )) ] && [ "$x" -gt "$px_x" ] && [ "$x" -lt $(( px_x + px_w )) ] &&
     [ $(( y + h )) -lt $(( px_y + px_h )) ]; then
    label_at="$(( x + w / 2 )) $(( y + h / 2 ))"
    break
  fi
done <<<"$labels"
places=("the page's ground|$(( px_x + px_w - 30 )) $(( px_y + 12 ))"
        "the sidebar's edge|$(( (sb_x + sb_w + px_x) / 2 )) $(( sb_y + sb_h / 2 ))")
[ -z "$label_at" ] || places=("a label on the page|$label_at" "${places[@]}")
for place in "${places[@]}"; do
  name="${place%%|*}"
  read -r x y <<<"${place#*|}"
  xdotool key ctrl+f
  sleep 0.5
  [[ "$(holder)" == *'"Search Apple Music"'* ]] || tab_to Tab '"Search Apple Music"'
  click_at $(screen_point "$x" "$y")
  clicked="$(holder)"
  xdotool key Tab
  sleep 0.5
  tabbed="$(holder)"
  if [ "$clicked" = nothing ] || [ "$tabbed" = nothing ] || reader focus-within "Now playing"; then
    road "click on $name, then Tab" "after the click: $clicked, after Tab: $tabbed" FAULT
  else
    road "click on $name, then Tab" "after the click: $clicked, after Tab: $tabbed" ok
  fi
  xdotool mousemove 0 0
done

# Return on the third card of each Explore section, and back by the way back.
for section in Genres Stations Curators "Electronic labels"; do
  reader press "Explore" "push button" || fail "the category row's Explore cannot be pressed"
  wait_for 20 "Explore shows its section \"$section\"" reader shows "$section"
  reader press "$section" "push button" || fail "Explore's section \"$section\" cannot be pressed"
  sleep 1.5
  grid=""
  for _ in $(seq 1 40); do
    xdotool key Tab
    sleep 0.15
    now="$(focused)"
    if [[ "$now" =~ list\ \"([^\"]+)\"\ \{focused\}\ push\ button ]] && reader focus-within "$PANE"; then
      grid="${BASH_REMATCH[1]}"
      break
    fi
  done
  if [ -z "$grid" ]; then
    road "Explore $section: the third card and back" "Tab never reached a grid" FAULT
    continue
  fi
  xdotool key Home Right Right
  sleep 0.5
  card="$(holder)"
  xdotool key Return
  sleep 2
  for _ in $(seq 1 30); do
    if ! reader rows "$grid" >/dev/null 2>&1; then break; fi
    sleep 0.2
  done
  back="$(holder)"
  xdotool key space
  sleep 2
  returned="$(holder)"
  verdict=FAULT
  if [ "$returned" = "$card" ]; then verdict=ok; fi
  road "Explore $section: Return on the third card, then $back" "on $card, back on $returned" "$verdict"
done

# Songs: "Load more" pressed by Space until the button goes.
reader press "Songs" "push button" || fail "the category row's Songs cannot be pressed"
wait_for 10 "the songs page opens" reader rows Songs
first_song="$(reader rows Songs | first)"
for round in 1 2 3 4 5 6; do
  reader shows "Load more" || break
  tab_to Tab 'push button "Load more"'
  xdotool key space
  sleep 2
done
sleep 1
after="$(holder)"
top="$(reader in-view Songs | first)"
view_top="${top#* }"
if [[ "$after" == 'list item "'* || "$after" == *'list item'* ]] && [ "$after" != "list item \"$first_song\"" ] &&
   [ "$view_top" != "$first_song" ]; then
  road "the last Load more on Songs" "keys on $after, the view's first row \"$view_top\"" ok
else
  road "the last Load more on Songs" "keys on $after, the view's first row \"$view_top\" (the list's first: \"$first_song\")" FAULT
fi

# Shift+F10 on every list and grid; a song played first fills Up next and History.
tab_to ISO_Left_Tab 'list "Songs"'
xdotool key Return
sleep 3
shift_f10 'the song list'
# The sort button's menu opened by Space starts on the chosen sort; Escape gives the keys back.
tab_to ISO_Left_Tab 'push button "Sort"'
OPENED=""
if opens space && [[ "$OPENED" == 'menu item "'*'"' ]] && [ "$(holder)" = 'push button "Sort"' ]; then
  road "Space on Sort" "keys in the menu on $OPENED, then back on Sort" ok
else
  road "Space on Sort" "keys in the menu on ${OPENED:-no menu}, then on $(holder)" FAULT
fi
reader press "Albums" "push button" || fail "the category row's Albums cannot be pressed"
sleep 2
for _ in $(seq 1 40); do
  xdotool key Tab
  sleep 0.15
  if [[ "$(focused)" =~ list\ \"[^\"]+\"\ \{focused\}\ push\ button ]] && reader focus-within "$PANE"; then break; fi
done
shift_f10 'the albums grid'
reader press "Explore" "push button" || true
sleep 1
reader press "Genres" "push button" || true
sleep 1.5
for _ in $(seq 1 40); do
  xdotool key Tab
  sleep 0.15
  if [[ "$(focused)" =~ list\ \"[^\"]+\"\ \{focused\}\ push\ button ]] && reader focus-within "$PANE"; then break; fi
done
shift_f10 "Explore's grid"
for tab in "Up next" "History"; do
  reader press "$tab" "push button" || fail "the sidebar's \"$tab\" cannot be pressed"
  sleep 1
  reader dump >"$WORK/tree-$(echo "$tab" | tr ' ' '-').txt"
  for _ in $(seq 1 40); do
    xdotool key Tab
    sleep 0.15
    now="$(focused)"
    if [[ "$now" =~ list\ \"([^\"]+)\"\ \{focused\} ]] && [ "${BASH_REMATCH[1]}" != "Your playlists" ] &&
       ! reader focus-within "$PANE"; then
      break
    fi
  done
  if [ -z "$(reader rows "$tab" 2>/dev/null | first)" ]; then
    road "Shift+F10 on $tab" "the list has no row" "n/a"
    continue
  fi
  shift_f10 "$tab"
done

# Settings' alert and sheet: the rating consent and Start over.
xdotool key ctrl+comma
if wait_for_quietly() { for _ in $(seq 1 50); do "$@" && return 0; sleep 0.2; done; return 1; }; \
   wait_for_quietly reader shows "Storage"; then
  if reader press "Apple Music" "push button" >/dev/null 2>&1 || reader press "Apple Music" "page tab" >/dev/null 2>&1 ||
     reader press "Apple Music" "toggle button" >/dev/null 2>&1; then
    sleep 1
    if reader press "Send future likes to Apple Music" >/dev/null 2>&1 &&
       wait_for_quietly reader shows "Enable future changes"; then
      rings "consent" Cancel "Enable future changes"
      xdotool key Escape
      sleep 0.5
    else
      road "ring consent" "the consent alert never opened" FAULT
    fi
  else
    road "ring consent" "Settings' Apple Music pane could not be opened" FAULT
  fi
  if { reader press "Storage" "push button" >/dev/null 2>&1 || reader press "Storage" "page tab" >/dev/null 2>&1 ||
       reader press "Storage" "toggle button" >/dev/null 2>&1; } && sleep 1 &&
     reader press "Start over in Lorvane…" >/dev/null 2>&1 && wait_for_quietly reader shows "Type RESET to confirm."; then
    xdotool type --delay 20 "RESET"
    rings "start-over" Cancel "Delete Lorvane data"
    xdotool key Escape
    sleep 0.5
  else
    road "ring start-over" "the Start over sheet never opened" FAULT
  fi
else
  road "ring consent, start-over" "Settings never opened" FAULT
fi

quit
[ "${#faults[@]}" -eq 0 ] || fail "${#faults[@]} roads did not hold (see above)"
echo "$CHECK: passed"
