/*
 * Fills the global world with a fixed, repeatable spread of map objects and then runs the tile
 * passes of a new map and of a new week over it. The objects come from a land list and a water
 * list, dealt out in turn to a grid of slots, and the slot number also varies the ground and the
 * quantity bytes. The world must be built first, then prepared, and only then refreshed for a
 * week, since each step works on the tiles the one before has left in the world.
 */
#include "kit_contents.h"

#include <vector>

#include "maps_tiles.h"
#include "mp2.h"
#include "mp2_records.h"
#include "world.h"

namespace {
    // One object to lay out: its code in the map file, and the tileset and sprite index that go
    // into the tile's level 1 part.
    struct ContentsObject
    {
        MP2::MapObjectType object;
        uint8_t tileset;
        uint8_t index;
    };

    constexpr uint8_t kitArtifactTileset = 44;
    constexpr uint8_t kitMonsterTileset = 48;
    constexpr uint8_t kitResourceTileset = 184;
    constexpr uint8_t kitLandTileset = 236;
    constexpr uint8_t kitWaterTileset = 200;
    constexpr uint8_t kitLoc1Tileset = 244;
    constexpr uint8_t kitLoc2Tileset = 248;
    constexpr uint8_t kitLoc3Tileset = 252;

    // Expansion objects carry the codes 121, 122, 249 and 250 in a map file until their
    // sprites name them.
    constexpr MP2::MapObjectType kitExpansion( const uint8_t code )
    {
        // The cast gives a raw code the enum's type, so that it fits in the same list as the named
        // objects.
        return static_cast<MP2::MapObjectType>( code );
    }

    // Builds the list anew on each call: 60 written out, then 5 mines, 7 piles, 15 artifacts and
    // 14 monsters, 101 in all. The order matters, as a small world only has room for the first
    // ones.
    std::vector<ContentsObject> kitLandObjects()
    {
        std::vector<ContentsObject> objects = {
            { MP2::OBJ_ALCHEMIST_LAB, kitLandTileset, 1 },
            { MP2::OBJ_SKELETON, kitLandTileset, 2 },
            { MP2::OBJ_DAEMON_CAVE, kitLandTileset, 3 },
            { MP2::OBJ_TREASURE_CHEST, kitResourceTileset, 19 },
            { MP2::OBJ_CAMPFIRE, kitLandTileset, 4 },
            { MP2::OBJ_FOUNTAIN, kitLandTileset, 5 },
            { MP2::OBJ_GENIE_LAMP, kitLandTileset, 6 },
            { MP2::OBJ_GRAVEYARD, kitLandTileset, 7 },
            { MP2::OBJ_ARCHERS_HOUSE, kitLandTileset, 8 },
            { MP2::OBJ_GOBLIN_HUT, kitLandTileset, 9 },
            { MP2::OBJ_DWARF_COTTAGE, kitLandTileset, 10 },
            { MP2::OBJ_PEASANT_HUT, kitLandTileset, 11 },
            { MP2::OBJ_EVENT, kitLandTileset, 12 },
            { MP2::OBJ_DRAGON_CITY, kitLandTileset, 13 },
            { MP2::OBJ_WATER_WHEEL, kitLandTileset, 14 },
            { MP2::OBJ_SAWMILL, kitLandTileset, 15 },
            { MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE, kitLandTileset, 16 },
            { MP2::OBJ_DESERT_TENT, kitLandTileset, 17 },
            { MP2::OBJ_STONE_LITHS, kitLandTileset, 18 },
            { MP2::OBJ_WAGON_CAMP, kitLandTileset, 19 },
            { MP2::OBJ_WINDMILL, kitLandTileset, 20 },
            { MP2::OBJ_RANDOM_ARTIFACT, kitArtifactTileset, 163 },
            { MP2::OBJ_RANDOM_RESOURCE, kitResourceTileset, 17 },
            { MP2::OBJ_RANDOM_MONSTER, kitMonsterTileset, 66 },
            { MP2::OBJ_RANDOM_MONSTER_WEAK, kitMonsterTileset, 67 },
            { MP2::OBJ_RANDOM_MONSTER_MEDIUM, kitMonsterTileset, 68 },
            { MP2::OBJ_RANDOM_MONSTER_STRONG, kitMonsterTileset, 69 },
            { MP2::OBJ_RANDOM_MONSTER_VERY_STRONG, kitMonsterTileset, 70 },
            { MP2::OBJ_WATCH_TOWER, kitLandTileset, 21 },
            { MP2::OBJ_TREE_HOUSE, kitLandTileset, 22 },
            { MP2::OBJ_TREE_CITY, kitLandTileset, 23 },
            { MP2::OBJ_RUINS, kitLandTileset, 24 },
            { MP2::OBJ_ABANDONED_MINE, kitLandTileset, 25 },
            { MP2::OBJ_THATCHED_HUT, kitLandTileset, 26 },
            { MP2::OBJ_TREE_OF_KNOWLEDGE, kitLandTileset, 27 },
            { MP2::OBJ_HALFLING_HOLE, kitLandTileset, 28 },
            { MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE, kitLandTileset, 29 },
            { MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE, kitLandTileset, 30 },
            { MP2::OBJ_PYRAMID, kitLandTileset, 31 },
            { MP2::OBJ_CITY_OF_THE_DEAD, kitLandTileset, 32 },
            { MP2::OBJ_EXCAVATION, kitLandTileset, 33 },
            { MP2::OBJ_WAGON, kitLandTileset, 34 },
            { MP2::OBJ_TROLL_BRIDGE, kitLandTileset, 35 },
            { MP2::OBJ_WITCHS_HUT, kitLandTileset, 36 },
            { MP2::OBJ_CAVE, kitLandTileset, 37 },
            { MP2::OBJ_LEAN_TO, kitLandTileset, 38 },
            { MP2::OBJ_MAGIC_GARDEN, kitLandTileset, 39 },
            { MP2::OBJ_RANDOM_ARTIFACT_TREASURE, kitArtifactTileset, 167 },
            { MP2::OBJ_RANDOM_ARTIFACT_MINOR, kitArtifactTileset, 169 },
            { MP2::OBJ_RANDOM_ARTIFACT_MAJOR, kitArtifactTileset, 171 },
            { MP2::OBJ_BARRIER, kitLoc3Tileset, 66 },
            { MP2::OBJ_TRAVELLERS_TENT, kitLoc3Tileset, 114 },
            { kitExpansion( 249 ), kitLoc1Tileset, 77 },
            { kitExpansion( 249 ), kitLoc1Tileset, 94 },
            { kitExpansion( 249 ), kitLoc1Tileset, 118 },
            { kitExpansion( 249 ), kitLoc1Tileset, 127 },
            { kitExpansion( 249 ), kitLoc1Tileset, 135 },
            { kitExpansion( 250 ), kitLoc2Tileset, 4 },
            { kitExpansion( 121 ), kitLoc1Tileset, 72 },
            { kitExpansion( 122 ), kitLoc2Tileset, 0 },
        };

        // Every mine, resource pile and a run of artifacts and monsters, the scroll among them.
        for ( uint8_t mine = 0; mine < 5; ++mine ) {
            // The five mines differ only in their sprite index, 0 to 4.
            objects.push_back( { MP2::OBJ_MINES, kitLandTileset, mine } );
        }
        // Only odd indices, 1 to 13, are main sprites here; the even one before each is used for
        // its shadow when the object is placed.
        for ( uint8_t pile = 1; pile <= 13; pile += 2 ) {
            objects.push_back( { MP2::OBJ_RESOURCE, kitResourceTileset, pile } );
        }
        // Runs 1, 13, 25 and so on to 169. The even step keeps the index odd, which leaves the
        // sprite before it for the shadow.
        for ( uint8_t artifact = 1; artifact <= 173; artifact += 12 ) {
            objects.push_back( { MP2::OBJ_ARTIFACT, kitArtifactTileset, artifact } );
        }
        // Runs 0, 5, 10 and so on to 65, which stays below the random monsters' sprites, 66 to 70.
        for ( uint8_t monster = 0; monster < 66; monster += 5 ) {
            objects.push_back( { MP2::OBJ_MONSTER, kitMonsterTileset, monster } );
        }
        return objects;
    }

