#!/usr/bin/env bash
# The cost of the application surface in a full-HD window: the games that
# brantle_app_surface_games writes (bench/stress/AppSurfaceGames.cpp), a
# 1920 × 1080 room of 200 sprites drawn straight into the window, the same
# with a Draw GUI handler, and the same game naming its application surface
# (every frame through the surface and copied into the window), each run
# windowed under Xvfb on Mesa's software rasteriser. Prints each game's mean
# frame time over steps 31-330, the median of RUNS runs (3 unless given).
#   bench/app_surface.sh [build-dir] [runs]
# Builds nothing: the build folder must hold brantle and
# brantle_app_surface_games.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-3}"

for tool in brantle brantle_app_surface_games; do
    if [ ! -x "$build/$tool" ]; then
        echo "app_surface: $build/$tool is missing (build the targets brantle and brantle_app_surface_games)" >&2
        exit 1
    fi
done
if ! command -v xvfb-run >/dev/null; then
    echo "app_surface: xvfb-run is missing (Debian package xvfb)" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/xdg"
export LIBGL_ALWAYS_SOFTWARE=1
"$build/brantle_app_surface_games" "$work"

# The frame time one run printed: two get_timer lines 300 steps apart.
frame_ms() {
    python3 -c 'import sys
v = [float(l) for l in open(sys.argv[1]) if l.strip().replace(".", "", 1).isdigit()]
print("%.2f" % ((v[1] - v[0]) / 300 / 1000) if len(v) >= 2 else "failed")' "$1"
}

printf '%-14s %s\n' game "frame ms (median of $runs; each run)"
for game in straight straight_gui surface_gui; do
    times=()
    for ((i = 0; i < runs; ++i)); do
        rm -f "$work/out.txt"
        (cd "$work" && XDG_DATA_HOME="$work/xdg" timeout -k 10 600 \
            xvfb-run -a -s '-screen 0 1920x1080x24' "$build/brantle" -noaudio -noerrors \
            -game "$work/$game.win" -output "$work/out.txt") >/dev/null 2>&1 || true
        times+=("$( [ -f "$work/out.txt" ] && frame_ms "$work/out.txt" || echo failed)")
    done
    median="$(printf '%s\n' "${times[@]}" | grep -v failed | sort -n | awk '{a[NR] = $1} END {print NR ? a[int((NR + 1) / 2)] : "failed"}')"
    printf '%-14s %s (%s)\n' "$game" "$median" "${times[*]}"
done
