#!/usr/bin/python3
"""Writes small maps in the Tiled editor's formats, one per tileset and layer feature the game
draws and a few mixing them, each with its own generated tilesets, so the game's drawing can be
compared with the editor's own renderer (tmxrasterizer).

    /usr/bin/python3 tools/feature_maps.py OUT_DIR     # writes OUT_DIR/<name>.tmx and images

prints "drawn NAME" for each map the game draws and "refused NAME" for each it refuses. Every map has one tiny object group, "Objects", holding a
player far off the screen, so the game starts a match on it. The output is the same on every
run (fixed seeds). Tile pictures are asymmetric (a corner mark and an edge stripe), so a tile
cut from the wrong place, flipped the wrong way or moved by a pixel shows. Needs Debian's
python3-pil and the zstd command."""
import base64
import gzip
import os
import random
import struct
import subprocess
import sys
import zlib

from PIL import Image, ImageDraw

GRID = 32
WIDTH, HEIGHT = 40, 22
# Loud colours where no tile may be cut from: separators and the transparent key.
SEPARATOR = (255, 0, 0, 255)
KEY = (255, 0, 255, 255)


def _palette(index, seed):
    rng = random.Random(index * 7919 + seed)
    return tuple(rng.randrange(40, 230) for _ in range(3)) + (255,)


def _draw_tile(draw, left, top, width, height, colour, alpha=255):
    """A tile: a fill, a bright corner square at its top left and a dark stripe down its right."""
    fill = colour[:3] + (alpha,)
    draw.rectangle([left, top, left + width - 1, top + height - 1], fill=fill)
    draw.rectangle([left, top, left + width // 3, top + height // 4], fill=(250, 250, 250, alpha))
    draw.rectangle([left + width - 1 - width // 6, top, left + width - 1, top + height - 1],
                   fill=(20, 20, 20, alpha))


def tileset_image(path, tile, columns, rows, margin=0, spacing=0, seed=0, background=(0, 0, 0, 0), key=False):
    """A sheet of columns x rows tiles of tile (w, h) from margin, spacing apart, the rest filled
    with background; with key, each tile keeps a hole of the key colour."""
    width = 2 * margin + columns * tile[0] + (columns - 1) * spacing
    height = 2 * margin + rows * tile[1] + (rows - 1) * spacing
    image = Image.new("RGBA", (width, height), background)
    draw = ImageDraw.Draw(image)
    for row in range(rows):
        for column in range(columns):
            left = margin + column * (tile[0] + spacing)
            top = margin + row * (tile[1] + spacing)
            _draw_tile(draw, left, top, tile[0], tile[1], _palette(row * columns + column, seed))
            if key:
                draw.ellipse([left + tile[0] // 4, top + tile[1] // 3, left + 3 * tile[0] // 4, top + 5 * tile[1] // 6],
                             fill=KEY)
    image.save(path, optimize=False)
    return width, height


def single_image(path, size, seed, alpha=255):
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    _draw_tile(ImageDraw.Draw(image), 0, 0, size[0], size[1], _palette(seed, seed), alpha)
    image.save(path, optimize=False)


def cells(seed, count, tiles, fill=1.0, flips=False):
    """count gids from 1 to tiles, a share fill of them set; with flips, every flag mix."""
    rng = random.Random(seed)
    result = []
    for _ in range(count):
        if rng.random() >= fill:
            result.append(0)
            continue
        gid = rng.randrange(1, tiles + 1)
        if flips:
            gid |= rng.randrange(8) << 29
        result.append(gid)
    return result


def encode(gids, width, encoding):
    """The inside of a data element (or chunk) and the data element's attributes."""
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[i:i + width]) for i in range(0, len(gids), width)]
        return "\n" + ",\n".join(rows) + "\n", ' encoding="csv"'
    if encoding == "xml":
        return "".join('<tile gid="%d"/>' % g if g else "<tile/>" for g in gids), ""
    raw = b"".join(struct.pack("<I", g) for g in gids)
    compression = encoding.split("-")[1] if "-" in encoding else None
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw, mtime=0)
    elif compression == "zstd":
        raw = subprocess.run(["zstd", "-q", "-c"], input=raw, capture_output=True, check=True).stdout
    attributes = ' encoding="base64"' + (' compression="%s"' % compression if compression else "")
    return base64.b64encode(raw).decode(), attributes


def layer(name, gids, width=WIDTH, height=HEIGHT, encoding="csv", attributes=""):
    text, data = encode(gids, width, encoding)
    return (' <layer name="%s" width="%d" height="%d"%s>\n  <data%s>%s</data>\n </layer>\n'
            % (name, width, height, attributes, data, text))


def tileset(first, name, image, size, tile, columns, count, margin=0, spacing=0, extra="", trans=None):
    return (' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" spacing="%d" margin="%d" '
            'tilecount="%d" columns="%d">\n%s  <image source="%s"%s width="%d" height="%d"/>\n </tileset>\n'
            % (first, name, tile[0], tile[1], spacing, margin, count, columns, extra, image,
               ' trans="%s"' % trans if trans else "", size[0], size[1]))


PLAYER = (' <objectgroup name="Objects">\n'
          '  <object id="1" name="Player" type="Player" x="-900" y="-900" width="64" height="64">\n'
          '   <properties>\n    <property name="PlayerID" type="int" value="0"/>\n'
          '    <property name="Texture" value="Player/black.png"/>\n   </properties>\n  </object>\n'
          ' </objectgroup>\n')


def tmx(body, width=WIDTH, height=HEIGHT, grid=(GRID, GRID), infinite=False, order="right-down",
        orientation="orthogonal"):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.8" tiledversion="1.8.2" orientation="%s" renderorder="%s" width="%d" height="%d" '
            'tilewidth="%d" tileheight="%d" infinite="%d" nextlayerid="20" nextobjectid="2">\n%s%s</map>\n'
            % (orientation, order, width, height, grid[0], grid[1], 1 if infinite else 0, body, PLAYER))


