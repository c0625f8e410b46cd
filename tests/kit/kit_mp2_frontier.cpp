/*
 * Builds one larger test map in which four kingdoms hold towns and heroes among monsters,
 * dwellings, mines and teleports, with a sea along the bottom rows. Objects that need a record go
 * through tieRecord, which numbers the records in call order; the others go through a small placer
 * that hands out sprite uids. Towns and mines also get an entry in the map's town or capture
 * slots, at the coordinates of the object. The ground is laid first, and the unique id is set
 * last, once the placer's final uid is known.
 */
#include "kit_mp2_frontier.h"

#include <array>
#include <vector>

#include "kit_world.h"

namespace {
    // The sheet byte every placed object's sprite uses; what the rules read is the object
    // code and the sprite index.
    constexpr uint8_t frontierObjectTileset = 0x40;

    // Keeps one uid counter for the map, so that two sprites it places do not share a uid. It
    // holds the map by reference, so the map must outlive it. Objects set by tieRecord do not pass
    // through here and take no uid from the counter.
    class FrontierPlacer
    {
    public:
        explicit FrontierPlacer( kit::Mp2Map & map ) : _map( map ) {}

        // The object with its sprite and a uid of its own; returns the tile.
        MP2::mp2tile_t & place( const int32_t x, const int32_t y, const MP2::MapObjectType object, const uint8_t spriteIndex = 0 )
        {
            MP2::mp2tile_t & tile = _map.tile( x, y );
            tile.objectType = object;
            tile.level1Tileset = frontierObjectTileset;
            tile.level1Index = spriteIndex;
            // Counting up before the assignment makes 1 the first uid, so a lastUid of 0 means
            // that nothing was placed.
            tile.level1Uid = ++_uid;
            return tile;
        }

        // A wandering monster of that id; a count of 0 leaves the count to the new map.
        void monster( const int32_t x, const int32_t y, const MP2::MapObjectType object, const uint8_t spriteIndex, const uint16_t count )
        {
            MP2::mp2tile_t & tile = place( x, y, object, spriteIndex );
            // The count sits above three low bits: 40 becomes 320, stored as 64 and 1. The largest
            // count that fits is 8191. These are the same two bytes that tieNumber fills with a
            // record number, so a tile can hold one or the other, not both.
            const uint16_t word = static_cast<uint16_t>( count << 3 );
            tile.quantity1 = static_cast<uint8_t>( word & 0xFF );
            tile.quantity2 = static_cast<uint8_t>( word >> 8 );
        }

        uint32_t lastUid() const { return _uid; }

    private:
        kit::Mp2Map & _map;
        uint32_t _uid{ 0 };
    };
} // namespace

