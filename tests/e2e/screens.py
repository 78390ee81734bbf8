"""Where things are on the game's screens, and waits for what the screens show.

Shared by the menu and match tests and by tools/screenshots.py. Coordinates are those of the
1920x1080 layout, which are window coordinates at the shipped window size; rectangles are
(x, y, width, height). Built on harness.py and, like it, on the standard library only."""

import os
import re

import harness

# --- the main menu: a column of four buttons
BUTTON_SIZE = (194, 96)
MENU_BUTTONS = {
    "play": (863, 450) + BUTTON_SIZE,
    "options": (863, 600) + BUTTON_SIZE,
    "credits": (863, 750) + BUTTON_SIZE,
    "quit": (863, 900) + BUTTON_SIZE,
}
# --- credits and options
BACK_BUTTON = (50, 50) + BUTTON_SIZE
FULLSCREEN_BOX = (668, 308, 32, 32)
VOLUME_SLIDER = (415, 408, 200, 32)
VOLUME_NUMBER = (620, 400, 70, 48)
PLAYERS_SLIDER = (415, 508, 200, 32)
PLAYERS_NUMBER = (620, 500, 70, 48)
PLAYER_BLOCKS = [(800, 200, 500, 250), (1300, 200, 500, 250), (800, 450, 500, 250), (1300, 450, 500, 250)]


def controller_box(player):
    """The controller check box of player 1 to 4."""
    x, y = PLAYER_BLOCKS[player - 1][:2]
    return (x + 5, y + 13, 32, 32)


# --- the match: a portrait in each corner, player 1's score below the top-left one
PORTRAIT_SIZE = 144
TOP_LEFT_SCORE = (0, PORTRAIT_SIZE, 300, 60)
# Where the score labels and portraits are; everything else is the arena.
HUD_CORNERS = [(0, 0, 300, 220), (1620, 0, 300, 220), (0, 860, 300, 220), (1620, 860, 300, 220)]

FULL_SCREEN = (0, 0, harness.SCREEN_WIDTH, harness.SCREEN_HEIGHT)
# Somewhere on no widget, for the pointer to rest while pictures are compared.
RESTING_POINT = (5, 1075)


def centre(rectangle):
    x, y, width, height = rectangle
    return x + width // 2, y + height // 2


def click(run, rectangle):
    run.click(*centre(rectangle))


def rest_pointer(run):
    run.move_mouse(*RESTING_POINT)


def wait_for_picture(run, condition, description, timeout=harness.START_TIMEOUT):
    """Takes screenshots until `condition(screenshot)` holds and returns that screenshot."""
    found = []

    def check():
        picture = run.screenshot()
        if condition(picture):
            found.append(picture)
            return True
        return False

    harness.wait_until(check, timeout, description, abort=run._exited_reason)
    return found[0]


def differs(reference, rectangle, share=0.2):
    """A condition: more than `share` of the rectangle's pixels differ from the reference."""
    return lambda picture: picture.changed_fraction(reference, *rectangle) > share


def same_as(reference, share=0.01, rectangle=None):
    """A condition: at most `share` of the rectangle's (or the screen's) pixels differ from the
    reference."""
    return lambda picture: picture.changed_fraction(reference, *(rectangle or FULL_SCREEN)) <= share


def drawn(rectangle):
    """A condition: the rectangle is not plain black any more (the first frame is on screen)."""
    return lambda picture: max(picture.mean(*rectangle)) > 10


def wait_for_main_menu(run):
    """Waits for the main menu's first frame, with the pointer off the buttons."""
    rest_pointer(run)
    return wait_for_picture(run, drawn(MENU_BUTTONS["play"]), "the main menu to be drawn")


def open_from_menu(run, menu, button):
    """Presses a main-menu button and waits for the screen it opens (the credits, the options
    or the arena), which replaces most of the menu's picture; returns its first picture."""
    click(run, MENU_BUTTONS[button])
    rest_pointer(run)
    return wait_for_picture(run, differs(menu, FULL_SCREEN, share=0.3), "the screen behind %s" % button)


