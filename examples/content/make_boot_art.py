#!/usr/bin/env python3
"""Writes the boot screen's art into Resources/: the background
(boot_bg.png) and the atlas boot.atlas/ (bar frame and fill, dialog panel,
the two buttons, a divider). Pure Python, no image library. Run once when
the art changes; the PNGs are kept in the repository."""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "Resources"


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):  # PNG rows go top first
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def rounded_distance(x, y, w, h, radius):
    """Signed distance from the pixel centre to a rounded rectangle's edge
    (negative inside)."""
    px, py = x + 0.5 - w / 2, y + 0.5 - h / 2
    qx, qy = abs(px) - (w / 2 - radius), abs(py) - (h / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def panel(w, h, radius, top, bottom, rim, rim_width, glow=None):
    """A rounded panel: vertical gradient body, an anti-aliased rim."""
    def pixel(x, y):
        d = rounded_distance(x, y, w, h, radius)
        if d > 0.5:
            return (0, 0, 0, 0)
        coverage = min(1.0, 0.5 - d)
        t = y / max(1, h - 1)
        body = mix(top, bottom, t)
        if d > -rim_width:
            body = mix(body, rim, min(1.0, (d + rim_width) / 1.0))
        elif glow and y < h * 0.45:
            body = mix(body, glow, 0.35 * (1 - y / (h * 0.45)))
        return (*body[:3], body[3] * coverage)
    return pixel


def background(w, h):
    """Night sky over two mountain ridges, a moon and a few stars."""
    k = w / 480  # the star map and the moon are laid out for 480 pixels across
    stars = [(x * k, y * k) for x, y in [(37, 22), (88, 51), (140, 16), (201, 40), (266, 12), (318, 58), (371, 27),
                                         (430, 45), (455, 10), (60, 86), (176, 80), (305, 95), (410, 88), (120, 112),
                                         (240, 60)]]

    def ridge(x, base, amp, f1, f2, phase):
        return base + amp * (0.6 * math.sin(x * f1 + phase) + 0.4 * math.sin(x * f2 + phase * 1.7))

    def pixel(x, y):
        t = y / (h - 1)
        sky = mix((14, 18, 46, 255), (92, 58, 110, 255), t ** 1.4)
        # moon with a soft halo
        mx, my = w * 0.78, h * 0.22
        dm = math.hypot(x - mx, y - my)
        if dm < 16 * k:
            sky = mix(sky, (250, 240, 205, 255), min(1.0, 16 * k + 0.5 - dm))
        elif dm < 60 * k:
            sky = mix(sky, (200, 170, 200, 255), 0.18 * (1 - (dm - 16 * k) / (44 * k)) ** 2)
        for sx, sy in stars:
            ds = math.hypot(x - sx, y - sy)
            if ds < 1.6 * k:
                sky = mix(sky, (255, 250, 230, 255), 1 - ds / (1.6 * k))
        far = ridge(x / k, h * 0.70, h * 0.06, 0.021, 0.057, 0.4)
        near = ridge(x / k, h * 0.82, h * 0.05, 0.013, 0.041, 2.1)
        if y > near:
            return mix((30, 22, 48, 255), (12, 10, 24, 255), (y - near) / (h - near + 1))
        if y > far:
            return mix((58, 42, 84, 255), (40, 30, 64, 255), (y - far) / (h - far + 1))
        return sky
    return pixel


def main():
    atlas = HERE / "boot.atlas"
    atlas.mkdir(parents=True, exist_ok=True)
    write_png(HERE / "boot_bg.png", 960, 540, background(960, 540))
    write_png(atlas / "bar_frame.png", 48, 28, panel(48, 28, 12, (20, 16, 30, 230), (34, 28, 48, 230),
                                                  (214, 178, 104, 255), 2.0))
    write_png(atlas / "bar_fill.png", 32, 16, panel(32, 16, 0.01, (255, 226, 120, 255), (226, 132, 36, 255),
                                                 (255, 226, 120, 255), 0.0, glow=(255, 255, 255, 255)))
    write_png(atlas / "panel.png", 64, 64, panel(64, 64, 16, (46, 38, 70, 245), (28, 22, 44, 245),
                                              (214, 178, 104, 255), 3.0))
    write_png(atlas / "button_ok.png", 48, 32, panel(48, 32, 10, (236, 180, 70, 255), (176, 104, 30, 255),
                                                  (120, 66, 20, 255), 2.0, glow=(255, 255, 255, 255)))
    write_png(atlas / "button_cancel.png", 48, 32, panel(48, 32, 10, (110, 104, 130, 255), (66, 60, 86, 255),
                                                      (40, 34, 56, 255), 2.0, glow=(255, 255, 255, 255)))


if __name__ == "__main__":
    main()
