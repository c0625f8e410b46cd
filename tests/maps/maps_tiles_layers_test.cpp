/*
 * Checks how one map tile stores its sprites, derives ground, road, object and region from them,
 * and passes through its save record. Most cases build a tiny world with the kit, take a tile by
 * reference and fill or change it, then read it back. The sprites sit in one main slot and two
 * addon lists, and AddonsSort moves a sprite from the lower list into the main slot, so the
 * sorting cases look at the tile both before and after that step. The later cases rely on fixed
 * byte offsets in the saved form, so a change to the record layout must be carried into them too.
 */
#include <gtest/gtest.h>

#include "color.h"
#include "ground.h"
#include "heroes.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "serialize.h"
#include "world.h"

namespace {
    // Keeps the list order front to back, so a single comparison checks both which sprites are
    // present and how they are sorted.
    std::vector<uint32_t> layerUids( const Maps::Addons & addons )
    {
        std::vector<uint32_t> uids;
        for ( const Maps::TilesAddon & addon : addons ) {
            uids.push_back( addon.uniq );
        }
        return uids;
    }

    // Big-endian order is set before writing, because the expected bytes and the offsets in the
    // tests below assume it. Comparing two results compares each saved field at once, including
    // those no getter is called for here.
    std::vector<uint8_t> savedTileBytes( const Maps::Tiles & tile )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << tile;
        return stream.getRaw();
    }
} // namespace

TEST( MapsTilesLayers, AHiddenLevel1ObjectWaitsAmongTheAddonsUntilTheSortPromotesIt )
{
    MP2::mp2tile_t record;
    record.level1Tileset = kit::tilesetOf( ICN::OBJNGRAS );
    record.level1Index = 12;
    record.level1Uid = 77;
    // No object code and layer bit 1: decoration.
    record.quantity1 = 0x02;

    kit::WorldBuilder( 3, 3 ).build();
    Maps::Tiles & tile = world.GetTiles( 4 );
    tile.Init( 4, record );
    // Until the sort the main slot holds its empty values, tileset 0 and index 255, and the sprite
    // can only be found in the level-1 list.
    EXPECT_EQ( tile.GetObjectTileset(), 0 );
    EXPECT_EQ( tile.GetObjectSpriteIndex(), 255 );
    ASSERT_EQ( tile.getLevel1Addons().size(), 1u );
    EXPECT_EQ( tile.getLevel1Addons().front().level, 0x02 );

    tile.AddonsSort();
    EXPECT_EQ( tile.GetObjectUID(), 77u );
    EXPECT_EQ( tile.GetObjectSpriteIndex(), 12 );
    EXPECT_EQ( tile.getLayerType(), 0x02 );
    EXPECT_TRUE( tile.getLevel1Addons().empty() );

    // Index 255 is no sprite on either level, whatever the tileset byte says.
    record.level1Index = 255;
    record.level2Tileset = kit::tilesetOf( ICN::OBJNGRAS );
    record.level2Index = 255;
    // Init on a used tile has to drop the earlier state: sprite 12, promoted above, must not
    // survive as the main sprite.
    tile.Init( 4, record );
    EXPECT_TRUE( tile.getLevel1Addons().empty() );
    EXPECT_TRUE( tile.getLevel2Addons().empty() );
    tile.AddonsSort();
    EXPECT_EQ( tile.GetObjectTileset(), 0 );
    EXPECT_EQ( tile.GetObjectSpriteIndex(), 255 );
}

