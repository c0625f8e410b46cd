/*
 * Appends tile action records to a buffer, after whatever it already holds. The list's count is
 * not written here, so the caller has to put it in front of the first action.
 */
#include "kit_tile_actions.h"

#include "kit_bytes.h"
#include "kit_save_records.h"

namespace kit {
    void appendTileActionHead( std::vector<uint8_t> & bytes, const int32_t tag, const int32_t type, const uint32_t uid )
    {
        appendBE32( bytes, static_cast<uint32_t>( tag ) );
        appendBE32( bytes, static_cast<uint32_t>( type ) );
        appendBE32( bytes, uid );
    }

    void appendTileActionMessage( std::vector<uint8_t> & bytes, const uint32_t uid, const std::string & message )
    {
        appendTileActionHead( bytes, 3, 3, uid );
        appendBEString( bytes, message );
    }
} // namespace kit
