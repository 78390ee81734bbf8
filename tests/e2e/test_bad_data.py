"""Bad run-time data, one table row each: a broken settings file, a broken arena map, missing
images and music, a settings folder that cannot be written at shut-down, special files where
files belong, files whose few bytes describe gigabytes, a link out of the assets folder.

Every row runs the real game in its own scratch tree on its own X server; the rows run in
parallel. Each must end without a crash or hang, with exit code 0 when it starts and 1 when
it refuses to, stay below MAX_MEMORY resident
(and, when it refuses to start, end within MAX_REFUSAL_SECONDS), and leave a log in which the
expected ERROR lines, and no others, name the cause. A row whose start-up fails leaves the
settings file (or whatever is in its place) byte for byte as it was, and shows no window when
the settings themselves failed; a row that starts is closed with Escape and must end with
"Shutdown" and the settings file rewritten as the game rewrites it. The rows are listed in the
README's "Bad files" section.

The log folder replaced by a plain file is test_startup.py's
test_blocked_log_folder_ends_start_up_writing_nothing: with no log there is no line to check."""

import base64
import concurrent.futures
import contextlib
import os
import random
import re
import resource
import shutil
import stat
import struct
import subprocess
import sys
import unittest
import zlib

import harness
import screens
from test_startup import MISSING_SETTINGS_LINE, tightened

WRITE_FAILURE_LINE = 'Error: Unable to open settings file "../config/settings.txt" for writing!'
SETTINGS_LINE_PREFIX = "Error: Unable to open settings file "

# What a game may take on bad data: files of a few bytes must not make it allocate gigabytes or
# keep it busy for long before it refuses them.
MAX_MEMORY = 300 << 20
MAX_REFUSAL_SECONDS = 5.0

# Rows at a time, each one Xvfb and one game. Most rows end during start-up before anything is
# drawn; few enough run at once that the ones that draw do not starve each other.
PARALLEL_ROWS = max(2, min(4, os.cpu_count() or 2))


# --- what a row does to its tree before the game starts

def remove(relative):
    """Deletes a file of the tree's assets/."""
    return lambda tree: os.remove(os.path.join(tree.assets, relative))


def map_path(tree):
    return os.path.join(tree.assets, screens.MAP_FILE)


def edit_map(change):
    """Rewrites the tree's copy of the arena map with change(text) -> text."""
    def prepare(tree):
        with open(map_path(tree)) as handle:
            text = handle.read()
        changed = change(text)
        if changed == text:
            raise AssertionError("the map edit changed nothing")
        with open(map_path(tree), "w") as handle:
            handle.write(changed)
    return prepare


def write_map(content):
    def prepare(tree):
        with open(map_path(tree), "wb") as handle:
            handle.write(content(tree) if callable(content) else content)
    return prepare


def replace_once(old, new):
    return lambda text: text.replace(old, new, 1)


def background_tokens(change):
    """Edits the tile ids of the "Background" layer: change(list of id texts) -> list."""
    layer = re.compile(r'(name="Background".*?<data encoding="csv">\n)(.*?)(\n</data>)', re.S)

    def edit(text):
        def rewrite(match):
            tokens = change(match.group(2).replace("\n", "").split(","))
            rows = [",".join(tokens[start:start + 30]) for start in range(0, len(tokens), 30)]
            return match.group(1) + ",\n".join(rows) + match.group(3)
        return layer.sub(rewrite, text, count=1)
    return edit


def cut_mid_tag(text):
    """The map up to the middle of its ninth object's start tag, as a crash while saving leaves it."""
    start = [match.start() for match in re.finditer(r"<object ", text)][8]
    return text[:start + 20]


def make_fifo(relative):
    """Puts a FIFO where a file of the tree's assets/ was: opening it to read would wait for ever."""
    def prepare(tree):
        path = os.path.join(tree.assets, relative)
        os.remove(path)
        os.mkfifo(path)
    return prepare


def settings_fifo(tree):
    os.remove(tree.settings_path)
    os.mkfifo(tree.settings_path)


def settings_link_to_zero(tree):
    os.remove(tree.settings_path)
    os.symlink("/dev/zero", tree.settings_path)


def read_only_settings(tree):
    os.chmod(tree.settings_path, 0o444)


LEFTOVERS = ["settings.txt.tmp-a1B2c3", "settings.txt.tmp-Zz9Yy8"]


