#!/usr/bin/env bash
# Installs what is missing, builds the configurator and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release
if [ -x build-release/bin/kt40815 ]; then
  exec build-release/bin/kt40815 "$@"
else
  exec build-release/bin/ktconf --help
fi
