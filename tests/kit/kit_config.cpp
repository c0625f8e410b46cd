#include "kit_config.h"

#include "kit_bytes.h"

namespace kit {
    std::vector<uint8_t> settingsBinary( const SettingsBinary & file )
    {
        std::vector<uint8_t> bytes;
        appendBE16( bytes, file.format );
        for ( const uint32_t word : file.options ) {
            appendBE32( bytes, word );
        }
        for ( const int32_t value : file.points ) {
            appendBE32( bytes, static_cast<uint32_t>( value ) );
        }
        return bytes;
    }
} // namespace kit
