# The ground of a check that reads the program as a screen reader does (keys, reach, pages):
# sourced with the check's arguments, from which it sets LORVANE, WORK, MANAGER, HERE and CHECK
# (reader_check below; a check may set SCREEN "WIDTHxHEIGHT" and DPI first, for another screen
# than 1600x1000 at the X server's 96 dpi, or SCREENS for several, see each_screen). It
# fails or skips where a tool is missing, reruns the check on a session bus of its own, starts the
# display server and the window manager asked for, and gives the check its start and quit, the
# focus as a reader says it, and keys pressed until the focus reads what is expected.

# The system's Python, which holds the AT-SPI bindings whatever Python comes first on the path.
PYTHON=/usr/bin/python3

# reader_check ARGS...: what every reader check takes from its arguments (the program, a folder
# for its data, log and readings, and the window manager, none for a bare display), the folder of
# these scripts, and the check's name from its file ("desktop refused" for refused.sh). A check
# that sets these itself before sourcing gets the same values again; a run on one of several
# screens is named after its screen too ("desktop focus 1366x768 at 144 dpi").
reader_check() {
  LORVANE="${1:?the lorvane executable}"
  WORK="${2:?a folder for the data, the log and the readings}"
  MANAGER="${3:-}"
  HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  CHECK="desktop $(basename "$0" .sh)"
  if [ -n "${READER_SCREEN:-}" ]; then
    read -r SCREEN DPI <<<"$READER_SCREEN"
    CHECK+=" $SCREEN at $DPI dpi"
  fi
}

# each_screen ARGS...: where the check set SCREENS ("WIDTHxHEIGHT DPI" a line), runs it once per
# screen, one after the other, each on a display, session bus and folder of its own
# (WORK/WIDTHxHEIGHT-DPIdpi: a run never clears another's), and ends with 77 if one was skipped,
# else with the first failure's status. Every line a run prints names its screen: one the run's
# own lines do not name (a tool's complaint, the program's last words) is named here.
each_screen() {
  [ -n "${SCREENS:-}" ] && [ -z "${READER_SCREEN:-}" ] || return 0
  local name screen dpi line ran status=0 skipped=0 all=() failed=()
  name="desktop $(basename "$0" .sh)"
  while read -r screen dpi; do
    [ -n "$screen" ] || continue
    all+=("$screen at $dpi dpi")
    set +e
    READER_SCREEN="$screen $dpi" bash "$0" "$1" "$2/$screen-${dpi}dpi" "${@:3}" 2>&1 |
      while IFS= read -r line; do
        if [[ "$line" == "$name $screen at $dpi dpi"* ]]; then echo "$line"; else echo "$name $screen at $dpi dpi: $line"; fi
      done
    ran="${PIPESTATUS[0]}"
    set -e
    if [ "$ran" -eq 77 ]; then
      skipped=1
    elif [ "$ran" -ne 0 ]; then
      failed+=("$screen at $dpi dpi")
      [ "$status" -ne 0 ] || status="$ran"
    fi
  done <<<"$SCREENS"
  [ "$skipped" -eq 0 ] || exit 77
  local screens
  if [ "$status" -ne 0 ]; then
    screens="$(printf '%s, ' "${failed[@]}")"
    echo "$name: FAILED on ${screens%, } (the lines above say why)" >&2
    exit "$status"
  fi
  screens="$(printf '%s, ' "${all[@]}")"
  echo "$name: passed on ${screens%, }; each screen's folder is under $2"
  exit 0
}
each_screen "$@"
reader_check "$@"

fail() {
  echo "$CHECK: FAILED: $*" >&2
  if declare -F program_output >/dev/null; then program_output >&2; fi
  exit 1
}
# shellcheck source=display.sh
source "$HERE/display.sh"

for tool in Xvfb xdotool playerctl dbus-run-session; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/test installs it)"
done
[ -z "$MANAGER" ] || need "$MANAGER"
need_atspi "$PYTHON"

