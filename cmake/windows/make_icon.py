#!/usr/bin/python3
"""Draws the Windows programs' icon and writes it as an .ico file: an island
of the map as the viewer shades it, sand at the shore to dark brown at the
top, on the map's water in a square with rounded corners, with a unit of each
of the four owners' colours on it. 16, 24, 32 and 48 pixels as bitmaps, 256 as
a PNG, each drawn for its size (edges averaged over 4 x 4 samples a pixel).
Usage: make_icon.py OUT.ico"""

import struct
import sys
import zlib

WATER = (135, 155, 226)
RIM = (70, 86, 150)
# The land's shades from the shore (t = 0) to the top (t = 1).
LAND = [(0.0, (252, 221, 174)), (0.12, (249, 189, 97)), (0.4, (248, 177, 68)), (0.7, (170, 100, 20)),
        (0.85, (82, 50, 2)), (1.0, (82, 50, 2))]
# Owners 0 to 3 (the sample palette's entries 220, 244, 236 and 228), where
# they stand on the island, in eighths of the icon.
UNITS = [((230, 30, 30), (2.6, 3.0)), ((40, 90, 240), (4.6, 2.4)), ((30, 200, 60), (3.2, 5.0)),
         ((250, 220, 20), (5.0, 4.4))]
SIZES = [16, 24, 32, 48, 256]


def land(t):
    for (t0, c0), (t1, c1) in zip(LAND, LAND[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0)
            return tuple(round(a + (b - a) * f) for a, b in zip(c0, c1))
    return LAND[-1][1]


def sample(u, v):
    """The colour and coverage at (u, v), both 0..1 across the icon."""
    corner = 0.18
    dx = max(corner - u, u - (1 - corner), 0)
    dy = max(corner - v, v - (1 - corner), 0)
    edge = (dx * dx + dy * dy) ** 0.5
    if edge > corner:
        return (0, 0, 0), 0.0
    if edge > corner - 0.045 or min(u, v, 1 - u, 1 - v) < 0.045:
        return RIM, 1.0
    # The island: a blob of two discs, its height falling off to the shore.
    t = max(1 - (((u - 0.47) ** 2 + (v - 0.5) ** 2) ** 0.5) / 0.34,
            0.8 * (1 - (((u - 0.66) ** 2 + (v - 0.6) ** 2) ** 0.5) / 0.2))
    return (land(t) if t > 0 else WATER), 1.0


def draw(size):
    """size x size RGBA pixels, row by row from the top."""
    n = 4
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            total, covered = [0.0, 0.0, 0.0], 0.0
            for sy in range(n):
                for sx in range(n):
                    colour, alpha = sample((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    covered += alpha
                    for c in range(3):
                        total[c] += colour[c] * alpha
            alpha = covered / (n * n)
            colour = [round(total[c] / covered) if covered else 0 for c in range(3)]
            row.append(colour + [round(255 * alpha)])
        pixels.append(row)
    # The units: squares of whole pixels, as the map draws them.
    side = max(2, size // 10)
    for colour, (ex, ey) in UNITS:
        left, top = round(ex * size / 8), round(ey * size / 8)
        for y in range(top, min(size, top + side)):
            for x in range(left, min(size, left + side)):
                pixels[y][x] = list(colour) + [255]
    return pixels


def bitmap(pixels):
    """An icon image as Windows' bitmap: the header, BGRA rows from the bottom, the mask."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colours + mask


def png(pixels):
    size = len(pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(out):
    images = [(size, png(draw(size)) if size >= 256 else bitmap(draw(size))) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    with open(out, "wb") as icon:
        icon.write(directory + data)


if __name__ == "__main__":
    main(sys.argv[1])
