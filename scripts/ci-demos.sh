#!/bin/sh
# The main job as CI runs it, before anything else is built: `./run demo`
# on the project's demo building, a 2D DXF plan, a DWG and one file of each
# format the viewer's filters open (dropped on the viewer), each of which
# must end 0 with its pictures checked; then on the small files of
# scripts/make-demo-checks.py, each of which must pass, or fail saying
# why. Every demo keeps its pictures and logs in build/ci-demos/<name>/.
# The sample files are the shared corpus's (HV_TESTDATA, or
# ../shared/testdata beside the project); without it only the demo
# building and the small files run.
set -u
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TESTDATA="${HV_TESTDATA:-$ROOT/../shared/testdata}"

# name and file (relative to the corpus), one demo a line.
DEMOS="
plan-dxf dxf/r2000plus/librecad_a3.dxf
drawing-dwg dwg/r2000/entities-3d.dwg
model-3ds 3ds/RotatingCube.3DS
model-zgl xgl/Spider_ascii.zgl
design-dgn-2d dgn/gdal_basic2d.dgn
design-dgn-3d dgn/gdal_basic3d.dgn
world-vrml1 vrml/v1/cones.wrl
world-vrml2 vrml/v2/cones.wrl
"

# name, file (in the folder make-demo-checks.py writes) and the reason the
# demo must fail with, none for a demo that must pass.
CHECKS="
line-dgn line.dgn
widget-corner-dxf corner.dxf
partial-vrml partial.wrl
points-vrml points.wrl points.wrl holds only points
"

status=0
summary=""
# A demo's own empty folder for its pictures and logs.
fresh_folder() {
  out="$ROOT/build/ci-demos/$1"
  rm -rf "$out"
  mkdir -p "$out"
}

one() {
  name="$1"
  shift
  fresh_folder "$name"
  echo "=== demo $name${1:+: $1}"
  if HV_DEMO_OUT="$out" "$ROOT/run" demo "$@" </dev/null >"$out/demo.log" 2>&1; then
    summary="$summary
$name: passed ($(tail -1 "$out/demo.log"))"
  elif ! grep -q "ended with status 1 without saying why" "$out/demo.log"; then
    tail -25 "$out/demo.log"
    summary="$summary
$name: FAILED ($(tail -1 "$out/demo.log"))"
    status=1
  elif first="$(tail -1 "$out/demo.log")" && mv "$out/demo.log" "$out/demo-first.log" &&
    HV_DEMO_OUT="$out" "$ROOT/run" demo "$@" </dev/null >"$out/demo.log" 2>&1; then
    # A run under Wine has been seen to end 1 with every step done and
    # nothing said; such a run is tried once more, and the summary says so.
    summary="$summary
$name: passed on a second run (the first: $first)"
  else
    tail -25 "$out/demo.log"
    summary="$summary
$name: FAILED ($(tail -1 "$out/demo.log"))"
    status=1
  fi
}

# A demo that must fail, its last line giving the reason expected.
fails() {
  name="$1"
  reason="$2"
  shift 2
  fresh_folder "$name"
  echo "=== demo $name: $1 (must fail: $reason)"
  HV_DEMO_OUT="$out" "$ROOT/run" demo "$@" </dev/null >"$out/demo.log" 2>&1
  shown=$?
  last="$(tail -1 "$out/demo.log")"
  case "$last" in
    "demo: FAILED: $reason"*)
      if [ "$shown" != 0 ]; then
        summary="$summary
$name: failed as it must ($last)"
        return
      fi ;;
  esac
  tail -25 "$out/demo.log"
  summary="$summary
$name: FAILED: it must fail saying \"$reason\" (status $shown: $last)"
  status=1
}

one building
if [ -d "$TESTDATA" ]; then
  echo "$DEMOS" | while read -r name file; do
    [ -n "$name" ] && echo "$name $file"
  done >"$ROOT/build/ci-demos.list"
  while read -r name file; do
    one "$name" "$TESTDATA/$file"
  done <"$ROOT/build/ci-demos.list"
else
  summary="$summary
no corpus at $TESTDATA: the demos of sample files did not run"
fi
checks="$ROOT/build/demo-checks"
if python3 "$ROOT/scripts/make-demo-checks.py" "$checks"; then
  echo "$CHECKS" | while read -r name file reason; do
    [ -n "$name" ] && printf '%s\t%s\t%s\n' "$name" "$file" "$reason"
  done >"$ROOT/build/ci-demo-checks.list"
  while IFS="$(printf '\t')" read -r name file reason; do
    if [ -n "$reason" ]; then
      fails "$name" "$reason" "$checks/$file"
    else
      one "$name" "$checks/$file"
    fi
  done <"$ROOT/build/ci-demo-checks.list"
else
  summary="$summary
demo-checks: FAILED: the small files could not be written"
  status=1
fi
echo
echo "=================== demos$summary"
exit $status
