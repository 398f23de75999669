#!/usr/bin/env bash
# Installs what is missing, builds the release and starts Pelmar Ovel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Pelmar Ovel needs a graphical display; none is set (DISPLAY is empty). Run it from a desktop session: build/bin/PelmarOvel" >&2
  exit 1
fi
exec build/bin/PelmarOvel "$@"