def floor(out, name, seed):
    """A plain 8 x 4 tileset of grid-sized tiles and a full Background layer of it."""
    size = tileset_image(os.path.join(out, name + ".png"), (GRID, GRID), 8, 4, seed=seed)
    return (tileset(1, name, name + ".png", size, (GRID, GRID), 8, 32),
            layer("Background", cells(seed, WIDTH * HEIGHT, 32)))


def margin_spacing(out):
    size = tileset_image(os.path.join(out, "spaced.png"), (GRID, GRID), 7, 5, margin=3, spacing=2, seed=1,
                         background=SEPARATOR)
    return tmx(tileset(1, "spaced", "spaced.png", size, (GRID, GRID), 7, 35, margin=3, spacing=2) +
               layer("Background", cells(1, WIDTH * HEIGHT, 35)))


def big_tiles(out):
    grid = (31, 31)
    width, height = 41, 23
    size = tileset_image(os.path.join(out, "ground31.png"), grid, 6, 2, seed=2)
    big = tileset_image(os.path.join(out, "big64.png"), (64, 64), 4, 2, margin=1, spacing=1, seed=3)
    return tmx(tileset(1, "ground31", "ground31.png", size, grid, 6, 12) +
               tileset(13, "big64", "big64.png", big, (64, 64), 4, 8, margin=1, spacing=1,
                       extra='  <tileoffset x="5" y="-3"/>\n') +
               layer("Background", cells(2, width * height, 12), width, height) +
               layer("Foreground", [g + 12 if g else 0 for g in cells(3, width * height, 8, fill=0.2)], width,
                     height), width, height, grid)


def transparent_key(out):
    ground, background = floor(out, "floor_t", 4)
    size = tileset_image(os.path.join(out, "keyed.png"), (GRID, GRID), 4, 2, seed=5, background=KEY, key=True)
    keyed = [g + 32 if g else 0 for g in cells(5, WIDTH * HEIGHT, 8, fill=0.6)]
    return tmx(ground + tileset(33, "keyed", "keyed.png", size, (GRID, GRID), 4, 8, trans="ff00ff") + background +
               layer("Foreground", keyed))


def opacity(out):
    ground, background = floor(out, "floor_o", 6)
    return tmx(ground + background + layer("Foreground", cells(7, WIDTH * HEIGHT, 32, fill=0.7),
                                          attributes=' opacity="0.49"'))


def image_collection(out, first, name, sizes, seed):
    """A tileset of one image per tile, of the given sizes, its tiles from first on."""
    tiles = ""
    for index, size in enumerate(sizes):
        single_image(os.path.join(out, "%s%d.png" % (name, index)), size, seed + index)
        tiles += ('  <tile id="%d">\n   <image width="%d" height="%d" source="%s%d.png"/>\n  </tile>\n'
                  % (index, size[0], size[1], name, index))
    return (' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="%d" columns="0">\n'
            '  <grid orientation="orthogonal" width="1" height="1"/>\n%s </tileset>\n'
            % (first, name, max(w for w, _ in sizes), max(h for _, h in sizes), len(sizes), tiles))


def collection(out):
    ground, background = floor(out, "floor_c", 8)
    sizes = [(16, 48), (40, 40), (70, 20), (32, 32), (50, 64)]
    pieces = [g + 32 if g else 0 for g in cells(9, WIDTH * HEIGHT, len(sizes), fill=0.15)]
    return tmx(ground + image_collection(out, 33, "piece", sizes, 20) + background + layer("Foreground", pieces))


