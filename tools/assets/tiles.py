"""The arena tileset: 64 x 64 floor tiles, spawn pads, a centre emblem, and the walls with their
corners and bullet emitters. The tile indexes are named here because the map is built from them.

Walls are drawn from a distance field (distance to the wall's inner edge) so that straight walls,
corners and emitters share one profile and join without seams."""
import math
import os

import numpy as np
from PIL import Image

from .canvas import Canvas, hex_rgb, save_png
from .characters import PLAYERS

TILE = 64
COLUMNS, ROWS = 8, 4

# Tile index -> (column, row) in the tileset image; a map's gid is index + 1.
LAYOUT = [
    ["floor", "floor_scratched", "floor_vent", "floor_grate", "floor_cracked", "floor_light", "floor_quarters", "hazard"],
    ["pad_black", "pad_white", "pad_red", "pad_green", "emblem_tl", "emblem_tr", "wall_top_lit", "wall_bottom_lit"],
    ["wall_top", "wall_bottom", "wall_left", "wall_right", "emblem_bl", "emblem_br", "wall_left_lit", "wall_right_lit"],
    ["corner_tl", "corner_tr", "corner_bl", "corner_br", "emitter_top", "emitter_bottom", "emitter_left", "emitter_right"],
]
INDEX = {name: r * COLUMNS + c for r, row in enumerate(LAYOUT) for c, name in enumerate(row)}


def gid(name):
    return INDEX[name] + 1


FLOOR = hex_rgb("#3d4759")
FLOOR_DARK = hex_rgb("#333c4c")
SEAM = hex_rgb("#232a37")
BEVEL = hex_rgb("#55627a")
CYAN = hex_rgb("#3ad0ff")
AMBER = hex_rgb("#ffb23a")


def floor_base(c, x0=0, y0=0, w=TILE, h=TILE):
    box = (x0, y0, x0 + w, y0 + h)
    c.fill_mask(c.shape_mask("rect", box), c.vertical_gradient(hex_rgb("#424d61"), FLOOR_DARK, box))
    c.rect((x0, y0, x0 + w, y0 + 1.5), BEVEL)
    c.rect((x0, y0, x0 + 1.5, y0 + h), BEVEL)
    c.rect((x0, y0 + h - 1.5, x0 + w, y0 + h), SEAM)
    c.rect((x0 + w - 1.5, y0, x0 + w, y0 + h), SEAM)


def rivets(c, inset=6, x0=0, y0=0, w=TILE, h=TILE):
    for x in (x0 + inset, x0 + w - inset):
        for y in (y0 + inset, y0 + h - inset):
            c.circle(x + 0.4, y + 0.6, 2.2, fill=SEAM)
            c.circle(x, y, 1.9, fill=hex_rgb("#6b7890"))


def floor_tile(kind):
    c = Canvas(TILE, TILE)
    if kind == "floor_quarters":
        for x in (0, 32):
            for y in (0, 32):
                floor_base(c, x, y, 32, 32)
                rivets(c, 5, x, y, 32, 32)
        return c
    floor_base(c)
    rivets(c)
    if kind == "floor_scratched":
        c.line([(14, 40), (34, 30), (46, 27)], hex_rgb("#58657d", 200), 1)
        c.line([(20, 47), (38, 41)], hex_rgb("#58657d", 160), 0.8)
    elif kind == "floor_vent":
        c.circle(32, 32, 15, fill=SEAM, outline=BEVEL, width=1.5)
        for i in range(6):
            a = i * math.pi / 3
            c.line([(32 + 4 * math.cos(a), 32 + 4 * math.sin(a)), (32 + 12 * math.cos(a + 0.5), 32 + 12 * math.sin(a + 0.5))],
                   hex_rgb("#4e5a70"), 2.2)
        c.circle(32, 32, 3.5, fill=hex_rgb("#5d6a82"))
    elif kind == "floor_grate":
        c.rounded((12, 12, 52, 52), 3, fill=hex_rgb("#1c222d"), outline=BEVEL, width=1.5)
        for y in range(17, 50, 6):
            c.rect((16, y, 48, y + 2.5), hex_rgb("#46526a"))
    elif kind == "floor_cracked":
        c.line([(9, 22), (20, 27), (26, 38), (38, 42), (44, 55)], SEAM, 1.6)
        c.line([(26, 38), (22, 50)], SEAM, 1.1)
        c.line([(10, 23), (21, 28), (27, 39), (39, 43)], hex_rgb("#56627a", 140), 0.7)
    elif kind == "floor_light":
        c.rounded((22, 28, 42, 36), 3, fill=SEAM)
        light = c.shape_mask("rounded", (24, 30, 40, 34), 2)
        c.glow(light, CYAN, 3, 1.3)
        c.fill_mask(light, hex_rgb("#c8f6ff"))
    elif kind == "hazard":
        band = Canvas(TILE, TILE)
        for k in range(-4, 8):
            x = k * 16
            band.polygon([(x, 64), (x + 8, 64), (x + 8 + 64, 0), (x + 64, 0)], hex_rgb("#e0b12a", 210))
        stripes = band.image
        inner = c.shape_mask("rect", (5, 5, 59, 59))
        c.fill_mask(inner, hex_rgb("#1f232b", 220))
        c.fill_mask(inner, stripes)
        c.rect((5, 5, 59, 6.5), hex_rgb("#11151c"))
        c.rect((5, 57.5, 59, 59), hex_rgb("#5a6270"))
    return c


