#!/bin/sh
# Runs one installer test program under Wine in a prefix of its own, so the
# stand-in AutoCAD installations it registers never reach the build's shared
# test prefix:
#   run_in_own_prefix.sh <build folder> <program.exe> [arguments...]
# It has an X display of its own too, so that its error boxes never show
# over the windows of the other test programs. Where the system allows a
# private mount namespace, the program also gets a small full-size folder
# (INSTALLER_TEST_FULL_DIR) and a read-only folder holding an acad.rx and
# an empty folder "nolist" (INSTALLER_TEST_READONLY_DIR); both vanish with
# the namespace.
set -u
BUILD="$1"
. "$(dirname "$0")/../../tools/wine/wine-env.sh"
shift
WORK="$BUILD/installer_wine"
export WINEPREFIX="$WORK/prefix"
mkdir -p "$WINEPREFIX" "$WORK/full" "$WORK/readonly"

if [ -z "${INSTALLER_TEST_NAMESPACE:-}" ] && unshare -m --propagation private true 2>/dev/null; then
  INSTALLER_TEST_NAMESPACE=1 exec unshare -m --propagation private "$0" "$BUILD" "$@"
fi

if [ -n "${INSTALLER_TEST_NAMESPACE:-}" ]; then
  if mount -t tmpfs -o size=64k tmpfs "$WORK/full"; then
    export INSTALLER_TEST_FULL_DIR="$WORK/full"
  fi
  if mount -t tmpfs -o size=64k tmpfs "$WORK/readonly" &&
    printf 'C:\\ACAD\\acadapp.arx\r\nC:\\Tools\\Plexund.arx\r\n' >"$WORK/readonly/acad.rx" &&
    mkdir "$WORK/readonly/nolist" &&
    mount -o remount,ro "$WORK/readonly"; then
    export INSTALLER_TEST_READONLY_DIR="$WORK/readonly"
  fi
fi

# Xvfb picks a free display itself and writes its number on fd 3.
rm -f "$WORK/display.num"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display.num" >"$WORK/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$WORK/display.num" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; kill $xvfb; exit 1; fi
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$WORK/display.num")"
trap '"$HV_WINESERVER" -k 2>/dev/null; kill $xvfb 2>/dev/null; exit 130' INT TERM HUP

# A server left by an interrupted run of this prefix is ended first; the
# first program then boots the prefix (created on the first run).
"$HV_WINESERVER" -k 2>/dev/null || true
"$HV_WINESERVER" -w 2>/dev/null || true
out="$WORK/run.log"
"$HV_WINE64" "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
# Every process of this prefix (the desktop the error boxes started among
# them) ends with its server.
"$HV_WINESERVER" -k 2>/dev/null || true
"$HV_WINESERVER" -w 2>/dev/null || true
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
exit $status
