"""Drawing helpers shared by every picture the generator makes.

Shapes are drawn on a canvas several times larger than the result and reduced with a box
filter, which gives clean anti-aliased edges without any randomness. PNG files are written
without metadata (no time stamps, no text chunks), so the output is byte-identical on every run.
Depends on PIL and numpy only.
"""
import os

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
REGULAR_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

_font_cache = {}


def font(size, bold=True):
    key = (size, bold)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(BOLD_FONT if bold else REGULAR_FONT, size)
    return _font_cache[key]


def hex_rgb(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def save_png(image, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # A fresh image drops any info PIL may have attached; optimize gives the smallest stream.
    clean = Image.new(image.mode, image.size)
    clean.paste(image)
    clean.save(path, format="PNG", optimize=True)


class Canvas:
    """An RGBA drawing surface at `scale` times the final size; coordinates are final pixels."""

    def __init__(self, width, height, scale=4, background=(0, 0, 0, 0)):
        self.width, self.height, self.scale = width, height, scale
        self.image = Image.new("RGBA", (width * scale, height * scale), background)

    def _s(self, values):
        return [v * self.scale for v in values]

    def layer(self):
        return Image.new("RGBA", self.image.size, (0, 0, 0, 0))

    def mask(self):
        return Image.new("L", self.image.size, 0)

    def composite(self, layer):
        self.image = Image.alpha_composite(self.image, layer)

    # Shapes drawn straight onto the canvas.
    def ellipse(self, box, fill=None, outline=None, width=0):
        layer = self.layer()
        ImageDraw.Draw(layer).ellipse(self._s(box), fill=fill, outline=outline,
                                      width=int(width * self.scale))
        self.composite(layer)

    def circle(self, cx, cy, r, **kwargs):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), **kwargs)

    def rounded(self, box, radius, fill=None, outline=None, width=0):
        layer = self.layer()
        ImageDraw.Draw(layer).rounded_rectangle(self._s(box), radius=radius * self.scale, fill=fill,
                                                outline=outline, width=int(width * self.scale))
        self.composite(layer)

    def rect(self, box, fill):
        layer = self.layer()
        ImageDraw.Draw(layer).rectangle(self._s(box), fill=fill)
        self.composite(layer)

    def polygon(self, points, fill):
        layer = self.layer()
        ImageDraw.Draw(layer).polygon([(x * self.scale, y * self.scale) for x, y in points], fill=fill)
        self.composite(layer)

    def line(self, points, fill, width):
        layer = self.layer()
        draw = ImageDraw.Draw(layer)
        scaled = [(x * self.scale, y * self.scale) for x, y in points]
        draw.line(scaled, fill=fill, width=int(width * self.scale), joint="curve")
        r = width * self.scale / 2
        for x, y in (scaled[0], scaled[-1]):
            draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)
        self.composite(layer)

    # Fills through a mask: gradients, glows and shadows.
    def shape_mask(self, kind, box, radius=0):
        mask = self.mask()
        draw = ImageDraw.Draw(mask)
        if kind == "ellipse":
            draw.ellipse(self._s(box), fill=255)
        elif kind == "rounded":
            draw.rounded_rectangle(self._s(box), radius=radius * self.scale, fill=255)
        else:
            draw.rectangle(self._s(box), fill=255)
        return mask

    def text_mask(self, text, center, size, bold=True, stroke=0, anchor="mm"):
        mask = self.mask()
        ImageDraw.Draw(mask).text((center[0] * self.scale, center[1] * self.scale), text, fill=255,
                                  font=font(size * self.scale, bold), anchor=anchor,
                                  stroke_width=int(stroke * self.scale), stroke_fill=255)
        return mask

    def fill_mask(self, mask, paint):
        """Paints `paint` (a colour tuple or an RGBA image of canvas size) where `mask` is set."""
        if isinstance(paint, tuple):
            paint = Image.new("RGBA", self.image.size, paint)
        layer = paint.copy()
        alpha = ImageChops.multiply(paint.getchannel("A"), mask)
        layer.putalpha(alpha)
        self.composite(layer)

    def vertical_gradient(self, top, bottom, box=None):
        """An RGBA image of canvas size, graded from `top` to `bottom` over `box`'s height."""
        w, h = self.image.size
        y0, y1 = (0, h) if box is None else (box[1] * self.scale, box[3] * self.scale)
        t = np.clip((np.arange(h, dtype=np.float64) - y0) / max(1.0, y1 - y0), 0.0, 1.0)
        a, b = np.array(top, dtype=np.float64), np.array(bottom, dtype=np.float64)
        rows = a[None, :] + (b - a)[None, :] * t[:, None]
        data = np.repeat(rows[:, None, :], w, axis=1)
        return Image.fromarray(np.round(data).astype(np.uint8), "RGBA")

    def radial_gradient(self, center, radius, inner, outer):
        w, h = self.image.size
        cx, cy, r = center[0] * self.scale, center[1] * self.scale, radius * self.scale
        ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
        t = np.clip(np.hypot(xs + 0.5 - cx, ys + 0.5 - cy) / r, 0.0, 1.0)[..., None]
        a, b = np.array(inner, dtype=np.float64), np.array(outer, dtype=np.float64)
        data = a + (b - a) * t
        return Image.fromarray(np.round(data).astype(np.uint8), "RGBA")

    def glow(self, mask, color, blur, strength=1.0):
        """A soft halo of `color` around `mask`, blurred by `blur` final pixels."""
        soft = mask.filter(ImageFilter.GaussianBlur(blur * self.scale))
        if strength != 1.0:
            soft = soft.point(lambda v: min(255, int(v * strength)))
        self.fill_mask(soft, color)

    def shadow(self, mask, offset, blur, color=(0, 0, 0, 150)):
        moved = ImageChops.offset(mask, int(offset[0] * self.scale), int(offset[1] * self.scale))
        self.glow(moved, color, blur)

    def clip(self, mask):
        """Keeps only what lies inside `mask`."""
        self.image.putalpha(ImageChops.multiply(self.image.getchannel("A"), mask))

    def shadow_under(self, mask, offset, blur, color=(0, 0, 0, 150)):
        """A drop shadow placed beneath everything drawn so far."""
        top = self.image
        self.image = self.layer()
        self.shadow(mask, offset, blur, color)
        self.composite(top)

    def text(self, text, center, size, fill, bold=True, anchor="mm", stroke=0, stroke_fill=None):
        if stroke and stroke_fill is not None:
            self.fill_mask(self.text_mask(text, center, size, bold, stroke, anchor), stroke_fill)
        self.fill_mask(self.text_mask(text, center, size, bold, 0, anchor), fill)

    def paste(self, image, position):
        """Pastes a final-size RGBA image at final-pixel `position` (scaled up to the canvas)."""
        big = image.resize((image.width * self.scale, image.height * self.scale), Image.LANCZOS)
        layer = self.layer()
        layer.paste(big, (int(position[0] * self.scale), int(position[1] * self.scale)))
        self.composite(layer)

    def result(self):
        if self.scale == 1:
            return self.image.copy()
        # Box reduction on premultiplied colour keeps transparent edges free of dark fringes.
        data = np.asarray(self.image, dtype=np.float64)
        alpha = data[..., 3:4] / 255.0
        premultiplied = np.concatenate([data[..., :3] * alpha, alpha * 255.0], axis=2)
        s = self.scale
        h, w = self.height, self.width
        reduced = premultiplied.reshape(h, s, w, s, 4).mean(axis=(1, 3))
        a = reduced[..., 3:4]
        colour = np.where(a > 0, reduced[..., :3] * 255.0 / np.maximum(a, 1e-9), 0.0)
        out = np.concatenate([colour, a], axis=2)
        return Image.fromarray(np.clip(np.round(out), 0, 255).astype(np.uint8), "RGBA")


def text_width(text, size, bold=True):
    left, _, right, _ = font(size, bold).getbbox(text)
    return right - left


def fit_size(text, max_width, start, bold=True, minimum=8):
    size = start
    while size > minimum and text_width(text, size, bold) > max_width:
        size -= 1
    return size