def pad_tile(colour):
    body, shade, rim, number = PLAYERS[colour]
    c = floor_tile("floor")
    ring_colour = body if colour != "black" else hex_rgb("#c9d2e3")
    c.circle(32, 32, 28, fill=hex_rgb("#262d3a"))
    ring = c.shape_mask("ellipse", (6, 6, 58, 58))
    c.glow(ring, ring_colour[:3] + (160,), 3, 0.6)
    c.circle(32, 32, 26, outline=ring_colour, width=4)
    c.circle(32, 32, 19, outline=ring_colour[:3] + (120,), width=1.5)
    c.text("P%d" % number, (32, 33), 16, ring_colour[:3] + (170,))
    return c


def emblem():
    """The 128 x 128 centre mark: a four-bladed vane painted on the floor plates."""
    c = Canvas(2 * TILE, 2 * TILE)
    for x in (0, TILE):
        for y in (0, TILE):
            floor_base(c, x, y)
            rivets(c, 6, x, y)
    paint = hex_rgb("#3ad0ff", 110)
    c.circle(64, 64, 58, outline=paint, width=4)
    c.circle(64, 64, 50, outline=hex_rgb("#3ad0ff", 60), width=1.5)
    for i in range(4):
        a = i * math.pi / 2
        points = []
        for t in np.linspace(0.0, 1.0, 12):
            r = 10 + 36 * t
            points.append((64 + r * math.cos(a + 0.9 * t), 64 + r * math.sin(a + 0.9 * t)))
        for t in np.linspace(1.0, 0.0, 12):
            r = 10 + 36 * t
            points.append((64 + r * math.cos(a + 0.9 * t + 0.45 * (1 - t) + 0.12), 64 + r * math.sin(a + 0.9 * t + 0.45 * (1 - t) + 0.12)))
        c.polygon(points, hex_rgb("#ffc23a", 120))
    c.circle(64, 64, 9, fill=hex_rgb("#3ad0ff", 130))
    return c


# The wall profile by distance d (pixels) from the inner edge, for d from 0 to 64.
def wall_profile(d):
    rgba = np.zeros(d.shape + (4,), dtype=np.float64)

    def paint(selection, colour):
        rgba[selection] = np.array(colour, dtype=np.float64)

    shadow = d < 10
    rgba[shadow] = np.stack([np.zeros_like(d[shadow])] * 3 + [150.0 * (d[shadow] / 10.0) ** 1.6], axis=-1)
    paint((d >= 10) & (d < 12.5), hex_rgb("#0e1119"))
    paint((d >= 12.5) & (d < 16), hex_rgb("#7fe6ff"))
    paint((d >= 16) & (d < 18), hex_rgb("#0e1119"))
    bevel = (d >= 18) & (d < 22)
    t = ((d[bevel] - 18) / 4.0)[:, None]
    rgba[bevel] = np.array(hex_rgb("#8392b3"), dtype=np.float64) * (1 - t) + np.array(hex_rgb("#4b5775"), dtype=np.float64) * t
    top = d >= 22
    t = np.clip((d[top] - 22) / 42.0, 0, 1)[:, None]
    rgba[top] = np.array(hex_rgb("#313a50"), dtype=np.float64) * (1 - t) + np.array(hex_rgb("#1b2030"), dtype=np.float64) * t
    # The light strip spills a little cyan onto the lip and the floor next to it.
    glow = np.exp(-((d - 14.25) / 5.0) ** 2) * ((d < 12.5) | (d >= 16))
    g = glow * 0.55
    rgba[..., :3] = rgba[..., :3] * (1 - g[..., None]) + np.array(CYAN[:3], dtype=np.float64) * g[..., None]
    rgba[..., 3] = np.maximum(rgba[..., 3], 255.0 * g * 0.8)
    return rgba


def wall_field(kind, scale):
    n = TILE * scale
    coords = (np.arange(n, dtype=np.float64) + 0.5) / scale
    x = coords[None, :].repeat(n, axis=0)
    y = coords[:, None].repeat(n, axis=1)
    return {
        "top": TILE - y, "corner_tl": np.maximum(TILE - x, TILE - y), "corner_tr": np.maximum(x, TILE - y),
        "corner_bl": np.maximum(TILE - x, y), "corner_br": np.maximum(x, y),
    }[kind]


