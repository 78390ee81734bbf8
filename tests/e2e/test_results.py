"""A match from its countdown to its results, and again: on an arena whose one spawner sits on
player 1, player 1 is knocked out by the first volley (a burst where it stood, its portrait
greyed), player 2 walks onto the spawner and is knocked out by a later one, and the results
name player 2. Retry starts a new match with its countdown and both scores back at 0; Main
menu returns to the menu."""

import re
import time

import harness
import screens

# A spawner fires within ten seconds of GO and every ten seconds after; the rest is slack.
KNOCK_OUT_TIMEOUT = 90.0
# The score labels' numbers, clear of the characters standing below them.
LEFT_NUMBER = (0, screens.PORTRAIT_SIZE, 100, 44)
RIGHT_NUMBER = (1820, screens.PORTRAIT_SIZE, 100, 44)


class Results(harness.GameTestCase):

    def play_to_the_results(self, run, spawner, arena):
        """From the countdown to the results screen; returns what was seen on the way: whether
        the countdown and the burst showed, the score labels during the countdown, and the
        seconds from the countdown's end to player 2's first point."""
        seen = {"countdown": False, "burst": False, "labels": set(), "first point": None}
        burst = screens.bursting(arena, spawner)
        countdown_over = []

        def player_one_out(picture):
            if screens.shows_countdown(picture):
                seen["countdown"] = True
                seen["labels"].add((tuple(picture.region(*LEFT_NUMBER)),
                                    tuple(picture.region(*RIGHT_NUMBER))))
                countdown_label = picture
                seen.setdefault("countdown label", countdown_label)
            elif seen["countdown"] and not countdown_over:
                countdown_over.append(time.monotonic())
            if countdown_over and seen["first point"] is None and picture.changed_fraction(
                    seen["countdown label"], *RIGHT_NUMBER) > 0.002:
                seen["first point"] = time.monotonic() - countdown_over[0]
            seen["burst"] = seen["burst"] or burst(picture)
            return seen["burst"] and screens.greyed(screens.TOP_LEFT_PORTRAIT)(picture)

        # The screen's first picture counts too: on a loaded machine the countdown may be over
        # before the next one is taken.
        player_one_out(arena)
        screens.wait_for_picture(run, player_one_out, "player 1's knock-out: a burst and a grey portrait",
                                 timeout=KNOCK_OUT_TIMEOUT)
        # Player 2 walks left along its row until the wall stops it, on the spawner.
        results = []

        def at_results(picture):
            if picture.changed_fraction(arena, *screens.FULL_SCREEN) > 0.5:
                results.append(picture)
                return True
            return False

        run.hold_key("Left", until=lambda: at_results(run.screenshot()), timeout=KNOCK_OUT_TIMEOUT,
                     description="player 2 to be knocked out and the results to show")
        return seen, results[0]

    def test_countdown_knock_out_results_retry_and_main_menu(self):
        tree = self.make_tree()
        spawner = screens.spawner_on_player_one_at_the_left_wall(tree)
        run = self.start_game(tree=tree)
        menu = screens.wait_for_main_menu(run)
        arena = screens.open_from_menu(run, menu, "play")

        first, _ = self.play_to_the_results(run, spawner, arena)
        self.assertTrue(first["countdown"], "no countdown was seen over the arena")

        screens.click(run, screens.RESULTS_BUTTONS["retry"])
        screens.rest_pointer(run)
        second_arena = screens.wait_for_picture(run, screens.shows_countdown, "the new match's countdown")
        second, _ = self.play_to_the_results(run, spawner, second_arena)
        # Every picture of both countdowns shows the same labels: "0" for both players, and no
        # point before GO. The first point comes a second after GO, which is 0.7 s before the
        # countdown's GO goes: so soon after it, within a generous margin for a loaded machine.
        self.assertEqual(len(first["labels"] | second["labels"]), 1, "the scores moved during a countdown")
        self.assertIsNotNone(second["first point"], "player 2 earned no point in the new match")
        self.assertLess(second["first point"], 3.0)

        screens.click(run, screens.RESULTS_BUTTONS["menu"])
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.same_as(menu), "the main menu")
        screens.click(run, screens.MENU_BUTTONS["quit"])
        self.assertEqual(run.wait_exit(), 0, run.describe())

        # Each match's state hash follows its end, as sixteen hex digits.
        messages = [re.sub(r"^Match hash: [0-9a-f]{16}$", "Match hash: (16 hex digits)", entry[3])
                    for entry in run.tree.log_entries() if entry[2] in ("PlayState", "DeathState")]
        one_match = ["Countdown 3", "Countdown 2", "Countdown 1", "Match started", "Player 1 knocked out",
                     "Player 2 knocked out", "Match over", "Match hash: (16 hex digits)"]
        results_lines = [line for line in messages if line.startswith("Results: ")]
        self.assertEqual([line for line in messages if not line.startswith("Results: ")], one_match * 2)
        self.assertEqual(len(results_lines), 2)
        for line in results_lines:
            self.assertTrue(line.startswith("Results: Player 2 wins! (Player 1: "), line)


if __name__ == "__main__":
    harness.main()
