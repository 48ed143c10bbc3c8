# The desktop checks' shared ground: the program they drive, what a check needs and what it does
# when that is missing, a display server and window manager of its own, and polling on the wall
# clock. Sourced after the script has defined `fail` and LORVANE (and, before start_display, set WORK).

# LORVANE_DESKTOP_PROGRAM names a program to drive in place of the build's own: scripts/test names
# the optimised one scripts/run builds, the program as users run it.
if [ -n "${LORVANE_DESKTOP_PROGRAM:-}" ]; then
  [ -x "$LORVANE_DESKTOP_PROGRAM" ] || fail "LORVANE_DESKTOP_PROGRAM names no program: $LORVANE_DESKTOP_PROGRAM"
  LORVANE="$LORVANE_DESKTOP_PROGRAM"
fi

# What a check started: its reader (reader.sh), the program, the window manager and the display
# server. stop_started ends them in that order; a check traps it (or its own cleanup calling it) on EXIT.
lorvane_pid="" manager_pid="" xvfb_pid=""
stop_started() {
  if [ -n "${reader_pid:-}" ] && kill -0 "$reader_pid" 2>/dev/null; then kill "$reader_pid"; fi
  if [ -n "$lorvane_pid" ] && kill -0 "$lorvane_pid" 2>/dev/null; then kill -KILL "$lorvane_pid"; fi
  if [ -n "$manager_pid" ] && kill -0 "$manager_pid" 2>/dev/null; then kill "$manager_pid"; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid"; fi
}

# cannot_run REASON: the check cannot run on this machine. On a developer's machine it is skipped
# (77, which ctest reports as skipped); under CI=true, where scripts/test has installed everything
# the checks need, it fails with the reason, as a check that did not run proves nothing. CHECK names
# the check in the line ("desktop keys").
cannot_run() {
  if [ "${CI:-}" = "true" ]; then fail "cannot run under CI=true: $*"; fi
  echo "${CHECK:-desktop}: skipped: $*"
  exit 77
}

# The Debian package that gives a tool, for the line that says it is missing.
package_of() {
  case "$1" in
    Xvfb) echo xvfb ;;
    dbus-run-session) echo dbus ;;
    import | compare | convert | identify) echo imagemagick ;;
    xwininfo | xprop | xdpyinfo | xev | xmessage) echo x11-utils ;;
    xrdb | xset | xsetroot) echo x11-xserver-utils ;;
    *) echo "$1" ;;
  esac
}

# need TOOL...: each tool must be on the path; a missing one is said with its package, which
# scripts/lib.sh lists for every tool a check calls (a new check adds its tools' packages there).
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      cannot_run "$tool is not installed: it comes with the package $(package_of "$tool"), which scripts/test installs when scripts/lib.sh lists it"
  done
}

# preloading SHIM NAME: points LORVANE at a launcher WORK/NAME that becomes the program with the
# shared object SHIM loaded into it alone; a program built with the address sanitizer wants the
# sanitizer's runtime loaded first.
preloading() {
  local preload="$1" asan
  asan="$(ldd "$LORVANE" | awk '/libasan/ {print $3}')"
  [ -z "$asan" ] || preload="$asan:$preload"
  printf '#!/bin/sh\nLD_PRELOAD="%s" exec "%s" "$@"\n' "$preload" "$LORVANE" >"$WORK/$2"
  chmod +x "$WORK/$2"
  LORVANE="$WORK/$2"
}

# need_atspi PYTHON: the accessibility bindings a screen reader's view is read with.
need_atspi() {
  "$1" -c 'import pyatspi' 2>/dev/null ||
    cannot_run "$1 cannot import pyatspi: it comes with the packages python3-pyatspi and at-spi2-core, which scripts/test installs"
}

# on_own_bus ARGS...: reruns the check, given its arguments, on a session bus of its own, in a
# fresh WORK with the shots/ folder. The folders go to the bus before it starts: what it starts on
# request (the accessibility bus among them) keeps its sockets there, not in the user's home,
# where two checks running at once would take each other's.
on_own_bus() {
  [ -z "${LORVANE_CHECK_ON_OWN_BUS:-}" ] || return 0
  rm -rf "$WORK"
  mkdir -p "$WORK/shots" "$WORK/runtime" "$WORK/config" "$WORK/cache"
  chmod 700 "$WORK/runtime"
  export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
  LORVANE_CHECK_ON_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
}