TEST( MapsTilesLayers, SortKeepsEqualLayersInOrderAndPromotesTheLaterOfTheLowestLayer )
{
    kit::WorldBuilder builder( 3, 3 );
    // The arguments after the sprite index are the uid and the layer; the final true puts uid 6 in
    // the upper list. Layers sort from high to low: 2 and 5 on layer 3, then 1 on layer 1, then 3
    // and 4 on layer 0. The last of these, uid 4 with sprite 5, becomes the main sprite and leaves
    // the list as 2, 5, 1, 3.
    builder.object( 4, MP2::OBJ_TREES )
        .sprite( 4, ICN::OBJNGRAS, 1, 1, 1 )
        .sprite( 4, ICN::OBJNGRAS, 2, 2, 3 )
        .sprite( 4, ICN::OBJNGRAS, 3, 3, 0 )
        .sprite( 4, ICN::OBJNGRAS, 5, 4, 0 )
        .sprite( 4, ICN::OBJNGRAS, 6, 5, 3 )
        .sprite( 4, ICN::OBJNGRAS, 7, 6, 0, true );
    builder.build();

    const Maps::Tiles & tile = world.GetTiles( 4 );
    EXPECT_EQ( tile.GetObjectUID(), 4u );
    EXPECT_EQ( tile.GetObjectSpriteIndex(), 5 );
    EXPECT_EQ( layerUids( tile.getLevel1Addons() ), ( std::vector<uint32_t>{ 2, 5, 1, 3 } ) );
    // The upper layer is not sorted.
    EXPECT_EQ( layerUids( tile.getLevel2Addons() ), ( std::vector<uint32_t>{ 6 } ) );
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_TREES );
    EXPECT_TRUE( tile.doesObjectExist( 4 ) );
    // Uid 6 is present on the tile, but only in the upper list, and that does not count as the
    // object existing there.
    EXPECT_FALSE( tile.doesObjectExist( 6 ) );
}

TEST( MapsTilesLayers, ATileMadeFromItsRecordsEndsAsOneFilledSpriteBySprite )
{
    // The map loader makes each tile at once from its record and its addon chain; a new map and the kit fill a tile in
    // steps and sort it. Both must end alike: the sprites of both layers in the same order, and the same main object.
    const uint8_t grass = kit::tilesetOf( ICN::OBJNGRAS );
    const uint8_t road = kit::tilesetOf( ICN::ROAD );
    // One addon record carries a sprite for each level. Adding 100 to the upper uid, 11 giving
    // 111, keeps the two apart, so a sprite that lands in the wrong list shows up in the uid
    // comparison.
    const auto addon = []( const uint8_t tileset1, const uint8_t index1, const uint8_t tileset2, const uint8_t index2, const uint8_t layer,
                           const uint32_t uid ) {
        MP2::mp2addon_t record;
        record.level1Tileset = tileset1;
        record.level1Index = index1;
        record.level2Tileset = tileset2;
        record.level2Index = index2;
        record.quantity = layer;
        record.level1Uid = uid;
        record.level2Uid = uid + 100;
        return record;
    };
    // Uids 7 and 8 lie below those used in the chains, so the record's own sprites can be told
    // from the chain's in a failure.
    const auto tile = []( const uint8_t tileset1, const uint8_t index1, const uint8_t tileset2, const uint8_t index2,
                          const uint8_t quantity1, const uint8_t object ) {
        MP2::mp2tile_t record;
        record.groundSprite = 40;
        record.level1Tileset = tileset1;
        record.level1Index = index1;
        record.level1Uid = 7;
        record.level2Tileset = tileset2;
        record.level2Index = index2;
        record.level2Uid = 8;
        record.quantity1 = quantity1;
        record.objectType = object;
        return record;
    };
    // More sprites than a tile usually holds take the other way of sorting.
    std::vector<MP2::mp2addon_t> longChain;
    // The layers run 0, 3, 2, 1 and repeat, five sprites on each. Uids 20, 24, 28, 32 and 36 all
    // share layer 0, so a sort that does not keep equal layers in order gives a different list.
    for ( uint8_t i = 0; i < 20; ++i ) {
        longChain.push_back( addon( grass, i, i % 3 == 0 ? grass : 0, i, static_cast<uint8_t>( ( i * 7 ) % 4 ), 20u + i ) );
    }

    struct Case
    {
        const char * what;
        MP2::mp2tile_t record;
        std::vector<MP2::mp2addon_t> chain;
    };
    // In the decoration case the record's sprite waits on layer 2 with the chain's on layers 1 and
    // 0. The order is therefore 7, 11, 12, and uid 12 with sprite 6 ends as the main one.
    const Case cases[] = {
        { "bare ground", tile( 0, 255, 0, 255, 0, MP2::OBJ_NONE ), {} },
        { "an object of the record alone", tile( grass, 3, grass, 4, 0, MP2::OBJ_TREES ), {} },
        { "a decoration of the record under its chain",
          tile( grass, 3, 0, 255, 0x02, MP2::OBJ_NONE ),
          { addon( grass, 5, 0, 255, 1, 11 ), addon( grass, 6, grass, 7, 0, 12 ) } },
        { "a chain with sprites that are none",
          tile( grass, 3, grass, 255, 1, MP2::OBJ_TREES ),
          { addon( 0, 5, grass, 9, 3, 11 ), addon( grass, 255, 0, 1, 0, 12 ), addon( road, 2, 0, 255, 2, 13 ) } },
        { "a long chain", tile( grass, 3, grass, 4, 3, MP2::OBJ_TREES ), longChain },
    };

    kit::WorldBuilder( 3, 3 ).build();
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.what );
        Maps::Tiles & filled = world.GetTiles( 4 );
        filled.Init( 4, test.record );
        // Push order matters: equal layers keep it through the sort, and the upper list is never
        // sorted. The sort comes once, after the whole chain is in.
        for ( const MP2::mp2addon_t & record : test.chain ) {
            filled.AddonsPushLevel1( record );
            filled.AddonsPushLevel2( record );
        }
        filled.AddonsSort();

        const Maps::Tiles made( 4, test.record, test.chain );
        EXPECT_EQ( layerUids( made.getLevel1Addons() ), layerUids( filled.getLevel1Addons() ) );
        EXPECT_EQ( layerUids( made.getLevel2Addons() ), layerUids( filled.getLevel2Addons() ) );
        // The uid lists leave out the main sprite, its layer and the road flag; the saved bytes
        // cover those as well.
        EXPECT_EQ( savedTileBytes( made ), savedTileBytes( filled ) );
    }
}

