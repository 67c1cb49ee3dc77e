#!/usr/bin/env python3
"""Writes the interface sample's art into content/Resources/sample.atlas/:
list rows in two tints, shop cards and their header card, the joysticks'
ring and knob, the field's marker. Shares the drawing helpers of the boot
screen's art (examples/content/make_boot_art.py). Run once when the art
changes; the PNGs are kept in the repository."""
import json
import math
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the boot art
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "content"))
from make_boot_art import mix, panel, write_png  # noqa: E402

ATLAS = Path(__file__).resolve().parent / "content" / "Resources" / "sample.atlas"


def disc(size, inner, outer, rim, rim_width, hole=0.0):
    """A round shape: radial gradient, a rim, optionally a ring (hole as a
    fraction of the radius)."""
    r = size / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r)
        if d > r:
            return (0, 0, 0, 0)
        coverage = min(1.0, r - d)
        t = d / r
        body = mix(inner, outer, t)
        if d > r - rim_width:
            body = mix(body, rim, min(1.0, d - (r - rim_width)))
        if hole and d < r * hole:
            a = max(0.0, 1.0 - (r * hole - d))
            body = (*body[:3], body[3] * a * 0.35)
        return (*body[:3], body[3] * coverage)
    return pixel


def gem(size):
    """The marker: a gold diamond with a light top face."""
    c = size / 2

    def pixel(x, y):
        px, py = x + 0.5 - c, y + 0.5 - c
        d = abs(px) + abs(py)
        if d > c - 1:
            return (0, 0, 0, 0)
        coverage = min(1.0, c - 1 - d)
        light = (255, 240, 170, 255) if py < 0 else (214, 140, 40, 255)
        body = mix(light, (120, 66, 20, 255), 1.0 if d > c - 4 else 0.0)
        return (*body[:3], body[3] * coverage)
    return pixel


def main():
    ATLAS.mkdir(parents=True, exist_ok=True)
    rim = (214, 178, 104, 255)
    write_png(ATLAS / "row_a.png", 48, 48, panel(48, 48, 10, (58, 50, 88, 240), (44, 38, 68, 240), (96, 84, 132, 255), 1.5))
    write_png(ATLAS / "row_b.png", 48, 48, panel(48, 48, 10, (70, 52, 70, 240), (52, 38, 56, 240), (132, 96, 110, 255), 1.5))
    write_png(ATLAS / "card.png", 48, 64, panel(48, 64, 10, (40, 62, 90, 245), (26, 40, 64, 245), (120, 170, 220, 255), 2.0,
                                                glow=(255, 255, 255, 255)))
    write_png(ATLAS / "card_header.png", 48, 64, panel(48, 64, 10, (236, 180, 70, 255), (176, 104, 30, 255),
                                                       (120, 66, 20, 255), 2.0, glow=(255, 255, 255, 255)))
    write_png(ATLAS / "field.png", 64, 64, panel(64, 64, 14, (22, 30, 40, 230), (16, 22, 30, 230), (70, 96, 110, 255), 2.0))
    write_png(ATLAS / "stick_ring.png", 128, 128, disc(128, (40, 40, 60, 90), (70, 66, 100, 200), rim, 3.0, hole=0.55))
    write_png(ATLAS / "stick_knob.png", 64, 64, disc(64, (255, 236, 170, 255), (214, 150, 60, 255), (120, 66, 20, 255), 2.5))
    write_png(ATLAS / "marker.png", 40, 40, gem(40))
    borders = {"row_a": [12, 12, 12, 12], "row_b": [12, 12, 12, 12], "card": [12, 12, 12, 12],
               "card_header": [12, 12, 12, 12], "field": [16, 16, 16, 16]}
    (ATLAS / "atlas.json").write_text(json.dumps({"padding": 2, "borders": borders}, indent=2) + "\n")


if __name__ == "__main__":
    main()
