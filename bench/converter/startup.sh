#!/usr/bin/env bash
# Start-up to the first shown window, PelmarOvel's start-up sequence against
# the smallest Qt Widgets program showing one window, timed side by side with
# hyperfine under a real X server (Xvfb) and on the offscreen platform; then
# peak memory (maximum resident set) with /usr/bin/time -v: of the two
# drivers at their first show, and of PelmarOvel itself from start until
# Ctrl+Q, which xdotool sends once its window is up.
#
# usage: bench/converter/startup.sh [build dir, default build]
# needs: hyperfine, Xvfb, xdotool, python3
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
bin=$build/bin
for program in PelmarOvel startup_to_first_show minimal_window; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program: build the targets first" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A later start: with a settings file present the About dialog stays closed.
cp "$bin/PelmarOvel" "$work/PelmarOvel"
printf '[Main]\r\nSlim=0\r\nStayOnTop=0\r\nLeft=100\r\nTop=100\r\n' > "$work/PelmarOvel.ini"

# A display of our own, on the first free number from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

ratio() {
  python3 - "$1" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
minimal, ovel = r[0], r[1]
print(f"  minimal window: {minimal['mean']*1000:.1f} ms ± {minimal['stddev']*1000:.1f}")
print(f"  Pelmar Ovel:    {ovel['mean']*1000:.1f} ms ± {ovel['stddev']*1000:.1f}")
print(f"  ratio Pelmar Ovel / minimal: {ovel['mean']/minimal['mean']:.2f}")
PY
}

for platform in xcb offscreen; do
  if [ "$platform" = xcb ]; then env=(env -u QT_QPA_PLATFORM "DISPLAY=:$display"); else env=(env QT_QPA_PLATFORM=offscreen); fi
  hyperfine -N --warmup 5 --runs 40 --export-json "$work/$platform.json" \
    -n minimal "${env[*]} $bin/minimal_window" \
    -n ovel "${env[*]} $bin/startup_to_first_show $work/PelmarOvel" >/dev/null
  echo "start-up to the first shown window ($platform):"
  ratio "$work/$platform.json"
done

maxrss() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
/usr/bin/time -v "$bin/minimal_window" 2> "$work/minimal.time"
/usr/bin/time -v "$bin/startup_to_first_show" "$work/PelmarOvel" 2> "$work/driver.time"
/usr/bin/time -v "$work/PelmarOvel" 2> "$work/ovel.time" &
ovel_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Pelmar Ovel$' | head -1)
sleep 0.5
xdotool windowfocus --sync "$window" key ctrl+q
wait "$ovel_pid"
echo "peak memory (maximum resident set, xcb):"
echo "  minimal window at its first show:      $(maxrss "$work/minimal.time") KiB"
echo "  start-up sequence at its first show:   $(maxrss "$work/driver.time") KiB"
echo "  PelmarOvel from start to Ctrl+Q:       $(maxrss "$work/ovel.time") KiB"
grep -q '^Slim=0' "$work/PelmarOvel.ini" || echo "  (PelmarOvel did not write its settings file)"
