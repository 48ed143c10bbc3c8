#!/usr/bin/env bash
# Walks the real window by keys in seeded random steps (Tab, Shift+Tab, the arrows, Return, Space,
# End, Escape, Ctrl+F, Ctrl+, , "Load more" wheeled to and clicked, the new playlist's sheet opened
# and closed, "Choose artists" and a pin, clicks on labels and on the page's ground) and after every
# step reads that the object holding the keys is named, lies whole in its window, on the screen,
# inside every object around it and above the status line (AT-SPI), and that it draws its ring:
# after a key, the band around it differs from the same band in the shot before, where another
# control held the keys and nothing else moved (a step whose page moved is left unjudged). Keys that quit, play or open
# another program are never pressed. Prints the seed first and one line a step; a failing walk
# replays with LORVANE_WALK_SEED=seed (LORVANE_WALK_STEPS steps, 30 unless given), and
# LORVANE_WALK_SEED=fresh walks a new one.
# Usage: walker.sh LORVANE_EXECUTABLE WORK_DIR [openbox]; READER_SCREEN "WIDTHxHEIGHT DPI" picks the
# screen (1600x1000 at 96 dpi unless given). Ends with 77 where AT-SPI or the window manager is
# missing, except under CI=true.
set -euo pipefail

unset QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
need xwininfo xprop import convert compare
mkdir -p "$WORK/shots"

# A ctest entry replays the walk it keeps (LORVANE_WALK_KEPT_SEED), so the suite asks the same of
# every run; LORVANE_WALK_SEED=fresh walks a new one, and any other seed replays that walk.
case "${LORVANE_WALK_SEED:-}" in
  fresh) SEED="$(( $(date +%s%N) % 1000000 ))" ;;
  "") SEED="${LORVANE_WALK_KEPT_SEED:-$(( $(date +%s%N) % 1000000 ))}" ;;
  *) SEED="$LORVANE_WALK_SEED" ;;
esac
STEPS="${LORVANE_WALK_STEPS:-30}"
echo "$CHECK: seed $SEED, $STEPS steps (LORVANE_WALK_SEED=$SEED replays this walk)"
RANDOM="$SEED"

start
wait_for 90 "the first import ends" import_ended
read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}')

# The screen's pixels a reader's unit takes, from the main window's width both ways.
ratio() {
  local _left _top width _height _X _Y WIDTH _rest
  read -r _left _top width _height < <(reader where Lorvane frame | first)
  read -r _X _Y WIDTH _rest < <(window_place "$(main_window)")
  awk -v a="$WIDTH" -v b="$width" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 1) }'
}
RATIO="$(ratio)"
px() { awk -v v="$1" -v r="$RATIO" 'BEGIN { printf "%d", v * r + 0.5 }'; }

# The object holding the keys once it settles: two readings alike, a tenth of a second apart.
# A question the reader failed or left without an answer is asked again rather than judged.
holding() {
  local before="" now
  for _ in $(seq 1 30); do
    now="$(reader holding "$SCREEN_W" "$SCREEN_H" 2>/dev/null || true)"
    if [ -z "$now" ]; then sleep 0.15; continue; fi
    [ "$now" != "$before" ] || break
    before="$now"
    sleep 0.15
  done
  echo "${now:-FAULT	unread	0 0 0 0	the reader never answered	0}"
}

# Settles the window after a step: Settings or a sheet opens and closes in its own time.
settle() { sleep 0.5; }

# A key a step may press on what holds the keys: none that plays, quits or leaves the program.
playing='Play|Pause|Shuffle|Next|Previous|Skip|Like|Dislike|Quit|Sign|Open in|Website|Privacy|Help|Subscribe|Buy|Learn|Start over|Delete|Clear|Sync|Remove|Reset|Station|Radio|Log'
presses_safely() {
  local role="$1" name="$2"
  case "$role" in
    "push button"|"check box"|"toggle button"|"radio button"|"page tab"|"text") ;;
    *) return 1 ;;
  esac
  ! [[ "$name" =~ $playing ]]
}

