#!/usr/bin/env bash
# `ovel 1536 KB` as a whole process against `numfmt --to=iec 1536`, a small
# C program that formats one number: wall time with hyperfine (no shell in
# between), then the peak memory of each with /usr/bin/time -v.
# Usage: bench/engine/ovel_vs_numfmt.sh [path/to/ovel]   (default build/bin/ovel)
set -euo pipefail
cd "$(dirname "$0")/../.."
ovel=$(realpath "${1:-build/bin/ovel}")
[ -x "$ovel" ] || { echo "no ovel at $ovel; build it first" >&2; exit 1; }

json=$(mktemp)
trap 'rm -f "$json"' EXIT

hyperfine --shell=none --warmup 100 --runs 2000 --export-json "$json" \
  "$ovel 1536 KB" "numfmt --to=iec 1536"

python3 - "$json" <<'PY'
import json, sys
runs = {r["command"].split()[0].rsplit("/", 1)[-1]: r for r in json.load(open(sys.argv[1]))["results"]}
o, n = runs["ovel"], runs["numfmt"]
print(f"median: ovel {o['median']*1e6:.0f} us, numfmt {n['median']*1e6:.0f} us, "
      f"ratio {o['median']/n['median']:.2f}; mean ratio {o['mean']/n['mean']:.2f}")
PY

for command in "$ovel 1536 KB" "numfmt --to=iec 1536"; do
  peak=$( { /usr/bin/time -v $command >/dev/null; } 2>&1 | awk -F': ' '/Maximum resident/ {print $2}')
  echo "peak memory: ${command##*/}: ${peak} KB"
done
