#!/usr/bin/env bash
# The quick loop while developing: format check, an incremental build of
# build/ (the same tree and options as scripts/test.sh's first stage) and
# the tests, all or those whose names match -R REGEX. Installs nothing.
#   scripts/check.sh                 # every test
#   scripts/check.sh -R replay       # only tests matching "replay"
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bash scripts/check-format.sh
source scripts/build-trees.sh
cmake -S . -B build "${gcc_tree[@]}" >/dev/null
cmake --build build
ctest --test-dir build -j"$(nproc)" --output-on-failure "$@"