# click_at X Y: one press and release at one point of the screen, inside the window's own area
# (fails where the point lies outside it: a click on the desktop would take the keys from it).
click_at() {
  local X Y W H _rest
  read -r X Y W H _rest < <(window_place "$(main_window)")
  [ "$1" -gt "$X" ] && [ "$2" -gt "$Y" ] && [ "$1" -lt $(( X + W )) ] && [ "$2" -lt $(( Y + H )) ] || return 1
  pointer_to "$1" "$2"
  xdotool click 1
}

# A label of the page in view, or the ground beside it, clicked.
click_label() {
  local ground="$1" labels line x y w h
  mapfile -t labels < <(reader labels 2>/dev/null | awk -F'\t' '{ split($1, b, " "); if (b[2] > 0) print }')
  [ "${#labels[@]}" -gt 0 ] || return 1
  line="${labels[$(( RANDOM % ${#labels[@]} ))]}"
  read -r x y w h <<<"${line%%	*}"
  if [ "$ground" = ground ]; then
    # Just beside the label, where the page's own ground shows.
    x=$(( x + w + 14 ))
  else
    x=$(( x + w / 2 ))
  fi
  y=$(( y + h / 2 ))
  # The screen's point by the window's place (a window manager's frame moves the reader's places).
  local point
  point="$(screen_point "$x" "$y")"
  # A step meant for a place that takes no keys lands only where a reader finds no control: beside
  # a label cut by the status line the point may lie on a button, whose click is a press, not this.
  takes_no_keys $point || return 1
  click_at $point || return 1
  echo "${line#*	}"
}

# takes_no_keys X Y: neither the innermost object a reader finds at the screen's point nor any
# object it lies in is a control (a button's own label is the button's).
takes_no_keys() {
  local found
  found="$(reader at "$1" "$2" 2>/dev/null)" || return 1
  [ -n "$found" ] || return 1
  ! grep -qE '(^|< )(push button|toggle button|check box|radio button|menu item|menu|popup menu|list item|table cell|text|entry|combo box|slider|link|page tab|list|table|tree|scroll bar|spin button|password text) "' <<<"$found"
}

# press_named NAME: a click on the first showing control of that name (press and release at one
# point), the way a pointer's user opens a sheet or loads more.
press_named() {
  local x y w h
  read -r x y w h < <(reader where "$1" "push button" | first) || return 1
  [ -n "${h:-}" ] && [ "$h" -gt 0 ] || return 1
  click_at $(screen_point $(( x + w / 2 )) $(( y + h / 2 )))
}

# reach_named NAME: turns of the wheel over the page, towards the first control of that name, until
# a reader finds it at its own middle (not under the status line, nor past the window), as a
# pointer's user scrolls to "Load more" before clicking it; fails where it never comes there.
reach_named() {
  local x y w h px py X Y W H _rest turn
  for turn in $(seq 0 12); do
    read -r x y w h < <(reader where "$1" "push button" | first) || return 1
    [ -n "${h:-}" ] && [ "$h" -gt 0 ] || return 1
    read -r px py < <(screen_point $(( x + w / 2 )) $(( y + h / 2 )))
    if reader at "$px" "$py" 2>/dev/null | grep -q "^push button \"$1\""; then return 0; fi
    [ "$turn" -lt 12 ] || return 1
    read -r X Y W H _rest < <(window_place "$(main_window)")
    # Over the page, in the control's column: down where it lies below the window's middle.
    [ "$px" -gt "$X" ] && [ "$px" -lt $(( X + W )) ] || return 1
    pointer_to "$px" $(( Y + H / 2 ))
    xdotool click --repeat 8 --delay 20 "$([ "$py" -gt $(( Y + H / 2 )) ] && echo 5 || echo 4)"
    sleep 0.3
  done
  return 1
}

steps_done=0 faults=0 ringed=0 unjudged=0 clicked=0
keyboard=1
shot_prev="" box_prev="" shot_a="$WORK/shots/walk-a.png" shot_b="$WORK/shots/walk-b.png"

