#!/usr/bin/env python3
"""Draws the size scanner's own images: the dialog icon (init.ico, 32x32 and
16x16) and the directory chooser's logo (logo.bmp).

    draw_images.py OUTPUT_DIR

The pictures are plain rectangles and a tiny pixel font: a folder with a bar
chart of sizes, and on the logo the word SIZE."""

import os
import sys

# The file formats are shared with the comparer's images (ui/).  The
# script runs in the build: it leaves no compiled module in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui"))
from image_files import bmp_bytes, ico_bytes  # noqa: E402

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
