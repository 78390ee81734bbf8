"""tools/layers.py on small source trees built in a temporary folder: a tree that keeps the layers,
the ways a tree can break them, the cycle check on its own, and the Graphviz output."""

import contextlib
import importlib.util
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layers.py")
_spec = importlib.util.spec_from_file_location("layers", SCRIPT)
layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(layers)

# Keeps every rule, including both allowed service arrows, a bare sibling include, a nested
# folder, library includes and a commented-out upward include.
CLEAN = {
    "src/base/Log.hpp": '#include <string>\n// #include "app/Game.hpp"\n',
    "src/base/Vector.hpp": "",
    "src/objects/GameObject.hpp": '#include <SFML/System.hpp>\n#include "base/Log.hpp"\n',
    "src/settings/Settings.cpp": '#include "base/Log.hpp"\n',
    "src/physics/Shape.hpp": '#include "objects/GameObject.hpp"\n',
    "src/rendering/Overlay.hpp": '#include "base/Log.hpp"\n',
    "src/rendering/Overlay.cpp": '#include "Overlay.hpp"\n#include "physics/Shape.hpp"\n',
    "src/gui/Widget.hpp": '#include "base/Log.hpp"\n',
    "src/resources/Textures.cpp": '#include "gui/Widget.hpp"\n',
    "src/gameplay/Rules.hpp": '#include "physics/Shape.hpp"\n#include "physics/Body.hpp"\n'
                              '#include "physics/World.hpp"\n',
    "src/states/menu/Menu.hpp": '#include "gameplay/Rules.hpp"\n#include "gui/Widget.hpp"\n',
    "src/app/main.cpp": '#include "states/menu/Menu.hpp"\n',
}


def build(files):
    root = tempfile.mkdtemp(prefix="layers-")
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)
    return root


def run(root, *args):
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        code = layers.main(["--root", root, *args])
    return code, out.getvalue().splitlines(), err.getvalue()


class LayersTest(unittest.TestCase):
    def check(self, files):
        root = build(files)
        self.addCleanup(shutil.rmtree, root)
        return run(root)

    def test_clean_tree_passes_with_a_summary(self):
        code, lines, _ = self.check(CLEAN)
        self.assertEqual(code, 0)
        self.assertEqual(lines, ["layers ok: 10 folders, 12 files, "
                                 "11 include edges between folders (13 includes)"])

    def test_each_broken_rule_is_reported_where_it_is(self):
        # Each tree is the clean one plus the files below; the expected lines, in order, as
        # (start of the line, a word it must name).
        cases = [
            ("upward include", {"src/objects/Ids.hpp": '#include "base/Log.hpp"\n'
                                                       '#include "settings/Settings.hpp"\n'},
             [("src/objects/Ids.hpp:2: ", "settings")]),
            ("allowed service arrow taken the wrong way, which also closes a cycle",
             {"src/physics/Debug.cpp": '#include "rendering/Overlay.hpp"\n'},
             [("src/physics/Debug.cpp:1: ", "rendering"),
              ("cycle: physics -> rendering -> physics", "")]),
            ("service to service", {"src/input/Keys.cpp": '#include "settings/Settings.hpp"\n'},
             [("src/input/Keys.cpp:1: ", "settings")]),
            ("gui including a lower layer other than base",
             {"src/gui/Button.cpp": '#include "base/Log.hpp"\n#include "objects/GameObject.hpp"\n'},
             [("src/gui/Button.cpp:2: ", "objects")]),
            ("folder not in the table, and an include of it",
             {"src/core/Game.cpp": '#include "base/Log.hpp"\n',
              "src/states/Play.cpp": '#include "core/Game.hpp"\n'},
             [("src/core/Game.cpp:1: ", "core"), ("src/states/Play.cpp:1: ", "core")]),
            ("relative includes, at the start or hidden in the middle",
             {"src/gameplay/Score.cpp": '#include "../base/Log.hpp"\n'
                                        '#include "objects/../app/Game.hpp"\n'},
             [("src/gameplay/Score.cpp:1: ", "../base/Log.hpp"),
              ("src/gameplay/Score.cpp:2: ", "objects/../app/Game.hpp")]),
            ("bare name with no such sibling, and a file outside any folder",
             {"src/gameplay/Spawn.cpp": '\n#include "Log.hpp"\n', "src/Main.cpp": ""},
             [("src/Main.cpp:1: ", "outside"), ("src/gameplay/Spawn.cpp:2: ", "Log.hpp")]),
            ("upward include closing a cycle through several folders",
             {"src/objects/Hook.hpp": '#include "states/menu/Menu.hpp"\n'},
             [("src/objects/Hook.hpp:1: ", "states"),
              ("cycle: gameplay -> physics -> objects -> states -> gameplay", "")]),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                code, lines, _ = self.check({**CLEAN, **extra})
                self.assertEqual(code, 1)
                self.assertEqual(lines[-1], "%d layering problems" % len(expected))
                self.assertEqual(len(lines) - 1, len(expected), lines)
                for line, (start, word) in zip(lines, expected):
                    self.assertTrue(line.startswith(start) and word in line, (line, start, word))

    def test_cycle_is_caught_even_when_the_table_allows_both_arrows(self):
        arrows = layers.SERVICE_ARROWS | {("physics", "rendering")}
        with mock.patch.object(layers, "SERVICE_ARROWS", arrows):
            code, lines, _ = self.check(
                {**CLEAN, "src/physics/Debug.cpp": '#include "rendering/Overlay.hpp"\n'})
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["cycle: physics -> rendering -> physics", "1 layering problems"])


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.root = build({**CLEAN, "src/objects/Ids.hpp": '#include "settings/Settings.hpp"\n'})
        self.addCleanup(shutil.rmtree, self.root)

    def cli(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)

    def test_dot_prints_the_graph_and_sends_problems_to_stderr(self):
        result = self.cli("--root", self.root, "--dot")
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/objects/Ids.hpp:1: ", result.stderr)
        graph = result.stdout
        self.assertTrue(graph.startswith("digraph"), graph)
        self.assertIn('"gameplay" -> "physics" [label=3]', graph)
        self.assertIn('"rendering" -> "physics" [label=1]', graph)
        self.assertIn('"objects" -> "settings" [label=1, color=red', graph)
        self.assertIn('{ rank=same; "gui"; "physics"; "rendering"; "resources"; "settings"; }',
                      graph)

    @unittest.skipUnless(shutil.which("dot"), "graphviz is not installed")
    def test_every_allowed_arrow_points_down_once_laid_out(self):
        graph = self.cli("--root", self.root, "--dot").stdout
        plain = subprocess.run(["dot", "-Tplain"], input=graph, capture_output=True, text=True,
                               check=True).stdout
        height = {}  # -Tplain gives y growing upwards
        for fields in (line.split() for line in plain.splitlines()):
            if fields[0] == "node":
                height[fields[1].strip('"')] = float(fields[3])
        for a, b in layers.scan(self.root)[2]:
            if layers.RANKS[a] != layers.RANKS[b] and not layers.rule_broken(a, b):
                self.assertGreater(height[a], height[b], (a, b))
        self.assertGreater(height["objects"], height["base"])
        self.assertGreater(height["app"], height["states"])

    def test_a_root_without_src_is_an_error_not_a_pass(self):
        empty = tempfile.mkdtemp(prefix="layers-")
        self.addCleanup(shutil.rmtree, empty)
        result = self.cli("--root", empty)
        self.assertEqual(result.returncode, 2)
        self.assertIn("no src/", result.stderr)


if __name__ == "__main__":
    unittest.main()
