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
#
# Without apt-get, the build's and the tests' sets go through dnf (Fedora),
# zypper (openSUSE), pacman (Arch), apk (Alpine) or brew (Homebrew), under
# their own package names. The other sets need Debian's cross compilers and
# GoogleTest's sources in /usr/src/googletest: elsewhere setup.sh names
# them and fails, as it does on a machine with none of these tools.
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
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if ! command -v apt-get >/dev/null 2>&1; then
  tool=""
  for t in dnf zypper pacman apk brew; do
    if command -v $t >/dev/null 2>&1; then tool=$t; break; fi
  done
  if [ -z "$tool" ]; then
    echo "setup.sh: no apt-get, dnf, zypper, pacman, apk or brew here; install what these Debian packages hold: $want" >&2
    exit 1
  fi
  if [ -n "$1" ] && [ "$1" != test ]; then
    echo "setup.sh: the $1 set is Debian's or Ubuntu's alone (apt-get): $want" >&2
    exit 1
  fi
  # The build's packages, then the tests' (GoogleTest, xz, GNU parallel).
  # Homebrew takes the compiler and make from Xcode's command-line tools,
  # and leaves out libedit: macOS's own has no pkg-config file and
  # Homebrew's is not on pkg-config's path, so line editing is off there.
  case $tool in
    dnf) want="cmake gcc-c++ make pkgconf-pkg-config libedit-devel"; tests="gtest-devel xz parallel" ;;
    zypper) want="cmake gcc-c++ make pkg-config libedit-devel"; tests="gtest xz gnu_parallel" ;;
    pacman) want="cmake gcc make pkgconf libedit"; tests="gtest xz parallel" ;;
    apk) want="cmake g++ make pkgconf libedit-dev"; tests="gtest-dev xz parallel" ;;
    brew) want="cmake pkgconf"; tests="googletest xz parallel" ;;
  esac
  [ "$1" = test ] && want="$want $tests"
  for p in $want; do
    case $tool in
      dnf|zypper) rpm -q --quiet --whatprovides "$p" >/dev/null 2>&1 ;;
      pacman) pacman -T "$p" >/dev/null 2>&1 ;;
      apk) apk info -e "$p" >/dev/null 2>&1 ;;
      brew) brew list --versions "$p" >/dev/null 2>&1 ;;
    esac || need="$need $p"
  done
  [ -z "$need" ] && exit 0
  echo "setup.sh: installing$need"
  case $tool in
    dnf) $sudo dnf install -y $need ;;
    zypper) $sudo zypper --non-interactive install $need ;;
    pacman) $sudo pacman -S --needed --noconfirm $need ;;
    apk) $sudo apk add $need ;;
    brew) brew install $need ;;
  esac
  exit 0
fi

for p in $want; do
  has "$p" || need="$need $p"
done
[ -z "$need" ] && exit 0
echo "setup.sh: installing$need"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $need