on_own_bus "$@"
unset LORVANE_DEVELOPER_TOKEN LORVANE_MUSIC_USER_TOKEN LORVANE_CLOUD_FOLDER LORVANE_DEMO_LIBRARY_SONGS
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

trap stop_started EXIT

start_display "${SCREEN:-}"
if [ -n "${DPI:-}" ]; then
  need xprop
  # What `xrdb -merge` would write: Qt reads the font DPI from the root window's resources.
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$DPI
"
fi
[ -z "$MANAGER" ] || start_manager "$MANAGER" "$WORK/$MANAGER.log"
echo "$CHECK: display $DISPLAY, ${MANAGER:-no window manager}, folder $WORK"

# A reader's question about the running program (atspi.py's commands). Once the check's reader
# listens (serve_reader), a question goes to it and costs no process of its own; those that listen
# for a while themselves, and the first wait for the program, run apart. No check starts that
# reader for now: on a loaded machine one of its answers reached the check's own output instead of
# the question that asked it, so that question read nothing; every question runs a reader of its
# own until that is found.
reader() {
  case "$1" in
    ready | hear | hear-states | walking) ;;
    *) if [ -n "$reader_folder" ] && kill -0 "$reader_pid" 2>/dev/null; then ask_reader "$@"; return; fi ;;
  esac
  "$PYTHON" "$HERE/atspi.py" "$lorvane_pid" "$@"
}
# serve_reader: the one reader process of the check (atspi.py serve), which hears where the focus
# goes as a screen reader does and answers every question after it; it ends with the check.
reader_folder="" reader_pid="" asked=0
serve_reader() {
  [ -z "$reader_folder" ] || return 0
  mkdir -p "$WORK/reader"
  mkfifo "$WORK/reader/requests"
  "$PYTHON" "$HERE/atspi.py" serve "$WORK/reader" >>"$WORK/reader.log" 2>&1 &
  reader_pid=$!
  reader_folder="$WORK/reader"
}
# ask_reader COMMAND ARGS...: the question through the reader's pipe, its answer through a pipe of
# this question's own: "STATUS ERRORS OUTPUTS", then that many lines to stderr and stdout.
ask_reader() {
  local reply request arg answer_status=0 answer_errors="" answer_output=""
  asked=$(( asked + 1 ))
  reply="$reader_folder/$BASHPID.$asked"
  mkfifo "$reply"
  request="${reply##*/}"
  for arg in "$lorvane_pid" "$@"; do request+=$'\x1f'"$arg"; done
  # The answer's pipe, open both ways (so that neither side waits for the other to open it), for
  # this call alone: an exec of it here would change what the caller's own redirections undo, and
  # an answer would then go to the caller's output instead of where the caller sent it.
  hear_answer "$1" "$request" 9<>"$reply" || return 1
  # Each stream is written at once, after the whole answer is read: a reader of the output that
  # ends at its first match (grep -q) then cannot cut the answer off, nor end this with SIGPIPE,
  # which pipefail would take for the question's own status.
  [ -z "$answer_errors" ] || printf '%s' "$answer_errors" >&2
  [ -z "$answer_output" ] || printf '%s' "$answer_output" 2>/dev/null || true
  return "$answer_status"
}
# hear_answer COMMAND REQUEST: sends REQUEST and reads its answer from fd 9 into ask_reader's
# answer_status, answer_errors and answer_output.
hear_answer() {
  local head errors outputs line
  printf '%s\n' "$2" >"$reader_folder/requests"
  until IFS= read -r -t 1 -u 9 head; do
    kill -0 "$reader_pid" 2>/dev/null && continue
    echo "atspi: the reader ended before it answered $1 (see $WORK/reader.log)" >&2
    return 1
  done
  read -r answer_status errors outputs <<<"$head"
  for (( ; errors > 0; errors-- )); do IFS= read -r -u 9 line; answer_errors+="$line"$'\n'; done
  for (( ; outputs > 0; outputs-- )); do IFS= read -r -u 9 line; answer_output+="$line"$'\n'; done
}
# Starts Lorvane on the folder's data root and waits for its window on the accessibility bus.
start() {
  start_lorvane
  wait_for 30 "the window maps" window_maps
  local status=0
  reader ready || status=$?
  [ "$status" -ne 77 ] || cannot_run "the program never showed on the accessibility bus"
  [ "$status" -eq 0 ] || fail "the accessibility bus could not be read"
  local window
  window="$(main_window)"
  if [ -n "$MANAGER" ]; then xdotool windowactivate --sync "$window"; else xdotool windowfocus --sync "$window"; fi
}
quit() {
  xdotool key ctrl+q
  wait_for 10 "Lorvane ends after Ctrl+Q" lorvane_ended
  wait "$lorvane_pid" 2>/dev/null || true
  lorvane_pid=""
}

