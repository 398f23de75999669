#!/usr/bin/env bash
# Runs one command on a private real X desktop: its own Xvfb on a display
# number the server picks itself (so parallel runs never collide), with the
# openbox window manager, and the command on Qt's xcb platform. Everything
# started here is stopped when the command ends, whatever way it ends.
#
#   scripts/xcb-desktop.sh [--no-wm] command [arguments...]
#
# --no-wm leaves the desktop without a window manager. The command's exit
# status is this script's; 77 when the desktop cannot be started at all.
set -uo pipefail

wm=1
if [ "${1:-}" = "--no-wm" ]; then
  wm=0
  shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--no-wm] command [arguments...]" >&2; exit 2; }

for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/setup.sh installs it)" >&2; exit 77; }
done
[ $wm -eq 0 ] || command -v openbox >/dev/null || { echo "$0: openbox is missing" >&2; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ovel-xcb.XXXXXX")
xvfb_pid=
wm_pid=
command_pid=
cleanup() {
  [ -n "$command_pid" ] && kill "$command_pid" 2>/dev/null && wait "$command_pid" 2>/dev/null
  # A test may have paused the window manager; it must hear the TERM.
  [ -n "$wm_pid" ] && kill -CONT "$wm_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Xvfb writes the display number it took to the descriptor once it listens.
# Two servers starting at once can pick the same number, and the loser exits:
# then try again.
number=
for attempt in 1 2 3 4 5; do
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 300); do
    number=$(head -n1 "$work/display" 2>/dev/null)
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$number" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    break
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  number=
  sleep 0.$((RANDOM % 5 + 1))
done
if [ -z "$number" ]; then
  echo "$0: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 77
fi
export DISPLAY=":$number"
export QT_QPA_PLATFORM=xcb
# No desktop session here: keep Qt from looking for one on D-Bus, and give
# it the private runtime folder a session would.
unset DBUS_SESSION_BUS_ADDRESS
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

if [ $wm -eq 1 ]; then
  # A clean configuration of its own, so a user's openbox settings play no part.
  export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
  started=0
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    # Ready when it has announced itself on the root window.
    for _ in $(seq 1 300); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        started=1
        break
      fi
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ $started -eq 1 ] && break
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    wm_pid=
    sleep 0.5
  done
  if [ $started -eq 0 ]; then
    echo "$0: openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 77
  fi
  # Tests that drive the window manager itself run only where there is one.
  export OVEL_TEST_WINDOW_MANAGER=openbox
  # Tests of a late window manager pause it for a while (SIGSTOP, SIGCONT).
  export OVEL_TEST_WINDOW_MANAGER_PID=$wm_pid
fi

# In the background, so that a signal to this script (a test timeout) ends
# it at once, and with it the command, the window manager and the server.
"$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=
exit $status
