#!/usr/bin/env python3
"""Builds a 16-colour .ico from text pixel maps (icon.txt, tray_icon.txt), one image per size."""
import os
import struct
import sys

PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def read_maps(path):
    maps, size, rows = [], None, []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        if line.startswith("size "):
            if size:
                maps.append((size, rows))
            size, rows = int(line.split()[1]), []
            continue
        rows.append(line)
    if size:
        maps.append((size, rows))
    name = os.path.basename(path)
    if len({size for size, _ in maps}) != len(maps):
        sys.exit(f"{name}: a size is drawn twice")
    for size, rows in maps:
        if len(rows) != size or any(len(r) != size for r in rows):
            sys.exit(f"{name}: the {size}x{size} map is not {size} rows of {size} pixels")
        if any(c not in "0123456789abcdef." for r in rows for c in r):
            sys.exit(f"{name}: the {size}x{size} map has a pixel outside 0-9, a-f and '.'")
    return maps


def image(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor, mask = b"", b""
    for row in reversed(rows):  # bottom-up
        nibbles = [0 if c == "." else int(c, 16) for c in row]
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor += line.ljust(xor_stride, b"\0")
        bits = 0
        for i, c in enumerate(row):
            if c == ".":
                bits |= 1 << (and_stride * 8 - 1 - i)
        mask += bits.to_bytes(and_stride, "big")
    return header + palette + xor + mask


def main():
    source, target = sys.argv[1], sys.argv[2]
    images = [(size, image(size, rows)) for size, rows in read_maps(source)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(target, "wb") as f:
        f.write(out)


main()
