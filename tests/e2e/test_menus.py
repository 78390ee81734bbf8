"""The menus of the real game: the main menu's buttons and their hover images, the credits
screen and its way back, the options screen's changes reaching the rewritten settings file,
and Quit ending the program through the normal shut-down."""

import re

import harness
import screens


def setting(text, key):
    """The value of `key` in a settings file's text, or None."""
    match = re.search(r"(?m)^%s\s*=\s*(.*?)\s*$" % re.escape(key), text)
    return match.group(1) if match else None


def grown(rectangle, margin):
    x, y, width, height = rectangle
    return (x - margin, y - margin, width + 2 * margin, height + 2 * margin)


class Menus(harness.GameTestCase):

    def test_hovering_a_button_shows_its_hover_image_and_nothing_around_it(self):
        run = self.start_game()
        plain = screens.wait_for_main_menu(run)
        for name, rectangle in screens.MENU_BUTTONS.items():
            with self.subTest(name):
                run.move_mouse(*screens.centre(rectangle))
                hovered = screens.wait_for_picture(run, screens.differs(plain, rectangle),
                                                   "the %s button's hover image" % name)
                run.screenshot("main-menu-%s-hovered" % name)
                # Only the button itself changes: no border or background is drawn around it,
                # and the other buttons stay as they were.
                x, y, width, height = grown(rectangle, 8)
                for band in ((x, y, width, 8), (x, y + height - 8, width, 8), (x, y, 8, height),
                             (x + width - 8, y, 8, height)):
                    self.assertEqual(hovered.changed_fraction(plain, *band), 0.0, "around %s" % name)
                for other, place in screens.MENU_BUTTONS.items():
                    if other != name:
                        self.assertEqual(hovered.changed_fraction(plain, *place), 0.0, "%s while %s" % (other, name))
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.same_as(plain), "the hover image to go away")
        run.close_window()
        self.assertEqual(run.wait_exit(), 0, run.describe())

    def test_credits_show_their_picture_and_back_returns_to_the_main_menu(self):
        run = self.start_game()
        menu = screens.wait_for_main_menu(run)
        credits = screens.open_from_menu(run, menu, "credits")
        run.screenshot("credits")
        # The back button is drawn over the credits picture.
        self.assertGreater(max(credits.mean(*screens.BACK_BUTTON)), 10)
        screens.back_to_menu(run, menu)
        run.close_window()
        self.assertEqual(run.wait_exit(), 0, run.describe())

    def test_options_changes_are_kept_in_the_rewritten_settings_file(self):
        run = self.start_game()
        menu = screens.wait_for_main_menu(run)
        shipped = run.tree.shipped_settings()
        self.assertEqual(setting(shipped, "player2.useController"), "FALSE")
        self.assertEqual(setting(shipped, "fullscreen"), "FALSE")
        volume = int(setting(shipped, "volume"))

        options = screens.open_from_menu(run, menu, "options")
        run.screenshot("options")

        # Player 2 to the gamepad: its block shows the gamepad instead of its keys.
        screens.click(run, screens.controller_box(2))
        screens.rest_pointer(run)
        swapped = screens.wait_for_picture(run, screens.differs(options, screens.PLAYER_BLOCKS[1], share=0.02),
                                           "player 2's gamepad panel")
        # The other blocks stay as they were (their edges aside: the stick caption is wider than
        # the stick and reaches a few pixels over its block's edge).
        for other in (0, 2, 3):
            self.assertEqual(swapped.changed_fraction(options, *grown(screens.PLAYER_BLOCKS[other], -20)), 0.0)

        # Five notches up on the slider, one step each.
        run.scroll(*screens.centre(screens.VOLUME_SLIDER), steps=5)
        screens.rest_pointer(run)
        screens.wait_for_picture(run, screens.differs(swapped, screens.VOLUME_NUMBER, share=0.01),
                                 "the volume number to change")

        windowed = run.window()
        screens.click(run, screens.FULLSCREEN_BOX)
        # The window is made anew in full-screen mode, at the settings' size.
        def new_window():
            window = run.find_window()
            return window if window not in (None, windowed) else None
        fullscreen = harness.wait_until(new_window, harness.START_TIMEOUT, "the full-screen window",
                                        abort=run._exited_reason)
        self.assertEqual(run._window_geometry(fullscreen)[:4], (0, 0, 1920, 1080))

        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        saved = run.tree.read_settings()
        self.assertEqual(setting(saved, "player2.useController"), "TRUE")
        self.assertEqual(setting(saved, "volume"), str(volume + 5))
        self.assertEqual(setting(saved, "fullscreen"), "TRUE")
        for untouched in ("player1.useController", "player3.useController", "player4.useController", "width",
                          "height", "fps", "players", "player2.up", "player2.dash"):
            self.assertEqual(setting(saved, untouched), setting(shipped, untouched), untouched)

    def test_quit_ends_the_program_through_the_normal_shut_down(self):
        tree = self.make_tree()
        # Written tight, so that finding the shipped form afterwards proves the rewrite.
        tree.write_settings(tree.shipped_settings().replace("fps = ", "fps="))
        run = self.start_game(tree=tree)
        screens.wait_for_main_menu(run)
        screens.click(run, screens.MENU_BUTTONS["quit"])
        self.assertEqual(run.wait_exit(), 0, run.describe())
        entries = run.tree.log_entries()
        self.assertEqual(entries[-1][1:], ("INFO", "Game", "Shutdown"), run.describe())
        self.assertEqual(run.tree.read_settings(), run.tree.shipped_settings())


if __name__ == "__main__":
    harness.main()
