/*
 * Checks the geometry of the battle board, cells 0 to 98 in rows of eleven: neighbours,
 * directions, distances, moves of wide units and the search for the cell under a point. The index
 * functions are static and work without a battle. Their results are compared with tables or, for
 * distances and rings, with a second way of computing them over the whole board. The last test
 * does build battles, because whether cell 49 is moat or bridge depends on the unit and on the
 * state of the bridge.
 */
#include "battle_board.h"

#include <cstdint>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_bridge.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"
#include "race.h"

using Battle::Board;
using Battle::Indexes;

TEST( BattleBoard, MoatInfoShowsTheDefencePenalty )
{
    EXPECT_EQ( Battle::Board::GetMoatInfo(), "The Moat reduces by -3 the defense skill of any unit and slows to half movement rate." );
}

// Even rows lie half a cell to the right of odd ones, so the offsets differ by row: below 0 are 11
// and 12 (+11, +12), below 12 are 22 and 23 (+10, +11).
TEST( BattleBoard, NeighboursFollowTheShiftOfOddRows )
{
    struct Case
    {
        int32_t index;
        // Missing neighbours are left out, not marked, so a place in the list does not tell the
        // direction: for 10 the list starts with 21, its bottom-left cell.
        Indexes around;
    };
    // In direction order: top-left, top-right, right, bottom-right, bottom-left, left.
    const Case cases[] = {
        { 0, { 1, 12, 11 } },
        { 10, { 21, 9 } },
        { 11, { 0, 12, 22 } },
        { 21, { 9, 10, 32, 31, 20 } },
        { 12, { 0, 1, 13, 23, 22, 11 } },
        { 98, { 87, 97 } },
        { 88, { 77, 78, 89 } },
        { -1, {} },
        { 99, {} },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Board::GetAroundIndexes( c.index ), c.around ) << c.index;
    }

    EXPECT_EQ( Board::GetAroundIndexes( 12, 13 ), ( Indexes{ 0, 1, 23, 22, 11 } ) );
}

TEST( BattleBoard, DirectionsBetweenNeighbours )
{
    struct Case
    {
        int32_t from;
        int32_t to;
        int direction;
    };
    // The indexes 10 and 11 follow each other but lie at opposite ends of two rows, so they are no
    // neighbours. 99 with itself is not CENTER, as that cell does not exist.
    const Case cases[] = {
        { 12, 0, Battle::TOP_LEFT },      { 12, 1, Battle::TOP_RIGHT },     { 12, 13, Battle::RIGHT },
        { 12, 23, Battle::BOTTOM_RIGHT }, { 12, 22, Battle::BOTTOM_LEFT },  { 12, 11, Battle::LEFT },
        { 12, 12, Battle::CENTER },       { 12, 14, Battle::NO_DIRECTION }, { 0, 12, Battle::BOTTOM_RIGHT },
        { 10, 11, Battle::NO_DIRECTION }, { -1, 0, Battle::NO_DIRECTION },  { 99, 99, Battle::NO_DIRECTION },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Board::GetDirection( c.from, c.to ), c.direction ) << c.from << " to " << c.to;
        EXPECT_EQ( Board::isNearIndexes( c.from, c.to ), c.direction != Battle::NO_DIRECTION && c.direction != Battle::CENTER )
            << c.from << " to " << c.to;
    }

    // The arithmetic alone answers even where no neighbour exists.
    EXPECT_EQ( Board::GetIndexDirection( 0, Battle::TOP_LEFT ), -11 );
    // In an even row top-left is index - 11, so 0 gives -11, which is no cell. isValidDirection is
    // the check that tells such a result from a real neighbour.
    EXPECT_FALSE( Board::isValidDirection( 0, Battle::TOP_LEFT ) );
    EXPECT_EQ( Board::GetIndexDirection( 0, Battle::TOP_LEFT | Battle::LEFT ), -1 );
    EXPECT_EQ( Board::GetIndexDirection( -1, Battle::RIGHT ), -1 );
    EXPECT_TRUE( Board::isValidDirection( 98, Battle::CENTER ) );
    EXPECT_FALSE( Board::isValidDirection( 5, 0 ) );
    EXPECT_FALSE( Board::isValidDirection( 5, 0x80 ) );

    EXPECT_EQ( Board::GetReflectDirection( Battle::CENTER ), 0 );
    EXPECT_EQ( Board::GetReflectDirection( 3 ), 0 );
    // Reflecting twice must return to the start, and of two opposite directions exactly one counts
    // as reflected.
    for ( const int direction : Board::aroundDirections ) {
        EXPECT_EQ( Board::GetReflectDirection( Board::GetReflectDirection( direction ) ), direction );
        EXPECT_NE( Board::isReflectDirection( direction ), Board::isReflectDirection( Board::GetReflectDirection( direction ) ) );
    }
}

