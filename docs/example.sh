#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/example.png: a three-column file split by datafan, both output
# files plotted against the axis. Needs gnuplot; run from the repository
# root after building (build/datafan).
set -euo pipefail
root=$(pwd)
work=$(mktemp -d)
cd "$work"
awk 'BEGIN { for (i = 0; i <= 400; i++) { t = i * 0.05
  printf "%.2f %.6f %.6f\n", t, exp(-t / 6) * sin(2 * t), exp(-t / 6) * cos(2 * t) * 0.5 + 0.1 * t / 20 } }' > wave.txt
printf 'wave.txt wave\n' | "$root/build/datafan" > /dev/null
gnuplot -e "set terminal png size 720,360; set output '$root/docs/example.png';
  set title 'datafan: wave.txt split into wave.1 and wave.2'; set xlabel 'column 1 (axis)'; set grid;
  plot 'wave.1' using 1:2 with lines lw 2 title 'wave.1 (column 2)',
       'wave.2' using 1:2 with lines lw 2 title 'wave.2 (column 3)'"
rm -rf "$work"
