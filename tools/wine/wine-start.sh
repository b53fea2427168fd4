#!/bin/sh
# Starts one build's Wine session: an Xvfb server on a free display and a
# persistent wineserver on the build's own prefix, and makes sure the
# prefix exists. Run once by ctest before the Windows test programs.
set -eu
BUILD="$1"
. "$(dirname "$0")/wine-env.sh"
mkdir -p "$HV_WINE_DIR" "$WINEPREFIX"

# A session left over by an interrupted run is ended first.
"$(dirname "$0")/wine-stop.sh" "$BUILD" >/dev/null 2>&1 || true

# Xvfb picks a free display itself and writes its number on fd 3.
rm -f "$HV_WINE_DIR/display.num"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +extension GLX \
  3>"$HV_WINE_DIR/display.num" >"$HV_WINE_DIR/xvfb.log" 2>&1 &
echo $! >"$HV_WINE_DIR/xvfb.pid"
i=0
while [ ! -s "$HV_WINE_DIR/display.num" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then echo "Xvfb did not start" >&2; cat "$HV_WINE_DIR/xvfb.log" >&2; exit 1; fi
  sleep 0.1
done
echo ":$(head -n1 "$HV_WINE_DIR/display.num")" >"$HV_WINE_DIR/display"
export DISPLAY="$(cat "$HV_WINE_DIR/display")"

"$HV_WINESERVER" -p </dev/null >"$HV_WINE_DIR/wineserver.log" 2>&1
# wineboot creates the prefix on the first run and returns at once later.
"$HV_WINE64" wineboot -i </dev/null >"$HV_WINE_DIR/wineboot.log" 2>&1
echo "wine session on $DISPLAY, prefix $WINEPREFIX"
