#!/usr/bin/env python3
"""Draws the company logo and writes it as data/program/data/pelmar.jpg.

The logo is a square picture: a control valve symbol (valve body as a bow tie,
stem and actuator dome) above the wordmark "Pelmar" in a plain geometric
sans-serif whose letters are built from bars, arcs and circles here, so no
font file is needed. Edges are anti-aliased from the exact distance to each
shape.

The picture is written as a baseline JPEG (JFIF, 8-bit, three components
Y Cb Cr without subsampling, the example tables of the JPEG standard, Annex K)
by the small encoder below, so the script needs nothing beyond Python 3.
The output is the same byte for byte on every run.

Run from the repository root:  python3 tools/make_logo.py
"""
import math
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "program" / "data" / "pelmar.jpg"

SIZE = 320          # pixels, width and height
QUALITY = 92        # IJG quality scale, 1..100

NAVY = (27, 58, 107)
ORANGE = (232, 115, 26)
WHITE = (255, 255, 255)

# ---------------------------------------------------------------------------
# Shapes as signed distances in pixels (negative inside), y pointing up.


def rect(x0, y0, x1, y1):
    def d(x, y):
        dx = max(x0 - x, x - x1)
        dy = max(y0 - y, y - y1)
        if dx <= 0 and dy <= 0:
            return max(dx, dy)
        return math.hypot(max(dx, 0), max(dy, 0))
    return d, (x0, y0, x1, y1)


def arc(cx, cy, r, a0, a1, hw):
    """Stroke of half width hw along the circle arc from a0 to a1 degrees, counter-clockwise."""
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (a0, a1)]

    def d(x, y):
        ang = math.degrees(math.atan2(y - cy, x - cx))
        while ang < a0:
            ang += 360
        while ang >= a0 + 360:
            ang -= 360
        if ang <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - hw
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - hw
    return d, (cx - r - hw, cy - r - hw, cx + r + hw, cy + r + hw)


def polygon(points):
    """Convex polygon, points counter-clockwise."""
    edges = []
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        length = math.hypot(bx - ax, by - ay)
        edges.append((ax, ay, bx, by, (by - ay) / length, -(bx - ax) / length))

    def d(x, y):
        outside = max((x - ax) * nx + (y - ay) * ny for ax, ay, bx, by, nx, ny in edges)
        if outside <= 0:
            return outside
        best = float("inf")
        for ax, ay, bx, by, _, _ in edges:
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - t * vx, y - ay - t * vy))
        return best
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def half_disc(cx, cy, r):
    """Upper half of a disc."""
    def d(x, y):
        return max(math.hypot(x - cx, y - cy) - r, cy - y)
    return d, (cx - r, cy, cx + r, cy + r)


# ---------------------------------------------------------------------------
# The wordmark, in units of the x-height (baseline 0, x-height 1).

SW = 0.21           # stroke width
HW = SW / 2
GAP = 0.16          # space between letters


def glyph_P(x):
    cap, r = 1.4, 0.35
    cx, cy = x + SW + 0.15, cap - HW - r
    parts = [("rect", x, 0, x + SW, cap),
             ("rect", x, cap - SW, cx, cap),
             ("rect", x, cy - r - HW, cx, cy - r + HW),
             ("arc", cx, cy, r, -90, 90)]
    return parts, cx + r + HW


def glyph_e(x):
    r = 0.5 - HW
    cx = x + r + HW
    return [("arc", cx, 0.5, r, 0, 325),
            ("rect", cx - r, 0.5 - HW, cx + r, 0.5 + HW)], x + 2 * r + SW


def glyph_l(x):
    return [("rect", x, 0, x + SW, 1.45)], x + SW


def glyph_m(x):
    r = 0.28
    cy = 1 - HW - r
    return [("rect", x, 0, x + SW, 1),
            ("arc", x + HW + r, cy, r, 0, 180),
            ("rect", x + 2 * r, 0, x + 2 * r + SW, cy),
            ("arc", x + HW + 3 * r, cy, r, 0, 180),
            ("rect", x + 4 * r, 0, x + 4 * r + SW, cy)], x + 4 * r + SW