kit::Mp2Map kit::mp2FrontierMap()
{
    Mp2Map map( frontierSide );
    // The bits 1, 2, 4 and 8 are Blue, Green, Red and Yellow, in the same order as the owners 0 to
    // 3 of the town records below.
    map.header.setColors( 0x01 | 0x02 | 0x04 | 0x08, 0x01, 0x02 | 0x04 | 0x08 );
    // Blue Knight, Green random, Red Warlock, Yellow Wizard.
    map.header.races = { 0, 7, 3, 4, 8, 8 };
    map.header.name = frontierMapTitle;
    map.header.description = "Four kingdoms share a valley by the sea.";
    // The constructor has made every tile grass, so only the rows from the first sea row down need
    // changing.
    for ( int32_t y = frontierFirstSeaRow; y < frontierSide; ++y ) {
        for ( int32_t x = 0; x < frontierSide; ++x ) {
            map.tile( x, y ).groundSprite = groundWater;
        }
    }

    FrontierPlacer placer( map );

    // Towns: a type byte of race + 128 is a castle, 6 a random town. A record's owner 0 to 3
    // is Blue to Yellow, 255 neutral; a race of 255 is random.
    Mp2TownRecord blueTown;
    blueTown.owner = 0;
    blueTown.customGarrison = 1;
    // A troop slot holds the monster id less 1, and each count belongs to the slot at the same
    // position: 20 of id 1 and 8 of id 2.
    blueTown.monsters = { 0, 1, 255, 255, 255 };
    blueTown.counts = { 20, 8, 0, 0, 0 };
    blueTown.name = "Highmoor";
    blueTown.race = 0;
    blueTown.castle = 1;
    map.town( 0, 5, 5, 128 );
    map.tieRecord( frontierIndex( 5, 5 ), MP2::OBJ_CASTLE, mp2TownRecord( blueTown ) );

    // The race stays at its default of 255, in keeping with the type byte 6 of the entry.
    // customGarrison stays 0, unlike in the Blue and Yellow records.
    Mp2TownRecord greenTown;
    greenTown.owner = 1;
    greenTown.name = "Fenwatch";
    greenTown.castle = 1;
    map.town( 1, 28, 5, 6 );
    map.tieRecord( frontierIndex( 28, 5 ), MP2::OBJ_RANDOM_CASTLE, mp2TownRecord( greenTown ) );

    Mp2TownRecord redTown;
    redTown.owner = 2;
    // This flag goes with the building, dwelling and guild values under it. The castle byte stays
    // 0 and the entry's type is 3 without the 128, so this is a plain town.
    redTown.customBuildings = 1;
    redTown.buildings = 0x0004;
    redTown.dwellings = 0x0018;
    redTown.guildLevel = 2;
    redTown.name = "Cinderhold";
    redTown.race = 3;
    map.town( 2, 5, 26, 3 );
    map.tieRecord( frontierIndex( 5, 26 ), MP2::OBJ_CASTLE, mp2TownRecord( redTown ) );

    Mp2TownRecord yellowTown;
    yellowTown.owner = 3;
    yellowTown.customGarrison = 1;
    yellowTown.monsters = { 36, 255, 255, 255, 255 };
    yellowTown.counts = { 12, 0, 0, 0, 0 };
    yellowTown.race = 4;
    yellowTown.castle = 1;
    // The type 132 is 128 + 4, which has to agree with the castle byte and race 4 in the record.
    map.town( 3, 28, 26, 132 );
    map.tieRecord( frontierIndex( 28, 26 ), MP2::OBJ_CASTLE, mp2TownRecord( yellowTown ) );

    // A neutral castle without a record, and a neutral random town with a garrison of its own.
    map.town( 4, 17, 4, 133 );
    // Placing the object leaves the quantity bytes alone, so the tile refers to no record. What is
    // known of this castle comes from town slot 4, where 133 is 128 + race 5.
    placer.place( 17, 4, MP2::OBJ_CASTLE );
    // Owner and race keep their defaults of 255. The garrison names the same monster in two slots,
    // 15 in each.
    Mp2TownRecord neutralTown;
    neutralTown.customGarrison = 1;
    neutralTown.monsters = { 10, 10, 255, 255, 255 };
    neutralTown.counts = { 15, 15, 0, 0, 0 };
    map.town( 5, 17, 27, 6 );
    map.tieRecord( frontierIndex( 17, 27 ), MP2::OBJ_RANDOM_TOWN, mp2TownRecord( neutralTown ) );

    // Heroes: a Blue Knight with an army, skills and artifacts of its own, a Red hero of
    // the kingdom's race, a Green Barbarian, and a jailed Sorceress.
    Mp2HeroRecord blueHero;
    // The custom flags go with the values set after them. Skills are stored as the id less 1, so 0
    // and 6 are skills 1 and 7, at levels 2 and 1.
    blueHero.customArmy = 1;
    blueHero.monsters = { 1, 2, 255, 255, 255 };
    blueHero.counts = { 10, 4, 0, 0, 0 };
    blueHero.artifacts = { 5, 255, 255 };
    blueHero.experience = 2500;
    blueHero.customSkills = 1;
    blueHero.skills = { 0, 6, 255, 255, 255, 255, 255, 255 };
    blueHero.skillLevels = { 2, 1, 0, 0, 0, 0, 0, 0 };
    blueHero.customName = 1;
    blueHero.name = "Aldric";
    map.tieRecord( frontierIndex( 8, 8 ), MP2::OBJ_HEROES, mp2HeroRecord( blueHero ), 0 );
    Mp2HeroRecord redHero;
    redHero.experience = 700;
    // The sprite index is the colour times 7 plus the race. Red is colour 2, and 6 lies past the
    // six races 0 to 5, which gives 20. The Green Barbarian below is 1 * 7 + 1 = 8, and the Blue
    // Knight above is 0.
    map.tieRecord( frontierIndex( 8, 23 ), MP2::OBJ_HEROES, mp2HeroRecord( redHero ), 2 * 7 + 6 );
    Mp2HeroRecord greenHero;
    greenHero.patrol = 1;
    greenHero.patrolRadius = 2;
    map.tieRecord( frontierIndex( 25, 8 ), MP2::OBJ_HEROES, mp2HeroRecord( greenHero ), 1 * 7 + 1 );
    Mp2HeroRecord prisoner;
    // In a jail record this byte holds the race, not a radius.
    prisoner.patrolRadius = 3;
    map.tieRecord( frontierJail, MP2::OBJ_JAIL, mp2HeroRecord( prisoner ) );

    // Monsters: fixed counts, counts left to the new map, and random ones of every level.
    placer.monster( 12, 9, MP2::OBJ_MONSTER, 0, 40 );
    placer.monster( 13, 9, MP2::OBJ_MONSTER, 20, 0 );
    placer.monster( 14, 9, MP2::OBJ_MONSTER, 45, 3 );
    placer.monster( 15, 9, MP2::OBJ_MONSTER, 60, 0 );
    const std::array<MP2::MapObjectType, 5> randomMonsters = { MP2::OBJ_RANDOM_MONSTER, MP2::OBJ_RANDOM_MONSTER_WEAK,
                                                               MP2::OBJ_RANDOM_MONSTER_MEDIUM, MP2::OBJ_RANDOM_MONSTER_STRONG,
                                                               MP2::OBJ_RANDOM_MONSTER_VERY_STRONG };
    for ( size_t i = 0; i < randomMonsters.size(); ++i ) {
        // The five stand at x = 12 to 16, and their counts alternate 0, 7, 0, 7, 0, so that random
        // monsters occur both with and without a count.
        placer.monster( 12 + static_cast<int32_t>( i ), 11, randomMonsters[i], 66, i % 2 == 0 ? 0 : 7 );
    }

    // Every kind of dwelling, in a row of their own.
    const std::array<MP2::MapObjectType, frontierDwellingCount> dwellings = { MP2::OBJ_ARCHERS_HOUSE,
                                                                              MP2::OBJ_GOBLIN_HUT,
                                                                              MP2::OBJ_DWARF_COTTAGE,
                                                                              MP2::OBJ_PEASANT_HUT,
                                                                              MP2::OBJ_THATCHED_HUT,
                                                                              MP2::OBJ_DRAGON_CITY,
                                                                              MP2::OBJ_DESERT_TENT,
                                                                              MP2::OBJ_WAGON_CAMP,
                                                                              MP2::OBJ_WATCH_TOWER,
                                                                              MP2::OBJ_TREE_HOUSE,
                                                                              MP2::OBJ_TREE_CITY,
                                                                              MP2::OBJ_RUINS,
                                                                              MP2::OBJ_HALFLING_HOLE,
                                                                              MP2::OBJ_CITY_OF_THE_DEAD,
                                                                              MP2::OBJ_EXCAVATION,
                                                                              MP2::OBJ_TROLL_BRIDGE,
                                                                              MP2::OBJ_CAVE,
                                                                              MP2::OBJ_BARROW_MOUNDS,
                                                                              MP2::OBJ_FIRE_SUMMONING_ALTAR,
                                                                              MP2::OBJ_AIR_SUMMONING_ALTAR,
                                                                              MP2::OBJ_EARTH_SUMMONING_ALTAR,
                                                                              MP2::OBJ_WATER_SUMMONING_ALTAR };
    // The list is as long as frontierDwellingCount says, not as the codes written in it: raising
    // the constant alone would leave zero codes at the end, and lowering it alone would not
    // compile. A code's position in the list decides its tile, so reordering the list moves the
    // dwellings.
    for ( int32_t i = 0; i < frontierDwellingCount; ++i ) {
        const int32_t index = frontierDwellingIndex( i );
        placer.place( index % frontierSide, index / frontierSide, dwellings[static_cast<size_t>( i )] );
    }

    // Mines of the five resources, a sawmill and an abandoned mine, with their capture entries.
    for ( uint8_t i = 0; i < 5; ++i ) {
        // Mine i stands at x = 6 + 3 * i with sprite i and capture type 2 + i, so the last one has
        // x = 18 and type 6. The capture entry names its mine by coordinates, so the two lines
        // have to change together.
        placer.place( 6 + 3 * i, 19, MP2::OBJ_MINES, i );
        map.capture( i, static_cast<uint8_t>( 6 + 3 * i ), 19, static_cast<uint8_t>( 2 + i ) );
    }
    placer.place( 24, 19, MP2::OBJ_SAWMILL );
    map.capture( 5, 24, 19, 0 );
    placer.place( frontierAbandonedMine % frontierSide, frontierAbandonedMine / frontierSide, MP2::OBJ_ABANDONED_MINE );
    map.capture( 6, frontierAbandonedMine % frontierSide, frontierAbandonedMine / frontierSide, 103 );

    // Artifacts and resources, fixed and random.
    placer.place( 10, 22, MP2::OBJ_ARTIFACT, 9 );
    // The random kinds keep sprite index 0; the object code alone tells them apart.
    placer.place( 12, 22, MP2::OBJ_RANDOM_ARTIFACT );
    placer.place( 14, 22, MP2::OBJ_RANDOM_ARTIFACT_TREASURE );
    placer.place( 16, 22, MP2::OBJ_RANDOM_ARTIFACT_MINOR );
    placer.place( 18, 22, MP2::OBJ_RANDOM_ARTIFACT_MAJOR );
    placer.place( 20, 22, MP2::OBJ_RESOURCE, 1 );
    placer.place( 22, 22, MP2::OBJ_RANDOM_RESOURCE );
    placer.place( 24, 22, MP2::OBJ_RANDOM_RESOURCE );

    // Obelisks, and teleports: two Stone Liths on land, two whirlpools at sea.
    placer.place( 10, 28, MP2::OBJ_OBELISK );
    placer.place( 24, 28, MP2::OBJ_OBELISK );
    // The position constants are map indices: the remainder by the side is x, the quotient is y.
    // The two ends of a pair carry the same sprite index, 2 for the liths and 1 for the
    // whirlpools.
    placer.place( frontierLithsA % frontierSide, frontierLithsA / frontierSide, MP2::OBJ_STONE_LITHS, 2 );
    placer.place( frontierLithsB % frontierSide, frontierLithsB / frontierSide, MP2::OBJ_STONE_LITHS, 2 );
    placer.place( frontierWhirlpoolA % frontierSide, frontierWhirlpoolA / frontierSide, MP2::OBJ_WHIRLPOOL, 1 );
    placer.place( frontierWhirlpoolB % frontierSide, frontierWhirlpoolB / frontierSide, MP2::OBJ_WHIRLPOOL, 1 );

    // Text objects, rumours and dated events: one paid once, one every seven days from day 5.
    map.tieRecord( frontierIndex( 11, 12 ), MP2::OBJ_EVENT,
                   mapEventRecord( { 0, 0, 0, 0, 0, 0, 750 }, 0, false, true, { 1, 1, 1, 1, 0, 0 }, "A purse in the grass." ) );
    map.tieRecord(
        frontierIndex( 20, 12 ), MP2::OBJ_SPHINX,
        mapSphinxRecord( { 0, 0, 0, 0, 0, 0, 2000 }, 0, 2, { "time", "age", "", "", "", "", "", "" }, "What runs and never walks?" ) );
    map.tieRecord( frontierIndex( 9, 6 ), MP2::OBJ_SIGN, mapSignRecord( "Highmoor lies west." ) );
    map.tieRecord( frontierIndex( 26, 24 ), MP2::OBJ_SIGN, mapSignRecord( "Beware the ruins." ) );
    map.tieRecord( frontierIndex( 17, 32 ), MP2::OBJ_BOTTLE, mapSignRecord( "Send ships." ) );
    // A repeat interval of 0 makes this the gift paid once, on day 2. The next record falls due on
    // days 5, 12, 19 and so on, for Blue and Red only. Dated events and rumours are added without
    // a tile.
    map.addRecord( mp2DatedEventRecord( { 0, 0, 0, 0, 0, 0, 1500 }, true, 2, 0, { 1, 1, 1, 1, 0, 0 }, "A gift from the hills." ) );
    map.addRecord( mp2DatedEventRecord( { 4, 0, 4, 0, 0, 0, 0 }, true, 5, 7, { 1, 0, 1, 0, 0, 0 }, "The caravan arrives." ) );
    map.addRecord( mp2RumourRecord( "The ruins hold a dragon's hoard." ) );
    map.addRecord( mp2RumourRecord( "Yellow hires every hero it meets." ) );

    // Read after the last placement, so that the map's id lies above the uids handed out. An
    // object placed below this line would not be counted.
    map.uniq = placer.lastUid() + 10;
    return map;
}