def flips(out):
    ground, background = floor(out, "floor_f", 10)
    turned = [((g & 0x1fffffff) + 32) | (g & 0xe0000000) if g else 0
              for g in cells(11, WIDTH * HEIGHT, 2, fill=0.25, flips=True)]
    return tmx(ground + image_collection(out, 33, "flip", [(24, 40), (40, 24)], 30) +
               layer("Background", cells(12, WIDTH * HEIGHT, 32, flips=True)) + layer("Foreground", turned))


def hidden_tint_offset(out):
    ground, background = floor(out, "floor_h", 13)
    return tmx(ground + background +
               layer("Foreground", cells(14, WIDTH * HEIGHT, 32), attributes=' visible="0"') +
               layer("Foreground", cells(15, WIDTH * HEIGHT, 32, fill=0.5),
                     attributes=' tintcolor="#ff8040" offsetx="13" offsety="-7"'))


def groups(out):
    ground, background = floor(out, "floor_g", 16)
    return tmx(ground +
               ' <group name="outer" opacity="0.8" offsetx="-9" offsety="5" tintcolor="#c0ffc0">\n' + background +
               '  <group name="inner" opacity="0.7" offsetx="20" offsety="11" tintcolor="#8080ff">\n' +
               layer("Foreground", cells(17, WIDTH * HEIGHT, 32, fill=0.5)) +
               '  </group>\n  <group name="off" visible="0">\n' +
               layer("Foreground", cells(18, WIDTH * HEIGHT, 32)) + '  </group>\n </group>\n')


def image_layer(out):
    ground, background = floor(out, "floor_i", 19)
    single_image(os.path.join(out, "picture.png"), (400, 300), 40)
    return tmx(ground + background +
               ' <imagelayer name="Foreground" offsetx="300" offsety="120" opacity="0.75" tintcolor="#ffe0a0">\n'
               '  <image source="picture.png" width="400" height="300"/>\n </imagelayer>\n' +
               layer("Foreground", cells(20, WIDTH * HEIGHT, 32, fill=0.1)))


def tile_objects(out):
    """Tiles placed as objects: stretched, flipped, turned, from a sheet and a collection."""
    ground, background = floor(out, "floor_to", 33)
    size = tileset_image(os.path.join(out, "props.png"), (GRID, GRID), 4, 2, seed=34)
    sheet = tileset(33, "props", "props.png", size, (GRID, GRID), 4, 8)
    collection = image_collection(out, 41, "prop", [(30, 50), (60, 20)], 35)
    rng = random.Random(36)
    objects = ""
    # Whole multiples of the tiles' sizes and quarter turns: at other scales and angles the two
    # renderers pick different pixels along the edges.
    for number in range(40):
        gid = rng.randrange(33, 43)
        tile = (GRID, GRID) if gid < 41 else [(30, 50), (60, 20)][gid - 41]
        scale = rng.choice([(1, 1), (2, 2), (1, 2), (2, 1)])
        objects += ('  <object id="%d" gid="%d" x="%d" y="%d" width="%d" height="%d" rotation="%d"/>\n'
                    % (10 + number, gid | rng.choice([0, 0x80000000, 0x40000000, 0xc0000000]),
                       rng.randrange(100, 1180), rng.randrange(100, 650), tile[0] * scale[0], tile[1] * scale[1],
                       rng.choice([0, 0, 90, 180, 270])))
    return tmx(ground + sheet + collection + background +
               ' <group name="moved" offsetx="-11" tintcolor="#ffd0d0">\n'
               '  <objectgroup name="Props" offsety="6" opacity="0.8">\n%s  </objectgroup>\n </group>\n' % objects +
               layer("Foreground", cells(37, WIDTH * HEIGHT, 32, fill=0.05)))


def infinite(out):
    """Chunks of 16 x 16 at negative and positive places, one layer per encoding."""
    size = tileset_image(os.path.join(out, "floor_inf.png"), (GRID, GRID), 8, 4, seed=21)
    body = tileset(1, "floor_inf", "floor_inf.png", size, (GRID, GRID), 8, 32)
    places = [(-16, -16), (0, -16), (16, -16), (-16, 0), (0, 0), (16, 0)]
    for number, encoding in enumerate(["csv", "base64", "base64-zlib", "base64-gzip", "base64-zstd", "xml"]):
        chunks = ""
        _, attributes = encode([0], 1, encoding)
        for index, (x, y) in enumerate(places):
            fill = 1.0 if number == 0 else 0.08
            text, _ = encode(cells(100 * number + index, 256, 32, fill=fill), 16, encoding)
            chunks += '   <chunk x="%d" y="%d" width="16" height="16">%s</chunk>\n' % (x, y, text)
        body += (' <layer name="%s" width="48" height="32">\n  <data%s>\n%s  </data>\n </layer>\n'
                 % ("Background" if number == 0 else "Foreground", attributes, chunks))
    return tmx(body, 48, 32, infinite=True)


