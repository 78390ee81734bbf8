"""The game as a program that scripts and desktops start and stop: its command line, its exit
status, the signals that end it through the usual shut-down, and the log lines that reach the
file while it still runs."""

import os
import re
import signal
import subprocess
import time

import harness
import screens
from test_menus import setting
from test_startup import MISSING_SETTINGS_LINE, tightened


def project_version():
    with open(os.path.join(harness.SOURCE, "CMakeLists.txt")) as handle:
        return re.search(r"project\(Torvane VERSION (\S+)", handle.read()).group(1)


class CommandLine(harness.GameTestCase):

    def start_without_window(self, arguments, tree=None):
        run = self.start_game(tree=tree, arguments=arguments, wait_window=False)
        code = run.wait_exit()
        self.assertEqual(run.mapped_windows(), [], run.describe())
        return run, code

    def test_help_and_version_print_and_end_without_a_window(self):
        help_headings = ["Usage: torvane [OPTIONS]", "Options:", "Files:", "Environment:", "Exit status:"]
        for arguments, printed in ((["--help"], help_headings), (["--version"], ["torvane %s" % project_version()])):
            with self.subTest(arguments[0]):
                run, code = self.start_without_window(arguments)
                self.assertEqual(code, 0, run.describe())
                lines = run.stdout_text().splitlines()
                # The headings start their lines, in this order, as help2man reads them.
                self.assertEqual([line for line in lines if line in printed], printed)
                self.assertEqual(lines[0], printed[0])
                self.assertEqual(run.stderr_text(), "")
                self.assertFalse(os.path.exists(run.tree.logs), "a log was written")

    def test_help_or_version_that_cannot_be_written_ends_with_code_1(self):
        for argument in ("--help", "--version"):
            with self.subTest(argument), open("/dev/full", "w") as full:
                result = subprocess.run([harness.GAME, argument], stdout=full, stderr=subprocess.PIPE,
                                        stdin=subprocess.DEVNULL, timeout=harness.EXIT_TIMEOUT)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(), "torvane: couldn't write to standard output\n")

    def test_usage_errors_end_with_code_2_and_touch_nothing(self):
        cases = [(["--bogus"], "unknown option --bogus"), (["--players", "9"], "--players: 9 is out of range 1 to 4"),
                 (["--players", "abc"], "--players: 'abc' is not a number"),
                 (["--fullscreen", "--windowed"], "--fullscreen excludes --windowed"),
                 (["--map", "../../secret.tmx"], "--map: '../../secret.tmx' is not a file of the Maps folder")]
        for arguments, named in cases:
            with self.subTest(" ".join(arguments)):
                tree = self.make_tree()
                before = tree.snapshot()
                run, code = self.start_without_window(arguments, tree=tree)
                self.assertEqual(code, 2, run.describe())
                lines = run.stderr_lines()
                self.assertEqual(len(lines), 2, run.describe())
                self.assertTrue(lines[0].startswith("torvane: " + named), lines[0])
                self.assertEqual(lines[1], "Try 'torvane --help' for more information.")
                self.assertEqual(run.stdout_text(), "")
                self.assertEqual(tree.snapshot(), before, "the run changed files in its tree")

    def test_a_failed_start_ends_with_code_1_and_todays_line(self):
        run, code = self.start_without_window([], tree=self.make_tree(settings=None))
        self.assertEqual(code, 1, run.describe())
        self.assertEqual(run.stderr_lines(), [MISSING_SETTINGS_LINE])

    def test_a_settings_file_named_on_the_command_line_is_read_and_rewritten(self):
        tree = self.make_tree(settings=None)
        shipped = tree.shipped_settings()
        mine = os.path.join(tree.root, "elsewhere", "mine.txt")
        os.makedirs(os.path.dirname(mine))
        small = shipped.replace("width = 1920", "width = 800").replace("height = 1080", "height = 600")
        with open(mine, "w") as handle:
            handle.write(tightened(small))
        run = self.start_game(tree=tree, arguments=["--settings", mine])
        geometry = run.geometry()
        self.assertEqual((geometry.width, geometry.height), (800, 600), run.describe())
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        with open(mine) as handle:
            self.assertEqual(handle.read(), small)
        self.assertIsNone(tree.read_settings(), "config/settings.txt was made")

    def test_fullscreen_and_windowed_are_for_this_run_only(self):
        """Without a window manager a full-screen window is one that bypasses it (override
        redirect); the settings file keeps its own choice."""
        for stored, arguments, bypasses in (("FALSE", ["--fullscreen"], "yes"), ("TRUE", ["--windowed"], "no")):
            with self.subTest(arguments[0]):
                tree = self.make_tree()
                tree.write_settings(tree.shipped_settings().replace("fullscreen = FALSE", "fullscreen = " + stored))
                run = self.start_game(tree=tree, arguments=arguments)
                details = harness.run_tool(["xwininfo", "-id", str(run.window())], run.display)
                self.assertIn("Override Redirect State: " + bypasses, details)
                run.hold_key("Escape", until=run.has_exited, description="the game to exit")
                self.assertEqual(run.wait_exit(), 0, run.describe())
                self.assertEqual(setting(tree.read_settings(), "fullscreen"), stored)

    def test_map_and_players_take_effect_for_this_run_only(self):
        """The arena is moved to another name, so only --map finds it; a third player shows its
        score counting in the bottom-right corner; the file keeps its two players."""
        tree = self.make_tree()
        screens.without_spawners(tree)
        maps = os.path.join(tree.assets, "Maps")
        os.rename(os.path.join(maps, "topdowntest01.tmx"), os.path.join(maps, "moved.tmx"))
        run = self.start_game(tree=tree, arguments=["--map", "moved.tmx", "--players", "3"])
        menu = screens.wait_for_main_menu(run)
        arena = screens.open_from_menu(run, menu, "play")
        # Player 3's corner is the bottom right; its score sits above the portrait.
        bottom_right = (1620, 600, 300, 480)
        screens.wait_for_picture(run, screens.differs(arena, bottom_right, share=0.0005), "player 3's score to count")
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        self.assertEqual(setting(tree.read_settings(), "players"), "2")

        run = self.start_game(tree=tree, wait_window=False)
        self.assertEqual(run.wait_exit(), 1, "the shipped map name was still found\n" + run.describe())


