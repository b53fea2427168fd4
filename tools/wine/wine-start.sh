#!/bin/sh
# Starts one build's Wine session: an Xvfb server on a free display, a
# persistent wineserver on the build's own prefix (booted, so the prefix
# exists) and the desktop. Run once by ctest before the Windows test programs.
# Every process started here has its output in a log under <build>/wine/,
# never ctest's pipe, since they outlive this script.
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
# Wine boots the session before the first program of a new wineserver runs
# (wineboot --init: creates or updates the prefix, starts the service
# manager and its services), so a program that does nothing is enough. An
# explicit "wineboot -i" here would boot it a second time: two service
# managers then share the requests, and each service start (rpcss for the
# desktop, winedevice) hangs until the 10 s service timeout.
"$HV_WINE64" cmd.exe /c exit </dev/null >"$HV_WINE_DIR/boot.log" 2>&1

# The desktop process (explorer.exe /desktop) is started here, once. Left
# alone, Wine starts it for the first program that opens a window, as that
# program's child with its stderr, and ends it a second after the last
# program on the desktop exits: every windowed test program would start it
# again and ctest would wait for it on that test's pipe. A cmd.exe waiting
# on a FIFO that it holds open itself (so it never reads end of file) stays
# on the desktop until wine-stop and keeps the desktop for the whole
# session; its prompt shows that it runs. rundll32 then starts the desktop
# the way any windowed program does, and returns once it is ready.
rm -f "$HV_WINE_DIR/keeper.fifo" "$HV_WINE_DIR/keeper.log" "$HV_WINE_DIR"/run.*
mkfifo "$HV_WINE_DIR/keeper.fifo"
"$HV_WINE64" cmd.exe /c pause <>"$HV_WINE_DIR/keeper.fifo" >"$HV_WINE_DIR/keeper.log" 2>&1 &
i=0
while [ ! -s "$HV_WINE_DIR/keeper.log" ]; do
  i=$((i + 1))
  if [ $i -gt 300 ]; then echo "the desktop keeper did not start" >&2; exit 1; fi
  sleep 0.1
done
"$HV_WINE64" rundll32.exe user32.dll,GetDesktopWindow </dev/null >"$HV_WINE_DIR/desktop.log" 2>&1
echo "wine session on $DISPLAY, prefix $WINEPREFIX"