TEST( MapsTilesLayers, GroundKindsAndRoadsComeFromTheSprites )
{
    struct GroundCase
    {
        uint16_t sprite;
        int ground;
        bool water;
    };
    // The pairs 29 and 30, and 414 and 415, pin both sides of a border between two kinds. 0x3FFF
    // is the largest sprite number that fits beside the two shape bits in the saved 16-bit ground
    // word.
    const GroundCase grounds[] = { { 0, Maps::Ground::OCEAN, true },     { 29, Maps::Ground::OCEAN, true },
                                   { 30, Maps::Ground::GRASS, false },   { 146, Maps::Ground::SWAMP, false },
                                   { 262, Maps::Ground::DESERT, false }, { 414, Maps::Ground::WASTELAND, false },
                                   { 415, Maps::Ground::BEACH, false },  { 0x3FFF, Maps::Ground::BEACH, false } };
    Maps::Tiles tile;
    for ( const GroundCase & c : grounds ) {
        tile.SetTile( c.sprite, 3 );
        EXPECT_EQ( tile.GetGround(), c.ground ) << c.sprite;
        EXPECT_EQ( tile.isWater(), c.water ) << c.sprite;
        EXPECT_EQ( tile.TileSpriteShape(), 3 );
    }

    struct RoadCase
    {
        ICN::IcnId icn;
        uint8_t index;
        bool road;
    };
    // The sprite set alone does not decide: within ROAD, 2 and 28 are roads while 1 and 27 are
    // not.
    const RoadCase roads[] = { { ICN::ROAD, 1, false },      { ICN::ROAD, 2, true },      { ICN::ROAD, 27, false },
                               { ICN::ROAD, 28, true },      { ICN::OBJNTOWN, 13, true }, { ICN::OBJNTOWN, 77 + 32, true },
                               { ICN::OBJNTWRD, 14, false }, { ICN::OBJNGRAS, 2, false } };
    for ( const RoadCase & c : roads ) {
        const Maps::TilesAddon addon( 0, 1, kit::tilesetOf( c.icn ), c.index );
        // The index is cast because a uint8_t would be printed as a character.
        EXPECT_EQ( addon.isRoad(), c.road ) << c.icn << " " << static_cast<int>( c.index );
    }

    // A road addon makes a road tile once sorted; a town entrance is one by its code.
    kit::WorldBuilder builder( 3, 3 );
    // Tile 2 gets a sprite of the ROAD set too, but number 1, which the table above lists as no
    // road.
    builder.sprite( 0, ICN::OBJNGRAS, 2, 1 ).sprite( 0, ICN::ROAD, 2, 2 ).object( 1, MP2::OBJ_CASTLE ).sprite( 2, ICN::ROAD, 1, 3 );
    builder.build();
    EXPECT_TRUE( world.GetTiles( 0 ).isRoad() );
    EXPECT_TRUE( world.GetTiles( 1 ).isRoad() );
    EXPECT_FALSE( world.GetTiles( 2 ).isRoad() );
}

