#!/usr/bin/env python3
# Draws Bitmora's icons and writes them to resources/icons/.
#
# Regenerate with:
#
#     python3 tools/make_icons.py
#
# Only the Python 3 standard library is used, and the output is the same,
# byte for byte, on every run, so the .ico files can be kept in the
# repository and rebuilt whenever this script changes.
#
# Files written:
#   bitmora.ico  program icon: 32x32, 16 colours ("-123" over "1000")
#   number.ico   icon group 103: the same image as bitmora.ico
#   uk.ico       icon group 108: Union Jack, 48/32/24/16 px, 32-bit with alpha
#   ro.ico       icon group 109: blue/yellow/red stripes, 32x22 and 16x11, 24-bit
#   bitmora-192.png, bitmora-512.png
#                the program icon for the page's web app manifest: the 32x32
#                image with each pixel drawn as a 6x6 or 16x16 square
#   bitmora-48.png, bitmora-64.png, bitmora-128.png, bitmora-256.png
#                the program icon for the Linux desktop's icon theme: the
#                same frame, bands and digits drawn at each size, the digits'
#                strokes smooth instead of stepped

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(os.path.dirname(HERE), "resources", "icons")


# ---------------------------------------------------------------------------
# ICO writer
#
# An image is a list of rows, top row first; each pixel is an (r, g, b) or
# (r, g, b, a) tuple, or a palette index for the 4-bit image.

