#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every target for SECONDS seconds
# (default 60), as many at a time as there are processors, each on a copy
# of its corpus in fuzz/corpus/NAME/: every seed first (a regression check),
# then new inputs. Fails when a target finds a crash, a leak or a hang; the
# input that did it is kept in BUILD/crashes/.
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

mkdir -p "$build/crashes" "$build/corpus-run"

# Runs one target on a fresh copy of its corpus; its output goes to
# BUILD/corpus-run/NAME.log and its exit status to NAME.status.
run_target() {
  local name="$1" work="$build/corpus-run/$1" log="$build/corpus-run/$1.log" status=0
  rm -rf "$work"
  mkdir -p "$work"
  if [ -d "fuzz/corpus/$name" ]; then
    cp -r "fuzz/corpus/$name/." "$work/"
  fi
  # -timeout: one input taking longer than 10 s counts as a hang.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/crashes/${name}-" "$work" >"$log" 2>&1 || status=$?
  echo "$status" >"$build/corpus-run/$name.status"
}

# One target per processor at a time (each is single-threaded).
parallel="$(nproc)"
echo "== ${#targets[@]} targets, ${seconds} s each, $parallel at a time"
for name in "${targets[@]}"; do
  while [ "$(jobs -pr | wc -l)" -ge "$parallel" ]; do
    wait -n || true
  done
  rm -f "$build/corpus-run/$name.status"
  run_target "$name" &
done
wait

failed=()
for name in "${targets[@]}"; do
  log="$build/corpus-run/$name.log"
  status="$(cat "$build/corpus-run/$name.status" 2>/dev/null || echo missing)"
  echo "== $name: $(grep -E '^stat::number_of_executed_units' "$log" || echo 'no stats')"
  if [ "$status" != 0 ]; then
    grep -E -A30 '==[0-9]+==|^SUMMARY|deadly signal|Test unit written' "$log" | head -60 || true
    echo "== $name FAILED (status $status; log: $log; the input is in $build/crashes/)"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}"
  exit 1
fi
echo "== all ${#targets[@]} targets ran ${seconds} s each without a finding"
