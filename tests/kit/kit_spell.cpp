/*
 * Encodes spell ids as 32-bit words in the byte order the caller picks, either one id alone or a
 * count followed by the ids.
 */
#include "kit_spell.h"

#include "kit_bytes.h"

namespace {
    void appendWord( std::vector<uint8_t> & bytes, const uint32_t value, const bool bigEndian )
    {
        if ( bigEndian ) {
            kit::appendBE32( bytes, value );
        }
        else {
            kit::appendLE32( bytes, value );
        }
    }
} // namespace

namespace kit {
    std::vector<uint8_t> spellRecord( const int32_t id, const bool bigEndian )
    {
        std::vector<uint8_t> bytes;
        // The cast keeps the bit pattern, so -1 becomes four FF bytes in either order.
        appendWord( bytes, static_cast<uint32_t>( id ), bigEndian );
        return bytes;
    }

    std::vector<uint8_t> spellListRecord( const std::vector<int32_t> & ids, const bool bigEndian )
    {
        std::vector<uint8_t> bytes;
        // An empty list still gives this count, four zero bytes; two ids give 12 bytes.
        appendWord( bytes, static_cast<uint32_t>( ids.size() ), bigEndian );
        for ( const int32_t id : ids ) {
            appendWord( bytes, static_cast<uint32_t>( id ), bigEndian );
        }
        return bytes;
    }
} // namespace kit
