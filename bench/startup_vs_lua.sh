#!/usr/bin/env bash
# Start-up of the runner beside Lua's: `brantle -headless` on the empty game
# (written by brantle_bench) and `lua5.4 -e ''`, run alternately, each pair
# one after the other so that both meet the same load on a shared machine.
# Prints each one's median wall and CPU (user + system) time of the whole
# process, and the median of the per-pair ratios runner / Lua.
#   bench/startup_vs_lua.sh [build-dir] [pairs] [other-runner]
# With a third argument (another build's brantle) it pairs the two runners
# instead: the ratio is other / this build's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
pairs="${2:-200}"
other="${3:-}"
games="$(mktemp -d)"
trap 'rm -rf "$games"' EXIT

BRANTLE_BENCH_GAMES="$games" "$build/brantle_bench" --benchmark_filter='^BM_Game_Empty/' \
    --benchmark_min_time=0 >/dev/null 2>&1 || true
if [ ! -f "$games/Empty.win" ]; then
    echo "brantle_bench wrote no empty game" >&2
    exit 1
fi

python3 - "$build/brantle" "$games/Empty.win" "$pairs" "$other" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time
runner, archive, pairs, other = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
work = tempfile.mkdtemp()
shutil.copy(archive, os.path.join(work, "game.win"))
env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
# Each runner is run from a copy, as an installed one would be: measured,
# the same program started about a sixth slower from the file the linker
# wrote than from a copy of it.
def installed(exe, name):
    path = os.path.join(work, name)
    shutil.copy2(exe, path)
    return path
def game(exe):
    return [exe, "-headless", "-game", "game.win", "-output", "out.txt"]
runner = installed(runner, "brantle")
if other:
    a, b = ("this build", game(runner)), ("other build", game(installed(os.path.abspath(other), "brantle-other")))
else:
    lua = shutil.which("lua5.4")
    if not lua:
        sys.exit("lua5.4 is not installed")
    a, b = ("brantle", game(runner)), ("lua5.4", [lua, "-e", ""])

def run(cmd):
    start = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit("%s exited with %d" % (cmd[0], status))
    return wall, usage.ru_utime + usage.ru_stime

for _ in range(5):
    run(a[1]); run(b[1])
times = {a[0]: [], b[0]: []}
ratios = {"wall": [], "cpu": []}
for i in range(pairs):
    # Alternate which goes first, so that neither always follows the other.
    first, second = (a, b) if i % 2 == 0 else (b, a)
    r1, r2 = run(first[1]), run(second[1])
    ta, tb = (r1, r2) if first is a else (r2, r1)
    times[a[0]].append(ta)
    times[b[0]].append(tb)
    ratios["wall"].append(ta[0] / tb[0])
    if tb[1] > 0:
        ratios["cpu"].append(ta[1] / tb[1])
shutil.rmtree(work, ignore_errors=True)

def ms(xs):
    return "%.2f ms" % (statistics.median(xs) * 1000)
print("%d pairs" % pairs)
for name in (a[0], b[0]):
    print("%-12s wall %10s  cpu %10s" % (name, ms([t[0] for t in times[name]]), ms([t[1] for t in times[name]])))
print("%s / %s: wall %.2f, cpu %.2f (median of the pairs' ratios)" % (
    a[0], b[0], statistics.median(ratios["wall"]),
    statistics.median(ratios["cpu"]) if ratios["cpu"] else float("nan")))
PY
