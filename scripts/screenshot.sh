#!/usr/bin/env bash
# Renders each of the window's three pages into a PNG file under a virtual
# X server: scripts/screenshot.sh BUILDDIR [OUTDIR]. The processing page
# shows the report of a run over copies of the test corpus; then come the
# error box and the window after a run that ended on an error.
set -euo pipefail

build=$(realpath "${1:?usage: scripts/screenshot.sh BUILDDIR [OUTDIR]}")
out=$(realpath -m "${2:-$build/screenshots}")
here=$(cd "$(dirname "$0")/.." && pwd)
corpus="$here/../shared/corpus"

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Three files first, then the corpus's other pictures: more report lines
# than the pane holds, so the picture shows that the summary comes into view.
files=()
for name in app13.jpg comment_after_only_frame.gif chi.gif $(cd "$corpus" && ls | grep -iE '\.(jpe?g|gif)$' | head -40); do
  if [ -f "$corpus/$name" ] && [ ! -e "$work/$name" ]; then
    cp "$corpus/$name" "$work/"
    chmod u+w "$work/$name"
    files+=("$work/$name")
  fi
done

cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
  "$build/src/app/rizuvor-screenshot" "$out" "${files[@]}"
