#!/bin/sh
# SPDX-License-Identifier: MIT
# setup.sh on each packaging system: a PATH that holds only stand-ins of
# the system's tools, which record how they are called; the install
# command that setup.sh runs must be the one that system takes, nothing
# is installed when the queries find every package, and the sets and
# systems it cannot serve fail with what to install.
#
#   sh setup_test.sh SETUP_SH
set -u
setup=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# stub NAME [QUERY_STATUS]: a tool that logs "NAME ARGS" when it installs;
# its queries (rpm, pacman -T, apk info, brew list, dpkg-query) log nothing
# and exit QUERY_STATUS (1, "not installed", unless given).
stub() {
  cat > "$bin/$1" <<STUB
#!/bin/sh
case "\$(basename "\$0") \${1:-}" in
  "rpm "*|"pacman -T"|"apk info"|"brew list"|"dpkg-query "*) exit ${2:-1} ;;
esac
echo "\${DEBIAN_FRONTEND:+DEBIAN_FRONTEND=\$DEBIAN_FRONTEND }\$(basename "\$0") \$*" >> "$dir/log"
[ "\$(basename "\$0")" = sudo ] && exec "\$@"
exit 0
STUB
  chmod +x "$bin/$1"
}

# expect NAME UID SET STATUS 'TOOLS' 'LOG': runs setup.sh SET as user UID with
# only TOOLS on the path; its exit status and the calls' log must match.
expect() {
  name=$1 uid=$2 set=$3 status=$4 tools=$5 want=$6
  bin=$dir/bin.$name
  mkdir -p "$bin"
  printf '#!/bin/sh\necho %s\n' "$uid" > "$bin/id"
  chmod +x "$bin/id"
  # What setup.sh's Debian path needs beside the stand-ins.
  for t in env grep basename; do ln -s "$(command -v $t)" "$bin/$t"; done
  for t in $tools; do stub $t; done
  : > "$dir/log"
  env -u DEBIAN_FRONTEND PATH="$bin" /bin/sh "$setup" $set > "$dir/out" 2>&1
  got=$?
  log=$(cat "$dir/log")
  if [ "$got" -ne "$status" ] || [ "$log" != "$want" ]; then
    echo "FAIL $name: status $got (want $status), calls:"
    echo "$log"
    echo "want:"
    echo "$want"
    echo "output:"
    cat "$dir/out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect apt-get 0 test 0 "apt-get dpkg-query" \
"apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake g++ make pkg-config libedit-dev libgtest-dev xz-utils parallel"
expect apt-get-sudo 1000 "" 0 "apt-get dpkg-query sudo" \
"sudo apt-get update -qq
apt-get update -qq
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake g++ make pkg-config libedit-dev
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cmake g++ make pkg-config libedit-dev"
expect dnf 0 test 0 "dnf rpm" \
"dnf install -y cmake gcc-c++ make pkgconf-pkg-config libedit-devel gtest-devel xz parallel"
expect dnf-sudo 1000 "" 0 "dnf rpm sudo" \
"sudo dnf install -y cmake gcc-c++ make pkgconf-pkg-config libedit-devel
dnf install -y cmake gcc-c++ make pkgconf-pkg-config libedit-devel"
expect zypper 0 test 0 "zypper rpm" \
"zypper --non-interactive install cmake gcc-c++ make pkg-config libedit-devel gtest xz gnu_parallel"
expect pacman 0 test 0 "pacman" \
"pacman -S --needed --noconfirm cmake gcc make pkgconf libedit gtest xz parallel"
expect apk 0 test 0 "apk" \
"apk add cmake g++ make pkgconf libedit-dev gtest-dev xz parallel"
expect brew 1000 test 0 "brew sudo" \
"brew install cmake pkgconf googletest xz parallel"
expect brew-build 1000 "" 0 "brew" \
"brew install cmake pkgconf"
# Every package there: no install, status 0.
expect_all() {
  bin=$dir/bin.$1
  mkdir -p "$bin"
  for t in $2; do stub $t 0; done
}
expect_all pacman-installed "pacman"
expect pacman-installed 0 test 0 "" ""
expect_all dnf-installed "dnf rpm"
expect dnf-installed 0 test 0 "" ""
# The cross builds' sets, and a machine with none of the tools.
expect dnf-windows 0 windows 1 "dnf rpm" ""
grep -q "g++-mingw-w64-x86-64-posix" "$dir/out" || { echo "FAIL dnf-windows: the packages are not named"; failures=$((failures + 1)); }
expect none 0 test 1 "" ""
grep -q "libgtest-dev" "$dir/out" || { echo "FAIL none: the packages are not named"; failures=$((failures + 1)); }
expect no-such-set 0 tests 2 "dnf rpm" ""

[ "$failures" -eq 0 ]
