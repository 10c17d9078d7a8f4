#!/usr/bin/env python3
"""Draws the pictures Kelno ships for gallery pages (our own, nothing taken
from elsewhere): the navigation buttons the new gallery's settings name
(resources/Buttons/TSign_purple_*.gif), and a few banners and page
backgrounds (resources/Banners, resources/Backgrounds).

Run from the top of the clone: python3 scripts/make-web-pictures.py
"""

import math
import os
import random

from picturefiles import clamp, write_gif, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources")

# ---- navigation buttons: a rounded purple tile with a white sign

BUTTON = 28
SAMPLES = 4  # per axis, for smooth edges
TOP, BOTTOM = (142, 92, 199), (91, 46, 145)
PAGE = (250, 250, 250)  # the default pages' background, under the soft edge


def inside_polygon(u, v, points):
    hit = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > v) != (y2 > v) and u < x1 + (v - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def box(x1, y1, x2, y2):
    return [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]


def sign(*shapes):
    return lambda u, v: any(inside_polygon(u, v, s) for s in shapes)


LEFT = [(0.35, -0.45), (0.35, 0.45), (-0.35, 0.0)]
RIGHT = [(-0.35, -0.45), (-0.35, 0.45), (0.35, 0.0)]
SIGNS = {
    "previous": sign([(0.3, -0.45), (0.3, 0.45), (-0.4, 0.0)]),
    "next": sign([(-0.3, -0.45), (-0.3, 0.45), (0.4, 0.0)]),
    "first": sign(box(-0.5, -0.45, -0.34, 0.45), [(0.45, -0.45), (0.45, 0.45), (-0.28, 0.0)]),
    "last": sign(box(0.34, -0.45, 0.5, 0.45), [(-0.45, -0.45), (-0.45, 0.45), (0.28, 0.0)]),
    "up": sign([(-0.45, 0.3), (0.45, 0.3), (0.0, -0.4)]),
    "home": sign([(-0.55, -0.02), (0.0, -0.5), (0.55, -0.02)], box(-0.36, -0.04, 0.36, 0.48)),
    "index": sign(box(-0.45, -0.45, -0.06, -0.06), box(0.06, -0.45, 0.45, -0.06), box(-0.45, 0.06, -0.06, 0.45),
                  box(0.06, 0.06, 0.45, 0.45)),
    "startstop": sign([(-0.55, -0.42), (-0.55, 0.42), (0.0, 0.0)], box(0.12, -0.42, 0.27, 0.42),
                      box(0.37, -0.42, 0.52, 0.42)),
}


def rounded_tile(u, v):
    """u, v in -1..1 over the button: inside the rounded square."""
    r = 0.35
    dx, dy = max(abs(u) - (0.94 - r), 0), max(abs(v) - (0.94 - r), 0)
    return math.hypot(dx, dy) <= r


def button(shape):
    def pixel(x, y):
        tile = glyph = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                u = (x + (sx + 0.5) / SAMPLES) / BUTTON * 2 - 1
                v = (y + (sy + 0.5) / SAMPLES) / BUTTON * 2 - 1
                if rounded_tile(u, v):
                    tile += 1
                    glyph += shape(u, v)
        n = SAMPLES * SAMPLES
        if tile * 2 < n:
            return (0, 0, 0, 0)
        # Few steps of shading keep the picture within a GIF's palette.
        t = round(8 * y / (BUTTON - 1)) / 8
        base = [TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3)]
        g, cover = glyph / tile, tile / n
        colour = [base[i] + (255 - base[i]) * g for i in range(3)]
        return tuple(clamp(PAGE[i] + (colour[i] - PAGE[i]) * cover) for i in range(3)) + (255,)
    return pixel


# ---- banners: soft bands of colour, wide and low

def banner(sky, ground, hills, seed):
    rng = random.Random(seed)
    waves = [(rng.uniform(0.004, 0.012), rng.uniform(0, 6.3), rng.uniform(6, 14)) for _ in range(3)]

    def pixel(x, y):
        t = y / 79
        colour = [sky[i] + (ground[i] - sky[i]) * t for i in range(3)]
        for n, (freq, phase, amp) in enumerate(waves):
            line = 30 + 14 * n + amp * math.sin(x * freq + phase)
            if y > line:
                shade = 0.22 + 0.12 * n
                colour = [colour[i] + (hills[i] - colour[i]) * shade for i in range(3)]
        return tuple(clamp(c) for c in colour) + (255,)
    return pixel


BANNERS = {
    "Dusk": ((250, 214, 165), (126, 74, 140), (70, 40, 90), 1),
    "Meadow": ((214, 236, 250), (150, 196, 120), (60, 110, 60), 2),
    "Slate": ((222, 226, 232), (120, 130, 145), (60, 66, 80), 3),
}

# ---- backgrounds: quiet tiles that repeat without a seam


def paper(x, y):
    g = 244 + ((x * 7919 + y * 104729) ^ (x * y * 31)) % 9 - 4
    return (g, g - 2, g - 8, 255)


def linen(x, y):
    g = 236 + 5 * math.sin(x * math.pi / 2) * math.cos(y * math.pi / 3) + 4 * ((x + y) % 3 == 0)
    return (clamp(g), clamp(g - 3), clamp(g - 9), 255)


def dots(x, y):
    d = math.hypot((x % 16) - 7.5, (y % 16) - 7.5)
    shade = min(1.0, max(0.0, d - 1.5))
    return (clamp(226 + 24 * shade), clamp(230 + 20 * shade), clamp(238 + 12 * shade), 255)


def charcoal(x, y):
    g = 52 + 6 * math.sin(x * math.pi / 24) * math.sin(y * math.pi / 48) + ((x * 131 + y * 71) % 5)
    return (clamp(g), clamp(g + 3), clamp(g + 8), 255)


BACKGROUNDS = {"Paper": paper, "Linen": linen, "Dots": dots, "Charcoal": charcoal}


def main():
    folders = {name: os.path.join(ROOT, name) for name in ("Buttons", "Banners", "Backgrounds")}
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)
    for name, shape in SIGNS.items():
        write_gif(os.path.join(folders["Buttons"], "TSign_purple_%s.gif" % name), BUTTON, BUTTON, button(shape))
    for name, (sky, ground, hills, seed) in BANNERS.items():
        write_png(os.path.join(folders["Banners"], name + ".png"), 600, 80, banner(sky, ground, hills, seed))
    for name, pixel in BACKGROUNDS.items():
        write_png(os.path.join(folders["Backgrounds"], name + ".png"), 96, 96, pixel)


if __name__ == "__main__":
    main()
