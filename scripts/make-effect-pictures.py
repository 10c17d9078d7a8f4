#!/usr/bin/env python3
"""Draws the mask and overlay pictures Kelno ships (our own, nothing taken
from elsewhere) into resources/Masks and resources/Border Images.

Masks: black is kept, white is cut away. Overlays: a frame whose middle is
transparent; the picture is laid inside its margins.
Run from the top of the clone: python3 scripts/make-effect-pictures.py
"""

import math
import os

from picturefiles import clamp, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources")


def mask(shade):
    """shade(u, v) with u, v in -1..1 gives 0 (kept) .. 1 (cut)."""
    def pixel(x, y):
        g = clamp(255 * shade((x + 0.5) / 128 - 1, (y + 0.5) / 128 - 1))
        return (g, g, g, 255)
    return pixel


def edge(distance, width):
    """0 inside, 1 outside, a soft step of the given width around 0."""
    return min(1.0, max(0.0, 0.5 + distance / width))


MASKS = {
    "Oval": lambda u, v: edge(math.hypot(u / 0.96, v / 0.96) - 1, 0.02),
    "Rounded Rectangle": lambda u, v: edge(math.hypot(max(abs(u) - 0.7, 0), max(abs(v) - 0.7, 0)) - 0.26, 0.02),
    "Diamond": lambda u, v: edge(abs(u) + abs(v) - 0.98, 0.02),
    "Soft Edges": lambda u, v: edge(max(abs(u), abs(v)) - 0.8, 0.3),
}


def frame(size, bands):
    """bands: (from, to, (r, g, b, a)) by distance to the outer edge."""
    def pixel(x, y):
        d = min(x, y, size - 1 - x, size - 1 - y)
        for start, end, colour in bands:
            if start <= d < end:
                return colour
        return (0, 0, 0, 0)
    return pixel


OVERLAYS = {
    "Thin Frame": (frame(120, [(0, 2, (30, 30, 30, 255)), (2, 8, (70, 60, 50, 255)), (8, 10, (200, 190, 170, 255))]),
                   None),
    "Passe-partout": (frame(120, [(0, 1, (120, 120, 120, 255)), (1, 19, (250, 248, 240, 255)),
                                  (19, 20, (150, 150, 150, 255))]),
                      {"LeftMargin": 20, "RightMargin": 20, "TopMargin": 20, "BottomMargin": 20,
                       "DropShadowEnabled": 1}),
}


def main():
    masks = os.path.join(ROOT, "Masks")
    overlays = os.path.join(ROOT, "Border Images")
    os.makedirs(masks, exist_ok=True)
    os.makedirs(overlays, exist_ok=True)
    for name, shade in MASKS.items():
        write_png(os.path.join(masks, name + ".png"), 256, 256, mask(shade))
    for name, (pixel, defaults) in OVERLAYS.items():
        write_png(os.path.join(overlays, name + ".png"), 120, 120, pixel)
        if defaults:
            with open(os.path.join(overlays, name + ".kls"), "w", encoding="utf-8", newline="\r\n") as f:
                f.write("[Border]\n" + "".join("%s=%s\n" % kv for kv in defaults.items()))


if __name__ == "__main__":
    main()
