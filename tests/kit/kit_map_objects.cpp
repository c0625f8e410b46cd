/*
 * Lays out map object records byte by byte, in the order they stand in the file. The event and the
 * sphinx share their start: marker, seven amounts and artifact, 31 bytes in all. The closing text
 * ends in a zero byte, and values go in unchecked.
 */
#include "kit_map_objects.h"

#include <algorithm>

#include "kit_bytes.h"

namespace {
    void appendText( std::vector<uint8_t> & bytes, const std::string & text )
    {
        for ( const char letter : text ) {
            bytes.push_back( static_cast<uint8_t>( letter ) );
        }
        bytes.push_back( 0 );
    }
} // namespace

std::vector<uint8_t> kit::mapEventRecord( const MapFunds & funds, const uint16_t artifact, const bool computer, const bool singleVisit,
                                          const std::array<uint8_t, 6> & colors, const std::string & message, const uint8_t marker )
{
    std::vector<uint8_t> bytes{ marker };
    kit::appendMapFunds( bytes, funds );
    appendLE16( bytes, artifact );
    bytes.push_back( computer ? 1 : 0 );
    bytes.push_back( singleVisit ? 1 : 0 );
    // Bytes 33 to 42: the marker, 28 bytes of funds, the artifact's two and the two flags come
    // before them.
    std::vector<uint8_t> unread( 10, 0 );
    // Byte 42 of the record tells the loader that this is an event.
    unread[9] = 1;
    bytes.insert( bytes.end(), unread.begin(), unread.end() );
    bytes.insert( bytes.end(), colors.begin(), colors.end() );
    appendText( bytes, message );
    return bytes;
}

std::vector<uint8_t> kit::mapSphinxRecord( const MapFunds & funds, const uint16_t artifact, const uint8_t answerCount,
                                           const std::vector<std::string> & slots, const std::string & riddle, const uint8_t marker )
{
    std::vector<uint8_t> bytes{ marker };
    kit::appendMapFunds( bytes, funds );
    appendLE16( bytes, artifact );
    bytes.push_back( answerCount );
    for ( size_t slot = 0; slot < 8; ++slot ) {
        // Thirteen zeros with at most twelve letters copied in, so the last byte stays zero.
        // Missing slots are all zero, a ninth answer is dropped, and answerCount is written as
        // given.
        std::vector<uint8_t> field( 13, 0 );
        if ( slot < slots.size() ) {
            std::copy_n( slots[slot].begin(), std::min<size_t>( slots[slot].size(), 12 ), field.begin() );
        }
        bytes.insert( bytes.end(), field.begin(), field.end() );
    }
    appendText( bytes, riddle );
    return bytes;
}

std::vector<uint8_t> kit::mapSignRecord( const std::string & message )
{
    std::vector<uint8_t> bytes( 9, 0 );
    bytes[0] = 1;
    appendText( bytes, message );
    return bytes;
}

void kit::appendMapFunds( std::vector<uint8_t> & bytes, const kit::MapFunds & funds )
{
    for ( const int32_t amount : funds ) {
        // The cast keeps the bit pattern, so -1 is written as four 0xFF bytes.
        kit::appendLE32( bytes, static_cast<uint32_t>( amount ) );
    }
}
