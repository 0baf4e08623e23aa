#!/bin/sh
# Installs what building and running every test needs, where it is missing:
# the Debian packages (as root) and the SARIF Multitool's npm package, whose
# SARIF 2.1.0 schema the SARIF check validates against; and Chromium where it
# can be installed (without it one test is skipped, not failed).  Run as a
# normal user, it installs nothing and says in one line what to install, and
# fails.
# It never runs CMake: the README's test command configures after it.
set -eu

# Debian package: how to tell it is there.
need=""
have_cmd() { command -v "$1" >/dev/null 2>&1; }
want() { need="$need $1"; }
have_cmd cmake || want cmake
have_cmd g++ || want g++
have_cmd gcc || want gcc
have_cmd make || want make
have_cmd python3 || want python3
[ -f /usr/include/gtest/gtest.h ] || want "googletest libgtest-dev"
have_cmd vim || want vim
have_cmd man || want man-db
have_cmd npm || want npm
python3 -c 'import jsonschema' 2>/dev/null || want python3-jsonschema

sarif_pkg=@microsoft/sarif-multitool
sarif_schema() {
  root=$(npm root -g 2>/dev/null) || return 1
  [ -f "$root/$sarif_pkg/node_modules/@microsoft/sarif-multitool-linux/sarif-2.1.0.json" ] ||
    [ -f "$root/@microsoft/sarif-multitool-linux/sarif-2.1.0.json" ]
}

# Chromium, for the browser test of the HTML report, which is skipped (and
# says so) where it cannot be had.
chromium_note() {
  have_cmd chromium ||
    echo "tests/setup.sh: no chromium ($1): the HTML report's browser test will be skipped" >&2
}

if [ "$(id -u)" != 0 ]; then
  chromium_note "as root, apt-get install chromium"
  missing=$need
  have_cmd npm && sarif_schema || missing="$missing npm:$sarif_pkg"
  if [ -n "$missing" ]; then
    echo "tests/setup.sh: as root, install:$missing (Debian packages; npm:NAME with npm install -g NAME)" >&2
    exit 1
  fi
  exit 0
fi

if [ -n "$need" ]; then
  echo "tests/setup.sh: installing$need"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  updated=yes
  # shellcheck disable=SC2086
  apt-get install -y -qq $need >/dev/null
fi
if ! have_cmd chromium; then
  echo "tests/setup.sh: installing chromium"
  [ -n "${updated:-}" ] || apt-get update -qq >/dev/null 2>&1 || true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium >/dev/null 2>&1 ||
    chromium_note "the package could not be installed"
fi
if ! sarif_schema; then
  echo "tests/setup.sh: installing npm:$sarif_pkg"
  npm install -g --no-audit --no-fund "$sarif_pkg" >/dev/null 2>&1
fi
# npm may hold back the package's install script, which makes its binary
# executable.
tool="$(npm root -g)/$sarif_pkg/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool"
if [ -f "$tool" ]; then chmod u+x "$tool"; fi
