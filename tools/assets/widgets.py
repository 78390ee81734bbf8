"""Menu images: image buttons with their hover images, option labels, check boxes, the slider,
key caps and gamepad pictures. Sizes are the ones the menu layouts place them at."""
import os

from .canvas import Canvas, fit_size, hex_rgb, save_png

NAVY = hex_rgb("#121a33")
NAVY_LIGHT = hex_rgb("#22345f")
CYAN = hex_rgb("#3ad0ff")
AMBER = hex_rgb("#ffc23a")
AMBER_DEEP = hex_rgb("#ff8a1f")
INK = hex_rgb("#131a2e")
PAPER = hex_rgb("#eef2f9")
WHITE = (255, 255, 255, 255)

BUTTON_SIZE = (194, 96)
BUTTONS = [
    ("PlayButton", "PLAY"),
    ("OptionsButton", "OPTIONS"),
    ("CreditsButton", "CREDITS"),
    ("QuitButton", "QUIT"),
    ("BackButton", "BACK"),
    ("RetryButton", "RETRY"),
    ("MenuButton", "MENU"),
    ("ReplayButton", "REPLAY"),
]


def button(caption, hover):
    w, h = BUTTON_SIZE
    c = Canvas(w, h)
    plate = (8, 10, w - 8, h - 10)
    radius = 18
    shape = c.shape_mask("rounded", plate, radius)
    if hover:
        c.glow(shape, hex_rgb("#ffb020", 255), 5, 1.4)
        c.fill_mask(shape, c.vertical_gradient(hex_rgb("#ffe07a"), AMBER_DEEP, plate))
        c.rounded(plate, radius, outline=WHITE, width=3)
        # A light band across the top half reads as a raised, lit plate.
        gloss = (plate[0] + 6, plate[1] + 5, plate[2] - 6, plate[1] + 30)
        c.fill_mask(c.shape_mask("rounded", gloss, 12), c.vertical_gradient((255, 255, 255, 110),
                                                                            (255, 255, 255, 0), gloss))
        text_colour, shadow_colour = INK, (255, 255, 255, 120)
        # Pointers either side of the caption make the selection obvious at a glance.
        cy = h / 2
        c.polygon([(16, cy - 8), (25, cy), (16, cy + 8)], INK)
        c.polygon([(w - 16, cy - 8), (w - 25, cy), (w - 16, cy + 8)], INK)
    else:
        c.shadow(shape, (0, 3), 3, (0, 0, 0, 170))
        c.fill_mask(shape, c.vertical_gradient(NAVY_LIGHT, NAVY, plate))
        c.rounded(plate, radius, outline=hex_rgb("#3ad0ff", 200), width=3)
        inner = (plate[0] + 5, plate[1] + 5, plate[2] - 5, plate[3] - 5)
        c.rounded(inner, radius - 5, outline=(255, 255, 255, 28), width=1)
        text_colour, shadow_colour = WHITE, (0, 0, 0, 190)
    # One caption size for every button, so a column of them looks like one set.
    size = min(fit_size(text, 132, 32) for _, text in BUTTONS)
    cx, cy = w / 2, h / 2 + 1
    c.fill_mask(c.text_mask(caption, (cx + 1, cy + 2), size), shadow_colour)
    c.text(caption, (cx, cy), size, text_colour)
    return c.result()


def label(caption, size, hover):
    """A caption bar for the options rows; the row's controls sit on its right part."""
    w, h = size
    c = Canvas(w, h)
    bar = (1, 2, w - 1, h - 2)
    shape = c.shape_mask("rounded", bar, 12)
    if hover:
        c.fill_mask(shape, c.vertical_gradient(hex_rgb("#ffe28a"), hex_rgb("#ffb43c"), bar))
        c.rounded(bar, 12, outline=hex_rgb("#8a4b00", 220), width=2)
        accent = INK
    else:
        c.fill_mask(shape, c.vertical_gradient(hex_rgb("#f6f8fc", 240), hex_rgb("#d9e0ec", 240), bar))
        c.rounded(bar, 12, outline=hex_rgb("#8c9ab5", 230), width=2)
        accent = hex_rgb("#1f9fd6")
    c.rounded((8, 10, 14, h - 10), 3, fill=accent)
    text_size = fit_size(caption, w - 40 if w < 300 else 240, 24)
    c.text(caption, (22, h / 2 + 1), text_size, INK, anchor="lm")
    return c.result()


def checkbox(checked):
    c = Canvas(32, 32)
    box = (2, 2, 30, 30)
    shape = c.shape_mask("rounded", box, 6)
    c.shadow(shape, (0, 1), 1.2, (0, 0, 0, 120))
    if checked:
        c.fill_mask(shape, c.vertical_gradient(hex_rgb("#46d37a"), hex_rgb("#1f9a4e"), box))
        c.rounded(box, 6, outline=INK, width=2.5)
        c.line([(8.5, 16.5), (14, 22), (24, 10)], (0, 0, 0, 90), 5)
        c.line([(8, 16), (13.5, 21.5), (23.5, 9.5)], WHITE, 4)
    else:
        c.fill_mask(shape, c.vertical_gradient(hex_rgb("#ffffff"), hex_rgb("#dfe5ef"), box))
        c.rounded(box, 6, outline=INK, width=2.5)
    return c.result()


