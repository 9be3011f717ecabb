#!/usr/bin/env bash
# Times the VM's benchmark games (written by brantle_bench, run by
# `brantle -headless`) beside the same programs in Lua 5.4 when lua5.4 is
# installed, and prints the ratios. Each figure is the best of N runs, as
# CPU time of the process (user + system), which a busy machine disturbs
# less than wall time, and as wall time in a second table. Run it under
# `taskset -c A,B` to pin both sides to the same cores.
#   bench/vm_vs_lua.sh [build-dir] [runs]
# BRANTLE_VM_PROGRAMS=Objects,MapInt (a comma list) times only those programs.
# "net" subtracts the runner's start-up (the empty game) from each game's
# time, so the ratio compares the programs themselves.
# With BRANTLE_BENCH_COUNT=1 (and valgrind installed) it also counts the
# instructions each program runs: inside the VM only for brantle, the whole
# process less the empty script for lua5.4. Counts do not change with the
# machine's load, so they compare two builds on a busy machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-3}"
games="$(mktemp -d)"
trap 'rm -rf "$games"' EXIT

BRANTLE_BENCH_GAMES="$games" "$build/brantle_bench" --benchmark_filter='^BM_Game_' \
    --benchmark_min_time=0 >/dev/null 2>&1 || true

python3 - "$build/brantle" "$games" "$here/lua" "$runs" "${BRANTLE_BENCH_COUNT:-0}" <<'PY'
import os, re, resource, shutil, subprocess, sys, tempfile, time
runner, games, luadir, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
count = sys.argv[5] == "1" and shutil.which("valgrind") is not None
lua = shutil.which("lua5.4")
# Each VM program in two encodings of its constants: typed integers, and
# reals converted to values with value-to-value compares ("Conv"); both
# are timed against the one Lua program.
programs = ["Loop", "Fib", "Concat", "Arrays", "WithAll", "CallLoop", "CallLoop3", "Tak", "Props", "Methods",
            "StrNum", "ArrayFill", "MapNum", "MapStr", "Objects", "WordCount", "MapInt"]
if os.environ.get("BRANTLE_VM_PROGRAMS"):
    programs = [p for p in programs if p in os.environ["BRANTLE_VM_PROGRAMS"].split(",")]
names = ["Empty"] + [n + e for n in programs for e in ("", "Conv")]
def luaName(n):
    return n[:-4] if n.endswith("Conv") else n

def cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime

walls = {}
def best(cmd, cwd, env=None, key=None):
    t = None
    w = None
    out = ""
    for _ in range(runs):
        start = cpu()
        began = time.monotonic()
        r = subprocess.run(["timeout", "300"] + cmd, cwd=cwd, env=env, capture_output=True, text=True)
        wall = time.monotonic() - began
        d = cpu() - start
        if r.returncode != 0:
            return None, "exit %d" % r.returncode
        t = d if t is None else min(t, d)
        w = wall if w is None else min(w, wall)
        out = r.stdout
    if key:
        walls[key] = w
    return t, out

def instructions(cmd, cwd, env=None, only=None):
    out = os.path.join(cwd, "callgrind.out")
    tool = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
    if only:
        tool.append("--toggle-collect=" + only)
    r = subprocess.run(["timeout", "1800"] + tool + cmd, cwd=cwd, env=env, capture_output=True, text=True)
    try:
        with open(out) as f:
            m = re.search(r"^summary: (\d+)", f.read(), re.M)
        os.remove(out)
    except OSError:
        return None
    return int(m.group(1)) if m and r.returncode == 0 else None

work = tempfile.mkdtemp()
env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
rows = {}
luaRuns = {}
counts = {}
for n in names:
    archive = os.path.join(games, n + ".win")
    if not os.path.exists(archive):
        rows[n] = (None, "no archive", None, "")
        continue
    shutil.copy(archive, os.path.join(work, "game.win"))
    t, _ = best([runner, "-headless", "-game", "game.win", "-output", "out.txt"], work, env, ("vm", n))
    try:
        with open(os.path.join(work, "out.txt")) as f:
            lines = [l for l in f.read().splitlines() if l.strip()]
        result = lines[-1] if lines else ""
    except OSError:
        result = ""
    lt, lout = (None, "")
    if lua:
        if luaName(n) not in luaRuns:
            luaRuns[luaName(n)] = best([lua, os.path.join(luadir, luaName(n) + ".lua")], work, None,
                                       ("lua", luaName(n)))
        lt, lout = luaRuns[luaName(n)]
    rows[n] = (t, result, lt, (lout or "").strip())
    if count:
        vm = instructions([runner, "-headless", "-game", "game.win", "-output", "out.txt"], work, env, "VM_RunCode*")
        li = instructions([lua, os.path.join(luadir, luaName(n) + ".lua")], work) if lua else None
        counts[n] = (vm, li)
shutil.rmtree(work, ignore_errors=True)

startup = rows["Empty"][0] or 0.0
print("start-up of an empty headless game: %.1f ms CPU" % (startup * 1000))
print("%-12s %10s %10s %10s %8s  %s" % ("program", "brantle", "net", "lua5.4", "ratio", "results (brantle / lua)"))
for n in names[1:]:
    t, result, lt, lres = rows[n]
    if t is None:
        print("%-12s %10s  %s" % (n, "failed", result))
        continue
    net = max(t - startup, 0.0)
    if lt is not None:
        print("%-12s %8.1fms %8.1fms %8.1fms %8.2f  %s / %s" % (n, t * 1000, net * 1000, lt * 1000, net / lt, result, lres))
    else:
        print("%-12s %8.1fms %8.1fms %10s %8s  %s" % (n, t * 1000, net * 1000, "-", "-", result))
if not lua:
    print("(lua5.4 is not installed: no ratios)")
else:
    # Wall time, each side less its empty program.
    vmBase = walls.get(("vm", "Empty"), 0.0)
    luaEmpty = os.path.join(work + "-empty")
    os.makedirs(luaEmpty, exist_ok=True)
    best([lua, os.path.join(luadir, "Empty.lua")], luaEmpty, None, ("lua", "Empty"))
    shutil.rmtree(luaEmpty, ignore_errors=True)
    luaBase = walls.get(("lua", "Empty"), 0.0)
    print("wall time, each side less its empty program")
    print("%-12s %10s %10s %8s" % ("program", "brantle", "lua5.4", "ratio"))
    for n in names[1:]:
        vw, lw = walls.get(("vm", n)), walls.get(("lua", luaName(n)))
        if vw is None or lw is None:
            continue
        vnet, lnet = max(vw - vmBase, 0.0), max(lw - luaBase, 1e-6)
        print("%-12s %8.1fms %8.1fms %8.2f" % (n, vnet * 1000, lnet * 1000, vnet / lnet))
if counts:
    luaBase = counts.get("Empty", (None, None))[1] or 0
    print("%-12s %14s %14s %8s" % ("program", "brantle VM", "lua5.4", "ratio"))
    for n in names[1:]:
        vm, li = counts.get(n, (None, None))
        if vm is None:
            print("%-12s %14s" % (n, "failed"))
            continue
        net = (li - luaBase) if li is not None else None
        print("%-12s %14s %14s %8s" % (n, format(vm, ","), format(net, ",") if net else "-",
                                      "%.2f" % (vm / net) if net else "-"))
PY