TEST( BattleBoard, DistanceCountsSteps )
{
    struct Case
    {
        int32_t first;
        int32_t second;
        uint32_t distance;
    };
    // A diagonal step changes the row and half a column. From 0 to 98, eight such steps cover 8
    // rows and 4 columns, and 6 of the 10 columns remain: 8 + 6 = 14. An invalid index gives 0,
    // the same as a cell to itself.
    const Case cases[] = {
        { 0, 98, 14 }, { 0, 10, 10 }, { 0, 88, 8 }, { 5, 5, 0 }, { -1, 5, 0 }, { 5, 99, 0 }, { 11, 1, 2 }, { 10, 88, 14 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Board::GetDistance( c.first, c.second ), c.distance ) << c.first << " to " << c.second;
        EXPECT_EQ( Board::GetDistance( c.second, c.first ), c.distance ) << c.second << " to " << c.first;
    }
}

TEST( BattleBoard, DistanceEqualsTheStepsOfABreadthFirstWalk )
{
    for ( int32_t start = 0; start < Board::sizeInCells; ++start ) {
        // -1 marks a cell not yet reached; one that the walk never gets to keeps it and fails the
        // comparison below.
        std::vector<int> steps( Board::sizeInCells, -1 );
        steps[static_cast<size_t>( start )] = 0;
        std::deque<int32_t> queue{ start };
        while ( !queue.empty() ) {
            const int32_t index = queue.front();
            queue.pop_front();
            for ( const int32_t next : Board::GetAroundIndexes( index ) ) {
                // The queue hands out cells in order of their steps, so the first visit is the
                // shortest and later ones are ignored.
                if ( steps[static_cast<size_t>( next )] < 0 ) {
                    steps[static_cast<size_t>( next )] = steps[static_cast<size_t>( index )] + 1;
                    queue.push_back( next );
                }
            }
        }
        for ( int32_t target = 0; target < Board::sizeInCells; ++target ) {
            ASSERT_EQ( static_cast<int>( Board::GetDistance( start, target ) ), steps[static_cast<size_t>( target )] )
                << start << " to " << target;
        }
    }
}

TEST( BattleBoard, WideUnitsMoveSidewaysOrForward )
{
    struct Case
    {
        int32_t head;
        bool reflect;
        Indexes moves;
    };
    // Left and right come first, then the two diagonals ahead: the right ones for false, the left
    // ones for true. For 10 with false only 9 remains, as the other three lie off the board.
    const Case cases[] = {
        { 12, false, { 11, 13, 1, 23 } },
        { 12, true, { 11, 13, 0, 22 } },
        { 0, true, { 1, 11 } },
        { 10, false, { 9 } },
        { 98, false, { 97 } },
        { -1, false, {} },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Board::GetMoveWideIndexes( c.head, c.reflect ), c.moves ) << c.head << ( c.reflect ? " reflected" : "" );
    }
}

TEST( BattleBoard, RingsHoldEveryCellWithinTheRadius )
{
    EXPECT_EQ( Board::GetDistanceIndexes( 49, 1 ), ( Indexes{ 38, 39, 48, 50, 60, 61 } ) );
    EXPECT_TRUE( Board::GetDistanceIndexes( 49, 0 ).empty() );
    EXPECT_TRUE( Board::GetDistanceIndexes( -1, 3 ).empty() );
    EXPECT_EQ( Board::GetDistanceIndexes( 0, 1 ), ( Indexes{ 1, 11, 12 } ) );

    for ( int32_t center = 0; center < Board::sizeInCells; ++center ) {
        // No two cells are more than 10 + 8 = 18 steps apart, so radius 20 must hold all 98 other
        // cells.
        for ( const uint32_t radius : { 2u, 4u, 20u } ) {
            Indexes expected;
            for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
                const uint32_t distance = Board::GetDistance( center, index );
                // Distance 0 is the center itself, which the result leaves out. The loop counts
                // up, so the list must come back in ascending order.
                if ( distance >= 1 && distance <= radius ) {
                    expected.push_back( index );
                }
            }
            ASSERT_EQ( Board::GetDistanceIndexes( center, radius ), expected ) << center << " within " << radius;
        }
    }
}

TEST( BattleBoard, ColumnsAndSides )
{
    // A step within one column keeps the facing.
    EXPECT_TRUE( Board::IsLeftDirection( 12, 1, true ) );
    EXPECT_FALSE( Board::IsLeftDirection( 12, 1, false ) );
    // A change of column decides alone: 12 is in column 1 and 11 in column 0, so the facing passed
    // in no longer counts.
    EXPECT_TRUE( Board::IsLeftDirection( 12, 11, false ) );
    EXPECT_FALSE( Board::IsLeftDirection( 12, 13, true ) );

    EXPECT_TRUE( Board::isNegativeDistance( 11, 12 ) );
    EXPECT_FALSE( Board::isNegativeDistance( 12, 1 ) );

    // Columns from the left edge, or from the right when reflected, but at least 1: column 0 gives
    // 1, and 13 in column 2 gives 10 - 2 = 8.
    EXPECT_EQ( Board::DistanceFromOriginX( 0, false ), 1 );
    EXPECT_EQ( Board::DistanceFromOriginX( 10, true ), 1 );
    EXPECT_EQ( Board::DistanceFromOriginX( 10, false ), 10 );
    EXPECT_EQ( Board::DistanceFromOriginX( 13, true ), 8 );

    int castleCells = 0;
    for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
        EXPECT_NE( Board::isCastleIndex( index ), Board::isOutOfWallsIndex( index ) ) << index;
        castleCells += Board::isCastleIndex( index ) ? 1 : 0;
    }
    EXPECT_EQ( castleCells, 24 );
    // isOutOfWallsIndex does not tell whether an index is on the board: -1 counts as outside, 99
    // does not.
    EXPECT_TRUE( Board::isOutOfWallsIndex( -1 ) );
    EXPECT_FALSE( Board::isOutOfWallsIndex( 99 ) );
    EXPECT_FALSE( Board::isCastleIndex( -1 ) );
}