def leftover_temporary_files(tree):
    """What an earlier run killed during its rewrite left beside the settings file."""
    for name in LEFTOVERS:
        with open(os.path.join(tree.config, name), "w") as handle:
            handle.write("fps = 1\n")


def fail(message):
    raise AssertionError(message)


def no_leftovers(tree):
    left = [name for name in LEFTOVERS if os.path.exists(os.path.join(tree.config, name))]
    assert not left, "left over: %s" % left


@contextlib.contextmanager
def settings_swapped_for_fifo(tree, run):
    """A FIFO takes the settings file's place while the game runs: the rewrite must neither
    block on it nor replace it."""
    os.remove(tree.settings_path)
    os.mkfifo(tree.settings_path)
    yield


def png_header(width, height):
    """The start of a PNG whose header claims the size; nothing past it needs to be read."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b""))


def write_asset(relative, content):
    def prepare(tree):
        with open(os.path.join(tree.assets, relative), "wb") as handle:
            handle.write(content)
    return prepare


def wave_with_channels(channels):
    """A PCM WAV header with the channel count and a few samples."""
    samples = b"\x10" * (channels * 2 * 64 + 2)
    rate = 8000
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * 2, channels * 2, 16)
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt " + struct.pack("<I", 16) + fmt + b"data" +
            struct.pack("<I", len(samples)) + samples)


def compressed_background(side, gid=0):
    """The "Background" layer as zlib-compressed base64 of side x side cells of one tile id:
    4096 x 4096 empty cells are 91 KB of file for 16 million cells."""
    data = base64.b64encode(zlib.compress(struct.pack("<I", gid) * (side * side), 9)).decode()
    layer = re.compile(r'<layer id="(\d+)" name="Background" width="30" height="17">.*?</layer>', re.S)

    def edit(text):
        return layer.sub(lambda match: '<layer id="%s" name="Background" width="%d" height="%d"><data encoding="base64" '
                         'compression="zlib">%s</data></layer>' % (match.group(1), side, side, data), text, count=1)
    return edit


def nested_behind_quoted_name(text):
    """An element named x" opens 100000 nested elements, which a scan for quoted values misses."""
    return text.replace("</map>", '<x">' + "<a>" * 100000, 1)


def repeated_texture(count):
    """The first player names its picture count more times: each must not be read again."""
    line = '<property name="Texture" value="Player/black.png"/>'
    return replace_once(line, line * (count + 1))


def many_blockers(count):
    blocker = '<object type="Blocker" x="0" y="0" width="8" height="8"/>'
    return replace_once('<objectgroup id="3" name="Objects">', '<objectgroup id="3" name="Objects">' + blocker * count)


def link_out_of_the_assets(tree):
    """Player/lnk leads out of assets/, so Player/lnk/../secret.png reads as Player/secret.png
    while the file system resolves it to the tree's own secret.png, outside the assets."""
    os.makedirs(os.path.join(tree.root, "outside"))
    os.symlink(os.path.join(tree.root, "outside"), os.path.join(tree.assets, "Player", "lnk"))
    shutil.copyfile(os.path.join(tree.assets, "Player", "black.png"), os.path.join(tree.root, "secret.png"))
    edit_map(replace_once('value="Player/black.png"', 'value="Player/lnk/../secret.png"'))(tree)


def external_tileset_fifo(tree):
    """The map's tileset moved to a .tsx file, which is a FIFO."""
    edit_map(lambda text: re.sub(r"<tileset firstgid=\"1\".*?</tileset>", '<tileset firstgid="1" source="arena.tsx"/>',
                                 text, count=1, flags=re.S))(tree)
    os.mkfifo(os.path.join(tree.assets, "Maps", "arena.tsx"))


def tileset_bytes(tree):
    with open(os.path.join(tree.assets, "Tiles", "tileset.png"), "rb") as handle:
        return handle.read()


# --- settings texts, made from the shipped file (written tightly, so a rewrite shows)

def with_line(line):
    """The shipped settings with one more line at the end; a later line wins."""
    return lambda shipped: shipped + line + "\n"


def with_values(**values):
    """The shipped settings with the given keys' values replaced in place."""
    def change(shipped):
        for key, value in values.items():
            shipped, count = re.subn(r"(?m)^(%s = ).*$" % re.escape(key), lambda match: match.group(1) + value,
                                     shipped)
            if count != 1:
                raise AssertionError("the shipped settings have no single %r line" % key)
        return shipped
    return change


