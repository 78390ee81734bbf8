"""Start-up and shut-down of the real game: the window it opens, the two ways a player ends it,
and the two broken installs (no settings file, a file where the log folder belongs) that must
end quietly without a window and without writing anything."""

import os
import re
import shutil
import tempfile

import harness
import screens
from test_scaling import Letterbox

MISSING_SETTINGS_LINE = 'Error: Unable to open settings file "../config/settings.txt" for reading!'


def tightened(settings):
    """The settings text with every "key = value" written as "key=value", which the game's
    rewrite turns back into the " = " form; comments and empty lines stay as they are."""
    lines = []
    for line in settings.split("\n"):
        if line and not line.startswith("#"):
            line = re.sub(r"\s*=\s*", "=", line, count=1)
        lines.append(line)
    return "\n".join(lines)


class Startup(harness.GameTestCase):

    def assert_clean_shutdown(self, run):
        """Exit code 0 and a complete log from the log's own first line to "Shutdown"."""
        self.assertEqual(run.wait_exit(), 0, run.describe())
        lines = run.tree.log_lines()
        entries = [harness.parse_log_line(line) for line in lines]
        self.assertNotIn(None, entries, "lines not in the log format:\n%s" % "\n".join(lines))
        self.assertEqual(entries[0][1:], ("INFO", "Debug", "Loaded log file"), run.describe())
        self.assertEqual(entries[-1][1:], ("INFO", "Game", "Shutdown"), run.describe())

    def assert_settings_rewritten(self, run):
        """The settings file comes back in the " = " form, comments and order kept: the
        shipped default, which is written that way, byte for byte."""
        self.assertEqual(run.tree.read_settings(), run.tree.shipped_settings())

    def start_with_tight_settings(self):
        tree = self.make_tree()
        shipped = tree.shipped_settings()
        tree.write_settings(tightened(shipped))
        self.assertNotEqual(tree.read_settings(), shipped, "the tightened settings must differ to prove a rewrite")
        return self.start_game(tree=tree)

    def test_escape_ends_the_game_and_rewrites_the_settings(self):
        run = self.start_with_tight_settings()
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assert_clean_shutdown(run)
        self.assert_settings_rewritten(run)

    def test_close_button_ends_the_game_and_rewrites_the_settings(self):
        run = self.start_with_tight_settings()
        run.close_window()
        self.assert_clean_shutdown(run)
        self.assert_settings_rewritten(run)

    def test_a_display_lost_under_the_game_still_saves_and_logs(self):
        """Another program destroys the window: the game shuts down as usual. The X server drops
        the game's connection (xdotool windowkill kills its client): Xlib cannot go on, but the
        settings are written and the log says why before the game ends with code 1."""
        def kill_client(run):
            harness.run_tool(["xdotool", "windowkill", str(run.window())], run.display)

        cases = [("window destroyed", lambda run: run.destroy_window(), 0,
                  "The window was destroyed by another program"),
                 ("connection lost", kill_client, 1, "Lost the connection to the display")]
        for name, lose, code, error in cases:
            with self.subTest(name):
                run = self.start_with_tight_settings()
                lose(run)
                self.assertEqual(run.wait_exit(), code, run.describe())
                messages = [entry[1:] for entry in run.tree.log_entries()]
                self.assertEqual(messages[-2:], [("ERROR", "Game", error), ("INFO", "Game", "Shutdown")],
                                 run.describe())
                self.assert_settings_rewritten(run)

    def test_window_follows_the_settings(self):
        shipped = self.make_tree().shipped_settings()
        smaller = re.sub(r"(?m)^height = \d+$", "height = 720", re.sub(r"(?m)^width = \d+$", "width = 1280", shipped))
        for name, settings, size in (("shipped", shipped, (1920, 1080)), ("1280x720", smaller, (1280, 720))):
            with self.subTest(name):
                run = self.start_game(settings=settings)
                self.assertEqual(harness.run_tool(["xdotool", "getwindowname", str(run.window())], run.display).strip(),
                                 "Torvane")
                geometry = run.geometry()
                self.assertEqual((geometry.width, geometry.height), size, run.describe())
                run.close_window()
                self.assertEqual(run.wait_exit(), 0, run.describe())

    def test_missing_settings_file_ends_start_up_without_a_window(self):
        run = self.start_game(settings=None, wait_window=False)
        self.assertEqual(run.wait_exit(), 1, run.describe())
        self.assertEqual(run.stderr_lines(), [MISSING_SETTINGS_LINE])
        self.assertEqual(run.mapped_windows(), [])
        self.assertFalse(os.path.exists(run.tree.settings_path), "a settings file was created")
        messages = [entry[1:] for entry in run.tree.log_entries()]
        self.assertEqual(messages[0], ("INFO", "Debug", "Loaded log file"))
        self.assertIn(("ERROR", "SettingsManager", "Couldn't load settings file!"), messages)
        self.assertNotIn(("INFO", "Game", "Shutdown"), messages)

    def test_blocked_log_folder_ends_start_up_with_one_line_writing_nothing(self):
        tree = self.make_tree(settings=tightened(self.make_tree().shipped_settings()), block_logs=True)
        before = tree.snapshot()
        run = self.start_game(tree=tree, wait_window=False)
        self.assertEqual(run.wait_exit(), 1, run.describe())
        self.assertEqual(tree.snapshot(), before, "the run changed files in its tree")
        self.assertEqual(run.mapped_windows(), [])
        # Nothing can be logged yet: the one line of why goes to standard error.
        self.assertEqual(run.stdout_text(), "")
        self.assertEqual(run.stderr_lines(), ['Error: Unable to make the log folder "../logs/": File exists'])

    def test_log_file_that_is_a_fifo_ends_start_up_with_one_line(self):
        """Opening a FIFO to write waits for a reader that never comes; the game must not wait."""
        tree = self.make_tree(settings=tightened(self.make_tree().shipped_settings()))
        os.makedirs(tree.logs)
        os.mkfifo(os.path.join(tree.logs, "Release.log"))
        before = tree.snapshot()
        run = self.start_game(tree=tree, wait_window=False)
        self.assertEqual(run.wait_exit(timeout=10), 1, run.describe())
        self.assertEqual(tree.snapshot(), before, "the run changed files in its tree")
        self.assertEqual(run.mapped_windows(), [])
        self.assertEqual(run.stderr_lines(),
                         ['Error: Unable to open log file "../logs/Release.log": not a regular file'])