class Signals(harness.GameTestCase):

    def test_sigterm_in_a_match_saves_the_changed_volume(self):
        run = self.start_game()
        menu = screens.wait_for_main_menu(run)
        volume = int(setting(run.tree.shipped_settings(), "volume"))
        options = screens.open_from_menu(run, menu, "options")
        run.scroll(*screens.centre(screens.VOLUME_SLIDER), steps=5)
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.differs(options, screens.VOLUME_NUMBER, share=0.01),
                                 "the volume number to change")
        screens.back_to_menu(run, menu)
        screens.open_from_menu(run, menu, "play")
        run.send_signal(signal.SIGTERM)
        self.assertEqual(run.wait_exit(), 0, run.describe())
        self.assertEqual(setting(run.tree.read_settings(), "volume"), str(volume + 5))
        messages = [entry[1:] for entry in run.tree.log_entries()]
        self.assertEqual(messages[-2:], [("INFO", "Game", "Ending on SIGTERM"), ("INFO", "Game", "Shutdown")])

    def test_every_ending_signal_shuts_down_and_more_of_them_change_nothing(self):
        """A burst of the same signal: the first starts the shut-down, the rest land in it."""
        for number, name in ((signal.SIGINT, "SIGINT"), (signal.SIGHUP, "SIGHUP"), (signal.SIGTERM, "SIGTERM")):
            with self.subTest(name):
                tree = self.make_tree()
                shipped = tree.shipped_settings()
                tree.write_settings(tightened(shipped))
                run = self.start_game(tree=tree)
                screens.wait_for_main_menu(run)
                for _ in range(40):
                    if run.has_exited():
                        break
                    run.send_signal(number)
                    time.sleep(0.01)
                self.assertEqual(run.wait_exit(), 0, run.describe())
                self.assertEqual(tree.read_settings(), shipped)
                self.assertEqual([left for left in os.listdir(tree.config) if ".tmp-" in left], [])
                messages = [entry[1:] for entry in tree.log_entries()]
                self.assertEqual(messages[-2:], [("INFO", "Game", "Ending on " + name), ("INFO", "Game", "Shutdown")])


class LiveLog(harness.GameTestCase):

    def test_an_error_line_is_in_the_file_while_the_game_runs(self):
        tree = self.make_tree()
        os.remove(os.path.join(tree.assets, "Screens", "Mainscreen.png"))
        run = self.start_game(tree=tree)
        expected = ("ERROR", "AssetManager", "Couldn't load texture at: ../assets/Screens/Mainscreen.png")
        self.assertIn(expected, [entry[1:] for entry in tree.log_entries()])
        self.assertFalse(run.has_exited())
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())


if __name__ == "__main__":
    harness.main()