# What holds the focus, as a reader says it: the focused control, and in a list its focused row.
focused() { reader focused | tr '\n' ' '; }
# The same for the focus a reader was told of last alone, read without a walk of the whole window
# where it still holds: a search field's highlighted suggestion is not said beside the field.
focus_path() { reader focus-path | tr '\n' ' '; }
walked=""
# press KEY EXPECTED: the key, then the focus must read EXPECTED (a part of the reader's line)
# within five seconds.
press() {
  xdotool key "$1"
  local deadline=$(( $(micros) + 5000000 ))
  local now
  until now="$(focus_path)"; [[ "$now" == *"$2"* ]]; do
    if [ "$(micros)" -ge "$deadline" ]; then
      now="$(focused)"
      [[ "$now" == *"$2"* ]] || fail "after ${walked} $1 the focus is on: $now (expected $2)"
      break
    fi
    sleep 0.05
  done
  walked+="$1 > "
  echo "$CHECK: $1 -> $now"
}
# keys_until KEY TEST [MOST]: KEY until TEST (a command, given the focus as focus_path reads it)
# passes, at most MOST times (60 unless given); fails (1) where it never does. After each key the
# focus is read until it has moved, a second at most (for a key that moves nothing).
keys_until() {
  local key="$1" test="$2" most="${3:-60}" before now deadline
  now="$(focus_path)"
  for _ in $(seq 1 "$most"); do
    before="$now"
    xdotool key "$key"
    deadline=$(( $(micros) + 1000000 ))
    while now="$(focus_path)"; [ "$now" = "$before" ] && [ "$(micros)" -lt "$deadline" ]; do sleep 0.03; done
    "$test" "$now" && return 0
  done
  return 1
}
# tab_to KEY EXPECTED: KEY until the focus reads EXPECTED, at most 60 times.
tab_to() {
  reads_expected() { [[ "$1" == *"$expected"* ]]; }
  local expected="$2"
  keys_until "$1" reads_expected || fail "$1 never reached $2"
}
# The object that holds the keys, as a reader names it: role "name", or nothing.
holder() {
  local _where role name _text
  IFS=$'\t' read -r _where role name _text < <(reader focus-at 2>/dev/null || true)
  if [ -n "$role" ]; then echo "$role \"$name\""; else echo nothing; fi
}
# settled_holder [OTHER] [SECONDS]: what holds the keys once it holds still (two readings alike a
# fifth of a second apart) and, where OTHER is given, is no longer OTHER; what holds them at the
# deadline (SECONDS, 5 unless given) otherwise.
settled_holder() {
  local other="${1-}" deadline=$(( $(micros) + ${2:-5} * 1000000 )) before="" now
  while now="$(holder)"; [ "$now" != "$before" ] || { [ -n "$other" ] && [ "$now" = "$other" ]; }; do
    [ "$(micros)" -lt "$deadline" ] || break
    before="$now"
    sleep 0.2
  done
  echo "$now"
}

