#!/usr/bin/env bash
# Builds the locales the tests switch to into a private folder (for LOCPATH),
# so that they run the same on a machine that has generated none of them.
# Usage: make-locales.sh OUTDIR
set -euo pipefail
out=$1
mkdir -p "$out"
for locale in en_US.UTF-8 de_DE.UTF-8 sv_SE.UTF-8 fr_FR.ISO-8859-1; do
  localedef -i "${locale%%.*}" -f "${locale#*.}" "$out/$locale"
done
# One that gives the same character for both separators, as a careless
# locale might: English everywhere except the numbers.
source=$(mktemp)
trap 'rm -f "$source"' EXIT
for category in LC_CTYPE LC_COLLATE LC_TIME LC_MONETARY LC_MESSAGES LC_PAPER LC_NAME \
                LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION; do
  printf '%s\ncopy "en_US"\nEND %s\n' "$category" "$category"
done >"$source"
printf 'LC_NUMERIC\ndecimal_point "<U002C>"\nthousands_sep "<U002C>"\ngrouping 3;3\nEND LC_NUMERIC\n' >>"$source"
localedef -i "$source" -f UTF-8 "$out/xx_SAME.UTF-8"
touch "$out/stamp"
