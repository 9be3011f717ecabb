#!/usr/bin/env bash
# Times the standard-library games of the object model (written by
# brantle_bench, run by `brantle -headless`) beside the same programs in
# Lua 5.4 when lua5.4 is installed: a sort of 10^5 numbers with a script
# comparator, split and join of about 1 MB of text, and a global pattern
# replace over it. Each figure is the best of N runs as CPU time of the
# process (user + system); "net" subtracts the start-up of an empty game.
#   bench/library_vs_lua.sh [build-dir] [runs]
# The replace game's result differs from Lua's by design: a global replace
# records the first 100 matches (the rest are found but stay as they are).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-3}"
games="$(mktemp -d)"
trap 'rm -rf "$games"' EXIT

BRANTLE_BENCH_GAMES="$games" "$build/brantle_bench" --benchmark_filter='^BM_Game_(Empty|Lib)' \
    --benchmark_min_time=0 >/dev/null 2>&1 || true

python3 - "$build/brantle" "$games" "$here/lua" "$runs" <<'PY'
import os, resource, shutil, subprocess, sys, tempfile
runner, games, luadir, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
lua = shutil.which("lua5.4")
names = ["Empty", "LibSort", "LibSplitJoin", "LibReplace"]

def cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime

def best(cmd, cwd, env=None):
    t, out = None, ""
    for _ in range(runs):
        start = cpu()
        r = subprocess.run(["timeout", "300"] + cmd, cwd=cwd, env=env, capture_output=True, text=True)
        d = cpu() - start
        if r.returncode != 0:
            return None, "exit %d" % r.returncode
        t = d if t is None else min(t, d)
        out = r.stdout
    return t, out

work = tempfile.mkdtemp()
env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
rows = {}
for n in names:
    archive = os.path.join(games, n + ".win")
    if not os.path.exists(archive):
        rows[n] = (None, "no archive", None, "")
        continue
    shutil.copy(archive, os.path.join(work, "game.win"))
    t, _ = best([runner, "-headless", "-game", "game.win", "-output", "out.txt"], work, env)
    try:
        with open(os.path.join(work, "out.txt")) as f:
            lines = [l for l in f.read().splitlines() if l.strip()]
        result = lines[-1] if lines else ""
    except OSError:
        result = ""
    lt, lout = (None, "")
    if lua and os.path.exists(os.path.join(luadir, n + ".lua")):
        lt, lout = best([lua, os.path.join(luadir, n + ".lua")], work)
    rows[n] = (t, result, lt, (lout or "").strip())
shutil.rmtree(work, ignore_errors=True)

startup = rows["Empty"][0] or 0.0
print("start-up of an empty headless game: %.1f ms CPU" % (startup * 1000))
print("%-13s %10s %10s %10s %8s  %s" % ("program", "brantle", "net", "lua5.4", "ratio", "results (brantle / lua)"))
for n in names[1:]:
    t, result, lt, lres = rows[n]
    if t is None:
        print("%-13s %10s  %s" % (n, "failed", result))
        continue
    net = max(t - startup, 0.0)
    if lt is not None:
        print("%-13s %8.1fms %8.1fms %8.1fms %8.2f  %s / %s" % (n, t * 1000, net * 1000, lt * 1000,
                                                             net / lt if lt > 0 else 0.0, result, lres))
    else:
        print("%-13s %8.1fms %8.1fms %10s %8s  %s" % (n, t * 1000, net * 1000, "-", "-", result))
if not lua:
    print("(lua5.4 is not installed: no ratios)")
PY
