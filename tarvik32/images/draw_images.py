#!/usr/bin/env python3
"""Draws the comparer's icons and bitmaps (our own pictures, plain shapes).

Writes, next to this script:
  tarvik.ico  icon 108 of tarvik32 (dialogs' icon), 32x32 and 16x16
  about.bmp   bitmap 105, the picture of the About box
  logo.bmp    bitmap 108, the logo the directory chooser paints
and ../../launcher/launcher.ico, the launcher's icon IDI_INITEXE.

Run it again after changing a picture; the files it writes are committed.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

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


def bmp_bytes(p):
    row = (p.width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in reversed(range(p.height)):
        line = bytearray()
        for x in range(p.width):
            r, g, b = p.pixels[y][x] or GREY
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, p.width, p.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + bytes(data)


def icon_image(p):
    xor = bytearray()
    for y in reversed(range(p.height)):
        for x in range(p.width):
            c = p.pixels[y][x]
            xor += bytes((c[2], c[1], c[0], 255)) if c else b"\0\0\0\0"
    mask_row = (p.width + 31) // 32 * 4
    mask = bytearray()
    for y in reversed(range(p.height)):
        bits = bytearray(mask_row)
        for x in range(p.width):
            if p.pixels[y][x] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, p.width, p.height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico_bytes(pictures):
    images = [icon_image(p) for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for p, image in zip(pictures, images):
        out += struct.pack("<BBBBHHII", p.width, p.height, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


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


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path))


def main():
    write(os.path.join(HERE, "tarvik.ico"),
          ico_bytes([comparer_picture(32, GREEN), comparer_picture(16, GREEN)]))
    write(os.path.join(HERE, "about.bmp"), bmp_bytes(about_picture()))
    write(os.path.join(HERE, "logo.bmp"), bmp_bytes(logo_picture()))
    write(os.path.join(HERE, "..", "..", "launcher", "launcher.ico"),
          ico_bytes([comparer_picture(32, RED), comparer_picture(16, RED)]))


if __name__ == "__main__":
    main()
