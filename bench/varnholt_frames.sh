#!/usr/bin/env bash
# Varnholt's frame time in a 1920 x 1080 window under Xvfb on Mesa's software
# rasteriser: the main menu, the base by day and the base by night, each
# timed over FRAMES frames (240 unless given) in RUNS runs (3 unless given).
# With "count" as the third argument one more run prints the pixels each
# render target, texture, blend and shader covered per frame.
#   bench/varnholt_frames.sh [build-dir] [runs] [count] [frames]
# Builds nothing: the build folder must hold brantle_varnholt_frames.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-3}"
count="${3:-}"
frames="${4:-240}"

if [ ! -x "$build/brantle_varnholt_frames" ]; then
    echo "varnholt_frames: $build/brantle_varnholt_frames is missing (build the target brantle_varnholt_frames)" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null; then
    echo "varnholt_frames: xvfb-run is missing (Debian package xvfb)" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 XDG_DATA_HOME="$work"
run() {
    timeout -k 10 900 xvfb-run -a -s '-screen 0 1920x1080x24' "$build/brantle_varnholt_frames" "$@" 2>/dev/null |
        grep -E '^(menu|base)|^ '
}
for ((i = 0; i < runs; ++i)); do run "$frames" | grep 'ms a frame'; done
if [ "$count" = count ]; then run 20 count; fi
