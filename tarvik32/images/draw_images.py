#!/usr/bin/env python3
"""Draws the comparer's icons and bitmaps (our own pictures, plain shapes).

Writes, next to this script:
  tarvik.ico  icon 108 of tarvik32 (dialogs' icon), 32x32 and 16x16
  about.bmp   bitmap 105, the picture of the About box
  logo.bmp    bitmap 108, the logo the directory chooser paints
  button.bmp  bitmap 110, File Manager's toolbar button (16 x 15, 16 colours)
and ../../launcher/launcher.ico, the launcher's icon IDI_INITEXE.

Run it again after changing a picture; the files it writes are committed.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The file formats are shared with the size scanner's images (ui/).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui"))
from image_files import STANDARD_16, bmp16_bytes, bmp_bytes, ico_bytes  # noqa: E402

GREY = (194, 194, 194)
YELLOW = (240, 200, 64)
DARK_YELLOW = (176, 136, 24)
BLUE = (72, 136, 216)
DARK_BLUE = (32, 80, 160)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREEN = (40, 160, 72)
RED = (200, 48, 48)


class Picture:
    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]  # None: transparent

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.pixels[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0, colour)
        self.rect(x0, y1, x1, y1, colour)
        self.rect(x0, y0, x0, y1, colour)
        self.rect(x1, y0, x1, y1, colour)

    def disc(self, cx, cy, r, colour, ring=None):
        for y in range(self.height):
            for x in range(self.width):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r:
                    self.pixels[y][x] = colour
                if ring and r * r - 2 * r <= d <= r * r:
                    self.pixels[y][x] = ring


def folder(p, x, y, w, h, face, edge):
    """A folder: a tab on the upper left and a body."""
    tab_w, tab_h = max(3, w // 3), max(2, h // 6)
    p.rect(x, y, x + tab_w, y + tab_h, edge)
    p.rect(x, y + tab_h, x + w, y + h, face)
    p.frame(x, y + tab_h, x + w, y + h, edge)


def arrows(p, x0, x1, y, colour, size):
    """A double arrow between two folders: a bar with a head at each end."""
    p.rect(x0, y - size // 4, x1, y + size // 4, colour)
    for i in range(size // 2 + 1):
        p.rect(x0 + i, y - (size // 2 - i), x0 + i, y + (size // 2 - i), colour)
        p.rect(x1 - i, y - (size // 2 - i), x1 - i, y + (size // 2 - i), colour)


def comparer_picture(n, middle):
    p = Picture(n, n)
    s = n / 32.0
    folder(p, int(1 * s), int(7 * s), int(12 * s), int(17 * s), YELLOW, DARK_YELLOW)
    folder(p, int(19 * s), int(7 * s), int(12 * s), int(17 * s), BLUE, DARK_BLUE)
    arrows(p, int(12 * s), int(19 * s), int(17 * s), middle, max(4, int(6 * s)))
    return p


def about_picture():
    p = Picture(64, 64, GREY)
    p.rect(0, 0, 63, 63, WHITE)
    p.frame(0, 0, 63, 63, DARK_BLUE)
    folder(p, 5, 14, 22, 30, YELLOW, DARK_YELLOW)
    folder(p, 37, 14, 22, 30, BLUE, DARK_BLUE)
    arrows(p, 24, 40, 32, GREEN, 10)
    p.rect(8, 52, 55, 55, DARK_BLUE)
    return p


def logo_picture():
    p = Picture(96, 72, GREY)
    folder(p, 4, 10, 34, 40, YELLOW, DARK_YELLOW)
    folder(p, 56, 10, 34, 40, BLUE, DARK_BLUE)
    arrows(p, 36, 58, 34, GREEN, 12)
    p.disc(48, 58, 9, WHITE, ring=BLACK)
    p.rect(55, 64, 60, 69, BLACK)
    return p


def button_picture():
    """The two folders and the arrows once more, small enough for a toolbar
    button; in the standard colours only, on the button's face (None)."""
    yellow, olive, blue, navy, green = (STANDARD_16[i] for i in (11, 3, 12, 4, 2))
    p = Picture(16, 15)
    folder(p, 0, 0, 6, 7, yellow, olive)
    folder(p, 9, 0, 6, 7, blue, navy)
    arrows(p, 1, 14, 11, green, 6)
    return p


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path))


def main():
    write(os.path.join(HERE, "tarvik.ico"),
          ico_bytes([comparer_picture(32, GREEN), comparer_picture(16, GREEN)]))
    write(os.path.join(HERE, "about.bmp"), bmp_bytes(about_picture()))
    write(os.path.join(HERE, "logo.bmp"), bmp_bytes(logo_picture()))
    write(os.path.join(HERE, "button.bmp"), bmp16_bytes(button_picture()))
    write(os.path.join(HERE, "..", "..", "launcher", "launcher.ico"),
          ico_bytes([comparer_picture(32, RED), comparer_picture(16, RED)]))


if __name__ == "__main__":
    main()
