#!/usr/bin/env bash
# rizuvor-cli.exe under Wine, judged by the Linux rizuvor-cli: the same
# report lines, messages, exit codes and cleaned bytes on copies of the
# corpus; read-only files refused, hidden and system ones kept so (read
# back with Wine's own attrib); a path of more than 300 characters, Cyrillic
# names, two runs in one folder at once, hidden and system folders not
# walked into. Run by run.sh in its Wine prefix.
# Usage: tests/windows/cli_test.sh RIZUVOR_CLI_EXE LINUX_RIZUVOR_CLI
#
# Not shown here, for Wine cannot show them: links and junctions in a walk
# (Wine's cmd makes no junction and shows a Unix link as the folder or file
# it leads to), and Ctrl-C (Wine gives a program started from a script no
# console to send it to).
set -uo pipefail

exe=$(realpath "$1")
cli=$(realpath "$2")
corpus=$(realpath "$(dirname "$(realpath "$0")")/../../../shared/corpus")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A fresh prefix shows the Unix root as drive Z:.
windowsPath() {
  local path=$1
  printf 'Z:%s' "${path//\//\\}"
}

# attrib WORDS...: runs Wine's attrib once for each group of words between
# two ";", all in one start of cmd (a start costs a second or more). Wine's
# attrib takes a quoted path for part of the name: the paths here have no
# spaces.
attrib() {
  local commands="" command=""
  for word in "$@" ";"; do
    if [ "$word" = ";" ]; then
      commands+="${commands:+ & }attrib$command"
      command=""
    else
      command+=" $word"
    fi
  done
  wine cmd /c "$commands" | tr -d '\r'
}

