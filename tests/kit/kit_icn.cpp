/*
 * Encodes pictures as sprite runs and packs them into sheets, sound or damaged. IcnRuns appends
 * single instructions; encodeRow chooses among them for one row of pixels, and encodeIcnSprite
 * joins the rows. icnSheet then writes a 6-byte header, a table of 13-byte sprite headers and the
 * runs, with offsets and body size counted from byte 6. The damaged sheets start from the same
 * writer and either override its fields, replace runs or edit the finished bytes.
 */
#include "kit_icn.h"

#include <algorithm>
#include <random>

#include "kit_bytes.h"

namespace {
    // Six bytes are a 16-bit count and a 32-bit body size; thirteen are four 16-bit fields, a type
    // byte and a 32-bit offset.
    constexpr size_t sheetHeaderSize = 6;
    constexpr size_t spriteHeaderSize = 13;
    // The limits follow from the instruction bytes: a literal ends at 0x7F, a skip at 0x80 + 63 =
    // 0xBF, a short fill at 0xC0 + 63 = 0xFF, and a separate count byte holds 255.
    constexpr size_t maxLiteral = 127;
    constexpr size_t maxSkip = 63;
    constexpr size_t maxShortFill = 63;
    constexpr size_t maxCount = 255;

    // The pixels from x on that have the same transform value (and, when opaque, the same colour), up to `limit`.
    size_t runLength( const uint8_t * colours, const uint8_t * transforms, const size_t x, const size_t width, const size_t limit )
    {
        // The pixel at x counts itself, so x must lie inside the row. Opaque colours 9 9 5 give 2
        // from the first pixel; under a shared nonzero transform the colours are not compared.
        size_t length = 1;
        while ( x + length < width && length < limit && transforms[x + length] == transforms[x] &&
                ( transforms[x] != 0 || colours[x + length] == colours[x] ) ) {
            ++length;
        }
        return length;
    }

    void encodeRow( kit::IcnRuns & runs, const uint8_t * colours, const uint8_t * transforms, const size_t width )
    {
        // Transparent pixels at the row's end need no instruction: the next row starts anyway.
        size_t used = width;
        // Transform 1 and values above 15 both count as transparent. A row of nothing else leaves
        // `used` at 0 and writes no instruction.
        while ( used > 0 && ( transforms[used - 1] == 1 || transforms[used - 1] > 15 ) ) {
            --used;
        }

        size_t x = 0;
        while ( x < used ) {
            const uint8_t transform = transforms[x];
            if ( transform == 1 || transform > 15 ) {
                size_t length = 1;
                // A gap longer than 63 is finished by the next pass: 100 pixels become skips of 63
                // and 37.
                while ( x + length < used && length < maxSkip && ( transforms[x + length] == 1 || transforms[x + length] > 15 ) ) {
                    ++length;
                }
                runs.skip( static_cast<uint8_t>( length ) );
                x += length;
                continue;
            }
            // Only the values 2 to 15 reach this branch, since the one above took 1 and everything
            // over 15.
            if ( transform > 1 ) {
                const size_t length = runLength( colours, transforms, x, used, maxCount );
                runs.transform( static_cast<uint8_t>( length ), transform );
                x += length;
                continue;
            }

            // From here the pixel is opaque. A run of 300 equal colours becomes a long fill of
            // 255, then a short fill of 45.
            const size_t repeated = runLength( colours, transforms, x, used, maxCount );
            if ( repeated > maxShortFill ) {
                runs.longFill( static_cast<uint8_t>( repeated ), colours[x] );
                x += repeated;
                continue;
            }
            // The lower bound is needed: a short fill of 1 would be written as 0xC1, the byte that
            // starts a long fill.
            if ( repeated >= 2 ) {
                runs.shortFill( static_cast<uint8_t>( repeated ), colours[x] );
                x += repeated;
                continue;
            }

            // A literal ends before two equal opaque pixels, which a fill codes shorter.
            std::vector<uint8_t> literal;
            while ( x < used && transforms[x] == 0 && literal.size() < maxLiteral ) {
                // Looking two pixels ahead is enough to find a fill. The first pixel is known to
                // have no equal neighbour, so the literal takes at least one colour; an empty one
                // would write 0x00, the next-row byte.
                if ( !literal.empty() && runLength( colours, transforms, x, used, 2 ) == 2 ) {
                    break;
                }
                literal.push_back( colours[x] );
                ++x;
            }
            runs.literal( literal );
        }
    }

} // namespace

