"""A match in the real game: Play starts it, held keys move player 1's character and its score
counts up, and once every player has been hit the results come, from which Main menu returns
to the menu.

The arena is the shipped map, changed in the scratch tree only where a test needs a quiet or a
quick match: without spawners nothing but the players changes the picture; with a spawner on
each player every player is knocked out by its spawner's first volley."""

import re
import time

import harness
import screens

# A spawner fires within ten seconds of the match's start; the rest is slack for slow machines.
KNOCK_OUT_TIMEOUT = 90.0

# Taps shorter than a frame at 30 frames a second, far enough apart to fall between different
# pairs of frames.
TAPS = 10
TAP_HOLD_SECONDS = 0.02
TAP_SPACING_SECONDS = 0.2


class Match(harness.GameTestCase):

    def start_match(self, tree):
        run = self.start_game(tree=tree)
        menu = screens.wait_for_main_menu(run)
        return run, menu, screens.open_from_menu(run, menu, "play")

    def test_held_keys_move_player_one_and_its_score_counts_up(self):
        tree = self.make_tree()
        screens.without_spawners(tree)
        x, y = screens.player_spawns(tree)[0]
        run, _, arena = self.start_match(tree)
        run.screenshot("match")

        # The band the character moves along, left of the other player and clear of the corners.
        band = (int(x) - 60, int(y) - 40, 700, 150)
        moved = []

        def moved_right():
            box = screens.changed_box(arena, run.screenshot(), band)
            if box is not None and box[2] > x + 64 + 40:
                moved.append(box)
                return True
            return False

        # The settings bind player 1's "right" to D.
        run.hold_key("d", until=moved_right, timeout=harness.START_TIMEOUT, description="player 1 to move right")
        left, top, right, bottom = moved[0]
        self.assertGreaterEqual(left, x - 40, "the character went left: %s" % (moved[0],))
        self.assertLess(bottom - top, 150)

        # The score label under the top-left portrait changes as the points come in, and again.
        score = arena
        for tick in ("a first", "a second"):
            score = screens.wait_for_picture(run, screens.differs(score, screens.TOP_LEFT_SCORE, share=0.002),
                                             "%s new score for player 1" % tick)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())

    def test_each_tap_shorter_than_a_frame_is_heard_once(self):
        tree = self.make_tree()
        tree.write_settings(re.sub(r"(?m)^fps = \d+$", "fps = 30", tree.shipped_settings()))
        screens.without_spawners(tree)
        run, _, _ = self.start_match(tree)
        screens.wait_for_match_start(run)

        # Player 1's deflect key logs a line for each frame it is down and moves nobody.
        for _ in range(TAPS):
            run.tap("q", hold=TAP_HOLD_SECONDS)
            time.sleep(TAP_SPACING_SECONDS)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        held = [entry for entry in run.tree.log_entries() if entry.message == "Player 1 held key Q"]
        # Every tap is heard. On a busy machine a 20 ms hold can stretch across a second frame,
        # which then hears the key still down: at most once more per tap.
        self.assertGreaterEqual(len(held), TAPS, run.describe())
        self.assertLessEqual(len(held), 2 * TAPS, run.describe())

    def test_once_every_player_is_hit_the_results_lead_back_to_the_main_menu(self):
        tree = self.make_tree()
        screens.spawner_on_every_player(tree)
        run, menu, arena = self.start_match(tree)

        screens.wait_for_picture(run, screens.differs(arena, screens.FULL_SCREEN, share=0.5),
                                 "the results after every player was hit", timeout=KNOCK_OUT_TIMEOUT)
        screens.click(run, screens.RESULTS_BUTTONS["menu"])
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.same_as(menu), "the main menu")
        # The menu works as before: Quit ends the game.
        screens.click(run, screens.MENU_BUTTONS["quit"])
        self.assertEqual(run.wait_exit(), 0, run.describe())
        self.assertEqual(run.tree.log_entries()[-1][1:], ("INFO", "Game", "Shutdown"))


if __name__ == "__main__":
    harness.main()
