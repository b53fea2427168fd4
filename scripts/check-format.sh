#!/bin/sh
# Checks that the C++ lines a change touches follow .clang-format: the
# lines changed since BASE (the first argument, else $HV_FORMAT_BASE, else
# the commit before HEAD) together with those not yet committed. Older
# lines keep the layout they have until a change touches them. Prints the
# reformatting clang-format asks for and fails when there is any.
#   scripts/check-format.sh [BASE]
#   git clang-format BASE      reformats those lines in place
set -eu
cd "$(dirname "$0")/.."

base="${1:-${HV_FORMAT_BASE:-HEAD~1}}"
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null 2>&1; then
  echo "check-format: no commit $base to compare with; nothing checked"
  exit 0
fi

diff="$(git clang-format --binary clang-format --extensions cpp,h --diff "$base" -- 2>&1 || true)"
case "$diff" in
  *"diff --git"*)
    printf '%s\n' "$diff"
    echo "check-format: lines changed since $base do not follow .clang-format (git clang-format $base fixes them)"
    exit 1
    ;;
esac
echo "check-format: lines changed since $base follow .clang-format"
