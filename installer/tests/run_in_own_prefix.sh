#!/bin/sh
# Runs one installer test program under Wine in a prefix of its own, so the
# stand-in AutoCAD installations it registers never reach the build's shared
# test prefix:
#   run_in_own_prefix.sh <build folder> <program.exe> [arguments...]
# The X display is the build's Wine session's. Where the system allows a
# private mount namespace, the program also gets a small full-size folder
# (INSTALLER_TEST_FULL_DIR) and a read-only folder holding an acad.rx
# (INSTALLER_TEST_READONLY_DIR); both vanish with the namespace.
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
    mount -o remount,ro "$WORK/readonly"; then
    export INSTALLER_TEST_READONLY_DIR="$WORK/readonly"
  fi
fi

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
exit $status
