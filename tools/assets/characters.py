"""The four player characters (seen from above, front towards the top of the image, because a
rotation of 0 means facing up), their corner portraits and the bullet.

A character's image width sets its collision radius (half the width), so the body fills the
64 x 64 image almost to the edge."""
import os

from PIL import Image

from .canvas import Canvas, hex_rgb, mix, save_png

# Body colour, its shade, the rim that separates it from the floor, and the player's number.
PLAYERS = {
    "black": (hex_rgb("#2a2d36"), hex_rgb("#0d0f14"), hex_rgb("#c9d2e3"), 1),
    "white": (hex_rgb("#f4f6fa"), hex_rgb("#a9b2c4"), hex_rgb("#30384a"), 2),
    "red": (hex_rgb("#e8453c"), hex_rgb("#8f1d18"), hex_rgb("#2a0c0a"), 3),
    "green": (hex_rgb("#3ccf5c"), hex_rgb("#16722c"), hex_rgb("#0a2a12"), 4),
}

VISOR = hex_rgb("#5ff2ff")
THRUST = hex_rgb("#ffa630")


def character(colour):
    body, shade, rim, _ = PLAYERS[colour]
    c = Canvas(64, 64)
    # Side bumpers first, so the round hull overlaps them.
    for x0 in (2.5, 50.5):
        pod = (x0, 22, x0 + 11, 44)
        c.rounded(pod, 4, fill=hex_rgb("#3b4254"), outline=rim, width=1.5)
        c.rect((x0 + 3, 27, x0 + 8, 29), hex_rgb("#8791a8"))
        c.rect((x0 + 3, 32, x0 + 8, 34), hex_rgb("#8791a8"))
    # Twin thrusters at the back glow where the character pushes from.
    for x in (24, 40):
        c.glow(c.shape_mask("ellipse", (x - 5, 53, x + 5, 63)), THRUST, 2.0, 1.3)
        c.rounded((x - 4.5, 50, x + 4.5, 58), 2.5, fill=hex_rgb("#2b303c"), outline=rim, width=1)
        c.ellipse((x - 3, 55, x + 3, 61), fill=hex_rgb("#ffe2a0"))
    hull = (6.5, 6.5, 57.5, 57.5)
    c.fill_mask(c.shape_mask("ellipse", hull), c.radial_gradient((25, 20), 40, mix(body, (255, 255, 255, 255), 0.25), shade))
    c.ellipse(hull, outline=rim, width=2.2)
    # A ring of panel seams gives the hull a machined look.
    c.ellipse((14, 14, 50, 50), outline=mix(shade, (0, 0, 0, 255), 0.2)[:3] + (150,), width=1.2)
    # The dome, pushed towards the front.
    dome = (19, 13, 45, 39)
    c.fill_mask(c.shape_mask("ellipse", dome), c.radial_gradient((28, 20), 22, mix(body, (255, 255, 255, 255), 0.45), body))
    c.ellipse(dome, outline=rim[:3] + (200,), width=1.2)
    # The visor faces forward (up): the clearest cue for which way the character looks.
    visor = (18, 9, 46, 20)
    visor_mask = c.shape_mask("rounded", visor, 5.5)
    c.glow(visor_mask, VISOR, 2.5, 1.2)
    c.fill_mask(visor_mask, c.vertical_gradient(hex_rgb("#d8feff"), hex_rgb("#1fb7d6"), visor))
    c.rounded(visor, 5.5, outline=hex_rgb("#0b2f3a"), width=1.2)
    c.rounded((22, 11, 31, 13.5), 1.2, fill=(255, 255, 255, 200))
    # A small nose fin at the very front.
    c.polygon([(32, 2.5), (36, 8.5), (28, 8.5)], rim)
    return c.result()