def glyph_a(x):
    r = 0.5 - HW
    cx = x + r + HW
    return [("arc", cx, 0.5, r, 0, 360),
            ("rect", cx + r - HW, 0, cx + r + HW, 1)], x + 2 * r + SW


def glyph_r(x):
    r = 0.3
    return [("rect", x, 0, x + SW, 1),
            ("arc", x + HW + r, 1 - HW - r, r, 60, 180)], x + HW + r + r * 0.5 + HW


def wordmark():
    parts, x = [], 0.0
    for glyph in (glyph_P, glyph_e, glyph_l, glyph_m, glyph_a, glyph_r):
        shapes, x = glyph(x)
        parts += shapes
        x += GAP
    return parts, x - GAP


def logo_shapes():
    shapes = []
    parts, width = wordmark()
    unit = 44.0
    left, base = (SIZE - width * unit) / 2, 48.0
    for kind, *v in parts:
        if kind == "rect":
            x0, y0, x1, y1 = v
            shapes.append((rect(left + x0 * unit, base + y0 * unit, left + x1 * unit, base + y1 * unit), NAVY))
        else:
            cx, cy, r, a0, a1 = v
            shapes.append((arc(left + cx * unit, base + cy * unit, r * unit, a0, a1, HW * unit), NAVY))

    # The valve symbol: body, stem and actuator dome.
    cx, cy, half_w, half_h = SIZE / 2, 178.0, 72.0, 36.0
    shapes.append((polygon([(cx - half_w, cy - half_h), (cx, cy), (cx - half_w, cy + half_h)]), NAVY))
    shapes.append((polygon([(cx + half_w, cy - half_h), (cx + half_w, cy + half_h), (cx, cy)]), NAVY))
    shapes.append((rect(cx - 4.5, cy, cx + 4.5, 242.0), NAVY))
    shapes.append((half_disc(cx, 240.0, 42.0), ORANGE))
    return shapes


def render():
    """Rows of (r, g, b) from the top row down."""
    return render_shapes(logo_shapes(), SIZE, SIZE)


def render_shapes(shapes, width, height):
    """Rows of (r, g, b) from the top row down of (shape, ink) pairs drawn in
    order on white, each edge anti-aliased from its distance."""
    rows = []
    for row in range(height):
        y = height - row - 0.5
        line = []
        for col in range(width):
            x = col + 0.5
            colour = WHITE
            for (dist, (x0, y0, x1, y1)), ink in shapes:
                if x < x0 - 1 or x > x1 + 1 or y < y0 - 1 or y > y1 + 1:
                    continue
                cover = min(1.0, max(0.0, 0.5 - dist(x, y)))
                if cover > 0:
                    colour = tuple(c * (1 - cover) + i * cover for c, i in zip(colour, ink))
            line.append(colour)
        rows.append(line)
    return rows


# ---------------------------------------------------------------------------
# Baseline JPEG encoder.

ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]

LUMA_Q = [
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]

CHROMA_Q = [
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32

# Huffman tables: (number of codes of each length 1..16, symbols).
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], [
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
    0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5,
    0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA])
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], [
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
    0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0,
    0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26,
    0x27, 0x28, 0x29, 0x2A, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
    0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5,
    0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3,
    0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
    0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA])


