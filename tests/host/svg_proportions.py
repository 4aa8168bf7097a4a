#!/usr/bin/env python3
"""Checks that two of the host's SVG pictures of one text draw in the same proportions: every stroke width and
the length of the first normal tick, taken relative to the picture's width, agree within 5 %, whatever the units
of the glyphs (pixels, or font units / 64 at size 0). Usage: svg_proportions.py A.svg B.svg"""
import math
import sys
import xml.dom.minidom


def proportions(path):
    doc = xml.dom.minidom.parse(path)
    svg = doc.documentElement
    width = float(svg.getAttribute("viewBox").split()[2])
    strokes = [float(e.getAttribute("stroke-width")) / width
               for e in doc.getElementsByTagName("*") if e.hasAttribute("stroke-width")]
    # The normal ticks are the lines of the red group.
    tick = None
    for g in doc.getElementsByTagName("g"):
        if g.getAttribute("stroke") == "#d62728":
            line = g.getElementsByTagName("line")[0]
            dx = float(line.getAttribute("x2")) - float(line.getAttribute("x1"))
            dy = float(line.getAttribute("y2")) - float(line.getAttribute("y1"))
            tick = math.hypot(dx, dy) / width
            break
    return strokes + [tick]


a, b = proportions(sys.argv[1]), proportions(sys.argv[2])
if len(a) != len(b) or None in a or None in b:
    sys.exit("the pictures differ in their parts: %d and %d proportions" % (len(a), len(b)))
for i, (x, y) in enumerate(zip(a, b)):
    if abs(x - y) > 0.05 * max(x, y):
        sys.exit("proportion %d differs: %g against %g" % (i, x, y))
print("%d proportions agree" % len(a))