    // The two chests share one sprite and differ only in the object code, so here the code alone
    // tells them apart.
    const std::vector<ContentsObject> kitWaterObjects = {
        { MP2::OBJ_SEA_CHEST, kitResourceTileset, 19 },
        { MP2::OBJ_TREASURE_CHEST, kitResourceTileset, 19 },
        { MP2::OBJ_SHIPWRECK, kitWaterTileset, 1 },
        { MP2::OBJ_BOAT, kitWaterTileset, 2 },
        { MP2::OBJ_FLOTSAM, kitWaterTileset, 3 },
        { MP2::OBJ_DERELICT_SHIP, kitWaterTileset, 4 },
        { MP2::OBJ_SHIPWRECK_SURVIVOR, kitWaterTileset, 5 },
        { MP2::OBJ_ROCK, kitLoc2Tileset, 111 },
        { MP2::OBJ_ROCK, kitLoc2Tileset, 125 },
    };

    // Writes one object into the tile at the index through a map file record, just as a loaded map
    // would describe it, and adds the shadow to the left neighbour where the object has one. The
    // slot only varies the details, so the same slot gives the same ground and quantities in every
    // run.
    void kitPlaceObject( const int32_t index, const ContentsObject & object, const bool water, const uint32_t slot )
    {
        MP2::mp2tile_t record;
        // Water tiles take sprites 16 to 19 and land tiles 30 to 79.
        record.groundSprite = static_cast<uint16_t>( water ? 16 + slot % 4 : 30 + slot % 50 );
        record.objectType = object.object;
        record.level1Tileset = object.tileset;
        record.level1Index = object.index;
        // A fresh uid for each object. The shadow below takes the same one, which ties both parts
        // together.
        record.level1Uid = world.GetUniq();
        // Map monsters keep a count word here; the two low bits are the sprite's layer.
        record.quantity1 = static_cast<uint8_t>( ( slot * 37 ) & 0xFC );
        // This is the high byte of the count word, so every third slot gets 256 more. Slot 6 gives
        // 222 & 0xFC = 220 in the low byte and 1 here, a word of 476.
        record.quantity2 = static_cast<uint8_t>( slot % 3 == 0 ? 1 : 0 );

        Maps::Tiles & tile = world.GetTiles( index );
        tile.Init( index, record );
        tile.AddonsSort();

        // Artifacts and resource piles cast their shadow on the tile to their left.
        const bool castsShadow = object.tileset == kitArtifactTileset || object.tileset == kitResourceTileset;
        // A tile in column 0 has no left neighbour: index - 1 would be the end of the row above,
        // or -1 for the first tile.
        if ( castsShadow && index % world.w() > 0 ) {
            // The shadow is the sprite just before the object's own. The indices listed for these
            // two tilesets start at 1, so the subtraction cannot wrap round to 255.
            world.GetTiles( index - 1 )
                .AddonsPushLevel1( Maps::TilesAddon( 0, record.level1Uid, object.tileset, static_cast<uint8_t>( object.index - 1 ) ) );
        }
    }
} // namespace

