#!/usr/bin/env python3
"""Writes the picture sources of the launcher and of the small demo games into this folder.

    python3 content/sources/make_launcher_sources.py

  mainui.png        the launcher's 208 x 280 background: title bar, game list panel and
                    the faces of the start and close buttons (indexed, the shared palette)
  marker.png, scroll_up.png, scroll_down.png   the launcher's sprites
  gallery_icon.png, lights_icon.png            icons of the gallery and Lights Out games
  tile_on.png, tile_off.png                    Lights Out's tiles
  thumb.png, bell_up.png, bell_down.png        the Gallery's scroll-bar thumb and sound button

Every colour is an entry of the shared palette (make_sources.py), so the tools convert
these pictures without changing a pixel. Only the standard library is used.
"""
import os

from make_sources import HERE, palette, write_png, write_sprite

W, H = 208, 280

# Palette entries used here (make_sources.NAMED and the colour cube after it).
BLACK, NAVY, BAR, WHITE, LIGHT, GREY, RED, YELLOW, ORANGE, CYAN, GREEN = range(11)
DARK_GREEN, BLUE, MAGENTA, DIM, LINE = 11, 12, 13, 14, 15


def cube(r, g, b):
    """Index of the colour cube entry with levels r, g, b in 0..5."""
    return 16 + r * 36 + g * 6 + b


PANEL = cube(0, 0, 1)
BUTTON = cube(0, 1, 2)
BUTTON_EDGE = cube(1, 2, 4)

# A 5 x 7 pixel face for the few capitals the background spells.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    " ": ["00000"] * 7,
}


def text(img, x, y, s, colour, scale=1):
    for ch in s:
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, bit in enumerate(row):
                if bit == "1":
                    rect(img, x + gx * scale, y + gy * scale, scale, scale, colour)
        x += 6 * scale


def text_width(s, scale=1):
    return len(s) * 6 * scale - scale


def rect(img, x, y, w, h, colour):
    for yy in range(max(0, y), min(H, y + h)):
        for xx in range(max(0, x), min(W, x + w)):
            img[yy][xx] = colour


def rounded(img, x, y, w, h, fill, edge):
    rect(img, x + 2, y, w - 4, h, edge)
    rect(img, x, y + 2, w, h - 4, edge)
    rect(img, x + 1, y + 1, w - 2, h - 2, edge)
    rect(img, x + 2, y + 1, w - 4, h - 2, fill)
    rect(img, x + 1, y + 2, w - 2, h - 4, fill)


def background():
    img = [[NAVY] * W for _ in range(H)]
    # Title bar with the product's name and a thin rule under it.
    rect(img, 0, 0, W, 32, BAR)
    rect(img, 0, 32, W, 1, LINE)
    title = "VELL GAMES"
    text(img, (W - text_width(title, 2)) // 2, 9, title, YELLOW, 2)
    # The game list's panel (the menu sits at 6, 36, 160 x 210) and a column of stars
    # on the right, where the selection marker points from.
    rounded(img, 2, 34, 204, 214, PANEL, LINE)
    for i, (sx, sy) in enumerate(((186, 60), (194, 92), (182, 130), (196, 168), (188, 206))):
        colour = (YELLOW, CYAN, WHITE, ORANGE, CYAN)[i]
        rect(img, sx - 2, sy, 5, 1, colour)
        rect(img, sx, sy - 2, 1, 5, colour)
    # The start and close buttons' faces: the buttons themselves have no text.
    for x, label, colour in ((5, "START", GREEN), (115, "CLOSE", RED)):
        rounded(img, x, 251, 88, 28, BUTTON, BUTTON_EDGE)
        text(img, x + (88 - text_width(label)) // 2, 262, label, colour)
    return img


def marker():
    """A yellow arrow pointing left at the selected row."""
    rows = []
    for y in range(11):
        d = abs(y - 5)
        rows.append([None] * d + [YELLOW if x > d else ORANGE for x in range(d, 12)])
    return [r + [None] * (12 - len(r)) for r in rows]


def triangle(up):
    rows = [[None] * 11 for _ in range(6)]
    for i in range(6):
        y = 5 - i if up else i
        for x in range(5 - i, 6 + i):
            rows[y][x] = LIGHT
    return rows


def framed(size, fill, edge):
    grid = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            corner = min(x, size - 1 - x) + min(y, size - 1 - y)
            if corner >= 2:
                on_edge = x in (0, size - 1) or y in (0, size - 1) or corner == 2
                grid[y][x] = edge if on_edge else fill
    return grid


def gallery_icon():
    """Three coloured frames stacked like pictures on a wall."""
    grid = framed(22, NAVY, LINE)
    for (x0, y0, colour) in ((3, 3, RED), (8, 7, GREEN), (12, 11, BLUE)):
        for y in range(y0, y0 + 8):
            for x in range(x0, x0 + 8):
                edge = y in (y0, y0 + 7) or x in (x0, x0 + 7)
                grid[y][x] = WHITE if edge else colour
    return grid


def lights_icon():
    """A 3 x 3 board with a cross of lit tiles."""
    grid = framed(22, NAVY, LINE)
    for ty in range(3):
        for tx in range(3):
            lit = tx == 1 or ty == 1
            for y in range(3 + ty * 6, 8 + ty * 6):
                for x in range(3 + tx * 6, 8 + tx * 6):
                    grid[y][x] = YELLOW if lit else DIM
    return grid


def tile(lit):
    grid = framed(32, YELLOW if lit else cube(0, 0, 2), ORANGE if lit else LINE)
    if lit:
        for y in range(8, 24):
            for x in range(8, 24):
                if (x - 15.5) ** 2 + (y - 15.5) ** 2 < 40:
                    grid[y][x] = WHITE
    return grid


def thumb():
    grid = framed(16, LIGHT, WHITE)
    return [row[3:13] for row in grid]


BELL = [
    "...........",
    ".....W.....",
    "....WYW....",
    "...WYYYW...",
    "...WYYYW...",
    "..WYYYYYW..",
    "..WYYYYYW..",
    ".WYYYYYYYW.",
    "WWWWWWWWWWW",
    ".....O.....",
]


def bell_button(pressed):
    """A round-cornered key with a bell on it; pressed, it is darker and one pixel lower."""
    grid = framed(24, BUTTON if not pressed else PANEL, BUTTON_EDGE)
    letters = {"W": WHITE, "Y": YELLOW, "O": ORANGE}
    dy = 1 if pressed else 0
    for y, row in enumerate(BELL):
        for x, ch in enumerate(row):
            if ch != ".":
                grid[6 + y + dy][6 + x] = letters[ch]
    return grid


def main():
    colours = palette()
    write_png(os.path.join(HERE, "mainui.png"), W, H, 3, background(), plte=colours)
    write_sprite("marker.png", marker(), colours)
    write_sprite("scroll_up.png", triangle(True), colours)
    write_sprite("scroll_down.png", triangle(False), colours)
    write_sprite("gallery_icon.png", gallery_icon(), colours)
    write_sprite("lights_icon.png", lights_icon(), colours)
    write_sprite("tile_on.png", tile(True), colours)
    write_sprite("tile_off.png", tile(False), colours)
    write_sprite("thumb.png", thumb(), colours)
    write_sprite("bell_up.png", bell_button(False), colours)
    write_sprite("bell_down.png", bell_button(True), colours)


if __name__ == "__main__":
    main()
