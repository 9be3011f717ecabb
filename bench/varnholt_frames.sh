#!/usr/bin/env bash
# Varnholt's frame time in a 1920 x 1080 window under Xvfb on Mesa's software
# rasteriser: the main menu, the base by day and the base by night, each
# timed over FRAMES frames (240 unless given) in RUNS runs (3 unless given),
# as wall time and as the CPU time of all the process's threads (the
# rasteriser's included; steadier than the wall time on a loaded machine).
# With "count" as the third argument one more run prints the pixels each
# render target, texture, blend and shader covered per frame.
#   bench/varnholt_frames.sh [build-dir] [runs] [count] [frames]
# Two builds side by side: runs alternate between them, the medians of each
# are printed with their ratio (B / A), and the last frame of each phase is
# compared pixel for pixel between the builds.
#   bench/varnholt_frames.sh --ab build-a build-b [runs] [frames]
# Builds nothing: each build folder must hold brantle_varnholt_frames.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

need() {
    if [ ! -x "$1/brantle_varnholt_frames" ]; then
        echo "varnholt_frames: $1/brantle_varnholt_frames is missing (build the target brantle_varnholt_frames)" >&2
        exit 1
    fi
}
if ! command -v xvfb-run >/dev/null; then
    echo "varnholt_frames: xvfb-run is missing (Debian package xvfb)" >&2
    exit 1
fi
work="$(mktemp -d)"
trap '[ -n "${VARNHOLT_FRAMES_KEEP:-}" ] || rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 XDG_DATA_HOME="$work"
run() {
    local build="$1"
    shift
    timeout -k 10 900 xvfb-run -a -s '-screen 0 1920x1080x24' "$build/brantle_varnholt_frames" "$@" 2>/dev/null |
        grep -E '^(menu|base)|^ '
}

if [ "${1:-}" = --ab ]; then
    a="$(cd "${2:?build-a}" && pwd)"
    b="$(cd "${3:?build-b}" && pwd)"
    runs="${4:-3}"
    frames="${5:-240}"
    need "$a"
    need "$b"
    mkdir -p "$work/A" "$work/B"
    for ((i = 0; i < runs; ++i)); do
        for side in A B; do
            build="$a"
            [ "$side" = B ] && build="$b"
            VARNHOLT_FRAMES_SHOTS="$work/$side" run "$build" "$frames" | grep 'ms a frame' | sed "s/^/$side /" |
                tee -a "$work/lines"
        done
    done
    # Lines: SIDE PHASE... WALL ms a frame (... a second), CPU CPU ms a frame, over N frames
    awk '
        function median(list,   n, v, i, j, t) {
            n = split(list, v, " ")
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        {
            side = $1; phase = $2; k = 3
            if ($3 !~ /^[0-9.]+$/) { phase = phase " " $3; k = 4 }
            wall[side, phase] = wall[side, phase] " " $k
            for (i = k; i <= NF; ++i) if ($i == "CPU") cpu[side, phase] = cpu[side, phase] " " $(i - 1)
            if (!(phase in seen)) { seen[phase] = 1; order[++n] = phase }
        }
        END {
            printf "%-12s %22s %22s\n", "median", "wall ms A / B (B/A)", "CPU ms A / B (B/A)"
            for (i = 1; i <= n; ++i) {
                p = order[i]
                wa = median(wall["A", p]); wb = median(wall["B", p]); ca = median(cpu["A", p]); cb = median(cpu["B", p])
                printf "%-12s %7.2f / %6.2f (%.2f) %7.2f / %6.2f (%.2f)\n", p, wa, wb, wb / wa, ca, cb, cb / ca
            }
        }' "$work/lines"
    for shot in "$work"/A/*.ppm; do
        name="$(basename "$shot" .ppm)"
        if cmp -s "$shot" "$work/B/$name.ppm"; then
            echo "pixels $name: equal"
        else
            echo "pixels $name: DIFFERENT"
        fi
    done
    exit 0
fi

build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-3}"
count="${3:-}"
frames="${4:-240}"
need "$build"
for ((i = 0; i < runs; ++i)); do run "$build" "$frames" | grep 'ms a frame'; done
if [ "$count" = count ]; then run "$build" 20 count; fi
