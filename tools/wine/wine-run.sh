#!/bin/sh
# Runs one Windows program under wine64 in the build's Wine session:
#   wine-run.sh <build folder> <program.exe> [arguments...]
# The exit code is the program's.
set -u
BUILD="$1"
. "$(dirname "$0")/wine-env.sh"
shift
if [ -z "${DISPLAY:-}" ]; then
  echo "wine-run: no Wine session for $BUILD (run the wine_start test first)" >&2
  exit 2
fi
exec "$HV_WINE64" "$@"
