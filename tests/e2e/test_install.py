"""The installed game: `cmake --install` of the tested build's game and its bundled fonts into a
scratch prefix, the desktop entry and metainfo validated, the icons at their sizes, then the game
started from the prefix with empty XDG folders and an empty working directory. It must show the
main menu with its window icon (also after the options screen makes the window anew) and the
window class the desktop entry names, make its settings from the installed default, keep
settings and log in the XDG folders, and write nothing anywhere else."""

import os
import shutil
import struct
import subprocess
import tempfile

import harness
import screens

APP_ID = "org.torvane.Torvane"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def png_size(path):
    with open(path, "rb") as handle:
        header = handle.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


class Installed(harness.GameTestCase):

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="torvane-install-")
        cls.prefix = os.path.join(cls.scratch, "prefix")
        build = os.path.dirname(harness.GAME)
        for component in ("game", "fonts"):
            subprocess.run(["cmake", "--install", build, "--prefix", cls.prefix, "--component", component],
                           check=True, stdout=subprocess.DEVNULL, timeout=300)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def folder(self, name):
        path = os.path.join(self.scratch, "run-%s-%s" % (self._testMethodName, name))
        os.makedirs(path)
        return path

    def assert_icon(self, run, window):
        # The icon can be set a moment after the window is mapped.
        def has_icon():
            return "not found" not in harness.run_tool(["xprop", "-id", str(window), "_NET_WM_ICON"], run.display)
        harness.wait_until(has_icon, harness.START_TIMEOUT, "the window's icon", abort=run._exited_reason)

    def test_desktop_entry_metainfo_and_icons_are_valid(self):
        share = os.path.join(self.prefix, "share")
        for command in (["desktop-file-validate", os.path.join(share, "applications", APP_ID + ".desktop")],
                        ["appstreamcli", "validate", "--no-net", os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")]):
            with self.subTest(command[0]):
                result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
                self.assertEqual(result.returncode, 0, result.stdout.decode(errors="replace"))
        for size in ICON_SIZES:
            icon = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps", APP_ID + ".png")
            self.assertEqual(png_size(icon), (size, size), icon)
        for document in ("LICENSE", "README.md"):
            self.assertTrue(os.path.isfile(os.path.join(share, "doc", "torvane", document)), document)

    def test_the_installed_game_keeps_settings_and_log_in_the_xdg_folders(self):
        config, state, home, work = (self.folder(name) for name in ("config", "state", "home", "work"))
        environment = {"XDG_CONFIG_HOME": config, "XDG_STATE_HOME": state, "HOME": home}
        game = os.path.join(self.prefix, "games", "torvane")
        settings = os.path.join(config, "torvane", "settings.txt")
        log = os.path.join(state, "torvane", "Release.log")
        data = os.path.join(self.prefix, "share", "games", "torvane")
        self.assertTrue(os.path.isfile(os.path.join(data, "assets", "Fonts", "DejaVuSans.ttf")))
        with open(os.path.join(data, "config", "settings.default.txt")) as handle:
            shipped = handle.read()

        run = self.start_game(game=game, environment=environment, cwd=work)
        menu = screens.wait_for_main_menu(run)
        self.assert_icon(run, run.window())
        # A desktop ties the window to its entry by the window's class.
        with open(os.path.join(self.prefix, "share", "applications", APP_ID + ".desktop")) as handle:
            entry = dict(line.split("=", 1) for line in handle.read().splitlines() if "=" in line)
        window_class = harness.run_tool(["xprop", "-id", str(run.window()), "WM_CLASS"], run.display)
        self.assertEqual(window_class.split("=", 1)[1].split(",")[-1].strip().strip('"'), entry["StartupWMClass"])
        # The options screen makes the window anew to switch to full screen; it keeps the icon.
        screens.open_from_menu(run, menu, "options")
        windowed = run.window()
        screens.click(run, screens.FULLSCREEN_BOX)

        def new_window():
            window = run.find_window()
            return window if window not in (None, windowed) else None
        self.assert_icon(run, harness.wait_until(new_window, harness.START_TIMEOUT, "the full-screen window",
                                                 abort=run._exited_reason))
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())

        with open(settings) as handle:
            self.assertEqual(handle.read(), shipped.replace("fullscreen = FALSE", "fullscreen = TRUE"))
        with open(log) as handle:
            entries = [harness.parse_log_line(line)[1:] for line in handle.read().splitlines()]
        self.assertEqual(entries[0], ("INFO", "Debug", "Loaded log file"))
        self.assertEqual(entries[-1], ("INFO", "Game", "Shutdown"))
        self.assertEqual((os.listdir(work), os.listdir(home)), ([], []))

        # A second run keeps the player's own settings.
        with open(settings, "w") as handle:
            handle.write(shipped.replace("volume = 40", "volume = 7"))
        run = self.start_game(game=game, environment=environment, cwd=work)
        screens.wait_for_main_menu(run)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        with open(settings) as handle:
            self.assertIn("volume = 7\n", handle.read())


if __name__ == "__main__":
    harness.main()
