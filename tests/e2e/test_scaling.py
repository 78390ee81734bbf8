"""The picture on windows and screens of other sizes than 1920x1080.

With `scaling = letterbox` (the shipped setting) the 1920x1080 layout is scaled to fit the
window and centred: every menu and options widget is inside it, a click on the scaled Play
button starts a match, and the window's picture scaled back to 1920x1080 is close to the
picture of a 1920x1080 window. Full screen opens at the screen's size. With `scaling = pixels`
the view is one unit per pixel: nothing is scaled, and what does not fit is cut off."""

import os
import re
import subprocess

import harness
import screens

LAYOUT = (1920, 1080)
# Window sizes (on a screen of the same size) and full screen on a small screen.
CASES = [
    {"window": (1280, 720), "screen": (1280, 720), "fullscreen": False},
    {"window": (1366, 768), "screen": (1366, 768), "fullscreen": False},
    {"window": (960, 540), "screen": (960, 540), "fullscreen": False},
    {"window": (2560, 1440), "screen": (2560, 1440), "fullscreen": False},
    {"window": (1920, 1080), "screen": (1366, 768), "fullscreen": True},
]
# Normalised RMSE (0 to 1) between a picture scaled back to 1920x1080 and the 1920x1080 one:
# scaling down and up again blurs edges and text; a misplaced or missing widget costs far more.
CLOSE_ENOUGH = 0.08
# Per colour channel, the mean of a widget's rectangle against the 1920x1080 picture's.
WIDGET_TOLERANCE = 16
# Widgets of the two screens, in layout coordinates.
MENU_WIDGETS = list(screens.MENU_BUTTONS.values())
OPTIONS_WIDGETS = ([screens.BACK_BUTTON, screens.FULLSCREEN_BOX, screens.VOLUME_SLIDER, screens.VOLUME_NUMBER] +
                   screens.PLAYER_BLOCKS)


def settings_text(tree, width, height, fullscreen, scaling):
    text = tree.shipped_settings()
    for key, value in (("width", str(width)), ("height", str(height)),
                       ("fullscreen", "TRUE" if fullscreen else "FALSE"), ("scaling", scaling)):
        text, count = re.subn(r"(?m)^%s = .*$" % key, "%s = %s" % (key, value), text)
        assert count == 1, key
    return text


class Letterbox:
    """Where the layout lands in a window of the given size."""

    def __init__(self, size):
        self.scale = min(size[0] / LAYOUT[0], size[1] / LAYOUT[1])
        self.left = (size[0] - LAYOUT[0] * self.scale) / 2
        self.top = (size[1] - LAYOUT[1] * self.scale) / 2

    def point(self, x, y):
        return int(round(self.left + x * self.scale)), int(round(self.top + y * self.scale))

    def rectangle(self, rectangle):
        x, y, width, height = rectangle
        left, top = self.point(x, y)
        right, bottom = self.point(x + width, y + height)
        return left, top, right - left, bottom - top


def scaled_back(run, picture, name):
    """The window's part of a screenshot, scaled to 1920x1080, as a screenshot of its own."""
    geometry = run.geometry()
    path = os.path.join(run.tree.output, "%s.png" % name)
    subprocess.run(["convert", picture.path, "-crop", "%dx%d+%d+%d" % (geometry.width, geometry.height,
                                                                       geometry.x, geometry.y),
                    "+repage", "-resize", "%dx%d!" % LAYOUT, path], check=True)
    return harness.Screenshot(path)


