#!/usr/bin/env python3
"""Writes the stage's surface textures, one world unit a tile, to resources/Sprites/Stage/.

  python3 tools/art/make_textures.py    (standard library only; overwrites the files)

Hazard        the warning look of everything that kills: yellow and black stripes, drawn as is.
Ground_<n>    the surface of theme n's ground (1 meadow soil, 2 canyon strata, 3 factory
              plates, 4 sea sand), light grey on white: the mesh's colour tints it.
Hold          the grating of every surface the rope fastens to, tinted the same way.

Every tile repeats seamlessly: patterns run in whole periods of the tile and the noise is
drawn per pixel from a seeded generator.
"""
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "resources", "Sprites", "Stage")
SIZE = 32  # pixels a world unit

HAZARD_YELLOW = (0xFF, 0xE0, 0x00)
HAZARD_BLACK = (0x1A, 0x1A, 0x1A)


def write_png(path, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def grey(v):
    c = max(0, min(255, int(round(v * 255))))
    return (c, c, c, 255)


def tile(shade):
    return [[shade(x, y) for x in range(SIZE)] for y in range(SIZE)]


def hazard(x, y):
    # Bold stripes at 45 degrees, one of each colour across a tile.
    return (HAZARD_YELLOW if ((x + y) // 16) % 2 == 0 else HAZARD_BLACK) + (255,)


def meadow(rnd):
    # Pebbles in the soil, a few pixels across.
    pebbles = [(rnd.randrange(SIZE), rnd.randrange(SIZE), rnd.choice((0.84, 0.88, 1.0)))
               for _ in range(5)]

    def shade(x, y):
        for px, py, v in pebbles:
            dx, dy = min(abs(x - px), SIZE - abs(x - px)), min(abs(y - py), SIZE - abs(y - py))
            if dx * dx + dy * dy * 2 <= 5:
                return grey(v)
        return grey(0.95)
    return shade


def canyon(rnd):
    bands = [0.88 + 0.1 * rnd.random() for _ in range(4)]
    return lambda x, y: grey(bands[(y + (2 if (x // 8) % 2 else 0)) // 8 % 4])


def factory(rnd):
    def shade(x, y):
        edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
        if edge == 0:
            return grey(0.78)
        if edge == 1:
            return grey(1.0)
        if (x in (4, 5, SIZE - 6, SIZE - 5)) and (y in (4, 5, SIZE - 6, SIZE - 5)):
            return grey(0.74)
        return grey(0.92)
    return shade


def sand(rnd):
    def shade(x, y):
        ripple = 0.05 if (y + (x // 16) * 3) % 11 in (0, 1) else 0.0
        return grey(0.95 - ripple - 0.02 * rnd.random())
    return shade


def hold(x, y):
    # A grating: bars across, rungs every quarter unit.
    if y % 16 in (0, 1) or x % 8 == 0:
        return grey(0.74)
    return grey(1.0 if y % 16 == 2 else 0.92)


def main():
    os.makedirs(OUT, exist_ok=True)
    rnd = random.Random(22)
    write_png(os.path.join(OUT, "Hazard.png"), tile(hazard))
    for theme, make in ((1, meadow), (2, canyon), (3, factory), (4, sand)):
        write_png(os.path.join(OUT, "Ground_%d.png" % theme), tile(make(rnd)))
    write_png(os.path.join(OUT, "Hold.png"), tile(hold))


if __name__ == "__main__":
    main()
