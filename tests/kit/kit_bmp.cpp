/*
 * Lays out a whole BMP in memory: file header, info header, the grey palette for 8 bits, then the
 * padded pixel rows. The sizes are computed first, because the headers state the total length and
 * the pixel offset before any pixel is written. Multi-byte fields go through the little-endian
 * helpers, so the result does not depend on the machine's byte order. putLE32 changes a field of
 * finished bytes in place.
 */
#include "kit_bmp.h"

namespace kit {
    namespace {
        void appendLE16( std::vector<uint8_t> & bytes, const uint32_t value )
        {
            bytes.push_back( static_cast<uint8_t>( value ) );
            bytes.push_back( static_cast<uint8_t>( value >> 8 ) );
        }

        void appendLE32( std::vector<uint8_t> & bytes, const uint32_t value )
        {
            appendLE16( bytes, value & 0xFFFF );
            appendLE16( bytes, value >> 16 );
        }
    } // namespace

    void putLE32( std::vector<uint8_t> & bytes, const size_t offset, const uint32_t value )
    {
        // Offsets are checked by at(), so a patch running past the end throws std::out_of_range;
        // the bytes before that point are already changed by then.
        for ( size_t i = 0; i < 4; ++i ) {
            bytes.at( offset + i ) = static_cast<uint8_t>( value >> ( 8 * i ) );
        }
    }

    std::vector<uint8_t> makeBmp( const Bmp & bmp )
    {
        // 32-bit pictures carry a version 4 header, whose masks name the alpha channel.
        const uint32_t infoSize = bmp.bitsPerPixel == 32 ? 108 : 40;
        const uint32_t paletteSize = bmp.bitsPerPixel == 8 ? 256 * 4 : 0;
        // Rows are rounded up to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, ( 72 + 31
        // ) / 32 = 3 words, so 12 bytes, of which 3 are padding.
        const uint32_t rowSize = ( static_cast<uint32_t>( bmp.width ) * bmp.bitsPerPixel + 31 ) / 32 * 4;
        const uint32_t dataSize = rowSize * static_cast<uint32_t>( bmp.height );
        const uint32_t dataOffset = 14 + infoSize + paletteSize;

        std::vector<uint8_t> bytes{ 'B', 'M' };
        appendLE32( bytes, dataOffset + dataSize );
        appendLE32( bytes, 0 );
        appendLE32( bytes, dataOffset );

        appendLE32( bytes, infoSize );
        appendLE32( bytes, static_cast<uint32_t>( bmp.width ) );
        // The negative height is stored as two's complement, so a height of 2 becomes 0xFFFFFFFE.
        appendLE32( bytes, static_cast<uint32_t>( bmp.topDown ? -bmp.height : bmp.height ) );
        appendLE16( bytes, 1 );
        appendLE16( bytes, bmp.bitsPerPixel );
        // Compression 3 announces colour masks, which follow below; 0 means plain uncompressed
        // pixels.
        appendLE32( bytes, bmp.bitsPerPixel == 32 ? 3 : 0 );
        appendLE32( bytes, dataSize );
        appendLE32( bytes, 2835 );
        appendLE32( bytes, 2835 );
        appendLE32( bytes, bmp.bitsPerPixel == 8 ? 256 : 0 );
        appendLE32( bytes, 0 );
        if ( infoSize == 108 ) {
            appendLE32( bytes, bmp.redFirst ? 0x000000FF : 0x00FF0000 );
            appendLE32( bytes, 0x0000FF00 );
            appendLE32( bytes, bmp.redFirst ? 0x00FF0000 : 0x000000FF );
            appendLE32( bytes, 0xFF000000 );
            // Colour space "sRGB", end points and gamma unused.
            appendLE32( bytes, 0x73524742 );
            // The 40 common bytes, 16 of masks and 4 of colour space make 60, and these 48
            // complete the 108 that the header declares.
            bytes.resize( bytes.size() + 48, 0 );
        }

        for ( uint32_t i = 0; i < paletteSize / 4; ++i ) {
            const uint8_t grey = static_cast<uint8_t>( i );
            bytes.insert( bytes.end(), { grey, grey, grey, 0 } );
        }

        for ( int32_t row = 0; row < bmp.height; ++row ) {
            // `pixels` has its top row first, so a bottom-up file of height 3 takes rows 2, 1, 0.
            const int32_t y = bmp.topDown ? row : bmp.height - 1 - row;
            const size_t rowStart = bytes.size();
            for ( int32_t x = 0; x < bmp.width; ++x ) {
                // Too few pixels for width x height throw here; surplus ones are ignored.
                const uint32_t colour = bmp.pixels.at( static_cast<size_t>( y ) * bmp.width + x );
                const uint8_t alpha = static_cast<uint8_t>( colour >> 24 );
                const uint8_t red = static_cast<uint8_t>( colour >> 16 );
                const uint8_t green = static_cast<uint8_t>( colour >> 8 );
                const uint8_t blue = static_cast<uint8_t>( colour );
                if ( bmp.bitsPerPixel == 8 ) {
                    bytes.push_back( blue );
                }
                else if ( bmp.bitsPerPixel == 24 ) {
                    bytes.insert( bytes.end(), { blue, green, red } );
                }
                else if ( bmp.redFirst ) {
                    bytes.insert( bytes.end(), { red, green, blue, alpha } );
                }
                else {
                    bytes.insert( bytes.end(), { blue, green, red, alpha } );
                }
            }
            // Fills the row up to `rowSize`, which the data size in the header counts on.
            bytes.resize( rowStart + rowSize, 0 );
        }
        return bytes;
    }
} // namespace kit