namespace kit {
    IcnRuns & IcnRuns::literal( const std::vector<uint8_t> & colours )
    {
        // The length is itself the instruction byte, so it must be 1 to 127: with 128 colours it
        // would read as 0x80, the end byte.
        _bytes.push_back( static_cast<uint8_t>( colours.size() ) );
        _bytes.insert( _bytes.end(), colours.begin(), colours.end() );
        return *this;
    }

    IcnRuns & IcnRuns::skip( const uint8_t count )
    {
        // A count of 0 gives the end byte 0x80, and 64 gives 0xC0, which starts a transform.
        _bytes.push_back( static_cast<uint8_t>( 0x80 + count ) );
        return *this;
    }

    IcnRuns & IcnRuns::shortFill( const uint8_t count, const uint8_t colour )
    {
        // Counts 0 and 1 land on 0xC0 and 0xC1, which are other instructions; 9 gives 0xC9.
        _bytes.push_back( static_cast<uint8_t>( 0xC0 + count ) );
        _bytes.push_back( colour );
        return *this;
    }

    IcnRuns & IcnRuns::longFill( const uint8_t count, const uint8_t colour )
    {
        _bytes.push_back( 0xC1 );
        _bytes.push_back( count );
        _bytes.push_back( colour );
        return *this;
    }

    IcnRuns & IcnRuns::transform( const uint8_t count, const uint8_t value, const bool draw )
    {
        // The operand's two low bits hold counts 1 to 3. Left at 0, they tell that a count byte
        // follows, which is also how a count of 0 is written.
        const bool countInOperand = count >= 1 && count <= 3;
        // The value sits in bits 2 to 5, less 2. Count 2 of value 5 gives 3 << 2 = 0x0C, with the
        // draw bit 0x4C, with the count 0x4E, so the bytes are C0 4E. Count 250 of value 3 gives
        // C0 44 FA.
        uint8_t operand = static_cast<uint8_t>( ( ( value - 2 ) & 0x0F ) << 2 );
        if ( draw ) {
            operand |= 0x40;
        }
        if ( countInOperand ) {
            operand |= count;
        }
        _bytes.push_back( 0xC0 );
        _bytes.push_back( operand );
        if ( !countInOperand ) {
            _bytes.push_back( count );
        }
        return *this;
    }

    IcnRuns & IcnRuns::transformOperand( const uint8_t operand )
    {
        // When the operand's two low bits are 0, the caller adds the count byte with raw if the
        // sheet is to have one.
        _bytes.push_back( 0xC0 );
        _bytes.push_back( operand );
        return *this;
    }

    IcnRuns & IcnRuns::nextRow()
    {
        _bytes.push_back( 0x00 );
        return *this;
    }

    IcnRuns & IcnRuns::end()
    {
        _bytes.push_back( 0x80 );
        return *this;
    }

    IcnRuns & IcnRuns::raw( const std::vector<uint8_t> & bytes )
    {
        _bytes.insert( _bytes.end(), bytes.begin(), bytes.end() );
        return *this;
    }

    std::vector<uint8_t> encodeIcnSprite( const norvane::Image & image )
    {
        IcnRuns runs;
        // An empty picture still gets its end byte, so its runs are never empty.
        if ( image.empty() ) {
            return runs.end().bytes();
        }
        const size_t width = static_cast<size_t>( image.width() );
        for ( int32_t y = 0; y < image.height(); ++y ) {
            // Both layers are stored row by row with the same width, so one offset serves both.
            const size_t offset = width * static_cast<size_t>( y );
            encodeRow( runs, image.image() + offset, image.transform() + offset, width );
            if ( y + 1 < image.height() ) {
                runs.nextRow();
            }
        }
        return runs.end().bytes();
    }

    IcnSprite icnSprite( const norvane::Sprite & sprite )
    {
        // Position and size are narrowed to the 16 bits of the header. The empty last field leaves
        // the data offset for icnSheet to work out.
        return { static_cast<int16_t>( sprite.x() ),
                 static_cast<int16_t>( sprite.y() ),
                 static_cast<uint16_t>( sprite.width() ),
                 static_cast<uint16_t>( sprite.height() ),
                 0,
                 encodeIcnSprite( sprite ),
                 {} };
    }