def back_to_menu(run, menu):
    """Presses the back button and waits for the main menu's picture."""
    click(run, BACK_BUTTON)
    rest_pointer(run)
    return wait_for_picture(run, same_as(menu), "the main menu to come back")


def changed_box(before, after, rectangle):
    """The bounding box (left, top, right, bottom) of the pixels that differ inside the
    rectangle, or None when none does."""
    x, y, width, height = rectangle
    left = top = right = bottom = None
    for row in range(y, y + height):
        for column in range(x, x + width):
            if before.pixel(column, row) != after.pixel(column, row):
                left = column if left is None else min(left, column)
                right = column if right is None else max(right, column)
                top = row if top is None else min(top, row)
                bottom = row if bottom is None else max(bottom, row)
    return None if left is None else (left, top, right, bottom)


# --- scratch maps

MAP_FILE = os.path.join("Maps", "topdowntest01.tmx")
_OBJECT = re.compile(r'[ \t]*<object\b[^>]*?(?:/>|>.*?</object>)\n?', re.S)
_ATTRIBUTE = r'\b%s="([^"]*)"'


def player_spawns(tree):
    """Top-left corners of the players' spawn boxes, in player order."""
    with open(os.path.join(tree.assets, MAP_FILE)) as handle:
        text = handle.read()
    spawns = {}
    for match in _OBJECT.finditer(text):
        block = match.group(0)
        if 'type="Player"' in block:
            player = int(re.search(r'name="PlayerID"[^>]*value="(\d+)"', block).group(1))
            spawns[player] = (float(re.search(_ATTRIBUTE % "x", block).group(1)),
                              float(re.search(_ATTRIBUTE % "y", block).group(1)))
    return [spawns[player] for player in sorted(spawns)]


def rewrite_map(tree, keep=lambda block: True, extra=""):
    """Rewrites the tree's copy of the arena map: keeps the objects for which `keep(text of the
    object)` holds and adds the `extra` object elements. The repository's map is untouched."""
    path = os.path.join(tree.assets, MAP_FILE)
    with open(path) as handle:
        text = handle.read()
    text = _OBJECT.sub(lambda match: match.group(0) if keep(match.group(0)) else "", text)
    text = text.replace("</objectgroup>", extra + " </objectgroup>", 1)
    with open(path, "w") as handle:
        handle.write(text)


def without_spawners(tree):
    """An arena with no spawners: nothing fires, so only the players change the picture."""
    rewrite_map(tree, keep=lambda block: 'type="Spawner"' not in block)


def spawner_on_every_player(tree):
    """An arena whose only spawners sit on the players: the first volley of each, within the
    spawners' ten-second interval, knocks its player out."""
    extra = ""
    for number, (x, y) in enumerate(player_spawns(tree)):
        extra += ('  <object id="%d" name="Spawner" type="Spawner" x="%g" y="%g">\n'
                  '   <properties>\n'
                  '    <property name="FacingX" type="float" value="0"/>\n'
                  '    <property name="FacingY" type="float" value="1"/>\n'
                  '    <property name="Fullangle" type="float" value="360"/>\n'
                  '   </properties>\n'
                  '   <point/>\n'
                  '  </object>\n' % (100 + number, x + 32, y + 32))
    rewrite_map(tree, keep=lambda block: 'type="Spawner"' not in block, extra=extra)


