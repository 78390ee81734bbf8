"""The arena map assets/Maps/topdowntest01.tmx, written as the Tiled editor 1.8 saves a map:
30 x 17 tiles of 64 pixels, a "Background" floor layer and a "Foreground" wall layer in CSV,
the tileset embedded, and one object group with the players, spawners and blockers.

Object positions are whole pixels because the map reader takes them as integers. A player's
x, y is the top-left corner of its 64 x 64 image; a spawner's is where a bullet's top-left corner
starts (bullets are 16 x 16), so a spawner at a port centre minus 8 fires from the port's middle."""
import os
import zlib

from . import tiles

WIDTH, HEIGHT = 30, 17
TILE = tiles.TILE
VIEW = (1920, 1080)
BULLET_HALF = 8

TILESET_NAME = "arena"
TILESET_SOURCE = "../Tiles/tileset.png"

# Player id, image (relative to the assets folder), spawn tile. Each player starts near the
# corner whose portrait shows it: first top left, second top right, third bottom right,
# fourth bottom left.
PLAYERS = [
    (0, "Player/black.png", (4, 3), "pad_black"),
    (1, "Player/white.png", (25, 3), "pad_white"),
    (2, "Player/red.png", (25, 13), "pad_red"),
    (3, "Player/green.png", (4, 13), "pad_green"),
]

# Wall side, tile along that wall, full firing angle. Spawner lines avoid the spawn pads, so a
# player is never in the line of fire the moment a match starts.
SPAWNERS = [
    ("top", 7, 90), ("top", 22, 90),
    ("right", 5, 100), ("right", 11, 100),
    ("bottom", 22, 90), ("bottom", 7, 90),
    ("left", 11, 100), ("left", 5, 100),
]

FACING = {"top": (0, 1), "bottom": (0, -1), "left": (1, 0), "right": (-1, 0)}

# Blockers sit on the walls' inner faces and reach far outside, so that even a dash, which moves a
# player tens of pixels in one step, cannot carry it through. The bottom wall's face (1024) lies
# inside the visible 1080 rows, so every player stays fully on screen.
BLOCKER_DEPTH = 256
BLOCKERS = [
    (-BLOCKER_DEPTH, -BLOCKER_DEPTH, VIEW[0] + 2 * BLOCKER_DEPTH, BLOCKER_DEPTH + TILE),
    (-BLOCKER_DEPTH, (HEIGHT - 1) * TILE, VIEW[0] + 2 * BLOCKER_DEPTH, BLOCKER_DEPTH + TILE),
    (-BLOCKER_DEPTH, TILE, BLOCKER_DEPTH + TILE, (HEIGHT - 2) * TILE),
    ((WIDTH - 1) * TILE, TILE, BLOCKER_DEPTH + TILE, (HEIGHT - 2) * TILE),
]


def emitter_cell(side, along):
    return {"top": (along, 0), "bottom": (along, HEIGHT - 1), "left": (0, along), "right": (WIDTH - 1, along)}[side]


def spawner_position(side, along):
    col, row = emitter_cell(side, along)
    return col * TILE + TILE // 2 - BULLET_HALF, row * TILE + TILE // 2 - BULLET_HALF


def _pick(col, row, choices):
    # A fixed hash of the cell, so the floor looks varied but never changes between runs.
    h = zlib.crc32(b"%d,%d" % (col, row)) % 1000
    total = 0
    for name, weight in choices:
        total += weight
        if h < total:
            return name
    return choices[0][0]


FLOOR_MIX = [("floor", 700), ("floor_quarters", 90), ("floor_scratched", 90), ("floor_cracked", 40),
             ("floor_vent", 30), ("floor_grate", 30), ("floor_light", 20)]


def background():
    grid = [[tiles.gid(_pick(c, r, FLOOR_MIX)) for c in range(WIDTH)] for r in range(HEIGHT)]
    for _, _, (col, row), pad in PLAYERS:
        grid[row][col] = tiles.gid(pad)
    for dc, dr, name in ((0, 0, "emblem_tl"), (1, 0, "emblem_tr"), (0, 1, "emblem_bl"), (1, 1, "emblem_br")):
        grid[7 + dr][14 + dc] = tiles.gid(name)
    # Warning stripes in front of every emitter.
    step = {"top": (0, 1), "bottom": (0, -1), "left": (1, 0), "right": (-1, 0)}
    for side, along, _ in SPAWNERS:
        col, row = emitter_cell(side, along)
        grid[row + step[side][1]][col + step[side][0]] = tiles.gid("hazard")
    return grid


