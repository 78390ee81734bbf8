#!/usr/bin/python3
"""Takes the README's screenshots of the real game: the main menu (plain and with the pointer
on Play), the credits, the options and a key cap waiting for a key, a match's countdown, a
match in progress, a knock-out and the results, written as PNG at half size into
docs/screenshots/.

    python3 tools/screenshots.py [--game build/torvane] [--out docs/screenshots]

Runs the game in a scratch tree on a private Xvfb through the end-to-end harness, so your
settings, files and display are left alone. Needs what the end-to-end tests need (Xvfb,
xdotool, ImageMagick)."""

import argparse
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import harness  # noqa: E402
import screens  # noqa: E402

# Long enough for several spawners to have fired and the scores to have grown.
MATCH_SECONDS = 8.0


def save(picture, out, name):
    """Writes the screenshot at half size as out/name.png."""
    target = os.path.join(out, name + ".png")
    subprocess.run(["convert", picture.path, "-resize", "50%", "-strip", target], check=True)
    print("wrote %s" % os.path.relpath(target, ROOT))


def take(run, out):
    menu = screens.wait_for_main_menu(run)
    save(menu, out, "main-menu")

    run.move_mouse(*screens.centre(screens.MENU_BUTTONS["play"]))
    save(screens.wait_for_picture(run, screens.differs(menu, screens.MENU_BUTTONS["play"]), "the hover image"),
         out, "main-menu-hover")

    save(screens.open_from_menu(run, menu, "credits"), out, "credits")
    screens.back_to_menu(run, menu)
    options = screens.open_from_menu(run, menu, "options")
    save(options, out, "options")
    up = screens.key_cap(1, "up")
    screens.click(run, up)
    screens.rest_pointer(run)
    save(screens.wait_for_picture(run, screens.differs(options, up), "the key cap to wait"), out, "rebinding")
    run.tap("Escape")
    screens.wait_for_picture(run, screens.same_as(options, rectangle=up), "the key cap to show its key")
    screens.back_to_menu(run, menu)

    save(screens.open_from_menu(run, menu, "play"), out, "countdown")
    # Player 1 walks down and to the right while the volleys start.
    started = time.monotonic()
    for key in ("s", "d"):
        run.key_down(key)
    time.sleep(0.6)
    run.release_keys()
    time.sleep(max(0.0, MATCH_SECONDS - (time.monotonic() - started)))
    save(run.screenshot(), out, "match")


def take_knock_out(run, out, spawner):
    """On the arena whose one spawner sits on player 1: the knock-out, then the results."""
    menu = screens.wait_for_main_menu(run)
    arena = screens.open_from_menu(run, menu, "play")
    burst = screens.bursting(arena, spawner)
    grey = screens.greyed(screens.TOP_LEFT_PORTRAIT)
    save(screens.wait_for_picture(run, lambda picture: burst(picture) and grey(picture), "the knock-out burst",
                                  timeout=90.0), out, "knock-out")
    results = []

    def at_results():
        picture = run.screenshot()
        if picture.changed_fraction(arena, *screens.FULL_SCREEN) > 0.5:
            results.append(picture)
            return True
        return False

    run.hold_key("Left", until=at_results, timeout=90.0, description="the results")
    screens.rest_pointer(run)
    save(screens.wait_for_picture(run, screens.drawn(screens.RESULTS_BUTTONS["retry"]), "the results"), out,
         "results")


def run_game(tree, action):
    server = harness.XServer()
    run = None
    try:
        server.start()
        run = harness.GameRun(tree, server).start()
        run.wait_for_window()
        run.move_to_origin()
        run.focus()
        action(run)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        run.wait_exit()
    finally:
        if run is not None:
            run.stop()
        server.stop()
        tree.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "torvane"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    options = parser.parse_args()
    missing = [tool for tool in harness.REQUIRED_TOOLS if shutil.which(tool) is None]
    if missing:
        sys.exit("missing tools: %s (tools/setup.sh --test installs them)" % ", ".join(missing))
    harness.GAME = os.path.abspath(options.game)
    harness.SOURCE = ROOT
    os.makedirs(options.out, exist_ok=True)

    out = os.path.abspath(options.out)
    run_game(harness.RunTree(ROOT), lambda run: take(run, out))
    tree = harness.RunTree(ROOT)
    spawner = screens.spawner_on_player_one_at_the_left_wall(tree)
    run_game(tree, lambda run: take_knock_out(run, out, spawner))

if __name__ == "__main__":
    main()
