#!/usr/bin/env python3
"""Draws the program's 32 x 32 window icon and writes it into
src/resources/program_icon_data.h as zlib data of both pixel layers: 1024
palette indices, then 1024 transform values (0 drawn, 1 transparent), rows top
to bottom.

The icon is a gold-rimmed shield on a transparent ground with a tower on a
dark blue field, in colours of the game palette.

    tools/make_program_icon.py      rewrite the header
"""

import os
import zlib

SIDE = 32

# Palette indices of the game palette.
GOLD_LIGHT = 112
GOLD = 115
GOLD_DARK = 127
FIELD = 71
FIELD_DARK = 75
STONE = 15
STONE_DARK = 20
BLACK = 36


def shield_half_width(y):
    """Half the shield's width on row y: straight sides, then a rounded point."""
    if y < 2 or y > 30:
        return 0
    if y < 18:
        return 13
    # From row 18 the sides close in to the point at row 30.
    return max(1, 13 - (y - 18) * 13 // 12)


def draw():
    image = [0] * (SIDE * SIDE)
    transform = [1] * (SIDE * SIDE)
    for y in range(SIDE):
        half = shield_half_width(y)
        for x in range(SIDE):
            dx = x - 16 if x >= 16 else 15 - x
            if half == 0 or dx >= half:
                continue
            index = y * SIDE + x
            transform[index] = 0
            rim = dx >= half - 2 or y < 4 or shield_half_width(y + 2) <= dx
            if rim:
                image[index] = GOLD_DARK if dx >= half - 1 else (GOLD_LIGHT if x < 16 else GOLD)
            else:
                image[index] = FIELD if (x + y) % 6 else FIELD_DARK
    # The tower: a body with a door and three merlons.
    for y in range(9, 24):
        for x in range(12, 20):
            image[y * SIDE + x] = STONE if x < 18 else STONE_DARK
    for x in (11, 12, 15, 16, 19, 20):
        for y in (7, 8):
            image[y * SIDE + x] = STONE
    for y in range(18, 24):
        for x in range(15, 17):
            image[y * SIDE + x] = BLACK
    return image, transform


def main():
    image, transform = draw()
    data = zlib.compress(bytes(image + transform), 9)
    lines = []
    for start in range(0, len(data), 20):
        lines.append('        ' + ', '.join('0x%02X' % b for b in data[start:start + 20]) + ',')
    header = """// The program's window icon: 32 x 32 palette indices followed by as many transform
// values, rows top to bottom, zlib-compressed. Written by tools/make_program_icon.py;
// change the drawing there and run it again.
#pragma once

#include <cstdint>

namespace norvane {
    // clang-format off
    constexpr uint8_t programIconData[%d] = {
%s
    };
    // clang-format on
} // namespace norvane
""" % (len(data), '\n'.join(lines))
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, 'src', 'resources', 'program_icon_data.h'), 'w') as out:
        out.write(header)


if __name__ == '__main__':
    main()
