#include "kit_rules.h"

#include "kit_bytes.h"

std::vector<uint8_t> kit::fundsRecord( const std::array<int32_t, 7> & amounts )
{
    std::vector<uint8_t> bytes;
    for ( const int32_t amount : amounts ) {
        appendBE32( bytes, static_cast<uint32_t>( amount ) );
    }
    return bytes;
}

std::vector<uint8_t> kit::weekRecord( const int32_t type, const int32_t monster )
{
    std::vector<uint8_t> bytes;
    appendBE32( bytes, static_cast<uint32_t>( type ) );
    appendBE32( bytes, static_cast<uint32_t>( monster ) );
    return bytes;
}
