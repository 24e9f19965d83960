#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it can show, for the browser download.

  web_fonts.py --out DIR --scan data --scan screens ... FONT.ttf ...

Keeps printable ASCII and Latin-1 (what a player can type into a text field, and every name in
the data), plus every other character found in the scanned folders' JSON, C++ and text files
(arrows, dashes, symbols in the screens' texts), with the glyphs those need. Hinting goes: the
game draws text scaled and smoothed. Writes DIR/<name of each font>, rewritten only when it
changes, and prints the sizes.
"""
import argparse
import io
import logging
import os
import re
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("web_fonts.py: python3-fonttools is missing (scripts/web-deps.sh installs it)")

logging.getLogger("fontTools").setLevel(logging.ERROR)  # notes on tables it drops
SCANNED = (".json", ".cpp", ".h", ".txt")
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})")


def characters(folders):
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {0xFFFD}
    for folder in folders:
        for dirpath, _, names in os.walk(folder):
            for n in names:
                if not n.endswith(SCANNED):
                    continue
                with open(os.path.join(dirpath, n), encoding="utf-8", errors="ignore") as f:
                    text = f.read()
                chars.update(ord(c) for c in text if ord(c) > 0x7F)
                # Characters the code writes as escapes ("\u25CF", the switches' dots) are shown too.
                chars.update(int(h, 16) for h in ESCAPE.findall(text))
    return chars


def cut(font_path, chars):
    opts = subset.Options()
    opts.hinting = False
    opts.desubroutinize = True
    opts.layout_features = ["kern", "liga"]
    opts.name_IDs = [1, 2, 4, 6]  # family, style and full names are what a font loader reads
    opts.notdef_outline = True
    font = TTFont(font_path)
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=chars)
    sub.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--scan", action="append", default=[])
    ap.add_argument("fonts", nargs="+")
    args = ap.parse_args()
    chars = characters(args.scan)
    os.makedirs(args.out, exist_ok=True)
    for path in args.fonts:
        data = cut(path, chars)
        target = os.path.join(args.out, os.path.basename(path))
        if not os.path.exists(target) or open(target, "rb").read() != data:
            with open(target, "wb") as f:
                f.write(data)
        print("web_fonts.py: %s %d kB -> %d kB (%d characters)"
              % (os.path.basename(path), os.path.getsize(path) // 1024, len(data) // 1024, len(chars)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
