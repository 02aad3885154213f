#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what building datafan needs and this machine lacks, from
# Debian's or Ubuntu's packages; does nothing when all is there.
#
#   ./setup.sh        the build: cmake, g++, make, pkg-config, libedit-dev
#   ./setup.sh test   the build and the tests (adds libgtest-dev)
set -e
need=""
has() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
for p in cmake g++ make pkg-config libedit-dev; do
  has "$p" || need="$need $p"
done
if [ "$1" = test ]; then
  has libgtest-dev || need="$need libgtest-dev"
fi
[ -z "$need" ] && exit 0
echo "setup.sh: installing$need"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $need
