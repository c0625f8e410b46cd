#include "battle_cell.h"

#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_troop.h"
#include "kit_battle.h"
#include "monster.h"

using Battle::Cell;
using Battle::Position;

namespace {
    using Indexes2 = std::pair<int32_t, int32_t>;

    // Head and tail indexes of a position, -1 where it has none.
    Indexes2 indexesOf( const Position & position )
    {
        return { position.GetHead() != nullptr ? position.GetHead()->GetIndex() : -1,
                 position.GetTail() != nullptr ? position.GetTail()->GetIndex() : -1 };
    }
} // namespace

TEST( BattleCell, RectanglesFollowRowsAndColumns )
{
    struct Case
    {
        int32_t index;
        norvane::Rect rect;
    };
    const Case cases[] = {
        { 0, { 89, 62, 44, 52 } }, { 11, { 67, 104, 44, 52 } }, { 98, { 529, 398, 44, 52 } }, { 12, { 111, 104, 44, 52 } }
    };
    for ( const Case & c : cases ) {
        Cell cell( c.index );
        EXPECT_EQ( cell.GetPos(), c.rect ) << c.index;
        cell.SetArea( { 10, 20, 640, 480 } );
        EXPECT_EQ( cell.GetPos(), norvane::Rect( c.rect.x + 10, c.rect.y + 20, 44, 52 ) ) << c.index;
    }
}

TEST( BattleCell, TrianglesTellTheSideOfAPoint )
{
    const Cell cell( 0 );
    struct Case
    {
        norvane::Point point;
        int direction;
    };
    const Case cases[] = {
        { { 111, 88 }, Battle::CENTER },
        { { 100, 80 }, Battle::TOP_LEFT },
        { { 122, 80 }, Battle::TOP_RIGHT },
        { { 128, 88 }, Battle::RIGHT },
        { { 94, 88 }, Battle::LEFT },
        { { 100, 96 }, Battle::BOTTOM_LEFT },
        { { 116, 109 }, Battle::BOTTOM_RIGHT },
        // On the line between the top-left and top-right triangles: the earlier one wins.
        { { 111, 70 }, Battle::TOP_LEFT },
        // Corners of the hexagon and of the rectangle.
        { { 111, 62 }, Battle::TOP_LEFT },
        { { 111, 114 }, Battle::BOTTOM_RIGHT },
        { { 89, 62 }, Battle::NO_DIRECTION },
        { { 133, 114 }, Battle::NO_DIRECTION },
        { { 88, 88 }, Battle::NO_DIRECTION },
        { { -2147483647, -2147483647 }, Battle::NO_DIRECTION },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( cell.GetTriangleDirection( c.point ), c.direction ) << c.point.x << ", " << c.point.y;
        EXPECT_EQ( cell.isPositionIncludePoint( c.point ), c.direction != Battle::NO_DIRECTION ) << c.point.x << ", " << c.point.y;
    }

    // The border between two neighbours lies in both hexagons.
    EXPECT_EQ( cell.GetTriangleDirection( { 133, 90 } ), Battle::RIGHT );
    EXPECT_EQ( Cell( 1 ).GetTriangleDirection( { 133, 90 } ), Battle::LEFT );
}

TEST( BattlePosition, NeedsARunningBoard )
{
    Position position;
    position.Set( 12, true, false );
    EXPECT_EQ( position.GetHead(), nullptr );
    EXPECT_EQ( position.GetRect(), norvane::Rect() );
    EXPECT_FALSE( position.contains( 12 ) );
    EXPECT_EQ( Battle::Board::GetCell( 12 ), nullptr );
}

TEST( BattlePosition, SetTakesTheTailBehindTheHead )
{
    auto battle = kit::BattleBuilder().build();
    struct Case
    {
        int32_t index;
        bool wide;
        bool reflect;
        Indexes2 cells;
    };
    const Case cases[] = {
        { 12, false, false, { 12, -1 } },
        { 12, true, false, { 12, 11 } },
        { 12, true, true, { 12, 13 } },
        // At the edge on the tail's side there is no tail; an invalid index leaves nothing.
        { 11, true, false, { 11, -1 } },
        { 21, true, true, { 21, -1 } },
        { 99, true, false, { -1, -1 } },
        { -1, false, false, { -1, -1 } },
    };
    for ( const Case & c : cases ) {
        Position position;
        position.Set( c.index, c.wide, c.reflect );
        EXPECT_EQ( indexesOf( position ), c.cells ) << c.index << ( c.wide ? " wide" : "" ) << ( c.reflect ? " reflected" : "" );
    }

    Position position;
    position.Set( 12, true, false );
    EXPECT_EQ( position.GetRect(), norvane::Rect( 67, 104, 88, 52 ) );
    EXPECT_FALSE( position.isReflect() );
    EXPECT_TRUE( position.contains( 11 ) );
    EXPECT_FALSE( position.contains( 13 ) );
    position.Swap();
    EXPECT_EQ( indexesOf( position ), Indexes2( 11, 12 ) );
    EXPECT_TRUE( position.isReflect() );

    // A narrow position keeps no tail, and swapping it changes nothing.
    position.Set( 30, false, false );
    EXPECT_EQ( indexesOf( position ), Indexes2( 30, 12 ) );
    Position narrow;
    narrow.Set( 30, false, false );
    narrow.Swap();
    EXPECT_EQ( indexesOf( narrow ), Indexes2( 30, -1 ) );
    EXPECT_EQ( narrow.GetRect(), Battle::Board::GetCell( 30 )->GetPos() );
}

