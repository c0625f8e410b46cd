/*
 * Turns an Mp2Header value into the opening bytes of a map file. mp2Header starts from a zeroed
 * buffer of the full header size and writes the fields at their fixed offsets, so the gaps between
 * them stay 0. Values go in unchecked, which lets a caller state a damaged header. setColors fills
 * the three colour rows and has to run before mp2Header for them to reach the bytes.
 */
#include "kit_mp2_header.h"

#include <algorithm>

#include "kit_bytes.h"

namespace {
    void putMp2ColourRow( std::vector<uint8_t> & bytes, const size_t offset, const std::array<uint8_t, 6> & row )
    {
        std::copy( row.begin(), row.end(), bytes.begin() + static_cast<std::ptrdiff_t>( offset ) );
    }

    // Relies on the buffer being zeroed beforehand: a 3-letter name leaves 13 zero bytes in its
    // 16-byte field, while a 20-letter one is cut to 16 and has no terminating zero.
    void putMp2Text( std::vector<uint8_t> & bytes, const size_t offset, const size_t size, const std::string & text )
    {
        const size_t length = std::min( size, text.size() );
        std::copy( text.begin(), text.begin() + static_cast<std::ptrdiff_t>( length ),
                   bytes.begin() + static_cast<std::ptrdiff_t>( offset ) );
    }

    // Bit i becomes entry i, so mask 5 gives { 1, 0, 1, 0, 0, 0 }, Blue and Red. Bits above the
    // sixth are dropped.
    std::array<uint8_t, 6> mp2RowOfMask( const int mask )
    {
        std::array<uint8_t, 6> row{};
        for ( size_t i = 0; i < row.size(); ++i ) {
            row[i] = ( mask >> i ) & 1 ? 1 : 0;
        }
        return row;
    }
} // namespace

namespace kit {
    void Mp2Header::setColors( const int kingdoms, const int humans, const int computers )
    {
        kingdomColors = mp2RowOfMask( kingdoms );
        humanColors = mp2RowOfMask( humans );
        computerColors = mp2RowOfMask( computers );
    }

    std::vector<uint8_t> mp2Header( const Mp2Header & header )
    {
        std::vector<uint8_t> bytes( mp2HeaderSize, 0 );
        std::copy( header.signature.begin(), header.signature.end(), bytes.begin() );
        putLE16( bytes, mp2offset::difficulty, header.difficulty );
        bytes[mp2offset::width] = header.width;
        bytes[mp2offset::height] = header.height;
        putMp2ColourRow( bytes, mp2offset::kingdomColors, header.kingdomColors );
        putMp2ColourRow( bytes, mp2offset::humanColors, header.humanColors );
        putMp2ColourRow( bytes, mp2offset::computerColors, header.computerColors );
        bytes[mp2offset::victory] = header.victory;
        bytes[mp2offset::computerAlsoWins] = header.computerAlsoWins;
        bytes[mp2offset::normalVictory] = header.normalVictory;
        putLE16( bytes, mp2offset::victoryParam1, header.victoryParam1 );
        bytes[mp2offset::loss] = header.loss;
        putLE16( bytes, mp2offset::lossParam1, header.lossParam1 );
        bytes[mp2offset::startWithHero] = header.startWithHero;
        putMp2ColourRow( bytes, mp2offset::races, header.races );
        putLE16( bytes, mp2offset::victoryParam2, header.victoryParam2 );
        putLE16( bytes, mp2offset::lossParam2, header.lossParam2 );
        putMp2Text( bytes, mp2offset::name, mp2NameSize, header.name );
        putMp2Text( bytes, mp2offset::description, mp2DescriptionSize, header.description );
        return bytes;
    }
} // namespace kit
