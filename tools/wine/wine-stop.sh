#!/bin/sh
# Ends one build's Wine session: the wineserver (and with it every Wine
# process of the prefix) and the Xvfb server. Run by ctest after the tests.
set -u
BUILD="$1"
. "$(dirname "$0")/wine-env.sh"
if [ -d "$WINEPREFIX" ]; then
  "$HV_WINESERVER" -k 2>/dev/null || true
  "$HV_WINESERVER" -w 2>/dev/null || true
fi
if [ -f "$HV_WINE_DIR/xvfb.pid" ]; then
  pid="$(cat "$HV_WINE_DIR/xvfb.pid")"
  kill "$pid" 2>/dev/null || true
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$HV_WINE_DIR/xvfb.pid" "$HV_WINE_DIR/display" "$HV_WINE_DIR/display.num"
fi
exit 0
