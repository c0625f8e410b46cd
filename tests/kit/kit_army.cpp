/*
 * Builds the records by appending to a byte vector; armyRecord takes its troops from troopRecord,
 * so both share one troop layout.
 */
#include "kit_army.h"

#include "kit_bytes.h"

// A record is 8 bytes. The cast keeps a negative id's bits, so -1 is written as four FF bytes.
std::vector<uint8_t> kit::troopRecord( const int32_t monster, const uint32_t count )
{
    std::vector<uint8_t> bytes;
    appendBE32( bytes, static_cast<uint32_t>( monster ) );
    appendBE32( bytes, count );
    return bytes;
}

std::vector<uint8_t> kit::armyRecord( const uint32_t slotCount, const std::vector<std::pair<int32_t, uint32_t>> & troops,
                                      const uint8_t spreadFormat, const int32_t color )
{
    std::vector<uint8_t> bytes;
    appendBE32( bytes, slotCount );
    for ( const auto & [monster, count] : troops ) {
        const std::vector<uint8_t> troop = troopRecord( monster, count );
        bytes.insert( bytes.end(), troop.begin(), troop.end() );
    }
    bytes.push_back( spreadFormat );
    appendBE32( bytes, static_cast<uint32_t>( color ) );
    return bytes;
}
