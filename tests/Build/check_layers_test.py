#!/usr/bin/env python3
"""scripts/check-layers on a small tree of two layers, built as the runner is
(sources several to a unit, or one an object, listed in the compile
commands): a call up a layer made with no include fails the check, and so
does a source the build does not compile, since its calls would go unseen."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")
CXX = os.environ.get("CXX") or shutil.which("c++") or "g++"

LAYERS = "layer 0: Low\nlayer 1: High\n"
SOURCES = {
    "Low/Low_Clock.h": "#pragma once\nint Low_Ticks();\n",
    "Low/Low_Clock.cpp": '#include "Low/Low_Clock.h"\nint Low_Ticks() { return 3; }\n',
    "Low/Low_Buffer.cpp": "int Low_BufferSize() { return 16; }\n",
    "High/High_Frame.cpp": '#include "Low/Low_Clock.h"\nint High_Frame() { return Low_Ticks() + 1; }\n',
}
# A low source that reaches up by declaring the high function itself.
SEEDED = "int High_Frame();\nint Low_Late() { return High_Frame(); }\n"


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="check_layers_", dir=os.environ.get("TEST_TMPDIR"))
        self.runner = os.path.join(self.tmp, "runner")
        self.build = os.path.join(self.tmp, "build")
        self.write(os.path.join(self.runner, "LAYERS"), LAYERS)
        for rel, text in SOURCES.items():
            self.write(os.path.join(self.runner, rel), text)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def compile(self, objects):
        """objects: {name: [runner source, ...]}; one source is compiled as
        itself, several through a unit that includes them, as the build does."""
        commands = []
        for name, members in objects.items():
            if len(members) == 1:
                source = os.path.join(self.runner, members[0])
                out = f"CMakeFiles/brantle_core.dir/runner/{members[0]}.o"
            else:
                source = os.path.join(self.build, "unity", "brantle_core", f"{name}.cpp")
                self.write(source, "".join(f'#include "runner/{m}"\n' for m in members))
                out = f"CMakeFiles/brantle_core.dir/unity/brantle_core/{name}.cpp.o"
            os.makedirs(os.path.dirname(os.path.join(self.build, out)), exist_ok=True)
            command = [CXX, "-std=c++20", f"-I{self.runner}", f"-I{self.tmp}", "-o", out, "-c", source]
            subprocess.run(command, cwd=self.build, check=True)
            commands.append({"directory": self.build, "command": " ".join(command), "file": source})
        self.write(os.path.join(self.build, "compile_commands.json"), json.dumps(commands))

    def check(self):
        done = subprocess.run([sys.executable, SCRIPT, "--source", self.tmp, "--build", self.build],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def test_a_call_up_a_layer_without_an_include_fails_in_a_unit_and_alone(self):
        self.write(os.path.join(self.runner, "Low/Low_Late.cpp"), SEEDED)
        builds = {
            "three low sources in one unit": {"unity_Low_0": ["Low/Low_Buffer.cpp", "Low/Low_Late.cpp", "Low/Low_Clock.cpp"],
                                              "high": ["High/High_Frame.cpp"]},
            "each source alone": {"a": ["Low/Low_Buffer.cpp"], "b": ["Low/Low_Late.cpp"], "c": ["Low/Low_Clock.cpp"],
                                  "high": ["High/High_Frame.cpp"]},
        }
        for what, objects in builds.items():
            with self.subTest(what):
                shutil.rmtree(self.build, ignore_errors=True)
                self.compile(objects)
                status, out = self.check()
                self.assertEqual(status, 1, out)
                # The use is put on the source that makes it, not on its unit.
                self.assertIn("runner/Low/Low_Late.cpp (layer 0) uses runner/High/High_Frame.cpp (layer 1): High_Frame()", out)
                self.assertNotIn("Low_Buffer", out)

    def test_calls_down_the_layers_pass_and_every_source_is_read(self):
        self.compile({"unity_Low_0": ["Low/Low_Buffer.cpp", "Low/Low_Clock.cpp"], "high": ["High/High_Frame.cpp"]})
        status, out = self.check()
        self.assertEqual(status, 0, out)
        self.assertIn("the symbols of 2 objects compiling 3 sources", out)

    def test_a_source_the_build_does_not_compile_or_an_object_not_built_fails(self):
        self.write(os.path.join(self.runner, "Low/Low_Late.cpp"), SEEDED)
        self.compile({"unity_Low_0": ["Low/Low_Buffer.cpp", "Low/Low_Clock.cpp"], "high": ["High/High_Frame.cpp"]})
        status, out = self.check()
        self.assertEqual(status, 1, out)
        self.assertIn("runner/Low/Low_Late.cpp: no object of", out)
        os.remove(os.path.join(self.build, "CMakeFiles/brantle_core.dir/runner/High/High_Frame.cpp.o"))
        status, out = self.check()
        self.assertEqual(status, 1, out)
        self.assertIn("1 of the runner's 2 objects are not built", out)

    def test_an_include_up_a_layer_fails_without_a_build(self):
        self.write(os.path.join(self.runner, "High/High_Frame.h"), "#pragma once\nint High_Frame();\n")
        self.write(os.path.join(self.runner, "Low/Low_Late.cpp"), '#include "High/High_Frame.h"\n' + SEEDED)
        status, out = self.check()
        self.assertEqual(status, 1, out)
        self.assertIn("runner/Low/Low_Late.cpp (layer 0) uses runner/High/High_Frame.h (layer 1): #include", out)
        self.assertIn("symbol pass skipped", out)


if __name__ == "__main__":
    unittest.main()
