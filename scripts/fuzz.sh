#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every target for SECONDS seconds
# (default 60), one after the other, each on a copy of its corpus in
# fuzz/corpus/NAME/: every seed first (a regression check), then new inputs.
# Stops with a failure at the first target that finds a crash, a leak or a
# hang; the input that did it is kept in BUILD/crashes/.
#   scripts/fuzz.sh [--build DIR] [SECONDS] [NAME...]
# --build DIR: run the targets already built in DIR (scripts/test.sh builds
# them in its sanitizer tree) instead of configuring and building build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
prebuilt=0
if [ "${1:-}" = "--build" ]; then
  build="$2"
  prebuilt=1
  shift 2
fi
seconds="${1:-60}"
shift || true

if [ "$prebuilt" -eq 0 ]; then
  bash scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DKT_FUZZ=ON >/dev/null
  cmake --build "$build"
fi

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    targets+=("$name")
  done
fi

mkdir -p "$build/crashes"
for name in "${targets[@]}"; do
  work="$build/corpus-run/$name"
  rm -rf "$work"
  mkdir -p "$work"
  if [ -d "fuzz/corpus/$name" ]; then
    cp -r "fuzz/corpus/$name/." "$work/"
  fi
  echo "== $name: ${seconds} s"
  # -timeout: one input taking longer than 10 s counts as a hang.
  log="$build/corpus-run/$name.log"
  status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/crashes/${name}-" "$work" >"$log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units' "$log" || true
  if [ "$status" -ne 0 ]; then
    grep -E -A30 '==[0-9]+==|^SUMMARY|deadly signal|Test unit written' "$log" | head -60 || true
    echo "== $name FAILED (log: $log; the input is in $build/crashes/)"
    exit 1
  fi
done
echo "== all ${#targets[@]} targets ran ${seconds} s each without a finding"
