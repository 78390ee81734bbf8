#!/usr/bin/env python3
"""Compares two TMX maps by what the game builds from them: the map and tile sizes, the tilesets
(name, tile size, the image file they resolve to), every tile layer's cells, and every object
group with its objects and their properties. Formatting, attribute order, layer encodings and
the folder each file sits in do not count.

    tools/compare_maps.py original.tmx resaved.tmx

prints each difference and exits 1, or prints "maps match" and exits 0. Tests can import it and
call `compare(a, b)`, which returns the list of differences. Uses only the standard library."""
import base64
import gzip
import os
import sys
import xml.etree.ElementTree as ET
import zlib


def _tile_data(data, cells, where):
    encoding = data.get("encoding")
    compression = data.get("compression")
    text = (data.text or "").strip()
    if encoding == "csv":
        values = [int(token) for token in text.replace("\n", ",").split(",") if token.strip()]
    elif encoding == "base64":
        raw = base64.b64decode(text)
        if compression == "zlib":
            raw = zlib.decompress(raw)
        elif compression == "gzip":
            raw = gzip.decompress(raw)
        elif compression:
            raise ValueError("%s: compression %s is not supported here" % (where, compression))
        values = [int.from_bytes(raw[i:i + 4], "little") for i in range(0, len(raw), 4)]
    elif encoding is None:
        values = [int(tile.get("gid", "0")) for tile in data.findall("tile")]
    else:
        raise ValueError("%s: encoding %s is not supported here" % (where, encoding))
    if len(values) != cells:
        raise ValueError("%s: %d cells expected, %d found" % (where, cells, len(values)))
    return values


def _typed(prop):
    kind = prop.get("type", "string")
    value = prop.get("value")
    if value is None:
        value = prop.text or ""
    if kind == "float":
        return kind, float(value)
    if kind in ("int", "object"):
        return kind, int(value)
    if kind == "bool":
        return kind, value == "true"
    return kind, value


def _number(text):
    value = float(text or 0)
    return int(value) if value.is_integer() else value


def _tileset(element, folder):
    source = element.get("source")
    if source:
        path = os.path.join(folder, source)
        tileset = ET.parse(path).getroot()
        folder = os.path.dirname(path)
    else:
        tileset = element
    image = tileset.find("image")
    return {
        "firstgid": int(element.get("firstgid")),
        "name": tileset.get("name"),
        "tilewidth": int(tileset.get("tilewidth")),
        "tileheight": int(tileset.get("tileheight")),
        "image": os.path.normpath(os.path.join(folder, image.get("source"))) if image is not None else None,
    }


def describe(path):
    """The parts of a map that decide the arena, as plain values."""
    root = ET.parse(path).getroot()
    folder = os.path.dirname(os.path.abspath(path))
    result = {"map": {key: root.get(key) for key in ("orientation", "width", "height", "tilewidth",
                                                        "tileheight", "infinite")},
              "tilesets": [], "layers": [], "objectgroups": []}
    for element in root:
        if element.tag == "tileset":
            result["tilesets"].append(_tileset(element, folder))
        elif element.tag == "layer":
            name = element.get("name")
            width, height = int(element.get("width")), int(element.get("height"))
            cells = _tile_data(element.find("data"), width * height, "layer %s" % name)
            result["layers"].append({"name": name, "width": width, "height": height, "cells": cells})
        elif element.tag == "objectgroup":
            objects = []
            for obj in element.findall("object"):
                props = {}
                holder = obj.find("properties")
                for prop in ([] if holder is None else holder.findall("property")):
                    props.setdefault(prop.get("name"), []).append(_typed(prop))
                objects.append({
                    "id": obj.get("id"),
                    "name": obj.get("name", ""),
                    "type": obj.get("type", obj.get("class", "")),
                    "x": _number(obj.get("x")), "y": _number(obj.get("y")),
                    "width": _number(obj.get("width")), "height": _number(obj.get("height")),
                    "gid": int(obj.get("gid", "0")),
                    "point": obj.find("point") is not None,
                    "properties": props,
                })
            result["objectgroups"].append({"name": element.get("name"), "visible": element.get("visible", "1"),
                                           "objects": objects})
    return result


def _diff(a, b, where, out):
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b), key=str):
            if key not in a or key not in b:
                out.append("%s.%s: only in %s" % (where, key, "first" if key in a else "second"))
            else:
                _diff(a[key], b[key], "%s.%s" % (where, key), out)
    elif isinstance(a, list) and isinstance(b, list) and not (where.endswith(".cells")):
        if len(a) != len(b):
            out.append("%s: %d entries against %d" % (where, len(a), len(b)))
        for i, (x, y) in enumerate(zip(a, b)):
            _diff(x, y, "%s[%d]" % (where, i), out)
    elif where.endswith(".cells") and a != b:
        changed = [i for i, (x, y) in enumerate(zip(a, b)) if x != y]
        first = changed[0] if changed else min(len(a), len(b))
        out.append("%s: %d cells differ, first at index %d" % (where, max(len(changed), 1), first))
    elif a != b:
        out.append("%s: %r against %r" % (where, a, b))


def compare(first, second):
    differences = []
    _diff(describe(first), describe(second), "map", differences)
    return differences


def main(argv):
    if len(argv) != 3:
        print("usage: compare_maps.py FIRST.tmx SECOND.tmx", file=sys.stderr)
        return 2
    try:
        differences = compare(argv[1], argv[2])
    except (OSError, ET.ParseError, ValueError) as error:
        print("cannot compare: %s" % error, file=sys.stderr)
        return 2
    for line in differences:
        print(line)
    if differences:
        return 1
    print("maps match")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
