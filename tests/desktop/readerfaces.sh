#!/usr/bin/env bash
# What a screen reader meets is true on a scaled screen: on a 1366x768 screen
# at Xft.dpi 144 and 192, one program start each in a folder of its own under WORK_DIR, a press and
# release of the pointer at the reader's place of the menu bar's "Edit" opens Edit and at its
# "Settings…" opens Settings; Settings' chosen pane reads selected (the other panes not) and a
# click on another is heard as selected; the object a reader finds at the middle of the focused
# control (its ring drawn) is that control or a part of it; Tab into the albums' grid is last told as a card, not as
# the grid; the characters typed in a text field lie where a reader is told they are; Space on a
# song of the song picker is heard as that row checked.
# Usage: readerfaces.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SCREENS="1366x768 144
1366x768 192"

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
screen_width="${SCREEN%x*}" screen_height="${SCREEN#*x}"
# at_focus_middle: the object a reader finds at the middle of the one holding the focus is that one
# or a part of it (a button's own label), never a decoration laid over it.
at_focus_middle() {
  local place role name x y w h under
  IFS=$'\t' read -r place role name _ < <(reader focus-at) || fail "nothing holds the focus"
  read -r x y w h <<<"$place"
  # A card taller than the room left under it is met where it shows, above the status line.
  local bottom=$((y + h))
  [ "$bottom" -le $((screen_height - 80)) ] || bottom=$((screen_height - 80))
  under="$(reader at $((x + w / 2)) $(((y + bottom) / 2)) || true)"
  echo "$CHECK: ${MANAGER:-bare}: the focus is on $role \"$name\" at $place; at its middle a reader finds: $under"
  [[ "$under" == "$role \"$name\""* || "$under" == *" < $role \"$name\""* ]] || fail "at the middle of the focused $role \"$name\" a reader finds: ${under:-nothing}"
}

start
wait_for 60 "the demo library's import ends" import_ended
main="$(main_window)"
activate "$main"

# The menu bar's Edit, clicked where the reader places it, opens Edit, whose Settings… opens Settings.
click_named Edit "menu item"
wait_for 5 "a click where the reader places \"Edit\" opens Edit" shows_place "Settings…" "menu item"
shot edit-menu
click_named "Settings…" "menu item"
wait_for 10 "a click where the reader places \"Settings…\" opens Settings" shows_titled Settings
settings="$(titled Settings)"
activate "$settings"
sleep 0.5
general="$(reader read General Settings "push button")"
data="$(reader read Data Settings "push button")"
echo "$CHECK: ${MANAGER:-bare}: Settings' panes: $general; $data"
[[ "$general" == *"{"*selected*"}"* ]] || fail "Settings' chosen pane does not read selected: $general"
[[ "$data" != *"{"*selected*"}"* ]] || fail "a pane not chosen reads selected: $data"
"$PYTHON" "$HERE/atspi.py" "$lorvane_pid" hear-states 4 >"$WORK/heard-pane.txt" 2>&1 &
hearing=$!
sleep 1
click_named Data "push button"
wait "$hearing" || true
echo "$CHECK: ${MANAGER:-bare}: heard on choosing Data: $(tr '\n' ';' <"$WORK/heard-pane.txt")"
grep -qE $'^selected\t1\tpush button "Data"' "$WORK/heard-pane.txt" || fail "choosing the Data pane is not heard as selected"
[[ "$(reader read Data Settings "push button")" == *"{"*selected*"}"* ]] || fail "the chosen Data pane does not read selected"
# The keys on a pane's control, its ring drawn: the object at its middle is the control.
xdotool key Tab
sleep 0.5
shot settings-ring
at_focus_middle
xdotool key Escape
wait_for 10 "Escape closes Settings" bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^Settings\$' 2>/dev/null)\" ]"
activate "$main"

