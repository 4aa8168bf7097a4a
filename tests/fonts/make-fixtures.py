#!/usr/bin/python3
"""Builds tiny TrueType fixture fonts whose outlines are known point by point.

Usage: /usr/bin/python3 make-fixtures.py OUTDIR
(needs Debian's python3-fonttools; the pyenv python on PATH has no fontTools)

All coordinates are font units; y grows upwards. Every fixture has
unitsPerEm 1024, ascender 800, descender -224 (hhea, OS/2 typo and win
metrics agree), a cmap (format 4, both a Unicode 0/3 and a Windows 3/1
subtable), hmtx, OS/2, name and a post table (format 2, with glyph names).
Glyph 0 (.notdef) has no contours and advance 512 in every fixture, so a
character that falls back to it draws nothing.
Outer contours run clockwise and holes counter-clockwise, the TrueType rule.
Points are listed in contour order; "off" marks a quadratic off-curve
point, every other point is on-curve.

square.ttf
  'A' -> "square", advance 700, lsb 100:
         (100,0) (100,500) (600,500) (600,0)

hole.ttf
  'A' -> "frame", a square with a square hole, advance 700, lsb 100:
         outer (100,0) (100,500) (600,500) (600,0)
         hole  (200,100) (500,100) (500,400) (200,400)
  'O' -> "ring", an O made of quadratic arcs, advance 700, lsb 100,
         centre (350,250), outer radius 250, inner radius 150:
         outer (350,500) (600,500)off (600,250) (600,0)off
               (350,0) (100,0)off (100,250) (100,500)off
         inner (350,400) (200,400)off (200,250) (200,100)off
               (350,100) (500,100)off (500,250) (500,400)off

touching.ttf
  'A' -> "vertex", two squares touching at the single point (300,200),
         advance 600, lsb 100:
         (100,0) (100,200) (300,200) (300,0)
         (300,200) (300,400) (500,400) (500,200)
  'B' -> "edge", two squares sharing the edge x=300, y 0..200 (both
         clockwise, so the shared edge runs both ways and the union is
         the rectangle 100..500 x 0..200), advance 600, lsb 100:
         (100,0) (100,200) (300,200) (300,0)
         (300,0) (300,200) (500,200) (500,0)

zeroedge.ttf
  'A' -> "dup", the square of square.ttf with its second point repeated,
         giving a zero-length edge at (100,500), advance 700, lsb 100:
         (100,0) (100,500) (100,500) (600,500) (600,0)

crossing.ttf
  'A' -> "bowtie", one contour that crosses itself at (350,250), so that
         one lobe runs clockwise and the other counter-clockwise; no
         triangulation of its interior exists. Advance 700, lsb 100:
         (100,0) (100,500) (600,0) (600,500)
  U+0141 'Ł' -> "bowtie.alt", the same contour under a code above 255.

empty.ttf
  ' ' -> "space", no contours and no points, advance 300, lsb 0.

manycurves.ttf
  'A' -> "star", one contour of 8000 off-curve points around (500,400),
         alternately at radius 400 and 300: 8000 implicit quadratic arcs
         that each turn far (some 88000 vertices when flattened at 5
         steps per radian). Advance 1000.
  'B' -> "ring", the same with 200 points (some 2200 vertices).

square.otf, hole.otf
  CFF (PostScript) twins of square.ttf and of the 'A' of hole.ttf: the
  same shapes with outer contours counter-clockwise and holes clockwise,
  the PostScript rule; each contour starts at the same point as its
  TrueType twin and visits the others in reverse order:
         square outer (100,0) (600,0) (600,500) (100,500)
         frame  outer (100,0) (600,0) (600,500) (100,500)
                hole  (200,100) (200,400) (500,400) (500,100)

The head created/modified dates are fixed (2020-01-01 00:00:00 UTC) and
nothing else depends on the clock, so re-runs write identical bytes.
"""

import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.misc.timeTools import timestampFromString
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates

UPEM = 1024
ASCENT = 800
DESCENT = -224
FIXED_TIME = timestampFromString("Wed Jan  1 00:00:00 2020")


def make_glyph(contours):
    """contours: list of lists of (x, y) or (x, y, 'off')."""
    g = Glyph()
    if not contours:
        g.numberOfContours = 0
        return g
    coords, flags, ends = [], [], []
    for contour in contours:
        for p in contour:
            coords.append((p[0], p[1]))
            flags.append(0 if len(p) > 2 and p[2] == "off" else 1)
        ends.append(len(coords) - 1)
    g.numberOfContours = len(contours)
    g.coordinates = GlyphCoordinates(coords)
    g.flags = bytearray(flags)
    g.endPtsOfContours = ends
    g.program = ttProgram.Program()
    g.program.fromBytecode(b"")
    return g


