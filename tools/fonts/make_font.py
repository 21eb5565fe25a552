#!/usr/bin/env python3
"""Turns a pixel face (resources/fonts/*.face) into a TrueType font.

Each ink pixel becomes a square of 64 font units on the em grid, so at the
face's design size one font pixel is one screen pixel, and at a whole
multiple of it a block of screen pixels; the advances are whole pixels.
Drawn without smoothing or hinting, the font shows exactly the drawn pixels.

    make_font.py FACE OUT.ttf

The face format, line by line (blank lines and lines that begin with "//"
are skipped):

    family NAME       the family the game asks for
    style Regular     or Bold
    pixels N          the design size, in pixels
    ascent N          rows above the baseline
    descent N         rows below it
    char C [TOP]      a glyph: C is the character itself, "space", or U+XXXX;
                      then its rows of "." (no ink) and "#" (ink), each as
                      long as the glyph's advance (letters keep a blank
                      column of their own), the first row TOP rows above
                      the baseline (0 for the row under it; all of the
                      ascent when not given); rows not drawn are blank
    mark NAME TOP     an accent: its rows, the first one TOP rows above the
                      baseline
    compose C BASE MARK [SHIFT]
                      the glyph of BASE (a character already drawn) with
                      MARK over it, centred on BASE's ink and moved SHIFT
                      pixels to the right (negative: left)
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_PIXEL = 64
# A fixed date for the font's header, so that every build makes the same file.
FIXED_TIMESTAMP = 0


class FaceError(Exception):
    pass


def parse_char(token, where):
    if token == "space":
        return 0x20
    if token.startswith("U+") and len(token) > 2:
        try:
            return int(token[2:], 16)
        except ValueError:
            raise FaceError(f"{where}: {token!r} is not a code point")
    if len(token) == 1:
        return ord(token)
    raise FaceError(f"{where}: {token!r} is neither a character, 'space' nor U+XXXX")


class Face:
    def __init__(self):
        self.settings = {}
        self.glyphs = {}  # code point -> list of rows
        self.marks = {}  # name -> (top row, rows)
        self.order = []

    def height(self):
        return self.settings["ascent"] + self.settings["descent"]


def read_face(path):
    face = Face()
    with open(path, encoding="utf-8") as f:
        lines = [(n + 1, line.strip()) for n, line in enumerate(f)]
    lines = [(n, line) for n, line in lines if line and not line.startswith("//")]
    i = 0
    composes = []
    while i < len(lines):
        n, line = lines[i]
        where = f"{path}:{n}"
        words = line.split()
        key = words[0]
        i += 1
        if key in ("family", "style"):
            face.settings[key] = line[len(key) :].strip()
        elif key in ("pixels", "ascent", "descent"):
            if len(words) != 2 or not words[1].isdigit():
                raise FaceError(f"{where}: {key} takes one whole number")
            face.settings[key] = int(words[1])
        elif key in ("char", "mark"):
            if "ascent" not in face.settings or "descent" not in face.settings:
                raise FaceError(f"{where}: ascent and descent come before the glyphs")
            rows = []
            while i < len(lines) and set(lines[i][1]) <= {".", "#"}:
                rows.append(lines[i][1])
                i += 1
            if not rows or len({len(r) for r in rows}) != 1:
                raise FaceError(f"{where}: the rows of a glyph must all be one length")
            top = face.settings["ascent"]
            if key == "mark" or len(words) == 3:
                if len(words) != 3 or not words[2].lstrip("-").isdigit():
                    raise FaceError(f"{where}: {key} takes a name and the rows its top stands above the baseline")
                top = int(words[2])
            elif len(words) != 2:
                raise FaceError(f"{where}: char takes one character and its top")
            descent = face.settings["descent"]
            if not -descent < top <= face.settings["ascent"] or len(rows) > top + descent:
                raise FaceError(f"{where}: the rows do not fit between the ascent and the descent")
            if key == "mark":
                face.marks[words[1]] = (face.settings["ascent"] - top, rows)
                continue
            code = parse_char(words[1], where)
            if code in face.glyphs:
                raise FaceError(f"{where}: U+{code:04X} is drawn twice")
            blank = "." * len(rows[0])
            above = face.settings["ascent"] - top
            face.glyphs[code] = [blank] * above + rows + [blank] * (face.height() - above - len(rows))
            face.order.append(code)
        elif key == "compose":
            if len(words) not in (4, 5):
                raise FaceError(f"{where}: compose takes a character, a base, a mark and a shift")
            composes.append((where, words))
        else:
            raise FaceError(f"{where}: {key!r} is not a keyword of the face format")
    for key in ("family", "style", "pixels", "ascent", "descent"):
        if key not in face.settings:
            raise FaceError(f"{path}: no {key}")
    if face.settings["style"] not in ("Regular", "Bold"):
        raise FaceError(f"{path}: the style is Regular or Bold")
    for where, words in composes:
        compose(face, where, words)
    return face


def compose(face, where, words):
    code = parse_char(words[1], where)
    base = parse_char(words[2], where)
    shift = int(words[4]) if len(words) == 5 else 0
    if base not in face.glyphs:
        raise FaceError(f"{where}: the base {words[2]!r} is not drawn")
    if words[3] not in face.marks:
        raise FaceError(f"{where}: no mark {words[3]!r}")
    if code in face.glyphs:
        raise FaceError(f"{where}: U+{code:04X} is drawn twice")
    rows = [list(r) for r in face.glyphs[base]]
    top, mark = face.marks[words[3]]
    inked = [x for r in rows for x, c in enumerate(r) if c == "#"]
    left, right = min(inked), max(inked)
    x0 = left + (right - left + 1 - len(mark[0])) // 2 + shift
    if x0 < 0 or x0 + len(mark[0]) > len(rows[0]) or top + len(mark) > len(rows):
        raise FaceError(f"{where}: the mark {words[3]!r} falls outside the glyph")
    for y, mark_row in enumerate(mark):
        for x, c in enumerate(mark_row):
            if c == "#":
                rows[top + y][x0 + x] = "#"
    face.glyphs[code] = ["".join(r) for r in rows]
    face.order.append(code)


def glyph_outline(rows, ascent):
    """One square contour for each horizontal run of ink, clockwise."""
    pen = TTGlyphPen(None)
    for y, row in enumerate(rows):
        top = (ascent - y) * UNITS_PER_PIXEL
        bottom = top - UNITS_PER_PIXEL
        x = 0
        while x < len(row):
            if row[x] != "#":
                x += 1
                continue
            start = x
            while x < len(row) and row[x] == "#":
                x += 1
            left, right = start * UNITS_PER_PIXEL, x * UNITS_PER_PIXEL
            pen.moveTo((left, bottom))
            pen.lineTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.closePath()
    return pen.glyph()


def left_side_bearing(rows):
    inked = [x for r in rows for x, c in enumerate(r) if c == "#"]
    return min(inked) * UNITS_PER_PIXEL if inked else 0


def notdef_rows(face):
    """A hollow box. The game's text falls back to a system font for the
    characters a face does not draw, so it is not normally seen."""
    s = face.settings
    width = max(3, s["pixels"] // 2)
    top, bottom = max(0, s["ascent"] - s["pixels"] + 2), s["ascent"] - 1
    rows = []
    for y in range(face.height()):
        if y in (top, bottom):
            row = "#" * width
        elif top < y < bottom:
            row = "#" + "." * (width - 2) + "#"
        else:
            row = "." * width
        rows.append(row + ".")
    return rows


def build_font(face, out):
    s = face.settings
    ascent, descent = s["ascent"], s["descent"]
    bold = s["style"] == "Bold"
    box = notdef_rows(face)
    names = {code: f"uni{code:04X}" for code in face.order}
    order = [".notdef"] + [names[c] for c in sorted(face.order)]
    outlines = {".notdef": glyph_outline(box, ascent)}
    metrics = {".notdef": (len(box[0]) * UNITS_PER_PIXEL, UNITS_PER_PIXEL)}
    for code in face.order:
        rows = face.glyphs[code]
        outlines[names[code]] = glyph_outline(rows, ascent)
        metrics[names[code]] = (len(rows[0]) * UNITS_PER_PIXEL, left_side_bearing(rows))
    cmap = {code: names[code] for code in face.order}
    if 0x20 in cmap and 0xA0 not in cmap:
        cmap[0xA0] = cmap[0x20]

    fb = FontBuilder(s["pixels"] * UNITS_PER_PIXEL, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent * UNITS_PER_PIXEL, descent=-descent * UNITS_PER_PIXEL, lineGap=0)
    family, style = s["family"], s["style"]
    fb.setupNameTable(
        {
            "familyName": family,
            "styleName": style,
            "uniqueFontIdentifier": f"Pelloway: {family} {style}",
            "fullName": f"{family} {style}",
            "psName": f"{family}-{style}".replace(" ", ""),
            "version": "Version 1.0",
        }
    )
    fb.setupOS2(
        version=4,
        usWeightClass=700 if bold else 400,
        # Bold, or regular; and the typographic metrics are the line's.
        fsSelection=(0x20 if bold else 0x40) | 0x80,
        sTypoAscender=ascent * UNITS_PER_PIXEL,
        sTypoDescender=-descent * UNITS_PER_PIXEL,
        sTypoLineGap=0,
        usWinAscent=ascent * UNITS_PER_PIXEL,
        usWinDescent=descent * UNITS_PER_PIXEL,
        achVendID="PLWY",
    )
    fb.setupPost(keepGlyphNames=False)
    fb.updateHead(macStyle=1 if bold else 0, created=FIXED_TIMESTAMP, modified=FIXED_TIMESTAMP)
    fb.font.recalcTimestamp = False
    fb.save(out)


def main(argv):
    if len(argv) != 3:
        print("usage: make_font.py FACE OUT.ttf", file=sys.stderr)
        return 2
    try:
        build_font(read_face(argv[1]), argv[2])
    except (FaceError, OSError) as error:
        print(f"make_font.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