def portrait(colour):
    """A framed head-on view of the character with the player's number, for a screen corner."""
    body, shade, rim, number = PLAYERS[colour]
    size = 96
    c = Canvas(size, size)
    frame = (3, 3, size - 3, size - 3)
    frame_mask = c.shape_mask("rounded", frame, 16)
    c.fill_mask(frame_mask, c.vertical_gradient(hex_rgb("#1f2b4d"), hex_rgb("#0a0f1f"), frame))
    # Light rays behind the head.
    c.fill_mask(c.shape_mask("ellipse", (8, 8, 88, 88)), c.radial_gradient((48, 46), 42, mix(body, (0, 0, 0, 255), 0.1)[:3] + (120,), (0, 0, 0, 0)))
    # Antenna.
    c.line([(48, 26), (48, 13)], rim, 2.2)
    c.circle(48, 12, 4, fill=THRUST, outline=rim, width=1)
    # Shoulders.
    shoulders = (14, 62, 82, 100)
    c.fill_mask(c.shape_mask("rounded", shoulders, 16), c.vertical_gradient(body, shade, shoulders))
    c.rounded(shoulders, 16, outline=rim, width=2)
    # Head.
    head = (22, 22, 74, 68)
    c.fill_mask(c.shape_mask("rounded", head, 18), c.radial_gradient((38, 32), 44, mix(body, (255, 255, 255, 255), 0.3), shade))
    c.rounded(head, 18, outline=rim, width=2.2)
    visor = (27, 34, 69, 52)
    visor_mask = c.shape_mask("rounded", visor, 8)
    c.glow(visor_mask, VISOR, 3, 1.0)
    c.fill_mask(visor_mask, c.vertical_gradient(hex_rgb("#0c3846"), hex_rgb("#0a1c26"), visor))
    c.rounded(visor, 8, outline=hex_rgb("#072029"), width=1.2)
    for x in (39, 57):
        c.glow(c.shape_mask("ellipse", (x - 4, 39, x + 4, 47)), VISOR, 2, 1.5)
        c.ellipse((x - 3.5, 39.5, x + 3.5, 46.5), fill=hex_rgb("#e8ffff"))
    c.clip(frame_mask)
    c.shadow_under(frame_mask, (0, 2), 2.5, (0, 0, 0, 170))
    c.rounded(frame, 16, outline=mix(body, (255, 255, 255, 255), 0.15) if colour != "black" else hex_rgb("#9aa6bd"), width=4)
    # The number tag: which corner belongs to which player.
    tag = (60, 68, 90, 90)
    c.rounded(tag, 7, fill=hex_rgb("#0a0f1f", 235), outline=hex_rgb("#ffc23a"), width=2)
    c.text("P%d" % number, ((tag[0] + tag[2]) / 2, (tag[1] + tag[3]) / 2 + 0.5), 14, hex_rgb("#ffc23a"))
    return c.result()


def bullet():
    """A hot orb with a dark edge: bright on the dark floor and still outlined on bright tiles."""
    c = Canvas(16, 16, scale=8)
    c.circle(8, 8, 7.6, fill=hex_rgb("#5a0d00", 230))
    orb = (1.6, 1.6, 14.4, 14.4)
    c.fill_mask(c.shape_mask("ellipse", orb), c.radial_gradient((7, 6.6), 7.2, hex_rgb("#ffffff"), hex_rgb("#ff6a00")))
    c.fill_mask(c.shape_mask("ellipse", (4.2, 4.2, 11.8, 11.8)), c.radial_gradient((7.2, 6.8), 4.5, hex_rgb("#ffffff"), hex_rgb("#ffe14d")))
    return c.result()


def out_portrait(colour):
    """The portrait of a player who is out: the same picture in dimmed grey."""
    image = portrait(colour)
    alpha = image.getchannel("A")
    grey = image.convert("L").point(lambda value: 40 + value * 45 // 100)
    return Image.merge("RGBA", (grey, grey, grey, alpha))


def generate(root):
    for colour in PLAYERS:
        save_png(character(colour), os.path.join(root, "Player", colour + ".png"))
        save_png(portrait(colour), os.path.join(root, "Player", colour + "-portrait.png"))
        save_png(out_portrait(colour), os.path.join(root, "Player", colour + "-portrait-out.png"))
    save_png(bullet(), os.path.join(root, "Projectile", "projectile.png"))