# Starts Xvfb, which picks a free display itself (LORVANE_DESKTOP_DISPLAY names one, ":66", for a
# run by hand) and writes its number once it takes connections; sets xvfb_pid and DISPLAY. The
# screen is 1600x1000 unless the first argument gives another size.
# -noreset: by default the server resets when its last client leaves, and a program started during
# the reset cannot connect (Qt then aborts): a restart right after a quit, with no window manager
# holding a connection, would fail now and then.
start_display() {
  : >"$WORK/display"
  # shellcheck disable=SC2086
  Xvfb ${LORVANE_DESKTOP_DISPLAY:-} -displayfd 3 -noreset -screen 0 "${1:-1600x1000}x24" -nolisten tcp 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "no display server could start: $(tr '\n' ' ' <"$WORK/xvfb.log")"
  export DISPLAY=":$(tr -d '\n' <"$WORK/display")"
}

# The window the root's _NET_SUPPORTING_WM_CHECK names, when it names itself the same way: the
# mark a window manager sets once it has taken the screen (a stale mark of a manager gone names a
# window that no longer exists).
manager_check_window() {
  local root own
  root="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" || return 1
  root="${root##* }"
  [[ "$root" == 0x* ]] || return 1
  own="$(xprop -id "$root" _NET_SUPPORTING_WM_CHECK 2>/dev/null)" || return 1
  [ "${own##* }" = "$root" ] && echo "$root"
}

# start_manager NAME LOG: starts the window manager NAME, its output in LOG, and waits until it has
# taken the screen; sets manager_pid. A window mapped while the manager is still starting can stay
# unmapped for good, so nothing is started on the display before this returns.
start_manager() {
  need "$1" xprop
  "$1" >"$2" 2>&1 &
  manager_pid=$!
  local deadline=$(( $(micros) + 20 * 1000000 ))
  until manager_check_window >/dev/null; do
    kill -0 "$manager_pid" 2>/dev/null || fail "$1 ended while starting: $(tr '\n' ' ' <"$2")"
    [ "$(micros)" -lt "$deadline" ] || fail "$1 did not take the screen (no _NET_SUPPORTING_WM_CHECK on the root within 20s): $(tr '\n' ' ' <"$2")"
    sleep 0.05
  done
}

# pointer_to X Y: the pointer at the screen's X Y, once the X server has it there. xdotool's --sync
# waits for the pointer to move, and where it already lies at X Y waits some 15 s for a move that
# never comes: a second click on the same spot would cost that much.
pointer_to() {
  [[ "$(xdotool getmouselocation 2>/dev/null)" == "x:$1 y:$2 "* ]] || xdotool mousemove --sync "$1" "$2"
}

# Microseconds on the wall clock, read without starting a process.
micros() { echo "${EPOCHREALTIME/./}"; }

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds, or fails with WHAT.
wait_for() {
  local seconds="$1" what="$2"; shift 2
  local deadline=$(( $(micros) + seconds * 1000000 ))
  until "$@" >/dev/null 2>&1; do
    [ "$(micros)" -lt "$deadline" ] || fail "$what (not within ${seconds}s)"
    sleep 0.05
  done
}

# The program's last words for a failure's report: what it printed (a sanitizer's report, an abort's
# message) and the end of its log, since a CI run keeps nothing else.
program_output() {
  local file
  for file in "$WORK/lorvane.out" "$WORK/lorvane.log"; do
    [ -s "$file" ] || continue
    echo "--- the end of $file:"
    tail -n 40 "$file"
  done
}

