#!/usr/bin/env python3
"""Writes the songs and the icon of the jukebox demo game into this folder.

The files it makes are committed next to it; run it again only to change them:
    python3 content/Jukebox/make_jukebox.py

  songs/*.mod, songs/*.s3m, songs/*.xm   short tunes composed here, one in each module
                                          format the music player reads
  icon.png                                the game's 22 x 22 icon (shared palette colours)

Each tune is four-part chip music made from the same recipe: a chord progression, a bass
on the roots, an arpeggio on the chords, a melody drawn from the chord tones by a seeded
random walk, and drums. Notes are numbered as the player numbers them (48 is middle C,
played at 8363 Hz); each writer turns them into its format's notation. Only the standard
library is used.
"""
import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sources"))
from make_sources import palette, write_png  # noqa: E402

ROWS = 64

# --- Samples: signed 8-bit values ------------------------------------------------------


def clip(v):
    return max(-128, min(127, int(round(v))))


def square(n=32):
    return [clip(70 if i < n // 2 else -70) for i in range(n)]


def triangle(n=32):
    return [clip(120 * (1 - 4 * abs(i / n - 0.5))) - 0 for i in range(n)]


def saw(n=32):
    return [clip(-100 + 200 * i / n) for i in range(n)]


def kick(rate=8363):
    out, phase = [], 0.0
    for i in range(1400):
        t = i / rate
        phase += 2 * math.pi * (40 + 140 * math.exp(-t * 30)) / rate
        out.append(clip(120 * math.sin(phase) * math.exp(-t * 9)))
    return out


def noise(length, decay, seed):
    rnd = random.Random(seed)
    return [clip(rnd.uniform(-100, 100) * math.exp(-decay * i / length)) for i in range(length)]


# Instruments: name, sample, volume, loop (whole sample for single-cycle waves).
INSTRUMENTS = [
    ("bass", square(), 50, True),
    ("lead", triangle(), 44, True),
    ("pad", saw(), 26, True),
    ("kick", kick(), 64, False),
    ("snare", noise(2400, 4.0, 7), 48, False),
    ("hat", noise(500, 5.0, 11), 30, False),
]
BASS, LEAD, PAD, KICK, SNARE, HAT = range(1, 7)
DRUM_NOTE = 48

# --- Composition ---------------------------------------------------------------------------

MAJOR = [0, 2, 4, 5, 7, 9, 11]


class Cell:
    """One pattern cell in the player's terms: note (or None, or "off"), instrument
    (1-based, 0 none), volume (None or 0..64), effect (letter-free: ("arp", xy))."""

    def __init__(self, note=None, ins=0, vol=None, arp=0):
        self.note, self.ins, self.vol, self.arp = note, ins, vol, arp


def chord_tones(root, minor):
    return [root, root + (3 if minor else 4), root + 7]


def compose(key, progression, seed):
    """Four patterns: intro (bass and drums), verse, chorus (new melody), break (no
    drums). Each cell grid is ROWS x 4 channels: bass, lead, pad, drums."""
    rnd = random.Random(seed)

    def empty():
        return [[Cell() for _ in range(4)] for _ in range(ROWS)]

    def bass(p):
        for bar, (degree, minor) in enumerate(progression):
            root = key + MAJOR[degree] - 12
            for beat, step in enumerate((0, 0, 7, 0)):
                p[bar * 16 + beat * 4][0] = Cell(root + step, BASS)

    def pad(p):
        for bar, (degree, minor) in enumerate(progression):
            root = key + MAJOR[degree]
            p[bar * 16][2] = Cell(root, PAD, arp=(0x37 if minor else 0x47))
            for row in range(bar * 16 + 1, bar * 16 + 16):
                p[row][2] = Cell(arp=(0x37 if minor else 0x47))

    def drums(p, busy):
        for row in range(ROWS):
            if row % 8 == 0:
                p[row][3] = Cell(DRUM_NOTE, KICK)
            elif row % 8 == 4:
                p[row][3] = Cell(DRUM_NOTE, SNARE)
            elif row % 2 == 0 and busy:
                p[row][3] = Cell(DRUM_NOTE + 12, HAT, vol=24 if row % 4 else 32)

    def melody(p):
        last = None
        for bar, (degree, minor) in enumerate(progression):
            tones = chord_tones(key + MAJOR[degree] + 12, minor)
            row = bar * 16
            while row < bar * 16 + 16:
                length = rnd.choice((2, 2, 4, 4, 6))
                if rnd.random() < 0.8:
                    note = rnd.choice(tones + [tones[0] + 12])
                    if last is not None and abs(note - last) > 7:
                        note = min(tones, key=lambda t: abs(t - last))
                    p[row][1] = Cell(note, LEAD)
                    last = note
                    if row + length - 1 < ROWS and length >= 4:
                        p[row + length - 1][1] = Cell("off")
                row += length

    intro, verse, chorus, brk = empty(), empty(), empty(), empty()
    bass(intro)
    drums(intro, False)
    for p in (verse, chorus):
        bass(p)
        pad(p)
        melody(p)
        drums(p, True)
    pad(brk)
    melody(brk)
    return [intro, verse, chorus, brk]


# --- MOD ---------------------------------------------------------------------------------

# Amiga periods of notes 24..59 (C-1 .. B-3 in the tracker's naming).
AMIGA = [856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
         428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
         214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113]


def mod_period(note):
    return AMIGA[max(0, min(35, note - 36))]


def write_mod(path, title, patterns, orders):
    out = title.encode()[:20].ljust(20, b"\0")
    for i in range(31):
        if i < len(INSTRUMENTS):
            name, data, vol, loop = INSTRUMENTS[i]
            words = len(data) // 2
            out += name.encode().ljust(22, b"\0")
            out += struct.pack(">HBBHH", words, 0, vol, 0, words if loop else 1)
        else:
            out += b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([len(orders), 127]) + bytes(orders).ljust(128, b"\0") + b"M.K."
    for p in patterns:
        for row in p:
            for c in row:
                period = 0 if c.note in (None, "off") else mod_period(c.note)
                effect, param = 0, 0
                if c.arp:
                    effect, param = 0x0, c.arp
                if c.vol is not None:
                    effect, param = 0xC, c.vol
                if c.note == "off":
                    effect, param = 0xC, 0
                out += bytes([(c.ins & 0x10) | (period >> 8), period & 0xFF,
                              ((c.ins & 15) << 4) | effect, param])
    for _, data, _, _ in INSTRUMENTS:
        out += bytes(v & 0xFF for v in data)
    with open(path, "wb") as f:
        f.write(out)


# --- S3M ---------------------------------------------------------------------------------


def pad16(b):
    return b + b"\0" * (-len(b) % 16)


def write_s3m(path, title, patterns, orders, speed, tempo):
    ordlist = list(orders) + ([255] if len(orders) % 2 else [])
    header = title.encode()[:27].ljust(28, b"\0") + bytes([0x1A, 16, 0, 0])
    header += struct.pack("<HHHHHH", len(ordlist), len(INSTRUMENTS), len(patterns), 0, 0x1320, 2)
    header += b"SCRM" + bytes([64, speed, tempo, 0xB0, 0, 0]) + b"\0" * 8 + struct.pack("<H", 0)
    header += bytes([0, 8, 1, 9] + [255] * 28)
    fixed = len(header) + len(ordlist) + 2 * (len(INSTRUMENTS) + len(patterns))
    body = b""
    base = (fixed + 15) // 16 * 16

    def place(block):
        nonlocal body
        offset = base + len(body)
        body += pad16(block)
        return offset

    # Sample data first, so the instrument headers can point at it.
    data_at = [place(bytes((v + 128) & 0xFF for v in d)) for _, d, _, _ in INSTRUMENTS]
    ins_at = []
    for (name, data, vol, loop), at in zip(INSTRUMENTS, data_at):
        seg = at // 16
        h = bytes([1]) + name.encode()[:12].ljust(12, b"\0")
        h += bytes([seg >> 16]) + struct.pack("<H", seg & 0xFFFF)
        h += struct.pack("<III", len(data), 0, len(data) if loop else 0)
        h += bytes([vol, 0, 0, 1 if loop else 0]) + struct.pack("<I", 8363) + b"\0" * 12
        h += name.encode().ljust(28, b"\0") + b"SCRS"
        ins_at.append(place(h))
    pat_at = []
    for p in patterns:
        packed = b""
        for row in p:
            for ch, c in enumerate(row):
                flag, extra = 0, b""
                if c.note is not None:
                    flag |= 0x20
                    note = 254 if c.note == "off" else ((c.note // 12) << 4) | (c.note % 12)
                    extra += bytes([note, c.ins])
                if c.vol is not None:
                    flag |= 0x40
                    extra += bytes([c.vol])
                if c.arp:
                    flag |= 0x80
                    extra += bytes([10, c.arp])  # J: arpeggio
                if flag:
                    packed += bytes([flag | ch]) + extra
            packed += b"\0"
        pat_at.append(place(struct.pack("<H", len(packed) + 2) + packed))
    pointers = b"".join(struct.pack("<H", a // 16) for a in ins_at + pat_at)
    head = header + bytes(ordlist) + pointers
    with open(path, "wb") as f:
        f.write(head.ljust(base, b"\0") + body)


# --- XM ----------------------------------------------------------------------------------

# Volume envelopes (tick, value 0..64) per instrument: plucked bass and lead, a slow pad.
ENVELOPES = {
    BASS: [(0, 64), (6, 44), (40, 30), (80, 0)],
    LEAD: [(0, 64), (4, 52), (30, 40), (60, 24)],
    PAD: [(0, 10), (8, 64), (60, 40)],
}


def write_xm(path, title, patterns, orders, speed, tempo):
    out = b"Extended Module: " + title.encode()[:20].ljust(20, b"\0") + b"\x1a"
    out += b"jukebox composer".ljust(20, b"\0") + struct.pack("<HI", 0x0104, 276)
    out += struct.pack("<HHHHHHHH", len(orders), 0, 4, len(patterns), len(INSTRUMENTS), 1,
                       speed, tempo)
    out += bytes(orders).ljust(256, b"\0")
    for p in patterns:
        packed = b""
        for row in p:
            for c in row:
                note = 0 if c.note is None else 97 if c.note == "off" else c.note + 1
                vol = 0 if c.vol is None else 0x10 + c.vol
                fields = [(0x01, note), (0x02, c.ins), (0x04, vol), (0x08, 0), (0x10, c.arp)]
                mask = sum(bit for bit, v in fields if v)
                packed += bytes([0x80 | mask] + [v for bit, v in fields if v])
        out += struct.pack("<IBHH", 9, 0, ROWS, len(packed)) + packed
    for i, (name, data, vol, loop) in enumerate(INSTRUMENTS, start=1):
        env = ENVELOPES.get(i, [])
        points = b"".join(struct.pack("<HH", x, y) for x, y in env).ljust(48, b"\0")
        h = name.encode().ljust(22, b"\0") + bytes([0]) + struct.pack("<HI", 1, 40)
        h += bytes(96) + points + bytes(48)
        h += bytes([len(env), 0, 0, 0, 0, 0, 0, 0, 1 if env else 0, 0])
        h += bytes(4) + struct.pack("<H", 2048 if env else 0) + bytes(22)
        out += struct.pack("<I", 4 + len(h)) + h
        out += struct.pack("<III", len(data), 0, len(data) if loop else 0)
        out += bytes([vol, 0, 1 if loop else 0, 128, 0, 0]) + name.encode().ljust(22, b"\0")
        prev, delta = 0, []
        for v in data:
            delta.append((v - prev) & 0xFF)
            prev = v
        out += bytes(delta)
    with open(path, "wb") as f:
        f.write(out)


# --- Icon --------------------------------------------------------------------------------


def icon():
    # A note on a dark square, 22 x 22 like every game icon: palette indices 1 (navy),
    # 15 (frame), 7 (yellow).
    size = 22
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            head = (x - 8) ** 2 / 16 + (y - 16) ** 2 / 9 <= 1
            stem = 11 <= x <= 12 and 3 <= y <= 16
            flag = 13 <= x <= 16 and 3 <= y <= 8 and x - 13 <= (8 - y)
            row.append(15 if edge else 7 if head or stem or flag else 1)
        rows.append(row)
    return rows


def main():
    songs = os.path.join(HERE, "songs")
    os.makedirs(songs, exist_ok=True)
    # Keys and progressions (scale degree, minor): I vi IV V and its relatives.
    pop = [(0, False), (5, True), (3, False), (4, False)]
    minor = [(5, True), (3, False), (0, False), (4, False)]
    lift = [(0, False), (3, False), (5, True), (4, False)]
    write_mod(os.path.join(songs, "Sunrise.mod"), "Sunrise", compose(48, pop, 1),
              [0, 1, 2, 1, 3, 2, 1])
    write_mod(os.path.join(songs, "Harbour.mod"), "Harbour", compose(43, lift, 4),
              [0, 1, 3, 2, 1, 2])
    write_s3m(os.path.join(songs, "NightDrive.s3m"), "Night Drive", compose(45, minor, 2),
              [0, 1, 2, 3, 1, 2], 5, 112)
    write_s3m(os.path.join(songs, "Rainfall.s3m"), "Rainfall", compose(50, minor, 5),
              [0, 3, 1, 2, 3, 2], 6, 100)
    write_xm(os.path.join(songs, "ChipWaltz.xm"), "Chip Waltz", compose(53, lift, 3),
             [0, 1, 2, 1, 3, 2], 6, 140)
    write_xm(os.path.join(songs, "Starlight.xm"), "Starlight", compose(47, pop, 6),
             [0, 1, 3, 2, 1, 2], 4, 125)
    colours = palette()
    rows = [[c for v in row for c in (*colours[v], 255)] for row in icon()]
    write_png(os.path.join(HERE, "icon.png"), 22, 22, 6, rows)


if __name__ == "__main__":
    main()
