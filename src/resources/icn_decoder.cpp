#include "icn_decoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
    // Instruction bytes of the runs.
    constexpr uint8_t opNextRow = 0x00;
    constexpr uint8_t opEndOfSprite = 0x80;
    constexpr uint8_t opTransform = 0xC0;
    constexpr uint8_t opLongFill = 0xC1;

    // Transform runs name values 2 to 17; only those with a row in the transform table are drawn.
    constexpr uint32_t maxTransformValue = 15;
    constexpr uint8_t transformDrawBit = 0x40;
} // namespace

namespace norvane {
    StreamBase & operator>>( StreamBase & stream, ICNHeader & header )
    {
        header.offsetX = static_cast<int16_t>( stream.getLE16() );
        header.offsetY = static_cast<int16_t>( stream.getLE16() );
        header.width = static_cast<uint16_t>( stream.getLE16() );
        header.height = static_cast<uint16_t>( stream.getLE16() );
        header.type = static_cast<uint8_t>( stream.get8() );
        header.offsetData = stream.getLE32();
        return stream;
    }

    Sprite decodeICNSprite( const uint8_t * data, const uint32_t size, const int32_t width, const int32_t height, const int16_t offsetX,
                            const int16_t offsetY )
    {
        Sprite sprite( width, height, offsetX, offsetY );
        if ( sprite.empty() ) {
            return sprite;
        }
        sprite.reset();
        if ( data == nullptr ) {
            return sprite;
        }

        const size_t stride = static_cast<size_t>( width );
        uint8_t * colours = sprite.image();
        uint8_t * transforms = sprite.transform();
        const uint8_t * p = data;
        const uint8_t * const end = data + size;
        int32_t row = 0;
        // Always within 0 .. width: a run that passes the row's end is clipped there.
        size_t column = 0;

        // The pixels [column, column + count) of the current row, clipped to the row; moves the column past them.
        const auto takeRun = [&column, stride]( const size_t count ) {
            const size_t first = column;
            column = std::min( column + count, stride );
            return column - first;
        };

        while ( p < end ) {
            const uint8_t op = *p++;

            if ( op == opNextRow ) {
                ++row;
                if ( row == height ) {
                    break;
                }
                colours += stride;
                transforms += stride;
                column = 0;
            }
            else if ( op < opEndOfSprite ) {
                // Literal run: a run cut by the end of the data draws the bytes present and ends the sprite.
                const size_t available = std::min<size_t>( op, static_cast<size_t>( end - p ) );
                const size_t first = column;
                const size_t drawn = takeRun( available );
                std::memcpy( colours + first, p, drawn );
                std::memset( transforms + first, 0, drawn );
                if ( available < op ) {
                    break;
                }
                p += op;
            }
            else if ( op == opEndOfSprite ) {
                break;
            }
            else if ( op < opTransform ) {
                takeRun( op - opEndOfSprite );
            }
            else if ( op == opTransform ) {
                if ( p == end ) {
                    break;
                }
                const uint8_t value = *p++;
                size_t count = value & 0x03;
                if ( count == 0 ) {
                    if ( p == end ) {
                        break;
                    }
                    count = *p++;
                }
                const uint32_t transform = ( ( value >> 2 ) & 0x0F ) + 2;
                const size_t first = column;
                const size_t drawn = takeRun( count );
                if ( ( value & transformDrawBit ) != 0 && transform <= maxTransformValue ) {
                    // Colours stay 0: no pixel is reached twice, and reset() made them 0.
                    std::memset( transforms + first, static_cast<int>( transform ), drawn );
                }
            }
            else {
                size_t count = static_cast<size_t>( op - opTransform );
                if ( op == opLongFill ) {
                    if ( end - p < 2 ) {
                        break;
                    }
                    count = *p++;
                }
                else if ( p == end ) {
                    break;
                }
                const uint8_t colour = *p++;
                const size_t first = column;
                const size_t drawn = takeRun( count );
                std::memset( colours + first, colour, drawn );
                std::memset( transforms + first, 0, drawn );
            }
        }

        return sprite;
    }

