# The alert that tells a refused Settings change, for the checks that make a settings write fail;
# sourced after reader.sh.
alert_windows() { xdotool search --onlyvisible --name '^Something went wrong$' || true; }
alert_shows() { [ -n "$(alert_windows)" ]; }
alert_gone() { [ -z "$(alert_windows)" ]; }
# refusal_told SWITCH: the alert names SWITCH as staying off; its OK closes it, and SWITCH then
# reads off in Settings. Each reading is printed.
refusal_told() {
  local told after
  told="$(reader dump | grep -F 'stays off: turning it on could not be saved.' || true)"
  [ -n "$told" ] || fail "the alert does not name the setting: $(reader dump | grep -F 'Something went wrong' | tr '\n' ' ')"
  echo "$CHECK: ${MANAGER:-bare}: the alert reads: $(sed 's/^ *//' <<<"$told" | head -n 1)"
  [[ "$told" == *"“$1” stays off"* ]] || fail "the alert names another setting: $told"
  reader press "OK" "push button" || fail "the alert's OK cannot be pressed"
  wait_for 10 "the alert goes with its OK" alert_gone
  after="$(reader read "$1" "Settings" "check box")" || fail "$1 no longer reads"
  echo "$CHECK: ${MANAGER:-bare}: after the refusal: $after"
  [[ "$after" != *checked* ]] || fail "$1 reads checked though its change was refused: $after"
}