TEST( BattleCell, StandingTestsOfNarrowAndWideUnits )
{
    // A wide attacker with its head on 24 (tail 23), a wide defender at 30 (head 30, tail 31),
    // an Archer on 26 and a wall on 34.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::CAVALRY, 2, 24 )
                      .attacker( Monster::ARCHER, 3, 26 )
                      .defender( Monster::CAVALRY, 2, 30 )
                      .build();
    Battle::Board & board = battle->board();
    board.cellAt( 34 )->SetObject( Battle::OBJECT_WALL_WEAK );
    const Battle::Unit & wide = battle->attacker( 0 );
    const Battle::Unit & archer = battle->attacker( 1 );
    ASSERT_EQ( wide.GetTailIndex(), 23 ) << kit::printBoard( battle->arena() );

    struct Case
    {
        const Battle::Unit * unit;
        int32_t index;
        bool byFacing;
        bool passable;
    };
    const Case cases[] = {
        // Its own cells, though they hold it.
        { &wide, 23, true, true },
        { &wide, 24, false, true },
        { &archer, 26, true, true },
        { &archer, 23, false, false },
        { &archer, 34, false, false },
        { &archer, 35, false, true },
        // By facing, the tail goes left of a unit facing right; column 0 has no cell there.
        { &wide, 33, true, false },
        { &wide, 25, true, true },
        { &wide, 27, true, false },
        { &wide, 35, true, false },
        { &wide, 36, true, true },
        // Without a facing the tail may go right instead, also in column 0.
        { &wide, 22, false, true },
        { &wide, 44, false, true },
        { &wide, 35, false, true },
        { &wide, 27, false, true },
        { &wide, 29, false, true },
        // Column 0 with the wall on the right.
        { &wide, 33, false, false },
        // Column 10, with the left neighbour taken: no right neighbour to fall back on.
        { &wide, 32, false, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( board.cellAt( c.index )->isPassable3( *c.unit, c.byFacing ), c.passable )
            << c.unit->GetMultiName() << " on " << c.index << ( c.byFacing ? " by facing" : "" ) << "\n"
            << kit::printBoard( battle->arena() );
    }
}

TEST( BattleCell, StepTestsOfNarrowAndWideUnits )
{
    // A wide attacker with its head on 24 (tail 23), an Archer on 26, a defender's Archer on 12 and a wall on 36.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::CAVALRY, 2, 24 )
                      .attacker( Monster::ARCHER, 3, 26 )
                      .defender( Monster::ARCHER, 3, 12 )
                      .build();
    Battle::Board & board = battle->board();
    board.cellAt( 36 )->SetObject( Battle::OBJECT_WALL_WEAK );
    const Battle::Unit & wide = battle->attacker( 0 );
    const Battle::Unit & archer = battle->attacker( 1 );

    struct Case
    {
        const Battle::Unit * unit;
        int32_t from;
        int32_t to;
        bool passable;
    };
    const Case cases[] = {
        // Narrow units only look at the cell itself, from anywhere.
        { &archer, 26, 27, true },
        { &archer, 26, 36, false },
        { &archer, 0, 27, true },
        // Straight onto its own tail turns a wide unit round; onto another unit it cannot.
        { &wide, 24, 23, true },
        { &wide, 24, 25, true },
        { &wide, 25, 26, false },
        // Diagonal steps drag the tail behind: up-right from 24 puts the head on 14 and the tail on 13.
        { &wide, 24, 14, true },
        // Up-left from 24 puts the head on 13 and the tail on 14.
        { &wide, 24, 13, true },
        // Down-left from 24 puts the tail on 36, a wall; down-right puts the head there.
        { &wide, 24, 35, false },
        { &wide, 24, 36, false },
        // Up-right from 14 puts the head on 3 and the tail on 2; up-left from 23 puts the tail on 13, free, and the head on 12, taken.
        { &wide, 14, 3, true },
        { &wide, 23, 12, false },
        // Down-right from 14 puts the tail on 24: a unit stands there, even its own head.
        { &wide, 14, 25, false },
        // Not neighbours: only the cell counts.
        { &wide, 0, 27, true },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( board.cellAt( c.to )->isPassable4( *c.unit, *board.cellAt( c.from ) ), c.passable )
            << c.unit->GetMultiName() << " from " << c.from << " to " << c.to << "\n"
            << kit::printBoard( battle->arena() );
    }
}

TEST( BattlePosition, LandingPositionsOfAMove )
{
    // A wide attacker on 24 and 23, an Archer on 27 and a wall on 42; a wide defender on 20 and 21.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::CAVALRY, 2, 24 )
                      .attacker( Monster::ARCHER, 3, 27 )
                      .defender( Monster::CAVALRY, 2, 20 )
                      .build();
    battle->board().cellAt( 42 )->SetObject( Battle::OBJECT_WALL_WEAK );
    const Battle::Unit & wide = battle->attacker( 0 );
    const Battle::Unit & archer = battle->attacker( 1 );
    const Battle::Unit & defender = battle->defender( 0 );
    ASSERT_EQ( defender.GetTailIndex(), 21 ) << kit::printBoard( battle->arena() );

    struct Case
    {
        const Battle::Unit * unit;
        int32_t destination;
        Indexes2 cells;
    };
    const Case cases[] = {
        // A narrow unit lands on the cell.
        { &archer, 30, { 30, -1 } },
        { &archer, 99, { -1, -1 } },
        // The tail fits behind.
        { &wide, 30, { 30, 29 } },
        // Its own head counts as free: moving one cell ahead.
        { &wide, 25, { 25, 24 } },
        // The Archer blocks the cell behind 28: one cell further ahead, the tail on 28.
        { &wide, 28, { 29, 28 } },
        // Column 0 has nothing behind.
        { &wide, 33, { 34, 33 } },
        // The wall blocks 42 behind 43, and column 10 has nothing ahead: the head goes behind.
        { &wide, 43, { 42, 43 } },
        // The defender faces left: behind is right, ahead is left. 21 is its own tail, not its head.
        { &defender, 19, { 19, 20 } },
        { &defender, 9, { 9, 10 } },
        { &defender, 10, { 9, 10 } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( indexesOf( Position::GetPositionWhenMoved( *c.unit, c.destination ) ), c.cells )
            << c.unit->GetMultiName() << " to " << c.destination << "\n"
            << kit::printBoard( battle->arena() );
    }
}

TEST( BattlePosition, ReachablePositionsFollowTheMarks )
{
    auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 2, 24 ).attacker( Monster::ARCHER, 3, 27 ).build();
    Battle::Board & board = battle->board();
    const Battle::Unit & wide = battle->attacker( 0 );
    const Battle::Unit & archer = battle->attacker( 1 );

    EXPECT_EQ( indexesOf( Position::GetReachable( archer, 30 ) ), Indexes2( -1, -1 ) );
    board.cellAt( 30 )->setReachableForHead();
    EXPECT_EQ( indexesOf( Position::GetReachable( archer, 30 ) ), Indexes2( 30, -1 ) );

    // The head cannot end on 40, but one cell right of it with the tail on 40.
    board.cellAt( 41 )->setReachableForHead();
    board.cellAt( 40 )->setReachableForTail();
    EXPECT_EQ( indexesOf( Position::GetReachable( wide, 40 ) ), Indexes2( 41, 40 ) );
    // Head on the cell with the tail behind comes first.
    board.cellAt( 40 )->setReachableForHead();
    board.cellAt( 39 )->setReachableForTail();
    EXPECT_EQ( indexesOf( Position::GetReachable( wide, 40 ) ), Indexes2( 40, 39 ) );
    // A tail mark alone is not enough.
    EXPECT_EQ( indexesOf( Position::GetReachable( wide, 38 ) ), Indexes2( -1, -1 ) );
    EXPECT_EQ( indexesOf( Position::GetReachable( wide, 39 ) ), Indexes2( 40, 39 ) );
    EXPECT_EQ( indexesOf( Position::GetReachable( wide, -3 ) ), Indexes2( -1, -1 ) );

    board.Reset();
    EXPECT_EQ( indexesOf( Position::GetReachable( wide, 40 ) ), Indexes2( -1, -1 ) );
}