    ICNSheet decodeICNSheet( const uint8_t * data, const size_t size )
    {
        ICNSheet sheet;
        if ( data == nullptr || size < icnSheetHeaderSize ) {
            sheet.damage = "the entry of " + std::to_string( size ) + " bytes is too short for its count and body size";
            return sheet;
        }

        StreamBuf stream( data, size );
        const uint32_t count = stream.getLE16();
        const uint32_t bodySize = stream.getLE32();
        if ( count == 0 || bodySize == 0 ) {
            return sheet;
        }

        const uint64_t tableEnd = icnSheetHeaderSize + static_cast<uint64_t>( count ) * icnSpriteHeaderSize;
        if ( tableEnd > size ) {
            sheet.damage = "the headers of " + std::to_string( count ) + " sprites need " + std::to_string( tableEnd ) +
                           " bytes, the entry has " + std::to_string( size );
            return sheet;
        }

        std::vector<ICNHeader> headers( count );
        uint64_t sheetPixels = 0;
        for ( ICNHeader & header : headers ) {
            stream >> header;
            if ( isValidImageSize( header.width, header.height ) ) {
                sheetPixels += static_cast<uint64_t>( header.width ) * header.height;
            }
        }
        // Each sprite may be as large as a picture can be, but a whole sheet may not be larger either: a few bytes of
        // headers must not ask for gigabytes.
        if ( sheetPixels > static_cast<uint64_t>( maxImagePixels ) ) {
            sheet.damage = "the sprites of the sheet take " + std::to_string( sheetPixels ) + " pixels, more than any picture may have";
            return sheet;
        }

        uint32_t outsideEntry = 0;
        uint32_t badRange = 0;
        uint32_t oversized = 0;
        const uint64_t bodyEnd = icnSheetHeaderSize + static_cast<uint64_t>( bodySize );
        sheet.sprites.resize( count );

        for ( uint32_t i = 0; i < count; ++i ) {
            const ICNHeader & header = headers[i];
            const uint64_t start = icnSheetHeaderSize + static_cast<uint64_t>( header.offsetData );
            const uint64_t end = ( i + 1 < count ) ? icnSheetHeaderSize + static_cast<uint64_t>( headers[i + 1].offsetData ) : bodyEnd;

            if ( start > size ) {
                ++outsideEntry;
                continue;
            }
            // A sprite's runs are the bytes up to the next sprite's (the body's end for the last). When those bytes are
            // not in the entry, or end before they begin, the sheet is damaged: the sprite stays empty rather than be
            // drawn from bytes that belong to another sprite or to nothing.
            if ( end < start || end > size ) {
                ++badRange;
                continue;
            }
            if ( header.width > 0 && header.height > 0 && !isValidImageSize( header.width, header.height ) ) {
                ++oversized;
                continue;
            }

            const uint32_t length = static_cast<uint32_t>( std::min<uint64_t>( end - start, std::numeric_limits<uint32_t>::max() ) );
            sheet.sprites[i] = decodeICNSprite( data + start, length, header.width, header.height, header.offsetX, header.offsetY );
        }

        const auto report = [&sheet, count]( const uint32_t sprites, const std::string & what ) {
            if ( sprites == 0 ) {
                return;
            }
            if ( !sheet.damage.empty() ) {
                sheet.damage += ", ";
            }
            sheet.damage += std::to_string( sprites ) + " of " + std::to_string( count ) + " sprites " + what;
        };
        report( outsideEntry, "start beyond the entry of " + std::to_string( size ) + " bytes" );
        report( badRange, "have runs that end before they start or beyond the entry of " + std::to_string( size ) + " bytes" );
        report( oversized, "have a size no picture may have" );
        return sheet;
    }
} // namespace norvane
