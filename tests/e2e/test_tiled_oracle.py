"""The game draws maps as the Tiled editor's own renderer does. For each map that
tools/feature_maps.py writes (one per tileset and layer feature, and a few mixing them),
tmxrasterizer draws the map (object layers hidden) and the game draws it in a match with one
player, off the screen, and no spawners; outside the corners of the match display at most 1%
of the pixels, and of the map's cells, may differ. An animated map matches one of the editor's
frames in every picture and shows both; an isometric map is refused with one Error line.

Prints a line of figures per map (pixels and cells that differ). Skipped without tmxrasterizer
(Debian package tiled) or the map script's needs (python3-pil, zstd)."""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import harness
import screens

SCRIPT = "/usr/bin/python3"
# A channel may differ this much before the pixel counts as different: the two renderers round
# blended colours their own ways, by up to 3 levels on the feature maps.
TOLERANCE = 4
LIMIT = 0.01
SETTINGS_PLAYERS = "players = 1"
ANIMATED = "animation"
FRAME_SECONDS = 1.5
# A developer's choice of maps to run, by name, separated by commas.
ONLY = [name for name in os.environ.get("TORVANE_ORACLE_MAPS", "").split(",") if name]


def rasterize(folder, name, output, advance=None):
    """The editor's picture of the map, flattened on black like the game's clear colour."""
    drawn = os.path.join(folder, name + ".raster.png")
    command = ["tmxrasterizer", "--scale", "1", "--no-smoothing", "--hide-layer", "Objects"]
    if advance is not None:
        command += ["--advance-animations", str(advance)]
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(command + [name + ".tmx", drawn], cwd=folder, env=environment, check=True, capture_output=True,
                   timeout=120)
    subprocess.run(["convert", drawn, "-background", "black", "-alpha", "remove", "-alpha", "off", output],
                   check=True, capture_output=True, timeout=60)
    return harness.Screenshot(output)


def layout(path):
    """(where the editor's picture starts, where the game's screen starts, tile size, map size),
    the first two in map pixels. The editor's picture covers the map moved by every layer's
    offset; an infinite map is the rectangle its chunks cover."""
    root = ElementTree.parse(path).getroot()
    tile = int(root.get("tilewidth")), int(root.get("tileheight"))
    if root.get("infinite") == "1":
        chunks = root.findall(".//chunk")
        left = min(int(c.get("x")) for c in chunks) * tile[0]
        top = min(int(c.get("y")) for c in chunks) * tile[1]
        right = max(int(c.get("x")) + int(c.get("width")) for c in chunks) * tile[0]
        bottom = max(int(c.get("y")) + int(c.get("height")) for c in chunks) * tile[1]
    else:
        left, top = 0, 0
        right, bottom = int(root.get("width")) * tile[0], int(root.get("height")) * tile[1]
    start = [left, top]

    def walk(node, x, y):
        for child in node:
            if child.tag not in ("layer", "imagelayer", "objectgroup", "group"):
                continue
            dx, dy = x + float(child.get("offsetx", 0)), y + float(child.get("offsety", 0))
            if child.tag == "group":
                walk(child, dx, dy)
            else:
                start[0], start[1] = min(start[0], left + dx), min(start[1], top + dy)

    walk(root, 0.0, 0.0)
    return (int(start[0]), int(start[1])), (left, top), tile, (right - left, bottom - top)


