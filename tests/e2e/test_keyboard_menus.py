"""The menus without a mouse: from the main menu to the options, the volume and the number of
players changed, back, into a match, its results and a retry, with nothing but the keyboard.
The pointer rests off every widget the whole time. The new number of players holds from the
very next match, without a restart."""

import harness
import screens


class KeyboardOnly(harness.GameTestCase):

    def test_options_volume_back_play_results_retry_by_keyboard(self):
        tree = self.make_tree()
        screens.spawner_on_every_player(tree)
        run = self.start_game(tree=tree)
        menu = screens.wait_for_main_menu(run)

        # Down focuses Play, a second Down Options; Enter opens it.
        run.tap("Down")
        focused = screens.wait_for_picture(run, screens.ringed(menu, screens.MENU_BUTTONS["play"]),
                                           "the focus ring on Play")
        run.screenshot("menu-focus")
        run.tap("Down")
        screens.wait_for_picture(run, screens.ringed(focused, screens.MENU_BUTTONS["options"]),
                                 "the focus ring on Options")
        run.tap("Return")
        options = screens.wait_for_picture(run, screens.differs(menu, screens.FULL_SCREEN, share=0.3),
                                           "the options screen")

        # From Back the arrows reach the volume slider; right raises the volume two steps.
        run.tap("Down")
        run.tap("Down")
        volume = screens.wait_for_picture(run, screens.ringed(options, screens.VOLUME_SLIDER),
                                          "the focus ring on the volume slider")
        run.tap("Right")
        run.tap("Right")
        screens.wait_for_picture(run, screens.differs(volume, screens.VOLUME_NUMBER, share=0.01),
                                 "the volume number to change")
        # One row down, the players slider: right raises the shipped two to three.
        changed = run.screenshot()
        run.tap("Down")
        players = screens.wait_for_picture(run, screens.ringed(changed, screens.PLAYERS_SLIDER),
                                           "the focus ring on the players slider")
        run.tap("Right")
        screens.wait_for_picture(run, screens.differs(players, screens.PLAYERS_NUMBER, share=0.01),
                                 "the players number to change")
        run.tap("BackSpace")
        screens.wait_for_picture(run, screens.same_as(menu), "the main menu again")

        run.tap("Down")
        screens.wait_for_picture(run, screens.ringed(menu, screens.MENU_BUTTONS["play"]),
                                 "the focus ring on Play")
        run.tap("Return")
        arena = screens.wait_for_picture(run, screens.shows_countdown, "the match's countdown")
        results = screens.wait_for_picture(run, screens.differs(arena, screens.FULL_SCREEN, share=0.5),
                                           "the results after every player was hit", timeout=90.0)
        run.tap("Down")
        screens.wait_for_picture(run, screens.ringed(results, screens.RESULTS_BUTTONS["retry"]),
                                 "the focus ring on Retry")
        run.tap("Return")
        screens.wait_for_picture(run, screens.shows_countdown, "the new match's countdown")

        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        self.assertEqual(screens.settings_value(run.tree, "volume"), "42")
        self.assertEqual(screens.settings_value(run.tree, "players"), "3")
        entries = [entry for entry in run.tree.log_entries() if entry[2] == "PlayState"]
        starts = [index for index, entry in enumerate(entries) if entry[3] == "Countdown 3"]
        self.assertEqual(len(starts), 2, "the retry did not start a second match")
        # The first match, started after the change, had players 1 to 3 and no fourth: the
        # spawner on each knocked out exactly those.
        first_match = entries[starts[0]:starts[1]]
        knocked_out = sorted(entry[3] for entry in first_match if entry[3].endswith(" knocked out"))
        self.assertEqual(knocked_out, ["Player %d knocked out" % number for number in (1, 2, 3)])


if __name__ == "__main__":
    harness.main()
