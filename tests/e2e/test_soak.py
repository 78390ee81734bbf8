"""Long play: the real game driven round its screens again and again (a match and its results,
the options with a trip to full screen and back, the credits) for TORVANE_SOAK_SECONDS (default 120).

After the first round, which brings every screen, texture and GL context into use, the game's
resident memory must stay flat: no round may end more than RSS_GROWTH_KIB above the first one.
And no write may be lost: the log, which the game buffers, must hold every round's lines in
order and end with "Shutdown", and the settings file must come back as the game rewrites it."""

import os
import re
import time

import harness
import screens
from test_startup import tightened

SOAK_SECONDS = float(os.environ.get("TORVANE_SOAK_SECONDS", "120"))

# A spawner on every player ends each match with its first volley, within ten seconds.
MATCH_TIMEOUT = 90.0

# What the allocator and the GL driver keep settles in the first rounds (well under 1 MiB over
# the default length); a screen-sized texture or a window leaked per round goes beyond it within
# two rounds, and a longer TORVANE_SOAK_SECONDS shows smaller leaks.
RSS_GROWTH_KIB = 8 * 1024


def resident_kib(run):
    """The game's resident memory (VmRSS) in KiB."""
    with open("/proc/%d/status" % run.process.pid) as status:
        return int(re.search(r"^VmRSS:\s+(\d+) kB$", status.read(), re.M).group(1))


class Soak(harness.GameTestCase):

    def test_rounds_of_every_screen_keep_memory_flat_and_lose_no_write(self):
        tree = self.make_tree()
        tree.write_settings(tightened(tree.shipped_settings()))
        screens.spawner_on_every_player(tree)
        run = self.start_game(tree=tree)
        menu = screens.wait_for_main_menu(run)

        deadline = time.monotonic() + SOAK_SECONDS
        memory = []
        while not memory or time.monotonic() < deadline or len(memory) < 2:
            self.play_match(run, menu)
            self.visit_options(run, menu)
            self.visit_credits(run, menu)
            memory.append(resident_kib(run))
        print("%d rounds, resident KiB after each: %s" % (len(memory), memory))

        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())

        self.assertLessEqual(max(memory[1:]) - memory[0], RSS_GROWTH_KIB,
                             "resident memory grew from round to round (KiB): %s" % memory)
        self.assert_log_holds_every_round(run, len(memory))
        self.assertEqual(tree.read_settings(), tree.shipped_settings())

    def play_match(self, run, menu):
        arena = screens.open_from_menu(run, menu, "play")
        # Player 1's deflect key: each frame it is held logs a line, without moving the player
        # away from the spawner that ends the match. Tapped once the countdown is over, as soon
        # as can be: the spawner may fire soon after GO.
        screens.wait_for_match_start(run)
        run.tap("q")
        screens.wait_for_picture(run, screens.differs(arena, screens.FULL_SCREEN, share=0.5),
                                 "the results after the match", timeout=MATCH_TIMEOUT)
        screens.click(run, screens.RESULTS_BUTTONS["menu"])
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.same_as(menu), "the main menu after the results")

    def visit_options(self, run, menu):
        screens.open_from_menu(run, menu, "options")
        # Full screen and back: the window is made anew twice.
        for _ in range(2):
            previous = run.window()
            screens.click(run, screens.FULLSCREEN_BOX)
            harness.wait_until(lambda: run.find_window() not in (None, previous), harness.START_TIMEOUT,
                               "the window made anew", abort=run._exited_reason)
            # Without a window manager the windowed one comes back wherever SFML centres it.
            run.move_to_origin()
        screens.back_to_menu(run, menu)

    def visit_credits(self, run, menu):
        screens.open_from_menu(run, menu, "credits")
        screens.back_to_menu(run, menu)

    def assert_log_holds_every_round(self, run, rounds):
        """Start-up, then one part per round, then "Shutdown". Each match begins with the
        players' key registrations, the same block as at start-up, and holds player 1's held
        deflect key and a collision for every player knocked out."""
        lines = run.tree.log_lines()
        entries = [harness.parse_log_line(line) for line in lines]
        self.assertNotIn(None, entries, "lines not in the log format")
        messages = [(entry.level, entry.source, entry.message) for entry in entries]
        self.assertEqual(messages[0], ("INFO", "Debug", "Loaded log file"))
        self.assertEqual(messages[-1], ("INFO", "Game", "Shutdown"))
        self.assertEqual(messages.count(messages[-1]), 1)
        self.assertEqual([entry for entry in messages if entry[0] == "ERROR"], [])
        self.assertIn(("INFO", "SettingsManager", "Loaded settings file"), messages)

        # Parts begin where player 1's first key is registered.
        first_key = ("INFO", "InputManager", "Registered key W")
        starts = [index for index, entry in enumerate(messages) if entry == first_key]
        self.assertEqual(len(starts), rounds + 1, "key registrations at start-up and per match")
        parts = [messages[start:end] for start, end in zip(starts, starts[1:] + [len(messages) - 1])]

        def registrations(part):
            count = next((index for index, entry in enumerate(part) if entry[1] != "InputManager"), len(part))
            return part[:count]

        block = registrations(parts[0])
        players = int(re.search(r"(?m)^players = (\d+)$", run.tree.read_settings()).group(1))
        for number, part in enumerate(parts[1:], 1):
            self.assertEqual(registrations(part), block, "round %d's key registrations" % number)
            self.assertIn(("INFO", "PlayerController", "Player 1 held key Q"), part, "round %d" % number)
            collisions = part.count(("INFO", "RigidBodyComponent", "Collision between Bullet and Player"))
            self.assertGreaterEqual(collisions, players, "round %d's knock-outs" % number)

if __name__ == "__main__":
    harness.main()
