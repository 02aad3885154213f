#!/bin/bash
# SPDX-License-Identifier: MIT
# The bash completion's answers to a few partial command lines.
#   completion.sh docs/datafan.bash-completion
set -u
source "$1"
cd "$(mktemp -d)" && trap 'rm -rf "$PWD"' EXIT
touch -- data.txt "my data.txt" -q.txt
fail=0
expect() {  # words... = "answer"
  local want=${*: -1}
  COMP_WORDS=("${@:1:$#-1}")
  COMP_CWORD=$(($# - 2))
  COMPREPLY=()
  _datafan
  local got="${COMPREPLY[*]}"
  if [[ $got != "$want" ]]; then
    echo "FAIL: ${COMP_WORDS[*]} -> '$got', want '$want'"
    fail=1
  fi
}
expect datafan --d "--double"
expect datafan -d --q "--quiet"
expect datafan --c "--columns"
expect datafan -n 7 "7 70 71 72 73 74 75 76 77 78 79"
expect datafan --columns 2 "2 20 21 22 23 24 25 26 27 28 29"
expect datafan da "data.txt"
expect datafan -q "my" "my data.txt"
expect datafan -- -q "-q.txt"
exit $fail