def compare(oracle, screen, path):
    """(share of pixels, share of cells) that differ, over the screen outside the corners, and the
    share of pixels that differ at all and the largest difference in a channel."""
    (image_x, image_y), (game_x, game_y), tile, size = layout(path)
    shift_x, shift_y = image_x - game_x, image_y - game_y
    corners = screens.HUD_CORNERS
    differing = compared = exact = largest = 0
    cells = {}
    width = min(screen.width, oracle.width + shift_x)
    height = min(screen.height, oracle.height + shift_y)
    for y in range(max(0, shift_y), height):
        row_screen = 3 * y * screen.width
        row_oracle = 3 * ((y - shift_y) * oracle.width - shift_x)
        for x in range(max(0, shift_x), width):
            if any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in corners):
                continue
            a = screen.pixels[row_screen + 3 * x:row_screen + 3 * x + 3]
            b = oracle.pixels[row_oracle + 3 * x:row_oracle + 3 * x + 3]
            gap = max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))
            different = gap > TOLERANCE
            exact += gap > 0
            largest = max(largest, gap)
            compared += 1
            differing += different
            cell = (x // tile[0], y // tile[1])
            cells[cell] = cells.get(cell, False) or different
    if not compared:
        raise AssertionError("no pixel of %s lies on the screen" % path)
    return differing / compared, sum(cells.values()) / len(cells), exact / compared, largest


class TiledOracle(harness.GameTestCase):

    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in ("tmxrasterizer", "zstd", "convert") if shutil.which(tool) is None]
        if missing or subprocess.run([SCRIPT, "-c", "import PIL"], capture_output=True).returncode != 0:
            raise harness.unittest.SkipTest("needs tiled, zstd, imagemagick and python3-pil (tools/setup.sh)")
        cls.maps = tempfile.mkdtemp(prefix="torvane-maps-")
        result = subprocess.run([SCRIPT, os.path.join(harness.SOURCE, "tools", "feature_maps.py"), cls.maps],
                                capture_output=True, text=True, timeout=300, check=True)
        listed = [line.split() for line in result.stdout.splitlines()]
        cls.names = [name for kind, name in listed if kind == "drawn"]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.maps, ignore_errors=True)

    def start_on(self, name, wait_window=True):
        """A match on the named map in place of the arena; its tree's log is read after the end."""
        with open(os.path.join(harness.SOURCE, "config", "settings.default.txt")) as handle:
            settings = handle.read()
        tree = self.make_tree(settings=settings.replace("players = 2", SETTINGS_PLAYERS))
        maps = os.path.join(tree.assets, "Maps")
        for file in os.listdir(self.maps):
            if file.endswith(".png") and ".raster" not in file:
                shutil.copyfile(os.path.join(self.maps, file), os.path.join(maps, file))
        shutil.copyfile(os.path.join(self.maps, name + ".tmx"), os.path.join(maps, "topdowntest01.tmx"))
        run = self.start_game(tree=tree, wait_window=wait_window)
        return run, tree

    def play(self, name):
        run, tree = self.start_on(name)
        menu = screens.wait_for_main_menu(run)
        screens.open_from_menu(run, menu, "play")
        # The countdown's digits stand over the arena's middle for its first seconds.
        arena = screens.wait_for_picture(run, lambda picture: not screens.shows_countdown(picture),
                                         "the countdown to end")
        return run, tree, arena

    def finish(self, run, tree):
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        problems = [entry for entry in tree.log_entries() if entry.level in ("WARNING", "ERROR")]
        self.assertEqual(problems, [])

    def test_every_feature_map_draws_as_the_editor_draws_it(self):
        figures = []
        for name in self.names:
            if name == ANIMATED or (ONLY and name not in ONLY):
                continue
            with self.subTest(name):
                oracle = rasterize(self.maps, name, os.path.join(self.maps, name + ".oracle.png"))
                run, tree, arena = self.play(name)
                pixels, cells, exact, largest = compare(oracle, arena, os.path.join(self.maps, name + ".tmx"))
                figures.append("%-20s pixels %6.3f%%  cells %6.3f%%  pixels not identical %6.3f%%  largest gap %d"
                               % (name, 100 * pixels, 100 * cells, 100 * exact, largest))
                print(figures[-1], file=sys.stderr)
                self.finish(run, tree)
                self.assertLessEqual(pixels, LIMIT, "%s: %.2f%% of pixels differ" % (name, 100 * pixels))
                self.assertLessEqual(cells, LIMIT, "%s: %.2f%% of cells differ" % (name, 100 * cells))

    def test_animated_tiles_play_their_frames(self):
        path = os.path.join(self.maps, ANIMATED + ".tmx")
        # The first frame, and midway through the second: the renderer moves on only once a frame's
        # time is past.
        frames = [rasterize(self.maps, ANIMATED, os.path.join(self.maps, "frame%d.png" % number), advance)
                  for number, advance in enumerate((0, int(FRAME_SECONDS * 1500)))]
        self.assertGreater(frames[0].changed_fraction(frames[1], 0, 0, frames[0].width, frames[0].height), 0.1)
        run, tree, arena = self.play(ANIMATED)
        seen = set()

        def both_seen():
            picture = run.screenshot()
            shares = [compare(frame, picture, path)[0] for frame in frames]
            best = min(range(len(frames)), key=lambda number: shares[number])
            # A picture taken while the frame changes may hold neither.
            if shares[best] <= LIMIT:
                seen.add(best)
            return len(seen) == len(frames)

        harness.wait_until(both_seen, harness.START_TIMEOUT, "both frames of the animation", abort=run._exited_reason)
        self.finish(run, tree)

    def test_an_isometric_map_is_refused_with_one_error_naming_it(self):
        run, tree = self.start_on("isometric", wait_window=False)
        # Without an arena the game shuts down.
        run.wait_exit(timeout=harness.START_TIMEOUT)
        errors = [entry.message for entry in tree.log_entries() if entry.level == "ERROR"]
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("orientation is \"isometric\"", errors[0])
        self.assertIn("orthogonal", errors[0])


if __name__ == "__main__":
    harness.main()
