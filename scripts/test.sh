#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and
# runs every test, in two build trees:
#   build/      gcc, RelWithDebInfo, warnings as errors: every test, then the
#               Debian package installed on this machine and checked as a
#               normal user (scripts/test-package.sh);
#   build-asan/ clang, AddressSanitizer and UndefinedBehaviorSanitizer: every
#               test again, and the libFuzzer targets, each run over its seed
#               corpus and then on new inputs for a few seconds.
# Prints the time of each stage at the end. The same package checks in a
# fresh Debian root: scripts/test-package-fresh-root.sh (slow, not run here).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen

stages=()
stage_start=$SECONDS
stage() {
  local now=$SECONDS
  stages+=("$(printf '%-34s %4d s' "$1" $((now - stage_start)))")
  stage_start=$now
}
report() {
  echo "== stage times"
  printf '   %s\n' "${stages[@]}"
  echo "   total                              $SECONDS s"
}
trap report EXIT

bash scripts/install-deps.sh
stage "install dependencies"

bash scripts/check-format.sh
stage "format check"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_WERROR=ON >/dev/null
cmake --build build
stage "build (gcc)"
ctest --test-dir build -j2 --output-on-failure
stage "tests (gcc)"
bash scripts/test-package.sh build
stage "Debian package"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKT_SANITIZE=ON -DKT_FUZZ_TARGETS=ON >/dev/null
cmake --build build-asan
stage "build (clang, sanitizers, fuzz)"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j2 --output-on-failure
stage "tests (sanitizers)"

# Every fuzz target over its seed corpus, then 8 s of new inputs, so that a
# regression in a reader fails here too.
bash scripts/fuzz.sh --build build-asan 8
stage "fuzz targets"
