"""Data files written from their formats, and the picture the viewer must show
for them, built from the formats and the listed height colours alone."""

import os
import struct

# The listed colours of the terrain: height -> (r, g, b).
HEIGHT_COLOURS = {
    0: (135, 155, 226),
    1: (252, 221, 174), 7: (252, 221, 174),
    8: (250, 201, 126), 9: (250, 201, 126), 15: (250, 201, 126),
    16: (250, 200, 124),
    1015: (107, 66, 3),
    1016: (105, 64, 3), 1023: (105, 64, 3),
    1024: (82, 50, 2), 65535: (82, 50, 2),
}
LISTED_HEIGHTS = sorted(HEIGHT_COLOURS)

OWNER_ENTRIES = (220, 244, 236, 228, 180)  # owners 0 to 3, then every other owner
LEVEL_BYTES = 191987
RECORDS_AT = 81987
RECORD_BYTES = 55
SIZE = 768


def write(folder, name, data):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def read(path):
    """The bytes of the file at path."""
    with open(path, "rb") as source:
        return source.read()


def tree(folder):
    """Every file below folder: its path relative to folder -> its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[os.path.relpath(path, folder)] = read(path)
    return files


def palette_file(colours):
    """colours: entry -> (r, g, b); the fourth byte of every entry is 0x5A,
    which must change nothing."""
    data = bytearray()
    for n in range(256):
        r, g, b = colours.get(n, ((n * 3) % 256, (n * 5) % 256, (n * 7) % 256))
        data += bytes((r, g, b, 0x5A))
    return bytes(data)


class Level:
    def __init__(self):
        self.heights = [[0] * 128 for _ in range(128)]  # [y][x]
        self.records = {}  # k -> (model, kind, owner, x, z)

    def file(self):
        data = bytearray(LEVEL_BYTES)
        for y in range(128):
            for x in range(128):
                struct.pack_into("<H", data, 2 * (y * 128 + x), self.heights[y][x])
        for k, (model, kind, owner, x, z) in self.records.items():
            at = RECORDS_AT + RECORD_BYTES * k
            data[at:at + 7] = bytes((model & 0xFF, kind, owner, 0xEE, x, 0xDD, z))
        return bytes(data)


def level_facts(data):
    """What a level file holds, counted from its format: units of owners 0 to
    3 and of every other owner, buildings, the lowest and highest height;
    None for a file too short to be a level."""
    if len(data) < LEVEL_BYTES:
        return None
    heights = struct.unpack_from("<16384H", data, 0)
    units = [0] * 5
    buildings = 0
    for k in range(2000):
        kind, owner = data[RECORDS_AT + RECORD_BYTES * k + 1], data[RECORDS_AT + RECORD_BYTES * k + 2]
        if kind == 1:
            units[min(owner, 4)] += 1
        elif kind == 2:
            buildings += 1
    return units + [buildings, min(heights), max(heights)]


def sprite_bank(sprites, count=None):
    """sprites: a list of (width, height, pixel data bytes)."""
    count = len(sprites) if count is None else count
    head = struct.pack("<4sI", b"PSFB", count)
    directory = b""
    body = b""
    offset = 8 + 8 * len(sprites)
    for width, height, pixels in sprites:
        directory += struct.pack("<HHI", width, height, offset + len(body))
        body += pixels
    return head + directory + body


def utf16_strings(texts):
    return b"".join(text.encode("utf-16-le") + b"\0\0" for text in texts)


def map_data_set(folder):
    """A data set whose level uses every listed height and units of owners 0
    to 3, 4 and 255 at the edges and overlapping; returns (palette colours, level)."""
    colours = {220: (200, 16, 16), 244: (16, 16, 200), 236: (16, 200, 16), 228: (200, 200, 16),
               180: (150, 16, 150)}
    level = Level()
    for y in range(128):
        for x in range(128):
            level.heights[y][x] = LISTED_HEIGHTS[(x * 7 + y * 3) % len(LISTED_HEIGHTS)]
    records = [
        (5, 1, 0, 0, 0),        # top-left corner
        (-1, 1, 1, 255, 255),   # bottom-right: reaches one pixel past both edges
        (127, 1, 2, 255, 0),
        (-128, 1, 3, 0, 255),
        (3, 1, 4, 10, 20),
        (3, 1, 255, 11, 21),    # overlaps the one before and covers it
        (0, 1, 2, 100, 100),
        (0, 1, 3, 100, 100),    # same place, later in the list: this one shows
        (0, 2, 0, 50, 50),      # a building draws nothing
        (0, 0, 1, 60, 60),      # kinds other than 1 and 2 make no object
        (0, 3, 1, 61, 60),
        (0, 255, 1, 62, 60),
        (9, 1, 7, 7, 9),        # odd coordinates straddle two cells
        (9, 1, 1, 128, 64),
    ]
    for index, record in enumerate(records):
        level.records[index * 97] = record
    level.records[1999] = (1, 1, 0, 200, 30)
    write(folder, "data/pal0-c.dat", palette_file(colours))
    write(folder, "levels/levl2131.dat", level.file())
    write(folder, "data/hfx0-0.dat", sprite_bank([(2, 1, b"\x02\x05\x06\x00")]))
    write(folder, "data/hspr0-0.dat", sprite_bank([(3, 2, b"\x01\x07\x00\xFE\x01\x08\x00")]))
    write(folder, "language/lang00.dat", utf16_strings(["Brevane", "test"]))
    return colours, level


def expected_picture(colours, level):
    """The frame for this palette and level: cells 6 x 6 in their height's
    listed colour, then every unit in record order as a 4 x 4 square in its
    owner's colour, clipped to the window."""
    picture = bytearray(SIZE * SIZE * 3)
    for y in range(128):
        for x in range(128):
            colour = bytes(HEIGHT_COLOURS[level.heights[y][x]])
            for row in range(6 * y, 6 * y + 6):
                at = (row * SIZE + 6 * x) * 3
                picture[at:at + 18] = colour * 6
    for k in sorted(level.records):
        model, kind, owner, x, z = level.records[k]
        if kind != 1:
            continue
        entry = OWNER_ENTRIES[owner] if owner <= 3 else OWNER_ENTRIES[4]
        colour = bytes(colours.get(entry, (0, 0, 0)))
        for row in range(3 * z, 3 * z + 4):
            for column in range(3 * x, 3 * x + 4):
                if row < SIZE and column < SIZE:
                    at = (row * SIZE + column) * 3
                    picture[at:at + 3] = colour
    return bytes(picture)


def black_picture():
    return bytes(SIZE * SIZE * 3)


def first_difference(actual, expected):
    for i in range(0, min(len(actual), len(expected)), 3):
        if actual[i:i + 3] != expected[i:i + 3]:
            pixel = i // 3
            return "pixel (%d, %d) is %s, expected %s" % (
                pixel % SIZE, pixel // SIZE, tuple(actual[i:i + 3]), tuple(expected[i:i + 3]))
    return None if len(actual) == len(expected) else "sizes differ"
