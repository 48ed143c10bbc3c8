#!/usr/bin/env bash
# The demo and an account (tokens in the environment) running at once on one data root, started in
# either order: each answers the desktop on a bus name of its own, and a third start of either
# brings that one's window to the front and ends with 0; with the account's program ended, a start
# of the account starts it rather than bringing the demo's window.
# Usage: twomodes.sh LORVANE_EXECUTABLE WORK_DIR [openbox]
# Ends with 77 (skipped) where AT-SPI or the window manager asked for is not there, except under
# CI=true, where that fails the check with the reason.
set -euo pipefail

# shellcheck source=reader.sh
source "$(dirname "$0")/reader.sh" "$@"
need xprop xwininfo

account_pid=""
demo_pid=""
cleanup() {
  local pid
  for pid in "$account_pid" "$demo_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  done
  stop_started
}
trap cleanup EXIT

# run MODE: the program with the demo (no tokens) or with an account's tokens, in the background.
run() {
  if [ "$1" = account ]; then
    LORVANE_DEVELOPER_TOKEN=developer-token LORVANE_MUSIC_USER_TOKEN=user-token \
      "$LORVANE" --data-root "$WORK/data" --log "$WORK/$1.log" >>"$WORK/$1.out" 2>&1 &
  else
    "$LORVANE" --data-root "$WORK/data" --log "$WORK/$1.log" >>"$WORK/$1.out" 2>&1 &
  fi
  echo $!
}
# A third start of MODE, to its end: its status, then what it printed (an ending with 0 says why
# in the log only).
third() {
  local status=0
  if [ "$1" = account ]; then
    LORVANE_DEVELOPER_TOKEN=developer-token LORVANE_MUSIC_USER_TOKEN=user-token \
      timeout 30 "$LORVANE" --data-root "$WORK/data" >"$WORK/third.out" 2>&1 || status=$?
  else
    timeout 30 "$LORVANE" --data-root "$WORK/data" >"$WORK/third.out" 2>&1 || status=$?
  fi
  echo "$status $(tr '\n' ' ' <"$WORK/third.out")"
}
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Lorvane$' 2>/dev/null | head -n 1; }
maps() { [ -n "$(window_of "$1")" ]; }
focused_window() { if [ -n "$MANAGER" ]; then xdotool getactivewindow; else xdotool getwindowfocus; fi; }
# wait_for_quietly SECONDS COMMAND...: whether the command succeeds within the time.
wait_for_quietly() {
  local deadline=$(( $(micros) + $1 * 1000000 ))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(micros)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
on_top() {
  local top
  top="$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n 1)"
  [ -n "$top" ] && [ "$((top))" = "$1" ]
}
asks_attention() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION; }
# The top-most of the two windows among the root's children (xwininfo lists the top-most first).
top_child() {
  xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | while read -r id; do
    if [ "$((id))" = "$1" ] || [ "$((id))" = "$2" ]; then echo "$((id))"; break; fi
  done
}
# in_front WINDOW OTHER: bare, the window lies over the other (the X server keeps the focus where
# a later request put it); under a window manager it lies over every other window, or, where the
# manager keeps the focus where the user last put it (its guard against windows that steal it), it
# is the one that asks for the user's attention.
in_front() {
  if [ -z "$MANAGER" ]; then
    [ "$(top_child "$1" "$2")" = "$1" ]
    return
  fi
  on_top "$1" || asks_attention "$1"
}
pid_of() { if [ "$1" = account ]; then echo "$account_pid"; else echo "$demo_pid"; fi; }
other_of() { if [ "$1" = account ]; then echo demo; else echo account; fi; }
ends() {
  kill -TERM "$1"
  wait_for 20 "Lorvane $1 ends on SIGTERM" bash -c "! kill -0 $1 2>/dev/null || grep -qs '^State:[[:space:]]*Z' /proc/$1/status"
  wait "$1" 2>/dev/null || true
}

for order in "demo account" "account demo"; do
  for mode in $order; do
    pid="$(run "$mode")"
    if [ "$mode" = account ]; then account_pid="$pid"; else demo_pid="$pid"; fi
    wait_for 30 "the $mode's window maps ($order)" maps "$pid"
  done
  wait_for 20 "both answer on the session bus ($order)" bash -c "[ \"\$(playerctl -l 2>/dev/null | grep -c '^lorvane')\" = 2 ]"
  echo "$CHECK: ${MANAGER:-bare}: $order: players $(playerctl -l 2>/dev/null | grep '^lorvane' | tr '\n' ' ')"
  for mode in demo account; do
    own="$(window_of "$(pid_of "$mode")")"
    other="$(window_of "$(pid_of "$(other_of "$mode")")")"
    [ -n "$MANAGER" ] || xdotool windowraise "$other"
    activate "$other"
    wait_for 10 "the $(other_of "$mode")'s window comes to the front ($order)" in_front "$other" "$own"
    read -r status said < <(third "$mode")
    [ "$status" = 0 ] || fail "$order: a third start of the $mode ended with $status: $said"
    if ! wait_for_quietly 10 in_front "$own" "$other"; then
      fail "$order: a third start of the $mode did not bring the $mode's window ($own) to the front: focus $(focused_window 2>/dev/null), stacking $(xprop -root _NET_CLIENT_LIST_STACKING 2>&1), own $(xprop -id "$own" _NET_WM_STATE 2>&1), other $(xprop -id "$other" _NET_WM_STATE 2>&1), windows of the $mode $(xdotool search --pid "$(pid_of "$mode")" 2>/dev/null | tr '\n' ' ')"
    fi
    ! asks_attention "$other" || fail "$order: a third start of the $mode asked for the other's window"
    echo "$CHECK: ${MANAGER:-bare}: $order: a third start of the $mode brought its own window: $said"
  done
  # The account's program ends: a start of the account is its own, the demo's window stays where it is.
  ends "$account_pid"
  demo_window="$(window_of "$demo_pid")"
  activate "$demo_window"
  account_pid="$(run account)"
  wait_for 30 "$order: the account starts again beside the demo" maps "$account_pid"
  kill -0 "$account_pid" 2>/dev/null || fail "$order: the account's start ended with the demo running"
  wait_for 20 "$order: the restarted account answers on the session bus" bash -c "[ \"\$(playerctl -l 2>/dev/null | grep -c '^lorvane')\" = 2 ]"
  ends "$account_pid"
  ends "$demo_pid"
  account_pid=""
  demo_pid=""
done
echo "$CHECK: passed"
