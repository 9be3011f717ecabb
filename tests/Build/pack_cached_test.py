#!/usr/bin/env python3
"""scripts/pack-cached: a clone with the same packer and content gets the
stored outputs without packing; any changed input packs again; a failed or
damaged pack is never handed out. A stand-in packer counts its runs."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "pack-cached")

PACKER = """#!/bin/sh
# content folder, archive, header, texts folder
echo run >> "$PACK_RUNS"
[ -n "$PACK_FAIL" ] && exit 3
cat "$1"/* > "$2"
echo "#define IDS $(ls "$1" | wc -l)" > "$3"
mkdir -p "$4" && cp "$1"/* "$4"/
"""


def read_tree(root):
    if os.path.isfile(root):
        with open(root, "rb") as f:
            return f.read()
    out = {}
    for base, _, names in os.walk(root):
        for name in names:
            with open(os.path.join(base, name), "rb") as f:
                out[os.path.relpath(os.path.join(base, name), root)] = f.read()
    return out


class PackCached(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="pack_cached_", dir=os.environ.get("TEST_TMPDIR"))
        self.cache = os.path.join(self.tmp, "cache")
        self.runs = os.path.join(self.tmp, "runs")
        self.clone("one")
        self.write("one/content/a.txt", "alpha\n")
        self.write("one/content/b.txt", "beta\n")
        self.write("fonts/face.ttf", "glyphs\n")
        self.write("doc/fonts-x/copyright", "licence\n")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def write(self, rel, text):
        path = os.path.join(self.tmp, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        return path

    def clone(self, name, like=None):
        if like:
            shutil.copytree(os.path.join(self.tmp, like), os.path.join(self.tmp, name))
            shutil.rmtree(os.path.join(self.tmp, name, "build"), ignore_errors=True)
        else:
            os.chmod(self.write(f"{name}/packer", PACKER), 0o755)

    def pack(self, name, fail=False):
        src = os.path.join(self.tmp, name)
        build = os.path.join(src, "build")
        os.makedirs(build, exist_ok=True)
        outs = [f"{build}/game.win", f"{build}/generated/Ids.h", f"{build}/Texts"]
        # Without site (-S): the script uses the standard library alone, and
        # the site start-up of this machine's interpreter is about a third of
        # a call.
        cmd = [sys.executable, "-S", SCRIPT, "--source", src, "--build", build, "--input", f"{src}/content"]
        for out in outs:
            cmd += ["--output", out]
        cmd += ["--", f"{src}/packer", f"{src}/content", *outs]
        env = dict(os.environ, BRANTLE_PACK_CACHE=self.cache, PACK_RUNS=self.runs,
                   PACK_CACHED_SYSTEM=f"{self.tmp}/fonts:{self.tmp}/doc/*/copyright")
        env.pop("PACK_FAIL", None)
        if fail:
            env["PACK_FAIL"] = "1"
        os.makedirs(f"{build}/generated", exist_ok=True)
        status = subprocess.run(cmd, env=env, capture_output=True, text=True).returncode
        return status, {os.path.basename(o): read_tree(o) for o in outs if os.path.exists(o)}

    def count(self):
        if not os.path.exists(self.runs):
            return 0
        with open(self.runs) as f:
            return len(f.readlines())

    def test_a_clone_in_another_folder_gets_the_same_outputs_without_packing(self):
        status, first = self.pack("one")
        self.assertEqual((status, self.count()), (0, 1))
        self.assertEqual(first["game.win"], b"alpha\nbeta\n")
        self.clone("two", like="one")
        status, second = self.pack("two")
        self.assertEqual((status, self.count()), (0, 1))
        self.assertEqual(second, first)
        # A rebuild in the same tree, its outputs removed, restores them too.
        shutil.rmtree(os.path.join(self.tmp, "two", "build"))
        self.assertEqual(self.pack("two"), (0, first))
        self.assertEqual(self.count(), 1)

    def test_any_changed_input_packs_again(self):
        changes = [
            ("a content file edited", lambda d: self.write(f"{d}/content/a.txt", "alpha!\n")),
            ("a content file added", lambda d: self.write(f"{d}/content/c.txt", "gamma\n")),
            ("a content file renamed", lambda d: os.rename(f"{self.tmp}/{d}/content/b.txt",
                                                          f"{self.tmp}/{d}/content/b2.txt")),
            ("the packer changed", lambda d: self.write(f"{d}/packer", PACKER + "true\n")),
            ("a system font changed", lambda d: self.write("fonts/face.ttf", f"glyphs {d}\n")),
            ("a system font added", lambda d: self.write(f"fonts/{d}.ttf", "glyphs\n")),
            ("a font licence changed", lambda d: self.write("doc/fonts-x/copyright", f"licence {d}\n")),
        ]
        self.pack("one")
        for k, (what, change) in enumerate(changes):
            with self.subTest(what):
                name = f"changed{k}"
                self.clone(name, like="one")
                change(name)
                before = self.count()
                status, outs = self.pack(name)
                self.assertEqual(status, 0)
                self.assertEqual(self.count(), before + 1, "the packer did not run")
                content = os.path.join(self.tmp, name, "content")
                expected = b"".join(open(os.path.join(content, n), "rb").read() for n in sorted(os.listdir(content)))
                self.assertEqual(outs["game.win"], expected)

    def test_a_failed_pack_is_not_stored(self):
        status, _ = self.pack("one", fail=True)
        self.assertEqual(status, 3)
        self.assertFalse(os.path.isdir(self.cache) and any(not n.startswith(".") for n in os.listdir(self.cache)))
        self.clone("two", like="one")
        status, outs = self.pack("two")
        self.assertEqual((status, self.count()), (0, 2))
        self.assertEqual(outs["game.win"], b"alpha\nbeta\n")

    def test_a_damaged_entry_is_packed_afresh(self):
        self.pack("one")
        entry = os.path.join(self.cache, os.listdir(self.cache)[0])
        with open(os.path.join(entry, "0"), "wb") as f:
            f.write(b"alpha\nbeta\n"[:-1])
        self.clone("two", like="one")
        status, outs = self.pack("two")
        self.assertEqual((status, self.count()), (0, 2))
        self.assertEqual(outs["game.win"], b"alpha\nbeta\n")


if __name__ == "__main__":
    unittest.main()