# changed_around NOW BEFORE band|face: how many pixels differ between the shots in the band 8 points
# around the box (px_x px_y px_w px_h, margin m of the caller), or in the band and the whole face.
changed_around() {
  local pair from to
  for pair in "$1:$WORK/shots/band-a.png" "$2:$WORK/shots/band-b.png"; do
    from="${pair%%:*}" to="${pair#*:}"
    if [ "$3" = band ]; then
      convert "$from" -crop "$(( px_w + 2 * m ))x$(( px_h + 2 * m ))+$(( px_x - m ))+$(( px_y - m ))" +repage \
        -fill black -draw "rectangle $(( m + 2 )),$(( m + 2 )) $(( m + px_w - 3 )),$(( m + px_h - 3 ))" "$to"
    else
      convert "$from" -crop "$(( px_w + 2 * m ))x$(( px_h + 2 * m ))+$(( px_x - m ))+$(( px_y - m ))" +repage "$to"
    fi
  done
  { compare -metric AE -fuzz 12% "$WORK/shots/band-a.png" "$WORK/shots/band-b.png" null: 2>&1 || true; } | awk '{ printf "%d", $1 }'
}

# ring ROLE BOX: whether the band 8 points around the box differs from the shot before, where the
# keys were elsewhere and nothing outside the two boxes moved.
ring() {
  local role="$1" x y w h m px_x px_y px_w px_h moved changed least
  read -r x y w h <<<"$2"
  [ -n "$shot_prev" ] && [ -n "$box_prev" ] || { echo "unjudged (no shot before)"; return; }
  [ "$box_prev" != "$2" ] || { echo "unjudged (the keys stayed)"; return; }
  m="$(px 8)"
  px_x="$(px "$x")" px_y="$(px "$y")" px_w="$(px "$w")" px_h="$(px "$h")"
  local bx by bw bh
  read -r bx by bw bh <<<"$box_prev"
  bx="$(px "$bx")" by="$(px "$by")" bw="$(px "$bw")" bh="$(px "$bh")"
  # Outside both boxes and their bands the two shots must agree: the page did not move.
  convert "$shot_cur" -fill black -draw "rectangle $(( px_x - m )),$(( px_y - m )) $(( px_x + px_w + m )),$(( px_y + px_h + m ))" \
    -draw "rectangle $(( bx - m )),$(( by - m )) $(( bx + bw + m )),$(( by + bh + m ))" "$WORK/shots/rest-a.png"
  convert "$shot_prev" -fill black -draw "rectangle $(( px_x - m )),$(( px_y - m )) $(( px_x + px_w + m )),$(( px_y + px_h + m ))" \
    -draw "rectangle $(( bx - m )),$(( by - m )) $(( bx + bw + m )),$(( by + bh + m ))" "$WORK/shots/rest-b.png"
  moved="$({ compare -metric AE -fuzz 12% "$WORK/shots/rest-a.png" "$WORK/shots/rest-b.png" null: 2>&1 || true; } | awk '{ printf "%d", $1 }')"
  if [ "$moved" -gt 40 ]; then echo "unjudged (the page moved)"; return; fi
  # A row, a card or a field shows its focus inside itself: its whole face counts there. So does a
  # button that rings a shape of its own inside its box (an artist's round picture), where the band
  # around the box shows too little of it.
  least=$(( (px_w + px_h) / 2 ))
  changed="$(changed_around "$shot_cur" "$shot_prev" "$(
    case "$role" in "list item"|"table cell"|"text"|"list"|"table"|"page tab") echo face ;; *) echo band ;; esac)")"
  [ "$changed" -ge "$least" ] || changed="$(changed_around "$shot_cur" "$shot_prev" face)"
  if [ "$changed" -ge "$least" ]; then echo "ringed $changed"; else echo "unringed $changed of $least"; fi
}

