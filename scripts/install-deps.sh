#!/usr/bin/env bash
# Installs the Debian packages the build, the tests or the benchmark need,
# asking apt only for what is missing.
set -euo pipefail

base=(build-essential cmake ninja-build pkg-config
      libgtest-dev libgmock-dev
      qt6-base-dev qt6-base-dev-tools libgl-dev
      libjpeg-turbo-progs giflib-tools gifsicle python3-pil libimage-exiftool-perl acl attr strace
      clang libclang-rt-14-dev
      xvfb xauth fonts-dejavu-core
      librsvg2-bin help2man man-db file dpkg-dev
      desktop-file-utils appstream
      qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
      openbox trayer xdotool wmctrl x11-utils
      g++-mingw-w64-x86-64-posix googletest wine wine64)
bench=(hyperfine time jhead exiv2)

wanted=("${base[@]}")
[ "${1:-}" = bench ] && wanted+=("${bench[@]}")

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
