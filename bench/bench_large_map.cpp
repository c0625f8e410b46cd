/*
 * Builds a large, fully repeatable map for loading benches: addons, towns, captured objects, signs
 * and events are laid out by arithmetic on their indices. The dated events and rumours are
 * appended by a separate call, so a bench can put records of its own in between.
 */
#include "bench_large_map.h"

#include "mp2.h"

kit::Mp2Map bench::largeMp2Map( const int32_t side )
{
    kit::Mp2Map map( side );

    // Two addons on every other tile of the first 20000, each its own object.
    uint32_t uid = 1;
    MP2::mp2addon_t addon;
    addon.level1Tileset = 4;
    addon.level1Index = 5;
    addon.quantity = 1;
    // Ids run from 2 to 20001. The last index is 19998, so side must be at least 142 for it to lie
    // on the map.
    for ( int32_t index = 0; index < 20000; index += 2 ) {
        addon.level1Uid = ++uid;
        map.addAddon( index, addon );
        addon.level1Uid = ++uid;
        map.addAddon( index, addon );
    }

    // 72 towns, one in every 16 x 18 block; every other one with its record.
    size_t slot = 0;
    // With side 144 this gives 8 rows of 9 towns, exactly 72; a smaller side can run out of room
    // first.
    for ( int32_t y = 8; y < side && slot < 72; y += 18 ) {
        for ( int32_t x = 8; x < side && slot < 72; x += 16 ) {
            map.town( slot, static_cast<uint8_t>( x ), static_cast<uint8_t>( y ), static_cast<uint8_t>( slot % 6 ) );
            const int32_t entrance = y * side + x;
            if ( slot % 2 == 0 ) {
                kit::Mp2TownRecord record;
                record.owner = static_cast<uint8_t>( slot % 7 );
                record.race = static_cast<uint8_t>( slot % 6 );
                map.tieRecord( entrance, MP2::OBJ_CASTLE, kit::mp2TownRecord( record ) );
            }
            else {
                map.tile( entrance ).objectType = MP2::OBJ_CASTLE;
            }
            ++slot;
        }
    }

    for ( size_t i = 0; i < 144; ++i ) {
        // Columns run from 2 to 141, then start again 8 rows lower: i = 139 gives (141, 10) and i
        // = 140 gives (2, 12).
        map.capture( i, static_cast<uint8_t>( 2 + i % 140 ), static_cast<uint8_t>( 4 + 8 * ( i / 140 ) + ( i % 7 ) ), static_cast<uint8_t>( i % 7 ) );
    }

    for ( int32_t i = 0; i < 100; ++i ) {
        map.tieRecord( 130 * side + i, MP2::OBJ_SIGN, kit::mapSignRecord( "Road to the north" ) );
    }
    for ( int32_t i = 0; i < 40; ++i ) {
        map.tieRecord( 132 * side + i, MP2::OBJ_EVENT, kit::mapEventRecord( { 0, 0, 0, 0, 0, 0, 100 }, 0, false, true, { 1, 1, 1, 1, 1, 1 }, "A gift" ) );
    }
    // Stored after the last addon has taken its id, so it equals 20001.
    map.uniq = uid;
    return map;
}

void bench::addDatedEventsAndRumours( kit::Mp2Map & map )
{
    for ( int32_t i = 0; i < 40; ++i ) {
        map.addRecord(
            kit::mp2DatedEventRecord( { 5, 0, 5, 0, 0, 0, 0 }, true, static_cast<uint16_t>( i + 1 ), 7, { 1, 1, 1, 1, 1, 1 }, "Supplies" ) );
        map.addRecord( kit::mp2RumourRecord( "The roads are long." ) );
    }
}
