#!/usr/bin/env bash
# The sprite stress benchmark: N instances (1,000, 10,000 and 50,000 unless
# given) each drawing one 32 × 32 sprite from one texture page and bouncing
# in a 1280 × 720 room, vertical sync off, run windowed under Xvfb on
# Mesa's software rasteriser. Each game prints its own mean frame time over
# frames 60-360. When `love` (LÖVE 11) is on PATH the same scene
# (bench/love/stress) runs beside it and the ratio brantle / love is shown.
#   bench/sprite_stress.sh [build-dir] [N ...]
# BRANTLE_STRESS_FRAMES="FIRST LAST" times frames FIRST+1 to LAST in place
# of 61-360 (fewer frames for large N on a busy machine).
# Builds nothing: the build folder must hold brantle and brantle_stress_game.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 50000)

for tool in brantle brantle_stress_game; do
    if [ ! -x "$build/$tool" ]; then
        echo "sprite_stress: $build/$tool is missing (build the targets brantle and brantle_stress_game)" >&2
        exit 1
    fi
done
if ! command -v xvfb-run >/dev/null; then
    echo "sprite_stress: xvfb-run is missing (Debian package xvfb)" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/xdg"
export LIBGL_ALWAYS_SOFTWARE=1
# A run that hangs is stopped after BRANTLE_STRESS_SECONDS (an hour): on
# the software rasteriser of a busy machine 50,000 sprites take 2-3 seconds
# a frame, a quarter of an hour a run.
limit="${BRANTLE_STRESS_SECONDS:-3600}"
screen='-screen 0 1280x720x24'
frames=()
[ -z "${BRANTLE_STRESS_FRAMES:-}" ] || read -r -a frames <<<"$BRANTLE_STRESS_FRAMES"

# The mean a run printed ("mean frame ms: M"), or the reason there is none.
mean() {
    local log="$1" status="$2" m
    m="$(sed -n 's/^mean frame ms: \([0-9.]*\).*/\1/p' "$log" | tail -n 1)"
    if [ -n "$m" ]; then echo "$m"; else echo "failed(exit $status)"; fi
}

love_bin="$(command -v love || true)"
printf '%8s %14s %14s %8s\n' N "brantle ms" "love ms" ratio
for n in "${counts[@]}"; do
    game="$work/stress_$n.win"
    "$build/brantle_stress_game" "$n" "$game" ${frames[@]+"${frames[@]}"}
    status=0
    (cd "$work" && XDG_DATA_HOME="$work/xdg" timeout -k 10 "$limit" \
        xvfb-run -a -s "$screen" "$build/brantle" -game "$game") >"$work/brantle_$n.log" 2>&1 || status=$?
    b="$(mean "$work/brantle_$n.log" "$status")"
    l="-"
    if [ -n "$love_bin" ]; then
        status=0
        (cd "$work" && XDG_DATA_HOME="$work/xdg" timeout -k 10 "$limit" \
            xvfb-run -a -s "$screen" "$love_bin" "$here/love/stress" "$n" ${frames[@]+"${frames[@]}"}) >"$work/love_$n.log" 2>&1 || status=$?
        l="$(mean "$work/love_$n.log" "$status")"
    fi
    ratio="$(python3 -c 'import sys
try: print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))
except (ValueError, ZeroDivisionError): print("-")' "$b" "$l")"
    printf '%8s %14s %14s %8s\n' "$n" "$b" "$l" "$ratio"
    for f in "$work/brantle_$n.log" "$work/love_$n.log"; do
        if [ -f "$f" ] && ! grep -q '^mean frame ms:' "$f"; then
            echo "--- last lines of $(basename "$f"):"
            tail -n 5 "$f"
        fi
    done
done
[ -n "$love_bin" ] || echo "(love is not installed: no ratios; Debian's package love brings it)"
