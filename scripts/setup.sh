#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Only what is missing is installed, so a prepared machine starts at once.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-private-dev libgl-dev libxcb1-dev shared-mime-info
  fonts-liberation fonts-comic-neue fonts-wine
  binutils-mingw-w64-x86-64
  qt6-svg-dev
  desktop-file-utils appstream appstream-util groff-base lintian dpkg-dev file bash-completion
  qt6-l10n-tools
  # Qt's own texts (shortcut keys, standard buttons) in Swedish and German
  qt6-translations-l10n
  locales
  xvfb openbox xdotool x11-utils x11-xserver-utils
  # A native Wayland session without X: a headless compositor and Qt's plug-in
  weston qt6-wayland
  # A desktop session's bus and the accessibility bus a screen reader reads
  dbus-daemon at-spi2-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
