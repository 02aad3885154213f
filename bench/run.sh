#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Throughput: datafan against the plain stdio way and against the I/O floor.
#
#   bench/run.sh [--level L] [--mix M] [--dir D] [ROWS] [COLS] [RUNS]   (default 1000000 5 9)
#
# --mix names bench/gen's mix of numbers (gen --list; default bench), or
# with "all" runs the whole rotation on each mix in turn and ends with the
# worst mix of each program: what a level is judged by.
# --level caps datafan's instruction-set level (DATAFAN_SIMD: avx512, avx2,
# sse2, none), or with "all" runs datafan at each level in the rotation, so
# that their ratios come from the same minutes of a shared machine; --dir
# holds the input and every output, for instance
# /dev/shm (tmpfs, where the disk's write-back does not hide the programs'
# own time) or a directory on disk (default bench/data).
#
# Builds datafan (release), the stdio baseline and the floor, generates the
# input once, then runs the three alternately RUNS times, each over the
# output files of its previous run, as users re-run. Prints the median
# wall times, the median ratios stdio/datafan and datafan/floor, datafan's
# peak resident size, and the micro-benchmarks: nanoseconds per number read
# (beside from_chars) and per value rendered (beside to_chars and snprintf).
# With UNHARDENED=1 a build without the hardening flags joins the rotation;
# with PORTABLE=1 the portable build (-DDATAFAN_PORTABLE=ON: no SSE2 paths,
# what ARM machines run), whose own ratio to stdio is printed; with
# DOUBLE=1 datafan -d (values kept in double precision), whose ratio to
# datafan is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x /usr/bin/time ] || { echo "bench/run.sh needs GNU time: apt-get install time" >&2; exit 1; }
level=""
mix=bench
data=bench/data
while [ $# -gt 0 ]; do
  case $1 in
    --level) level=$2; shift 2 ;;
    --mix) mix=$2; shift 2 ;;
    --dir) data=$2; shift 2 ;;
    *) break ;;
  esac
done
rows=${1:-1000000}
cols=${2:-5}
runs=${3:-9}
levels=()
if [ "$level" = all ]; then
  levels=(avx512 avx2 sse2 none)
elif [ -n "$level" ]; then
  export DATAFAN_SIMD=$level
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDATAFAN_TESTS=OFF -DDATAFAN_BENCH=ON >/dev/null
cmake --build build-bench -j2 >/dev/null
cc -O2 -o build-bench/baseline bench/baseline.c
cc -O2 -o build-bench/floor bench/floor.c
progs=(datafan stdio floor)
for l in "${levels[@]}"; do progs+=("datafan.$l"); done
if [ "${UNHARDENED:-0}" = 1 ]; then
  cmake -S . -B build-bench-soft -DCMAKE_BUILD_TYPE=Release -DDATAFAN_TESTS=OFF -DDATAFAN_HARDEN=OFF >/dev/null
  cmake --build build-bench-soft -j2 --target datafan >/dev/null
  progs+=(unhardened)
fi
if [ "${PORTABLE:-0}" = 1 ]; then
  cmake -S . -B build-bench-portable -DCMAKE_BUILD_TYPE=Release -DDATAFAN_TESTS=OFF -DDATAFAN_PORTABLE=ON >/dev/null
  cmake --build build-bench-portable -j2 --target datafan >/dev/null
  progs+=(portable)
fi

[ "${DOUBLE:-0}" = 1 ] && progs+=(double)

