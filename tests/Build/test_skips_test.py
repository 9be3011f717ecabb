#!/usr/bin/env python3
"""Skipped tests are written down by the test program and named by
scripts/test-skips, which fails a CI run on any skip but a window test's
twin."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "test-skips")
TESTS_EXE = os.environ.get("BRANTLE_TESTS_EXE", "")


class TestSkips(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="test_skips_", dir=os.environ.get("TEST_TMPDIR"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def log(self, name, text):
        path = os.path.join(self.tmp, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def skips(self, *paths, ci):
        env = dict(os.environ)
        env.pop("CI", None)
        if ci:
            env["CI"] = "true"
        done = subprocess.run([sys.executable, SCRIPT, *paths], capture_output=True, text=True, env=env)
        return done.returncode, done.stdout

    @unittest.skipUnless(TESTS_EXE, "BRANTLE_TESTS_EXE names the test program")
    def test_the_test_program_writes_down_a_skip_with_its_reason(self):
        path = os.path.join(self.tmp, "skips.txt")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["BRANTLE_SKIP_LOG"] = path
        # Twice: the second run adds its line to the first one's.
        for _ in range(2):
            done = subprocess.run([TESTS_EXE, "--gtest_filter=HostVideoSdl.WindowClearsAndReadsBack"],
                                  capture_output=True, text=True, env=env)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(path) as f:
            lines = f.read().splitlines()
        self.assertEqual(len(lines), 2, lines)
        name, why = lines[0].split("\t")
        self.assertEqual(name, "HostVideoSdl.WindowClearsAndReadsBack")
        self.assertTrue(why.startswith("its twin runs it: no display here"), why)

    def test_in_ci_only_a_twins_skip_passes_and_every_skip_is_named(self):
        twin = self.log("twin", "A.Direct\tits twin runs it: no display here\n")
        lacking = self.log("lacking", "B.Mounted\tno memory file system could be mounted here\n"
                                      "A.Direct\tits twin runs it: no display here\n")
        cases = [
            ("no skips", [os.path.join(self.tmp, "absent")], True, 0, "Skipped: none"),
            ("a twin's skip", [twin], True, 0, "1 whose twin runs them (A.Direct)"),
            ("a skip for want of something, in CI", [twin, lacking], True, 1,
             "1 for want of something (B.Mounted): a skip fails a CI run; 1 whose twin runs them (A.Direct)"),
            ("the same outside CI", [lacking], False, 0, "1 for want of something (B.Mounted); 1 whose twin"),
        ]
        for what, paths, ci, status, closing in cases:
            with self.subTest(what):
                code, out = self.skips(*paths, ci=ci)
                self.assertEqual(code, status, out)
                self.assertIn(closing, out.splitlines()[-1])

    def test_names_counts_each_test_once(self):
        a = self.log("a", "A.One\twhy\nB.Two\twhy\n")
        b = self.log("b", "A.One\twhy\n")
        done = subprocess.run([sys.executable, SCRIPT, "--names", a, b], capture_output=True, text=True, check=True)
        self.assertEqual(done.stdout.strip(), "2 A.One,B.Two")


if __name__ == "__main__":
    unittest.main()