def spawner_on_player_one_at_the_left_wall(tree):
    """An arena whose one spawner sits on player 1, moved against the left wall in player 2's
    row: the spawner's first volley knocks player 1 out, and player 2, walking left until the
    wall stops it, ends on the spawner and is knocked out by a later volley."""
    spawns = player_spawns(tree)
    row = spawns[1][1]
    left_wall = 64

    def keep(block):
        return 'type="Spawner"' not in block

    path = os.path.join(tree.assets, MAP_FILE)
    with open(path) as handle:
        text = handle.read()
    text = text.replace('type="Player" x="%g" y="%g"' % spawns[0], 'type="Player" x="%d" y="%g"' % (left_wall, row), 1)
    with open(path, "w") as handle:
        handle.write(text)
    extra = ('  <object id="100" name="Spawner" type="Spawner" x="%g" y="%g">\n'
             '   <properties>\n'
             '    <property name="FacingX" type="float" value="1"/>\n'
             '    <property name="FacingY" type="float" value="0"/>\n'
             '    <property name="Fullangle" type="float" value="360"/>\n'
             '   </properties>\n'
             '   <point/>\n'
             '  </object>\n' % (left_wall + 32, row + 32))
    rewrite_map(tree, keep=keep, extra=extra)
    return (left_wall + 32, int(row) + 32)


# --- the match's countdown and the results screen
COUNTDOWN_AREA = (760, 340, 400, 400)
COUNTDOWN_COLOUR = (255, 214, 90)
TOP_LEFT_PORTRAIT = (0, 0, PORTRAIT_SIZE, PORTRAIT_SIZE)
TOP_RIGHT_SCORE = (1620, PORTRAIT_SIZE, 300, 60)
RESULTS_BUTTONS = {"retry": (609, 900) + BUTTON_SIZE, "replay": (863, 900) + BUTTON_SIZE,
                   "menu": (1117, 900) + BUTTON_SIZE}


def near(colour, reference, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour[:3], reference))


def shows_countdown(picture):
    """The countdown's yellow digits are over the arena's middle (more of that yellow than the
    results picture's amber line has)."""
    return picture.fraction(*COUNTDOWN_AREA, lambda colour: near(colour, COUNTDOWN_COLOUR)) > 0.03


def wait_for_match_start(run):
    """Waits until the countdown has left the arena, when the match has surely started, and
    returns that picture."""
    return wait_for_picture(run, lambda picture: not shows_countdown(picture), "the countdown to leave the arena")


def greyed(rectangle):
    """A condition: most of the rectangle is grey (red, green and blue close together)."""
    return lambda picture: picture.fraction(
        *rectangle, lambda colour: max(colour[:3]) - min(colour[:3]) < 24) > 0.8


def key_cap(player, action):
    """The key cap of player 1 to 4's action ("up", "left", "down", "right", "dash")."""
    x, y = PLAYER_BLOCKS[player - 1][:2]
    offsets = {"up": (63, 58), "left": (10, 109), "down": (63, 109), "right": (116, 109), "dash": (260, 109)}
    dx, dy = offsets[action]
    return (x + dx, y + dy, 48, 46)


def settings_value(tree, key):
    """The value of `key` in the tree's settings file, or None."""
    for line in tree.read_settings().splitlines():
        name, _, value = line.partition("=")
        if name.strip() == key:
            return value.strip()
    return None


def around(rectangle, margin=8):
    """The rectangle grown by `margin` on every side: where the focus ring is drawn."""
    x, y, width, height = rectangle
    return (x - margin, y - margin, width + 2 * margin, height + 2 * margin)


def ringed(reference, rectangle):
    """A condition: the focus ring appeared around the rectangle (its border changed)."""
    return differs(reference, around(rectangle), share=0.02)


SPARK_COLOUR = (255, 140, 60)


def bursting(reference, centre):
    """A condition: the knock-out burst's sparks are around `centre`, where the reference
    picture had none of their colour (the walls' lamps are orange too)."""
    x, y = centre
    area = (max(0, x - 100), max(0, y - 100), 200, 200)

    def sparks(picture):
        return {position for position, colour in zip(_positions(area), picture.region(*area))
                if near(colour, SPARK_COLOUR, 50)}

    before = sparks(reference)
    return lambda picture: len(sparks(picture) - before) > 0.002 * area[2] * area[3]


def _positions(rectangle):
    x, y, width, height = rectangle
    return [(column, row) for row in range(y, y + height) for column in range(x, x + width)]
