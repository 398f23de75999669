#!/usr/bin/env bash
# Start-up to the first shown window, PelmarOvel's start-up sequence against
# the smallest Qt Widgets program showing one window, and that window with
# one line of text in it, timed side by side with
# hyperfine under a real X server (Xvfb) and on the offscreen platform, in
# several short rounds that alternate the three programs, so that a load which
# comes and goes on a shared machine weighs on both alike; then
# peak memory (maximum resident set) with /usr/bin/time -v: of the two
# drivers at their first show, and of PelmarOvel itself from start until
# Ctrl+Q, which xdotool sends once its window is up. For scale, the peak
# memory of the minimal window with one line of text in it: the font
# machinery that any text needs before the first show.
#
# Then the real executables, PelmarOvel and the window with one line of
# text, each timed from its start to its first mapped window as the X server
# sees it (first_map, an X client watching the root window): quiet, with the
# other core kept busy, and with Qt's accessibility bridge forced on as a
# screen reader would have it.
#
# The X server is a private one from scripts/xcb-desktop.sh, without a
# window manager: the script runs itself again inside it, and inside a
# D-Bus session of its own where dbus-run-session is installed, so that the
# accessibility bridge finds its bus as on a desktop.
#
# usage: bench/converter/startup.sh [build dir, default build]
#   ROUNDS (default 5) rounds of RUNS (default 10) runs of each program
#   MAP_ROUNDS (default 21) pairs of starts of the real executables, per case
# needs: hyperfine, Xvfb, xdotool, xprop, python3; dbus-run-session and at-spi2-core
# for the accessibility figures
set -euo pipefail

if [ -z "${OVEL_STARTUP_ON_DESKTOP:-}" ]; then
  root=$(cd "$(dirname "$0")/../.." && pwd)
  OVEL_STARTUP_ON_DESKTOP=1 exec "$root/scripts/xcb-desktop.sh" --no-wm "$0" "$@"
