#!/usr/bin/env python3
"""Turns the pixel maps of glyphs.txt into C++: one function per glyph returning a Glyph with
every height it is drawn at."""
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
    drawings = {}  # name -> [(width, height, rows)], in the order of the file
    for name, width, height, rows in read_glyphs(source):
        drawings.setdefault(name, []).append((width, height, rows))
    heights = None
    for name, images in drawings.items():
        these = sorted(height for _, height, _ in images)
        if len(set(these)) != len(these):
            sys.exit(f"glyphs.txt: {name} is drawn twice at one height")
        if heights is not None and these != heights:
            sys.exit(f"glyphs.txt: {name} is drawn at heights {these}, the others at {heights}")
        heights = these
    out = ["// Drawn from res/glyphs.txt by res/make_glyphs.py; edit those, not this.",
           '#include "app/glyphs.h"', "", "namespace tapesto::glyphs {", ""]
    # Constant data: nothing to build at start-up, and a button's copy is two words.
    for name, images in drawings.items():
        out.append(f"constexpr GlyphImage k{name}[] = {{")
        for width, height, rows in sorted(images, key=lambda image: image[1]):
            used = {c for r in rows for c in r if c != "."}
            # The background takes a colour that no pixel of the picture uses.
            background = next(c for c in "d3678f0123456789abcdef" if c not in used)
            pixels = "".join(background if c == "." else c for r in rows for c in r)
            pixels += "0" * (len(pixels) % 2)
            # Two pixels to a byte, the first in the high half.
            data = "".join(f"\\x{pixels[i:i + 2]}" for i in range(0, len(pixels), 2))
            out.append(f'    {{{width}, {height}, std::string_view("{data}", {len(pixels) // 2})}},')
        out += ["};", "", f"const Glyph& {name}() {{", f"  static constexpr Glyph glyph{{k{name}}};",
                "  return glyph;", "}", ""]
    out.append("}  // namespace tapesto::glyphs")
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


main()
