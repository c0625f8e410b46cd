/*
 * Writes and reads integers in byte vectors through two loops: one puts the bytes of a value in
 * either order, the other gathers them low byte first. The public functions only choose the width,
 * the order and the position; an append is a put at the current end.
 */
#include "kit_bytes.h"

namespace {
    void put( std::vector<uint8_t> & bytes, const size_t position, const uint32_t value, const size_t count, const bool bigEndian )
    {
        // A gap between the old end and the position is filled with zero bytes.
        if ( bytes.size() < position + count ) {
            bytes.resize( position + count );
        }
        for ( size_t i = 0; i < count; ++i ) {
            // Big-endian sends the top byte first: 0x1234 in two bytes uses shifts 8 and 0 and
            // gives 12 34; little-endian uses 0 and 8 and gives 34 12.
            const size_t shift = bigEndian ? 8 * ( count - 1 - i ) : 8 * i;
            bytes[position + i] = static_cast<uint8_t>( value >> shift );
        }
    }

    uint32_t get( const std::vector<uint8_t> & bytes, const size_t position, const size_t count )
    {
        uint32_t value = 0;
        for ( size_t i = 0; i < count; ++i ) {
            // A value cut by the end keeps its low bytes: 34 alone reads as 0x0034.
            const uint32_t byte = position + i < bytes.size() ? bytes[position + i] : 0;
            value |= byte << ( 8 * i );
        }
        return value;
    }
} // namespace

namespace kit {
    void appendLE16( std::vector<uint8_t> & bytes, const uint16_t value )
    {
        put( bytes, bytes.size(), value, 2, false );
    }

    void appendLE32( std::vector<uint8_t> & bytes, const uint32_t value )
    {
        put( bytes, bytes.size(), value, 4, false );
    }

    void appendBE16( std::vector<uint8_t> & bytes, const uint16_t value )
    {
        put( bytes, bytes.size(), value, 2, true );
    }

    void appendBE32( std::vector<uint8_t> & bytes, const uint32_t value )
    {
        put( bytes, bytes.size(), value, 4, true );
    }

    void putLE16( std::vector<uint8_t> & bytes, const size_t position, const uint16_t value )
    {
        put( bytes, position, value, 2, false );
    }

    void putLE32( std::vector<uint8_t> & bytes, const size_t position, const uint32_t value )
    {
        put( bytes, position, value, 4, false );
    }

    uint16_t getLE16( const std::vector<uint8_t> & bytes, const size_t position )
    {
        return static_cast<uint16_t>( get( bytes, position, 2 ) );
    }

    uint32_t getLE32( const std::vector<uint8_t> & bytes, const size_t position )
    {
        return get( bytes, position, 4 );
    }
} // namespace kit
