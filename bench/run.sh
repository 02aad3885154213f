#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Throughput: datafan against the plain stdio way on the same input.
#
#   bench/run.sh [ROWS] [COLS] [RUNS]     (default 1000000 5 5)
#
# Builds both, generates the input once, runs them alternately, prints the
# median wall times, the median ratio baseline/datafan and datafan's peak
# resident size.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x /usr/bin/time ] || { echo "bench/run.sh needs GNU time: apt-get install time" >&2; exit 1; }
rows=${1:-1000000}
cols=${2:-5}
runs=${3:-5}

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDATAFAN_TESTS=OFF -DDATAFAN_BENCH=ON >/dev/null
cmake --build build-bench -j2 >/dev/null
cc -O2 -o build-bench/baseline bench/baseline.c

data=bench/data
mkdir -p "$data"
in=$data/in_${rows}x${cols}.txt
[ -f "$in" ] || build-bench/bench/gen "$rows" "$cols" > "$in"
echo "input: $in, $(stat -c %s "$in") bytes"

exe=$(pwd)/build-bench/datafan
base=$(pwd)/build-bench/baseline
tdat=() tbase=() rss=()
for ((i = 0; i < runs; i++)); do
  rm -f "$data"/o.* "$data"/b.*
  t=$( { /usr/bin/time -f '%e %M' "$exe" < <(printf '%s %s\n' "$in" "$data/o") > /dev/null; } 2>&1 | tail -1)
  tdat+=("${t% *}") rss+=("${t#* }")
  t=$( { /usr/bin/time -f '%e %M' "$base" < <(printf '%s %s\n' "$in" "$data/b") > /dev/null; } 2>&1 | tail -1)
  tbase+=("${t% *}")
  echo "run $i: datafan ${tdat[-1]} s, baseline ${tbase[-1]} s"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
md=$(median "${tdat[@]}")
mb=$(median "${tbase[@]}")
rs=$(median "${rss[@]}")
ratios=()
for ((i = 0; i < runs; i++)); do ratios+=("$(awk -v b="${tbase[i]}" -v d="${tdat[i]}" 'BEGIN {printf "%.2f", b / (d > 0 ? d : 0.005)}')"); done
echo "median datafan:  $md s"
echo "median baseline: $mb s"
echo "median ratio baseline/datafan: $(median "${ratios[@]}")x"
echo "datafan peak resident size: $rs KiB"
rm -f "$data"/o.* "$data"/b.*