fi
if [ -z "${OVEL_STARTUP_ON_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
  OVEL_STARTUP_ON_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

build=$(cd "${1:-build}" && pwd)
bin=$build/bin
for program in PelmarOvel startup_to_first_show minimal_window text_window first_map; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program: build the targets first" >&2; exit 1; }
done

work=$(mktemp -d)
busy_pid=
# An X server resets itself when its last client leaves, and the next start
# would wait for that: with no window manager here, an idle client of our
# own keeps one connection open for the whole run.
xprop -root -spy >/dev/null 2>&1 &
holder_pid=$!
trap 'kill "$holder_pid" 2>/dev/null; [ -z "$busy_pid" ] || kill "$busy_pid" 2>/dev/null; rm -rf "$work"' EXIT

# A later start: with a settings file present the About dialog stays closed.
cp "$bin/PelmarOvel" "$work/PelmarOvel"
printf '[Main]\r\nSlim=0\r\nStayOnTop=0\r\nLeft=100\r\nTop=100\r\n' > "$work/PelmarOvel.ini"

rounds=${ROUNDS:-5}
runs=${RUNS:-10}

# Pooled over all rounds: each program's mean and spread, the ratio of the
# means, the ratio within each round, whose range says how noisy it was, and
# the ratio of processor times. The window with one line of text is the
# least any window with text costs, so its ratio is the floor for ours.
ratio() {
  python3 - "$@" <<'PY'
import json, statistics, sys
names = ("minimal window", "... with one line of text", "Pelmar Ovel")
times, per_round, cpu = [[], [], []], [[], []], [[], [], []]
for path in sys.argv[1:]:
    r = json.load(open(path))["results"]
    for i in range(3):
        times[i] += r[i]["times"]
        cpu[i].append(r[i]["user"] + r[i]["system"])
    for i in (1, 2):
        per_round[i - 1].append(r[i]["mean"] / r[0]["mean"])
means = [statistics.mean(t) for t in times]
for i, name in enumerate(names):
    print(f"  {name + ':':27} {means[i]*1000:.1f} ms ± {statistics.stdev(times[i])*1000:.1f} (median {statistics.median(times[i])*1000:.1f})")
for i, name in ((2, "Pelmar Ovel"), (1, "text window")):
    rounds = per_round[i - 1]
    print(f"  ratio {name} / minimal: {means[i]/means[0]:.2f}; in each of {len(rounds)} rounds "
          + " ".join(f"{x:.2f}" for x in rounds) + f" (median {statistics.median(rounds):.2f})")
# Processor time suffers less than the clock from other work on the machine.
c = [statistics.mean(x) for x in cpu]
print(f"  processor time (user + system): minimal {c[0]*1000:.1f} ms, text window {c[1]*1000:.1f} ms "
      f"({c[1]/c[0]:.2f}), Pelmar Ovel {c[2]*1000:.1f} ms ({c[2]/c[0]:.2f})")
PY
}

for platform in xcb offscreen; do
  # On X the programs choose their platform themselves, as they do for a user.
  if [ "$platform" = xcb ]; then env=(env -u QT_QPA_PLATFORM); else env=(env QT_QPA_PLATFORM=offscreen); fi
  jsons=()
  for round in $(seq "$rounds"); do
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/$platform-$round.json" \
      -n minimal "${env[*]} $bin/minimal_window" \
      -n text "${env[*]} $bin/text_window" \
      -n ovel "${env[*]} $bin/startup_to_first_show $work/PelmarOvel" >/dev/null 2>&1
    jsons+=("$work/$platform-$round.json")
  done
  echo "start-up to the first shown window ($platform):"
  ratio "${jsons[@]}"
done

# The real executables to their first map, started in pairs, one right after
# the other, so that a load which comes and goes weighs on both alike; which
# of the two goes first alternates, as the start after another one can pay
# for what the server and the bus still tidy up after the last. The ratio is
# the median of the pairs' ratios: a slow stretch of the machine moves both
# starts of a pair, and cancels out of their ratio.
to_first_map() {
  local name=$1 out=$work/map-$1.txt ovel text
  shift
  : > "$out"
  # One start of each first: the caches warm and the accessibility bus up.
  env "$@" "$bin/first_map" "$work/PelmarOvel" >/dev/null
  env "$@" "$bin/first_map" "$bin/text_window" >/dev/null
  for round in $(seq "${MAP_ROUNDS:-21}"); do
    if [ $((round % 2)) = 1 ]; then
      ovel=$(env "$@" "$bin/first_map" "$work/PelmarOvel")
      text=$(env "$@" "$bin/first_map" "$bin/text_window")
    else
      text=$(env "$@" "$bin/first_map" "$bin/text_window")
      ovel=$(env "$@" "$bin/first_map" "$work/PelmarOvel")
    fi
    echo "$ovel $text" >> "$out"
  done
  python3 - "$name" "$out" <<'PY'
import statistics, sys
name, path = sys.argv[1], sys.argv[2]
# Each line: Pelmar Ovel's time to its map and processor time, then the
# text window's.
rows = [tuple(map(float, line.split())) for line in open(path) if len(line.split()) == 4]
ovel, ovel_cpu, text, text_cpu = (statistics.median(column) for column in zip(*rows))
per_pair = sorted(r[0] / r[2] for r in rows)
cpu_per_pair = statistics.median(r[1] / r[3] for r in rows)
print(f"  {name + ':':34} Pelmar Ovel {ovel:.1f} ms, text window {text:.1f} ms (medians of {len(rows)} pairs): "
      f"ratio {statistics.median(per_pair):.2f} (quartiles {per_pair[len(per_pair) // 4]:.2f}..{per_pair[3 * len(per_pair) // 4]:.2f}, "
      f"of the medians {ovel / text:.2f}); processor time {ovel_cpu:.1f} against {text_cpu:.1f} ms, {cpu_per_pair:.2f}")
PY
}

unset QT_QPA_PLATFORM
echo "start-up of the real executables to their first mapped window (xcb, no window manager):"
to_first_map "quiet"
busy() { while :; do :; done; }
busy &
busy_pid=$!
to_first_map "the other core busy"
kill "$busy_pid"
wait "$busy_pid" 2>/dev/null || true
busy_pid=
to_first_map "accessibility bridge on" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
busy &
busy_pid=$!
to_first_map "accessibility on, other core busy" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
kill "$busy_pid"
wait "$busy_pid" 2>/dev/null || true
busy_pid=

maxrss() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
/usr/bin/time -v "$bin/minimal_window" 2> "$work/minimal.time"
/usr/bin/time -v "$bin/text_window" 2> "$work/text.time"
/usr/bin/time -v "$bin/startup_to_first_show" "$work/PelmarOvel" 2> "$work/driver.time"
/usr/bin/time -v "$work/PelmarOvel" 2> "$work/ovel.time" &
ovel_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Pelmar Ovel$' | head -1)
sleep 0.5
xdotool windowfocus --sync "$window" key ctrl+q
wait "$ovel_pid"
echo "peak memory (maximum resident set, xcb):"
echo "  minimal window at its first show:      $(maxrss "$work/minimal.time") KiB"
echo "  ... with one line of text in it:       $(maxrss "$work/text.time") KiB"
echo "  start-up sequence at its first show:   $(maxrss "$work/driver.time") KiB"
echo "  PelmarOvel from start to Ctrl+Q:       $(maxrss "$work/ovel.time") KiB"
grep -q '^Slim=0' "$work/PelmarOvel.ini" || echo "  (PelmarOvel did not write its settings file)"