    std::vector<uint8_t> icnSheet( const std::vector<IcnSprite> & sprites, const IcnSheetOptions & options )
    {
        std::vector<uint8_t> bytes;
        appendLE16( bytes, options.count.value_or( static_cast<uint16_t>( sprites.size() ) ) );
        // Holds the place of the body size, which is filled in once all runs are written.
        appendLE32( bytes, 0 );

        // Offsets count from byte 6, so the first runs start right after the table: at 26 for two
        // sprites.
        uint32_t offset = static_cast<uint32_t>( spriteHeaderSize * sprites.size() );
        for ( const IcnSprite & sprite : sprites ) {
            // The cast keeps the two's complement bits: an offset of -2 is written as FE FF.
            appendLE16( bytes, static_cast<uint16_t>( sprite.x ) );
            appendLE16( bytes, static_cast<uint16_t>( sprite.y ) );
            appendLE16( bytes, sprite.width );
            appendLE16( bytes, sprite.height );
            bytes.push_back( sprite.type );
            appendLE32( bytes, sprite.dataOffset.value_or( offset ) );
            // Advances by the runs really stored, even when this sprite's header names another
            // offset, so later sprites keep true ones.
            offset += static_cast<uint32_t>( sprite.runs.size() );
        }
        for ( const IcnSprite & sprite : sprites ) {
            bytes.insert( bytes.end(), sprite.runs.begin(), sprite.runs.end() );
        }

        putLE32( bytes, 2, options.bodySize.value_or( static_cast<uint32_t>( bytes.size() - sheetHeaderSize ) ) );
        return bytes;
    }

    std::vector<uint8_t> icnSheetOf( const std::vector<norvane::Sprite> & sprites )
    {
        std::vector<IcnSprite> coded;
        coded.reserve( sprites.size() );
        for ( const norvane::Sprite & sprite : sprites ) {
            coded.push_back( icnSprite( sprite ) );
        }
        return icnSheet( coded );
    }

    norvane::Sprite icnSamplePicture( const int32_t width, const int32_t height, const uint32_t seed )
    {
        norvane::Sprite picture( width, height );
        if ( picture.empty() ) {
            return picture;
        }
        // The gap cases below write nothing and rely on the picture being transparent from here
        // on.
        picture.reset();

        // The standard fixes this generator's sequence, and plain remainders keep the picture the
        // same on every library. Adding or moving a draw changes everything drawn after it.
        std::mt19937 random( seed );
        const size_t stride = static_cast<size_t>( width );
        for ( int32_t y = 0; y < height; ++y ) {
            uint8_t * colours = picture.image() + stride * static_cast<size_t>( y );
            uint8_t * transforms = picture.transform() + stride * static_cast<size_t>( y );
            // Every fourth row ends in a transparent tail.
            const size_t rowEnd = ( y % 4 == 3 ) ? stride - std::min<size_t>( stride, 1 + random() % 90 ) : stride;

            size_t x = 0;
            while ( x < rowEnd ) {
                // Even kinds may run to 300 pixels and odd ones to 12, so colour runs and gaps
                // come in both lengths, while shadows use the long range and noise the short one.
                const uint32_t kind = random() % 6;
                // Long runs reach past the longest short fill and skip, and past the largest count byte.
                const size_t length = std::min<size_t>( rowEnd - x, 1 + random() % ( ( kind % 2 == 0 ) ? 300 : 12 ) );
                for ( size_t i = x; i < x + length; ++i ) {
                    switch ( kind ) {
                        case 0:
                        case 1:
                            // Single-colour run.
                            colours[i] = static_cast<uint8_t>( 10 + y % 200 );
                            transforms[i] = 0;
                            break;
                        case 2:
                        case 3:
                            // Gap.
                            break;
                        // The value depends on the run's start, not on i, so it is constant along
                        // the run: x = 20 in row 3 gives 2 + 23 % 14 = 11. The range is 2 to 15.
                        case 4:
                            // Shadow.
                            transforms[i] = static_cast<uint8_t>( 2 + ( x + static_cast<size_t>( y ) ) % 14 );
                            break;
                        default:
                            // Noise.
                            colours[i] = static_cast<uint8_t>( random() );
                            transforms[i] = 0;
                            break;
                    }
                }
                x += length;
            }
        }
        return picture;
    }

    std::vector<IcnSprite> icnSmallSprites()
    {
        // Nine bytes: 04 01 02 03 04, 00, C4 09, 80.
        IcnSprite first{ 1, -2, 4, 2, 0, IcnRuns().literal( { 1, 2, 3, 4 } ).nextRow().shortFill( 4, 9 ).end().bytes(), {} };
        // Seven bytes: 81, C0 4E, 00, 01 07, 80. The end byte comes in row 1, so row 2 has no
        // instruction at all.
        IcnSprite second{ 0, 0, 3, 3, 0, IcnRuns().skip( 1 ).transform( 2, 5 ).nextRow().literal( { 7 } ).end().bytes(), {} };
        return { first, second };
    }

