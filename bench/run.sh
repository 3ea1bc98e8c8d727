#!/usr/bin/env bash
# The benchmark (make bench): times rizuvor-cli against the limit (a copy of
# every file beside itself, renamed over it) and against the peer tools, on
# fresh copies of each corpus before every timed run, and measures the peak
# memory of rizuvor-cli. Prints a table of medians and ratios.
#
#   bench/run.sh RELEASE-BUILD-DIR
#
# BENCH_DIR picks where the corpora are made (default: /dev/shm when it is a
# tmpfs, else /tmp); BENCH_RUNS the timed runs of rizuvor-cli and the limit
# (default 15), BENCH_PEER_RUNS those of each peer (default 5),
# BENCH_WINDOW_RUNS those of the window's list run and its command-line twin
# (default 2; the window is timed when its driver was built).
set -euo pipefail

build=$(realpath "${1:?usage: bench/run.sh RELEASE-BUILD-DIR}")
here=$(cd "$(dirname "$0")" && pwd)
shared_corpus=$here/../../shared/corpus
cli=$build/src/cli/rizuvor-cli
limit=$build/bench/rizuvor-limit
gen=$build/bench/rizuvor-bench-corpus
runs=${BENCH_RUNS:-15}
peer_runs=${BENCH_PEER_RUNS:-5}

for program in "$cli" "$limit" "$gen"; do
  [ -x "$program" ] || { echo "bench: $program is missing; build $build first" >&2; exit 1; }
done

