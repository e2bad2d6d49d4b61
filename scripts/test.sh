#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and
# runs every test, in two build trees (their options: scripts/build-trees.sh):
#   build/      gcc, -O2, warnings as errors: every test, then the Debian
#               package installed on this machine and checked as a normal
#               user (scripts/test-package.sh);
#   build-asan/ clang, AddressSanitizer and UndefinedBehaviorSanitizer,
#               warnings as errors: every test again, and the libFuzzer
#               targets, each run over its seed corpus and then on new
#               inputs for a few seconds.
# Prints the time of each stage at the end: wall time and the processor
# time (user + system) of what the stage ran, which on a busy machine is the
# better measure (on two otherwise idle cores a build's wall time is about
# half its processor time). The same package checks in a
# fresh Debian root: scripts/test-package-fresh-root.sh (slow, not run here).
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen

source scripts/build-trees.sh

# Processor time (user + system, whole seconds) of every finished child
# process so far, from the shell's `times`, into cpu_now. `times` runs in
# this shell, not in a command substitution: a subshell would report its own
# children only.
times_file=$(mktemp)
read_cpu() {
  times >"$times_file"
  cpu_now=$(tail -n 1 "$times_file" | awk '{
    s = 0
    for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] }
    printf "%d", s }')
}
stages=()
stage_start=$SECONDS
read_cpu
stage_cpu=$cpu_now
stage() {
  local now=$SECONDS
  read_cpu
  stages+=("$(printf '%-34s %5d s %6d s' "$1" $((now - stage_start)) $((cpu_now - stage_cpu)))")
  stage_start=$now
  stage_cpu=$cpu_now
}
report() {
  read_cpu
  echo "== stage times                          wall    processor"
  printf '   %s\n' "${stages[@]}"
  printf '   %-34s %5d s %6d s\n' total "$SECONDS" "$cpu_now"
  rm -f "$times_file"
}
trap report EXIT

bash scripts/install-deps.sh
stage "install dependencies"

bash scripts/check-format.sh
stage "format check"

cmake -S . -B build "${gcc_tree[@]}" >/dev/null
cmake --build build
stage "build (gcc)"
ctest --test-dir build -j2 --output-on-failure
stage "tests (gcc)"
bash scripts/test-package.sh build
stage "Debian package"

cmake -S . -B build-asan "${clang_tree[@]}" >/dev/null
cmake --build build-asan
stage "build (clang, sanitizers, fuzz)"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j2 --output-on-failure
stage "tests (sanitizers)"

# Every fuzz target over its seed corpus, then 8 s of new inputs, so that a
# regression in a reader fails here too (two targets at a time on two cores).
bash scripts/fuzz.sh --build build-asan 8
stage "fuzz targets"
