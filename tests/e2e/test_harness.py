"""The harness's own promises, which every other end-to-end test relies on: the scratch tree
never carries the developer's files, each test's X server is private and goes away, and the
readers of screenshots, sound captures and log lines read what is really there."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import wave

import harness


class RunTreeLayout(unittest.TestCase):

    def setUp(self):
        self.source = tempfile.mkdtemp(prefix="torvane-e2e-source-")
        self.addCleanup(shutil.rmtree, self.source)
        os.makedirs(os.path.join(self.source, "assets", "Maps"))
        os.makedirs(os.path.join(self.source, "config"))
        self.write("assets/Maps/arena.tmx", "<map/>")
        self.write("config/settings.default.txt", "width = 1920\n")
        self.write("config/settings.txt", "width = 640\n")  # the developer's own copy

    def write(self, relative, text):
        with open(os.path.join(self.source, relative), "w") as handle:
            handle.write(text)

    def make(self, **options):
        tree = harness.RunTree(self.source, **options)
        self.addCleanup(tree.remove)
        return tree

    def test_settings_come_from_the_default_or_the_test_never_from_the_developer(self):
        cases = (
            ("shipped", {}, "width = 1920\n"),
            ("own text", {"settings": "fps=30\n"}, "fps=30\n"),
            ("own bytes", {"settings": b"fps = 30\r\n"}, "fps = 30\r\n"),
            ("none", {"settings": None}, None),
        )
        for name, options, expected in cases:
            with self.subTest(name):
                tree = self.make(**options)
                self.assertEqual(tree.read_settings(), expected)
                self.assertTrue(os.path.isfile(os.path.join(tree.assets, "Maps", "arena.tmx")))
                self.assertEqual(os.listdir(tree.work), [])
                self.assertFalse(os.path.exists(tree.logs), "logs/ is for the game to create")
        with open(os.path.join(self.source, "config", "settings.txt")) as handle:
            self.assertEqual(handle.read(), "width = 640\n")

    def test_blocked_logs_is_a_plain_file_and_the_tree_goes_away(self):
        tree = harness.RunTree(self.source, block_logs=True)
        self.assertTrue(os.path.isfile(tree.logs))
        self.assertIsNone(tree.log_text())
        tree.remove()
        self.assertFalse(os.path.exists(tree.base))


class LogLines(unittest.TestCase):

    def test_lines_split_into_time_level_class_and_message(self):
        cases = (
            ("[09:05:03][INFO][Game]Shutdown", ("09:05:03", "INFO", "Game", "Shutdown")),
            ("[23:59:59][WARNING][GameObjectFactory]Can't create layer",
             ("23:59:59", "WARNING", "GameObjectFactory", "Can't create layer")),
            ("[00:00:00][ERROR][AssetManager]Missing [Track04]",
             ("00:00:00", "ERROR", "AssetManager", "Missing [Track04]")),
            ("[12:00:00][Game]Shutdown", ("12:00:00", "", "Game", "Shutdown")),
            ("Setting vertical sync not supported", None),
            ("[9:05:03][INFO][Game]Shutdown", None),
        )
        for line, expected in cases:
            with self.subTest(line):
                parsed = harness.parse_log_line(line)
                self.assertEqual(None if parsed is None else tuple(parsed), expected)


class Pictures(unittest.TestCase):

    def test_a_pixel_is_read_at_its_column_and_row(self):
        folder = tempfile.mkdtemp(prefix="torvane-e2e-picture-")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "dot.png")
        subprocess.run(["convert", "-size", "5x3", "xc:black", "-fill", "rgb(10,200,30)", "-draw", "point 3,1",
                        "png:" + path], check=True)
        picture = harness.Screenshot(path)
        self.assertEqual((picture.width, picture.height), (5, 3))
        self.assertEqual(picture.pixel(3, 1), (10, 200, 30))
        self.assertEqual(picture.pixel(1, 1), (0, 0, 0))
        self.assertAlmostEqual(picture.fraction(0, 0, 5, 3, lambda colour: colour[1] > 100), 1 / 15)
        with self.assertRaises(harness.HarnessError):
            picture.pixel(5, 0)


class SoundCaptures(unittest.TestCase):
    """OpenAL Soft writes 32-bit float in the extensible format; the reader also takes plain
    PCM, and a capture whose writer was killed before it could fill in the sizes."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="torvane-e2e-wave-")
        self.addCleanup(shutil.rmtree, self.folder)

    def float_extensible(self, samples, data_size=None):
        data = struct.pack("<%df" % len(samples), *samples)
        fmt = struct.pack("<HHIIHHHHIH14s", 0xFFFE, 2, 44100, 44100 * 8, 8, 32, 22, 32, 3, 3,
                          b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x008\x9bq")
        size = len(data) if data_size is None else data_size
        return (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + size) + b"WAVE" + b"fmt " +
                struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", size) + data)

    def save(self, name, content):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as handle:
            handle.write(content)
        return path

    def test_samples_and_peaks_in_each_format(self):
        pcm = os.path.join(self.folder, "pcm.wav")
        with wave.open(pcm, "wb") as writer:
            writer.setnchannels(2)
            writer.setsampwidth(2)
            writer.setframerate(44100)
            writer.writeframes(struct.pack("<4h", 0, 0, 16384, -32768))
        samples = [0.0, 0.0, 0.25, -0.5]
        cases = (
            ("pcm 16", pcm, [0.0, 0.0, 0.5, -1.0]),
            ("float extensible", self.save("float.wav", self.float_extensible(samples)), samples),
            ("cut short", self.save("cut.wav", self.float_extensible(samples, data_size=0)), samples),
        )
        for name, path, expected in cases:
            with self.subTest(name):
                capture = harness.read_wave(path)
                self.assertEqual((capture.rate, capture.channels), (44100, 2))
                self.assertEqual(capture.samples, expected)
                self.assertEqual(harness.peak(capture), max(abs(value) for value in expected))
                # The first frame is silent: a span that holds only it has no peak.
                self.assertEqual(harness.peak(capture, 0.0, 1 / 44100), 0.0)


class PrivateServers(harness.GameTestCase):

    def test_each_server_has_its_own_display_and_leaves_nothing_behind(self):
        first, second = harness.XServer(), harness.XServer()
        for server in (first, second):
            self.addCleanup(server.stop)
            server.start()
        self.assertNotEqual(first.display, second.display)
        self.assertNotEqual(first.display, os.environ.get("DISPLAY"))
        self.assertEqual(harness.run_tool(["xdotool", "getdisplaygeometry"], first.display).split(), ["1920", "1080"])
        self.assertRegex(harness.run_tool(["xdpyinfo"], first.display), r"depth of root window:\s+24 planes")
        picture = harness.GameRun(self.make_tree(), first).screenshot()
        self.assertEqual((picture.width, picture.height), (1920, 1080))
        self.assertEqual(picture.mean(0, 0, 1920, 1080), (0.0, 0.0, 0.0))

        process, number = first.process, first.display[1:]
        first.stop()
        self.assertIsNotNone(process.poll())
        self.assertFalse(os.path.exists("/tmp/.X%s-lock" % number))

    def test_a_shown_window_is_seen_and_a_stopped_game_is_gone(self):
        run = self.start_game()
        window = run.window()
        self.assertIn(window, run.mapped_windows())
        self.assertEqual(run.geometry()[:2], (0, 0))
        run.stop()
        self.assertTrue(run.has_exited())
        self.assertIsNone(run.find_window())


if __name__ == "__main__":
    harness.main()
