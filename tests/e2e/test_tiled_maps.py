"""The real game on the shipped arena as the Tiled editor saves it: each tile layer format the
editor offers, with the tileset embedded and in a .tsx file, put in place of the shipped map.
Every save starts the game with the level log lines of the CSV original and no warning or
error, the main menu opens, and Escape ends the run cleanly. The saves are made by
tools/tiled_formats.py, which runs the editor; without it the test is skipped."""

import os
import shutil
import subprocess
import sys

import harness

MAP = "topdowntest01.tmx"


def level_lines(tree):
    """What the level loader said, and every warning and error of the run."""
    return [entry[1:] for entry in tree.log_entries()
            if entry.source == "AssetManager" or entry.level in ("WARNING", "ERROR")]


class TiledMaps(harness.GameTestCase):

    def start_and_quit(self, tree):
        run = self.start_game(tree=tree)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        return level_lines(tree)

    def test_every_editor_save_of_the_shipped_map_starts_the_same_arena(self):
        missing = [tool for tool in ("tiled", "zstd") if shutil.which(tool) is None]
        if missing:
            self.skipTest("needs %s (tools/setup.sh --test installs them)" % ", ".join(missing))

        original = self.start_and_quit(self.make_tree())
        self.assertIn(("INFO", "AssetManager", "Loading tilemap with size: 30, 17 and tile size: 64, 64"), original)
        self.assertFalse([line for line in original if line[0] != "INFO"], original)

        # One tree holds every save; each run gets a fresh tree with one of them as the map.
        saves_tree = self.make_tree()
        maps = os.path.join(saves_tree.assets, "Maps")
        script = os.path.join(harness.SOURCE, "tools", "tiled_formats.py")
        result = subprocess.run([sys.executable, script, os.path.join(maps, MAP)], capture_output=True, text=True,
                                timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)
        saves = result.stdout.split()
        self.assertEqual(len(saves), 12, saves)

        for save in saves:
            with self.subTest(save):
                tree = self.make_tree()
                tree_maps = os.path.join(tree.assets, "Maps")
                shutil.copytree(os.path.join(maps, "tilesets"), os.path.join(tree_maps, "tilesets"))
                shutil.copyfile(os.path.join(maps, save), os.path.join(tree_maps, MAP))
                self.assertEqual(self.start_and_quit(tree), original)


if __name__ == "__main__":
    harness.main()