def garbage(shipped):
    return random.Random(10).randbytes(64 * 1024)


def settings_folder(tree):
    """A folder where the settings file belongs: it exists but cannot be read as a file."""
    os.remove(tree.settings_path)
    os.makedirs(os.path.join(tree.settings_path, "inside"))


@contextlib.contextmanager
def unwritable_config(tree, run):
    """Makes config/ refuse new files, so the rewrite (a new file renamed over the old one)
    cannot happen. Root ignores permissions, but not the immutable attribute."""
    if os.geteuid() != 0:
        os.chmod(tree.config, 0o555)
        try:
            yield
        finally:
            os.chmod(tree.config, 0o755)
        return
    if shutil.which("chattr") is None:
        raise unittest.SkipTest("running as root without chattr (e2fsprogs), so config/ cannot be made unwritable")
    attribute = subprocess.run(["chattr", "+i", tree.config], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if attribute.returncode != 0:
        raise unittest.SkipTest("running as root, and this file system cannot make config/ immutable (%s)"
                                % attribute.stdout.decode(errors="replace").strip())
    try:
        yield
    finally:
        subprocess.run(["chattr", "-i", tree.config], check=True)


@contextlib.contextmanager
def play_still_works(tree, run):
    """A button without its picture still works: Play opens the arena."""
    screens.rest_pointer(run)
    menu = screens.wait_for_picture(run, screens.drawn(screens.MENU_BUTTONS["options"]), "the main menu to be drawn")
    screens.open_from_menu(run, menu, "play")
    yield


class Row:
    """One bad-data case.

    settings: a function of the shipped text giving the file's text (written tightly when
    it is text), None for no file; errors: the (class, message pattern) of every ERROR line
    the log must hold, in order; starts: whether the game gets to its main menu; rewritten:
    for a row that starts, the shipped text changed as the rewrite must leave it, or None when
    the file must stay as it was; stderr: the settings file's standard-error lines; while_running:
    a context of (tree, run) entered once the window is shown and left after the game exited;
    limits: resource limits of the game's process; after: a check of the tree once it ended."""

    def __init__(self, name, errors, prepare=None, settings=lambda shipped: shipped, starts=False,
                 rewritten=lambda shipped: shipped, stderr=(), while_running=None, limits=(), after=None,
                 config_kept=True):
        self.name = name
        self.config_kept = config_kept
        self.limits = limits
        self.after = after
        self.errors = errors
        self.prepare = prepare
        self.settings = settings
        self.starts = starts
        self.rewritten = rewritten if starts else None
        self.stderr = list(stderr)
        self.while_running = while_running


def texture_error(path, source="AssetManager"):
    return (source, re.escape("Couldn't load texture at: ../assets/" + path))


def map_error(cause):
    return ("AssetManager", re.escape("Couldn't load map at: ../assets/Maps/topdowntest01.tmx: ") + cause)


SETTINGS_UNREADABLE = [("SettingsManager", re.escape("Couldn't load settings file!"))]
SAVE_FAILED = [("SettingsManager", re.escape("Couldn't save settings file!"))]


def settings_refused(why):
    return [("SettingsManager", re.escape("Couldn't load settings file ../config/settings.txt: " + why))]


def music_error(path, why):
    return ("AssetManager", re.escape("Couldn't load music at: ../assets/" + path) + "(?:: %s)?" % why)
MISSING_FIRST_BINDING = [("SettingsManager", re.escape("Missing key binding for player1.up"))]

ROWS = [
    # --- the settings file
    Row("settings file missing", SETTINGS_UNREADABLE, settings=None, stderr=[MISSING_SETTINGS_LINE]),
    Row("settings file is a folder", settings_refused("not a regular file"), prepare=settings_folder,
        stderr=[MISSING_SETTINGS_LINE]),
    Row("settings file empty", MISSING_FIRST_BINDING, settings=lambda _: ""),
    Row("settings file of binary garbage", MISSING_FIRST_BINDING, settings=garbage),
    Row("settings line of 10 MB naming a key", [("SettingsManager", re.escape(
        'Unknown key name "%s..." for player1.up' % ("W" * 40)))],
        settings=with_line("player1.up = " + "W" * (10 << 20))),
    Row("settings comment of 10 MB", [], settings=with_line("# " + "x" * (10 << 20)), starts=True,
        rewritten=with_line("# " + "x" * (10 << 20))),
    Row("binding to an unknown key name",
        [("SettingsManager", re.escape('Unknown key name "Hyperspace" for player2.dash'))],
        settings=with_values(**{"player2.dash": "Hyperspace"})),
    Row("numbers out of range", [
        ("SettingsManager", re.escape('Setting "width" is out of range (1 to 16384): 0; using 720')),
        ("SettingsManager", re.escape('Setting "height" is out of range (1 to 16384): 99999999999; using 480')),
        ("SettingsManager", re.escape('Setting "volume" is out of range (0 to 100): 500; using 100'))],
        settings=with_values(width="0", height="99999999999", volume="500"), starts=True,
        rewritten=with_values(width="720", height="480", volume="100")),
    Row("player count out of range", [
        ("SettingsManager", re.escape('Setting "players" is out of range (1 to 4): 5; using 1'))],
        settings=with_values(players="5"), starts=True, rewritten=with_values(players="1")),
    Row("unknown scaling", [
        ("SettingsManager", re.escape('Setting "scaling" is neither letterbox nor pixels: stretch; using pixels'))],
        settings=with_values(scaling="stretch"), starts=True, rewritten=with_values(scaling="pixels")),
    # No temporary file can be made beside the file, so the file itself is rewritten.
    Row("settings folder not writable at shut-down", [], starts=True, while_running=unwritable_config),
    Row("settings file is a FIFO", settings_refused("not a regular file"), prepare=settings_fifo,
        stderr=[MISSING_SETTINGS_LINE]),
    Row("settings file linked to /dev/zero", settings_refused("not a regular file"), prepare=settings_link_to_zero,
        stderr=[MISSING_SETTINGS_LINE]),
    Row("settings file of 17 MB", settings_refused("the file is too large"),
        settings=with_line("# " + "x" * (17 << 20)), stderr=[MISSING_SETTINGS_LINE]),
    Row("settings file starting with a byte-order mark", [], settings=lambda shipped: "\ufeff" + shipped, starts=True,
        rewritten=lambda shipped: "\ufeff" + shipped),
    Row("settings file read-only", SAVE_FAILED, prepare=read_only_settings, starts=True, rewritten=None,
        stderr=[WRITE_FAILURE_LINE]),
    Row("settings file swapped for a FIFO while running", SAVE_FAILED, starts=True, rewritten=None,
        stderr=[WRITE_FAILURE_LINE], while_running=settings_swapped_for_fifo, config_kept=False,
        after=lambda tree: os.path.exists(tree.settings_path) and stat.S_ISFIFO(os.stat(tree.settings_path).st_mode)
        or fail("the FIFO was replaced")),
    Row("file-size limit during the rewrite", SAVE_FAILED, settings=with_line("# " + "x" * (1 << 20)), starts=True,
        rewritten=None, stderr=[WRITE_FAILURE_LINE], limits=[(resource.RLIMIT_FSIZE, 256 << 10)]),
    Row("leftovers of an interrupted rewrite", [], prepare=leftover_temporary_files, starts=True, after=no_leftovers),

    # --- the arena map
    Row("map file missing", [("AssetManager", re.escape("Couldn't load map at: ../assets/Maps/"))],
        prepare=remove(screens.MAP_FILE)),
    Row("map file empty", [map_error('No "map" element')], prepare=write_map(b"")),
    Row("map file not XML (a PNG image)", [map_error("Malformed XML: .+")], prepare=write_map(tileset_bytes)),
    Row("map file truncated mid-tag", [map_error("Malformed XML: .+")], prepare=edit_map(cut_mid_tag)),
    Row("map without its map element", [map_error('No "map" element')],
        prepare=edit_map(lambda text: text.replace("<map ", "<world ").replace("</map>", "</world>"))),
    Row("map without a required attribute", [map_error(re.escape('Element map has no attribute "tilewidth"'))],
        prepare=edit_map(replace_once(' tilewidth="64" tileheight="64" infinite', ' tileheight="64" infinite'))),
    Row("layer of 100000 x 100000 tiles", [map_error(re.escape(
        'Layer "Background" has 100000 x 100000 cells, more than the 262144 that a map may hold'))],
        prepare=edit_map(replace_once('name="Background" width="30" height="17"',
                                      'name="Background" width="100000" height="100000"'))),
    Row("zlib layer of 4096 x 4096 tiles in 91 KB", [map_error(re.escape(
        'Layer "Background" has 4096 x 4096 cells, more than the 262144 that a map may hold'))],
        prepare=edit_map(compressed_background(4096))),
    Row("500 x 500 layer of tiles, near the most cells a map may hold", [], starts=True,
        prepare=edit_map(compressed_background(500, gid=1))),
    Row("layer of negative size", [map_error(re.escape('Layer "Background" has a negative size: -30 x 17'))],
        prepare=edit_map(replace_once('name="Background" width="30"', 'name="Background" width="-30"'))),
    Row("more tile ids than cells (the extra ones are ignored)", [], starts=True,
        prepare=edit_map(background_tokens(lambda tokens: tokens + ["3"] * 45))),
    Row("fewer tile ids than cells (the missing ones are empty)", [], starts=True,
        prepare=edit_map(background_tokens(lambda tokens: tokens[:-45]))),
    Row("map file is a FIFO", [map_error(re.escape("not a regular file"))], prepare=make_fifo(screens.MAP_FILE)),
    Row("element name with a quote hiding 100000 nested elements",
        [map_error(re.escape("Elements are nested too deeply to read; a map nests a few levels"))],
        prepare=edit_map(nested_behind_quoted_name)),
    Row("11000 blockers", [map_error(re.escape("The map has more than 10000 objects; an arena needs a few dozen"))],
        prepare=edit_map(many_blockers(11000))),
    Row("one picture named 90000 times (read once)", [], starts=True, prepare=edit_map(repeated_texture(90000))),
    Row("external tileset file is a FIFO",
        [("AssetManager", re.escape("Couldn't load tileset at: ../assets/Maps/arena.tsx: not a regular file"))],
        prepare=external_tileset_fifo),
    Row("tileset image missing", [texture_error("Maps/../Tiles/tileset.png")], prepare=remove("Tiles/tileset.png")),
    Row("tileset image is a FIFO", [texture_error("Maps/../Tiles/tileset.png: not a regular file")],
        prepare=make_fifo("Tiles/tileset.png")),
    Row("player image claiming 16384 x 16384 pixels",
        [texture_error("Player/black.png: the image is 16384 x 16384 pixels, more than 8192 x 8192")],
        prepare=write_asset("Player/black.png", png_header(16384, 16384))),
    Row("picture path through a link out of the assets folder", [("AssetManager", re.escape(
        'Texture of object "Player" is outside the assets folder: Player/lnk/../secret.png'))],
        prepare=link_out_of_the_assets),
    Row("player image missing", [texture_error("Player/black.png")], prepare=remove("Player/black.png")),
    Row("Texture path that does not exist", [texture_error("Player/nobody.png")],
        prepare=edit_map(replace_once('value="Player/black.png"', 'value="Player/nobody.png"'))),

    # --- images and music: the game starts without them
    Row("screen image missing", [texture_error("Screens/Mainscreen.png")], starts=True,
        prepare=remove("Screens/Mainscreen.png")),
    Row("button image missing", [texture_error("Buttons/PlayButton.png", source="Texture")], starts=True,
        prepare=remove("Buttons/PlayButton.png"), while_running=play_still_works),
    Row("music file missing", [("AssetManager", re.escape("Couldn't load music at: ../assets/Audio/kemu00.wav"))],
        starts=True, prepare=remove("Audio/kemu00.wav")),
    Row("music file is a FIFO", [music_error("Audio/kemu01.wav", re.escape("not a regular file"))], starts=True,
        prepare=make_fifo("Audio/kemu01.wav")),
    # The media library may open such a header with the channels it read or with none.
    Row("music track with 0 channels", [music_error("Audio/kemu02.wav", r"\d+ channels; tracks may have .*")],
        starts=True, prepare=write_asset("Audio/kemu02.wav", wave_with_channels(0))),
    Row("music track with 200 channels", [music_error("Audio/kemu03.wav", r"\d+ channels; tracks may have .*")],
        starts=True, prepare=write_asset("Audio/kemu03.wav", wave_with_channels(200))),
]


def config_state(tree):
    """What config/ holds, with a digest of every file, to prove that nothing in it changed."""
    return {path: digest for path, digest in tree.snapshot().items() if path.startswith("config")}


class BadData(harness.GameTestCase):

    def test_every_row_ends_cleanly_with_its_error_line(self):
        with concurrent.futures.ThreadPoolExecutor(max_workers=PARALLEL_ROWS) as pool:
            outcomes = [(row, pool.submit(self.run_row, row)) for row in ROWS]
            for row, outcome in outcomes:
                with self.subTest(row.name):
                    outcome.result()

    def run_row(self, row):
        # Everything a row starts is stopped here, in the thread that started it: the harness
        # ties its processes to the life of that thread.
        with contextlib.ExitStack() as cleanup:
            with open(os.path.join(harness.SOURCE, "config", "settings.default.txt")) as handle:
                shipped_text = handle.read()
            start_text = row.settings(shipped_text) if row.settings else None
            if isinstance(start_text, str):
                start_text = tightened(start_text)
            tree = harness.RunTree(harness.SOURCE, settings=start_text)
            cleanup.callback(tree.remove)
            if row.prepare:
                row.prepare(tree)
            before = config_state(tree)

            server = harness.XServer()
            cleanup.callback(server.stop)
            server.start()
            run = harness.GameRun(tree, server, limits=row.limits, measure_memory=True)
            cleanup.callback(run.stop)
            run.start()

            if row.starts:
                run.wait_for_window()
                run.move_to_origin()
                run.focus()
                with row.while_running(tree, run) if row.while_running else contextlib.nullcontext():
                    run.hold_key("Escape", until=run.has_exited, description="the game to exit")
                    code = run.wait_exit()
            else:
                code = run.wait_exit()
            # The figures the limits are held to, for a look at how close each row comes.
            print("%-64s %5.0f MB %6.2f s" % (row.name, (run.peak_memory or 0) / 2**20, run.run_time or 0),
                  file=sys.stderr)
            self.check_outcome(row, run, code, before, shipped_text)

    def check_outcome(self, row, run, code, before, shipped_text):
        tree = run.tree
        self.assertEqual(code, 0 if row.starts else 1, run.describe())
        self.assertLessEqual(run.peak_memory, MAX_MEMORY, "peak resident memory %.0f MB" % (run.peak_memory / 2**20))
        if not row.starts:
            self.assertLessEqual(run.run_time, MAX_REFUSAL_SECONDS, "the refusal took %.1f s" % run.run_time)

        lines = tree.log_lines()
        entries = [harness.parse_log_line(line) for line in lines]
        self.assertNotIn(None, entries, "lines not in the log format:\n%s" % "\n".join(line[:200] for line in lines))
        self.assertEqual(entries[0][1:], ("INFO", "Debug", "Loaded log file"), run.describe())
        errors = [(entry.source, entry.message) for entry in entries if entry.level == "ERROR"]
        self.assertEqual(len(errors), len(row.errors), "ERROR lines: %s\n%s" % (errors, run.describe()))
        for (source, message), (expected_source, pattern) in zip(errors, row.errors):
            self.assertEqual(source, expected_source, message)
            self.assertRegex(message, "^(?:%s)$" % pattern)

        self.assertEqual([line for line in run.stderr_lines() if line.startswith(SETTINGS_LINE_PREFIX)], row.stderr)

        messages = [entry[1:] for entry in entries]
        shutdown = ("INFO", "Game", "Shutdown")
        if row.starts:
            self.assertIn(shutdown, messages, run.describe())
            # Only the rewrite of the settings comes after it, and it logs only when it fails.
            after = messages[messages.index(shutdown) + 1:]
            self.assertEqual([level for level, _, _ in after], ["ERROR"] * len(after), run.describe())
        else:
            self.assertNotIn(shutdown, messages)
        if not row.starts and all(source == "SettingsManager" for source, _ in row.errors):
            # The settings are read before the window is made.
            self.assertEqual(run.mapped_windows(), [], "a window was shown")

        if row.after:
            row.after(tree)
        if row.rewritten is not None:
            self.assertEqual(tree.read_settings(), row.rewritten(shipped_text), "the settings file after the rewrite")
        elif row.config_kept:
            self.assertEqual(config_state(tree), before, "config/ changed")


if __name__ == "__main__":
    harness.main()