def animation(out):
    ground, background = floor(out, "floor_a", 22)
    size = tileset_image(os.path.join(out, "blink.png"), (GRID, GRID), 4, 1, seed=23)
    frames = ('  <tile id="0">\n   <animation>\n    <frame tileid="0" duration="1500"/>\n'
              '    <frame tileid="3" duration="1500"/>\n   </animation>\n  </tile>\n')
    blink = [33 if g else 0 for g in cells(24, WIDTH * HEIGHT, 1, fill=0.3)]
    return tmx(ground + tileset(33, "blink", "blink.png", size, (GRID, GRID), 4, 4, extra=frames) + background +
               layer("Foreground", blink))


def mixed_up(out):
    """Big spaced tiles drawn left-up in a tinted, offset group over a keyed sheet."""
    size = tileset_image(os.path.join(out, "mix_keyed.png"), (GRID, GRID), 4, 4, margin=2, spacing=3, seed=25,
                         background=KEY, key=True)
    big = tileset_image(os.path.join(out, "mix_big.png"), (48, 80), 3, 2, margin=4, spacing=2, seed=26,
                        background=SEPARATOR)
    return tmx(tileset(1, "mix_keyed", "mix_keyed.png", size, (GRID, GRID), 4, 16, margin=2, spacing=3,
                       trans="#ff00ff") +
               tileset(17, "mix_big", "mix_big.png", big, (48, 80), 3, 6, margin=4, spacing=2,
                       extra='  <tileoffset x="-6" y="4"/>\n') +
               layer("Background", cells(27, WIDTH * HEIGHT, 16, flips=True), encoding="base64-zlib") +
               ' <group name="top" offsetx="7" offsety="-4" tintcolor="#e0e0ff" opacity="0.9">\n' +
               layer("Foreground", [g + 16 if g else 0 for g in cells(28, WIDTH * HEIGHT, 6, fill=0.2)],
                     encoding="xml") + ' </group>\n', order="left-up")


def mixed_infinite(out):
    """An infinite map of a collection, a keyed sheet and a translucent group."""
    size = tileset_image(os.path.join(out, "mixinf.png"), (GRID, GRID), 4, 2, seed=29, background=KEY, key=True)
    single_image(os.path.join(out, "mixinf_piece.png"), (56, 72), 31)
    body = (tileset(1, "mixinf", "mixinf.png", size, (GRID, GRID), 4, 8, trans="ff00ff") +
            ' <tileset firstgid="9" name="mixinf_pieces" tilewidth="56" tileheight="72" tilecount="1" '
            'columns="0">\n  <tile id="0">\n   <image width="56" height="72" source="mixinf_piece.png"/>\n'
            '  </tile>\n </tileset>\n')
    places = [(-32, 16), (-16, 16), (0, 16), (-32, 32), (-16, 32), (0, 32)]
    for number, name in enumerate(["Background", "Foreground"]):
        chunks = ""
        for index, (x, y) in enumerate(places):
            gids = cells(200 + 10 * number + index, 256, 8 if number == 0 else 1, fill=1.0 if number == 0 else 0.1)
            if number == 1:
                gids = [9 if g else 0 for g in gids]
            text, _ = encode(gids, 16, "base64-gzip")
            chunks += '   <chunk x="%d" y="%d" width="16" height="16">%s</chunk>\n' % (x, y, text)
        group = number == 1
        body += ((' <group name="float" opacity="0.6">\n' if group else "") +
                 ' <layer name="%s" width="48" height="32">\n  <data encoding="base64" compression="gzip">\n%s'
                 '  </data>\n </layer>\n' % (name, chunks) + (" </group>\n" if group else ""))
    return tmx(body, 48, 32, infinite=True)


# Each draws the same in the game and in the editor's renderer.
MAPS = {
    "margin_spacing": margin_spacing,
    "big_tiles": big_tiles,
    "transparent_key": transparent_key,
    "opacity": opacity,
    "collection": collection,
    "flips": flips,
    "hidden_tint_offset": hidden_tint_offset,
    "groups": groups,
    "image_layer": image_layer,
    "tile_objects": tile_objects,
    "infinite": infinite,
    "animation": animation,
    "mixed_up": mixed_up,
    "mixed_infinite": mixed_infinite,
}


def isometric(out):
    ground, background = floor(out, "floor_iso", 32)
    return tmx(ground + background, orientation="isometric")


# Maps the game refuses, with the orientation named.
REFUSED = {"isometric": isometric}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for kind, maps in (("drawn", MAPS), ("refused", REFUSED)):
        for name, make in maps.items():
            with open(os.path.join(out, name + ".tmx"), "w") as handle:
                handle.write(make(out))
            print(kind, name)


if __name__ == "__main__":
    main()
