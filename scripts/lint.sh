#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over every source file of the
# normal build: the programs, the tests, the benchmarks. Slow (many minutes
# on two cores), so it is not part of scripts/test.sh: run it before a merge
# and after changing many files.
#   scripts/lint.sh            every file, a summary per check at the end
#   scripts/lint.sh REGEX...   only the files whose path matches a REGEX
# Exit status: 0 without findings, 1 with findings, 2 when clang-tidy or the
# build could not run.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${KT_LINT_BUILD:-build}
jobs=${KT_LINT_JOBS:-2}

# The generated headers and moc files must exist for clang-tidy to parse the
# sources, so the build is brought up to date first.
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null || exit 2
fi
cmake --build "$build" -j"$jobs" >/dev/null || { echo "lint: the build failed" >&2; exit 2; }

if [ $# -eq 0 ]; then
  set -- "^$root/(src|tests|benchmarks|packaging)/.*\\.cpp\$"
fi
log=$(mktemp)
trap 'rm -f "$log" "$log.found"' EXIT
start=$(date +%s)
run-clang-tidy -quiet -p "$build" -j "$jobs" "$@" >"$log" 2>&1
status=$?
end=$(date +%s)

# A finding in a header is reported once per file that includes it: count
# each place once. run-clang-tidy always asks for colours: take them out.
# The code moc generates (in the build's *_autogen folders) is not ours.
sed 's/\x1b\[[0-9;]*m//g' "$log" |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): .*\[[a-zA-Z0-9.,-]+\]$' |
  grep -v '_autogen/' | sort -u >"$log.found"
cat "$log.found"
echo
echo "clang-tidy: $(wc -l <"$log.found") findings in $((end - start)) s"
sed -n 's/.*\[\([a-zA-Z0-9.,-]*\)\]$/\1/p' "$log.found" | tr ',' '\n' | sort | uniq -c | sort -rn
count=$(wc -l <"$log.found")
rm -f "$log.found"
if [ "$count" -gt 0 ]; then
  exit 1
fi
if [ $status -ne 0 ] && ! grep -q 'warnings generated' "$log"; then
  tail -20 "$log" >&2
  exit 2
fi
exit 0
