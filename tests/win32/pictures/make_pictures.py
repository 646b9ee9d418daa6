#!/usr/bin/env python3
"""Writes the codec test's pictures (3 x 2 pixels each) into the current folder."""
import struct
import zlib

# The six opaque colours, rows top first: exact in every format (16-bit bitmaps included).
SIX = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (255, 255, 0)]
# One colour at falling opacity, and three others half seen.
ALPHA = [(200, 100, 50, 255), (200, 100, 50, 128), (200, 100, 50, 0),
         (0, 0, 0, 64), (255, 255, 255, 192), (90, 180, 30, 1)]
WIDTH, HEIGHT = 3, 2


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(pixels):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in pixels[y * WIDTH:(y + 1) * WIDTH])
                   for y in range(HEIGHT))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def gif(pixels):
    # A palette of eight; every index sent after a clear code, so that each code is 4 bits.
    palette = pixels + [(0, 0, 0)] * 2
    codes = []
    for i in range(len(pixels)):
        codes += [8, i]
    codes.append(9)
    bits = 0
    count = 0
    data = bytearray()
    for code in codes:
        bits |= code << count
        count += 4
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    out = b"GIF89a" + struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF2, 0, 0)
    out += b"".join(bytes(c) for c in palette)
    out += b"," + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0) + b"\x03"
    out += bytes([len(data)]) + bytes(data) + b"\0;"
    return out


def tiff(pixels):
    strip = b"".join(bytes(p) for p in pixels)
    entries = [  # tag, type, count, value (the offsets filled in below)
        (256, 3, 1, WIDTH), (257, 3, 1, HEIGHT), (258, 3, 3, 0), (259, 3, 1, 1),
        (262, 3, 1, 2), (273, 4, 1, 0), (277, 3, 1, 3), (278, 3, 1, HEIGHT),
        (279, 4, 1, len(strip)),
    ]
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    bits_offset = ifd_offset + ifd_size
    strip_offset = bits_offset + 6
    body = b""
    for tag, kind, count, value in entries:
        if tag == 258:
            value = bits_offset
        if tag == 273:
            value = strip_offset
        packed = struct.pack("<HI", value, 0)[:4] if kind == 3 and count == 1 else struct.pack(
            "<I", value)
        body += struct.pack("<HHI", tag, kind, count) + packed
    return (b"II*\0" + struct.pack("<I", ifd_offset) + struct.pack("<H", len(entries)) + body +
            struct.pack("<I", 0) + struct.pack("<HHH", 8, 8, 8) + strip)


with open("alpha.png", "wb") as f:
    f.write(png(ALPHA))
with open("six.gif", "wb") as f:
    f.write(gif(SIX))
with open("six.tif", "wb") as f:
    f.write(tiff(SIX))
# A PNG whose picture data breaks off.
with open("corrupt.png", "wb") as f:
    f.write(png(ALPHA)[:45] + b"\x13\x37" * 8)
