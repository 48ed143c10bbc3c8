# The desktop checks' shared ground: a display server of their own and polling on the wall clock.
# Sourced after the script has set WORK and defined `fail`.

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