if [ -z "${BENCH_DIR:-}" ]; then
  BENCH_DIR=/tmp
  [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && BENCH_DIR=/dev/shm
fi
work=$(mktemp -d "$BENCH_DIR/rizuvor-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/corpus   # the corpora as made, never cleaned
run=$work/run      # the fresh copy each timed run works on
mkdir -p "$src" "$run"

step() { printf '\n== %s\n' "$*" >&2; }

# --- corpora ---------------------------------------------------------------

step "making the corpora in $work"
base=$work/base
mkdir -p "$base"
# Camera-sized pictures of a few sizes and qualities, and a thumbnail.
bases=(1024:768:90 1280:960:85 1600:1200:85 2048:1536:80)
for i in "${!bases[@]}"; do
  IFS=: read -r w h q <<<"${bases[$i]}"
  "$gen" ppm "$w" "$h" "$((i + 1))" | cjpeg -quality "$q" -optimize >"$base/photo$i.jpg"
done
"$gen" ppm 160 120 9 | cjpeg -quality 75 >"$base/thumb.jpg"
"$gen" ppm 128 96 10 | cjpeg -quality 80 >"$base/small.jpg"

# JPEGs with metadata: generated camera files and the shared corpus's JPEGs.
mkdir -p "$src/jpeg"
for i in $(seq 0 299); do
  "$gen" camera "$base/photo$((i % ${#bases[@]})).jpg" "$base/thumb.jpg" "$(printf '%s/jpeg/DSC%04d.jpg' "$src" "$i")" "$i"
done
if [ -d "$shared_corpus" ]; then
  find "$shared_corpus" -maxdepth 1 -type f -iname '*.jp*g' -exec cp {} "$src/jpeg/" \;
else
  echo "bench: no shared corpus at $shared_corpus; generated files only" >&2
fi
chmod -R u+w "$src/jpeg"

# The same files already clean.
cp -a "$src/jpeg" "$src/clean"
(cd "$src/clean" && "$cli" -- *.jpg >/dev/null 2>&1)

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
"$gen" huge "$base/photo3.jpg" "$src/memory/huge.jpg" $((1 << 30))
"$gen" ppm 640 480 11 | cjpeg -quality 88 >"$base/hundred.jpg"
"$gen" camera "$base/hundred.jpg" "$base/thumb.jpg" "$src/memory/small.jpg" 1

size_of() { du -sh --apparent-size "$1" | cut -f1; }
count_of() { find "$1" -type f | wc -l; }
for corpus in jpeg clean gif tree; do
  printf '%-6s %6s files %8s\n' "$corpus" "$(count_of "$src/$corpus")" "$(size_of "$src/$corpus")" >&2
done

# --- timing ------------------------------------------------------------------

results=$work/results
mkdir -p "$results"

# time_corpus NAME RUNS ROUNDS COMMAND...: each COMMAND runs in a fresh copy
# of corpus NAME, RUNS times in all, spread over ROUNDS rounds in turn with
# the others, so that a slow spell of the machine falls on all of them.
time_corpus() {
  local name=$1 count=$2 rounds=$3 round json
  shift 3
  for ((round = 1; round <= rounds; round++)); do
    json=$results/$name-$RANDOM-$round.json
    hyperfine --style basic --ignore-failure --warmup "${warmup:-1}" --runs $(((count + rounds - 1) / rounds)) \
      --prepare "rm -rf '$run/$name' && cp -a '$src/$name' '$run/$name'" \
      --export-json "$json" "$@" >&2
    # Every run's time, tagged with the corpus, the command, the round and
    # its place in the round.
    awk -v corpus="$name" -v round="$round" '
      /"command":/ { split($0, q, "\""); command = q[4] }
      /"times":/ { inTimes = 1; next }
      inTimes && /]/ { inTimes = 0 }
      inTimes { gsub(/[ ,]/, ""); print corpus "\t" command "\t" $0 "\t" round "\t" (++k[command]) }' \
      "$json" >>"$results/times.tsv"
    # The mean processor time (user and system) of the round's runs.
    awk -v corpus="$name" '
      /"command":/ { split($0, q, "\""); command = q[4] }
      /"user":|"system":/ { gsub(/[ ,]/, ""); split($0, v, ":"); cpu[command] += v[2] }
      END { for (c in cpu) print corpus "\t" c "\t" cpu[c] }' "$json" >>"$results/cpu.tsv"
  done
}

in_run() { printf 'cd %q && %s' "$run/$1" "$2"; }
cli_beside_peers="rizuvor-cli beside the peers"
limit_beside_peers="limit beside the peers"

# One run of each command per round: every run of rizuvor-cli is timed next
# to one of the limit, and slow spells of the machine fall on both alike.
step "JPEGs with metadata"
# With both keep options: the EXIF looked through for the orientation, the
# ICC chunks copied; timed in the same rounds as the plain runs.
keeping="rizuvor-cli --keep-orientation --keep-icc"
time_corpus jpeg "$runs" "$runs" -n limit "$(in_run jpeg "$limit *.jpg")" -n rizuvor-cli "$(in_run jpeg "$cli *.jpg >/dev/null")" \
  -n "$keeping" "$(in_run jpeg "$cli --keep-orientation --keep-icc *.jpg >/dev/null")"
# The peers run in rounds too, each round with runs of rizuvor-cli and of the
# limit of its own: peer / limit is the most a cleaner that writes a complete
# copy could reach against that peer.
time_corpus jpeg "$peer_runs" "$peer_runs" -n "$cli_beside_peers" "$(in_run jpeg "$cli *.jpg >/dev/null")" \
  -n "$limit_beside_peers" "$(in_run jpeg "$limit *.jpg")" \
  -n jhead "$(in_run jpeg 'jhead -q -purejpg *.jpg >/dev/null')" \
  -n exiv2 "$(in_run jpeg 'exiv2 rm *.jpg')" \
  -n exiftool "$(in_run jpeg 'exiftool -q -q -all= -overwrite_original *.jpg')"

step "the same JPEGs already clean"
time_corpus clean "$runs" "$runs" -n limit "$(in_run clean "$limit *.jpg")" -n rizuvor-cli "$(in_run clean "$cli *.jpg >/dev/null")"

step "GIFs with comments and XMP"
time_corpus gif "$runs" "$runs" -n limit "$(in_run gif "$limit *.gif")" -n rizuvor-cli "$(in_run gif "$cli *.gif >/dev/null")"
time_corpus gif "$peer_runs" "$peer_runs" -n "$cli_beside_peers" "$(in_run gif "$cli *.gif >/dev/null")" \
  -n "$limit_beside_peers" "$(in_run gif "$limit *.gif")" \
  -n gifsicle "$(in_run gif 'gifsicle -b --no-comments --no-extensions *.gif 2>/dev/null')"

step "20,000 small files in a tree, walked"
# Two rounds of a whole number of runs each.
tree_runs=$((((runs + 2) / 3 + 1) / 2 * 2))
time_corpus tree "$tree_runs" 2 -n limit "$(in_run tree "$limit .")" -n rizuvor-cli "$(in_run tree "$cli . >/dev/null")"

step "the same JPEGs with --sync, on the project's disk"
# Flushing costs what the disk takes to write; on tmpfs it would cost nothing.
disk=$(mktemp -d "$build/bench-disk.XXXXXX")
trap 'rm -rf "$work" "$disk"' EXIT
mkdir "$disk/run"
cp -a "$src/jpeg" "$disk/synced"
sync_runs=${BENCH_SYNC_RUNS:-3}
src=$disk run=$disk/run time_corpus synced "$sync_runs" "$sync_runs" \
  -n limit "$(run=$disk/run in_run synced "$limit --sync *.jpg")" \
  -n rizuvor-cli "$(run=$disk/run in_run synced "$cli --sync *.jpg >/dev/null")"

window=$build/bench/rizuvor-window-driver
window_runs=${BENCH_WINDOW_RUNS:-2}
if [ -x "$window" ]; then
  step "the window's list run over the same 20,000 files, report on"
  printf '[QX]\nReport=1\n' >"$work/qx32.ini"
  tree_files="$run/tree/d*/e*/*.JPG"
  # No warm-up: the page cache is warm from the walk, and the window is slow.
  warmup=0 time_corpus tree "$window_runs" 1 \
    -n "rizuvor-cli list" "$(in_run tree "$cli --report $tree_files >/dev/null")" \
    -n window "$(in_run tree "QT_QPA_PLATFORM=offscreen $window '$work/qx32.ini' $tree_files >/dev/null 2>&1")"
fi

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
# next to them (same round, same place): a slow spell falls on both.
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


corpus_rows() {  # name, label, peers...
  local name=$1 label=$2 cli_median limit_median
  shift 2
  cli_median=$(median "$name" rizuvor-cli)
  limit_median=$(median "$name" limit)
  printf '| %s (%s files, %s) | rizuvor-cli %s ms, limit %s ms | rizuvor-cli / limit | %s | %s |\n' \
    "$label" "$(count_of "$src/$name")" "$(size_of "$src/$name")" \
    "$(ms "$cli_median")" "$(ms "$limit_median")" "$(paired_ratio "$name" rizuvor-cli limit)" \
    "$(ratio "$(cpu "$name" rizuvor-cli)" "$(cpu "$name" limit)")"
  for peer in "$@"; do
    local peer_median
    peer_median=$(median "$name" "$peer")
    printf '| | %s %s ms | %s / rizuvor-cli | %s | %s |\n' "$peer" "$(ms "$peer_median")" "$peer" \
      "$(paired_ratio "$name" "$peer" "$cli_beside_peers")" \
      "$(ratio "$(cpu "$name" "$peer")" "$(cpu "$name" "$cli_beside_peers")")"
    printf '| | | %s / limit, the ceiling of %s / rizuvor-cli | %s | %s |\n' "$peer" "$peer" \
      "$(paired_ratio "$name" "$peer" "$limit_beside_peers")" \
      "$(ratio "$(cpu "$name" "$peer")" "$(cpu "$name" "$limit_beside_peers")")"
  done
}

{
  echo
  echo "rizuvor benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, corpora on $(stat -f -c %T "$work")"
  echo "(medians of $runs runs for rizuvor-cli and the limit, $tree_runs on the tree, $peer_runs for each peer;"
  echo " every ratio but that of CPU time: the median of the ratios of runs timed side by side, the peers'"
  echo " to runs of rizuvor-cli of their own;"
  echo " CPU time is user + system, a steadier figure where other work shares the machine)"
  echo
  echo '| corpus | medians | figure | ratio | ratio of CPU time |'
  echo '|---|---|---|---|---|'
  corpus_rows jpeg "JPEGs with metadata" jhead exiv2 exiftool
  printf '| the same, --keep-orientation --keep-icc | rizuvor-cli %s ms, limit %s ms | rizuvor-cli / limit | %s | %s |\n' \
    "$(ms "$(median jpeg "$keeping")")" "$(ms "$(median jpeg limit)")" "$(paired_ratio jpeg "$keeping" limit)" \
    "$(ratio "$(cpu jpeg "$keeping")" "$(cpu jpeg limit)")"
  corpus_rows clean "the same JPEGs already clean"
  corpus_rows gif "GIFs with comments and XMP" gifsicle
  corpus_rows tree "small files in a tree, walked"
  src=$disk corpus_rows synced "the JPEGs with metadata, --sync, on $(stat -f -c %T "$disk")"
  if [ -x "$window" ]; then
    list_cli=$(median tree "rizuvor-cli list")
    list_window=$(median tree window)
    printf '| the same files as a list, report on | rizuvor-cli %s ms, window %s ms | window / rizuvor-cli | %s | %s |\n' \
      "$(ms "$list_cli")" "$(ms "$list_window")" "$(paired_ratio tree window "rizuvor-cli list")" \
      "$(ratio "$(cpu tree window)" "$(cpu tree "rizuvor-cli list")")"
  fi
  printf '| one 1 GiB JPEG | | peak resident memory | %s MiB | |\n' "$(awk -v k="$huge_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
  printf '| one %s KB JPEG | | peak resident memory | %s MiB | |\n' "$((small_size / 1000))" \
    "$(awk -v k="$small_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
}
