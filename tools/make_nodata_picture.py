#!/usr/bin/env python3
"""Draws the picture the program shows when it finds no data set, and writes it
into src/resources/agg_nodata_picture.h as zlib data of 290 x 190 palette
indices, one byte per pixel, rows top to bottom.

The picture is drawn in the colours of the built-in palette that is active
before any data set is read: light lettering on a dark brown ground inside a
gold frame. The lettering is a small 5 x 7 pixel font kept here.

    tools/make_nodata_picture.py                 rewrite the header
    tools/make_nodata_picture.py --png FILE      also write a preview PNG
"""

import argparse
import os
import struct
import sys
import zlib

WIDTH = 290
HEIGHT = 190

# Palette indices of the built-in palette, with their 6-bit colours for the preview.
BLACK = 36
GROUND = 61
GROUND_LIGHT = 60
GROUND_LINE = 59
GOLD_LIGHT = 112
GOLD = 115
GOLD_DARK = 127
CREAM = 37
SAND = 39

PREVIEW_COLOURS = {
    BLACK: (0, 0, 0),
    GROUND: (11, 4, 0),
    GROUND_LIGHT: (13, 5, 0),
    GROUND_LINE: (15, 6, 0),
    GOLD_LIGHT: (59, 53, 20),
    GOLD: (56, 49, 0),
    GOLD_DARK: (26, 15, 0),
    CREAM: (63, 59, 55),
    SAND: (58, 52, 46),
}

