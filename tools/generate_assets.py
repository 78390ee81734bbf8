#!/usr/bin/python3
"""Writes every image, music loop and the arena map the game loads from assets/, and its icons.

    /usr/bin/python3 tools/generate_assets.py            # (re)write assets/
    /usr/bin/python3 tools/generate_assets.py --check    # regenerate elsewhere, compare with assets/
    /usr/bin/python3 tools/generate_assets.py --out DIR [--only images|music|map]

The output is the same, byte for byte, on every run: fixed seeds, no time stamps in the files.
assets/Fonts/ is not made here. Needs Debian's python3-pil and python3-numpy, and the DejaVu
fonts (fonts-dejavu-core) for the captions."""
import argparse
import filecmp
import os
import sys
import tempfile

from assets import arena, characters, effects, icons, music, screens, tiles, widgets

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Every file the game reads, relative to the assets folder.
EXPECTED_FILES = [
    "Projectile/projectile.png",
    "Screens/Mainscreen.png", "Screens/Gameover.png", "Screens/Credits.png", "Screens/Options.png",
] + ["Buttons/%s%s.png" % (name, hover) for name, _ in widgets.BUTTONS for hover in ("", "Hover")] + [
    "Labels/Fullscreen.png", "Labels/FullscreenHover.png", "Labels/Volume.png", "Labels/VolumeHover.png",
    "Labels/Players.png", "Labels/PlayersHover.png",
    "Labels/Controller.png", "Labels/ControllerHover.png",
    "Other/Checkbox_unchecked.png", "Other/Checkbox_checked.png", "Other/SliderTrack.png",
    "Other/SliderThumb.png", "Other/Key_empty.png", "Other/Gamepad_button.png", "Other/Gamepad_stick.png",
] + ["Audio/kemu0%d.wav" % i for i in range(5)] + ["Audio/Effects/" + name for name, _ in effects.EFFECTS] + [
    "Player/%s%s.png" % (colour, kind) for colour in characters.PLAYERS for kind in ("", "-portrait", "-portrait-out")
] + ["Tiles/tileset.png", "Maps/topdowntest01.tmx"] + ["Icons/torvane-%d.png" % size for size in icons.SIZES]

PARTS = {
    "images": lambda out: (widgets.generate(out), characters.generate(out), tiles.generate(out),
                           screens.generate(out), icons.generate(out)),
    "music": music.generate,
    "effects": effects.generate,
    "map": arena.generate,
}


def generate(out, only=None):
    for name, make in PARTS.items():
        if only is None or name in only:
            print("writing %s into %s" % (name, out))
            make(out)


def generated_files(folder):
    found = []
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(base, name), folder)
            if not path.startswith("Fonts" + os.sep):
                found.append(path.replace(os.sep, "/"))
    return sorted(found)


def check(reference):
    with tempfile.TemporaryDirectory() as scratch:
        generate(scratch)
        fresh = generated_files(scratch)
        problems = ["missing from the generator's output: " + p for p in EXPECTED_FILES if p not in fresh]
        for path in fresh:
            mine = os.path.join(reference, path)
            if not os.path.exists(mine):
                problems.append("not in %s: %s" % (reference, path))
            elif not filecmp.cmp(mine, os.path.join(scratch, path), shallow=False):
                problems.append("differs from a fresh run: " + path)
        for path in generated_files(reference):
            if path not in fresh:
                problems.append("not made by the generator: " + path)
    for line in problems:
        print(line)
    print("assets match a fresh run" if not problems else "%d problem(s)" % len(problems))
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=ROOT, help="folder to write into (default: the repository's assets/)")
    parser.add_argument("--only", action="append", choices=sorted(PARTS), help="write only this part")
    parser.add_argument("--check", action="store_true", help="compare a fresh run with the assets folder")
    args = parser.parse_args()
    if args.check:
        return check(os.path.abspath(args.out))
    out = os.path.abspath(args.out)
    generate(out, args.only)
    if args.only is None:
        missing = [p for p in EXPECTED_FILES if not os.path.exists(os.path.join(out, p))]
        if missing:
            print("not written: " + ", ".join(missing))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