# Tab into the albums' grid: the last the reader is told is the card the keys are on.
reader press Albums "push button" || fail "a reader cannot press Albums"
# At the least room (192 dpi in a window manager's frame) no card need show before the keys come.
chosen() { reader read Albums Lorvane "push button" 2>/dev/null | grep -qF '(Selected)'; }
wait_for 10 "the albums' grid is chosen" chosen
sleep 1
"$PYTHON" "$HERE/atspi.py" "$lorvane_pid" hear 30 >"$WORK/heard-albums.txt" 2>&1 &
hearing=$!
sleep 1
tab_to Tab 'list "Albums"'
sleep 1.5
kill "$hearing" 2>/dev/null || true
wait "$hearing" 2>/dev/null || true
last="$(grep -E $'^focus\t' "$WORK/heard-albums.txt" | tail -n 1 | cut -f2-)"
echo "$CHECK: ${MANAGER:-bare}: Tab into the albums' grid is last told as: $last"
[[ "$last" == "push button "* ]] || fail "Tab into the albums' grid ends on \"$last\", not on a card"
at_focus_middle

# Space on a song of the song picker is heard as that row checked.
reader press "New Lorvane playlist" "push button" || fail "a reader cannot press New Lorvane playlist"
wait_for 10 "the new playlist's name is asked" shows_titled "New playlist"
activate "$(titled "New playlist")"
xdotool type --delay 20 "Faces check"
# The name's characters lie inside its field where a reader is told they are, and the character a
# reader finds at each one's middle is that one.
sleep 0.5
chars="$("$PYTHON" - "$lorvane_pid" <<'PY'
import sys
import pyatspi
pid = int(sys.argv[1])
for app in pyatspi.Registry.getDesktop(0):
    if app is None or app.get_process_id() != pid:
        continue
    def walk(node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child)
    for node in walk(app):
        try:
            text = node.queryText()
        except NotImplementedError:
            continue
        if text.getText(0, -1) != "Faces check":
            continue
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        held = 0
        for at in range(text.characterCount):
            x, y, w, h = text.getCharacterExtents(at, pyatspi.DESKTOP_COORDS)
            cx, cy = x + w // 2, y + h // 2
            inside = box.x <= cx < box.x + box.width and box.y <= cy < box.y + box.height
            if inside and text.getOffsetAtPoint(cx, cy, pyatspi.DESKTOP_COORDS) == at:
                held += 1
        print(f"{held} {text.characterCount}")
        sys.exit(0)
PY
)"
echo "$CHECK: ${MANAGER:-bare}: characters of the name where a reader is told they are: ${chars:-none found}"
read -r held count <<<"${chars:-0 0}"
[ "$count" -gt 0 ] && [ "$held" -eq "$count" ] || fail "the name's characters lie where the reader is told in $held of $count"
xdotool key Return
wait_for 10 "the playlist \"Faces check\" is made" reader shows "Faces check"
reader press "Faces check" "push button" || true
wait_for 10 "the playlist's page offers \"Add to playlist\"" reader shows "Add to playlist"
reader press "Add to playlist" "push button" || fail "a reader cannot press Add to playlist"
wait_for 10 "the song picker opens" shows_titled "Add to playlist"
wait_for 10 "the picker lists songs" has_rows "Search results"
tab_to Tab 'list "Search results"'
"$PYTHON" "$HERE/atspi.py" "$lorvane_pid" hear-states 4 >"$WORK/heard-tick.txt" 2>&1 &
hearing=$!
sleep 1
xdotool key space
wait "$hearing" || true
shot picker
echo "$CHECK: ${MANAGER:-bare}: heard on Space in the picker: $(tr '\n' ';' <"$WORK/heard-tick.txt")"
grep -qE $'^checked\t1\tlist item ' "$WORK/heard-tick.txt" || fail "Space ticking a song in the picker is not heard"
xdotool key Escape
wait_for 10 "Escape closes the song picker" bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^Add to playlist\$' 2>/dev/null)\" ]"
activate "$main"

quit
echo "$CHECK: passed"