# in_a_grid FOCUS: the focus (as focus_path reads it) is on a card of a grid inside the pane named
# PANE; sets grid to the grid's name.
in_a_grid() {
  [[ "$1" =~ list\ \"([^\"]+)\"\ \{focused\}\ push\ button ]] && reader focus-within "$PANE" || return 1
  grid="${BASH_REMATCH[1]}"
}
not_shown() { ! reader shows "$1"; }
# What a list shows, asked of the check's reader: rows_hold LIST NAME, a row so named; has_rows
# LIST, a row at all; rows_are LIST ROWS, exactly those rows, each ended by "|"; row_count_is LIST N,
# N rows. grep reads the whole answer (no -q), so that pipefail never sees it cut off.
rows_hold() { reader rows "$1" 2>/dev/null | grep -xF -- "$2" >/dev/null; }
has_rows() { [ -n "$(reader rows "$1" 2>/dev/null | first)" ]; }
rows_are() { [ "$(reader rows "$1" 2>/dev/null | tr '\n' '|')" = "$2" ]; }
row_count_is() { [ "$(reader rows "$1" 2>/dev/null | wc -l)" -eq "$2" ]; }
# focus_reads TEXT: the focus, as focused says it, reads TEXT. shows_place NAME ROLE: a showing
# object so named has a place. not_shelved TITLE: no shelf so titled shows.
focus_reads() { [[ "$(focused)" == *"$1"* ]]; }
shows_place() { [ -n "$(reader where "$1" "$2" 2>/dev/null | first)" ]; }
not_shelved() { ! reader shelf "$1" >/dev/null 2>&1; }
# dump_holds PATTERN: a line of the whole window's tree matches the extended PATTERN.
dump_holds() { reader dump 2>/dev/null | grep -E -- "$1" >/dev/null; }
# escape_closes: Escape, and the window it closes (a sheet, an alert, a menu, Settings) gone from
# the screen, five seconds at most.
escape_closes() {
  local before
  before="$(shown_windows)"
  xdotool key Escape
  for _ in $(seq 1 50); do [ "$(shown_windows)" -ge "$before" ] || return 0; sleep 0.1; done
}

# The first line a reader command prints. Read to the end, not cut off as `head` would: a reader
# that prints unbuffered and finds the pipe closed fails the whole pipe.
first() { sed -n 1p; }
# activate WINDOW: the window takes the keys, as a window manager gives them (or the X server
# without one).
activate() { if [ -n "$MANAGER" ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi; }

# new_playlist_by_keys NAME: a local playlist made by keys alone, from the search field: Tab to
# "New Lorvane playlist", Space, the name and Return; waits until the sidebar lists it.
new_playlist_by_keys() {
  xdotool key ctrl+f
  tab_to Tab 'push button "New Lorvane playlist"'
  xdotool key space
  wait_for 10 "the new playlist's name is asked" reader shows "Playlist name"
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_for 10 "the new playlist shows in the sidebar" rows_hold "Your playlists" "$1"
}

# click_named NAME ROLE: one press and release at the middle of the first showing object so
# named, where a reader places it.
click_named() {
  local x y w h
  read -r x y w h < <(reader where "$1" "$2" | first) || fail "a reader finds no $2 \"$1\""
  [ -n "${h:-}" ] || fail "a reader finds no $2 \"$1\""
  local screen="${SCREEN:-1600x1000}"
  [ $((x + w / 2)) -lt "${screen%x*}" ] && [ $((y + h / 2)) -lt "${screen#*x}" ] ||
    fail "a reader places the $2 \"$1\" off the screen: $x $y $w $h"
  echo "$CHECK: ${MANAGER:-bare}: click at the middle of \"$1\" ($x $y $w $h)"
  shot "before-click-$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  sleep 0.2
  xdotool click 1
}

# screen_point X Y: the screen's point at a place a reader gives, by the ratio of the main
# window's width as xwininfo and the reader give it (one to one where the reader is given the
# screen's pixels, as readerplaces.sh reads it is).
screen_point() {
  local left top width _height X Y WIDTH _rest
  read -r left top width _height < <(reader where Lorvane frame | first)
  # Where the window's own area lies on the screen (xdotool's geometry names the frame's corner
  # under a window manager).
  read -r X Y WIDTH _rest < <(window_place "$(main_window)")
  echo "$(( X + ($1 - left) * WIDTH / width )) $(( Y + ($2 - top) * WIDTH / width ))"
}
