#!/usr/bin/env python3
"""Writes ui_p/icons.png: a 64x64 sheet of four 32x32 icons (a red square,
a green diamond, a blue circle, a yellow cross) on transparency. Run once
when the sample art changes; the PNG is kept in the repository."""
import struct
import zlib
from pathlib import Path

SIZE, CELL = 64, 32


def pixel(x, y):
    col, row = x // CELL, y // CELL
    cx, cy = x % CELL - 15.5, y % CELL - 15.5
    cell = row * 2 + col  # reading order, top row first
    if cell == 0 and max(abs(cx), abs(cy)) < 12:
        return (220, 40, 40, 255)
    if cell == 1 and abs(cx) + abs(cy) < 14:
        return (40, 200, 60, 255)
    if cell == 2 and cx * cx + cy * cy < 13 * 13:
        return (40, 80, 230, 255)
    if cell == 3 and (abs(cx) < 4 or abs(cy) < 4) and max(abs(cx), abs(cy)) < 13:
        return (240, 200, 30, 255)
    return (0, 0, 0, 0)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
Path(__file__).with_name("ui_p").joinpath("icons.png").write_bytes(png)
