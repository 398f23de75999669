#!/usr/bin/env bash
# The translators' round trip over today's sources must leave the catalogues
# as they are: no text lost (marked vanished or obsolete), none gained
# untranslated, none changed.
# Usage: translations-round-trip.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/data/translations/*.ts "$work"/
"$source_dir"/scripts/update-translations.sh "$work"/*.ts
status=0
for updated in "$work"/*.ts; do
  committed="$source_dir/data/translations/$(basename "$updated")"
  if grep -nE 'type="(unfinished|vanished|obsolete)"' "$updated"; then
    echo "$(basename "$updated"): the round trip leaves the entries above unfinished or lost" >&2
    status=1
  fi
  if ! diff -u "$committed" "$updated"; then
    echo "$(basename "$updated"): the round trip changes the catalogue" >&2
    status=1
  fi
done
exit $status
