#include <gtest/gtest.h>

#include "color.h"
#include "ground.h"
#include "heroes.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "serialize.h"
#include "world.h"

namespace {
    std::vector<uint32_t> layerUids( const Maps::Addons & addons )
    {
        std::vector<uint32_t> uids;
        for ( const Maps::TilesAddon & addon : addons ) {
            uids.push_back( addon.uniq );
        }
        return uids;
    }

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
    EXPECT_FALSE( tile.doesObjectExist( 6 ) );
}

TEST( MapsTilesLayers, GroundKindsAndRoadsComeFromTheSprites )
{
    struct GroundCase
    {
        uint16_t sprite;
        int ground;
        bool water;
    };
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
    const RoadCase roads[] = { { ICN::ROAD, 1, false },      { ICN::ROAD, 2, true },      { ICN::ROAD, 27, false },
                               { ICN::ROAD, 28, true },      { ICN::OBJNTOWN, 13, true }, { ICN::OBJNTOWN, 77 + 32, true },
                               { ICN::OBJNTWRD, 14, false }, { ICN::OBJNGRAS, 2, false } };
    for ( const RoadCase & c : roads ) {
        const Maps::TilesAddon addon( 0, 1, kit::tilesetOf( c.icn ), c.index );
        EXPECT_EQ( addon.isRoad(), c.road ) << c.icn << " " << static_cast<int>( c.index );
    }

    // A road addon makes a road tile once sorted; a town entrance is one by its code.
    kit::WorldBuilder builder( 3, 3 );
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
    EXPECT_EQ( kit::checkWorldInvariants().size(), 1u );
    tile.SetHeroes( nullptr );
    EXPECT_EQ( tile.GetObject(), MP2::OBJ_COAST );

    // Leaving a tile without a hero empties it: coast beside water.
    world.GetTiles( 1 ).SetObject( MP2::OBJ_TREES );
    world.GetTiles( 1 ).SetHeroes( nullptr );
    EXPECT_EQ( world.GetTiles( 1 ).GetObject(), MP2::OBJ_COAST );
    world.GetTiles( 8 ).SetObject( MP2::OBJ_TREES );
    world.GetTiles( 8 ).SetHeroes( nullptr );
    EXPECT_EQ( world.GetTiles( 8 ).GetObject(), MP2::OBJ_NONE );

    Maps::Tiles & mine = world.GetTiles( 7 );
    mine.SetObject( MP2::OBJ_MINES );
    Heroes * hero = kit::placeHero( 7, 5 );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
    EXPECT_EQ( mine.GetObject( true ), MP2::OBJ_HEROES );
    EXPECT_EQ( mine.GetHeroes(), hero );
    EXPECT_EQ( mine.GetObject( false ), MP2::OBJ_MINES );
    mine.SetHeroes( nullptr );
    EXPECT_EQ( mine.GetObject(), MP2::OBJ_MINES );
    EXPECT_EQ( hero->GetMapsObject(), MP2::OBJ_NONE );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );

    tile.UpdateRegion( 9 );
    EXPECT_EQ( tile.GetRegion(), 9u );
    kit::WorldBuilder closed( 1, 1 );
    closed.object( 0, MP2::OBJ_TREES ).sprite( 0, ICN::OBJNGRAS, 1, 1 );
    closed.buildWithPassability();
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
    ASSERT_EQ( withAddons.size(), 44u );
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
