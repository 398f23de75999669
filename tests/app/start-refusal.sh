#!/bin/sh
# Starts the program where it cannot show a window and checks that it ends
# at once with status 1 and one line that is one of the expected ones,
# never the toolkit's abort. It gets no display of any kind but what the
# settings given name, and an empty runtime folder of its own, so no
# compositor answers there.
#
#   start-refusal.sh [--wayland-plugin] EXPECTED [VAR=VALUE...] PROGRAM [ARGUMENT...]
#
# EXPECTED is one line, or several separated by "|" where the answer rightly
# depends on what the machine has installed. --wayland-plugin points
# QT_QPA_PLATFORM_PLUGIN_PATH at a folder that holds a Wayland plug-in's
# name, as a machine with qt6-wayland has it; without it, the machine's own
# plug-ins count.
set -u
plugin=0
if [ "$1" = "--wayland-plugin" ]; then
  plugin=1
  shift
fi
expected=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/ovel-refusal.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
set -- XDG_RUNTIME_DIR="$work/runtime" "$@"
if [ $plugin -eq 1 ]; then
  mkdir "$work/platforms"
  : >"$work/platforms/libqwayland-generic.so"
  set -- QT_QPA_PLATFORM_PLUGIN_PATH="$work/platforms" "$@"
fi
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
  -u QT_QPA_PLATFORM_PLUGIN_PATH "$@" 2>&1 </dev/null)
status=$?
old_ifs=$IFS
IFS='|'
for line in $expected; do
  if [ $status -eq 1 ] && [ "$out" = "$line" ]; then
    exit 0
  fi
done
IFS=$old_ifs
printf 'status %s, said:\n%s\n' "$status" "$out"
exit 1
