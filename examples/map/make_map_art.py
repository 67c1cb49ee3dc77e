#!/usr/bin/env python3
"""Writes the map sample's art: into content/Resources/map/ (the engine's
resources bundle) the ground tiles (100 x 100 pixels, one world unit, and a pixel of bleed) and
the tile map, the scenery, the camp fire's clip and two icons; into
content/map_p/ (a hot-update bundle the scripts load from) the hero's
walking frames per direction and their placement files. Standard library
only; run once when the art changes (the files are kept in the
repository)."""
import math
import random
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).with_name("content") / "Resources" / "map"
HERO = Path(__file__).with_name("content") / "map_p"


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            if len(c) == 3 or c[3] == 255:
                self.px[y * self.w + x] = list(c[:3]) + [255]
            else:  # blend over
                d = self.px[y * self.w + x]
                a = c[3] / 255.0
                out_a = a + d[3] / 255.0 * (1 - a)
                if out_a <= 0:
                    return
                rgb = [int((c[i] * a + d[i] * (d[3] / 255.0) * (1 - a)) / out_a) for i in range(3)]
                self.px[y * self.w + x] = rgb + [int(out_a * 255)]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.put(x, y, c)

    def png(self, path):
        # Rows top first, as PNG stores them.
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + tuple(c[3:])


# --- ground tiles -------------------------------------------------------------

def grass(seed, flowers=False):
    rnd = random.Random(seed)
    t = Canvas(100, 100, (86, 158, 70, 255))
    for _ in range(260):
        x, y = rnd.randrange(100), rnd.randrange(100)
        t.put(x, y, shade((86, 158, 70), rnd.choice([0.82, 0.9, 1.1, 1.16])) + (255,))
    for _ in range(14):  # blades
        x, y = rnd.randrange(4, 96), rnd.randrange(6, 96)
        for k in range(4):
            t.put(x + (k % 2), y - k, (58, 122, 48, 255))
    if flowers:
        for _ in range(6):
            x, y = rnd.randrange(8, 92), rnd.randrange(8, 92)
            colour = rnd.choice([(240, 230, 90), (235, 120, 160), (250, 250, 250)])
            for dx, dy in ((0, -2), (0, 2), (-2, 0), (2, 0)):
                t.ellipse(x + dx, y + dy, 1.6, 1.6, colour + (255,))
            t.ellipse(x, y, 1.2, 1.2, (250, 170, 40, 255))
    return t


def path_tile(seed):
    rnd = random.Random(seed)
    t = Canvas(100, 100, (196, 164, 112, 255))
    for _ in range(300):
        x, y = rnd.randrange(100), rnd.randrange(100)
        t.put(x, y, shade((196, 164, 112), rnd.choice([0.86, 0.93, 1.07])) + (255,))
    for _ in range(7):  # pebbles
        t.ellipse(rnd.randrange(6, 94), rnd.randrange(6, 94), 2.5, 1.8, (150, 130, 100, 255))
    return t


def water_tile(seed):
    rnd = random.Random(seed)
    t = Canvas(100, 100, (52, 112, 196, 255))
    for y in range(100):
        for x in range(100):
            if (x + 2 * y + int(6 * math.sin(x / 9.0))) % 23 < 2:
                t.put(x, y, (120, 176, 236, 255))
    for _ in range(80):
        t.put(rnd.randrange(100), rnd.randrange(100), (70, 132, 212, 255))
    return t


# --- scenery ------------------------------------------------------------------

def tree():
    t = Canvas(120, 160)
    t.ellipse(60, 150, 34, 8, (0, 0, 0, 70))
    t.rect(52, 100, 68, 152, (110, 74, 42, 255))
    t.rect(52, 100, 57, 152, (88, 58, 32, 255))
    for cx, cy, r, c in ((60, 62, 46, (44, 110, 50)), (38, 80, 28, (52, 126, 56)), (82, 80, 28, (52, 126, 56)),
                         (60, 44, 30, (66, 142, 64)), (48, 52, 14, (92, 170, 86))):
        t.ellipse(cx, cy, r, r * 0.9, c + (255,))
    return t


