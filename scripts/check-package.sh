#!/usr/bin/env bash
# Checks what an install and the Debian package hold, without installing
# anything into this machine: the staged install tree's file list, that the
# staged programs find their pieces, the desktop entry, the AppStream record,
# the manual pages, the bash completion, lintian on the package and its
# debug-symbol package, and an upgrade in a scratch root. It all
# runs under umask 077, the strictest a packager may have: what it makes must
# still be readable by everyone, and lintian may not warn about anything.
# Usage: scripts/check-package.sh [BUILD_DIR]   (default: build, already built)
set -euo pipefail
umask 077
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Runs a checker whose every word of output counts as a finding.
silent() {
  local what=$1 out
  shift
  if ! out=$("$@" 2>&1) || [ -n "$out" ]; then
    fail "$what"
    printf '%s\n' "$out" >&2
  fi
}

echo "--- staged install"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
if ! diff -u scripts/installed-files.txt \
  <(cd "$stage" && find . -type f -o -type l | sed "s|^\./||; s|^usr/lib/$multiarch/|usr/lib/MULTIARCH/|" | LC_ALL=C sort) \
  >"$work/list.diff"; then
  fail "the staged install's files differ from scripts/installed-files.txt (- expected, + installed)"
  cat "$work/list.diff" >&2
fi

# Folders 0755, files 0644 or 0755, whoever installed them.
odd=$(cd "$stage" && find . -mindepth 1 \( -type d ! -perm 0755 \) -o \( -type f ! -perm 0644 ! -perm 0755 \))
[ -z "$odd" ] || fail "the staged install is not readable by everyone: $(echo $odd)"