mkdir -p "$data"
mixes=("$mix")
[ "$mix" = all ] && mapfile -t mixes < <(build-bench/bench/gen --list)
inputs=()
declare -A worst worstmix
# One mix: its input, the rotation, the medians and ratios.
onemix() {
local m=$1
in=$data/in_${m}_${rows}x${cols}.txt
[ -f "$in" ] || build-bench/bench/gen --mix "$m" "$rows" "$cols" > "$in"
inputs+=("$in")
echo "input: $in, $(stat -c %s "$in") bytes; mix: $m; level: ${level:-best}"

# The floor writes as many bytes as datafan's files hold.
printf '%s %s\n' "$in" "$data/o" | build-bench/datafan > /dev/null
refs=()
for ((k = 1; k < cols; k++)); do cp "$data/o.$k" "$data/ref.$k"; refs+=("$data/ref.$k"); done

now() { date +%s%N; }
declare -gA times=()
rss=()
for ((i = 0; i < runs; i++)); do
  line="run $i:"
  for p in "${progs[@]}"; do
    t0=$(now)
    case $p in
      datafan) /usr/bin/time -f %M -o "$data/rss" build-bench/datafan < <(printf '%s %s\n' "$in" "$data/o") > /dev/null
               rss+=("$(cat "$data/rss")") ;;
      stdio) build-bench/baseline < <(printf '%s %s\n' "$in" "$data/b") > /dev/null ;;
      floor) build-bench/floor "$in" "$data/f" "${refs[@]}" ;;
      unhardened) build-bench-soft/datafan < <(printf '%s %s\n' "$in" "$data/u") > /dev/null ;;
      portable) build-bench-portable/datafan < <(printf '%s %s\n' "$in" "$data/o") > /dev/null ;;
      double) build-bench/datafan -q -d "$in" "$data/d" > /dev/null ;;
      datafan.*) DATAFAN_SIMD=${p#datafan.} build-bench/datafan < <(printf '%s %s\n' "$in" "$data/o") > /dev/null ;;
    esac
    t=$(( ($(now) - t0) / 1000000 ))
    times[$p]+="$t "
    line+=" $p ${t} ms"
  done
  echo "$line"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() {  # median over runs of a[i] / b[i]
  local -a a=(${times[$1]}) b=(${times[$2]}) r=()
  for ((i = 0; i < runs; i++)); do r+=("$(awk -v x="${a[i]}" -v y="${b[i]}" 'BEGIN {printf "%.3f", x / (y > 0 ? y : 1)}')"); done
  median "${r[@]}"
}
for p in "${progs[@]}"; do echo "median $p: $(median ${times[$p]}) ms"; done
echo "median ratio stdio/datafan: $(ratio stdio datafan)x"
for l in "${levels[@]}"; do echo "median ratio stdio/datafan at $l: $(ratio stdio "datafan.$l")x"; done
# The least ratio over the mixes, for each program measured against stdio.
for p in datafan "${levels[@]/#/datafan.}" $([ "${PORTABLE:-0}" = 1 ] && echo portable); do
  r=$(ratio stdio "$p")
  if [ -z "${worst[$p]:-}" ] || awk -v a="$r" -v b="${worst[$p]}" 'BEGIN {exit !(a < b)}'; then
    worst[$p]=$r
    worstmix[$p]=$m
  fi
done
echo "median ratio datafan/floor: $(ratio datafan floor)x"
[ "${UNHARDENED:-0}" = 1 ] && echo "median ratio datafan/unhardened: $(ratio datafan unhardened)x"
[ "${PORTABLE:-0}" = 1 ] && echo "median ratio stdio/datafan, portable build: $(ratio stdio portable)x"
[ "${DOUBLE:-0}" = 1 ] && echo "median ratio datafan -d/datafan: $(ratio double datafan)x"
echo "datafan peak resident size: $(median "${rss[@]}") KiB"
rm -f "$data"/o.* "$data"/d.* "$data"/b.* "$data"/f.* "$data"/u.* "$data"/ref.* "$data"/rss
}
for m in "${mixes[@]}"; do onemix "$m"; done
if [ ${#mixes[@]} -gt 1 ]; then
  echo "worst mix, stdio/datafan:"
  for p in datafan "${levels[@]/#/datafan.}" $([ "${PORTABLE:-0}" = 1 ] && echo portable); do
    echo "  $p: ${worst[$p]}x (${worstmix[$p]})"
  done
fi
build-bench/bench/read_bench "${inputs[@]}"
build-bench/bench/render_bench