TEST( MapsTilesLayers, HeroesComeAndGoAndRegionsSkipClosedTiles )
{
    kit::WorldBuilder builder( 3, 3 );
    builder.ground( 0, kit::groundWater ).object( 4, MP2::OBJ_HEROES );
    builder.build();

    // A hero id that names no hero shows the hero code but nothing under it.
    Maps::Tiles & tile = world.GetTiles( 4 );
    EXPECT_EQ( tile.GetObject( true ), MP2::OBJ_HEROES );
    EXPECT_EQ( tile.GetObject( false ), MP2::OBJ_NONE );
    EXPECT_EQ( tile.GetHeroes(), nullptr );
    // The one finding is the hero code without a hero; it is gone once SetHeroes clears the tile.
    EXPECT_EQ( kit::checkWorldInvariants().size(), 1u );
    tile.SetHeroes( nullptr );
    // Water at tile 0 touches the middle tile only diagonally, and that is enough for coast.
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_COAST );

    // Leaving a tile without a hero empties it: coast beside water.
    world.GetTiles( 1 ).SetObject( MP2::OBJ_TREES );
    world.GetTiles( 1 ).SetHeroes( nullptr );
    EXPECT_EQ( world.GetTiles( 1 ).GetObject(), MP2::OBJ_COAST );
    // Tile 8 borders 4, 5 and 7, all land, so it ends with no object instead of coast.
    world.GetTiles( 8 ).SetObject( MP2::OBJ_TREES );
    world.GetTiles( 8 ).SetHeroes( nullptr );
    EXPECT_EQ( world.GetTiles( 8 ).GetObject(), MP2::OBJ_NONE );

    Maps::Tiles & mine = world.GetTiles( 7 );
    // The mine has to be set before the hero arrives, since the hero takes over the object it
    // finds and gives it back on leaving.
    mine.SetObject( MP2::OBJ_MINES );
    Heroes * hero = kit::placeHero( 7, 5 );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
    EXPECT_EQ( mine.GetObject( true ), MP2::OBJ_HEROES );
    EXPECT_EQ( mine.GetHeroes(), hero );
    EXPECT_EQ( mine.GetObject( false ), MP2::OBJ_MINES );
    mine.SetHeroes( nullptr );
    EXPECT_EQ( mine.GetObject(), MP2::OBJ_MINES );
    // The hero's stored object is cleared as it is handed back, so the mine is not held in two
    // places.
    EXPECT_EQ( hero->GetMapsObject(), MP2::OBJ_NONE );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );

    tile.UpdateRegion( 9 );
    EXPECT_EQ( tile.GetRegion(), 9u );
    kit::WorldBuilder closed( 1, 1 );
    closed.object( 0, MP2::OBJ_TREES ).sprite( 0, ICN::OBJNGRAS, 1, 1 );
    closed.buildWithPassability();
    // The tile is fetched again because the world now holds the 1 x 1 map. Its passability is 0,
    // so the region stays 0 instead of becoming 9.
    world.GetTiles( 0 ).UpdateRegion( 9 );
    EXPECT_EQ( world.GetTiles( 0 ).GetPassable(), 0 );
    EXPECT_EQ( world.GetTiles( 0 ).GetRegion(), 0u );
}

