#include "world_regions.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "kit_world.h"
#include "maps.h"
#include "race.h"
#include "world.h"

namespace {
    constexpr uint32_t firstRealRegion = MapRegion::FIRST_REAL_REGION;

    class RegionFixture : public ::testing::Test
    {
    protected:
        ~RegionFixture() override { world.Reset(); }

        static void analyse( const kit::WorldBuilder & builder )
        {
            builder.buildWithPassability();
            analyseBuiltWorld();
        }

        static void analyseBuiltWorld()
        {
            world.ComputeTeleportGroups();
            world.ComputeStaticAnalysis();
        }

        // A tree: a tile no step enters or leaves.
        static void blockTile( kit::WorldBuilder & builder, const int32_t index, const uint32_t uid )
        {
            builder.object( index, MP2::OBJ_TREES ).sprite( index, ICN::OBJNGRAS, 1, uid );
        }

        static void addTown( const int32_t x, const int32_t y, const int color )
        {
            std::unique_ptr<Castle> town = std::make_unique<Castle>( x, y, Race::KNIGHT );
            town->SetColor( color );
            world.GetAllCastles().AddCastle( std::move( town ) );
        }

        static int32_t seedOf( const uint32_t id ) { return world.getRegion( id )._nodes.front().index; }

        static bool isSeed( const int32_t index )
        {
            for ( uint32_t id = firstRealRegion; id < world.getRegionCount(); ++id ) {
                if ( seedOf( id ) == index ) {
                    return true;
                }
            }
            return false;
        }
    };

    // What every analysed map keeps: the reserved regions stay empty and apart, every
    // passable tile belongs to exactly the real region that lists it, a region keeps to
    // one surface, and only a teleport links regions of different surfaces.
    std::vector<std::string> regionErrors( const bool teleportsPresent )
    {
        std::vector<std::string> errors;
        if ( world.getRegionCount() < firstRealRegion ) {
            errors.emplace_back( "the reserved regions are missing" );
            return errors;
        }
        for ( uint32_t id = 0; id < firstRealRegion; ++id ) {
            const MapRegion & region = world.getRegion( id );
            if ( region._id != id || region.getNeighboursCount() != 0 || region._nodes.size() != 1 || region._nodes[0].index != 0 ) {
                errors.push_back( "reserved region " + std::to_string( id ) + " took part in the analysis" );
            }
        }

        std::vector<uint32_t> owner( static_cast<size_t>( world.getSize() ), 0 );
        for ( uint32_t id = firstRealRegion; id < world.getRegionCount(); ++id ) {
            const MapRegion & region = world.getRegion( id );
            if ( region._id != id || region._lastProcessedNode != region._nodes.size() ) {
                errors.push_back( "region " + std::to_string( id ) + " is not in its place or not fully grown" );
            }
            for ( const MapRegionNode & node : region._nodes ) {
                const Maps::Tiles & tile = world.GetTiles( node.index );
                if ( owner[static_cast<size_t>( node.index )] != 0 ) {
                    errors.push_back( "tile " + std::to_string( node.index ) + " lies in two regions" );
                }
                owner[static_cast<size_t>( node.index )] = id;
                if ( tile.isWater() != region._isWater ) {
                    errors.push_back( "region " + std::to_string( id ) + " crosses the shore at " + std::to_string( node.index ) );
                }
            }
            for ( const uint32_t neighbour : region._neighbours ) {
                if ( neighbour == id || neighbour >= world.getRegionCount() ) {
                    errors.push_back( "region " + std::to_string( id ) + " lists neighbour " + std::to_string( neighbour ) );
                }
                else if ( !teleportsPresent && world.getRegion( neighbour )._isWater != region._isWater ) {
                    errors.push_back( "regions " + std::to_string( id ) + " and " + std::to_string( neighbour ) +
                                      " meet across the shore" );
                }
            }
        }

        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            const uint32_t expected = tile.GetPassable() != 0 ? owner[static_cast<size_t>( index )] : 0;
            if ( tile.GetRegion() != expected || ( tile.GetPassable() != 0 && expected < firstRealRegion ) ) {
                errors.push_back( "tile " + std::to_string( index ) + " has region " + std::to_string( tile.GetRegion() ) );
            }
        }
        return errors;
    }
} // namespace

TEST_F( RegionFixture, ReservedRegionsAndUnknownIds )
{
    kit::WorldBuilder builder( 20, 20 );
    analyse( builder );
    EXPECT_GT( world.getRegionCount(), firstRealRegion );
    EXPECT_EQ( regionErrors( false ), std::vector<std::string>{} );

    for ( const size_t id : { static_cast<size_t>( world.getRegionCount() ), static_cast<size_t>( world.getRegionCount() ) + 1000 } ) {
        const MapRegion & none = world.getRegion( id );
        EXPECT_EQ( none._id, firstRealRegion );
        EXPECT_FALSE( none._isWater );
        EXPECT_EQ( none.getNeighboursCount(), 0u );
        EXPECT_TRUE( none._nodes.empty() );
    }

    // A second analysis starts afresh rather than adding to the first.
    const uint32_t count = world.getRegionCount();
    world.ComputeStaticAnalysis();
    EXPECT_EQ( world.getRegionCount(), count );
    EXPECT_EQ( regionErrors( false ), std::vector<std::string>{} );
}

