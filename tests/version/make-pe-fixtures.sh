#!/bin/sh
# Compiles each resource script in fixtures/ into two resource-only Windows
# images with GNU binutils: a 64-bit DLL (<name>-x64.dll) and a 32-bit
# executable (<name>-x86.exe).
#   make-pe-fixtures.sh <fixture source folder> <output folder>
# Only binutils-mingw-w64-x86-64 is needed: windres preprocesses with the
# host's cpp, and the 32-bit image is linked with our own small script
# because that package ships no default one for it.
set -eu
src=$1
out=$2
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for rc in "$src"/*.rc; do
  name=$(basename "$rc" .rc)
  x86_64-w64-mingw32-windres --preprocessor=cpp -F pe-x86-64 -i "$rc" -o "$tmp/$name-x64.o"
  x86_64-w64-mingw32-ld -m i386pep -shared -e 0 --no-insert-timestamp -o "$out/$name-x64.dll" "$tmp/$name-x64.o"
  x86_64-w64-mingw32-windres --preprocessor=cpp -F pe-i386 -i "$rc" -o "$tmp/$name-x86.o"
  x86_64-w64-mingw32-ld -m i386pe -e 0 --no-insert-timestamp -T "$src/pe32.ld" -o "$out/$name-x86.exe" "$tmp/$name-x86.o"
done