TEST( BattleBoard, PointsFindTheFirstHexagonHoldingThem )
{
    Board board;
    struct Case
    {
        norvane::Point point;
        int32_t index;
    };
    const Case cases[] = {
        { { 111, 88 }, 0 },
        // On the vertical border of cells 0 and 1.
        { { 133, 90 }, 0 },
        // The rectangle's corner lies outside the hexagon; so does everything off the board.
        { { 89, 62 }, -1 },
        { { 0, 0 }, -1 },
        { { -2147483647, 2147483647 }, -1 },
        // The pointed bottom of cell 0 reaches into the row below, between cells 11 and 12.
        { { 111, 113 }, 0 },
        { { 551, 424 }, 98 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( board.GetIndexAbsPosition( c.point ), c.index ) << c.point.x << ", " << c.point.y;
    }

    // Moves the cells by the area's corner: 211 - 100 = 111 and 138 - 50 = 88, the point of cell 0
    // above. The unmoved point now lies left of the board.
    board.SetArea( { 100, 50, 640, 480 } );
    EXPECT_EQ( board.GetIndexAbsPosition( { 211, 138 } ), 0 );
    EXPECT_EQ( board.GetIndexAbsPosition( { 111, 88 } ), -1 );
}

TEST( BattleBoard, CellFortyNineIsMoatOrBridgeByUnitAndBridge )
{
    Castle town( Race::KNIGHT, Color::RED, "Moatholm", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT );
    kit::HeroStub defender;
    defender.color = Color::RED;

    // An open field has no bridge: cell 49 is moat for everyone, 50 is always a bridge cell.
    {
        auto battle = kit::BattleBuilder().attacker( Monster::ARCHER, 5 ).defender( Monster::GRIFFIN, 2 ).build();
        for ( const Battle::Unit * unit : { &battle->attacker( 0 ), &battle->defender( 0 ) } ) {
            EXPECT_TRUE( Board::isMoatIndex( 49, *unit ) );
            EXPECT_FALSE( Board::isBridgeIndex( 49, *unit ) );
            EXPECT_TRUE( Board::isBridgeIndex( 50, *unit ) );
            EXPECT_TRUE( Board::isMoatIndex( 7, *unit ) );
            EXPECT_FALSE( Board::isMoatIndex( 8, *unit ) );
        }
    }

    auto battle = kit::BattleBuilder()
                      .castle( town )
                      .defenderCommander( defender )
                      .attacker( Monster::ARCHER, 5 )
                      .defender( Monster::ARCHER, 5, 52 )
                      .defender( Monster::GRIFFIN, 2, 75 )
                      .build();
    const Battle::Unit & enemy = battle->attacker( 0 );
    const Battle::Unit & own = battle->defender( 0 );
    const Battle::Unit & flyer = battle->defender( 1 );
    struct Case
    {
        const Battle::Unit * unit;
        bool moat;
    };
    // With the bridge up the town's own walkers cross; enemies and flyers meet the moat.
    for ( const Case & c : { Case{ &enemy, true }, Case{ &own, false }, Case{ &flyer, true } } ) {
        EXPECT_EQ( Board::isMoatIndex( 49, *c.unit ), c.moat ) << c.unit->GetMultiName();
        // Moat and bridge exclude each other on cell 49, so a unit that got both answers or
        // neither fails here.
        EXPECT_NE( Board::isBridgeIndex( 49, *c.unit ), c.moat ) << c.unit->GetMultiName();
    }

    // A unit on the bridge keeps the town's own walkers off it too.
    battle->attacker( 0 ).SetPosition( 49 );
    EXPECT_TRUE( Board::isMoatIndex( 49, own ) );
    // Frees the bridge again, which shows that the answer follows the unit's present place and is
    // not kept.
    battle->attacker( 0 ).SetPosition( 44 );
    EXPECT_FALSE( Board::isMoatIndex( 49, own ) );

    // Lowered, it carries every walker; flyers never use it.
    Battle::Arena::GetBridge()->SetDown( true );
    EXPECT_FALSE( Board::isMoatIndex( 49, enemy ) );
    EXPECT_TRUE( Board::isMoatIndex( 49, flyer ) );
}
