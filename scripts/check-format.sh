#!/usr/bin/env bash
# Checks that every C++ file in the repository is formatted as .clang-format
# says (Debian's clang-format). Prints each file that differs and exits 1;
# exits 0 when all are formatted. To format a file: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/install-deps.sh)" >&2; exit 2; }

# Files under version control and new ones not yet added, never the builds.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' | sort -u)
[ ${#files[@]} -gt 0 ] || exit 0

# One clang-format per 100 files; --ferror-limit=1 reports one place per
# file that differs.
differ=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 100 clang-format --style=file --dry-run --Werror --ferror-limit=1 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u || true)
if [ -n "$differ" ]; then
  echo "Not formatted as .clang-format says (clang-format -i FILE):"
  echo "$differ"
  exit 1
fi