def house():
    t = Canvas(200, 190)
    t.ellipse(100, 182, 90, 8, (0, 0, 0, 70))
    t.rect(24, 86, 176, 180, (226, 206, 170, 255))
    for x in range(24, 176, 19):
        t.rect(x, 86, x + 1, 180, (196, 172, 136, 255))
    for y in range(0, 80):  # roof
        half = 92 - y * 92 // 80 + 8
        t.rect(100 - half, 86 - y, 100 + half, 87 - y, shade((178, 60, 48), 0.8 + 0.2 * ((y // 8) % 2)) + (255,))
    t.rect(86, 124, 114, 180, (120, 78, 44, 255))
    t.ellipse(108, 152, 2, 2, (240, 210, 90, 255))
    for wx in (40, 134):
        t.rect(wx, 108, wx + 26, 134, (80, 60, 40, 255))
        t.rect(wx + 3, 111, wx + 23, 131, (150, 200, 240, 255))
        t.rect(wx + 12, 111, wx + 14, 131, (80, 60, 40, 255))
    t.rect(136, 12, 152, 50, (130, 110, 100, 255))  # chimney
    return t


def rock():
    t = Canvas(70, 50)
    t.ellipse(35, 44, 30, 5, (0, 0, 0, 60))
    t.ellipse(35, 28, 30, 18, (128, 128, 136, 255))
    t.ellipse(28, 22, 16, 9, (160, 160, 170, 255))
    return t


# --- the hero -----------------------------------------------------------------
# 48 x 64 frames. Directions: down (facing the viewer), up (back), side
# (facing right; the scripts flip it for walking left).

SKIN, HAIR, TUNIC, BELT, LEGS, BOOTS = (242, 200, 160), (90, 52, 30), (40, 96, 200), (120, 80, 40), (60, 50, 80), (70, 44, 30)


def hero(direction, step):
    t = Canvas(48, 64)
    bob = 1 if step in (1, 3) else 0
    swing = {0: 0, 1: 4, 2: 0, 3: -4}[step]
    t.ellipse(24, 61, 14, 3, (0, 0, 0, 80))
    top = 6 - bob
    if direction == "side":
        # legs: front and back
        t.rect(18 + swing, 44 - bob, 24 + swing, 58, LEGS + (255,))
        t.rect(24 - swing, 44 - bob, 30 - swing, 58, shade(LEGS, 0.8) + (255,))
        t.rect(17 + swing, 56, 26 + swing, 61, BOOTS + (255,))
        t.rect(23 - swing, 56, 32 - swing, 61, shade(BOOTS, 0.8) + (255,))
        t.rect(14, top + 22, 34, top + 42, TUNIC + (255,))
        t.rect(14, top + 36, 34, top + 39, BELT + (255,))
        t.rect(21 - swing // 2, top + 24, 27 - swing // 2, top + 38, shade(TUNIC, 0.75) + (255,))  # arm
        t.ellipse(24 - swing // 2, top + 39, 3, 3, SKIN + (255,))
        t.ellipse(25, top + 11, 11, 11, SKIN + (255,))
        t.ellipse(22, top + 7, 11, 8, HAIR + (255,))
        t.rect(12, top + 6, 20, top + 16, HAIR + (255,))
        t.rect(30, top + 10, 32, top + 13, (30, 30, 40, 255))  # eye
        t.rect(35, top + 12, 37, top + 15, shade(SKIN, 0.85) + (255,))  # nose
    else:
        left, right = (swing, -swing)
        t.rect(15, 44 - bob + max(0, left), 23, 58, LEGS + (255,))
        t.rect(25, 44 - bob + max(0, right), 33, 58, LEGS + (255,))
        t.rect(14, 56 + max(0, left) // 2, 24, 61, BOOTS + (255,))
        t.rect(24, 56 + max(0, right) // 2, 34, 61, BOOTS + (255,))
        t.rect(12, top + 22, 36, top + 42, TUNIC + (255,))
        t.rect(12, top + 36, 36, top + 39, BELT + (255,))
        t.rect(7, top + 23 + right // 2, 12, top + 37 + right // 2, shade(TUNIC, 0.8) + (255,))
        t.rect(36, top + 23 + left // 2, 41, top + 37 + left // 2, shade(TUNIC, 0.8) + (255,))
        t.ellipse(9.5, top + 39 + right // 2, 3, 3, SKIN + (255,))
        t.ellipse(38.5, top + 39 + left // 2, 3, 3, SKIN + (255,))
        t.ellipse(24, top + 11, 12, 11, SKIN + (255,))
        if direction == "down":
            t.ellipse(24, top + 4, 12, 6, HAIR + (255,))
            t.rect(18, top + 10, 21, top + 14, (30, 30, 40, 255))
            t.rect(27, top + 10, 30, top + 14, (30, 30, 40, 255))
            t.rect(22, top + 17, 26, top + 18, (190, 100, 90, 255))
        else:
            t.ellipse(24, top + 9, 12, 10, HAIR + (255,))
    return t


def placement(step, direction):
    # Offsets in source pixels, y down, scaled by 4 in VorAnimation: with a
    # centred pivot, (-6, -16) puts the feet of a 48 x 64 frame on the
    # character's origin; walking frames rise half a pixel.
    bob = 0.25 if step in (1, 3) else 0.0
    return -6.0, -16.0 - bob


def fire(step):
    rnd = random.Random(step * 31 + 7)
    t = Canvas(64, 80)
    t.ellipse(32, 72, 24, 5, (0, 0, 0, 80))
    for x0, x1 in ((12, 40), (24, 52)):
        t.rect(x0, 64, x1, 71, (104, 66, 36, 255))
    flick = [0, 3, -2, 4, -3, 1][step]
    for r, c in ((20, (230, 70, 30, 220)), (14, (250, 150, 40, 235)), (8, (255, 230, 120, 255))):
        for k in range(int(r * 2.6)):
            y = 66 - k
            half = r * math.sin(math.pi * (k / (r * 2.6)) ** 0.8) * (1 - k / (r * 3.2))
            cx = 32 + flick * (k / (r * 2.6))
            t.rect(cx - half, y, cx + half, y + 1, c)
    for _ in range(4):
        t.ellipse(32 + rnd.randrange(-14, 15), rnd.randrange(4, 30), 1.5, 1.5, (255, 210, 90, 255))
    return t


def coin():
    t = Canvas(40, 40)
    t.ellipse(20, 20, 17, 17, (190, 130, 20, 255))
    t.ellipse(20, 20, 14, 14, (250, 200, 50, 255))
    t.rect(17, 11, 23, 29, (220, 160, 30, 255))
    t.ellipse(14, 14, 3, 3, (255, 245, 190, 255))
    return t


def star():
    t = Canvas(48, 48)
    for y in range(48):
        for x in range(48):
            dx, dy = x + 0.5 - 24, y + 0.5 - 24
            a = math.atan2(dy, dx)
            r = math.hypot(dx, dy)
            edge = 20 * (0.55 + 0.45 * math.cos(5 * (a + math.pi / 2)) ** 2) if True else 0
            lim = 9 + 13 * abs(math.cos(2.5 * (a + math.pi / 2)))
            if r < lim:
                t.put(x, y, (255, 236, 110, 255) if r < lim - 3 else (230, 160, 30, 255))
            del edge
    return t


MAP_W, MAP_H = 32, 18


def ground_map():
    """32 x 18 cells: grass with flowers, a pond in the north-west, a road
    east to west and a lane north to the house."""
    rnd = random.Random(11)
    rows = []
    for y in range(MAP_H - 1, -1, -1):  # top row first
        row = ""
        for x in range(MAP_W):
            c = rnd.choice("gggghf")
            pond = ((x - 6.5) / 5.0) ** 2 + ((y - 13.5) / 3.2) ** 2
            if pond < 1:
                c = "w"
            elif y in (7, 8) or (x in (21, 22) and y > 8 and y < 14):
                c = "p"
            row += c
        rows.append(row)
    palette = {"g": "map/tiles/grass", "h": "map/tiles/grass2", "f": "map/tiles/flowers",
               "p": "map/tiles/path", "w": "map/tiles/water"}
    import json
    return json.dumps({"palette": palette, "rows": rows}, indent=1) + "\n"


def bleed(tile):
    """The tile with a one-pixel border copied from its edges (102 x 102):
    neighbouring tiles overlap by a pixel, so no seam shows between them
    where the rasteriser rounds their shared edge apart."""
    out = Canvas(tile.w + 2, tile.h + 2)
    for y in range(out.h):
        for x in range(out.w):
            sx, sy = min(max(x - 1, 0), tile.w - 1), min(max(y - 1, 0), tile.h - 1)
            out.px[y * out.w + x] = list(tile.px[sy * tile.w + sx])
    return out


def main():
    bleed(grass(1)).png(OUT / "tiles" / "grass.png")
    bleed(grass(2)).png(OUT / "tiles" / "grass2.png")
    bleed(grass(3, flowers=True)).png(OUT / "tiles" / "flowers.png")
    bleed(path_tile(4)).png(OUT / "tiles" / "path.png")
    bleed(water_tile(5)).png(OUT / "tiles" / "water.png")
    tree().png(OUT / "scenery" / "tree.png")
    house().png(OUT / "scenery" / "house.png")
    rock().png(OUT / "scenery" / "rock.png")
    for direction in ("down", "up", "side"):
        for step in range(4):
            name = "hero_walk_%s_%d" % (direction, step)
            hero(direction, step).png(HERO / "hero" / (name + ".png"))
            x, y = placement(step, direction)
            place = HERO / "hero_place" / (name + ".txt")
            place.parent.mkdir(parents=True, exist_ok=True)
            place.write_bytes(("%g\r\n%g\r\n" % (x, y)).encode())
    for step in range(6):
        fire(step).png(OUT / "fire" / ("fire_%d.png" % step))
    coin().png(OUT / "icons" / "coin.png")
    (OUT / "ground.tilemap").write_text(ground_map())
    star().png(OUT / "icons" / "star.png")


if __name__ == "__main__":
    main()
