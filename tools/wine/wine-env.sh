# Sourced by the Wine runner scripts: the environment of one build's Wine
# session. $1 of the caller is the build folder; the Wine prefix, the Xvfb
# display and the pids live in <build>/wine/.
HV_WINE_DIR="$1/wine"
export WINEPREFIX="$HV_WINE_DIR/prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Gecko or Mono installer prompts: the programs need neither. No
# debugger either: a program that crashes ends with Wine's report of the
# fault instead of waiting in winedbg. MAPI32.DLL: a native one in the
# system folder (our stand-in, which the mail tests put there) goes first.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d;mapi32=n,b"
HV_WINE64=/usr/lib/wine/wine64
HV_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$HV_WINESERVER" ] || HV_WINESERVER=/usr/lib/wine/wineserver
if [ -f "$HV_WINE_DIR/display" ]; then
  export DISPLAY="$(cat "$HV_WINE_DIR/display")"
fi
