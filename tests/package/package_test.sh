#!/usr/bin/env bash
# Builds the Debian package from the build tree, installs it, uses the
# installed programs and removes it again.
#   package_test.sh BUILDDIR VERSION PICTURE
# As root with dpkg and no rizuvor package installed, the package goes into
# the system with dpkg -i and comes out with dpkg -r; otherwise it is
# unpacked into a scratch root, and the install and removal are skipped with
# a message.
set -euo pipefail

build=$1 version=$2 picture=$3
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v dpkg >/dev/null && command -v dpkg-deb >/dev/null || skip "dpkg is missing"

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/rizuvor_"$version"_*.deb 2>/dev/null) || fail "no rizuvor_${version}_<arch>.deb"
echo "built $(basename "$deb")"

# The control fields a package manager and a user see.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = rizuvor ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# Here-strings, not pipes: grep -q ends early, and under pipefail the
# writer's broken pipe would fail the test.
grep -q 'libqt6widgets6' <<<"$(field Depends)" || fail "Depends misses Qt: $(field Depends)"
grep -qi 'JPEG and GIF' <<<"$(field Description)" || fail "Description: $(field Description)"

# Where the programs run from: the system, or a scratch root.
root="$work/root"
system_install=false
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP system install: not root, unpacking into a scratch root"
elif grep -q 'ok installed' <<<"$(dpkg-query -W -f='${Status}' rizuvor 2>/dev/null)"; then
  echo "SKIP system install: a rizuvor package is installed already, unpacking into a scratch root"
else
  system_install=true
  root=""
fi

# dpkg waits for no one: another package manager run holds its lock for a while.
dpkg_locked() {
  for _ in $(seq 60); do
    "$@" >"$work/dpkg.log" 2>&1 && return 0
    grep -qi 'lock' "$work/dpkg.log" || { cat "$work/dpkg.log"; return 1; }
    sleep 2
  done
  cat "$work/dpkg.log"
  return 1
}

if $system_install; then
  dpkg_locked dpkg -i "$deb" || fail "dpkg -i"
  mapfile -t installed < <(dpkg -L rizuvor)
else
  dpkg-deb -x "$deb" "$root"
fi

grep -q '^License: MIT' "$root/usr/share/doc/rizuvor/copyright" || fail "the package names no licence"

cli="$root/usr/bin/rizuvor-cli"
[ "$("$cli" --version)" = "rizuvor-cli $version" ] || fail "--version says: $("$cli" --version)"

# The installed command line cleans a file, and the picture decodes as before.
mkdir "$work/pictures"
cp "$picture" "$work/pictures/a.jpg"
chmod u+w "$work/pictures/a.jpg"
djpeg -pnm "$work/pictures/a.jpg" >"$work/before.pnm"
(cd "$work/pictures" && "$cli" a.jpg >/dev/null 2>&1) || fail "rizuvor-cli could not clean a file"
[ "$(stat -c %s "$work/pictures/a.jpg")" -lt "$(stat -c %s "$picture")" ] || fail "nothing was removed"
djpeg -pnm "$work/pictures/a.jpg" | cmp -s - "$work/before.pnm" || fail "the picture changed"

# The installed window opens and stays open: it answers on its instance
# socket (its own runtime directory, so no other running window answers).
mkdir -m 700 "$work/runtime" "$work/config"
XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/rizuvor" >"$work/window.log" 2>&1 &
pid=$!
for _ in $(seq 50); do
  compgen -G "$work/runtime/rizuvor-*" >/dev/null && break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || { cat "$work/window.log"; fail "the window ended at once"; }
compgen -G "$work/runtime/rizuvor-*" >/dev/null || fail "the window never listened for a second start"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

if $system_install; then
  dpkg_locked dpkg -r rizuvor || fail "dpkg -r"
  status=$(dpkg-query -W -f='${Status}' rizuvor 2>/dev/null || true)
  [ -z "$status" ] || [[ $status == *not-installed ]] || fail "after dpkg -r: $status"
  for path in "${installed[@]}"; do
    # Folders shared with other packages stay; nothing of ours may.
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "left behind: $path"
  done
  [ ! -e /usr/bin/qx32.ini ] || fail "left behind: /usr/bin/qx32.ini"
  echo "installed with dpkg -i, used, removed with dpkg -r"
fi
echo "PASS"
