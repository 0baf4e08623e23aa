#!/usr/bin/env bash
# Runs a command on a fresh copy of the tree in a private mount namespace
# where the packages that building nerak must not need are hidden: empty
# folders over the JSON library's and GoogleTest's headers and CMake files,
# and a failing stand-in over every Python interpreter.  Hiding them from
# CMake alone would prove nothing, since the compiler would still find the
# headers.
set -euo pipefail
cd "$(dirname "$0")/.."
command=$1

if ! unshare -m true 2>/dev/null; then
  echo "without_packages: no private mount namespace here (unshare -m); not checked" >&2
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git ls-files -z | tar --null -T - -cf - | tar -C "$work" -xf -
mkdir "$work/.empty"
printf '#!/bin/sh\necho "python is hidden" >&2\nexit 127\n' > "$work/.no-python"
chmod +x "$work/.no-python"

hidden=(/usr/include/nlohmann /usr/share/cmake/nlohmann_json /usr/lib/cmake/nlohmann_json
        /usr/include/gtest /usr/include/gmock /usr/src/googletest
        /usr/lib/x86_64-linux-gnu/cmake/GTest /usr/lib/x86_64-linux-gnu/cmake/GMock)
mounts=""
for d in "${hidden[@]}"; do
  [ -d "$d" ] && mounts="$mounts mount --bind '$work/.empty' '$d' &&"
done
for p in /usr/bin/python3* /usr/local/bin/python3* "$HOME"/.pyenv/shims/python3* "$HOME"/.pyenv/versions/*/bin/python3*; do
  [ -f "$p" ] && [ -x "$p" ] && mounts="$mounts mount --bind '$work/.no-python' '$p' &&"
done
# The command ends with nerak's own status, which is 1 when it finds
# something (the example has a finding): the check is that the build worked
# and nerak reported on the example.
set +e
unshare -m bash -c "$mounts cd '$work' && test ! -e /usr/include/nlohmann/json.hpp && test ! -e /usr/include/gtest/gtest.h && ! python3 -c 1 2>/dev/null && $command" 2>&1 | tee "$work/.log"
status=${PIPESTATUS[0]}
set -e
if [ ! -x "$work/build/nerak/nerak" ] || [ "$status" -gt 1 ] || ! grep -q '^examples/hello.c:' "$work/.log"; then
  echo "without_packages: the command failed (exit $status)" >&2
  exit 1
fi
echo "without_packages: built and checked the example without those packages (nerak exit $status)"
