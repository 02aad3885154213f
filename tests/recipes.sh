#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every command of README.md's Recipes section, as written, on data
# prepared for it, and checks that each run wrote the files that the same
# data give when clean.
#
#   recipes.sh README.md DIR    DIR holds the datafan under test
set -eu
readme=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
PATH="$(cd "$2" && pwd):$PATH"
export PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The clean data and what they give; then the same data as tools and
# people leave them.
printf '1 2.5 -3\n2 3.5 -4e-2\n3 4.5 7\n4 1e3 -0.5\n' > clean.txt
datafan -q clean.txt ref
{ echo "time x y"; cat clean.txt; } > header.txt
{ echo "# run 7"; head -n 2 clean.txt; echo "# a note"; tail -n +3 clean.txt; } > commented.txt
{ printf '\357\273\277'; cat clean.txt; } > bom.txt
sed 's/ /,/g' clean.txt > commas.csv
gzip -c clean.txt > data.txt.gz
xz -c clean.txt > data.txt.xz
for f in run1.txt run2.txt run3.txt "run 4.txt"; do cp clean.txt "$f"; done
ls > .before

recipes=$(sed -n '/^## Recipes/,/^## [^R]/p' "$readme" | sed -n 's/^    //p')
[ -n "$recipes" ] || { echo "no recipes found in $readme"; exit 1; }
fail=0
n=0
printf '%s\n' "$recipes" > .recipes
while IFS= read -r cmd; do
  case $cmd in
    parallel*)
      if ! command -v parallel > /dev/null; then
        echo "SKIP (GNU parallel is not installed): $cmd"
        continue
      fi ;;
  esac
  n=$((n + 1))
  if ! sh -c "$cmd" > .console 2>&1 < /dev/null; then
    echo "FAIL (status): $cmd"; cat .console; fail=1; continue
  fi
  # Every new file is an output file: NAME.1 or NAME.2, as clean data give.
  made=0
  ls | grep -vxF -f .before > .new || true
  while IFS= read -r f; do
    case $f in
      *.1) k=1 ;;
      *.2) k=2 ;;
      *) echo "FAIL (unexpected file $f): $cmd"; fail=1; continue ;;
    esac
    if cmp -s "$f" "ref.$k"; then made=$((made + 1)); else echo "FAIL ($f differs): $cmd"; fail=1; fi
    rm -f "./$f"
  done < .new
  if [ "$made" -lt 2 ]; then echo "FAIL (only $made files): $cmd"; fail=1; fi
  echo "ok ($made files): $cmd"
done < .recipes
[ "$n" -ge 7 ] || { echo "only $n recipes ran"; fail=1; }
exit $fail
