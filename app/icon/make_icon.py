#!/usr/bin/env python3
# Draws the game's icon, a three-toed footprint under a rifle scope's crosshair, as SVG and as
# PNGs in the desktop's icon sizes (primeval.png is the 128x128 one; primeval_N.png the others),
# from one list of shapes. Run it again after changing a shape:
#   app/icon/make_icon.py
import math
import os
import struct
import zlib

SIZE = 128  # the shapes' own square
PNG_SIZES = [16, 24, 32, 48, 64, 128, 256]
# (kind, colour, geometry) in a 128-unit square, drawn in order.
SHAPES = [
    ("rect", (46, 74, 44), (0, 0, 128, 128, 22)),           # rounded backdrop, jungle green
    ("circle", (226, 160, 62), (64, 64, 46)),               # dusk sun
    ("poly", (64, 40, 28), [(64, 20), (72, 66), (56, 66)]),  # middle toe
    ("poly", (64, 40, 28), [(32, 34), (62, 68), (54, 78)]),  # left toe
    ("poly", (64, 40, 28), [(96, 34), (74, 78), (66, 68)]),  # right toe
    ("circle", (64, 40, 28), (64, 82, 13)),                 # heel pad
    ("ring", (245, 240, 225), (64, 64, 52, 4)),             # scope ring
    ("rect", (245, 240, 225), (62, 4, 4, 26, 0)),           # crosshair ticks
    ("rect", (245, 240, 225), (62, 98, 4, 26, 0)),
    ("rect", (245, 240, 225), (4, 62, 26, 4, 0)),
    ("rect", (245, 240, 225), (98, 62, 26, 4, 0)),
]


def inside(kind, g, x, y):
    if kind == "circle":
        return (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2
    if kind == "ring":
        d = math.hypot(x - g[0], y - g[1])
        return abs(d - g[2]) <= g[3] / 2
    if kind == "rect":
        rx, ry, w, h, r = g
        if not (rx <= x <= rx + w and ry <= y <= ry + h):
            return False
        cx = min(max(x, rx + r), rx + w - r)
        cy = min(max(y, ry + r), ry + h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    # convex polygon, either winding
    sides = []
    for (x0, y0), (x1, y1) in zip(g, g[1:] + g[:1]):
        sides.append((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) >= 0)
    return all(sides) or not any(sides)


def svg():
    rgb = lambda c: "#%02x%02x%02x" % c
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (SIZE, SIZE, SIZE, SIZE)]
    for kind, c, g in SHAPES:
        if kind == "circle":
            out.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (*g, rgb(c)))
        elif kind == "ring":
            out.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="%g"/>'
                       % (g[0], g[1], g[2], rgb(c), g[3]))
        elif kind == "rect":
            out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (*g, rgb(c)))
        else:
            pts = " ".join("%g,%g" % p for p in g)
            out.append('<polygon points="%s" fill="%s"/>' % (pts, rgb(c)))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def png(size):
    n = 4  # samples per pixel side, for smooth edges
    k = SIZE / size
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x, y = (px + (sx + 0.5) / n) * k, (py + (sy + 0.5) / n) * k
                    colour = None
                    for kind, c, g in SHAPES:
                        if inside(kind, g, x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 255
            covered = acc[3] // 255
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, acc[3] // (n * n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "primeval.svg"), "w") as f:
    f.write(svg())
for size in PNG_SIZES:
    name = "primeval.png" if size == SIZE else "primeval_%d.png" % size
    with open(os.path.join(here, name), "wb") as f:
        f.write(png(size))
