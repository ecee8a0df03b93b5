#!/usr/bin/env python3
"""Draws the pictures of the information screens (our own simple drawings) into assets/images:
about/*.svg (the about screen's four pictures) and staff/<n>.svg (a portrait per staff member,
shown when the staff photos cannot be had).

    python3 gen_info_pictures.py ASSETS_IMAGES_DIR
"""
import os
import sys

ORANGE = "#FF7C09"
DARK = "#5F5F5F"
LIGHT = "#FFBB80"
BLUE = "#1D1D69"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def books(x, y, colours):
    out = []
    for i, colour in enumerate(colours):
        out.append(f'<rect x="{x + i * 6}" y="{y - i * 22}" width="{150 - i * 12}" height="20" rx="4" fill="{colour}"/>')
    return "\n".join(out)


def about_pictures():
    pictures = {}
    # A stack of books under an open one.
    pictures["about_books"] = svg(400, 240, "\n".join([
        '<ellipse cx="200" cy="222" rx="150" ry="10" fill="#E6E6E6"/>',
        books(125, 200, [LIGHT, DARK, ORANGE]),
        f'<path d="M200 120 C170 100 130 96 100 104 V40 C130 32 170 36 200 56 Z" fill="#fff" stroke="{DARK}" stroke-width="5"/>',
        f'<path d="M200 120 C230 100 270 96 300 104 V40 C270 32 230 36 200 56 Z" fill="#fff" stroke="{DARK}" stroke-width="5"/>',
        f'<path d="M120 60 H180 M120 76 H180 M220 60 H280 M220 76 H280" stroke="{ORANGE}" stroke-width="5" stroke-linecap="round"/>',
    ]))
    # A screen with a page and a pen: reading on a device.
    pictures["about_device"] = svg(400, 240, "\n".join([
        '<ellipse cx="200" cy="222" rx="140" ry="10" fill="#E6E6E6"/>',
        f'<rect x="110" y="20" width="180" height="195" rx="16" fill="{DARK}"/>',
        '<rect x="122" y="34" width="156" height="160" rx="6" fill="#fff"/>',
        f'<path d="M138 60 H262 M138 80 H262 M138 100 H230 M138 120 H262 M138 140 H210" stroke="{LIGHT}" stroke-width="6" stroke-linecap="round"/>',
        f'<rect x="138" y="94" width="70" height="12" rx="3" fill="{ORANGE}" opacity="0.55"/>',
        f'<path d="M300 60 L330 190 L318 196 L292 66 Z" fill="{ORANGE}"/>',
    ]))
    # Three people around a book: the team.
    heads = []
    for i, (cx, colour) in enumerate([(120, ORANGE), (200, DARK), (280, LIGHT)]):
        heads.append(f'<circle cx="{cx}" cy="{80 if i != 1 else 66}" r="26" fill="{colour}"/>')
        heads.append(f'<path d="M{cx - 42} {170 if i != 1 else 156} C{cx - 40} {120 if i != 1 else 106} {cx + 40} {120 if i != 1 else 106} {cx + 42} {170 if i != 1 else 156} Z" fill="{colour}"/>')
    pictures["about_team"] = svg(400, 240, "\n".join([
        '<ellipse cx="200" cy="222" rx="160" ry="10" fill="#E6E6E6"/>',
        *heads,
        f'<rect x="130" y="168" width="140" height="44" rx="6" fill="#fff" stroke="{DARK}" stroke-width="4"/>',
        f'<path d="M200 168 V212" stroke="{DARK}" stroke-width="4"/>',
    ]))
    # A target with an arrow: the store's aims.
    pictures["about_goal"] = svg(400, 240, "\n".join([
        '<ellipse cx="200" cy="222" rx="120" ry="10" fill="#E6E6E6"/>',
        f'<circle cx="200" cy="115" r="90" fill="{ORANGE}"/>',
        '<circle cx="200" cy="115" r="64" fill="#fff"/>',
        f'<circle cx="200" cy="115" r="40" fill="{ORANGE}"/>',
        '<circle cx="200" cy="115" r="16" fill="#fff"/>',
        f'<path d="M200 115 L310 40" stroke="{DARK}" stroke-width="7" stroke-linecap="round"/>',
        f'<path d="M310 40 L318 14 L326 36 L350 38 L318 54 Z" fill="{DARK}"/>',
    ]))
    return pictures


def portrait(n):
    # A head and shoulders in one of a few colour pairs, each member a little different.
    backgrounds = ["#FFE3CC", "#E3E7F5", "#E8F3E6", "#F6E4EC", "#F1EEDD"]
    shirts = [ORANGE, BLUE, DARK, "#EF9302", "#3F6E5A"]
    hair = ["#3B2A20", "#1F1F1F", "#6B4A2F", "#2C2C3A", "#8A5A32"]
    bg = backgrounds[n % len(backgrounds)]
    shirt = shirts[(n * 3) % len(shirts)]
    hair_colour = hair[(n * 7) % len(hair)]
    long_hair = n % 2 == 1
    parts = [
        f'<rect width="120" height="120" fill="{bg}"/>',
        f'<path d="M18 120 C22 86 98 86 102 120 Z" fill="{shirt}"/>',
        '<rect x="52" y="70" width="16" height="16" fill="#E9B48F"/>',
    ]
    if long_hair:
        parts.append(f'<path d="M34 52 C34 22 86 22 86 52 L90 92 L30 92 Z" fill="{hair_colour}"/>')
    parts += [
        '<ellipse cx="60" cy="52" rx="22" ry="25" fill="#F2C6A0"/>',
        f'<path d="M38 46 C40 26 80 24 83 46 C74 38 50 36 38 46 Z" fill="{hair_colour}"/>',
        '<circle cx="52" cy="54" r="2.4" fill="#333"/><circle cx="68" cy="54" r="2.4" fill="#333"/>',
        '<path d="M53 64 Q60 69 67 64" stroke="#A0522D" stroke-width="2" fill="none" stroke-linecap="round"/>',
    ]
    return svg(120, 120, "\n".join(parts))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/images"
    os.makedirs(os.path.join(out, "about"), exist_ok=True)
    os.makedirs(os.path.join(out, "staff"), exist_ok=True)
    for name, text in about_pictures().items():
        with open(os.path.join(out, "about", name + ".svg"), "w") as f:
            f.write(text)
    for n in range(1, 11):
        with open(os.path.join(out, "staff", f"{n}.svg"), "w") as f:
            f.write(portrait(n))


if __name__ == "__main__":
    main()
