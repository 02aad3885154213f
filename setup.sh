#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what building datafan needs and this machine lacks, from
# Debian's or Ubuntu's packages; does nothing when all is there.
#
#   ./setup.sh          the build: cmake, g++, make, pkg-config, libedit-dev
#   ./setup.sh test     the build and the tests (adds libgtest-dev, and xz-utils
#                       and GNU parallel for the README's recipes)
#   ./setup.sh windows  the tests and the Windows cross build: mingw-w64
#                       (POSIX threads), wine to run it, GoogleTest's sources
#   ./setup.sh aarch64  the tests and the aarch64 Linux cross build:
#                       Debian's cross compiler, qemu-user, GoogleTest's sources
#   ./setup.sh clang    the tests with clang, and its sanitizer and fuzzer
#                       runtimes
#   ./setup.sh libc++   the tests with clang and LLVM's C++ library
set -e
need=""
has() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
want="cmake g++ make pkg-config libedit-dev"
case "$1" in
  "") ;;
  test) want="$want libgtest-dev xz-utils parallel" ;;
  windows) want="$want libgtest-dev googletest g++-mingw-w64-x86-64-posix wine64 groff-base zip" ;;
  aarch64) want="$want libgtest-dev googletest g++-aarch64-linux-gnu qemu-user" ;;
  clang) want="$want libgtest-dev clang libclang-rt-14-dev" ;;
  libc++) want="$want libgtest-dev googletest clang libc++-dev libc++abi-dev" ;;
  *) echo "setup.sh: no such set: $1 (test, windows, aarch64, clang, libc++)" >&2; exit 2 ;;
esac
for p in $want; do
  has "$p" || need="$need $p"
done
[ -z "$need" ] && exit 0
echo "setup.sh: installing$need"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $need
