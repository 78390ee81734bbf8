#!/usr/bin/env python3
"""Has the Tiled editor save a map in every tile layer format it offers, with its tilesets
embedded and kept in .tsx files, so the game can be shown to load what the editor writes.

For each format the script rewrites the map's layer data in that format (the editor keeps a
map's format when it saves it), then lets Tiled re-save the result:

    QT_QPA_PLATFORM=offscreen tiled --export-map --embed-tilesets tmx in.tmx out.tmx

and, for the external variant, moves every embedded tileset into tilesets/<name>.tsx (which
Tiled also re-saves, with --export-tileset) and has Tiled re-save a map that refers to it,
without --embed-tilesets. Tiled runs inside the map's folder, so image paths stay relative.

Writes, beside the map, <stem>.<format>.embedded.tmx and <stem>.<format>.external.tmx for
the formats xml, base64, base64-zlib, base64-gzip, base64-zstd and csv, and prints their
names. Reads the map's cells with compare_maps.py beside it. Needs the tiled and zstd
commands (Debian packages tiled and zstd).

Usage: tools/tiled_formats.py path/to/map.tmx
"""

import base64
import gzip
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zlib

import compare_maps

FORMATS = ["xml", "base64", "base64-zlib", "base64-gzip", "base64-zstd", "csv"]
TILESET_FOLDER = "tilesets"
TIMEOUT = 120


def run(command, cwd, stdin=None):
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run(command, cwd=cwd, input=stdin, capture_output=True, env=environment, timeout=TIMEOUT)
    if result.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(command), result.returncode,
                                                   result.stderr.decode(errors="replace").strip()))
    return result.stdout


def write_gids(data, gids, layer_format, width, cwd):
    for child in list(data):
        data.remove(child)
    for attribute in ("encoding", "compression"):
        data.attrib.pop(attribute, None)
    if layer_format == "xml":
        data.text = "\n   "
        for gid in gids:
            tile = ElementTree.SubElement(data, "tile")
            if gid:
                tile.set("gid", str(gid))
            tile.tail = "\n   "
        return
    if layer_format == "csv":
        data.set("encoding", "csv")
        rows = [",".join(str(gid) for gid in gids[start:start + width]) for start in range(0, len(gids), width)]
        data.text = "\n" + ",\n".join(rows) + "\n"
        return
    raw = struct.pack("<%dI" % len(gids), *gids)
    data.set("encoding", "base64")
    compression = layer_format.partition("-")[2]
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw)
    elif compression == "zstd":
        raw = run(["zstd", "-q", "-c"], cwd, raw)
    if compression:
        data.set("compression", compression)
    data.text = "\n   " + base64.b64encode(raw).decode() + "\n  "


def convert(tree, cells, layer_format, cwd):
    """Rewrites every tile layer's data in layer_format; cells holds each layer's gids."""
    for layer, gids in zip(tree.getroot().findall("layer"), cells):
        write_gids(layer.find("data"), gids, layer_format, int(layer.get("width")), cwd)


def externalise(tree, folder):
    """Moves every embedded tileset of the map into tilesets/<name>.tsx, re-saved by Tiled."""
    os.makedirs(os.path.join(folder, TILESET_FOLDER), exist_ok=True)
    for tileset in tree.getroot().findall("tileset"):
        if tileset.get("source"):
            continue
        relative = TILESET_FOLDER + "/" + tileset.get("name") + ".tsx"
        draft = ElementTree.Element("tileset", {"version": "1.8"})
        for key, value in tileset.attrib.items():
            if key != "firstgid":
                draft.set(key, value)
        for child in tileset:
            draft.append(child)
        for image in draft.iter("image"):
            image.set("source", os.path.relpath(image.get("source"), TILESET_FOLDER))
        draft_name = relative + ".in.tsx"
        ElementTree.ElementTree(draft).write(os.path.join(folder, draft_name), encoding="UTF-8", xml_declaration=True)
        run(["tiled", "--export-tileset", "tsx", draft_name, relative], folder)
        os.remove(os.path.join(folder, draft_name))
        firstgid = tileset.get("firstgid")
        tileset.clear()
        tileset.set("firstgid", firstgid)
        tileset.set("source", relative)


def resave(tree, folder, name, embed):
    draft = name + ".in.tmx"
    tree.write(os.path.join(folder, draft), encoding="UTF-8", xml_declaration=True)
    command = ["tiled", "--export-map"] + (["--embed-tilesets"] if embed else []) + ["tmx", draft, name]
    run(command, folder)
    os.remove(os.path.join(folder, draft))


def main(arguments):
    if len(arguments) != 1:
        sys.exit(__doc__)
    folder, map_file = os.path.split(os.path.abspath(arguments[0]))
    stem = os.path.splitext(map_file)[0]
    source = os.path.join(folder, map_file)
    cells = [layer["cells"] for layer in compare_maps.describe(source)["layers"]]
    for layer_format in FORMATS:
        tree = ElementTree.parse(source)
        convert(tree, cells, layer_format, folder)
        embedded = "%s.%s.embedded.tmx" % (stem, layer_format)
        resave(tree, folder, embedded, embed=True)
        externalise(tree, folder)
        external = "%s.%s.external.tmx" % (stem, layer_format)
        resave(tree, folder, external, embed=False)
        print(embedded)
        print(external)


if __name__ == "__main__":
    main(sys.argv[1:])