class IconImage:
    def __init__(self, width, height, bpp, pixels, palette=None):
        self.width = width
        self.height = height
        self.bpp = bpp
        self.pixels = pixels
        self.palette = palette
        assert len(pixels) == height
        assert all(len(row) == width for row in pixels)
        if bpp <= 8:
            assert palette is not None and len(palette) == 1 << bpp

    def _transparent(self, x, y):
        p = self.pixels[y][x]
        return self.bpp == 32 and p[3] == 0

    def _xor_row(self, y):
        row = self.pixels[y]
        out = bytearray()
        if self.bpp == 4:
            for x in range(0, self.width, 2):
                hi = row[x]
                lo = row[x + 1] if x + 1 < self.width else 0
                out.append((hi << 4) | lo)
        elif self.bpp == 24:
            for r, g, b in row:
                out += bytes((b, g, r))
        elif self.bpp == 32:
            for r, g, b, a in row:
                # Fully transparent pixels are stored as black.
                if a == 0:
                    r = g = b = 0
                out += bytes((b, g, r, a))
        else:
            raise ValueError("unsupported depth %d" % self.bpp)
        while len(out) % 4:
            out.append(0)
        return bytes(out)

    def _and_row(self, y):
        out = bytearray((self.width + 31) // 32 * 4)
        for x in range(self.width):
            if self._transparent(x, y):
                out[x // 8] |= 0x80 >> (x % 8)
        return bytes(out)

    def data(self):
        xor = b"".join(self._xor_row(y) for y in reversed(range(self.height)))
        mask = b"".join(self._and_row(y) for y in reversed(range(self.height)))
        header = struct.pack(
            "<IiiHHIIiiII",
            40,                  # biSize
            self.width,          # biWidth
            self.height * 2,     # biHeight: colour bitmap + AND mask
            1,                   # biPlanes
            self.bpp,            # biBitCount
            0,                   # biCompression = BI_RGB
            len(xor) + len(mask),  # biSizeImage
            0, 0,                # biXPelsPerMeter, biYPelsPerMeter
            len(self.palette) if self.palette else 0,  # biClrUsed
            0,                   # biClrImportant
        )
        pal = b""
        if self.palette:
            pal = b"".join(bytes((b, g, r, 0)) for r, g, b in self.palette)
        return header + pal + xor + mask


def ico_bytes(images):
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries = b""
    blobs = b""
    for im in images:
        blob = im.data()
        entries += struct.pack(
            "<BBBBHHII",
            im.width % 256,            # 0 means 256
            im.height % 256,
            16 if im.bpp == 4 else 0,  # colour count
            0,                         # reserved
            1,                         # planes
            im.bpp,
            len(blob),
            offset,
        )
        offset += len(blob)
        blobs += blob
    return head + entries + blobs


# ---------------------------------------------------------------------------
# PNG writer: a palette image, 4 bits a pixel, no filter. zlib at a fixed
# level gives the same bytes on every run.

def png_bytes(image, scale):
    assert image.bpp == 4
    size = image.width * scale, image.height * scale

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    rows = bytearray()
    for source in image.pixels:
        row = bytearray([0])  # filter: none
        wide = [index for index in source for _ in range(scale)]
        for x in range(0, len(wide), 2):
            row.append(wide[x] << 4 | wide[x + 1])
        rows += bytes(row) * scale
    header = struct.pack(">IIBBBBB", size[0], size[1], 4, 3, 0, 0, 0)
    palette = b"".join(bytes(colour) for colour in image.palette)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rgb_png_bytes(rows):
    """A truecolour PNG of rows of (r, g, b) tuples, no filter."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter: none
        for colour in row:
            raw += bytes(colour)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write(name, data):
    path = os.path.join(OUT_DIR, name)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote %s (%d bytes)" % (path, len(data)))


# ---------------------------------------------------------------------------
# Program icon: "-123" over "1000"

# The standard 16-colour palette.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, SILVER, GREY, RED, YELLOW, WHITE = 0, 7, 8, 9, 11, 15

# 5x7 pixel font: just what the icon needs.
FONT = {
    "-": ["     ",
          "     ",
          "     ",
          "#####",
          "     ",
          "     ",
          "     "],
    "0": [" ### ",
          "#   #",
          "#   #",
          "#   #",
          "#   #",
          "#   #",
          " ### "],
    "1": ["  #  ",
          " ##  ",
          "  #  ",
          "  #  ",
          "  #  ",
          "  #  ",
          " ### "],
    "2": [" ### ",
          "#   #",
          "    #",
          "   # ",
          "  #  ",
          " #   ",
          "#####"],
    "3": ["#####",
          "   # ",
          "  #  ",
          "   # ",
          "    #",
          "#   #",
          " ### "],
}
GLYPH_W, GLYPH_H, GLYPH_GAP = 5, 7, 1


def text_width(text):
    return len(text) * GLYPH_W + (len(text) - 1) * GLYPH_GAP


def draw_text(pixels, text, left, top, colour):
    x = left
    for ch in text:
        for gy, line in enumerate(FONT[ch]):
            for gx, c in enumerate(line):
                if c == "#":
                    pixels[top + gy][x + gx] = colour
        x += GLYPH_W + GLYPH_GAP


# The program icon's layout in the 32x32 design's pixels: two bands inside
# a light-grey frame (2 px frame, 13 px band, 2 px divider, 13 px band, 2 px
# frame), each with its text centred.
DESIGN_SIZE = 32
FRAME, BAND_H = 2, 13
BANDS = [
    (FRAME, "-123", GREY, YELLOW),
    (FRAME + BAND_H + 2, "1000", WHITE, RED),
]


def text_origin(top, text):
    """Where a band's text starts: its left and top, in design pixels."""
    band_w = DESIGN_SIZE - 2 * FRAME
    return FRAME + (band_w - text_width(text)) // 2, top + (BAND_H - GLYPH_H) // 2


def number_image():
    px = [[SILVER] * DESIGN_SIZE for _ in range(DESIGN_SIZE)]
    for top, text, bg, fg in BANDS:
        for y in range(top, top + BAND_H):
            for x in range(FRAME, DESIGN_SIZE - FRAME):
                px[y][x] = bg
        left, text_top = text_origin(top, text)
        draw_text(px, text, left, text_top, fg)
    return IconImage(DESIGN_SIZE, DESIGN_SIZE, 4, px, VGA16)


# The same digits as strokes for the larger sizes: lines through the centres
# of the 5x7 font's cells, one cell wide with round ends, so the straight
# parts cover the font's cells exactly and its steps become smooth slopes
# and curves. A path is a list of points and arcs (centre, radius 1, from
# and to an angle in degrees, clockwise on screen).

def arc(cx, cy, start, end, steps=12):
    return [(cx + math.cos(math.radians(start + (end - start) * i / steps)),
             cy + math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


STROKES = {
    "-": [[(0.5, 3.5), (4.5, 3.5)]],
    "0": [arc(1.5, 1.5, 180, 270) + arc(3.5, 1.5, 270, 360) + arc(3.5, 5.5, 0, 90)
          + arc(1.5, 5.5, 90, 180) + [(0.5, 1.5)]],
    "1": [[(1.5, 1.5), (2.5, 0.5), (2.5, 6.5)], [(1.5, 6.5), (3.5, 6.5)]],
    "2": [[(0.5, 1.5)] + arc(1.5, 1.5, 180, 270) + arc(3.5, 1.5, 270, 360)
          + [(4.5, 2.5), (0.5, 6.5), (4.5, 6.5)]],
    "3": [[(0.5, 0.5), (4.5, 0.5), (2.5, 2.5), (4.5, 4.5), (4.5, 5.5)]
          + arc(3.5, 5.5, 0, 90) + arc(1.5, 5.5, 90, 180)],
}


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    ex, ey = px - ax - t * dx, py - ay - t * dy
    return math.sqrt(ex * ex + ey * ey)


def mix(bg, fg, cover):
    return tuple(int(b + (f - b) * cover + 0.5) for b, f in zip(bg, fg))


def smooth_number_image(size):
    """The program icon at size x size pixels, as rows of (r, g, b): frame
    and bands on whole pixels, the digits' strokes with their edges shaded
    by how much of each pixel they cover."""
    k = size / DESIGN_SIZE  # image pixels per design pixel

    def edge(v):  # a design pixel's edge, on the nearest whole pixel
        return int(v * k + 0.5)

    rows = [[VGA16[SILVER]] * size for _ in range(size)]
    samples = 8  # per side of a pixel on a stroke's edge
    for top, text, bg, fg in BANDS:
        band = [VGA16[bg]] * (edge(DESIGN_SIZE - FRAME) - edge(FRAME))
        for y in range(edge(top), edge(top + BAND_H)):
            rows[y][edge(FRAME):edge(DESIGN_SIZE - FRAME)] = band
        left, text_top = text_origin(top, text)
        segments = []
        for i, ch in enumerate(text):
            gx = left + i * (GLYPH_W + GLYPH_GAP)
            for path in STROKES[ch]:
                points = [((gx + x) * k, (text_top + y) * k) for x, y in path]
                segments += [a + b for a, b in zip(points, points[1:])]
        half = k / 2.0
        for y in range(int(text_top * k), math.ceil((text_top + GLYPH_H) * k)):
            for x in range(int(left * k), math.ceil((left + text_width(text)) * k)):
                near = [s for s in segments
                        if segment_distance(x + 0.5, y + 0.5, *s) < half + 0.75]
                if not near:
                    continue
                inside = 0
                for j in range(samples):
                    for i in range(samples):
                        sx, sy = x + (i + 0.5) / samples, y + (j + 0.5) / samples
                        if any(segment_distance(sx, sy, *s) <= half for s in near):
                            inside += 1
                rows[y][x] = mix(VGA16[bg], VGA16[fg], inside / (samples * samples))
    return rows


# ---------------------------------------------------------------------------
# Union Jack
#
# Proportions follow the usual construction in units where the flag is
# 30 high: white saltire 6 wide with a red saltire 2 wide beside its centre
# line (counterchanged), white cross 10 wide, red cross 6 wide.  The button
# that shows the flag is 21 x 16 pixels, so the flag is laid out for that
# shape and fills the whole square icon; stretched onto the button it comes
# out undistorted.
#
# Everything is snapped to whole pixels rather than smoothed: in a square
# icon each quarter is square, so the saltire runs at exactly 45 degrees
# and its stripes become clean one-pixel staircases, which stay sharp at
# 16 x 16.

UK_BLUE = (1, 33, 105)
UK_RED = (200, 16, 46)
UK_WHITE = (255, 255, 255)
UK_H = 30.0
UK_W = UK_H * 21.0 / 16.0


def _px(units, units_per_pixel):
    """Flag units to a whole number of pixels (at least one)."""
    return max(1, int(units / units_per_pixel + 0.5))


def uk_image(size):
    assert size % 2 == 0
    half = size // 2
    sx, sy = UK_W / size, UK_H / size     # flag units per pixel

    # Cross half-widths in pixels, measured from the centre of the icon:
    # (red, red + white border) for the upright and for the bar.  The red
    # is rounded towards thinner (a pixel is added only when it would be
    # at least 70% covered): at 16 x 16 that keeps the bar at two rows,
    # matching the upright once the icon is stretched to 21 pixels wide and
    # leaving room for the blue.
    def cross(units_per_pixel):
        red = max(1, int(3 / units_per_pixel + 0.3))
        return red, red + _px(2, units_per_pixel)

    upright = cross(sx)
    bar = cross(sy)

    # Moving one pixel across a 45-degree diagonal shifts the distance from
    # the saltire's centre line by `step` flag units.
    diag = ((UK_W / 2) ** 2 + (UK_H / 2) ** 2) ** 0.5
    step = sx * sy * half / diag
    total = _px(6, step)
    red = _px(2, step)
    narrow = _px(1, step)
    broad = max(1, total - red - narrow)

    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            ox = x + 0.5 - half       # offset from the centre, in pixels
            oy = y + 0.5 - half
            ax, ay = abs(ox), abs(oy)

            # St George's cross, red with a white border.
            if ax < upright[0] or ay < bar[0]:
                row.append(UK_RED + (255,))
                continue
            if ax < upright[1] or ay < bar[1]:
                row.append(UK_WHITE + (255,))
                continue

            # St Andrew's and St Patrick's saltires.  In this quarter the
            # arm runs from the centre towards the corner (cx, cy); take the
            # pixel's signed distance from it, positive on the side reached
            # by turning the arm anticlockwise (as seen on screen).  Putting
            # the red on that side in every quarter gives the counterchange:
            # broad white above the red in the hoist, below it in the fly.
            cx = UK_W / 2 if ox > 0 else -UK_W / 2
            cy = UK_H / 2 if oy > 0 else -UK_H / 2
            d = (ox * sx * cy - oy * sy * cx) / diag
            k = int(round(d / step))  # whole pixels off the centre line
            if 0 <= k < red:
                colour = UK_RED
            elif -broad <= k < red + narrow:
                colour = UK_WHITE
            else:
                colour = UK_BLUE
            row.append(colour + (255,))
        rows.append(row)
    return IconImage(size, size, 32, rows)


# ---------------------------------------------------------------------------
# The flag of Romania: blue, yellow and red stripes, blue at the hoist (left).

RO_RED = (206, 17, 38)
RO_YELLOW = (252, 209, 22)
RO_BLUE = (0, 43, 127)


def stripes_image(width, height):
    third = width // 3
    side = third if width % 3 != 2 else third + 1
    # Keep the outer stripes equal; the middle one takes what is left.
    edges = [side, width - side]
    rows = []
    for _ in range(height):
        row = []
        for x in range(width):
            if x < edges[0]:
                row.append(RO_BLUE)
            elif x < edges[1]:
                row.append(RO_YELLOW)
            else:
                row.append(RO_RED)
        rows.append(row)
    return IconImage(width, height, 24, rows)


# ---------------------------------------------------------------------------

def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    number = ico_bytes([number_image()])
    write("bitmora.ico", number)
    for size in (192, 512):
        write("bitmora-%d.png" % size, png_bytes(number_image(), size // 32))
    for size in (48, 64, 128, 256):
        write("bitmora-%d.png" % size, rgb_png_bytes(smooth_number_image(size)))
    write("number.ico", number)
    write("uk.ico", ico_bytes([uk_image(s) for s in (48, 32, 24, 16)]))
    write("ro.ico", ico_bytes([stripes_image(32, 22), stripes_image(16, 11)]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