echo "--- staged programs"
version=$(sed -n 's/^project(PelmarOvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$("$stage/usr/bin/ovel" --version | head -n 1)" = "ovel (Pelmar Ovel) $version" ] || fail "staged ovel --version is not ovel (Pelmar Ovel) $version"
# The type name comes from the module, which an installed ovel finds in the
# package's own library folder.
grep -qx 'ShellType: ..*' <("$stage/usr/bin/ovel" --version-info "$stage/usr/bin/ovel") ||
  fail "staged ovel --version-info gives no type name: its module was not found"

echo "--- desktop entry and AppStream record"
silent "desktop-file-validate" desktop-file-validate "$stage"/usr/share/applications/*.desktop
if ! appstreamcli validate --no-net "$stage"/usr/share/metainfo/*.xml >"$work/as.log" 2>&1 ||
  grep -qE '^[EW]:' "$work/as.log"; then
  fail "appstreamcli validate --no-net"
  cat "$work/as.log" >&2
fi
if ! appstreamcli validate --no-net --pedantic "$stage"/usr/share/metainfo/*.xml >"$work/as.log" 2>&1 ||
  grep -qE '^[EWIP]:' "$work/as.log"; then
  fail "appstreamcli validate --no-net --pedantic"
  cat "$work/as.log" >&2
fi
if command -v appstream-util >/dev/null; then
  appstream-util validate-strict --nonet "$stage"/usr/share/metainfo/*.xml >"$work/au.log" 2>&1 ||
    { fail "appstream-util validate-strict --nonet"; cat "$work/au.log" >&2; }
fi

echo "--- manual pages"
for page in "$stage"/usr/share/man/man1/*.1.gz; do
  silent "groff -ww on $(basename "$page")" sh -c 'zcat "$1" | LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z' sh "$page"
done
# Every option `ovel --help` names is in the manual page.
zcat "$stage/usr/share/man/man1/ovel.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=200 groff -man -Tutf8 -P-cbou >"$work/ovel.txt"
for option in $("$stage/usr/bin/ovel" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" "$work/ovel.txt" || fail "ovel.1 does not mention $option from ovel --help"
done

echo "--- bash completion"
silent "bash -n on the completion" bash -n "$stage/usr/share/bash-completion/completions/ovel"
if [ -r /usr/share/bash-completion/bash_completion ]; then
  # Completes the given words (the last one being typed) and prints the choices.
  complete_ovel() {
    bash -c 'source /usr/share/bash-completion/bash_completion
      source "$1"; shift
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _ovel ovel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
      printf "%s\n" "${COMPREPLY[@]}"' sh "$stage/usr/share/bash-completion/completions/ovel" "$@" | LC_ALL=C sort | tr '\n' ' '
  }
  [ "$(complete_ovel ovel --ver)" = "--version --version-info " ] || fail "completing ovel --ver"
  [ "$(complete_ovel ovel 1.5 G)" = "GB Gb Gbit GiB Gibit " ] || fail "completing the unit after a value"
  [ "$(complete_ovel ovel --to=G)" = "GB Gb Gbit GiB Gibit " ] || fail "completing the unit after --to="
  [ "$(complete_ovel ovel --i)" = "--iec " ] || fail "completing --iec"
  [ "$(complete_ovel ovel 1.5 GB --f)" = "--fixed " ] || fail "completing an option after a value"
  [ "$(complete_ovel ovel --files "$stage/usr/share/doc/pelmar-ovel/co")" = "$stage/usr/share/doc/pelmar-ovel/copyright " ] ||
    fail "completing a path after --files"
else
  echo "(bash-completion is not installed: completions not tried)"
fi

echo "--- Debian package"
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { fail "cpack -G DEB"; cat "$work/cpack.log" >&2; }
deb=$work/package/pelmar-ovel_${version}_amd64.deb
if [ -f "$deb" ]; then
  # dpkg-shlibdeps worked the Qt libraries out from the binaries.
  dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package's Depends lack what dpkg-shlibdeps finds"
  [ "$(stat -c %a "$deb")" = 644 ] || fail "the package file is mode $(stat -c %a "$deb"), not 644"
  odd=$(dpkg-deb -c "$deb" | grep -vE '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) root/root ' || true)
  [ -z "$odd" ] || fail "the package holds entries with odd modes or owners: $odd"
  # The debug information went into a package of its own, compressed;
  # lintian sees the two packages together, as the one source's.
  dbgsym=$work/package/pelmar-ovel-dbgsym_${version}_amd64.ddeb
  packages=("$deb")
  [ -f "$dbgsym" ] && packages+=("$dbgsym")
  lintian -I -E --pedantic "${packages[@]}" 2>&1 | grep -v '^running with root privileges' >"$work/lintian.log" || true
  cat "$work/lintian.log"
  grep -qE '^[EWI]:' "$work/lintian.log" && fail "lintian reports errors, warnings or notes"
  grep -q 'hardening-' "$work/lintian.log" && fail "lintian finds a binary without Debian's hardening"
  if [ -f "$dbgsym" ]; then
    dpkg-deb -c "$dbgsym" >"$work/dbgsym.list"
    grep -q '/usr/lib/debug/.build-id/' "$work/dbgsym.list" || fail "the debug-symbol package holds no debug information"
    dpkg-deb -x "$dbgsym" "$work/dbgsym"
    while IFS= read -r -d '' debug; do
      readelf -SW "$debug" 2>/dev/null | grep -E ' \.debug_info ' | grep -qE ' [A-Z]*C[A-Z]* +[0-9]+ +[0-9]+ +[0-9]+$' ||
        fail "the debug information of ${debug#"$work/dbgsym"} is not compressed"
    done < <(find "$work/dbgsym/usr/lib/debug" -type f -name '*.debug' -print0)
    [ "$(stat -c %a "$dbgsym")" = 644 ] || fail "the debug-symbol package file is mode $(stat -c %a "$dbgsym"), not 644"
    odd=$(grep -vE '^(drwxr-xr-x|-rw-r--r--|lrwxrwxrwx) root/root ' "$work/dbgsym.list" || true)
    [ -z "$odd" ] || fail "the debug-symbol package holds entries with odd modes or owners: $odd"
  else
    fail "cpack made no $(basename "$dbgsym")"
  fi
  # The same commit packages to the same bytes.
  (cd "$build" && cpack -G DEB -B "$work/again" >"$work/cpack.log" 2>&1) || { fail "cpack -G DEB, a second time"; cat "$work/cpack.log" >&2; }
  for file in "$deb" "$dbgsym"; do
    cmp -s "$file" "$work/again/$(basename "$file")" || fail "two packagings of one commit differ: $(basename "$file")"
  done

  echo "--- upgrade from the release before"
  # The package must replace the one released before it (the changelog's
  # second entry), or apt keeps that one as "already the newest version".
  # dpkg decides by the version alone, so the older package is this one
  # stamped with the older version; both go into a scratch root.
  previous=$(dpkg-parsechangelog -l data/changelog --offset 1 --count 1 -S Version)
  if [ -z "$previous" ]; then
    fail "data/changelog names no release before $version"
  elif ! dpkg --compare-versions "$version" gt "$previous"; then
    fail "the package's version $version is not newer than the release before, $previous"
  elif [ "$(id -u)" = 0 ]; then
    dpkg-deb -R "$deb" "$work/previous"
    sed -i "s/^Version: .*/Version: $previous/" "$work/previous/DEBIAN/control"
    dpkg-deb --root-owner-group -b "$work/previous" "$work/previous.deb" >/dev/null
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    # Its dependencies are this machine's, not the scratch root's.
    scratch_dpkg() { dpkg --root="$root" --log="$work/dpkg.log" --force-depends "$@" >>"$work/dpkg.out" 2>&1; }
    if scratch_dpkg -i "$work/previous.deb" && scratch_dpkg -i "$deb"; then
      installed=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${Version}' pelmar-ovel)
      [ "$installed" = "$version" ] || fail "after the upgrade the scratch root holds $installed, not $version"
      grep -q " upgrade pelmar-ovel:amd64 $previous $version\$" "$work/dpkg.log" ||
        fail "dpkg did not log an upgrade from $previous to $version"
      [ "$("$root/usr/bin/ovel" --version | head -n 1)" = "ovel (Pelmar Ovel) $version" ] ||
        fail "the upgraded ovel --version is not $version"
    else
      fail "installing $previous and then $version into a scratch root"
      cat "$work/dpkg.out" >&2
    fi
  else
    echo "(not root: the upgrade is checked by the versions only)"
  fi
else
  fail "cpack made no $(basename "$deb")"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-package: $failures failure(s)" >&2
  exit 1
fi
echo "check-package: all passed"
