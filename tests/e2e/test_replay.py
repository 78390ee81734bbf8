"""Recorded matches played again: a match played with --record and watched again from its results
screen, then the file played back twice with --replay, all end on the same results and the same
match hash; a replay file that is damaged, cut short, missing or made for another map is refused before
the window opens, with one Error line and nothing written."""

import os

import harness
import screens

# A spawner fires within ten seconds of GO; the rest is slack for slow machines.
MATCH_TIMEOUT = 90.0
# Files the replay writer made for its own tests, on a map of their own.
CORPUS = os.path.join("tests", "fuzz", "corpus", "replay")


def outcome(run):
    """The Results and Match hash lines of every match of the run, in order."""
    return [entry.message for entry in run.tree.log_entries()
            if entry.message.startswith("Results: ") or entry.message.startswith("Match hash: ")]


def problems(run):
    return [(entry.level, entry.message) for entry in run.tree.log_entries() if entry.level in ("WARNING", "ERROR")]


class Replays(harness.GameTestCase):

    def test_a_recorded_match_plays_again_from_the_results_and_from_its_file(self):
        tree = self.make_tree()
        screens.spawner_on_every_player(tree)
        path = os.path.join(tree.root, "match.replay")
        run = self.start_game(tree=tree, arguments=["--record", path])
        menu = screens.wait_for_main_menu(run)
        arena = screens.open_from_menu(run, menu, "play")
        results = screens.wait_for_picture(run, screens.differs(arena, screens.FULL_SCREEN, share=0.5),
                                           "the results after every player was hit", timeout=MATCH_TIMEOUT)
        screens.click(run, screens.RESULTS_BUTTONS["replay"])
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.shows_countdown, "the watched match's countdown")
        screens.wait_for_picture(run, screens.same_as(results, share=0.02), "the results after the watched match",
                                 timeout=MATCH_TIMEOUT)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        recorded = outcome(run)
        self.assertEqual(len(recorded), 4, run.describe())
        # The play screen's hash line comes before the results screen's line.
        self.assertRegex(recorded[0], r"^Match hash: [0-9a-f]{16}$")
        self.assertTrue(recorded[1].startswith("Results: Player "), recorded)
        self.assertEqual(recorded[2:], recorded[:2], "the watched match ended otherwise")
        self.assertEqual(problems(run), [])
        self.assertTrue(os.path.isfile(path), "no replay file was written")

        for time in ("first", "second"):
            with self.subTest(time):
                played = self.play_back(tree, path, results)
                self.assertEqual(outcome(played), recorded[:2], played.describe())
                self.assertEqual(problems(played), [])

        # On the shipped arena, which is not the one it was recorded on, the file is refused.
        elsewhere = self.make_tree()
        self.assertRefused(elsewhere, path, "made for another map")

    def play_back(self, tree, path, results):
        """Plays the file back in the tree it was recorded in, to its results, and quits."""
        run = self.start_game(tree=tree, arguments=["--replay", path])
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.same_as(results, share=0.02), "the replay's results",
                                 timeout=MATCH_TIMEOUT)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        return run

    def test_a_damaged_short_or_foreign_replay_is_refused_and_nothing_is_written(self):
        with open(os.path.join(harness.SOURCE, CORPUS, "keyboard.replay"), "rb") as handle:
            foreign = handle.read()
        middle = len(foreign) // 2
        cases = [
            ("corrupt", foreign[:middle] + bytes([foreign[middle] ^ 0x10]) + foreign[middle + 1:], "corrupt"),
            ("truncated", foreign[:middle], "truncated"),
            ("foreign", foreign, "made for another map"),
            ("missing", None, "the file could not be opened"),
        ]
        for name, content, reason in cases:
            with self.subTest(name):
                tree = self.make_tree()
                path = os.path.join(tree.root, "work", name + ".replay")
                if content is not None:
                    with open(path, "wb") as handle:
                        handle.write(content)
                self.assertRefused(tree, path, reason)

    def assertRefused(self, tree, path, reason):
        """The replay at path ends the run before its window, with one Error line and no file written."""
        before = tree.snapshot()
        run = self.start_game(tree=tree, arguments=["--replay", path, "--record", path + ".new"], wait_window=False)
        self.assertEqual(run.wait_exit(), 1, run.describe())
        self.assertEqual(run.mapped_windows(), [], "a window opened")
        self.assertEqual(problems(run), [("ERROR", "Couldn't play replay at: %s: %s" % (path, reason))])
        after = {key: value for key, value in tree.snapshot().items() if not key.startswith("logs")}
        self.assertEqual(after, before, "the run changed files in its tree")

if __name__ == "__main__":
    harness.main()
