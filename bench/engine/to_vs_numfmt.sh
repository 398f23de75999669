#!/usr/bin/env bash
# `ovel --to=MB` over a million lines of standard input against
# `numfmt --from=iec --to=iec` on the same million values (a random number of
# kibibytes, "1536KB" for one, "1536K" for the other), side by side in one
# hyperfine run, both in the C locale, output to /dev/null; beside them
# `ovel --to=MB --field=1` on the same lines, the price of finding a field
# and keeping the rest of its line, and both programs' --field=1 over lines
# as `du -b` writes them ("<bytes>\t<path>"), where the rest of the line is
# most of it. Then the peak memory of ovel over one and over four times as
# many lines: it should not grow with the input.
# Usage: bench/engine/to_vs_numfmt.sh [path/to/ovel] [lines]   (default build/bin/ovel, 1000000)
set -euo pipefail
cd "$(dirname "$0")/../.."
ovel=$(realpath "${1:-build/bin/ovel}")
lines=${2:-1000000}
[ -x "$ovel" ] || { echo "no ovel at $ovel; build it first" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
awk -v n="$lines" -v dir="$dir" 'BEGIN {
  srand(1536)
  for (i = 0; i < n; i++) {
    v = int(rand() * 1e9) + 1
    print v "K" > (dir "/numfmt.txt")
    print v "KB" > (dir "/ovel.txt")
    printf "%.0f\t./src/module%d/part%d/file-%d.dat\n", int(rand() * 1e10), i % 97, i % 13, i > (dir "/du.txt")
  }
}'

export LC_ALL=C
hyperfine --warmup 2 --runs 10 --export-json "$dir/runs.json" \
  -n numfmt "numfmt --from=iec --to=iec < $dir/numfmt.txt > /dev/null" \
  -n ovel "$ovel --to=MB < $dir/ovel.txt > /dev/null" \
  -n ovel-field "$ovel --to=MB --field=1 < $dir/ovel.txt > /dev/null" \
  -n numfmt-du "numfmt --to=iec --field=1 < $dir/du.txt > /dev/null" \
  -n ovel-du "$ovel --to=MB --field=1 < $dir/du.txt > /dev/null"

python3 - "$dir/runs.json" "$lines" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
lines = int(sys.argv[2])
o, n = runs["ovel"], runs["numfmt"]
print(f"median: ovel {lines / o['median'] / 1e6:.2f} M lines/s ({o['median'] / lines * 1e9:.0f} ns/line), "
      f"numfmt {lines / n['median'] / 1e6:.2f} M lines/s ({n['median'] / lines * 1e9:.0f} ns/line); "
      f"ovel is {n['median'] / o['median']:.2f}x as fast")
# On a busy machine the processor time each used is steadier than the wall.
print(f"user time (mean): ovel {o['user'] * 1e3:.0f} ms, numfmt {n['user'] * 1e3:.0f} ms; "
      f"ovel is {n['user'] / o['user']:.2f}x as fast")
f = runs["ovel-field"]
print(f"--field=1: median {f['median'] / lines * 1e9:.0f} ns/line, {f['median'] / o['median'] - 1:+.1%} against plain --to; "
      f"user time {f['user'] * 1e3:.0f} ms, {f['user'] / o['user'] - 1:+.1%}")
o, n = runs["ovel-du"], runs["numfmt-du"]
print(f"--field=1 on du -b lines: median ovel {o['median'] / lines * 1e9:.0f} ns/line, "
      f"numfmt {n['median'] / lines * 1e9:.0f} ns/line; ovel is {n['median'] / o['median']:.2f}x as fast; "
      f"user time ovel {o['user'] * 1e3:.0f} ms, numfmt {n['user'] * 1e3:.0f} ms, {n['user'] / o['user']:.2f}x")
PY

cat "$dir/ovel.txt" "$dir/ovel.txt" "$dir/ovel.txt" "$dir/ovel.txt" > "$dir/ovel4.txt"
for input in ovel.txt ovel4.txt; do
  peak=$( { /usr/bin/time -v "$ovel" --to=MB < "$dir/$input" >/dev/null; } 2>&1 | awk -F': ' '/Maximum resident/ {print $2}')
  echo "peak memory: ovel over $(wc -l < "$dir/$input") lines: ${peak} KB"
done
