"""Windows image files of pictures drawn in Python, for the resources of the
comparer and the size scanner: 24-bit bitmaps (.bmp), 16-colour bitmaps
(.bmp, for toolbars) and icons (.ico) of 32-bit images with their
transparency masks.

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


# The 16 colours of the standard palette.  A toolbar that loads a 16-colour
# bitmap maps four of them to the user's colours of a button (black, the dark
# and light greys and white), so its light grey is the button's face.
STANDARD_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BUTTON_FACE = (192, 192, 192)


def bmp16_bytes(picture, blank=BUTTON_FACE):
    """A bottom-up 4-bit bitmap file with the standard palette; every pixel
    must be one of its colours (a transparent pixel takes the colour
    blank)."""
    row_size = (picture.width * 4 + 31) // 32 * 4
    image = bytearray()
    for row in reversed(picture.pixels):
        indices = [STANDARD_16.index(pixel or blank) for pixel in row]
        indices += [0] * (row_size * 2 - len(indices))
        image += bytes(indices[i] << 4 | indices[i + 1] for i in range(0, len(indices), 2))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in STANDARD_16)
    header = bitmap_info_header(picture.width, picture.height, 4, len(image), 2835)
    offset = 14 + len(header) + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return file_header + header + palette + bytes(image)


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
