#!/usr/bin/env python3
"""Draws MAINICON, the program's 32 x 32 icon: the top-left corner of a Go board with a black and
a white stone. Writes mainicon.png beside this script as an 8-bit palette image (at most 256
colours). Run it again after changing the picture; the PNG is kept in the repository so that a
build needs no Python."""

import math
import pathlib
import struct
import zlib

SIZE = 32
SAMPLES = 4  # per pixel and axis, for smooth stone edges

WOOD = (220, 179, 92)
WOOD_EDGE = (160, 118, 48)
LINE = (60, 40, 20)
BLACK_STONE = (24, 24, 24)
BLACK_SHINE = (96, 96, 96)
WHITE_STONE = (246, 246, 240)
WHITE_SHADE = (175, 175, 170)

FIRST_LINE = 6  # the board's edge lines
SPACING = 10
RADIUS = 4.6
BLACK_AT = (FIRST_LINE + SPACING, FIRST_LINE + 2 * SPACING)
WHITE_AT = (FIRST_LINE + 2 * SPACING, FIRST_LINE + SPACING)


def on_line(x, y):
    """Grid lines, one pixel wide, from the corner rightwards and downwards."""
    def near(v):
        return v >= FIRST_LINE and (v - FIRST_LINE) % SPACING < 1
    return (near(x) and y >= FIRST_LINE) or (near(y) and x >= FIRST_LINE)


def stone(x, y, centre, body, edge, falloff):
    """The colour of a stone at the point, or None outside it: lit from the top left."""
    dx, dy = x - (centre[0] + 0.5), y - (centre[1] + 0.5)
    distance = math.hypot(dx, dy)
    if distance > RADIUS:
        return None
    light = max(0.0, min(1.0, math.hypot(dx + 1.6, dy + 1.6) / (RADIUS + 1.6)))
    return tuple(round(b + (e - b) * light ** falloff) for b, e in zip(body, edge))


def sample(x, y):
    stones = ((BLACK_AT, BLACK_SHINE, BLACK_STONE, 0.5), (WHITE_AT, WHITE_STONE, WHITE_SHADE, 2.0))
    for centre, body, edge, falloff in stones:
        colour = stone(x, y, centre, body, edge, falloff)
        if colour is not None:
            return colour
    if x < 1 or y < 1:
        return WOOD_EDGE
    return LINE if on_line(x, y) else WOOD


def pixel(px, py):
    total = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            total = [t + c for t, c in zip(total, colour)]
    count = SAMPLES * SAMPLES
    # Rounded to steps of 8 per channel so the palette stays within 256 colours.
    return tuple(min(255, round(t / count / 8) * 8) for t in total)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    image = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    palette = sorted({colour for row in image for colour in row})
    if len(palette) > 256:
        raise SystemExit(f"{len(palette)} colours: more than a palette holds")
    index = {colour: i for i, colour in enumerate(palette)}
    raw = b"".join(b"\x00" + bytes(index[colour] for colour in row) for row in image)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
           + chunk(b"PLTE", b"".join(bytes(colour) for colour in palette))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    target = pathlib.Path(__file__).with_name("mainicon.png")
    target.write_bytes(png)
    print(f"{target}: {SIZE}x{SIZE}, {len(palette)} colours")


if __name__ == "__main__":
    main()