# Glyphs of up to 5 columns; rows 0 to 6 stand on the base line, row 7 is the descender.
GLYPHS = {
    ' ': [],
    '!': ['#', '#', '#', '#', '#', '.', '#'],
    '.': ['.', '.', '.', '.', '.', '.', '#'],
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'D': ['####.', '#...#', '#...#', '#...#', '#...#', '#...#', '####.'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'a': ['.....', '.....', '.###.', '....#', '.####', '#...#', '.####'],
    'c': ['.....', '.....', '.###.', '#....', '#....', '#...#', '.###.'],
    'd': ['....#', '....#', '.####', '#...#', '#...#', '#...#', '.####'],
    'e': ['.....', '.....', '.###.', '#...#', '#####', '#....', '.###.'],
    'f': ['..##.', '.#..#', '.#...', '###..', '.#...', '.#...', '.#...'],
    'i': ['..#..', '.....', '.##..', '..#..', '..#..', '..#..', '.###.'],
    'k': ['#....', '#....', '#..#.', '#.#..', '##...', '#.#..', '#..#.'],
    'l': ['.##..', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'n': ['.....', '.....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'o': ['.....', '.....', '.###.', '#...#', '#...#', '#...#', '.###.'],
    'r': ['.....', '.....', '#.##.', '##..#', '#....', '#....', '#....'],
    's': ['.....', '.....', '.####', '#....', '.###.', '....#', '####.'],
    't': ['.#...', '.#...', '###..', '.#...', '.#...', '.#..#', '..##.'],
    'u': ['.....', '.....', '#...#', '#...#', '#...#', '#..##', '.##.#'],
    'y': ['.....', '.....', '#...#', '#...#', '#...#', '.####', '....#', '.###.'],
}

SPACE_ADVANCE = 4


def advance(char):
    rows = GLYPHS[char]
    return len(rows[0]) + 1 if rows else SPACE_ADVANCE


def text_width(text, scale):
    return sum(advance(char) for char in text) * scale - scale  # no gap after the last letter


def draw_text(pixels, text, top, scale, colour, shadow):
    for char in text:
        if char not in GLYPHS:
            sys.exit('no glyph for %r' % char)
    left = (WIDTH - text_width(text, scale)) // 2
    for dx, dy, ink in ((scale, scale, shadow), (0, 0, colour)):
        x = left + dx
        for char in text:
            for row, line in enumerate(GLYPHS[char]):
                for column, cell in enumerate(line):
                    if cell != '#':
                        continue
                    for sy in range(scale):
                        for sx in range(scale):
                            px = x + column * scale + sx
                            py = top + dy + row * scale + sy
                            if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                                pixels[py][px] = ink
            x += advance(char) * scale


def draw_diamond(pixels, cx, cy, radius, colour):
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            if abs(x - cx) + abs(y - cy) <= radius:
                pixels[y][x] = colour


def draw_ground(pixels):
    # A faint lattice of diagonal lines on the dark ground.
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if (x + y) % 14 == 0 or (x - y) % 14 == 0:
                pixels[y][x] = GROUND_LINE
            elif (x + y) % 14 == 7 and (x - y) % 14 == 7:
                pixels[y][x] = GROUND_LIGHT
            else:
                pixels[y][x] = GROUND


def draw_frame(pixels):
    # Rings from the edge inwards: black, dark gold, gold, light gold, gold, dark gold, black,
    # then a thin gold line a few pixels further in.
    rings = [BLACK, GOLD_DARK, GOLD, GOLD_LIGHT, GOLD, GOLD_DARK, BLACK, None, None, None, GOLD_DARK]
    for depth, colour in enumerate(rings):
        if colour is None:
            continue
        for x in range(depth, WIDTH - depth):
            pixels[depth][x] = colour
            pixels[HEIGHT - 1 - depth][x] = colour
        for y in range(depth, HEIGHT - depth):
            pixels[y][depth] = colour
            pixels[y][WIDTH - 1 - depth] = colour

    inner = len(rings) - 1
    for cx, cy in ((inner, inner), (WIDTH - 1 - inner, inner), (inner, HEIGHT - 1 - inner), (WIDTH - 1 - inner, HEIGHT - 1 - inner)):
        draw_diamond(pixels, cx, cy, 5, GOLD_DARK)
        draw_diamond(pixels, cx, cy, 3, GOLD_LIGHT)
        draw_diamond(pixels, cx, cy, 1, GOLD_DARK)


def draw_divider(pixels, y):
    for x in range(60, WIDTH - 60):
        pixels[y][x] = GOLD
        pixels[y + 1][x] = GOLD_DARK
    draw_diamond(pixels, WIDTH // 2, y, 4, GOLD_DARK)
    draw_diamond(pixels, WIDTH // 2, y, 2, GOLD_LIGHT)
    for cx in (60, WIDTH - 61):
        draw_diamond(pixels, cx, y, 2, GOLD)


def draw_picture():
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]
    draw_ground(pixels)
    draw_frame(pixels)
    draw_text(pixels, 'Error!', 28, 3, GOLD_LIGHT, BLACK)
    draw_divider(pixels, 62)
    draw_text(pixels, 'Data files not found!', 80, 2, CREAM, BLACK)
    draw_text(pixels, 'Please see README file.', 118, 1, SAND, BLACK)
    draw_text(pixels, 'Press any key to continue...', 146, 1, SAND, BLACK)
    return bytes(index for row in pixels for index in row)


def write_header(path, packed):
    lines = [
        '// The picture shown when no data set is found: 290 x 190 palette indices of the',
        '// built-in palette, one byte per pixel, rows top to bottom, zlib-compressed.',
        '// Written by tools/make_nodata_picture.py; change the drawing there and run it again.',
        '#pragma once',
        '',
        '#include <cstdint>',
        '',
        'namespace AGG {',
        '    constexpr int32_t noDataPictureWidth = %d;' % WIDTH,
        '    constexpr int32_t noDataPictureHeight = %d;' % HEIGHT,
        '',
        '    // clang-format off',
        '    constexpr uint8_t noDataPicture[%d] = {' % len(packed),
    ]
    for start in range(0, len(packed), 20):
        lines.append('        ' + ', '.join('0x%02X' % b for b in packed[start:start + 20]) + ',')
    lines += ['    };', '    // clang-format on', '} // namespace AGG', '']
    with open(path, 'w') as out:
        out.write('\n'.join(lines))


def write_png(path, raw):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    palette = bytearray(768)
    for index, (r, g, b) in PREVIEW_COLOURS.items():
        palette[3 * index:3 * index + 3] = bytes((r * 4, g * 4, b * 4))
    rows = b''.join(b'\0' + raw[y * WIDTH:(y + 1) * WIDTH] for y in range(HEIGHT))
    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', WIDTH, HEIGHT, 8, 3, 0, 0, 0))
    png += chunk(b'PLTE', bytes(palette))
    png += chunk(b'IDAT', zlib.compress(rows, 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as out:
        out.write(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--png', help='also write a preview PNG here')
    args = parser.parse_args()

    raw = draw_picture()
    assert len(raw) == WIDTH * HEIGHT
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'resources', 'agg_nodata_picture.h')
    write_header(os.path.normpath(header), zlib.compress(raw, 9))
    if args.png:
        write_png(args.png, raw)


if __name__ == '__main__':
    main()
