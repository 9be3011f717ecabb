#!/usr/bin/env python3
"""scripts/sanitize-plan: every suite is dealt to exactly one shard, the
shards come out about even by the recorded times and are listed longest
first; a run's record is read back by the next plan."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "sanitize-plan")


def plan(*args, stdin=""):
    done = subprocess.run([sys.executable, SCRIPT, *args], input=stdin, capture_output=True, text=True, check=True)
    return done.stdout.splitlines()


def shards(lines):
    return [[f[: -len(".*")] for f in line.split(":")] for line in lines]


class SanitizePlan(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="sanitize_plan_", dir=os.environ.get("TEST_TMPDIR"))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, name, text):
        path = os.path.join(self.tmp, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_every_suite_is_dealt_once_whatever_the_times_say(self):
        suites = [f"S{i}" for i in range(23)]
        good = self.write("good", "".join(f"S{i} {i * 1.5}\n" for i in range(0, 23, 2)) + "fuzz:x 99\n")
        damaged = self.write("damaged", "S1 lots\nS2\nS3 -4\n\n S4 2 3\nS5 7\n")
        empty = self.write("empty", "")
        cases = {
            "no times": [os.path.join(self.tmp, "absent")],
            "some suites timed": [good],
            "damaged lines skipped": [damaged],
            "an empty file falls through to the next": [empty, good],
        }
        for what, files in cases.items():
            for count in (1, 4, 6, 40):
                with self.subTest(what=what, shards=count):
                    dealt = shards(plan("deal", str(count), *files, stdin="\n".join(suites) + "\n"))
                    self.assertLessEqual(len(dealt), count)
                    self.assertTrue(all(dealt))
                    flat = [s for shard in dealt for s in shard]
                    self.assertEqual(sorted(flat), sorted(suites))

    def test_shards_come_out_even_and_longest_first(self):
        times = {"Big": 80, "A": 40, "B": 40, "C": 30, "D": 30, "E": 20, "F": 10, "G": 10}
        path = self.write("times", "".join(f"{k} {v}\n" for k, v in times.items()))
        dealt = shards(plan("deal", "3", path, stdin="\n".join(sorted(times)) + "\n"))
        totals = [sum(times[s] for s in shard) for shard in dealt]
        self.assertEqual(totals, sorted(totals, reverse=True))
        # 260 seconds in all: round robin in name order gives 120 / 70 / 70.
        self.assertLessEqual(max(totals) - min(totals), 20)
        self.assertEqual(dealt[0][0], "Big")

    def test_a_suite_without_a_time_counts_as_the_median(self):
        path = self.write("times", "A 10\nB 20\nC 30\nfuzz:f 500\n")
        dealt = shards(plan("deal", "2", path, stdin="A\nB\nC\nNew\n"))
        # New weighs 20: {C, A} against {B, New}, 40 each.
        self.assertCountEqual([sorted(s) for s in dealt], [["A", "C"], ["B", "New"]])

    def test_without_times_suites_go_round_in_order(self):
        dealt = shards(plan("deal", "2", os.path.join(self.tmp, "absent"), stdin="A\nB\nC\n"))
        self.assertEqual(dealt, [["A", "C"], ["B"]])

    def test_harnesses_longest_first_and_an_unknown_one_before_all(self):
        path = self.write("times", "fuzz:short 1.0\nfuzz:long 9.0\nlong 100\n")
        self.assertEqual(plan("order", path, stdin="short\nlong\nnew\n"), ["new", "long", "short"])

    def test_a_record_is_read_by_the_next_plan(self):
        build = os.path.join(self.tmp, "build")
        os.mkdir(build)
        for i, suites in enumerate([[("A", "3.5s"), ("B", "12s")], [("C", "7s")]]):
            with open(os.path.join(build, f"sanitize-shard-{i}.json"), "w") as f:
                json.dump({"testsuites": [{"name": n, "time": t} for n, t in suites]}, f)
        # A shard that crashed left half a report: it is skipped.
        self.write("build/sanitize-shard-2.json", '{"testsuites": [')
        self.write("build/fuzz-h.time", "2.5\n")
        out = os.path.join(self.tmp, "times")
        plan("record", build, out)
        with open(out) as f:
            self.assertEqual(f.read(), "A 3.5\nB 12.0\nC 7.0\nfuzz:h 2.5\n")
        self.assertEqual(shards(plan("deal", "1", out, stdin="A\nB\nC\n")), [["B", "C", "A"]])


if __name__ == "__main__":
    unittest.main()
