// Small pictures for tests: images built from explicit layers, the layers read
// back as byte vectors, and a guard that puts the game palette back after a test
// changed it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image.h"

namespace kit {
    // A two-layer image of the given layers (row after row); a transform layer that is left empty makes every pixel
    // opaque.
    norvane::Image makeImage( int32_t width, int32_t height, const std::vector<uint8_t> & colours,
                              const std::vector<uint8_t> & transforms = {} );

    // An image of one colour and one transform value.
    norvane::Image makeUniformImage( int32_t width, int32_t height, uint8_t colour, uint8_t transform );

    std::vector<uint8_t> imageLayer( const norvane::Image & image );
    std::vector<uint8_t> transformLayer( const norvane::Image & image );

    // Restores the game palette of the moment the guard was made.
    class GamePaletteGuard
    {
    public:
        GamePaletteGuard();
        GamePaletteGuard( const GamePaletteGuard & ) = delete;
        GamePaletteGuard & operator=( const GamePaletteGuard & ) = delete;
        ~GamePaletteGuard();

    private:
        std::vector<uint8_t> _saved;
    };

    // The plain nearest-colour search over the cycling-free palette entries, one colour at a time: the reference the
    // cached lookups must agree with.
    uint8_t plainNearestColour( const uint8_t * palette, uint8_t red, uint8_t green, uint8_t blue );
} // namespace kit
