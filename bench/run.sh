#!/usr/bin/env bash
# The benchmark (make bench): times rizuvor-cli against the limit (a copy of
# every file beside itself, renamed over it) and against the peer tools, on
# fresh copies of each corpus before every timed run, in two places: a tmpfs
# and the disk the project sits on (there with the page cache written out
# before each run, so that the writeback a rename starts counts as it does
# for users). Measures the peak memory of rizuvor-cli. Prints a table of
# medians and ratios.
#
#   bench/run.sh RELEASE-BUILD-DIR
#
# BENCH_DIR picks the tmpfs (default: /dev/shm when it is one, else /tmp);
# BENCH_RUNS the timed runs of rizuvor-cli and the limit there (default 15),
# BENCH_DISK_RUNS on the disk (default 7), BENCH_PEER_RUNS those of each peer
# (default 5 and 3), BENCH_WINDOW_RUNS those of the window's list run and its
# command-line twin (default 2; the window is timed when its driver was built).
set -euo pipefail

build=$(realpath "${1:?usage: bench/run.sh RELEASE-BUILD-DIR}")
here=$(cd "$(dirname "$0")" && pwd)
shared_corpus=$here/../../shared/corpus
shared_camera=$here/../../shared/camera
cli=$build/src/cli/rizuvor-cli
limit=$build/bench/rizuvor-limit
gen=$build/bench/rizuvor-bench-corpus

for program in "$cli" "$limit" "$gen"; do
  [ -x "$program" ] || { echo "bench: $program is missing; build $build first" >&2; exit 1; }
done

