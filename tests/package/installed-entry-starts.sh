#!/usr/bin/env bash
# Installs the build under umask 077 into a fresh prefix whose path has a
# space and a quote in it, as a user would into ~/.local, and checks what
# another user and the desktop get from it:
#   - every folder the install made is 0755, every file 0644 or 0755;
#   - the menu entry is valid, and its Exec line, parsed as the desktop entry
#     format says, starts the program with a PATH that lacks the prefix (the
#     program is still running when the time is up);
#   - run as another user (when this runs as root), ovel finds its module.
# Usage: installed-entry-starts.sh BUILD_DIR
set -euo pipefail
build=$1
umask 077
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix="$work/user's home/.local"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

odd=$(cd "$work" && find "user's home" \( -type d ! -perm 0755 \) -o \( -type f ! -perm 0644 ! -perm 0755 \))
[ -z "$odd" ] || fail "not readable by everyone after an install under umask 077: $odd"

entry="$prefix/share/applications/com.pelmar.ovel.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"

# The Exec value: first the string escapes of the format, then the quoting of
# a command line (a quoted argument keeps \", \`, \$ and \\ as escapes).
value=$(sed -n 's/^Exec=//p' "$entry")
unescaped=
while [ -n "$value" ]; do
  c=${value:0:1}
  if [ "$c" = '\' ]; then
    case ${value:1:1} in
      s) unescaped+=' ' ;; n) unescaped+=$'\n' ;; t) unescaped+=$'\t' ;; r) unescaped+=$'\r' ;;
      *) unescaped+=${value:1:1} ;;
    esac
    value=${value:2}
  else
    unescaped+=$c
    value=${value:1}
  fi
done
argv=()
word=
quoted=0
while [ -n "$unescaped" ]; do
  c=${unescaped:0:1}
  unescaped=${unescaped:1}
  if [ "$quoted" = 1 ]; then
    if [ "$c" = '"' ]; then
      quoted=0
    elif [ "$c" = '\' ]; then
      word+=${unescaped:0:1}
      unescaped=${unescaped:1}
    else
      word+=$c
    fi
  elif [ "$c" = '"' ]; then
    quoted=1
  elif [ "$c" = ' ' ]; then
    [ -n "$word" ] && argv+=("$word")
    word=
  else
    word+=$c
  fi
done
[ -n "$word" ] && argv+=("$word")
word=${argv[0]:-}
word=${word//%%/%}
argv[0]=$word

[ "${argv[0]}" = "$prefix/bin/PelmarOvel" ] || fail "Exec names '${argv[0]}', not the installed $prefix/bin/PelmarOvel"
[ "$(sed -n 's/^TryExec=//p' "$entry")" = "$prefix/bin/PelmarOvel" ] || fail "TryExec is not the installed path"

# A later start (no About dialog first), in a session whose PATH lacks the
# prefix.
config="$work/config"
mkdir -p "$config/PelmarOvel"
printf '[Main]\r\nSlim=0\r\n' >"$config/PelmarOvel/PelmarOvel.ini"
status=0
timeout -k 10 5 env -i PATH=/usr/bin:/bin HOME="$work" XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen \
  "${argv[@]}" || status=$?
[ "$status" = 124 ] || fail "the menu entry's command did not keep running (exit status $status)"

if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  runuser -u nobody -- "$prefix/bin/ovel" --version-info "$prefix/bin/ovel" | grep -qx 'ShellType: ..*' ||
    fail "another user's ovel finds no type names: its module cannot be read"
  runuser -u nobody -- test -r "$prefix/share/man/man1/ovel.1.gz" || fail "another user cannot read the manual page"
fi

[ "$failures" = 0 ]
