#!/usr/bin/env python3
"""Builds one of the client's font files from a system font at build time.

The client names its faces "IranSans" (text) and "IranSansNum" (text whose
ASCII digits are drawn as Persian digits). Both are made from a free Arabic
script font: the family name is rewritten, and for the "Num" face the ASCII
digit code points are pointed at the glyphs of the Persian digits.

usage: prepare_font.py SOURCE.ttf TARGET.ttf FAMILY [--persian-digits]
"""
import sys

from fontTools.ttLib import TTFont

PERSIAN_ZERO = 0x06F0


def rename(font, family):
    style = None
    for record in font["name"].names:
        if record.nameID == 2:
            style = record.toUnicode()
            break
    style = style or "Regular"
    postscript = (family + "-" + style).replace(" ", "")
    table = font["name"]
    for record in list(table.names):
        if record.nameID in (16, 17):
            table.removeNames(nameID=record.nameID)
    for name_id, value in ((1, family), (3, postscript), (4, family + " " + style), (6, postscript)):
        table.setName(value, name_id, 3, 1, 0x409)
        table.setName(value, name_id, 1, 0, 0)


def map_persian_digits(font):
    best = font.getBestCmap()
    glyphs = [best.get(PERSIAN_ZERO + i) for i in range(10)]
    if None in glyphs:
        raise SystemExit("prepare_font: source font has no Persian digits")
    for subtable in font["cmap"].tables:
        if not subtable.isUnicode():
            continue
        for i, glyph in enumerate(glyphs):
            subtable.cmap[0x30 + i] = glyph


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    source, target, family = argv[1], argv[2], argv[3]
    font = TTFont(source)
    if "DSIG" in font:
        del font["DSIG"]  # the signature no longer matches once the tables change
    rename(font, family)
    if "--persian-digits" in argv[4:]:
        map_persian_digits(font)
    font.save(target)


if __name__ == "__main__":
    main(sys.argv)