if [ -z "${BENCH_DIR:-}" ]; then
  BENCH_DIR=/tmp
  [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && BENCH_DIR=/dev/shm
fi
work=$(mktemp -d "$BENCH_DIR/rizuvor-bench.XXXXXX")
disk=$(mktemp -d "$build/bench-disk.XXXXXX")
trap 'rm -rf "$work" "$disk"' EXIT
src=$work/corpus   # the corpora as made, never cleaned
mkdir -p "$src"

step() { printf '\n== %s\n' "$*" >&2; }

# --- corpora ---------------------------------------------------------------

step "making the corpora in $work"
base=$work/base
mkdir -p "$base"
# Pictures of sizes from a few KB to a few MB, and two thumbnails.
for k in $(seq 0 19); do
  w=$(awk -v k="$k" 'BEGIN { printf "%d", 96 * 1.22 ^ k / 8 * 8 }')
  "$gen" ppm "$w" $((w * 3 / 4)) $((20 + k)) | cjpeg -quality $((86 + k % 4 * 2)) -optimize >"$(printf '%s/photo%02d.jpg' "$base" "$k")"
done
"$gen" ppm 160 120 9 | cjpeg -quality 75 >"$base/thumb.jpg"
"$gen" ppm 160 120 12 | cjpeg -quality 90 >"$base/thumb2.jpg"
"$gen" ppm 128 96 10 | cjpeg -quality 80 >"$base/small.jpg"

# Photos as people keep them, a few folders deep: generated camera files of
# sizes drawn as real ones come, and the shared real camera files. The
# commands name them by their path from the corpus's top.
photos=Pictures/2026/07-14-trip
"$gen" photos "$src/photos/$photos" 300 1000 "$base/thumb.jpg" "$base/thumb2.jpg" -- "$base"/photo*.jpg
if [ -d "$shared_camera" ]; then
  find "$shared_camera" -maxdepth 1 -type f -iname '*.jp*g' -exec cp {} "$src/photos/$photos/" \;
else
  echo "bench: no shared camera files at $shared_camera; generated files only" >&2
fi
chmod -R u+w "$src/photos"

# The same files already clean.
cp -a "$src/photos" "$src/clean"
(cd "$src/clean" && "$cli" -- "$photos"/* >/dev/null 2>&1)

# GIFs with comment and XMP extensions: generated animations and the shared
# corpus's GIFs.
mkdir -p "$src/gif"
for i in $(seq 0 119); do
  "$gen" gif "$(printf '%s/gif/anim%03d.gif' "$src" "$i")" $((160 + i * 37 % 480)) $((120 + i * 53 % 360)) $((1 + i % 6)) "$i"
done
[ -d "$shared_corpus" ] && find "$shared_corpus" -maxdepth 1 -type f -iname '*.gif' -exec cp {} "$src/gif/" \;
chmod -R u+w "$src/gif"

# 20,000 small camera files in a tree of 200 folders.
"$gen" tree "$base/small.jpg" "$base/thumb.jpg" "$src/tree" 20000

# One camera JPEG of 1 GiB whose scan data is a hole, and one of about 100 KB.
mkdir -p "$src/memory"
"$gen" huge "$base/photo12.jpg" "$src/memory/huge.jpg" $((1 << 30))
"$gen" ppm 640 480 11 | cjpeg -quality 88 >"$base/hundred.jpg"
"$gen" camera "$base/hundred.jpg" "$base/thumb.jpg" "$src/memory/small.jpg" 1

size_of() { du -sh --apparent-size "$1" | cut -f1; }
count_of() { find "$1" -type f | wc -l; }
for corpus in photos clean gif tree; do
  printf '%-6s %6s files %8s\n' "$corpus" "$(count_of "$src/$corpus")" "$(size_of "$src/$corpus")" >&2
done

# --- timing ------------------------------------------------------------------

results=$work/results
mkdir -p "$results"

# Where a run happens: place (tmpfs or disk), the corpora there (src), the
# fresh copies the commands work on (run), and what the prepare step does
# after copying (flush: on the disk, write the page cache out).
place=tmpfs
run=$work/run
flush=true
mkdir -p "$run"

# time_corpus NAME RUNS ROUNDS COMMAND...: each COMMAND runs in a fresh copy
# of corpus NAME, RUNS times in all, spread over ROUNDS rounds in turn with
# the others, so that a slow spell of the machine falls on all of them.
time_corpus() {
  local name=$1 count=$2 rounds=$3 round json
  shift 3
  for ((round = 1; round <= rounds; round++)); do
    json=$results/$place-$name-$RANDOM-$round.json
    hyperfine --style basic --ignore-failure --warmup "${warmup:-1}" --runs $(((count + rounds - 1) / rounds)) \
      --prepare "rm -rf '$run/$name' && cp -a '$src/$name' '$run/$name' && $flush" \
      --export-json "$json" "$@" >&2
    # Every run's time, tagged with the place and corpus, the command, the
    # round and its place in the round.
    awk -v corpus="$place/$name" -v round="$round" '
      /"command":/ { split($0, q, "\""); command = q[4] }
      /"times":/ { inTimes = 1; next }
      inTimes && /]/ { inTimes = 0 }
      inTimes { gsub(/[ ,]/, ""); print corpus "\t" command "\t" $0 "\t" round "\t" (++k[command]) }' \
      "$json" >>"$results/times.tsv"
    # The mean processor time (user and system) of the round's runs.
    awk -v corpus="$place/$name" '
      /"command":/ { split($0, q, "\""); command = q[4] }
      /"user":|"system":/ { gsub(/[ ,]/, ""); split($0, v, ":"); cpu[command] += v[2] }
      END { for (c in cpu) print corpus "\t" c "\t" cpu[c] }' "$json" >>"$results/cpu.tsv"
  done
}

in_run() { printf 'cd %q && %s' "$run/$1" "$2"; }
cli_beside_peers="rizuvor-cli beside the peers"
limit_beside_peers="limit beside the peers"
keeping="rizuvor-cli --keep-orientation --keep-icc"
window=$build/bench/rizuvor-window-driver
printf '[QX]\nReport=1\n' >"$work/qx32.ini"

# Every corpus in the current place. One run of each command per round:
# every run of rizuvor-cli is timed next to one of the limit, and slow spells
# of the machine fall on both alike.
time_place() {
  local runs=$1 peer_runs=$2 tree_runs=$3 tree_warmup=$4
  step "$place: photos with metadata"
  # With both keep options too (the EXIF looked through for the orientation,
  # the ICC chunks copied), in the same rounds as the plain runs.
  time_corpus photos "$runs" "$runs" -n limit "$(in_run photos "$limit $photos/*")" \
    -n rizuvor-cli "$(in_run photos "$cli $photos/* >/dev/null")" \
    -n "$keeping" "$(in_run photos "$cli --keep-orientation --keep-icc $photos/* >/dev/null")"
  # The peers run in rounds too, each round with runs of rizuvor-cli and of
  # the limit of its own: peer / limit is the most a cleaner that writes a
  # complete copy could reach against that peer.
  time_corpus photos "$peer_runs" "$peer_runs" -n "$cli_beside_peers" "$(in_run photos "$cli $photos/* >/dev/null")" \
    -n "$limit_beside_peers" "$(in_run photos "$limit $photos/*")" \
    -n jhead "$(in_run photos "jhead -q -purejpg $photos/* >/dev/null")" \
    -n exiv2 "$(in_run photos "exiv2 rm $photos/*")" \
    -n exiftool "$(in_run photos "exiftool -q -q -all= -overwrite_original $photos/*")"

  step "$place: the same photos already clean"
  time_corpus clean "$runs" "$runs" -n limit "$(in_run clean "$limit $photos/*")" \
    -n rizuvor-cli "$(in_run clean "$cli $photos/* >/dev/null")"

  step "$place: the photos with --sync"
  time_corpus photos "$sync_runs" "$sync_runs" -n "limit --sync" "$(in_run photos "$limit --sync $photos/*")" \
    -n "rizuvor-cli --sync" "$(in_run photos "$cli --sync $photos/* >/dev/null")"

  step "$place: GIFs with comments and XMP"
  time_corpus gif "$runs" "$runs" -n limit "$(in_run gif "$limit *.gif")" -n rizuvor-cli "$(in_run gif "$cli *.gif >/dev/null")"
  time_corpus gif "$peer_runs" "$peer_runs" -n "$cli_beside_peers" "$(in_run gif "$cli *.gif >/dev/null")" \
    -n "$limit_beside_peers" "$(in_run gif "$limit *.gif")" \
    -n gifsicle "$(in_run gif 'gifsicle -b --no-comments --no-extensions *.gif 2>/dev/null')"

  step "$place: 20,000 small files in a tree, walked"
  # Two rounds of a whole number of runs each.
  warmup=$tree_warmup time_corpus tree "$tree_runs" 2 -n limit "$(in_run tree "$limit .")" -n rizuvor-cli "$(in_run tree "$cli . >/dev/null")"

  if [ -x "$window" ]; then
    step "$place: the window's list run over the same 20,000 files, report on"
    local tree_files="$run/tree/d*/e*/*.JPG"
    # No warm-up: the page cache is warm from the walk, and the window is slow.
    warmup=0 time_corpus tree "$window_runs" 1 \
      -n "rizuvor-cli list" "$(in_run tree "$cli --report $tree_files >/dev/null")" \
      -n window "$(in_run tree "QT_QPA_PLATFORM=offscreen $window '$work/qx32.ini' $tree_files >/dev/null 2>&1")"
  fi
}

runs=${BENCH_RUNS:-15}
disk_runs=${BENCH_DISK_RUNS:-7}
sync_runs=${BENCH_SYNC_RUNS:-3}
window_runs=${BENCH_WINDOW_RUNS:-2}
tmpfs_peer_runs=${BENCH_PEER_RUNS:-5}
disk_peer_runs=${BENCH_PEER_RUNS:-3}
tmpfs_tree_runs=$((((runs + 2) / 3 + 1) / 2 * 2))
# On the disk a run over the tree takes seconds, its writeback included.
disk_tree_runs=2

time_place "$runs" "$tmpfs_peer_runs" "$tmpfs_tree_runs" 1

disk_type=$(stat -f -c %T "$disk" | sed 's|ext2/ext3|ext4|')
step "copying the corpora to the project's disk ($disk_type)"
for corpus in photos clean gif tree; do
  cp -a "$src/$corpus" "$disk/$corpus"
done
place=disk src=$disk run=$disk/run flush="sync -f '$disk'"
mkdir -p "$run"
time_place "$disk_runs" "$disk_peer_runs" "$disk_tree_runs" 0
place=tmpfs src=$work/corpus run=$work/run

# --- memory ----------------------------------------------------------------

step "peak memory"
peak_kib() {
  rm -rf "$run/memory" && cp -a "$src/memory" "$run/memory"
  (cd "$run/memory" && /usr/bin/time -f %M -o "$results/peak" "$cli" "$1" >/dev/null 2>&1)
  cat "$results/peak"
}
huge_kib=$(peak_kib huge.jpg)
small_kib=$(peak_kib small.jpg)
small_size=$(stat -c %s "$src/memory/small.jpg")
rm -rf "$run/memory"

# --- table -----------------------------------------------------------------

middle() { sort -g | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'; }
median() { awk -F'\t' -v c="$1" -v n="$2" '$1 == c && $2 == n { print $3 }' "$results/times.tsv" | middle; }
# The median of the ratios of command a's runs to command b's runs timed
# next to them (same round, same place in it): a slow spell falls on both.
paired_ratio() {
  awk -F'\t' -v c="$1" -v a="$2" -v b="$3" '
    $1 == c && $2 == a { ta[$4 SUBSEP $5] = $3 }
    $1 == c && $2 == b { tb[$4 SUBSEP $5] = $3 }
    END { for (k in ta) if (k in tb) print ta[k] / tb[k] }' "$results/times.tsv" | middle |
    awk '{ printf "%.2f", $1 }'
}
cpu() { awk -F'\t' -v c="$1" -v n="$2" '$1 == c && $2 == n { s += $3; k++ } END { print s / k }' "$results/cpu.tsv"; }
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# cells CORPUS A B: A against B in both places: medians, the ratio and the
# ratio of CPU time, as three cells for each place.
cells() {
  local where
  for where in tmpfs disk; do
    printf ' %s %s ms, %s %s ms | %s | %s |' "$4" "$(ms "$(median "$where/$1" "$2")")" "$5" \
      "$(ms "$(median "$where/$1" "$3")")" "$(paired_ratio "$where/$1" "$2" "$3")" \
      "$(ratio "$(cpu "$where/$1" "$2")" "$(cpu "$where/$1" "$3")")"
  done
  echo
}

corpus_rows() {  # name, label, cli's name, limit's name, peers...
  local name=$1 label=$2 cli_name=$3 limit_name=$4
  shift 4
  printf '| %s (%s files, %s) | rizuvor-cli / limit |' "$label" "$(count_of "$src/$name")" "$(size_of "$src/$name")"
  cells "$name" "$cli_name" "$limit_name" rizuvor-cli limit
  for peer in "$@"; do
    printf '| | %s / rizuvor-cli |' "$peer"
    cells "$name" "$peer" "$cli_beside_peers" "$peer" rizuvor-cli
    printf '| | %s / limit, the ceiling of %s / rizuvor-cli |' "$peer" "$peer"
    cells "$name" "$peer" "$limit_beside_peers" "$peer" limit
  done
}

{
  echo
  echo "rizuvor benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores; corpora on a tmpfs and on the project's disk ($disk_type)"
  echo "(on the tmpfs $runs runs of rizuvor-cli and the limit, $tmpfs_tree_runs on the tree, $tmpfs_peer_runs of each peer;"
  echo " on the disk $disk_runs, $disk_tree_runs and $disk_peer_runs, each after the page cache was written out;"
  echo " $sync_runs with --sync, $window_runs of the window in each place;"
  echo " every ratio but that of CPU time: the median of the ratios of runs timed side by side, the peers'"
  echo " to runs of rizuvor-cli of their own; CPU time is user + system, a steadier figure where other"
  echo " work shares the machine)"
  echo
  echo "| corpus | figure | tmpfs: medians | tmpfs: ratio | tmpfs: ratio of CPU time | $disk_type: medians | $disk_type: ratio | $disk_type: ratio of CPU time |"
  echo '|---|---|---|---|---|---|---|---|'
  corpus_rows photos "photos with metadata, 3 folders deep" rizuvor-cli limit jhead exiv2 exiftool
  printf '| the same photos, --keep-orientation --keep-icc | rizuvor-cli / limit |'
  cells photos "$keeping" limit rizuvor-cli limit
  printf '| | with the options / without |'
  cells photos "$keeping" rizuvor-cli "with the options" without
  corpus_rows clean "the same photos already clean" rizuvor-cli limit
  corpus_rows photos "the photos with --sync, against the limit with the same flushes" "rizuvor-cli --sync" "limit --sync"
  corpus_rows gif "GIFs with comments and XMP" rizuvor-cli limit gifsicle
  corpus_rows tree "small files in a tree, walked" rizuvor-cli limit
  if [ -x "$window" ]; then
    printf '| the same files as a list, report on | window / rizuvor-cli |'
    cells tree window "rizuvor-cli list" window rizuvor-cli
  fi
  printf '| one 1 GiB JPEG | peak resident memory | %s MiB | | | | | |\n' "$(awk -v k="$huge_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
  printf '| one %s KB JPEG | peak resident memory | %s MiB | | | | | |\n' "$((small_size / 1000))" \
    "$(awk -v k="$small_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
}