void kit::buildContentsWorld( const int32_t width, const int32_t height )
{
    // Must come first, as the loops below rely on the size and the tiles it sets up.
    world.NewMaps( width, height );
    world.SetMapSeed( 0x5EEDC0DE );
    world.SetCalendar( 0, 0, 0 );

    // Land above, a strip of sea below.
    const int32_t seaRow = height - 9;
    // This fill has to run before the objects are placed, or it would initialise their tiles again
    // with empty records. Rows from seaRow on are skipped and keep what NewMaps gave them.
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        if ( index / width < seaRow ) {
            MP2::mp2tile_t record;
            record.groundSprite = static_cast<uint16_t>( 30 + index % 61 );
            world.GetTiles( index ).Init( index, record );
        }
    }

    const std::vector<ContentsObject> landObjects = kitLandObjects();
    uint32_t slot = 0;
    // Slots lie three tiles apart, so a shadow falls on an empty tile and never on another object.
    // A 36 x 36 world has 9 land rows of 11 slots, 99 in all, and so leaves out the last two of
    // the 101 objects.
    for ( int32_t y = 1; y + 1 < seaRow; y += 3 ) {
        for ( int32_t x = 2; x + 1 < width; x += 3 ) {
            kitPlaceObject( y * width + x, landObjects[slot % landObjects.size()], false, slot );
            ++slot;
        }
    }
    // The slot number runs on from the land, so the water list may start in its middle. There are
    // three rows at any height, and the smallest width still gives 9 slots, enough for all nine
    // entries.
    for ( int32_t y = seaRow + 1; y + 1 < height; y += 3 ) {
        for ( int32_t x = 2; x + 1 < width; x += 3 ) {
            kitPlaceObject( y * width + x, kitWaterObjects[slot % kitWaterObjects.size()], true, slot );
            ++slot;
        }
    }
}

// Each pass covers the whole map before the next one starts. Merging the loops would let a tile be
// handled while the tiles after it still lack the earlier step.
void kit::prepareNewMapTiles()
{
    const int32_t size = world.getSize();
    for ( int32_t index = 0; index < size; ++index ) {
        Maps::Tiles & tile = world.GetTiles( index );
        // Comes before the switch, which has to see the corrected object code.
        Maps::Tiles::fixTileObjectType( tile );

        switch ( tile.GetObject( true ) ) {
            case MP2::OBJ_BARROW_MOUNDS:
            case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            case MP2::OBJ_AIR_SUMMONING_ALTAR:
            case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            case MP2::OBJ_WATER_SUMMONING_ALTAR:
                // These five are reset before they are filled, unlike the objects in the default
                // case.
                tile.QuantityReset();
                tile.QuantityUpdate( true );
                break;
            // Hero tiles are left out of the fill.
            case MP2::OBJ_HEROES:
                break;
            default:
                // Codes without contents are left alone by the fill itself.
                tile.QuantityUpdate( true );
                break;
        }
    }

    for ( int32_t index = 0; index < size; ++index ) {
        world.GetTiles( index ).updateEmpty();
    }
    for ( int32_t index = 0; index < size; ++index ) {
        world.GetTiles( index ).setInitialPassability();
    }
    for ( int32_t index = 0; index < size; ++index ) {
        world.GetTiles( index ).updatePassability();
    }
}

void kit::refreshWeekContents()
{
    const int32_t size = world.getSize();
    for ( int32_t index = 0; index < size; ++index ) {
        Maps::Tiles & tile = world.GetTiles( index );
        // The two lookups pass different flags, so they cannot be folded into one.
        if ( MP2::isWeekLife( tile.GetObject( false ) ) || tile.GetObject( true ) == MP2::OBJ_MONSTER ) {
            // The argument is false here and true in the new map's fill, which sets the weekly
            // refresh apart from the first one.
            tile.QuantityUpdate( false );
        }
    }
}
