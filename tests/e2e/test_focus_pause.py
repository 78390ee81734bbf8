"""Focus and pause in the real game.

Keys are read only while the game's window has the focus: with another window focused, held
keys move nobody and Escape does not end the game, and losing the focus pauses a running
match. P pauses and resumes; a paused match's picture, scores and positions included, stands
still."""

import ctypes
import time

import harness
import screens

# How long the game is watched for something that must not happen.
STILL_SECONDS = 5.0
# The band player 1 moves along with D held, as in the match tests.
BAND_WIDTH, BAND_HEIGHT = 700, 150


class OtherWindow:
    """A small window of another program, on the same X server, that can take the focus."""

    def __init__(self, display):
        self.connection = harness.XConnection(display)
        lib = self.connection.lib
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        lib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        handle = self.connection.handle
        # In the bottom-right corner, over no widget and no player.
        self.window = lib.XCreateSimpleWindow(handle, lib.XDefaultRootWindow(handle), 1900, 1060, 20, 20, 0, 0, 0)
        lib.XMapWindow(handle, self.window)
        lib.XSync(handle, 0)

    def focus(self, display):
        harness.wait_until(lambda: self._try_focus(display), harness.START_TIMEOUT, "the other window to take the focus")

    def _try_focus(self, display):
        # The window may not be viewable yet right after mapping; then the focus is refused.
        harness.run_tool(["xdotool", "windowfocus", str(self.window)], display, check=False)
        return harness.run_tool(["xdotool", "getwindowfocus"], display, check=False).strip() == str(self.window)

    def close(self):
        self.connection.lib.XDestroyWindow(self.connection.handle, self.window)
        self.connection.close()


def stays(run, condition, seconds, description):
    """Fails unless `condition(screenshot)` holds on every screenshot taken for `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        picture = run.screenshot()
        if not condition(picture):
            raise AssertionError("%s stopped holding\n%s" % (description, run.describe()))
        if run.has_exited():
            raise AssertionError("the game ended while %s\n%s" % (description, run.describe()))


class FocusAndPause(harness.GameTestCase):

    def start_match(self, tree):
        run = self.start_game(tree=tree)
        menu = screens.wait_for_main_menu(run)
        return run, screens.open_from_menu(run, menu, "play")

    def test_without_focus_keys_do_nothing_and_the_match_pauses_until_p(self):
        tree = self.make_tree()
        screens.without_spawners(tree)
        x, y = screens.player_spawns(tree)[0]
        band = (int(x) - 60, int(y) - 40, BAND_WIDTH, BAND_HEIGHT)
        run, arena = self.start_match(tree)

        other = OtherWindow(run.display)
        self.addCleanup(other.close)
        other.focus(run.display)
        # Losing the focus paused the match: its overlay shades the whole picture.
        paused = screens.wait_for_picture(run, screens.differs(arena, screens.FULL_SCREEN, share=0.5),
                                          "the pause overlay after the focus went elsewhere")

        # Keys pressed for the other window: D moves nobody, Escape ends nothing.
        run.key_down("d")
        run.tap("Escape")
        stays(run, screens.same_as(paused, share=0.0), STILL_SECONDS, "the paused picture with D held elsewhere")
        run.key_up("d")

        # Focus back: still paused until P, then the match goes on and D moves player 1.
        run.focus()
        stays(run, screens.same_as(paused, share=0.0), 1.0, "the paused picture with the focus back")
        run.tap("p")
        resumed = screens.wait_for_picture(run, screens.same_as(arena, share=0.05),
                                           "the arena without the overlay after P")

        def moved_right():
            box = screens.changed_box(resumed, run.screenshot(), band)
            return box is not None and box[2] > x + 64 + 40

        run.hold_key("d", until=moved_right, timeout=harness.START_TIMEOUT, description="player 1 to move right")
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        # Only the hold with the focus logged held keys; Escape elsewhere was not taken as a quit.
        held = [entry for entry in run.tree.log_entries() if "Player 1 held key D" in entry.message]
        self.assertTrue(held)
        self.assertEqual(run.tree.log_entries()[-1].message, "Shutdown")

    def test_a_paused_match_stands_still_and_p_resumes_it(self):
        # The shipped arena, spawners and all: bullets fly and scores count while it runs.
        run, arena = self.start_match(self.make_tree())
        screens.wait_for_picture(run, screens.differs(arena, screens.TOP_LEFT_SCORE, share=0.002),
                                 "the first point of player 1")
        run.tap("p")
        paused = screens.wait_for_picture(run, screens.differs(arena, screens.FULL_SCREEN, share=0.5),
                                          "the pause overlay after P")
        # Scores, players and bullets: nothing on the screen changes.
        paused = run.screenshot("paused")
        stays(run, screens.same_as(paused, share=0.0), STILL_SECONDS, "the paused match")

        run.tap("p")
        screens.wait_for_picture(run, screens.differs(paused, screens.FULL_SCREEN, share=0.5),
                                 "the match without the overlay after P")
        run.close_window()
        self.assertEqual(run.wait_exit(), 0, run.describe())


if __name__ == "__main__":
    harness.main()
