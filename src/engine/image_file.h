// Picture export and import: 8-bit images to and from PNG and BMP files in 32-bit
// colour, through the game palette. The game's own data never goes through here.
//
// Save writes PNG when the path ends in ".png" (lower case) and is longer than
// that, BMP otherwise. Transparency survives in the file's alpha channel:
// transparent pixels get alpha 0, the darkest shadow (transform 2) black with
// alpha 64. A single-layer picture (the screen) is written opaque. The file is
// written beside the target under a temporary name and renamed over it only once
// complete, so a failed save leaves an existing file as it was.
//
// Load reads 24-bit and 32-bit BMP files back into palette indices (the nearest
// colour of the game palette) and transform values 0, 1 and 2. Anything else,
// including pictures larger than an image may be, is refused and the image is
// left untouched. Failures are reported by the result only.
#pragma once

#include <cstdint>
#include <string>

#include "image.h"

namespace norvane {
    bool Save( const Image & image, const std::string & path );

    // The image drawn over a background of the palette index.
    bool Save( const Image & image, const std::string & path, uint8_t background );

    bool Load( const std::string & path, Image & image );
} // namespace norvane
