#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three ways:
# the release build (and the install and package checks), the
# AddressSanitizer/UBSan build, and the libFuzzer targets for a bounded time
# each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in release asan fuzz; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  # What an install and the Debian package hold, checked without installing.
  if [ "$preset" = release ]; then
    scripts/check-package.sh build
  fi
done
