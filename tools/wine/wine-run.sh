#!/bin/sh
# Runs one Windows program under wine64 in the build's Wine session:
#   wine-run.sh <build folder> <program.exe> [arguments...]
# The exit code is the program's.
#
# The program's output goes to a file that tail copies to ours as it grows,
# and this script returns as soon as the program exits. Wine hands a
# program's stderr on to the helper processes it starts for it; given
# ctest's pipe directly, a helper that outlives the program would keep the
# pipe open and ctest would wait for that helper too.
set -u
BUILD="$1"
. "$(dirname "$0")/wine-env.sh"
shift
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: no Wine session for $BUILD (run the wine_start test first)" >&2
  exit 2
fi
out="$(mktemp "$HV_WINE_DIR/run.XXXXXX")" || exit 2
program=
copier=
trap 'kill $program $copier 2>/dev/null; rm -f "$out"; exit 130' INT TERM HUP
"$HV_WINE64" "$@" </dev/null >"$out" 2>&1 &
program=$!
tail -s 0.1 -n +1 -f --pid=$program "$out" &
copier=$!
wait $program
status=$?
wait $copier
rm -f "$out"
exit $status
