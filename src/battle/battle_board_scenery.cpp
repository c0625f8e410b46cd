#include "battle_board.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "ground.h"
#include "icn.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

namespace {
    constexpr int obstacleCount = 32;
    constexpr int coverCount = 24;

    // Cells taken by each obstacle, in the order of the obstacle sheets.
    constexpr std::array<int, obstacleCount> obstacleWidths = { 1, 1, 1, 1, 2, 2, 1, 2, 1, 1, 1, 2, 1, 1, 2, 2,
                                                                1, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 2 };

    // A list in one of the tables below.
    struct ListView
    {
        const int * values;
        size_t size;

        const int * begin() const { return values; }
        const int * end() const { return values + size; }
    };

    template <size_t length>
    constexpr ListView listOf( const int ( &values )[length] )
    {
        return { values, length };
    }

    // In list order: the shuffle starts from this order, so it is part of the field.
    constexpr int graveyardObstacles[] = { 0, 1, 25 };
    constexpr int desertObstacles[] = { 9, 24 };
    constexpr int snowObstacles[] = { 22, 26 };
    constexpr int swampObstacles[] = { 5, 6, 7, 8, 11, 12, 14, 15, 16, 17, 27 };
    constexpr int wastelandObstacles[] = { 9, 13, 18, 20, 21, 24 };
    constexpr int beachObstacles[] = { 5, 11, 17 };
    constexpr int lavaObstacles[] = { 7, 29, 31 };
    constexpr int dirtObstacles[] = { 2, 5, 7, 11, 14, 19, 27 };
    constexpr int grassObstacles[] = { 2, 4, 5, 8, 11, 12, 14, 15, 19, 27, 28 };
    constexpr int oceanObstacles[] = { 3, 10, 23 };

    struct GroundObstacles
    {
        int ground;
        ListView obstacles;
    };

    constexpr GroundObstacles groundObstacles[] = {
        { Maps::Ground::DESERT, listOf( desertObstacles ) }, { Maps::Ground::SNOW, listOf( snowObstacles ) },
        { Maps::Ground::SWAMP, listOf( swampObstacles ) },   { Maps::Ground::WASTELAND, listOf( wastelandObstacles ) },
        { Maps::Ground::BEACH, listOf( beachObstacles ) },   { Maps::Ground::LAVA, listOf( lavaObstacles ) },
        { Maps::Ground::DIRT, listOf( dirtObstacles ) },     { Maps::Ground::GRASS, listOf( grassObstacles ) },
        { Maps::Ground::OCEAN, listOf( oceanObstacles ) },
    };

    // The tile's object decides before its ground.
    std::vector<int> obstacleCandidates( const int ground, const MP2::MapObjectType object )
    {
        if ( object == MP2::OBJ_GRAVEYARD ) {
            return { std::begin( graveyardObstacles ), std::end( graveyardObstacles ) };
        }
        for ( const GroundObstacles & row : groundObstacles ) {
            if ( row.ground == ground ) {
                return { row.obstacles.begin(), row.obstacles.end() };
            }
        }
        return {};
    }

    // The four grounds with covers have six each, on consecutive sheets.
    struct GroundCovers
    {
        int ground;
        ICN::IcnId first;
    };

    constexpr GroundCovers groundCovers[] = {
        { Maps::Ground::GRASS, ICN::COVR0001 },
        { Maps::Ground::SNOW, ICN::COVR0007 },
        { Maps::Ground::DIRT, ICN::COVR0013 },
        { Maps::Ground::WASTELAND, ICN::COVR0019 },
    };
    constexpr uint32_t coversPerGround = 6;

    const GroundCovers * coversOf( const int ground )
    {
        const auto found = std::find_if( std::begin( groundCovers ), std::end( groundCovers ),
                                         [ground]( const GroundCovers & row ) { return row.ground == ground; } );
        return found != std::end( groundCovers ) ? found : nullptr;
    }

    // Several covers share one outline of blocked cells; each is named after the first cover that has it.
    constexpr int outline1[] = { 25, 26, 27, 28, 40, 51 };
    constexpr int outline2[] = { 47, 48, 49, 50, 51 };
    constexpr int outline3[] = { 35, 41, 46, 47, 48, 49, 50, 51 };
    constexpr int outline9[] = { 35, 40, 46, 47, 48, 49, 50 };
    constexpr int outline4[] = { 41, 51, 58, 59, 60, 61, 62 };
    constexpr int outline5[] = { 24, 25, 26, 27, 28, 29, 30, 58, 59, 60, 61, 62, 63, 68, 74 };
    constexpr int outline6[] = { 14, 15, 16, 17, 18, 24, 68, 80, 81, 82, 83, 84 };
    constexpr int outline11[] = { 15, 25, 36, 51, 62, 71, 72 };
    constexpr int outline12[] = { 18, 29, 41, 59, 70, 82, 83 };