def difference(picture, reference):
    """Normalised RMSE of two pictures of the same size, by ImageMagick's compare."""
    result = subprocess.run(["compare", "-metric", "RMSE", picture.path, reference.path, "null:"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    found = re.search(r"\(([0-9.e-]+)\)", result.stderr)
    if not found:
        raise harness.HarnessError("compare said: %s" % result.stderr)
    return float(found.group(1))


class Scaling(harness.GameTestCase):

    screen = harness.SCREEN_WIDTH, harness.SCREEN_HEIGHT

    def make_server(self):
        server = harness.XServer(*self.screen)
        self.addCleanup(server.stop)
        server.start()
        return server

    def start_sized(self, window, screen, fullscreen=False, scaling="letterbox"):
        self.screen = screen
        tree = self.make_tree()
        tree.write_settings(settings_text(tree, window[0], window[1], fullscreen, scaling))
        return self.start_game(tree=tree)

    def wait_for_menu(self, run, box):
        """The main menu's first picture, with the pointer resting off the buttons."""
        run.move_mouse(*box.point(*screens.RESTING_POINT))
        play = box.rectangle(screens.MENU_BUTTONS["play"])
        return screens.wait_for_picture(run, screens.drawn(play), "the main menu to be drawn")

    def open(self, run, box, before, button):
        run.click(*box.point(*screens.centre(button)))
        run.move_mouse(*box.point(*screens.RESTING_POINT))
        geometry = run.geometry()
        return screens.wait_for_picture(run, screens.differs(before, (0, 0, geometry.width, geometry.height), 0.3),
                                        "the screen behind the button")

    def references(self):
        """The main menu and options pictures of a 1920x1080 window."""
        run = self.start_sized(LAYOUT, LAYOUT)
        box = Letterbox(LAYOUT)
        menu = self.wait_for_menu(run, box)
        options = self.open(run, box, menu, screens.MENU_BUTTONS["options"])
        run.close_window()
        self.assertEqual(run.wait_exit(), 0, run.describe())
        return menu, options

    def test_letterbox_fits_every_widget_and_clicks_land_on_them(self):
        menu_reference, options_reference = self.references()
        figures = []
        for case in CASES:
            with self.subTest(**case):
                run = self.start_sized(case["window"], case["screen"], case["fullscreen"])
                geometry = run.geometry()
                # Full screen opens at the screen's size, not the settings' 1920x1080.
                self.assertEqual((geometry.width, geometry.height), case["screen"] if case["fullscreen"]
                                 else case["window"])
                box = Letterbox((geometry.width, geometry.height))
                menu = self.wait_for_menu(run, box)
                options = self.open(run, box, menu, screens.MENU_BUTTONS["options"])
                name = "%dx%d%s" % (geometry.width, geometry.height, "-full" if case["fullscreen"] else "")
                menu_back = scaled_back(run, menu, "menu-" + name)
                options_back = scaled_back(run, options, "options-" + name)
                menu_figure = difference(menu_back, menu_reference)
                options_figure = difference(options_back, options_reference)
                figures.append("%s: menu %.4f, options %.4f" % (name, menu_figure, options_figure))
                self.assertLess(menu_figure, CLOSE_ENOUGH, name)
                self.assertLess(options_figure, CLOSE_ENOUGH, name)
                # Each widget shows where it belongs, inside the window: its colours are those of
                # the 1920x1080 picture (the full-screen box is ticked in full screen).
                shown_options = [widget for widget in OPTIONS_WIDGETS
                                 if not (case["fullscreen"] and widget == screens.FULLSCREEN_BOX)]
                for back, reference, widgets in ((menu_back, menu_reference, MENU_WIDGETS),
                                                 (options_back, options_reference, shown_options)):
                    for widget in widgets:
                        shown, wanted = back.mean(*widget), reference.mean(*widget)
                        self.assertLess(max(abs(a - b) for a, b in zip(shown, wanted)), WIDGET_TOLERANCE,
                                        "%s at %s: %s against %s" % (name, widget, shown, wanted))

                # Back to the menu, and the scaled Play button starts a match.
                run.click(*box.point(*screens.centre(screens.BACK_BUTTON)))
                run.move_mouse(*box.point(*screens.RESTING_POINT))
                menu = screens.wait_for_picture(
                    run, lambda picture: picture.changed_fraction(menu, 0, 0, geometry.width, geometry.height) < 0.01,
                    "the main menu to come back")
                self.open(run, box, menu, screens.MENU_BUTTONS["play"])
                run.close_window()
                self.assertEqual(run.wait_exit(), 0, run.describe())
                self.assertIn("Player 1 uses Controller: FALSE", run.tree.log_text())
        print("\nscaled back to 1920x1080, normalised RMSE against the 1920x1080 pictures:\n  " +
              "\n  ".join(figures))

    def test_pixels_show_the_layout_unscaled_and_cut(self):
        menu_reference, _ = self.references()
        run = self.start_sized((1280, 720), (1280, 720), scaling="pixels")
        box = Letterbox(LAYOUT)  # one unit per pixel from the corner
        run.move_mouse(5, 715)
        menu = screens.wait_for_picture(run, screens.drawn(screens.MENU_BUTTONS["play"]), "the main menu")
        # The Play and Options buttons are where the layout puts them, pixel for pixel; Credits
        # and Quit lie below the window's bottom edge.
        for name in ("play", "options"):
            x, y, width, height = box.rectangle(screens.MENU_BUTTONS[name])
            self.assertEqual(list(menu.region(x, y, width, height)), list(menu_reference.region(x, y, width, height)),
                             name)
        self.assertGreater(screens.MENU_BUTTONS["credits"][1] + screens.BUTTON_SIZE[1], 720)
        run.close_window()
        self.assertEqual(run.wait_exit(), 0, run.describe())


if __name__ == "__main__":
    harness.main()