def scaled_table(table):
    scale = 5000 // QUALITY if QUALITY < 50 else 200 - 2 * QUALITY
    return [min(255, max(1, (q * scale + 50) // 100)) for q in table]


def huffman_codes(table):
    """symbol -> (code, length), by the canonical code assignment of the standard."""
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


COS = [[(math.sqrt(0.125) if u == 0 else 0.5) * math.cos((2 * x + 1) * u * math.pi / 16)
        for x in range(8)] for u in range(8)]


def fdct(block):
    """Two-dimensional DCT of an 8x8 block given row by row (64 values)."""
    rows = [[sum(COS[u][x] * block[r * 8 + x] for x in range(8)) for u in range(8)] for r in range(8)]
    return [sum(COS[v][r] * rows[r][u] for r in range(8)) for v in range(8) for u in range(8)]


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def write(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            self.n -= 8
            byte = (self.acc >> self.n) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)      # byte stuffing
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.write((1 << (8 - self.n)) - 1, 8 - self.n)


def magnitude(value):
    """(size category, additional bits) of a coefficient."""
    size = abs(value).bit_length()
    bits = value if value >= 0 else value + (1 << size) - 1
    return size, bits


def encode_block(writer, coeffs, previous_dc, dc_codes, ac_codes):
    diff = coeffs[0] - previous_dc
    size, bits = magnitude(diff)
    writer.write(*dc_codes[size])
    if size:
        writer.write(bits, size)
    run = 0
    for value in coeffs[1:]:
        if value == 0:
            run += 1
            continue
        while run > 15:
            writer.write(*ac_codes[0xF0])
            run -= 16
        size, bits = magnitude(value)
        writer.write(*ac_codes[(run << 4) | size])
        writer.write(bits, size)
        run = 0
    if run:
        writer.write(*ac_codes[0x00])


def segment(marker, payload):
    return struct.pack(">HH", marker, len(payload) + 2) + payload


def encode_jpeg(rows):
    height, width = len(rows), len(rows[0])
    planes = [[[0.0] * width for _ in range(height)] for _ in range(3)]
    for y, line in enumerate(rows):
        for x, (r, g, b) in enumerate(line):
            planes[0][y][x] = 0.299 * r + 0.587 * g + 0.114 * b
            planes[1][y][x] = -0.168736 * r - 0.331264 * g + 0.5 * b + 128
            planes[2][y][x] = 0.5 * r - 0.418688 * g - 0.081312 * b + 128

    q_tables = [scaled_table(LUMA_Q), scaled_table(CHROMA_Q)]
    dc = [huffman_codes(DC_LUMA), huffman_codes(DC_CHROMA)]
    ac = [huffman_codes(AC_LUMA), huffman_codes(AC_CHROMA)]

    writer = BitWriter()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                t = 0 if c == 0 else 1
                block = [planes[c][min(by + r, height - 1)][min(bx + k, width - 1)] - 128
                         for r in range(8) for k in range(8)]
                coeffs = fdct(block)
                quant = [int(round(coeffs[i] / q_tables[t][i])) for i in range(64)]
                zz = [quant[ZIGZAG[i]] for i in range(64)]
                encode_block(writer, zz, previous[c], dc[t], ac[t])
                previous[c] = zz[0]
    writer.flush()

    out = bytearray(b"\xFF\xD8")
    out += segment(0xFFE0, b"JFIF\x00" + struct.pack(">BBBHHBB", 1, 1, 1, 300, 300, 0, 0))
    for t, table in enumerate(q_tables):
        out += segment(0xFFDB, bytes([t]) + bytes(table[ZIGZAG[i]] for i in range(64)))
    out += segment(0xFFC0, struct.pack(">BHHB", 8, height, width, 3)
                   + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for tc_th, (counts, symbols) in ((0x00, DC_LUMA), (0x10, AC_LUMA), (0x01, DC_CHROMA), (0x11, AC_CHROMA)):
        out += segment(0xFFC4, bytes([tc_th] + counts + symbols))
    out += segment(0xFFDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += writer.out
    out += b"\xFF\xD9"
    return bytes(out)


def main():
    data = encode_jpeg(render())
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_bytes(data)
    print(f"{OUT.relative_to(ROOT)}: {SIZE}x{SIZE}, {len(data)} bytes")


if __name__ == "__main__":
    main()
