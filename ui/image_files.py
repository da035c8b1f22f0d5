"""Windows image files of pictures drawn in Python, for the resources of the
comparer and the size scanner: 24-bit bitmaps (.bmp) and icons (.ico) of
32-bit images with their transparency masks.

A picture is any object with width, height and pixels: its rows from top to
bottom, each pixel an (r, g, b) tuple or None where the picture is
transparent."""

import struct

DIALOG_GREY = (194, 194, 194)


def bitmap_info_header(width, height, bits, image_size, pixels_per_metre):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size,
                       pixels_per_metre, pixels_per_metre, 0, 0)


def bmp_bytes(picture, blank=DIALOG_GREY):
    """A bottom-up 24-bit bitmap file.  A bitmap has no transparency: a
    transparent pixel takes the colour blank."""
    row_size = (picture.width * 3 + 3) // 4 * 4
    image = bytearray()
    for row in reversed(picture.pixels):
        line = bytearray()
        for pixel in row:
            r, g, b = pixel or blank
            line += bytes((b, g, r))
        image += line + bytes(row_size - len(line))
    header = bitmap_info_header(picture.width, picture.height, 24, len(image), 2835)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(image), 0, 0, 14 + len(header))
    return file_header + header + bytes(image)


def icon_image(picture):
    """One image of an icon: a 32-bit colour bitmap and its 1-bit mask, whose
    set bits mark the transparent pixels."""
    colour = bytearray()
    mask = bytearray()
    mask_row = (picture.width + 31) // 32 * 4
    for row in reversed(picture.pixels):
        bits = bytearray(mask_row)
        for col, pixel in enumerate(row):
            if pixel is None:
                colour += bytes(4)
                bits[col // 8] |= 0x80 >> (col % 8)
            else:
                r, g, b = pixel
                colour += bytes((b, g, r, 255))
        mask += bits
    # An icon image's height counts the colour bitmap and the mask.
    header = bitmap_info_header(picture.width, picture.height * 2, 32, len(colour) + len(mask), 0)
    return header + bytes(colour) + bytes(mask)


def ico_bytes(pictures):
    """An icon file holding one image of each picture (sizes up to 255)."""
    images = [icon_image(p) for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for p, image in zip(pictures, images):
        out += struct.pack("<BBBBHHII", p.width, p.height, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)
