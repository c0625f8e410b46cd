/*
 * Converts between byte vectors and two-layer images, keeps a copy of the game palette for a
 * scope, and searches a palette for the nearest colour. Uniform images are built through
 * makeImage, so its size checks cover them too. The layer readers return the bytes in the order
 * makeImage takes them, so a picture can go in and come back unchanged.
 */
#include "kit_image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "pal.h"

namespace kit {
    norvane::Image makeImage( const int32_t width, const int32_t height, const std::vector<uint8_t> & colours,
                              const std::vector<uint8_t> & transforms )
    {
        norvane::Image image( width, height );
        const size_t size = static_cast<size_t>( width ) * static_cast<size_t>( height );
        // The empty test is needed on its own: a 0 x 0 image with empty vectors would pass the
        // size comparisons, as 0 equals 0.
        if ( image.empty() || colours.size() != size || ( !transforms.empty() && transforms.size() != size ) ) {
            throw std::invalid_argument( "layers do not match the image size" );
        }
        std::memcpy( image.image(), colours.data(), size );
        if ( transforms.empty() ) {
            std::memset( image.transform(), 0, size );
        }
        else {
            std::memcpy( image.transform(), transforms.data(), size );
        }
        return image;
    }

    norvane::Image makeUniformImage( const int32_t width, const int32_t height, const uint8_t colour, const uint8_t transform )
    {
        const size_t size = static_cast<size_t>( width ) * static_cast<size_t>( height );
        return makeImage( width, height, std::vector<uint8_t>( size, colour ), std::vector<uint8_t>( size, transform ) );
    }

    std::vector<uint8_t> imageLayer( const norvane::Image & image )
    {
        // An empty image yields an empty vector before its layer pointer is asked for.
        if ( image.empty() ) {
            return {};
        }
        const uint8_t * data = image.image();
        return { data, data + static_cast<size_t>( image.width() ) * static_cast<size_t>( image.height() ) };
    }

    std::vector<uint8_t> transformLayer( const norvane::Image & image )
    {
        if ( image.empty() ) {
            return {};
        }
        const uint8_t * data = image.transform();
        return { data, data + static_cast<size_t>( image.width() ) * static_cast<size_t>( image.height() ) };
    }

    // Copies 768 bytes, 256 colours of three parts, so later palette changes do not reach the
    // saved one. Nested guards unwind in reverse order, which leaves the outermost guard's palette
    // in place.
    GamePaletteGuard::GamePaletteGuard() : _saved( norvane::getGamePalette(), norvane::getGamePalette() + 768 ) {}

    GamePaletteGuard::~GamePaletteGuard()
    {
        norvane::setGamePalette( _saved );
    }

    uint8_t plainNearestColour( const uint8_t * palette, const uint8_t red, const uint8_t green, const uint8_t blue )
    {
        // The greatest squared distance between two colours of 8-bit parts, 3 x 255 x 255.
        int32_t bestDistance = 195075;
        uint8_t best = 0;
        for ( const uint8_t candidate : PAL::GetPalette( PAL::PaletteType::NO_CYCLE ) ) {
            const int32_t dr = palette[3 * candidate] - red;
            const int32_t dg = palette[3 * candidate + 1] - green;
            const int32_t db = palette[3 * candidate + 2] - blue;
            const int32_t distance = dr * dr + dg * dg + db * db;
            // The strict comparison gives a tie to the candidate that comes earlier in the table,
            // so the table's order is part of the result.
            if ( distance < bestDistance ) {
                bestDistance = distance;
                best = candidate;
            }
        }
        return best;
    }
} // namespace kit
