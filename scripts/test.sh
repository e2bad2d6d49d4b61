#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and
# runs every test (warnings are errors in the normal build): once in a
# normal build, then the Debian package installed on this machine and checked
# as a normal user (scripts/test-package.sh), once more with AddressSanitizer
# and UndefinedBehaviorSanitizer. The same package checks in a fresh Debian
# root: scripts/test-package-fresh-root.sh (slow, not run here).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

# The whole tree formatted as .clang-format says (a second or two).
bash scripts/check-format.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build -j2 --output-on-failure
bash scripts/test-package.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKT_SANITIZE=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j2 --output-on-failure

# Every fuzz target for 25 s on its corpus, so that a regression in a reader
# fails here too.
bash scripts/fuzz.sh 25