kinds=(tab tab tab backtab backtab down up left right return space end escape find settings loadmore sheet universe label ground)
for step in $(seq 1 "$STEPS"); do
  IFS=$'\t' read -r verdict what box why windows < <(holding)
  role="${what%% \"*}"
  name="${what#* \"}"; name="${name%\"}"
  kind="${kinds[$(( RANDOM % ${#kinds[@]} ))]}"
  did="$kind"
  # A sheet or Settings over the window: the pointer's steps would land on a window it blocks.
  if [ "${windows:-1}" -gt 1 ]; then
    case "$kind" in loadmore|sheet|universe|label|ground) kind=escape; did="escape (a window over the main one)" ;; esac
  fi
  case "$kind" in
    tab) xdotool key Tab; keyboard=1 ;;
    backtab) xdotool key shift+Tab; keyboard=1 ;;
    down) xdotool key Down; keyboard=1 ;;
    up) xdotool key Up; keyboard=1 ;;
    left) xdotool key Left; keyboard=1 ;;
    right) xdotool key Right; keyboard=1 ;;
    end) xdotool key End; keyboard=1 ;;
    escape) xdotool key Escape; keyboard=1 ;;
    find) xdotool key ctrl+f; keyboard=1 ;;
    settings) xdotool key ctrl+comma; keyboard=1 ;;
    return|space)
      if presses_safely "$role" "$name"; then
        xdotool key "$([ "$kind" = return ] && echo Return || echo space)"
        keyboard=1
      else
        xdotool key Tab; did="tab (not $kind on $what)"; keyboard=1
      fi ;;
    loadmore)
      if reach_named "Load more" && press_named "Load more"; then keyboard=0; else xdotool key Tab; did="tab (no Load more)"; keyboard=1; fi ;;
    sheet)
      if press_named "New Lorvane playlist"; then keyboard=0; else xdotool key Tab; did="tab (no sheet's button)"; keyboard=1; fi ;;
    universe)
      if press_named "Choose artists"; then
        keyboard=0
      elif press_named "Pin"; then
        keyboard=0; did="a pin"
      else
        xdotool key Escape; did="escape (no artists to choose)"; keyboard=1
      fi ;;
    label|ground)
      if on="$(click_label "$kind")"; then did="$kind by \"$on\""; keyboard=0; clicked=$(( clicked + 1 ))
      else xdotool key Tab; did="tab (no label)"; keyboard=1; fi ;;
  esac
  settle
  IFS=$'\t' read -r verdict what box why windows < <(holding)
  [ "$why" != - ] || why=""
  shot_cur="$shot_a"
  import -window root "$shot_cur"
  judged="no ring asked (a click chose)"
  if [ "$verdict" = ok ] && [ "$keyboard" -eq 1 ]; then
    judged="$(ring "${what%% \"*}" "$box")"
    case "$judged" in
      ringed*) ringed=$(( ringed + 1 )) ;;
      unringed*) verdict=FAULT; why="no ring ($judged)" ;;
      *) unjudged=$(( unjudged + 1 )) ;;
    esac
  fi
  steps_done=$(( steps_done + 1 ))
  echo "$CHECK: step $step $did -> $what at $box: $verdict${why:+ ($why)}; $judged"
  if [ "$verdict" != ok ]; then
    faults=$(( faults + 1 ))
    cp "$shot_cur" "$WORK/shots/fault-$step.png"
    fail "seed $SEED, step $step ($did): the keys are on $what at $box: $why (LORVANE_WALK_SEED=$SEED replays it)"
  fi
  # The shot just taken is the next step's ground.
  cp "$shot_cur" "$shot_b"
  shot_prev="$shot_b"
  box_prev="$box"
done
echo "$CHECK: seed $SEED walked $steps_done steps: $ringed rings judged, $unjudged unjudged (the keys stayed or the page moved), $clicked clicks, $faults faults"
# A sheet or Settings left open would hold Ctrl+Q back.
for _ in 1 2 3; do xdotool key Escape; sleep 0.4; done
quit