class SmallDesktop(harness.GameTestCase):
    """A handheld's 1280x800 screen, with and without a window manager's work area (set on the
    root window as a window manager would publish it): the shipped 1920x1080 window opens at
    the largest 16:9 size that fits, and the settings file keeps 1920x1080."""

    screen = (1280, 800)
    work_area = None

    def make_server(self):
        server = harness.XServer(*self.screen)
        self.addCleanup(server.stop)
        server.start()
        if self.work_area:
            harness.run_tool(["xprop", "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                              ",".join(map(str, self.work_area))], server.display)
        return server

    def test_the_first_window_fits_and_shows_the_whole_main_menu(self):
        cases = [(None, (1280, 720), "the desktop 1280x800"),
                 ((0, 100, 1280, 700), (1244, 700), "the desktop 1280x700")]
        for work_area, size, desktop in cases:
            with self.subTest(desktop):
                self.work_area = work_area
                tree = self.make_tree()
                run = self.start_game(tree=tree, wait_window=False)
                run.wait_for_window()
                geometry = run.geometry()
                self.assertEqual((geometry.width, geometry.height), size, run.describe())
                # Centred in the work area, below its panel.
                left, top, width, height = work_area or (0, 0) + self.screen
                self.assertEqual((geometry.x, geometry.y),
                                 (left + (width - size[0]) // 2, top + (height - size[1]) // 2), run.describe())
                run.move_to_origin()
                run.focus()
                box = Letterbox(size)
                run.move_mouse(*box.point(*screens.RESTING_POINT))
                screens.wait_for_picture(run, lambda picture: all(
                    screens.drawn(box.rectangle(button))(picture) for button in screens.MENU_BUTTONS.values()),
                    "every main-menu button to be drawn inside the screen")
                run.hold_key("Escape", until=run.has_exited, description="the game to exit")
                self.assertEqual(run.wait_exit(), 0, run.describe())
                self.assertIn(("INFO", "Game", "Window 1920x1080 does not fit %s: opened at %dx%d" % (desktop, *size)),
                              [entry[1:] for entry in tree.log_entries()])
                self.assertEqual(tree.read_settings(), tree.shipped_settings())


class WithoutALayout(harness.GameTestCase):
    """A copy of the program finds its data from where it lies, not from where it is started."""

    def scratch(self):
        folder = tempfile.mkdtemp(prefix="torvane-e2e-copy-")
        self.addCleanup(shutil.rmtree, folder, True)
        return folder

    def copy_game(self, folder):
        os.makedirs(folder, exist_ok=True)
        game = os.path.join(folder, "torvane")
        shutil.copy2(harness.GAME, game)
        return game

    def test_a_copy_with_nothing_around_it_ends_with_one_line_and_writes_nothing(self):
        base = self.scratch()
        game = self.copy_game(os.path.join(base, "bin"))
        work = os.path.join(base, "work")
        os.makedirs(work)
        before = sorted(os.walk(base))
        run = self.start_game(game=game, cwd=work, wait_window=False)
        self.assertEqual(run.wait_exit(), 1, run.describe())
        self.assertEqual(sorted(os.walk(base)), before, "the run made files or folders")
        self.assertEqual(run.mapped_windows(), [])
        self.assertEqual(run.stderr_lines(), [
            "Error: Found no game data: looked for %s/share/games/torvane/assets/ (installed), assets/ and config/ in %s "
            "(above the working directory), assets/ and config/ in %s (above the program's folder)" % (base, base, base)])

    def test_a_copy_in_a_build_tree_uses_that_tree_from_anywhere(self):
        tree = self.make_tree()
        game = self.copy_game(os.path.join(tree.root, "build"))
        elsewhere = self.scratch()
        run = self.start_game(tree=tree, game=game, cwd=elsewhere)
        screens.wait_for_main_menu(run)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        messages = [entry[1:] for entry in tree.log_entries()]
        self.assertEqual((messages[0], messages[-1]), (("INFO", "Debug", "Loaded log file"), ("INFO", "Game", "Shutdown")))
        self.assertEqual(tree.read_settings(), tree.shipped_settings())
        self.assertEqual(os.listdir(elsewhere), [])


if __name__ == "__main__":
    harness.main()