def slider_track():
    w, h = 200, 32
    c = Canvas(w, h)
    groove = (4, 11, w - 4, 21)
    shape = c.shape_mask("rounded", groove, 5)
    c.fill_mask(shape, c.vertical_gradient(hex_rgb("#0b1020"), hex_rgb("#34415f"), groove))
    c.rounded(groove, 5, outline=INK, width=1.5)
    # Tick marks at every tenth of the range help read the volume.
    for i in range(11):
        x = 10 + (w - 20) * i / 10
        tall = 4 if i % 5 else 7
        c.rect((x - 0.75, 22.5, x + 0.75, 22.5 + tall), hex_rgb("#41506f", 230))
    return c.result()


def slider_thumb():
    c = Canvas(32, 32)
    shape = c.shape_mask("ellipse", (3, 3, 29, 29))
    c.shadow(shape, (0, 1.5), 1.5, (0, 0, 0, 150))
    c.fill_mask(shape, c.radial_gradient((13, 11), 18, hex_rgb("#ffe9a8"), AMBER_DEEP))
    c.circle(16, 16, 13, outline=INK, width=2)
    c.circle(16, 16, 5, fill=hex_rgb("#fff4d0"), outline=hex_rgb("#b05e00"), width=1.2)
    return c.result()


def key_cap():
    """A light key seen from above; the menu writes the key's name in black on its upper face."""
    w, h = 48, 46
    c = Canvas(w, h)
    body = (1, 1, w - 1, h - 1)
    c.rounded(body, 8, fill=hex_rgb("#8d97ab"))
    c.rounded(body, 8, outline=hex_rgb("#505a70"), width=1.5)
    face = (4, 2.5, w - 4, h - 8)
    c.fill_mask(c.shape_mask("rounded", face, 6), c.vertical_gradient(hex_rgb("#ffffff"),
                                                                      hex_rgb("#dbe1ec"), face))
    c.rounded(face, 6, outline=hex_rgb("#b9c2d3"), width=1)
    return c.result()


def gamepad_button():
    w, h = 48, 46
    c = Canvas(w, h)
    c.circle(24, 24, 21.5, fill=hex_rgb("#5d667a"))
    face = (4, 2, 44, 42)
    c.fill_mask(c.shape_mask("ellipse", face), c.radial_gradient((19, 13), 28, hex_rgb("#ffffff"),
                                                                 hex_rgb("#c9d1df")))
    c.ellipse(face, outline=hex_rgb("#3c4456"), width=1.5)
    return c.result()


def gamepad_stick():
    w, h = 48, 46
    c = Canvas(w, h)
    c.circle(24, 23, 22, fill=hex_rgb("#1c2231"))
    c.circle(24, 23, 22, outline=hex_rgb("#5b6680"), width=1.5)
    c.circle(24, 23, 17, fill=hex_rgb("#2b3347"))
    cap = (10, 8, 38, 36)
    c.shadow(c.shape_mask("ellipse", cap), (0, 1.5), 1.5, (0, 0, 0, 200))
    c.fill_mask(c.shape_mask("ellipse", cap), c.radial_gradient((20, 15), 20, hex_rgb("#e3e8f1"),
                                                                hex_rgb("#7d879b")))
    c.circle(24, 22, 9, outline=hex_rgb("#5f6980"), width=1.2)
    c.circle(24, 22, 4.5, outline=hex_rgb("#5f6980"), width=1)
    return c.result()


def generate(root):
    for name, caption in BUTTONS:
        save_png(button(caption, False), os.path.join(root, "Buttons", name + ".png"))
        save_png(button(caption, True), os.path.join(root, "Buttons", name + "Hover.png"))
    for name, caption, size in (("Fullscreen", "FULLSCREEN", (500, 48)), ("Volume", "VOLUME", (500, 48)),
                                ("Players", "PLAYERS", (500, 48)),
                                ("Controller", "CONTROLLER", (170, 48))):
        save_png(label(caption, size, False), os.path.join(root, "Labels", name + ".png"))
        save_png(label(caption, size, True), os.path.join(root, "Labels", name + "Hover.png"))
    other = os.path.join(root, "Other")
    save_png(checkbox(False), os.path.join(other, "Checkbox_unchecked.png"))
    save_png(checkbox(True), os.path.join(other, "Checkbox_checked.png"))
    save_png(slider_track(), os.path.join(other, "SliderTrack.png"))
    save_png(slider_thumb(), os.path.join(other, "SliderThumb.png"))
    save_png(key_cap(), os.path.join(other, "Key_empty.png"))
    save_png(gamepad_button(), os.path.join(other, "Gamepad_button.png"))
    save_png(gamepad_stick(), os.path.join(other, "Gamepad_stick.png"))
