"""A match from its countdown to its results, and again: on an arena whose one spawner sits on
player 1, player 1 is knocked out by the first volley (a burst where it stood, its portrait
greyed), player 2 walks onto the spawner and is knocked out by a later one, and the results
name player 2. Retry starts a new match with its countdown and both scores back at 0; Main
menu returns to the menu."""

import harness
import screens

# A spawner fires within ten seconds of GO and every ten seconds after; the rest is slack.
KNOCK_OUT_TIMEOUT = 90.0


class Results(harness.GameTestCase):

    def play_to_the_results(self, run, spawner, arena):
        """From the countdown to the results screen; returns what was seen on the way."""
        seen = {"countdown": False, "burst": False}
        burst_area = (max(0, spawner[0] - 100), spawner[1] - 100, 200, 200)

        def watch(picture):
            seen["countdown"] = seen["countdown"] or screens.shows_countdown(picture)
            sparks = picture.fraction(*burst_area, lambda colour: screens.near(colour, (255, 140, 60), 50))
            seen["burst"] = seen["burst"] or sparks > 0.002
            return picture

        scores = {}

        def player_one_out(picture):
            watch(picture)
            if screens.shows_countdown(picture):
                scores["countdown"] = (list(picture.region(*screens.TOP_LEFT_SCORE)),
                                       list(picture.region(*screens.TOP_RIGHT_SCORE)))
            return screens.greyed(screens.TOP_LEFT_PORTRAIT)(picture)

        screens.wait_for_picture(run, player_one_out, "player 1's portrait to grey out",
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
        return seen, scores, results[0]

    def test_countdown_knock_out_results_retry_and_main_menu(self):
        tree = self.make_tree()
        spawner = screens.spawner_on_player_one_at_the_left_wall(tree)
        run = self.start_game(tree=tree)
        menu = screens.wait_for_main_menu(run)
        arena = screens.open_from_menu(run, menu, "play")

        seen, first_scores, results = self.play_to_the_results(run, spawner, arena)
        self.assertTrue(seen["countdown"], "no countdown was seen over the arena")
        self.assertTrue(seen["burst"], "no burst was seen where player 1 was knocked out")

        screens.click(run, screens.RESULTS_BUTTONS["retry"])
        screens.rest_pointer(run)
        second_arena = screens.wait_for_picture(run, screens.shows_countdown, "the new match's countdown")
        seen, second_scores, _ = self.play_to_the_results(run, spawner, second_arena)
        # Both matches' labels read the same during their countdowns: "0" for both players.
        self.assertEqual(first_scores["countdown"], second_scores["countdown"])

        screens.click(run, screens.RESULTS_BUTTONS["menu"])
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.same_as(menu), "the main menu")
        screens.click(run, screens.MENU_BUTTONS["quit"])
        self.assertEqual(run.wait_exit(), 0, run.describe())

        messages = [entry[3] for entry in run.tree.log_entries() if entry[2] in ("PlayState", "DeathState")]
        one_match = ["Countdown 3", "Countdown 2", "Countdown 1", "Match started", "Player 1 knocked out",
                     "Player 2 knocked out", "Match over"]
        results_lines = [line for line in messages if line.startswith("Results: ")]
        self.assertEqual([line for line in messages if not line.startswith("Results: ")], one_match * 2)
        self.assertEqual(len(results_lines), 2)
        for line in results_lines:
            self.assertTrue(line.startswith("Results: Player 2 wins! (Player 1: "), line)


if __name__ == "__main__":
    harness.main()
