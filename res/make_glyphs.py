#!/usr/bin/env python3
"""Turns the pixel maps of glyphs.txt into C++: one function per glyph returning a Glyph."""
import sys


def read_glyphs(path):
    glyphs, name, size, rows = [], None, None, []

    def close():
        if name is None:
            return
        width, height = size
        if len(rows) != height or any(len(r) != width for r in rows):
            sys.exit(f"glyphs.txt: {name} is not {height} rows of {width} pixels")
        if any(c not in "0123456789abcdef." for r in rows for c in r):
            sys.exit(f"glyphs.txt: {name} has a pixel outside 0-9, a-f and '.'")
        if rows[-1][0] != ".":
            sys.exit(f"glyphs.txt: {name}'s bottom-left pixel must be background")
        glyphs.append((name, width, height, rows))

    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        if line.startswith("glyph "):
            close()
            _, name, dims = line.split()
            size, rows = tuple(int(n) for n in dims.split("x")), []
            continue
        rows.append(line)
    close()
    return glyphs


def main():
    source, target = sys.argv[1], sys.argv[2]
    out = ["// Drawn from res/glyphs.txt by res/make_glyphs.py; edit those, not this.",
           '#include "app/glyphs.h"', "", "namespace tapesto::glyphs {", ""]
    for name, width, height, rows in read_glyphs(source):
        used = {c for r in rows for c in r if c != "."}
        # The background takes a colour that no pixel of the picture uses.
        background = next(c for c in "d3678f0123456789abcdef" if c not in used)
        pixels = "".join(background if c == "." else c for r in rows for c in r)
        data = "".join(f"\\x{int(c, 16):02x}" for c in pixels)
        out += [f"const Glyph& {name}() {{",
                f'  static const Glyph glyph{{{width}, {height}, std::string("{data}", {len(pixels)})}};',
                "  return glyph;", "}", ""]
    out.append("}  // namespace tapesto::glyphs")
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


main()
