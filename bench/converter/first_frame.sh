#!/usr/bin/env bash
# Whether two builds show the same pixels: runs first_frame_grab from each
# build folder on the offscreen platform and compares the pictures byte for
# byte after decoding. Start-up work that is moved or deferred must leave
# every one of them unchanged.
#
# usage: bench/converter/first_frame.sh <build dir A> <build dir B>
# needs: the first_frame_grab target built in both folders
set -euo pipefail

a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
for build in "$a" "$b"; do
  [ -x "$build/bin/first_frame_grab" ] || { echo "missing $build/bin/first_frame_grab: build it first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b"
QT_QPA_PLATFORM=offscreen "$a/bin/first_frame_grab" "$work/a" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$b/bin/first_frame_grab" "$work/b" 2>/dev/null

# The same PNG writer on both sides: equal pixels give equal files.
status=0
for picture in "$work"/a/*.png; do
  name=$(basename "$picture")
  if cmp -s "$picture" "$work/b/$name"; then
    echo "same:      $name"
  else
    echo "DIFFERENT: $name"
    status=1
  fi
done
exit $status
