#!/usr/bin/env python3
"""Draws the size scanner's own images: the dialog icon (init.ico, 32x32 and
16x16) and the directory chooser's logo (logo.bmp).

    draw_images.py OUTPUT_DIR

The pictures are plain rectangles and a tiny pixel font: a folder with a bar
chart of sizes, and on the logo the word SIZE."""

import os
import struct
import sys

GREY = (192, 192, 192)        # the stock light grey brush behind the logo
FOLDER = (240, 200, 64)
FOLDER_DARK = (176, 128, 24)
OUTLINE = (64, 48, 16)
BAR_COLOURS = [(32, 96, 200), (200, 48, 48), (40, 152, 72)]
BAR_EDGE = (16, 24, 48)
TEXT = (0, 0, 96)

# 5x7 letters, one string per row, "#" is ink.
FONT = {
    "S": ["#####", "#....", "#....", "#####", "....#", "....#", "#####"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}


class Canvas:
    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        self.pixels = [[background for _ in range(width)] for _ in range(height)]

    def fill(self, x, y, w, h, colour):
        for row in range(max(y, 0), min(y + h, self.height)):
            for col in range(max(x, 0), min(x + w, self.width)):
                self.pixels[row][col] = colour

    def frame(self, x, y, w, h, colour):
        self.fill(x, y, w, 1, colour)
        self.fill(x, y + h - 1, w, 1, colour)
        self.fill(x, y, 1, h, colour)
        self.fill(x + w - 1, y, 1, h, colour)

    def box(self, x, y, w, h, inside, edge):
        self.fill(x, y, w, h, inside)
        self.frame(x, y, w, h, edge)

    def text(self, x, y, word, scale, colour):
        for letter in word:
            for row, line in enumerate(FONT[letter]):
                for col, ink in enumerate(line):
                    if ink == "#":
                        self.fill(x + col * scale, y + row * scale, scale, scale, colour)
            x += 6 * scale


def folder_with_bars(c, x, y, w, h):
    """A folder filling (x, y, w, h) with three bars of rising height in front."""
    tab_w, tab_h = w * 2 // 5, max(h // 8, 2)
    c.box(x, y, tab_w, tab_h + 1, FOLDER_DARK, OUTLINE)
    c.box(x, y + tab_h, w, h - tab_h, FOLDER, OUTLINE)
    bars = len(BAR_COLOURS)
    gap = max(w // 16, 1)
    bar_w = (w - 2 * gap - (bars + 1) * gap) // bars
    base = y + h - 2 * gap
    room = h - tab_h - 4 * gap
    for i, colour in enumerate(BAR_COLOURS):
        bar_h = max(room * (i + 1) // bars, 2)
        bx = x + 2 * gap + i * (bar_w + gap)
        c.box(bx, base - bar_h, bar_w, bar_h, colour, BAR_EDGE)


def bmp_bytes(c):
    """A bottom-up 24-bit Windows bitmap file."""
    row_size = (c.width * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(c.pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        image += line + bytes(row_size - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(image), 0, 0, 14 + len(header))
    return file_header + header + bytes(image)


def icon_image(c):
    """One icon image: a 32-bit colour bitmap and its 1-bit transparency mask."""
    colour = bytearray()
    mask = bytearray()
    mask_row = ((c.width + 31) // 32) * 4
    for row in reversed(c.pixels):
        bits = bytearray(mask_row)
        for col, pixel in enumerate(row):
            if pixel is None:
                colour += bytes(4)
                bits[col // 8] |= 0x80 >> (col % 8)
            else:
                r, g, b = pixel
                colour += bytes((b, g, r, 255))
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height * 2, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def ico_bytes(canvases):
    images = [icon_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, image in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.width, c.height, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def icon_canvas(size):
    c = Canvas(size, size)
    folder_with_bars(c, 1, size // 8, size - 2, size - size // 4)
    return c


def logo_canvas():
    c = Canvas(104, 136, GREY)
    folder_with_bars(c, 8, 8, 88, 80)
    c.text(8, 104, "SIZE", 4, TEXT)
    return c


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_images.py OUTPUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "init.ico"), "wb") as f:
        f.write(ico_bytes([icon_canvas(32), icon_canvas(16)]))
    with open(os.path.join(out, "logo.bmp"), "wb") as f:
        f.write(bmp_bytes(logo_canvas()))


if __name__ == "__main__":
    main()