def foreground():
    grid = [[0] * WIDTH for _ in range(HEIGHT)]
    last_col, last_row = WIDTH - 1, HEIGHT - 1
    for c in range(1, last_col):
        lit = c % 6 == 3
        grid[0][c] = tiles.gid("wall_top_lit" if lit else "wall_top")
        grid[last_row][c] = tiles.gid("wall_bottom_lit" if lit else "wall_bottom")
    for r in range(1, last_row):
        lit = r % 6 == 2
        grid[r][0] = tiles.gid("wall_left_lit" if lit else "wall_left")
        grid[r][last_col] = tiles.gid("wall_right_lit" if lit else "wall_right")
    grid[0][0], grid[0][last_col] = tiles.gid("corner_tl"), tiles.gid("corner_tr")
    grid[last_row][0], grid[last_row][last_col] = tiles.gid("corner_bl"), tiles.gid("corner_br")
    for side, along, _ in SPAWNERS:
        col, row = emitter_cell(side, along)
        grid[row][col] = tiles.gid("emitter_" + side)
    return grid


def csv(grid):
    # Tiled's CSV: one row per line, a comma after every value but the very last.
    rows = [",".join(str(v) for v in row) for row in grid]
    return "\n" + ",\n".join(rows) + "\n"


def number(value):
    # Tiled writes floats without a trailing ".0".
    return ("%g" % value) if isinstance(value, float) else str(value)


def objects():
    """Each object as (type, name, x, y, width or None, height or None, properties, is point)."""
    out = []
    for player_id, texture, (col, row), _ in PLAYERS:
        out.append(("Player", "Player", col * TILE, row * TILE, TILE, TILE,
                    [("PlayerID", "int", player_id), ("Texture", None, texture)], False))
    for side, along, angle in SPAWNERS:
        x, y = spawner_position(side, along)
        fx, fy = FACING[side]
        out.append(("Spawner", "Spawner", x, y, None, None,
                    [("FacingX", "float", float(fx)), ("FacingY", "float", float(fy)),
                     ("Fullangle", "float", float(angle))], True))
    for x, y, w, h in BLOCKERS:
        out.append(("Blocker", "Blocker", x, y, w, h, [], False))
    return out


def tmx():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']
    objs = objects()
    lines.append('<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
                 'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="4" nextobjectid="%d">'
                 % (WIDTH, HEIGHT, TILE, TILE, len(objs) + 1))
    count = tiles.COLUMNS * tiles.ROWS
    lines.append(' <tileset firstgid="1" name="%s" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">'
                 % (TILESET_NAME, TILE, TILE, count, tiles.COLUMNS))
    lines.append('  <image source="%s" width="%d" height="%d"/>'
                 % (TILESET_SOURCE, tiles.COLUMNS * TILE, tiles.ROWS * TILE))
    lines.append(' </tileset>')

    def layer(layer_id, name, grid):
        lines.append(' <layer id="%d" name="%s" width="%d" height="%d">' % (layer_id, name, WIDTH, HEIGHT))
        lines.append('  <data encoding="csv">' + csv(grid) + '</data>')
        lines.append(' </layer>')

    layer(1, "Background", background())
    # The objects sit between the floor and the walls, as they are drawn in the game.
    lines.append(' <objectgroup id="3" name="Objects">')
    for object_id, (kind, name, x, y, w, h, props, point) in enumerate(objs, start=1):
        size = '' if w is None else ' width="%d" height="%d"' % (w, h)
        head = '  <object id="%d" name="%s" type="%s" x="%d" y="%d"%s' % (object_id, name, kind, x, y, size)
        if not props and not point:
            lines.append(head + '/>')
            continue
        lines.append(head + '>')
        if props:
            lines.append('   <properties>')
            for prop_name, prop_type, value in props:
                typed = '' if prop_type is None else ' type="%s"' % prop_type
                lines.append('    <property name="%s"%s value="%s"/>' % (prop_name, typed, number(value)))
            lines.append('   </properties>')
        if point:
            lines.append('   <point/>')
        lines.append('  </object>')
    lines.append(' </objectgroup>')
    layer(2, "Foreground", foreground())
    lines.append('</map>')
    return "\n".join(lines) + "\n"


def generate(root):
    path = os.path.join(root, "Maps", "topdowntest01.tmx")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(tmx())


def render(tileset, with_walls=True):
    """The arena as the game draws it (floor, then walls), for the menu backdrops."""
    out = tileset.crop((0, 0, 1, 1)).resize((WIDTH * TILE, HEIGHT * TILE))
    out.paste((0, 0, 0, 255), (0, 0, out.width, out.height))
    grids = [background()] + ([foreground()] if with_walls else [])
    for grid in grids:
        for row in range(HEIGHT):
            for col in range(WIDTH):
                value = grid[row][col]
                if value:
                    index = value - 1
                    sx, sy = (index % tiles.COLUMNS) * TILE, (index // tiles.COLUMNS) * TILE
                    out.alpha_composite(tileset.crop((sx, sy, sx + TILE, sy + TILE)), (col * TILE, row * TILE))
    return out.crop((0, 0) + VIEW)
