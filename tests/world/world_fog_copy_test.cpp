// The world's flat copy of the fog colours must follow every writer of a tile's fog (a
// new map, scouting, a turn's reveal, the Magellan reveal, a loaded game, a refused
// load, a loaded map file), and the two fog queries that read it must answer what the
// tiles themselves say. The reference below reads the tiles one by one.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "direction.h"
#include "game.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "players.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    bool refFogAt( const int32_t x, const int32_t y, const int colors )
    {
        if ( x < 0 || y < 0 || x >= world.w() || y >= world.h() ) {
            return true;
        }
        return world.GetTiles( x, y ).isFog( colors );
    }

    bool refFogAllAround( const int32_t index, const int colors )
    {
        const int32_t cx = index % world.w();
        const int32_t cy = index / world.w();
        for ( int32_t y = cy - 2; y <= cy + 2; ++y ) {
            for ( int32_t x = cx - 2; x <= cx + 2; ++x ) {
                const bool onMap = x >= 0 && y >= 0 && x < world.w() && y < world.h();
                if ( onMap && ( x != cx || y != cy ) && !world.GetTiles( x, y ).isFog( colors ) ) {
                    return false;
                }
            }
        }
        return true;
    }

    int refFogDirections( const int32_t index, const int colors )
    {
        const int32_t cx = index % world.w();
        const int32_t cy = index / world.w();
        struct Neighbour
        {
            int direction;
            int32_t dx;
            int32_t dy;
        };
        const Neighbour neighbours[] = { { Direction::TOP_LEFT, -1, -1 },   { Direction::TOP, 0, -1 },
                                         { Direction::TOP_RIGHT, 1, -1 },   { Direction::RIGHT, 1, 0 },
                                         { Direction::BOTTOM_RIGHT, 1, 1 }, { Direction::BOTTOM, 0, 1 },
                                         { Direction::BOTTOM_LEFT, -1, 1 }, { Direction::LEFT, -1, 0 } };
        int mask = world.GetTiles( index ).isFog( colors ) ? Direction::CENTER : 0;
        for ( const Neighbour & n : neighbours ) {
            if ( refFogAt( cx + n.dx, cy + n.dy, colors ) ) {
                mask |= n.direction;
            }
        }
        return mask;
    }

    // The first disagreement between the copy, the queries and the tiles; empty when none.
    std::string fogCopyMismatch()
    {
        // Colour sets a query may get: none, one, a pair of friends, all, and bits no fog byte holds.
        const int colorSets[] = { 0, Color::BLUE, Color::GREEN, Color::BLUE | Color::GREEN, Color::ALL, 255, 256, -1 };
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            std::ostringstream where;
            where << "tile " << index << " of " << world.w() << " x " << world.h();
            if ( world.getFogColorsCopy( index ) != tile.GetFogColors() ) {
                return where.str() + ": copy " + std::to_string( world.getFogColorsCopy( index ) ) + ", tile " +
                       std::to_string( tile.GetFogColors() );
            }
            for ( const int colors : colorSets ) {
                if ( tile.isFogAllAround( colors ) != refFogAllAround( index, colors ) ) {
                    return where.str() + ": all around for colours " + std::to_string( colors );
                }
                if ( tile.GetFogDirections( colors ) != refFogDirections( index, colors ) ) {
                    return where.str() + ": directions " + std::to_string( tile.GetFogDirections( colors ) ) + " for colours " +
                           std::to_string( colors ) + ", expected " + std::to_string( refFogDirections( index, colors ) );
                }
            }
        }
        return {};
    }

    // Scattered clear patches of several colours, so that masks differ from tile to tile.
    void scatterFog( const uint32_t seed )
    {
        std::mt19937 random( seed );
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const uint32_t draw = random() % 8;
            if ( draw == 0 ) {
                world.GetTiles( index ).ClearFog( Color::BLUE );
            }
            else if ( draw == 1 ) {
                world.GetTiles( index ).ClearFog( Color::GREEN | Color::RED );
            }
        }
    }

    std::vector<uint8_t> fogCopySavedWorld()
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << world;
        return stream.getRaw();
    }

    bool fogCopyLoadWorld( const std::vector<uint8_t> & bytes )
    {
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        stream >> world;
        return !stream.fail();
    }

    class WorldFogCopy : public testing::Test
    {
    protected:
        WorldFogCopy()
        {
            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            conf.GetPlayers().Init( Color::BLUE | Color::GREEN );
            Players::SetPlayerRace( Color::BLUE, Race::KNIGHT );
            Players::SetPlayerRace( Color::GREEN, Race::WARLOCK );
        }

        ~WorldFogCopy() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
        }

    private:
        Maps::FileInfo _savedInfo;
    };
} // namespace

