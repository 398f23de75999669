#!/usr/bin/env bash
# The translators' round trip: reads every text the window can show from the
# sources into the catalogues in data/translations (or into the .ts files
# given), keeping what is translated and marking what is new as unfinished.
# Texts that code without Qt carries are marked with OVEL_TRANSLATABLE,
# which lupdate reads as QT_TRANSLATE_NOOP.
# Usage: update-translations.sh [FILE.ts ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Qt 6's, which Debian keeps out of PATH (a plain lupdate may be Qt 5's).
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
if [ $# -eq 0 ]; then
  set -- "$root"/data/translations/*.ts
fi
# Only the folders the window is built from: tests and ovel show no
# translated text.
cd "$root"
"$lupdate" -silent -locations none -tr-function-alias QT_TRANSLATE_NOOP+=OVEL_TRANSLATABLE \
  -I "$root" -extensions cpp,h base engine versioninfo mimecache settings fileinfo ui controls about shell converter app \
  -ts "$@"