    std::vector<uint8_t> damagedIcnSheet( const IcnDamage damage )
    {
        // Undamaged, these two make a sheet of 6 + 26 + 9 + 7 = 48 bytes with a body size of 42.
        std::vector<IcnSprite> sprites = icnSmallSprites();
        switch ( damage ) {
            case IcnDamage::ShortEntry: {
                std::vector<uint8_t> bytes = icnSheet( sprites );
                bytes.resize( 5 );
                return bytes;
            }
            case IcnDamage::HeaderTableCut: {
                std::vector<uint8_t> bytes = icnSheet( sprites, { 3, {} } );
                // Keeps 24 bytes: the sheet header, one whole sprite header and 5 bytes of the
                // next.
                bytes.resize( sheetHeaderSize + spriteHeaderSize + 5 );
                return bytes;
            }
            case IcnDamage::RunsBeyondEntry:
                sprites[1].dataOffset = 0x7FFFFFF0;
                return icnSheet( sprites );
            case IcnDamage::BodyBeyondEntry: {
                const std::vector<uint8_t> plain = icnSheet( sprites );
                return icnSheet( sprites, { {}, static_cast<uint32_t>( plain.size() - sheetHeaderSize + 1000 ) } );
            }
            case IcnDamage::BodyBeforeLastSprite: {
                const std::vector<uint8_t> plain = icnSheet( sprites );
                // The second header starts at byte 19 and its offset field 9 bytes later, at 28.
                // It holds 26 + 9 = 35, so the body size becomes 34.
                return icnSheet( sprites, { {}, getLE32( plain, sheetHeaderSize + spriteHeaderSize + 9 ) - 1 } );
            }
            case IcnDamage::OffsetsDescending: {
                // The runs of sprite 1 written first, sprite 0's after them.
                const uint32_t tableSize = static_cast<uint32_t>( spriteHeaderSize * sprites.size() );
                std::vector<IcnSprite> swapped = { sprites[1], sprites[0] };
                std::vector<uint8_t> bytes = icnSheet( swapped );
                // Swap the headers back while keeping each sprite's own runs.
                IcnSprite first = sprites[0];
                IcnSprite second = sprites[1];
                // With sprite 1's seven bytes stored first, sprite 0's runs start at 26 + 7 = 33.
                first.dataOffset = tableSize + static_cast<uint32_t>( sprites[1].runs.size() );
                second.dataOffset = tableSize;
                // Without runs the second sheet is only headers, so the copy below replaces
                // exactly the 26-byte table and leaves the stored runs alone.
                first.runs.clear();
                second.runs.clear();
                std::vector<uint8_t> headers = icnSheet( { first, second } );
                std::copy( headers.begin() + 6, headers.end(), bytes.begin() + 6 );
                return bytes;
            }
            case IcnDamage::HugeSprite:
                // Only the header changes; the runs still describe the 4 x 2 picture.
                sprites[0].width = 65535;
                sprites[0].height = 65535;
                return icnSheet( sprites );
            case IcnDamage::HugeSheet: {
                const IcnSprite huge{ 0, 0, 16384, 4096, 0, IcnRuns().end().bytes(), {} };
                // Each sprite's runs are a lone end byte, so the sheet takes only 6 + 300 * 14 =
                // 4206 bytes.
                return icnSheet( std::vector<IcnSprite>( 300, huge ) );
            }
            case IcnDamage::RunsCutInOperand:
                // The long fill has its count but no colour. Runs lie back to back, so sprite 1's
                // first byte, 0x81, stands where the colour is due.
                sprites[0].runs = IcnRuns().literal( { 1, 2, 3 } ).raw( { 0xC1, 4 } ).bytes();
                // The literal announces five colours and the entry ends after two.
                sprites[1].runs = IcnRuns().skip( 1 ).raw( { 5, 6, 7 } ).bytes();
                return icnSheet( sprites );
            case IcnDamage::RunsPastSprite:
                // The sprite is 4 x 2, so the literal of 6 already passes its first row, and the
                // second nextRow leaves its last one.
                sprites[0].runs = IcnRuns()
                                      .literal( { 1, 2, 3, 4, 5, 6 } )
                                      .longFill( 200, 9 )
                                      .nextRow()
                                      .transform( 250, 3 )
                                      .nextRow()
                                      .shortFill( 9, 4 )
                                      .end()
                                      .bytes();
                // The skips add up to 126 pixels in a row of 3, and four nextRow calls put the
                // last literal at row 4 of a sprite with rows 0 to 2.
                sprites[1].runs = IcnRuns()
                                      .skip( 63 )
                                      .skip( 63 )
                                      .literal( { 8 } )
                                      .nextRow()
                                      .nextRow()
                                      .nextRow()
                                      .nextRow()
                                      .literal( { 9, 9 } )
                                      .end()
                                      .bytes();
                return icnSheet( sprites );
        }
        // Every enumerator returns inside the switch; this serves a value outside the enumeration.
        return {};
    }
} // namespace kit
