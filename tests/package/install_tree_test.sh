#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks what the desktop
# reads there: the menu entry, the AppStream metadata, the icons, the manual
# page and the licence.
#   install_tree_test.sh BUILDDIR APPID
set -euo pipefail

build=$1 id=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in rizuvor rizuvor-cli; do
  [ -x "$prefix/bin/$program" ] || fail "no bin/$program"
done

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=rizuvor %F' "$desktop" || fail "Exec line"
grep -qx 'MimeType=image/jpeg;image/gif;' "$desktop" || fail "MimeType line"
grep -qx "Icon=$id" "$desktop" || fail "Icon line"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"

# Every icon size is a PNG of that size, and the SVG is there for the rest.
for size in 16 32 48 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  grep -q "PNG image data, $size x $size" <<<"$(file -b "$png")" || fail "icon $size: $(file -b "$png")"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no SVG icon"

# The manual page renders without complaint and lists --version.
page="$prefix/share/man/man1/rizuvor-cli.1"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page warnings: $warnings"
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
grep -q -- '--version' <<<"$rendered" || fail "man page misses --version"
# English, whatever the locale of the build.
! LC_ALL=C.UTF-8 grep -qP '[\x{0400}-\x{04FF}]' "$page" || fail "man page is not English"

grep -q '^MIT License' "$prefix/share/doc/rizuvor/LICENSE" || fail "no licence"
[ -x "$prefix/share/doc/rizuvor/examples/rizuvor-clean-selection" ] || fail "file-manager script not executable"
echo "PASS"
