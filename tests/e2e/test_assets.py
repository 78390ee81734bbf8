"""The arena map as the real game loads it at start-up: the level lines of the log for the shipped
map, a start with the shipped assets that logs no failure, and the shipped map re-saved by the
Tiled editor, which must load exactly as the original does."""

import os
import shutil
import subprocess
import unittest

import harness

MAP_NAME = "topdowntest01.tmx"

# What loading the shipped map logs, in order: the map, its one tileset, its two tile layers.
SHIPPED_LEVEL_LINES = [
    "Loading tilemap with size: 30, 17 and tile size: 64, 64",
    "Loading tileset: arena, filename: ../Tiles/tileset.png, tile size: 64, 64",
    "Loading layer: Background with width: 30 and height: 17",
    "Loading layer: Foreground with width: 30 and height: 17",
]

# The classes that log while a map loads: the loader itself and the factory that builds the arena.
LEVEL_SOURCES = ("AssetManager", "GameObjectFactory")

TILED_TIMEOUT = 60.0


def level_lines(entries):
    """(level, class, message) of every log line the asset and map loading wrote, in order."""
    return [entry[1:] for entry in entries if entry.source in LEVEL_SOURCES]


def resave_with_tiled(tree, source, target):
    """Has the Tiled editor open the map `source` of the run tree and write it again as `target`,
    the way a map author's save does. It runs inside the map folder so that image paths stay
    relative, and with a home of its own beside the tree, so that the editor's settings and
    caches never touch the user's."""
    maps_folder = os.path.join(tree.assets, "Maps")
    home = os.path.join(tree.output, "tiled-home")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen")
    environment.pop("DISPLAY", None)
    try:
        result = subprocess.run(["tiled", "--export-map", "--embed-tilesets", "tmx", source, target],
                                cwd=maps_folder, env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TILED_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise harness.HarnessError("tiled did not re-save %s within %.0f s" % (source, TILED_TIMEOUT))
    output = result.stdout.decode(errors="replace")
    if result.returncode != 0 or not os.path.isfile(os.path.join(maps_folder, target)):
        raise harness.HarnessError("tiled could not re-save %s (exit code %d):\n%s" % (source, result.returncode, output))


class ArenaMap(harness.GameTestCase):

    def start_and_quit(self, tree=None):
        """Starts the game, lets it reach its frame loop and ends it with Escape; the log is
        complete only then, as the game does not flush it per line."""
        run = self.start_game(tree=tree)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        return run.tree.log_entries()

    def test_shipped_assets_load_and_the_map_logs_its_size_tileset_and_layers(self):
        entries = self.start_and_quit()
        loading = [entry[1:] for entry in entries if entry.message.startswith("Loading ")]
        self.assertEqual(loading, [("INFO", "AssetManager", line) for line in SHIPPED_LEVEL_LINES])
        failures = [entry for entry in entries if entry.level in ("WARNING", "ERROR")]
        self.assertEqual(failures, [], "a start with the shipped assets logged failures")

    @unittest.skipUnless(shutil.which("tiled"), "the Tiled editor is not installed (tools/setup.sh --test installs it)")
    def test_tiled_re_save_of_the_shipped_map_loads_the_same(self):
        shipped = self.start_and_quit()
        self.assertIn(("INFO", "AssetManager", SHIPPED_LEVEL_LINES[0]), level_lines(shipped))

        tree = self.make_tree()
        resave_with_tiled(tree, MAP_NAME, "resaved.tmx")
        maps = os.path.join(tree.assets, "Maps")
        os.replace(os.path.join(maps, "resaved.tmx"), os.path.join(maps, MAP_NAME))
        resaved = self.start_and_quit(tree=tree)

        self.assertEqual(level_lines(resaved), level_lines(shipped))


if __name__ == "__main__":
    harness.main()
