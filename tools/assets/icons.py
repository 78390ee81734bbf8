"""The program's icon: a player's round hull on a dark arena tile, with a volley of bullets
fanning towards it. Drawn once at 256 pixels and reduced for each size the desktop asks for
(hicolor: 16 to 256), which also gives the window its icon."""
import os

from PIL import Image

from .canvas import Canvas, hex_rgb, mix, save_png

SIZES = (16, 32, 48, 64, 128, 256)
BASE = 256

FLOOR = hex_rgb("#1b2030")
FLOOR_EDGE = hex_rgb("#5ff2ff")
HULL = hex_rgb("#e8453c")
HULL_SHADE = hex_rgb("#8f1d18")
VISOR = hex_rgb("#5ff2ff")
BULLET = hex_rgb("#ffd23f")


def icon():
    c = Canvas(BASE, BASE)
    tile = (8, 8, 248, 248)
    c.fill_mask(c.shape_mask("rounded", tile, 44), c.radial_gradient((128, 110), 170, mix(FLOOR, (255, 255, 255, 255), 0.12), FLOOR))
    c.rounded(tile, 44, outline=FLOOR_EDGE[:3] + (200,), width=8)
    # Bullets on an arc above the player: the volley a spawner fires.
    for i in range(5):
        x = 56 + i * 36
        y = 64 + abs(i - 2) * 14
        c.glow(c.shape_mask("ellipse", (x - 14, y - 14, x + 14, y + 14)), BULLET, 6.0, 1.2)
        c.circle(x, y, 10, fill=BULLET)
    hull = (74, 112, 182, 220)
    c.fill_mask(c.shape_mask("ellipse", hull), c.radial_gradient((110, 140), 90, mix(HULL, (255, 255, 255, 255), 0.25), HULL_SHADE))
    c.ellipse(hull, outline=hex_rgb("#2a0c0a"), width=5)
    c.glow(c.shape_mask("rounded", (100, 128, 156, 148), 10), VISOR, 5.0, 1.0)
    c.rounded((100, 128, 156, 148), 10, fill=VISOR)
    return c.result()


def generate(root):
    full = icon()
    for size in SIZES:
        image = full if size == BASE else full.resize((size, size), Image.LANCZOS)
        save_png(image, os.path.join(root, "Icons", "torvane-%d.png" % size))
