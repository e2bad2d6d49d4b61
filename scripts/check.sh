#!/usr/bin/env bash
# The quick loop while developing: format check, an incremental build of
# build/ (the same tree and build type as scripts/test.sh's first stage) and
# the tests, all or those whose names match -R REGEX. Installs nothing.
#   scripts/check.sh                 # every test
#   scripts/check.sh -R replay       # only tests matching "replay"
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bash scripts/check-format.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_WERROR=ON >/dev/null
fi
cmake --build build
ctest --test-dir build -j"$(nproc)" --output-on-failure "$@"
