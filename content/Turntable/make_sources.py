#!/usr/bin/env python3
"""Writes the picture sources of Turntable, the 3D demo game, into this folder.

The files it makes are committed next to it; run it again only to change them:
    python3 content/Turntable/make_sources.py

  back.png      the 208 x 280 background: a night sky over a grid floor
  texture.png   the 64 x 64 texture of the turning cube: tiles with a round hole each,
                the holes in palette index 0 (the colour key of the keyed modes)
  icon.png      the game list's 22 x 22 icon (RGBA, transparent background)

Every colour is an exact entry of the shared palette (content/sources/make_sources.py),
so the 8-bit conversions keep them unchanged.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sources"))
from make_sources import palette, write_png  # noqa: E402

COLOURS = palette()


def cube(r, g, b):
    """Palette index of a colour-cube entry, each channel a level 0 … 5."""
    return 16 + 36 * r + 6 * g + b


BLACK = 0
WHITE = 3
NAVY = 1


def background():
    width, height = 208, 280
    horizon = 182
    sky = [cube(0, 0, 1), cube(0, 0, 2), cube(1, 0, 2), cube(1, 0, 3), cube(2, 0, 3)]
    stars = random.Random(2001)
    star_points = {(stars.randrange(width), stars.randrange(horizon - 4)) for _ in range(60)}
    rows = []
    for y in range(height):
        if y < horizon:
            # Bands of deepening colour towards the horizon, with a few fixed stars.
            row = [sky[min(len(sky) - 1, y * len(sky) // horizon)]] * width
            row = list(row)
            for x in range(width):
                if (x, y) in star_points:
                    row[x] = WHITE if (x + y) % 3 else cube(3, 3, 4)
        else:
            # A floor whose lines run to a vanishing point on the horizon.
            depth = y - horizon + 1
            row = [cube(0, 1, 1)] * width
            row = list(row)
            across = (int(math.log2(depth) * 4) % 2 == 0) and depth % 6 == 0
            for x in range(width):
                slope = (x - width / 2) / depth
                if across or abs(slope * 4 - round(slope * 4)) < 0.06:
                    row[x] = cube(0, 4, 5)
        rows.append(row)
    return width, height, rows


def texture():
    size, tile = 64, 16
    tiles = [cube(5, 3, 0), cube(1, 2, 5)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            tx, ty = x // tile, y // tile
            lx, ly = x % tile, y % tile
            if lx == 0 or ly == 0:
                row.append(WHITE)
            elif math.hypot(lx - 8, ly - 8) < 4.5:
                row.append(BLACK)
            else:
                row.append(tiles[(tx + ty) % 2])
        rows.append(row)
    return size, size, rows


def inside(point, polygon):
    """Whether a pixel centre lies inside a convex polygon given clockwise."""
    px, py = point
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        if (bx - ax) * (py - ay) - (by - ay) * (px - ax) < 0:
            return False
    return True


def icon():
    size = 22
    grid = [[None] * size for _ in range(size)]
    # An isometric cube: the top face and the two side faces around the near corner.
    top, centre, bottom = (11, 1), (11, 10.5), (11, 21)
    upper_left, upper_right = (1.5, 6), (20.5, 6)
    lower_left, lower_right = (1.5, 16), (20.5, 16)
    faces = [
        ([top, upper_right, centre, upper_left], cube(5, 4, 1)),
        ([upper_left, centre, bottom, lower_left], cube(5, 3, 0)),
        ([centre, upper_right, lower_right, bottom], cube(1, 2, 5)),
    ]
    for y in range(size):
        for x in range(size):
            for polygon, colour in faces:
                if inside((x + 0.5, y + 0.5), polygon):
                    grid[y][x] = colour
    return grid


def write_indexed(name, width, height, rows):
    rgb = [[c for v in row for c in COLOURS[v]] for row in rows]
    write_png(os.path.join(HERE, name), width, height, 2, rgb)


def write_rgba(name, grid):
    rows = [[c for v in row for c in ((0, 0, 0, 0) if v is None else (*COLOURS[v], 255))]
            for row in grid]
    write_png(os.path.join(HERE, name), len(grid[0]), len(grid), 6, rows)


def main():
    write_indexed("back.png", *background())
    write_indexed("texture.png", *texture())
    write_rgba("icon.png", icon())


if __name__ == "__main__":
    main()