TEST_F( RegionFixture, TownsCloserThanSeventeenGiveOneSeed )
{
    struct Case
    {
        const char * what;
        int firstColor;
        int secondColor;
        int32_t secondX;
        // Which town's tile below is the first seed, and whether the other one is a seed too.
        bool firstTownWins;
        bool bothSeeded;
    };
    // The first town stands at (5, 5), the second on the same row.
    const Case cases[] = {
        { "the higher colour wins", Color::BLUE, Color::RED, 10, false, false },
        { "the higher colour wins from the right", Color::RED, Color::BLUE, 10, true, false },
        { "equal colours: the lower index wins", Color::GREEN, Color::GREEN, 10, true, false },
        { "a neutral town comes last", Color::NONE, Color::BLUE, 10, false, false },
        { "distance 16 is too close", Color::BLUE, Color::RED, 21, false, false },
        { "distance 17 is far enough", Color::BLUE, Color::RED, 22, false, true },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        kit::WorldBuilder builder( 36, 36 );
        builder.buildWithPassability();
        addTown( 5, 5, c.firstColor );
        addTown( c.secondX, 5, c.secondColor );
        analyseBuiltWorld();

        const int32_t belowFirst = Maps::GetIndexFromAbsPoint( 5, 6 );
        const int32_t belowSecond = Maps::GetIndexFromAbsPoint( c.secondX, 6 );
        EXPECT_EQ( seedOf( firstRealRegion ), c.firstTownWins ? belowFirst : belowSecond );
        EXPECT_EQ( isSeed( c.firstTownWins ? belowSecond : belowFirst ), c.bothSeeded );
        EXPECT_EQ( regionErrors( false ), std::vector<std::string>{} );
    }
}