TEST( MapsTilesLayers, ASavedTileIsThirtyBigEndianBytesAndSevenMorePerAddon )
{
    kit::WorldBuilder builder( 3, 3, 0x0123 );
    builder.record( 5 ).flipFlags = 2;
    builder.object( 5, MP2::OBJ_RESOURCE ).quantities( 5, 0x40, 0x07 );
    builder.build();
    Maps::Tiles & tile = world.GetTiles( 5 );
    tile.ClearFog( Color::BLUE | Color::PURPLE );

    // The ground word is shape 2 shifted up 14 bits, 0x8000, joined with 0x0123. The fog byte is
    // six colour bits, 0x3F, less blue and purple, 0x21, which leaves 0x1E.
    const std::vector<uint8_t> golden = {
        0x00, 0x00, 0x00, 0x05, // index
        0x81, 0x23,             // ground 0x123, shape 2
        0x01, 0xFF,             // passability
        0x00, 0x00, 0x00, 0x00, // uid
        0x00, 0xFF,             // no main sprite
        0x9B,                   // resource
        0x1E,                   // fog: all but blue and purple
        0x40, 0x07, 0x00,       // contents
        0x00,                   // no hero
        0x00,                   // no road
        0x00, 0x00, 0x00, 0x00, // level-1 addons
        0x00, 0x00, 0x00, 0x00, // level-2 addons
        0x00                    // layer
    };
    EXPECT_EQ( savedTileBytes( tile ), golden );

    tile.AddonsPushLevel1( Maps::TilesAddon( 3, 0x01020304, 0x3C, 0x11 ) );
    tile.CorrectFlags32( Color::RED, 2, true );
    const std::vector<uint8_t> withAddons = savedTileBytes( tile );
    // 30 bytes plus two addons of 7. The level-1 count below is 1, so the flag went into the
    // level-2 list.
    ASSERT_EQ( withAddons.size(), 44u );
    // Bytes 21 to 31 are the 4-byte level-1 count and one addon: layer, uid, tileset, index.
    const std::vector<uint8_t> level1( withAddons.begin() + 21, withAddons.begin() + 32 );
    EXPECT_EQ( level1, ( std::vector<uint8_t>{ 0x00, 0x00, 0x00, 0x01, 0x03, 0x01, 0x02, 0x03, 0x04, 0x3C, 0x11 } ) );

    // Read back into another tile, the bytes are the same.
    StreamBuf stream( withAddons );
    stream.setbigendian( true );
    Maps::Tiles copy;
    stream >> copy;
    EXPECT_FALSE( stream.fail() );
    EXPECT_EQ( savedTileBytes( copy ), withAddons );
}

TEST( MapsTilesLayers, AnAddonCountPastTheBytesLeftFailsTheReadWithoutAllocating )
{
    Maps::Tiles tile;
    std::vector<uint8_t> bytes = savedTileBytes( tile );
    struct Case
    {
        uint32_t count;
        size_t extraBytes;
        bool fails;
        // Refused at the count, before any addon is read.
        bool refused;
    };
    // Two addons need 14 bytes besides the other count and the layer byte; the bound
    // counts those five bytes too, so one byte short is caught only at the end.
    const Case cases[] = { { 2, 14, false, false },
                           { 2, 13, true, false },
                           { 3, 14, true, true },
                           { 0xFFFFFFFF, 0, true, true },
                           { 0x40000000, 64, true, true } };
    for ( const Case & c : cases ) {
        std::vector<uint8_t> damaged = bytes;
        damaged[21] = static_cast<uint8_t>( c.count >> 24 );
        damaged[22] = static_cast<uint8_t>( c.count >> 16 );
        damaged[23] = static_cast<uint8_t>( c.count >> 8 );
        damaged[24] = static_cast<uint8_t>( c.count );
        // The zeros go straight after the count, where the addons are read, so the level-2 count
        // and the layer byte remain the last five bytes.
        damaged.insert( damaged.begin() + 25, c.extraBytes, 0 );

        StreamBuf stream( damaged );
        stream.setbigendian( true );
        Maps::Tiles read;
        stream >> read;
        EXPECT_EQ( stream.fail(), c.fails ) << c.count << " " << c.extraBytes;
        if ( c.refused ) {
            EXPECT_TRUE( read.getLevel1Addons().empty() );
        }
    }
}
