#!/usr/bin/env python3
"""Writes the picture and sound sources of the demo device into this folder.

The files it makes are committed next to it; run it again only to change them:
    python3 content/sources/make_sources.py

  palette.png   the shared 256-colour palette (an indexed 16 x 16 PNG, pixel i = entry i)
  ship.png, gem.png, ring.png, spark.png, icon.png   sprites (RGBA, transparent background)
  chime.wav, blip.wav   sound effects (16-bit mono, 16000 Hz)

Every sprite colour is an exact palette entry, so converting the sprites to 8-bit images
with this palette keeps them unchanged. Only the standard library is used.
"""
import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The named entries at the start of the palette. The game and its tests use these indices
# (games/demo/DemoPalette.h); keep the two lists in step.
NAMED = [
    (0x00, 0x00, 0x00),  # 0 black: the fonts' transparent key
    (0x0C, 0x10, 0x30),  # 1 navy: play field
    (0x1C, 0x20, 0x50),  # 2 HUD bar
    (0xFF, 0xFF, 0xFF),  # 3 white
    (0xC8, 0xC8, 0xD0),  # 4 light grey
    (0x80, 0x88, 0xA0),  # 5 grey
    (0xE0, 0x30, 0x30),  # 6 red
    (0xFF, 0xD8, 0x40),  # 7 yellow
    (0xFF, 0x80, 0x20),  # 8 orange
    (0x40, 0xD0, 0xFF),  # 9 cyan
    (0x40, 0xE0, 0x70),  # 10 green
    (0x20, 0x80, 0x40),  # 11 dark green
    (0x30, 0x60, 0xE0),  # 12 blue
    (0xE0, 0x40, 0xC0),  # 13 magenta
    (0x50, 0x58, 0x78),  # 14 dim star
    (0x3A, 0x40, 0x80),  # 15 HUD line
]

# Sprite art: one letter per pixel, "." transparent.
LETTERS = {"K": 0, "W": 3, "L": 4, "G": 5, "R": 6, "Y": 7, "O": 8, "C": 9,
           "N": 10, "D": 11, "B": 12, "M": 13, "V": 2}

SHIP = [
    ".......WW.......",
    "......WCCW......",
    "......WCCW......",
    ".....WLCCLW.....",
    ".....WLLLLW.....",
    "....WLLRRLLW....",
    "....WLRRRRLW....",
    "...WLLRRRRLLW...",
    "..WGLLLLLLLLGW..",
    ".WGGLLLLLLLLGGW.",
    "WGGBLLLLLLLLBGGW",
    "WGB.WLLLLLLW.BGW",
    "WB...WLLLLW...BW",
    "W.....OYYO.....W",
    ".......OO.......",
    ".......O........",
]

GEM = [
    "....NNNN....",
    "...NWWNNN...",
    "..NWWNNNND..",
    ".NWNNNNNNDD.",
    "NNNNNNNNNDDD",
    "NNNNNNNNNDDD",
    ".DNNNNNNNDD.",
    "..DNNNNNDD..",
    "...DNNNDD...",
    "....DNDD....",
    ".....DD.....",
    "............",
]


def palette():
    colours = list(NAMED)
    levels = [0, 51, 102, 153, 204, 255]
    for r in levels:
        for g in levels:
            for b in levels:
                colours.append((r, g, b))
    for i in range(24):
        v = 8 + 10 * i
        colours.append((v, v, v))
    assert len(colours) == 256
    return colours


def art(rows):
    width = len(rows[0])
    assert all(len(r) == width for r in rows), "sprite rows differ in length"
    return [[None if ch == "." else LETTERS[ch] for ch in row] for row in rows]


def ring(size, radius, index):
    c = (size - 1) / 2
    return [[index if abs(math.hypot(x - c, y - c) - radius) < 0.75 else None
             for x in range(size)] for y in range(size)]


def spark(size):
    c = size // 2
    grid = [[None] * size for _ in range(size)]
    for i in range(size):
        d = abs(i - c)
        colour = 3 if d <= 1 else 7
        grid[c][i] = grid[i][c] = colour
        if d <= c - 3:
            grid[i][i] = grid[i][size - 1 - i] = 7 if d else 3
    return grid


def icon():
    # 22 pixels: the launcher's 26-pixel lines frame a selected icon 2 pixels above and below.
    size = 22
    grid = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            corner = min(x, size - 1 - x) + min(y, size - 1 - y)
            if corner >= 2:
                edge = x in (0, size - 1) or y in (0, size - 1) or corner == 2
                grid[y][x] = 15 if edge else 1
    # A gem at the top right with the ship in front of it, each drawn where it is opaque.
    for sprite, (ox, oy) in ((GEM, (9, 1)), (SHIP, (1, 5))):
        for y, row in enumerate(art(sprite)):
            for x, v in enumerate(row):
                if v is not None:
                    grid[y + oy][x + ox] = v
    return grid


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, rows, plte=None):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if plte is not None:
        data += png_chunk(b"PLTE", b"".join(bytes(c) for c in plte))
    data += png_chunk(b"IDAT", zlib.compress(raw, 9))
    data += png_chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_sprite(name, grid, colours):
    rows = []
    for line in grid:
        row = []
        for v in line:
            row.extend((0, 0, 0, 0) if v is None else (*colours[v], 255))
        rows.append(row)
    write_png(os.path.join(HERE, name), len(grid[0]), len(grid), 6, rows)


def write_wav(name, rate, samples):
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767))))
                               for s in samples))


def tone(rate, seconds, freq, decay, amplitude):
    n = int(rate * seconds)
    return [amplitude * math.sin(2 * math.pi * freq * i / rate) * math.exp(-decay * i / rate)
            for i in range(n)]


def chime(rate):
    # Two rising notes, the second ringing out: the sound of a collected gem.
    first = tone(rate, 0.09, 1318.5, 18, 0.55)
    second = tone(rate, 0.30, 1975.5, 11, 0.55)
    return first + second


def blip(rate):
    # A short upward sweep with a soft attack: the stylus tap.
    n = int(rate * 0.09)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (500 + 500 * t) / rate
        envelope = min(1.0, i / (rate * 0.004)) * (1 - t) ** 2
        out.append(0.5 * envelope * (math.sin(phase) + 0.3 * math.sin(3 * phase)))
    return out


def main():
    colours = palette()
    write_png(os.path.join(HERE, "palette.png"), 16, 16, 3,
              [list(range(16 * y, 16 * y + 16)) for y in range(16)], plte=colours)
    write_sprite("ship.png", art(SHIP), colours)
    write_sprite("gem.png", art(GEM), colours)
    write_sprite("ring.png", ring(15, 6, 7), colours)
    write_sprite("spark.png", spark(15), colours)
    write_sprite("icon.png", icon(), colours)
    write_wav("chime.wav", 16000, chime(16000))
    write_wav("blip.wav", 16000, blip(16000))


if __name__ == "__main__":
    main()