TEST_F( RegionFixture, CrossingsOfTheLeastObstructedLinesSeedRegions )
{
    // Without towns the seeds come from the crossings of columns and rows 0, 7 and 14 (all
    // lines count alike and keep their order). Passable water seeds on the crossing itself;
    // a land crossing in the water pass offers its first passable neighbour instead. Of the
    // nine crossings only the first and the one at (14, 14) lie 18 apart.
    struct Case
    {
        const char * what;
        uint16_t ground;
        std::vector<int32_t> seeds;
    };
    const Case cases[] = {
        { "open water", kit::groundWater, { 0, 14 * 20 + 14 } },
        { "open land", kit::groundGrass, { 1, 13 * 20 + 13 } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        analyse( kit::WorldBuilder( 20, 20, c.ground ) );
        ASSERT_EQ( world.getRegionCount(), firstRealRegion + c.seeds.size() );
        for ( size_t i = 0; i < c.seeds.size(); ++i ) {
            EXPECT_EQ( seedOf( firstRealRegion + static_cast<uint32_t>( i ) ), c.seeds[i] );
        }
        // The two regions share the map, growing side by side until they meet: neither
        // takes the lion's share by growing first.
        const size_t firstSize = world.getRegion( firstRealRegion )._nodes.size();
        const size_t secondSize = world.getRegion( firstRealRegion + 1 )._nodes.size();
        EXPECT_EQ( firstSize + secondSize, 400u );
        EXPECT_GT( firstSize, 100u );
        EXPECT_GT( secondSize, 100u );
        EXPECT_EQ( world.getRegion( firstRealRegion )._neighbours, std::set<uint32_t>{ firstRealRegion + 1 } );
        EXPECT_EQ( world.getRegion( firstRealRegion + 1 )._neighbours, std::set<uint32_t>{ firstRealRegion } );
        EXPECT_EQ( regionErrors( false ), std::vector<std::string>{} );
    }
}

TEST_F( RegionFixture, TownOnTheLastRowSeedsItsOwnTile )
{
    kit::WorldBuilder builder( 20, 20 );
    builder.buildWithPassability();
    addTown( 4, 19, Color::BLUE );
    analyseBuiltWorld();
    EXPECT_EQ( seedOf( firstRealRegion ), Maps::GetIndexFromAbsPoint( 4, 19 ) );
}

TEST_F( RegionFixture, EnclosedTileIsARegionOfItsOwn )
{
    // A wood of 5 x 5 trees with a clearing in the middle. A tree can be entered from
    // below unless another tree stands below it, so the clearing and the tree above it
    // are cut off from the open land around the wood.
    kit::WorldBuilder builder( 12, 12 );
    uint32_t uid = 100;
    for ( int32_t y = 3; y <= 7; ++y ) {
        for ( int32_t x = 3; x <= 7; ++x ) {
            if ( x != 5 || y != 5 ) {
                blockTile( builder, y * 12 + x, ++uid );
            }
        }
    }
    analyse( builder );

    const Maps::Tiles & clearing = world.GetTiles( 5, 5 );
    ASSERT_NE( clearing.GetPassable(), 0 );
    const uint32_t id = clearing.GetRegion();
    ASSERT_GE( id, firstRealRegion );
    const MapRegion & region = world.getRegion( id );
    std::set<int32_t> tiles;
    for ( const MapRegionNode & node : region._nodes ) {
        tiles.insert( node.index );
    }
    EXPECT_EQ( tiles, ( std::set<int32_t>{ 4 * 12 + 5, 5 * 12 + 5 } ) );
    EXPECT_EQ( region.getNeighboursCount(), 0u );
    const uint32_t outside = world.GetTiles( 0, 0 ).GetRegion();
    EXPECT_NE( outside, id );
    EXPECT_EQ( world.getRegion( outside )._neighbours.count( id ), 0u );
    EXPECT_EQ( regionErrors( false ), std::vector<std::string>{} );
}

TEST_F( RegionFixture, LandAndWaterMeetOnlyThroughTeleports )
{
    // Two islands of grass in open water, 4 x 4 each, far apart.
    constexpr int32_t width = 30;
    auto makeIslands = []( const bool withLiths ) {
        kit::WorldBuilder builder( width, 20, kit::groundWater );
        for ( const int32_t left : { 2, 22 } ) {
            for ( int32_t y = 6; y < 10; ++y ) {
                for ( int32_t x = left; x < left + 4; ++x ) {
                    builder.ground( y * width + x, kit::groundGrass );
                }
            }
        }
        if ( withLiths ) {
            // One pair of Stone Liths (same sprite index), one on each island.
            builder.object( 8 * width + 3, MP2::OBJ_STONE_LITHS ).spriteByTileset( 8 * width + 3, 0x40, 3, 500 );
            builder.object( 8 * width + 23, MP2::OBJ_STONE_LITHS ).spriteByTileset( 8 * width + 23, 0x40, 3, 501 );
        }
        return builder;
    };

    analyse( makeIslands( false ) );
    EXPECT_EQ( regionErrors( false ), std::vector<std::string>{} );
    const uint32_t west = world.GetTiles( 2, 6 ).GetRegion();
    const uint32_t east = world.GetTiles( 22, 6 ).GetRegion();
    const uint32_t sea = world.GetTiles( 15, 0 ).GetRegion();
    ASSERT_GE( west, firstRealRegion );
    ASSERT_GE( east, firstRealRegion );
    ASSERT_GE( sea, firstRealRegion );
    EXPECT_NE( west, east );
    EXPECT_TRUE( world.getRegion( sea )._isWater );
    EXPECT_FALSE( world.getRegion( west )._isWater );
    // The sea washes both shores, yet no region lists a region of the other surface.
    EXPECT_EQ( world.getRegion( west ).getNeighboursCount(), 0u );
    EXPECT_EQ( world.getRegion( east ).getNeighboursCount(), 0u );

    analyse( makeIslands( true ) );
    EXPECT_EQ( regionErrors( true ), std::vector<std::string>{} );
    const uint32_t westLinked = world.GetTiles( 2, 6 ).GetRegion();
    const uint32_t eastLinked = world.GetTiles( 22, 6 ).GetRegion();
    ASSERT_EQ( world.GetTiles( 3, 8 ).GetRegion(), westLinked );
    ASSERT_EQ( world.GetTiles( 23, 8 ).GetRegion(), eastLinked );
    EXPECT_EQ( world.getRegion( westLinked )._neighbours, std::set<uint32_t>{ eastLinked } );
    EXPECT_EQ( world.getRegion( eastLinked )._neighbours, std::set<uint32_t>{ westLinked } );
}

TEST_F( RegionFixture, TouchingRegionsListEachOther )
{
    // Open grass big enough for several seeds: the regions that meet list each other,
    // and every region touches at least one other.
    kit::WorldBuilder builder( 72, 72 );
    builder.buildWithPassability();
    addTown( 10, 10, Color::BLUE );
    addTown( 60, 60, Color::RED );
    analyseBuiltWorld();
    ASSERT_EQ( regionErrors( false ), std::vector<std::string>{} );
    ASSERT_GT( world.getRegionCount(), firstRealRegion + 2 );

    for ( uint32_t id = firstRealRegion; id < world.getRegionCount(); ++id ) {
        SCOPED_TRACE( id );
        EXPECT_GT( world.getRegion( id ).getNeighboursCount(), 0u );
    }
    // Every tile whose neighbour lies in another region shows up as a link one way or the other.
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        const uint32_t here = world.GetTiles( index ).GetRegion();
        for ( const int32_t around : Maps::getAroundIndexes( index ) ) {
            const uint32_t there = world.GetTiles( around ).GetRegion();
            if ( there != here ) {
                const bool linked =
                    world.getRegion( here )._neighbours.count( there ) != 0 || world.getRegion( there )._neighbours.count( here ) != 0;
                EXPECT_TRUE( linked ) << index << " and " << around;
            }
        }
    }
}