def wall_canvas(kind):
    c = Canvas(TILE, TILE)
    rgba = wall_profile(wall_field(kind, c.scale))
    c.image = Image.fromarray(np.clip(np.round(rgba), 0, 255).astype(np.uint8), "RGBA")
    return c


def bolt(c, x, y, r=2.4):
    c.circle(x + 0.5, y + 0.7, r + 0.4, fill=hex_rgb("#0c0f16"))
    c.circle(x, y, r, fill=hex_rgb("#66728c"))


def straight_wall(variant):
    """A wall whose inner edge is the bottom of the tile; the other sides are rotations of it."""
    c = wall_canvas("top")
    # Panel seams: one plate per tile, split once along its length.
    c.rect((0, 0, 1.2, 42), hex_rgb("#10141d"))
    c.rect((62.8, 0, 64, 42), hex_rgb("#3a445c"))
    c.rect((0, 20, 64, 21.2), hex_rgb("#10141d"))
    c.rect((0, 21.2, 64, 22), hex_rgb("#3a445c"))
    for x in (8, 56):
        bolt(c, x, 10)
        bolt(c, x, 31)
    if variant == "lit":
        lamp = c.shape_mask("rounded", (25, 28, 39, 35), 3)
        c.rounded((23, 26, 41, 37), 4, fill=hex_rgb("#0c0f16"))
        c.glow(lamp, AMBER, 3, 1.2)
        c.fill_mask(lamp, hex_rgb("#ffe3a3"))
    elif variant == "emitter":
        # The port is centred on the tile: bullets leave from its middle.
        c.circle(32, 32, 14, fill=hex_rgb("#0c0f16"))
        c.circle(32, 32, 13, outline=hex_rgb("#8392b3"), width=2)
        core = c.shape_mask("ellipse", (24, 24, 40, 40))
        c.glow(core, hex_rgb("#ff7a1a"), 4, 1.5)
        c.fill_mask(core, c.radial_gradient((31, 30), 9, hex_rgb("#fff3c4"), hex_rgb("#ff6a00")))
        c.polygon([(27, 45), (37, 45), (40, 50), (24, 50)], hex_rgb("#ff9b3a"))
        for x in (8, 56):
            c.rect((x - 3, 40, x + 3, 43), hex_rgb("#e0b12a"))
    return c.result()


def corner_wall(kind):
    c = wall_canvas(kind)
    # A heavy plate fills the part of the corner away from the arena.
    fx = 0 if kind in ("corner_tl", "corner_bl") else 22
    fy = 0 if kind in ("corner_tl", "corner_tr") else 22
    plate = (fx + 6, fy + 6, fx + 36, fy + 36)
    c.rounded(plate, 5, fill=hex_rgb("#262d3f"), outline=hex_rgb("#0e1119"), width=1.5)
    for x in (plate[0] + 5, plate[2] - 5):
        for y in (plate[1] + 5, plate[3] - 5):
            bolt(c, x, y, 2.0)
    c.circle((plate[0] + plate[2]) / 2, (plate[1] + plate[3]) / 2, 5, fill=hex_rgb("#e0b12a"), outline=hex_rgb("#0e1119"), width=1.2)
    return c.result()


def rotations(top):
    # PIL's ROTATE_90 turns counter-clockwise: the inner edge moves from the bottom to the right.
    return {"top": top, "bottom": top.transpose(Image.ROTATE_180), "left": top.transpose(Image.ROTATE_90),
            "right": top.transpose(Image.ROTATE_270)}


def tiles():
    out = {}
    for kind in ("floor", "floor_scratched", "floor_vent", "floor_grate", "floor_cracked", "floor_light",
                 "floor_quarters", "hazard"):
        out[kind] = floor_tile(kind).result()
    for colour in ("black", "white", "red", "green"):
        out["pad_" + colour] = pad_tile(colour).result()
    mark = emblem().result()
    for name, (x, y) in (("emblem_tl", (0, 0)), ("emblem_tr", (1, 0)), ("emblem_bl", (0, 1)), ("emblem_br", (1, 1))):
        out[name] = mark.crop((x * TILE, y * TILE, (x + 1) * TILE, (y + 1) * TILE))
    for variant, prefix, suffix in ((None, "wall_", ""), ("lit", "wall_", "_lit"), ("emitter", "emitter_", "")):
        for side, image in rotations(straight_wall(variant)).items():
            out[prefix + side + suffix] = image
    for kind in ("corner_tl", "corner_tr", "corner_bl", "corner_br"):
        out[kind] = corner_wall(kind)
    return out


def tileset_image():
    sheet = Image.new("RGBA", (COLUMNS * TILE, ROWS * TILE), (0, 0, 0, 0))
    made = tiles()
    for name, index in INDEX.items():
        sheet.paste(made[name], ((index % COLUMNS) * TILE, (index // COLUMNS) * TILE))
    return sheet


def generate(root):
    save_png(tileset_image(), os.path.join(root, "Tiles", "tileset.png"))
