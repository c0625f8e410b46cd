#include "kit_sav_header.h"

#include "kit_bytes.h"

namespace kit {
    std::vector<uint8_t> savHeader( const SavHeader & header )
    {
        std::vector<uint8_t> bytes;
        appendBE16( bytes, header.marker );
        appendBEString( bytes, header.versionText );
        appendBE16( bytes, header.version );
        appendBE16( bytes, header.status );
        const std::vector<uint8_t> map = mapHeaderRecord( header.map );
        bytes.insert( bytes.end(), map.begin(), map.end() );
        appendBE32( bytes, static_cast<uint32_t>( header.gameType ) );
        return bytes;
    }
} // namespace kit
