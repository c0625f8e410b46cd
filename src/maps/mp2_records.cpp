/*
 * Fills tile and addon records one field at a time, so the order and width of the reads follow the
 * file layout and struct padding plays no part.
 */
#include "mp2_records.h"

#include "serialize.h"

void MP2::loadTile( StreamBase & stream, mp2tile_t & record )
{
    // Two bytes here, eight single bytes, two for nextAddon and four per uid make
    // mp2tileRecordSize, 20; a dropped or swapped read would misplace the fields after it.
    record.groundSprite = static_cast<uint16_t>( stream.getLE16() );
    record.level1Tileset = static_cast<uint8_t>( stream.get8() );
    record.level1Index = static_cast<uint8_t>( stream.get8() );
    record.quantity1 = static_cast<uint8_t>( stream.get8() );
    record.quantity2 = static_cast<uint8_t>( stream.get8() );
    record.level2Tileset = static_cast<uint8_t>( stream.get8() );
    record.level2Index = static_cast<uint8_t>( stream.get8() );
    record.flipFlags = static_cast<uint8_t>( stream.get8() );
    record.objectType = static_cast<uint8_t>( stream.get8() );
    record.nextAddon = static_cast<uint16_t>( stream.getLE16() );
    record.level1Uid = stream.getLE32();
    record.level2Uid = stream.getLE32();
}

void MP2::loadAddon( StreamBase & stream, mp2addon_t & record )
{
    // Here 2 + 5 + 8 bytes make 15. A stored tileset of 44 becomes 88; the cast keeps eight bits.
    record.nextAddon = static_cast<uint16_t>( stream.getLE16() );
    // Stored halved: the doubled value is the tileset byte every other record uses.
    record.level1Tileset = static_cast<uint8_t>( stream.get8() * 2 );
    record.level1Index = static_cast<uint8_t>( stream.get8() );
    record.quantity = static_cast<uint8_t>( stream.get8() );
    // Taken as stored: only the level-1 tileset is halved in the file.
    record.level2Tileset = static_cast<uint8_t>( stream.get8() );
    record.level2Index = static_cast<uint8_t>( stream.get8() );
    record.level1Uid = stream.getLE32();
    record.level2Uid = stream.getLE32();
}
