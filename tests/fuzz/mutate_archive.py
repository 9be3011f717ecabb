#!/usr/bin/env python3
"""Damage a packed game archive many ways and run the runner on each copy.

    tests/fuzz/mutate_archive.py --runner build/brantle --archive build/varnholt.win \
        --count 3000 --jobs 3 --timeout 20 --out /tmp/mutants

Each mutant is the archive with one kind of damage (seeded, so a run can be
repeated): bytes flipped, a word of a chunk's tables set to an awkward value,
a chunk tag renamed into another known tag, a chunk length changed, the file
cut short, a float of a record set to NaN or infinity. The runner is started
as `RUNNER -headless -game MUTANT` with its own save area and a timeout.

Counted: crashes (ended by a signal or a sanitizer), hangs (still running at
the timeout), exits with a non-zero code and nothing on standard error, and
exits 0 after structural damage (a renamed tag, a changed length, a cut).
The mutants behind each count but the last are kept in --out; the summary
is printed and written to --out/summary.txt.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

KNOWN_TAGS = [b"GEN8", b"OPTN", b"LANG", b"EXTN", b"SOND", b"AGRP", b"SPRT", b"BGND", b"PATH", b"SCPT",
              b"GLOB", b"SHDR", b"FONT", b"TMLN", b"OBJT", b"ROOM", b"DAFL", b"TPAG", b"CODE", b"VARI",
              b"FUNC", b"STRG", b"TXTR", b"AUDO", b"EMBI"]
# Chunks whose bytes are mostly payload (pictures, sounds): word damage aims
# at their first bytes (tables), byte flips anywhere.
PAYLOAD_TAGS = {b"TXTR", b"AUDO"}
AWKWARD_WORDS = [0, 1, 2, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x10000, 0x00100000,
                 0x3F800000, 0x7FC00000, 0x7F800000, 0xFF800000]


def chunks(data):
    out = []
    at = 8
    while at + 8 <= len(data):
        tag = data[at:at + 4]
        size = struct.unpack_from("<I", data, at + 4)[0]
        out.append((tag, at, size))
        at += 8 + size
    return out


def mutate(data, rng, table):
    """Returns (mutant bytes, description, structural)."""
    d = bytearray(data)
    kind = rng.choice(["flip", "flip", "word", "word", "word", "tag", "length", "cut", "float", "swap"])
    if kind == "flip":
        n = rng.randint(1, 16)
        for _ in range(n):
            i = rng.randrange(8, len(d))
            d[i] ^= 1 << rng.randrange(8)
        return bytes(d), "flip %d bits" % n, False
    if kind in ("word", "float"):
        tag, at, size = rng.choice([c for c in table if c[2] >= 8])
        span = min(size, 65536) if tag in PAYLOAD_TAGS else size
        off = at + 8 + rng.randrange(0, max(1, span - 4)) // 4 * 4
        if kind == "word":
            w = rng.choice(AWKWARD_WORDS + [rng.getrandbits(32), len(data), len(data) - off, rng.randrange(len(data))])
            struct.pack_into("<I", d, off, w)
            # A word of a chunk's tables is structure; one among pixels or
            # samples is not.
            return bytes(d), "word %s+%d = %#x" % (tag.decode("latin1"), off - at - 8, w), tag not in PAYLOAD_TAGS
        v = rng.choice([float("nan"), float("inf"), float("-inf"), 3.4e38, -3.4e38, 1e-45])
        struct.pack_into("<f", d, off, v)
        return bytes(d), "float %s+%d = %r" % (tag.decode("latin1"), off - at - 8, v), False
    if kind == "tag":
        tag, at, size = rng.choice(table)
        new = rng.choice([t for t in KNOWN_TAGS if t != tag] + [b"XXXX", b"\0\0\0\0"])
        d[at:at + 4] = new
        return bytes(d), "tag %s -> %s" % (tag.decode("latin1"), new.decode("latin1")), True
    if kind == "length":
        tag, at, size = rng.choice(table)
        new = rng.choice([0, size - 4, size + 4, size // 2, size * 2, 0xFFFFFFFF, rng.getrandbits(32)]) & 0xFFFFFFFF
        struct.pack_into("<I", d, at + 4, new)
        return bytes(d), "length %s %d -> %d" % (tag.decode("latin1"), size, new), True
    if kind == "cut":
        n = rng.randrange(8, len(d))
        return bytes(d[:n]), "cut at %d" % n, True
    # swap: two chunks' places exchanged (their records' offsets then point
    # into the wrong bytes)
    small = [c for c in table if c[0] not in PAYLOAD_TAGS]
    a, b = sorted(rng.sample(small, 2), key=lambda c: c[1])
    ba = bytes(d[a[1]:a[1] + 8 + a[2]])
    bb = bytes(d[b[1]:b[1] + 8 + b[2]])
    mid = bytes(d[a[1] + 8 + a[2]:b[1]])
    d[a[1]:b[1] + 8 + b[2]] = bb + mid + ba
    return bytes(d), "swap %s %s" % (a[0].decode("latin1"), b[0].decode("latin1")), True


def run_one(args, base, table, index):
    rng = random.Random(args.seed * 1000003 + index)
    data, what, structural = mutate(base, rng, table)
    work = tempfile.mkdtemp(prefix="mutant%d-" % index, dir=args.scratch)
    path = os.path.join(work, "game.win")
    with open(path, "wb") as f:
        f.write(data)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "save"), SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=0:abort_on_error=0")
    start = time.monotonic()
    proc = subprocess.Popen([args.runner, "-headless", "-game", path], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=env, cwd=work, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=args.timeout)
        hung = False
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        hung = True
    seconds = time.monotonic() - start
    rc = proc.returncode
    err_text = err.decode("utf-8", "replace")
    sanitizer = "ERROR: AddressSanitizer" in err_text or "runtime error:" in err_text
    result = {"index": index, "what": what, "structural": structural, "rc": rc, "hung": hung,
              "seconds": seconds, "stderr": err_text.strip().splitlines()[-1:] if err_text.strip() else [],
              "crash": (not hung and rc is not None and rc < 0) or sanitizer,
              "silent": not hung and rc not in (0, None) and rc >= 0 and not err_text.strip()}
    keep = result["crash"] or hung or result["silent"]
    if keep:
        os.makedirs(args.out, exist_ok=True)
        shutil.copy(path, os.path.join(args.out, "mutant%d.win" % index))
        with open(os.path.join(args.out, "mutant%d.txt" % index), "w") as f:
            f.write("%s\nrc=%s hung=%s %.1fs\n--stderr--\n%s" % (what, rc, hung, seconds, err_text[-4000:]))
    shutil.rmtree(work, ignore_errors=True)
    return result


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--runner", required=True)
    p.add_argument("--archive", required=True)
    p.add_argument("--count", type=int, default=3000)
    p.add_argument("--first", type=int, default=0)
    p.add_argument("--jobs", type=int, default=3)
    p.add_argument("--timeout", type=float, default=20)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--out", default="mutants")
    p.add_argument("--scratch", default=None)
    args = p.parse_args()
    args.runner = os.path.abspath(args.runner)
    base = open(args.archive, "rb").read()
    table = chunks(base)
    counts = {"crash": 0, "hung": 0, "silent": 0, "exit0_structural": 0, "exit0": 0, "slow": 0}
    slowest = (0.0, None)
    rcs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_one, args, base, table, i) for i in range(args.first, args.first + args.count)]
        for done, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            r = fut.result()
            rcs[r["rc"]] = rcs.get(r["rc"], 0) + 1
            if r["crash"]:
                counts["crash"] += 1
            if r["hung"]:
                counts["hung"] += 1
            if r["silent"]:
                counts["silent"] += 1
            if r["rc"] == 0:
                counts["exit0"] += 1
                if r["structural"]:
                    counts["exit0_structural"] += 1
            if r["seconds"] > 5:
                counts["slow"] += 1
            if r["seconds"] > slowest[0]:
                slowest = (r["seconds"], r["what"])
            if r["crash"] or r["hung"] or r["silent"]:
                print("mutant %d (%s): rc=%s hung=%s %s" % (r["index"], r["what"], r["rc"], r["hung"], r["stderr"]),
                      flush=True)
            if done % 250 == 0:
                print("%d done: %s" % (done, counts), flush=True)
    summary = ("mutants %d (seed %d, first %d): crashes %d, hangs over %gs %d, non-zero exits without stderr %d, "
               "exit 0 %d (after structural damage %d), over 5 s %d, slowest %.1f s (%s), exit codes %s\n" %
               (args.count, args.seed, args.first, counts["crash"], args.timeout, counts["hung"], counts["silent"],
                counts["exit0"], counts["exit0_structural"], counts["slow"], slowest[0], slowest[1],
                dict(sorted(rcs.items(), key=lambda kv: str(kv[0])))))
    print(summary, end="")
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "summary.txt"), "w") as f:
        f.write(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