TEST_F( WorldFogCopy, QueriesAgreeWithTheTilesOnMapsOfEveryShape )
{
    // One row or column, a single tile, odd sizes and the largest map: the frame and the row arithmetic at their edges.
    const std::pair<int32_t, int32_t> sizes[] = { { 1, 1 }, { 1, 6 }, { 6, 1 }, { 2, 3 }, { 9, 7 }, { 144, 144 } };
    for ( const auto & [width, height] : sizes ) {
        kit::WorldBuilder( width, height ).build();
        EXPECT_EQ( fogCopyMismatch(), "" ) << "fully fogged";
        scatterFog( static_cast<uint32_t>( width * 1000 + height ) );
        EXPECT_EQ( fogCopyMismatch(), "" ) << "scattered";
    }
}

TEST_F( WorldFogCopy, EveryWriterOfTheFogKeepsTheCopy )
{
    kit::WorldBuilder builder( 20, 16 );
    // Land on the left half, water on the right: the Magellan reveal clears only the water.
    for ( int32_t y = 0; y < 16; ++y ) {
        for ( int32_t x = 10; x < 20; ++x ) {
            builder.ground( y * 20 + x, kit::groundWater );
        }
    }
    builder.buildWithPassability();
    EXPECT_EQ( fogCopyMismatch(), "" ) << "a new map";

    // Scouting by heroes and towns, at the corner and in the middle.
    Maps::ClearFog( 0, 3, Color::BLUE );
    Maps::ClearFog( 8 * 20 + 9, 2, Color::GREEN );
    EXPECT_EQ( fogCopyMismatch(), "" ) << "scouting";

    world.ActionForMagellanMaps( Color::GREEN );
    EXPECT_EQ( fogCopyMismatch(), "" ) << "the water revealed";

    // A saved game brings its own fog back over a world whose fog changed since.
    const std::vector<uint8_t> saved = fogCopySavedWorld();
    Maps::ClearFog( 15 * 20 + 5, 4, Color::BLUE );
    ASSERT_TRUE( fogCopyLoadWorld( saved ) );
    EXPECT_TRUE( world.GetTiles( 15 * 20 + 5 ).isFog( Color::BLUE ) );
    EXPECT_EQ( fogCopyMismatch(), "" ) << "a loaded game";

    // A refused record leaves the game in play, its fog included.
    Maps::ClearFog( 15 * 20 + 5, 4, Color::BLUE );
    std::vector<uint8_t> cut = saved;
    cut.resize( cut.size() / 2 );
    ASSERT_FALSE( fogCopyLoadWorld( cut ) );
    EXPECT_FALSE( world.GetTiles( 15 * 20 + 5 ).isFog( Color::BLUE ) );
    EXPECT_EQ( fogCopyMismatch(), "" ) << "a refused load";

    // A map file: every tile fogged again, whatever the world held before.
    const std::vector<uint8_t> map = kit::mp2SampleMap().bytes();
    ASSERT_TRUE( world.LoadMapMP2( map.data(), map.size() ) );
    EXPECT_EQ( fogCopyMismatch(), "" ) << "a loaded map";
    Maps::ClearFog( 5 * 36 + 5, 5, Color::BLUE );
    EXPECT_EQ( fogCopyMismatch(), "" ) << "scouting on the loaded map";

    // Tiles outside the world leave the copy alone.
    Maps::Tiles loose = world.GetTiles( 0 );
    loose.ClearFog( Color::ALL );
    EXPECT_EQ( world.getFogColorsCopy( 0 ), world.GetTiles( 0 ).GetFogColors() );

    world.Reset();
    EXPECT_EQ( world.getFogColorsCopy( 0 ), Color::ALL );
    EXPECT_FALSE( world.isFogAllAround( 0, Color::BLUE ) );
}