# The program's main window, and whether it shows.
main_window() { xdotool search --onlyvisible --name '^Lorvane$' | head -n 1; }
# window_place ID: "x y width height left right top bottom", the client on the screen and the
# frame a window manager put around it (0 0 0 0 without one).
window_place() {
  local info extents frame=(0 0 0 0)
  info="$(xwininfo -id "$1")"
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS)"
  if [[ "$extents" =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]]; then
    frame=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}")
  fi
  echo "$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")" \
    "$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")" \
    "$(awk '/^ *Width:/ {print $2}' <<<"$info")" "$(awk '/^ *Height:/ {print $2}' <<<"$info")" "${frame[*]}"
}
window_maps() { [ -n "$(main_window)" ]; }

# Starts the program on the folder's data root, its log and output in the folder; sets lorvane_pid.
start_lorvane() {
  "$LORVANE" --data-root "$WORK/data" --log "$WORK/lorvane.log" >>"$WORK/lorvane.out" 2>&1 &
  lorvane_pid=$!
}

# shot NAME: the whole screen as the next numbered step in the folder's shots/, said with the time.
# A screen that cannot be taken (a window mapping as it is read) is said and passed over: a shot
# is what a failure is looked into with, not a check. shot_file names the file.
step=0 shot_file=""
shot() {
  step=$((step + 1))
  mkdir -p "$WORK/shots"
  shot_file="$WORK/shots/$(printf '%02d' "$step")-$1.png"
  if import -window root "$shot_file" 2>/dev/null; then
    echo "${CHECK:-desktop}: ${SECONDS}s $1"
  else
    echo "${CHECK:-desktop}: ${SECONDS}s $1 (the screen could not be taken)"
  fi
}

# titled TITLE: the newest shown window titled TITLE exactly; shows_titled and gone_titled say
# whether one shows.
titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1; }
shows_titled() { [ -n "$(titled "$1")" ]; }
gone_titled() { [ -z "$(titled "$1")" ]; }
settings_shows() { shows_titled Settings; }

# The program's windows that show: an open menu or alert is one more.
shown_windows() {
  local id count=0
  for id in $(xwininfo -root -children | awk '/"lorvane"/ { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then count=$(( count + 1 )); fi
  done
  echo "$count"
}

# lorvane_ended [PID]: the program (lorvane_pid unless PID is given) is gone or only waits to be
# reaped (kill -0 still reaches it then).
lorvane_ended() { ! grep -qs '^State:[[:space:]]*[^Z]' "/proc/${1:-$lorvane_pid}/status"; }

# What the program wrote in its data folder and log, read while it runs or after it ended.
# import_ended [N]: the log says N imports finished (one unless N is given).
import_ended() {
  local finished
  finished="$(grep -cs "Import finished" "$WORK/lorvane.log")" || true
  [ "${finished:-0}" -ge "${1:-1}" ]
}
# The saved queue's song titles, one a line, read from the defaults suite that holds it; nothing
# while none is saved. With `current`, the current entry's "current:ID" line first.
saved_titles() {
  "${PYTHON:-python3}" - "$WORK/data" "${1:-}" <<'PY'
import base64, json, pathlib, sys
for suite in pathlib.Path(sys.argv[1]).rglob("*.json"):
    try:
        values = json.loads(suite.read_text())
        session = json.loads(base64.b64decode(values["lorvane.playbackSession.v1"]["data"]))
    except Exception:
        continue
    if sys.argv[2] == "current" and "currentEntryID" in session["queue"]:
        print("current:" + session["queue"]["currentEntryID"])
    for entry in session["queue"]["entries"]:
        print(entry["track"]["title"])
PY
}
# The songs the store holds with a like or a dislike, "affinity title" a line; with `resting`, the
# titles of those resting, one a line.
rated_songs() {
  "${PYTHON:-python3}" - "$WORK/data" "${1:-}" <<'PY'
import json, pathlib, sqlite3, sys
for path in pathlib.Path(sys.argv[1]).rglob("Lorvane.store"):
    store = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    for (payload,) in store.execute("select payload from StorageEntityRecord where area = 'preferences'"):
        preference = json.loads(payload)
        if sys.argv[2] != "resting":
            print(preference.get("affinity"), preference["track"]["title"])
        elif preference.get("restingUntil") is not None:
            print(preference["track"]["title"])
PY
}