    // The cells blocked by covers 1 to 24, in sheet order.
    constexpr std::array<ListView, coverCount> coverCells = {
        // Grass.
        listOf( outline1 ),
        listOf( outline2 ),
        listOf( outline3 ),
        listOf( outline4 ),
        listOf( outline5 ),
        listOf( outline6 ),
        // Snow.
        listOf( outline1 ),
        listOf( outline2 ),
        listOf( outline9 ),
        listOf( outline4 ),
        listOf( outline11 ),
        listOf( outline12 ),
        // Dirt.
        listOf( outline1 ),
        listOf( outline2 ),
        listOf( outline3 ),
        listOf( outline4 ),
        listOf( outline5 ),
        listOf( outline6 ),
        // Wasteland.
        listOf( outline1 ),
        listOf( outline2 ),
        listOf( outline3 ),
        listOf( outline4 ),
        listOf( outline11 ),
        listOf( outline12 ),
    };

    // Obstacles stand only here, clear of the columns where the forces start.
    constexpr uint32_t firstObstacleColumn = 3;
    constexpr uint32_t lastObstacleColumn = 6;
    constexpr uint32_t firstObstacleRow = 1;
    constexpr uint32_t lastObstacleRow = 7;
    constexpr uint32_t maxObstacles = 4;

    // Out of 100, the chance that a ground with covers gets one.
    constexpr uint32_t coverChance = 40;
} // namespace

void Battle::Board::SetCovrObjects( const int icnId )
{
    if ( icnId < ICN::COVR0001 || icnId > ICN::COVR0024 ) {
        return;
    }

    for ( const int index : coverCells[static_cast<size_t>( icnId - ICN::COVR0001 )] ) {
        _cells[static_cast<size_t>( index )].SetObject( OBJECT_COVERED );
    }
}

void Battle::Board::SetCobjObjects( const int ground, const MP2::MapObjectType object, Rand::Generator & gen )
{
    std::vector<int> candidates = obstacleCandidates( ground, object );
    Rand::ShuffleWithGen( candidates, gen );

    const size_t count = std::min( static_cast<size_t>( Rand::GetWithGen( 0, maxObstacles, gen ) ), candidates.size() );
    for ( size_t i = 0; i < count; ++i ) {
        const int obstacle = candidates[i];
        const bool wide = obstacleWidths[static_cast<size_t>( obstacle )] == 2;

        int32_t index = -1;
        while ( true ) {
            // The column is drawn before the row.
            const uint32_t column = Rand::GetWithGen( firstObstacleColumn, lastObstacleColumn, gen );
            const uint32_t row = Rand::GetWithGen( firstObstacleRow, lastObstacleRow, gen );
            index = static_cast<int32_t>( row * widthInCells + column );

            // The last column drawn leaves room on the right for a two-cell obstacle.
            const bool free = _cells[static_cast<size_t>( index )].GetObject() == OBJECT_NONE &&
                              ( !wide || _cells[static_cast<size_t>( index ) + 1].GetObject() == OBJECT_NONE );
            if ( free ) {
                break;
            }
        }

        SetCobjObject( ICN::COBJ0000 + obstacle, index );
    }
}

void Battle::Board::SetCobjObjects( const Maps::Tiles & tile, Rand::Generator & gen )
{
    SetCobjObjects( tile.GetGround(), tile.GetObject(), gen );
}

void Battle::Board::SetCobjObject( const int icnId, const int32_t index )
{
    if ( icnId < ICN::COBJ0000 || icnId > ICN::COBJ0031 || !isValidIndex( index ) ) {
        return;
    }

    const int obstacle = icnId - ICN::COBJ0000;
    _cells[static_cast<size_t>( index )].SetObject( OBJECT_OBSTACLE + obstacle );

    // At the right edge the next index lies on the following row, which the obstacle does not reach.
    if ( obstacleWidths[static_cast<size_t>( obstacle )] == 2 && isValidDirection( index, RIGHT ) ) {
        _cells[static_cast<size_t>( index ) + 1].SetObject( OBJECT_COVERED );
    }
}

ICN::IcnId Battle::Board::SetScenery( const int ground, const MP2::MapObjectType object, const uint32_t mapSeed, const int32_t tileIndex )
{
    // The seed wraps like any unsigned sum, so every map seed and tile give a field.
    Rand::Generator gen( mapSeed + static_cast<uint32_t>( tileIndex ) );

    // The chance of a cover is drawn on every ground, so grounds without covers use up the same draw.
    const uint32_t chance = Rand::GetWithGen( 0, 99, gen );
    const GroundCovers * covers = coversOf( ground );
    if ( chance < coverChance && covers != nullptr ) {
        const ICN::IcnId cover =
            static_cast<ICN::IcnId>( covers->first + static_cast<int>( Rand::GetWithGen( 0, coversPerGround - 1, gen ) ) );
        SetCovrObjects( cover );
        return cover;
    }

    SetCobjObjects( ground, object, gen );
    return ICN::UNKNOWN;
}

ICN::IcnId Battle::Board::SetScenery( const int32_t tileIndex )
{
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        return ICN::UNKNOWN;
    }

    const Maps::Tiles & tile = world.GetTiles( tileIndex );
    return SetScenery( tile.GetGround(), tile.GetObject(), world.GetMapSeed(), tileIndex );
}
