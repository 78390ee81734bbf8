"""Changing keys on the options screen: a clicked key cap waits for a key ("press a key") and
takes the next one; a key of another player moves to the action that gave it up; Escape
cancels the wait without quitting. The new key steers in the next match and is written to the
settings file at shut-down."""

import harness
import screens


class Rebinding(harness.GameTestCase):

    def capture_key(self, run, cap, key, shown):
        """Clicks the cap, waits for it to show that it is waiting, presses the key."""
        before = run.screenshot()
        screens.click(run, cap)
        screens.rest_pointer(run)
        waiting = screens.wait_for_picture(run, screens.differs(before, cap, share=0.2), "the cap to wait for a key")
        if shown:
            run.screenshot(shown)
        run.tap(key)
        return screens.wait_for_picture(run, screens.differs(waiting, cap, share=0.2), "the cap to show %s" % key)

    def test_a_new_key_for_up_steers_player_one_in_the_next_match_and_is_saved(self):
        tree = self.make_tree()
        screens.without_spawners(tree)
        x, y = screens.player_spawns(tree)[0]
        run = self.start_game(tree=tree)
        menu = screens.wait_for_main_menu(run)
        screens.open_from_menu(run, menu, "options")
        up = screens.key_cap(1, "up")
        self.capture_key(run, up, "t", "press-a-key")

        # Escape while waiting cancels the wait and nothing else: the game runs on.
        showing_t = run.screenshot()
        screens.click(run, up)
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.differs(showing_t, up, share=0.2), "the cap to wait again")
        run.tap("Escape")
        screens.wait_for_picture(run, screens.same_as(showing_t, rectangle=up), "the cap to show T again")
        self.assertFalse(run.has_exited(), "Escape during the wait ended the game")

        screens.back_to_menu(run, menu)
        arena = screens.open_from_menu(run, menu, "play")
        above = (int(x) - 10, 64, 84, int(y) - 64)

        def moved_up():
            return run.screenshot().changed_fraction(arena, *above) > 0.05

        run.hold_key("t", until=moved_up, timeout=harness.START_TIMEOUT, description="player 1 to move up")
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        self.assertEqual(screens.settings_value(run.tree, "player1.up"), "T")
        self.assertEqual(screens.settings_value(run.tree, "player2.up"), "Up")

    def test_a_key_of_player_two_swaps_the_two_bindings(self):
        run = self.start_game()
        menu = screens.wait_for_main_menu(run)
        screens.open_from_menu(run, menu, "options")
        before = run.screenshot()
        after = self.capture_key(run, screens.key_cap(1, "up"), "Up", None)
        # Player 2's cap shows player 1's old key.
        self.assertGreater(after.changed_fraction(before, *screens.key_cap(2, "up")), 0.02)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        self.assertEqual(screens.settings_value(run.tree, "player1.up"), "Up")
        self.assertEqual(screens.settings_value(run.tree, "player2.up"), "W")


if __name__ == "__main__":
    harness.main()