# Copies of corpus files, writable.
copyCorpus() {
  local to=$1; shift
  mkdir -p "$to"
  if [ $# -eq 0 ]; then cp "$corpus"/*.jpg "$corpus"/*.gif "$to"; else for name in "$@"; do cp "$corpus/$name" "$to"; done; fi
  chmod -R u+w "$to"
}

# runBoth NAME DIR ARGS...: runs both programs in copies DIR/linux and
# DIR/windows of one tree, each with its copy as the working directory, and
# answers whether they said the same in the same words (paths given as
# absolute ones compared without their folder) and left the same bytes.
runBoth() {
  local name=$1 dir=$2; shift 2
  local args=("$@")
  cp -a "$dir/linux" "$dir/windows"
  (cd "$dir/linux" && "$cli" "${args[@]//@/$dir/linux/}" >"$dir/linux.out" 2>"$dir/linux.err")
  echo $? >"$dir/linux.rc"
  local prefix
  prefix=$(windowsPath "$dir/windows")\\
  (cd "$dir/windows" && wine "$exe" "${args[@]//@/$prefix}" >"$dir/windows.out" 2>"$dir/windows.err")
  echo $? >"$dir/windows.rc"
  for stream in out err; do
    # The walk's order is the file system's; Wine lists a folder in its own.
    sed "s|$dir/linux/||g" "$dir/linux.$stream" | sort >"$dir/linux.$stream.seen"
    # Paths in the windows' words: \ between folder and name.
    tr -d '\r' <"$dir/windows.$stream" | while IFS= read -r line; do printf '%s\n' "${line//"$prefix"/}"; done |
      tr '\\' / | sort >"$dir/windows.$stream.seen"
    diff "$dir/linux.$stream.seen" "$dir/windows.$stream.seen" >"$dir/$stream.diff" ||
      fail "$name: standard $stream differs from Linux's: $(cat "$dir/$stream.diff")"
  done
  cmp -s "$dir/linux.rc" "$dir/windows.rc" ||
    fail "$name: exit code $(cat "$dir/windows.rc"), on Linux $(cat "$dir/linux.rc")"
  diff -r "$dir/linux" "$dir/windows" >/dev/null || fail "$name: the cleaned files differ from Linux's"
  [ -e "$dir/linux/\$.tmp" ] || [ -e "$dir/windows/\$.tmp" ] && fail "$name: a temporary copy was left"
}

# The whole corpus, walked. Paths with @ are absolute ones.
copyCorpus "$work/corpus/linux/pictures"
runBoth "corpus" "$work/corpus" --report @pictures
grep -q '^Del: ' "$work/corpus/windows.out" || fail "corpus: nothing was cleaned"

# The words and exit codes of the edges: help, a word it does not know, a
# named file that is not there, a dry run.
for case in "--help" "--no-such-option" "missing.jpg" "--dry-run --report @"; do
  copyCorpus "$work/edges/linux" exif_gps.jpg hopper.gif
  read -ra words <<<"$case"
  runBoth "$case" "$work/edges" "${words[@]}"
  rm -rf "$work/edges"
done

# With none of LC_ALL, LC_MESSAGES and LANG set, as on most Windows
# machines, the display language decides: Wine's is English when the Unix
# locale names none.
help=$(env -u LC_ALL -u LC_MESSAGES -u LANG wine "$exe" --help 2>/dev/null | head -1)
[[ $help == Usage:* ]] || fail "no locale set: the help is not the English one ($help)"

# Named files with the attributes Windows gives them: read-only is refused
# in the same words as a read-only file on Linux; hidden and system pass.
copyCorpus "$work/attributes/linux" exif_gps.jpg multiple_comments.gif iptc.jpg hopper.gif
(cd "$work/attributes/linux" && cp exif_gps.jpg hidden.jpg && cp exif_gps.jpg system.jpg &&
   cp multiple_comments.gif hidden-system.gif && cp iptc.jpg read-only.jpg && chmod a-w read-only.jpg)
runBoth "attributes (as on Linux)" "$work/attributes" --report hidden.jpg system.jpg hidden-system.gif read-only.jpg
# Again on Windows, this time with the attributes set.
windows=$work/attributes/set
copyCorpus "$windows" exif_gps.jpg multiple_comments.gif iptc.jpg hopper.gif
(cd "$windows" && mv exif_gps.jpg hidden.jpg && cp hidden.jpg system.jpg && mv multiple_comments.gif hidden-system.gif &&
   mv iptc.jpg read-only.jpg)
# Wine's attrib takes one flag a call.
attrib +h "$(windowsPath "$windows/hidden.jpg")" \; +s "$(windowsPath "$windows/system.jpg")" \; \
  +h "$(windowsPath "$windows/hidden-system.gif")" \; +s "$(windowsPath "$windows/hidden-system.gif")" \; \
  +r "$(windowsPath "$windows/read-only.jpg")" >/dev/null
(cd "$windows" && wine "$exe" --report hidden.jpg system.jpg hidden-system.gif read-only.jpg >"$work/attributes/set.out" \
   2>"$work/attributes/set.err")
rc=$?
[ $rc -eq 1 ] || fail "attributes: exit code $rc with a read-only file named, not 1"
tr -d '\r' <"$work/attributes/set.out" | diff "$work/attributes/linux.out" - >/dev/null ||
  fail "attributes: the report differs from Linux's: $(cat "$work/attributes/set.out")"
grep -q '^rizuvor-cli: skipped read-only.jpg: read-only' "$work/attributes/set.err" ||
  fail "attributes: the read-only file was not refused as read-only: $(cat "$work/attributes/set.err")"
for file in hidden.jpg system.jpg hidden-system.gif read-only.jpg; do
  cmp -s "$work/attributes/linux/$file" "$windows/$file" || fail "attributes: $file differs from Linux's"
done
# Each file's attribute letters (A, S, H, R) and name, as attrib shows them.
attrib "$(windowsPath "$windows")\\*" | sed -E 's/^(.{12}).*\\/\1/; s/ //g' | sort >"$work/attributes/kept"
printf '%s\n' ASHhidden-system.gif AHhidden.jpg ARread-only.jpg ASsystem.jpg Ahopper.gif | sort |
  diff - "$work/attributes/kept" >/dev/null ||
  fail "attributes: after cleaning: $(cat "$work/attributes/kept")"

# More than 300 characters, and Cyrillic names, in a walk and named.
deep=$(printf 'a%.0s' {1..100})/$(printf 'b%.0s' {1..100})/$(printf 'c%.0s' {1..100})
copyCorpus "$work/long/linux/$deep" exif_gps.jpg hopper.gif
runBoth "long path, walked" "$work/long" --report @
copyCorpus "$work/cyrillic/linux/Фотографии" exif_gps.jpg multiple_comments.gif
mv "$work/cyrillic/linux/Фотографии/exif_gps.jpg" "$work/cyrillic/linux/Фотографии/снимок.jpg"
runBoth "Cyrillic names, walked" "$work/cyrillic" --report @Фотографии
copyCorpus "$work/named/linux/$deep" exif_gps.jpg
copyCorpus "$work/named/linux/Фотографии" exif_gps.jpg
mv "$work/named/linux/Фотографии/exif_gps.jpg" "$work/named/linux/Фотографии/снимок.jpg"
[ $(( ${#work} + ${#deep} + 30 )) -gt 300 ] || fail "the long path is not long"
runBoth "long path and Cyrillic name, named" "$work/named" --report "@$deep/exif_gps.jpg" "@Фотографии/снимок.jpg"

# The walk does not go into hidden or system folders.
tree=$work/hidden
copyCorpus "$tree/shown" exif_gps.jpg
copyCorpus "$tree/hidden" exif_gps.jpg
copyCorpus "$tree/system" exif_gps.jpg
attrib +h "$(windowsPath "$tree/hidden")" \; +s "$(windowsPath "$tree/system")" >/dev/null
(cd "$tree" && wine "$exe" --report "$(windowsPath "$tree")" >"$work/hidden.out" 2>/dev/null)
[ "$(tr -d '\r' <"$work/hidden.out" | grep -c '^Del: ')" = 1 ] && grep -q 'shown.exif_gps.jpg' "$work/hidden.out" ||
  fail "hidden folders: the walk cleaned other than the shown folder's file: $(cat "$work/hidden.out")"
cmp -s "$corpus/exif_gps.jpg" "$tree/hidden/exif_gps.jpg" && cmp -s "$corpus/exif_gps.jpg" "$tree/system/exif_gps.jpg" ||
  fail "hidden folders: a file in a hidden or system folder was changed"

# Two runs in one folder at once take turns with its temporary copy.
shared=$work/shared
copyCorpus "$shared/first"
copyCorpus "$shared/second"
(cd "$shared" && wine "$exe" first >/dev/null 2>&1) &
one=$!
(cd "$shared" && wine "$exe" second >/dev/null 2>&1) &
two=$!
wait $one || fail "two runs: the first failed"
wait $two || fail "two runs: the second failed"
diff -r "$shared/first" "$work/corpus/linux/pictures" >/dev/null || fail "two runs: the first's files are not cleaned right"
diff -r "$shared/second" "$work/corpus/linux/pictures" >/dev/null || fail "two runs: the second's files are not cleaned right"
[ -e "$shared/\$.tmp" ] && fail "two runs: a temporary copy was left"

[ $failures -eq 0 ] && echo "cli_test: all cases passed"
exit $((failures > 0))
