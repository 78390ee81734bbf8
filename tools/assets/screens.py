"""The four full-screen pictures: title, credits, options and game over, each 1920 x 1080.

Their backdrop is the arena itself, dimmed, so the menus and the match look like one game.
Where the menus lay widgets over a picture (the main menu's button column, the options rows
and player blocks, the back button), the picture leaves room for them and gives them a calm,
readable ground."""
import math
import os

import numpy as np
from PIL import Image, ImageFilter

from . import arena, characters, tiles
from .canvas import Canvas, hex_rgb, save_png, text_width

W, H = 1920, 1080
CYAN = hex_rgb("#3ad0ff")
AMBER = hex_rgb("#ffc23a")
INK = hex_rgb("#131a2e")
WHITE = (255, 255, 255, 255)
SCALE = 2


def backdrop(tint, darkness=0.62, blur=2.5):
    base = arena.render(tiles.tileset_image()).convert("RGB").filter(ImageFilter.GaussianBlur(blur))
    data = np.asarray(base, dtype=np.float64)
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float64)
    r = np.hypot((xs - W / 2) / (W / 2), (ys - H * 0.45) / (H / 2))
    vignette = np.clip(1.0 - 0.55 * r ** 2, 0.18, 1.0)[..., None]
    tint = np.array(tint[:3], dtype=np.float64)
    shaded = data * (1 - darkness) * vignette + tint * darkness * 0.35 * vignette
    # Quantising the darkened backdrop a little keeps the files small without visible banding.
    shaded = np.round(shaded / 2) * 2
    image = Image.fromarray(np.clip(shaded, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    c = Canvas(W, H, scale=SCALE)
    c.image = image.resize((W * SCALE, H * SCALE), Image.BICUBIC)
    return c


def spaced_text(c, text, center, size, fill, spacing, bold=True, glow=None):
    """Text with extra letter spacing, centred on `center`."""
    widths = [text_width(ch, size, bold) if ch != " " else size * 0.35 for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = center[0] - total / 2
    mask = c.mask()
    for ch, w in zip(text, widths):
        if ch != " ":
            part = c.text_mask(ch, (x + w / 2, center[1]), size, bold)
            mask = Image.fromarray(np.maximum(np.asarray(mask), np.asarray(part)))
        x += w + spacing
    if glow is not None:
        c.glow(mask, glow, size * 0.18, 1.0)
    c.fill_mask(mask, fill)


def title(c, text, center, size, top, bottom, glow=CYAN):
    """A big heading: dark outline, a vertical gradient fill and a soft coloured glow."""
    outline = c.text_mask(text, center, size, stroke=size * 0.045)
    c.glow(outline, glow, size * 0.09, 1.2)
    c.shadow(outline, (0, size * 0.035), size * 0.03, (0, 0, 0, 200))
    c.fill_mask(outline, hex_rgb("#0a0f1f"))
    box = (center[0] - W, center[1] - size * 0.45, center[0] + W, center[1] + size * 0.45)
    c.fill_mask(c.text_mask(text, center, size), c.vertical_gradient(top, bottom, box))


def panel(c, box, radius=26, fill=(8, 12, 26, 190), border=(58, 208, 255, 110)):
    shape = c.shape_mask("rounded", box, radius)
    c.shadow(shape, (0, 8), 14, (0, 0, 0, 150))
    c.fill_mask(shape, fill)
    c.rounded(box, radius, outline=border, width=2)


def sprite(c, image, center, scale, angle=0.0, glow=None):
    big = image.resize((int(image.width * scale), int(image.height * scale)), Image.LANCZOS)
    if angle:
        big = big.rotate(angle, resample=Image.BICUBIC, expand=True)
    position = (center[0] - big.width / 2, center[1] - big.height / 2)
    if glow is not None:
        halo = Image.new("RGBA", big.size, glow)
        halo.putalpha(big.getchannel("A").filter(ImageFilter.GaussianBlur(6)))
        c.paste(halo, position)
    c.paste(big, position)


def bullet_trails(c, origin, arms, count, start, step, twist, avoid=(), scale=1.6):
    """Bullets along spiral arms, the way a spawner's spiral volley looks in a match; none are
    drawn inside the `avoid` boxes, which keep headings and widgets clear."""
    orb = characters.bullet()
    for arm in range(arms):
        for i in range(count):
            r = start + i * step
            a = 2 * math.pi * arm / arms + twist * r
            x, y = origin[0] + r * math.cos(a), origin[1] + r * math.sin(a)
            hidden = any(x0 - 12 < x < x1 + 12 and y0 - 12 < y < y1 + 12 for x0, y0, x1, y1 in avoid)
            if -20 < x < W + 20 and -20 < y < H + 20 and not hidden:
                sprite(c, orb, (x, y), scale * (0.75 + 0.25 * (i % 3 == 0)))


def main_screen():
    c = backdrop(hex_rgb("#1a2a6a"))
    bullet_trails(c, (960, 610), 5, 16, 330, 48, 0.0038,
                  avoid=[(300, 70, 1620, 390), (823, 425, 1097, 1021), (0, 1030, W, H)])
    bots = {name: characters.character(name) for name in characters.PLAYERS}
    for name, center, angle in (("black", (360, 560), 25), ("white", (1560, 520), -30),
                                ("red", (1580, 860), -150), ("green", (340, 880), 140)):
        sprite(c, bots[name], center, 2.4, angle, glow=(58, 208, 255, 90))
    panel(c, (823, 425, 1097, 1021))
    title(c, "TORVANE", (960, 205), 200, hex_rgb("#ffffff"), hex_rgb("#58d8ff"))
    c.rounded((650, 318, 1270, 324), 3, fill=AMBER)
    spaced_text(c, "ARENA FOR ONE TO FOUR PLAYERS", (960, 362), 30, AMBER, 6, glow=(0, 0, 0, 255))
    spaced_text(c, "DODGE THE VOLLEYS  \u00b7  DASH INTO RIVALS  \u00b7  SURVIVE TO SCORE",
                (960, 1052), 18, hex_rgb("#aab8d6"), 3)
    return c.result().convert("RGB")


def credits_screen():
    c = backdrop(hex_rgb("#1a2a6a"), darkness=0.7)
    panel(c, (500, 120, 1420, 1000))
    title(c, "TORVANE", (960, 215), 110, hex_rgb("#ffffff"), hex_rgb("#58d8ff"))
    spaced_text(c, "CREDITS", (960, 300), 30, AMBER, 10)
    entries = [
        ("GAME AND FRAMEWORK", ["The Torvane project"]),
        ("ART AND MUSIC", ["Generated for Torvane by its own asset generator", "tools/generate_assets.py"]),
        ("FONT", ["DejaVu Sans, under the DejaVu Fonts licence"]),
        ("BUILT WITH", ["SFML 2.5 and RapidXml"]),
    ]
    y = 385
    for heading, lines in entries:
        spaced_text(c, heading, (960, y), 22, CYAN, 4)
        y += 42
        for line in lines:
            small = line.startswith("tools/")
            c.text(line, (960, y), 22 if small else 29, hex_rgb("#9fb0d0") if small else WHITE, bold=not small)
            y += 34 if small else 44
        y += 34
    c.rounded((760, y - 8, 1160, y - 4), 2, fill=AMBER)
    spaced_text(c, "THANKS FOR PLAYING", (960, y + 38), 30, WHITE, 6, glow=CYAN)
    for name, center, angle in (("black", (300, 420), -20), ("green", (330, 760), 200),
                                ("white", (1620, 400), 30), ("red", (1590, 740), 160)):
        sprite(c, characters.character(name), center, 2.2, angle, glow=(58, 208, 255, 90))
    return c.result().convert("RGB")


# The options screen's widget positions (the menu lays its widgets at these places).
OPTION_ROWS = ((200, 300), (200, 400), (200, 500))
ROW_SIZE = (500, 48)
# The rows and, under them, the line of connected gamepads lie on this card (left, top, right,
# bottom); its foot is level with the lower player cards'.
SCREEN_AND_SOUND = (172, 226, 728, 682)
CONTROLLER_SECTION = (800, 200)
BLOCK = (500, 250)


def player_block_origin(index):
    return (CONTROLLER_SECTION[0] + BLOCK[0] * (index % 2), CONTROLLER_SECTION[1] + BLOCK[1] * (index // 2))


def options_screen():
    c = backdrop(hex_rgb("#1a2a6a"), darkness=0.72)
    title(c, "OPTIONS", (960, 98), 96, hex_rgb("#ffffff"), hex_rgb("#58d8ff"))
    # Screen and sound: the rows sit on a dark card, each row brings its own light bar.
    panel(c, SCREEN_AND_SOUND)
    spaced_text(c, "SCREEN AND SOUND", (450, 262), 22, AMBER, 4)
    # Players: the key caps and gamepad captions are black, so each player block gets a light card.
    # Its left edge reaches past the block because the stick caption starts a little left of it.
    colours = ("black", "white", "red", "green")
    for index, colour in enumerate(colours):
        bx, by = player_block_origin(index)
        card = (bx - 14, by, bx + 466, by + 232)
        body, shade, rim, number = characters.PLAYERS[colour]
        shape = c.shape_mask("rounded", card, 18)
        c.shadow(shape, (0, 6), 10, (0, 0, 0, 160))
        c.fill_mask(shape, c.vertical_gradient(hex_rgb("#f4f7fc"), hex_rgb("#d7deea"), card))
        accent = body if colour != "black" else hex_rgb("#2a2d36")
        c.rounded((card[2] - 112, card[1] + 10, card[2] - 10, card[3] - 10), 14, fill=hex_rgb("#1b2440"))
        c.rounded((card[2] - 112, card[1] + 10, card[2] - 10, card[3] - 10), 14, outline=accent if colour != "white" else hex_rgb("#c8d0de"), width=4)
        sprite(c, characters.character(colour), (card[2] - 61, card[1] + 80), 1.25)
        c.text("P%d" % number, (card[2] - 61, card[1] + 160), 34, AMBER)
        c.text("PLAYER %d" % number, (card[2] - 61, card[1] + 194), 13, hex_rgb("#c8d2e8"))
        c.rounded(card, 18, outline=hex_rgb("#8c9ab5"), width=2)
        c.text("MOVE", (bx + 87, by + 219), 14, hex_rgb("#5a6784"))
        c.text("DASH", (bx + 284, by + 219), 14, hex_rgb("#5a6784"))
    spaced_text(c, "PLAYERS", (1276, 176), 22, AMBER, 4)
    # The lower part of the screen is free of widgets: a short guide to the match.
    guide = (172, 740, 1766, 960)
    panel(c, guide)
    spaced_text(c, "HOW TO PLAY", (969, 780), 22, AMBER, 4)
    tips = [("MOVE", "Steer with your four keys or the left stick."),
            ("DASH", "Dash into a rival to throw it across the arena."),
            ("DODGE", "One bullet and you are out of the match."),
            ("SCORE", "Points tick up while you survive, ever faster.")]
    for i, (word, tip) in enumerate(tips):
        x = 230 + (i % 2) * 780
        y = 840 + (i // 2) * 62
        c.rounded((x, y - 20, x + 110, y + 20), 10, fill=hex_rgb("#1f9fd6"))
        c.text(word, (x + 55, y + 1), 18, WHITE)
        c.text(tip, (x + 130, y + 1), 21, hex_rgb("#dfe6f3"), bold=False, anchor="lm")
    c.text("Changes apply at once and are kept when you quit.", (960, 1030), 22, hex_rgb("#aab8d6"), bold=False)
    return c.result().convert("RGB")


def gameover_screen():
    c = backdrop(hex_rgb("#6a1020"), darkness=0.72)
    box = (380, 330, 1540, 750)
    bullet_trails(c, (960, 560), 7, 14, 300, 52, -0.003, avoid=[box])
    panel(c, box, fill=(20, 6, 12, 200), border=(255, 90, 80, 120))
    title(c, "GAME OVER", (960, 500), 136, hex_rgb("#ffffff"), hex_rgb("#ff8a6a"), glow=hex_rgb("#ff3b30"))
    spaced_text(c, "EVERY PLAYER IS OUT", (960, 640), 32, AMBER, 8)
    return c.result().convert("RGB")


def generate(root):
    folder = os.path.join(root, "Screens")
    save_png(main_screen(), os.path.join(folder, "Mainscreen.png"))
    save_png(credits_screen(), os.path.join(folder, "Credits.png"))
    save_png(options_screen(), os.path.join(folder, "Options.png"))
    save_png(gameover_screen(), os.path.join(folder, "Gameover.png"))