def rect_cw(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def rect_ccw(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def zigzag(count, r_even, r_odd):
    """count off-curve points around (500,400), clockwise, alternately at r_even and r_odd."""
    pts = []
    for i in range(count):
        a = -2 * math.pi * i / count
        r = r_even if i % 2 == 0 else r_odd
        pts.append((round(500 + r * math.cos(a)), round(400 + r * math.sin(a)), "off"))
    return pts


# 8000 implicit quadratic arcs, each turning far enough for about 11 steps at 5 steps per radian (88000
# vertices), and 200 arcs (2200 vertices) for a glyph that stays well inside every bound.
STAR = zigzag(8000, 400, 300)
RING = zigzag(200, 400, 300)

FIXTURES = {
    "square.ttf": [
        ("A", "square", 700, [rect_cw(100, 0, 600, 500)]),
    ],
    "hole.ttf": [
        ("A", "frame", 700, [rect_cw(100, 0, 600, 500), rect_ccw(200, 100, 500, 400)]),
        ("O", "ring", 700, [
            [(350, 500), (600, 500, "off"), (600, 250), (600, 0, "off"),
             (350, 0), (100, 0, "off"), (100, 250), (100, 500, "off")],
            [(350, 400), (200, 400, "off"), (200, 250), (200, 100, "off"),
             (350, 100), (500, 100, "off"), (500, 250), (500, 400, "off")],
        ]),
    ],
    "touching.ttf": [
        ("A", "vertex", 600, [rect_cw(100, 0, 300, 200), rect_cw(300, 200, 500, 400)]),
        ("B", "edge", 600, [rect_cw(100, 0, 300, 200), rect_cw(300, 0, 500, 200)]),
    ],
    "zeroedge.ttf": [
        ("A", "dup", 700, [[(100, 0), (100, 500), (100, 500), (600, 500), (600, 0)]]),
    ],
    "crossing.ttf": [
        ("A", "bowtie", 700, [[(100, 0), (100, 500), (600, 0), (600, 500)]]),
        ("\u0141", "bowtie.alt", 700, [[(100, 0), (100, 500), (600, 0), (600, 500)]]),
    ],
    "empty.ttf": [
        (" ", "space", 300, []),
    ],
    "manycurves.ttf": [
        ("A", "star", 1000, [STAR]),
        ("B", "ring", 1000, [RING]),
    ],
}


def finish(fb, family, path):
    """The tables every fixture shares, then the file, with the fixed dates."""
    fb.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(
        sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
        usWinAscent=ASCENT, usWinDescent=-DESCENT,
        achVendID="NONE",
    )
    fb.setupPost()
    fb.setupHead(unitsPerEm=UPEM, created=FIXED_TIME, modified=FIXED_TIME)
    fb.font.recalcTimestamp = False  # keep the fixed dates on save
    fb.save(path)


# CFF twins: straight contours only, in PostScript orientation.
CFF_FIXTURES = {
    "square.otf": [
        ("A", "square", 700, [rect_ccw(100, 0, 600, 500)]),
    ],
    "hole.otf": [
        ("A", "frame", 700, [rect_ccw(100, 0, 600, 500), rect_cw(200, 100, 500, 400)]),
    ],
}


def build_cff(path, glyphs):
    family = "Fixture " + os.path.splitext(os.path.basename(path))[0]
    order = [".notdef"] + [name for _, name, _, _ in glyphs]
    advances = {".notdef": 512}
    charstrings = {".notdef": T2CharStringPen(512, None).getCharString()}
    cmap = {}
    lsbs = {".notdef": 0}
    for char, name, advance, contours in glyphs:
        pen = T2CharStringPen(advance, None)
        for contour in contours:
            pen.moveTo(contour[0][:2])
            for p in contour[1:]:
                pen.lineTo(p[:2])
            pen.closePath()
        charstrings[name] = pen.getCharString()
        advances[name] = advance
        lsbs[name] = min(p[0] for c in contours for p in c)
        cmap[ord(char)] = name
    fb = FontBuilder(UPEM, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupCFF(family.replace(" ", ""), {"FullName": family}, charstrings, {})
    fb.setupHorizontalMetrics({n: (advances[n], lsbs[n]) for n in order})
    finish(fb, family, path)


def build(path, glyphs):
    family = "Fixture " + os.path.splitext(os.path.basename(path))[0]
    order = [".notdef"] + [name for _, name, _, _ in glyphs]
    outlines = {".notdef": make_glyph([])}
    advances = {".notdef": 512}
    cmap = {}
    for char, name, advance, contours in glyphs:
        outlines[name] = make_glyph(contours)
        advances[name] = advance
        cmap[ord(char)] = name

    fb = FontBuilder(UPEM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(outlines)
    glyf = fb.font["glyf"]
    metrics = {}
    for name in order:
        g = glyf[name]
        g.recalcBounds(glyf)
        lsb = g.xMin if g.numberOfContours else 0
        metrics[name] = (advances[name], lsb)
    fb.setupHorizontalMetrics(metrics)
    finish(fb, family, path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-fixtures.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, glyphs in FIXTURES.items():
        build(os.path.join(out, name), glyphs)
    for name, glyphs in CFF_FIXTURES.items():
        build_cff(os.path.join(out, name), glyphs)


if __name__ == "__main__":
    main()
