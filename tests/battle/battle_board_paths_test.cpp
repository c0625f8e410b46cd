/*
 * Checks how units move and strike on the battle board: paths, moat and walls, flyers, adjacent
 * and nearest units, and the values of attacks and cells. GetPath() and SetScanPassability() leave
 * reachability marks on the cells, and checks such as CanAttackUnitFromCell() read them, so a scan
 * for the right unit has to come first. Where the marks of a path are compared, older ones are
 * cleared beforehand. Expected cells are mostly worked out by hand; on random boards a plain
 * search from the kit supplies them. Cells are numbered row by row, 11 to a row, from 0 to 98.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "kit_battle.h"
#include "kit_battle_paths.h"
#include "monster.h"
#include "race.h"
#include "troop.h"

using Battle::Board;
using Battle::Indexes;
using Battle::Position;

namespace {
    // The facing is the unit's present one. A two-cell unit that should end up turned round needs
    // widePosition() instead.
    Position headPosition( const Battle::Unit & unit, const int32_t head )
    {
        Position position;
        position.Set( head, unit.isWide(), unit.isReflect() );
        return position;
    }

    // A two-cell position; the tail must lie beside the head on its row.
    Position widePosition( const int32_t head, const int32_t tail )
    {
        Position position;
        // The side of the tail gives the facing: head 49 with tail 48 is not reflected, head 48
        // with tail 49 is.
        position.Set( head, true, tail > head );
        return position;
    }

    // The cells come out in board order, which is ascending, so callers sort a path before they
    // compare it with the marks.
    Indexes headMarks( const Board & board )
    {
        Indexes marked;
        for ( const Battle::Cell & cell : board ) {
            if ( cell.isReachableForHead() ) {
                marked.push_back( cell.GetIndex() );
            }
        }
        return marked;
    }

    Indexes tailMarks( const Board & board )
    {
        Indexes marked;
        for ( const Battle::Cell & cell : board ) {
            if ( cell.isReachableForTail() ) {
                marked.push_back( cell.GetIndex() );
            }
        }
        return marked;
    }

    // Called before a query whose marks are compared, so that marks left by an earlier query
    // cannot pass for its own.
    void clearReachability( Board & board )
    {
        for ( Battle::Cell & cell : board ) {
            cell.resetReachability();
        }
    }

    // A town whose castle makes the battle a siege; the moat only when asked.
    Castle siegeTown( const bool moat )
    {
        // The tests keep the returned town in a local declared before the battle, so it is
        // destroyed only after the battle.
        const uint32_t buildings = moat ? BUILD_CASTLE | BUILD_MOAT : BUILD_CASTLE;
        return Castle( Race::KNIGHT, Color::RED, "Keep", norvane::Point( 4, 4 ), buildings );
    }

    // Serves failure messages: an empty path gives an empty text.
    std::string listed( const Indexes & indexes )
    {
        std::string result;
        for ( const int32_t index : indexes ) {
            result += std::to_string( index ) + " ";
        }
        return result;
    }
} // namespace

TEST( BattleBoardPaths, OneCellWalkerTakesStraightPathsOnAnOpenBoard )
{
    // Rows are staggered. From an even row up-left and up-right are -11 and -10, down-right and
    // down-left +12 and +11; from an odd row they are -12, -11, +11 and +10. So 49, in row 4,
    // touches 38, 39, 50, 61, 60 and 48.
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, 49 ).defender( Monster::PEASANT, 10, 98 ).build();
    Battle::Unit & walker = battle->attacker( 0 );
    ASSERT_EQ( walker.GetSpeed(), 4u );
    Board & board = battle->board();

    // Nearest first, ties in direction order: up-left before up-right, and no detours.
    struct Case
    {
        int32_t destination;
        Indexes path;
    };
    // 27 lies two steps away over 38 or over 39, and up-left is tried first, so the path is 38,
    // 27. 85 is three rows down and three columns to the right, which takes one straight step;
    // right comes before down-right in the order, so that step is made first: 50, 62, 73, 85.
    const Case cases[] = {
        { 50, { 50 } },           { 53, { 50, 51, 52, 53 } }, { 45, { 48, 47, 46, 45 } }, { 27, { 38, 27 } },
        { 5, { 38, 26, 16, 5 } }, { 93, { 61, 72, 83, 93 } }, { 16, { 38, 26, 16 } },     { 85, { 50, 62, 73, 85 } },
    };
    for ( const Case & c : cases ) {
        clearReachability( board );
        EXPECT_EQ( board.GetPath( walker, headPosition( walker, c.destination ) ), c.path ) << c.destination;
        Indexes sorted = c.path;
        std::sort( sorted.begin(), sorted.end() );
        // The marks cover the path alone, not the other cells the search looked at, and a one-cell
        // unit leaves no tail marks.
        EXPECT_EQ( headMarks( board ), sorted ) << c.destination;
        EXPECT_TRUE( tailMarks( board ).empty() );
    }

    // Every cell within the speed: exactly its distance, one neighbour after another.
    for ( const int32_t destination : Board::GetDistanceIndexes( 49, 4 ) ) {
        const Indexes path = board.GetPath( walker, headPosition( walker, destination ) );
        // A wrong length ends the test here, because path.back() below needs a path that is not
        // empty.
        ASSERT_EQ( path.size(), Board::GetDistance( 49, destination ) ) << destination;
        int32_t previous = 49;
        for ( const int32_t index : path ) {
            EXPECT_TRUE( Board::isNearIndexes( previous, index ) ) << destination << ": " << listed( path );
            previous = index;
        }
        EXPECT_EQ( path.back(), destination );
    }
}

// With a speed of 4, cell 54 is just out of reach, five straight steps from 49. The unit's own
// cell gives an empty path too, so an empty result alone does not tell a cell out of reach from
// the one already held.
TEST( BattleBoardPaths, ADestinationOutOfReachGivesNoPathAndMarksNothing )
{
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, 49 ).defender( Monster::PEASANT, 10, 98 ).build();
    Battle::Unit & walker = battle->attacker( 0 );
    Board & board = battle->board();

    struct Case
    {
        const char * what;
        int32_t destination;
    };
    const Case cases[] = {
        { "five steps away", 54 },
        { "the far corner", 0 },
        { "another unit's cell", 98 },
        { "the unit's own cell", 49 },
    };
    for ( const Case & c : cases ) {
        clearReachability( board );
        EXPECT_TRUE( board.GetPath( walker, headPosition( walker, c.destination ) ).empty() ) << c.what;
        EXPECT_TRUE( headMarks( board ).empty() ) << c.what;
    }
    // A default position names no cell, and the answer is an empty path as well.
    EXPECT_TRUE( board.GetPath( walker, Position() ).empty() );

    // A unit with no move left goes nowhere.
    walker.SetModes( Battle::MODE_MOVED );
    // 50 is the next cell and had a path in the open-board cases, so only the spent move makes the
    // path empty.
    EXPECT_TRUE( board.GetPath( walker, headPosition( walker, 50 ) ).empty() );
}

// A walk ends on the first moat cell it enters, however much speed is left. A unit that already
// stands in the moat is not held by its own cell and walks on as usual.
TEST( BattleBoardPaths, TheMoatEndsAWalkButIsNeverCrossed )
{
    Castle town = siegeTown( true );
    // An attacker beside the moat at 28; the wall at 29 breached so that the castle lies open.
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, 27 ).defender( Monster::PEASANT, 10, 98 ).castle( town ).build();
    Battle::Unit & walker = battle->attacker( 0 );
    Board & board = battle->board();
    // The walls stand once the battle is built, so the breach can only be made afterwards.
    board.cellAt( 29 )->SetObject( Battle::OBJECT_NONE );

    struct Case
    {
        int32_t start;
        int32_t destination;
        Indexes path;
    };
    // 29 is two steps from 27 and well within the speed of 4, yet has no path, because 28 between
    // them is moat. From 26 to 18 the path over 16 and 17 stays dry and enters the moat with its
    // last step.
    const Case cases[] = {
        // Into the moat and no further: the breach behind it is only reached through the moat.
        { 27, 28, { 28 } },
        { 27, 29, {} },
        { 27, 30, {} },
        // Along the moat: 17 is dry, 18 is moat.
        { 27, 17, { 17 } },
        { 26, 18, { 16, 17, 18 } },
        // Out of the moat, either way.
        { 28, 29, { 29 } },
        { 28, 30, { 29, 30 } },
        { 28, 25, { 27, 26, 25 } },
    };
    for ( const Case & c : cases ) {
        // GetPath() only answers and does not move the unit, so each case sets it down on its own
        // start.
        kit::placeUnitIfFree( walker, c.start );
        EXPECT_EQ( board.GetPath( walker, headPosition( walker, c.destination ) ), c.path ) << c.start << " to " << c.destination;
    }

    // Reaching the moat is not enough to strike from it in the same turn.
    kit::placeUnitIfFree( walker, 27 );
    // CanAttackUnitFromCell() relies on the marks of the last scan, so a new place needs a new
    // scan. 28 fails because it is moat entered this turn, 29 because it is not reached at all; on
    // 27 the unit strikes without moving.
    board.SetScanPassability( walker );
    EXPECT_TRUE( board.cellAt( 28 )->isReachableForHead() );
    EXPECT_FALSE( Board::CanAttackUnitFromCell( walker, 28 ) );
    EXPECT_TRUE( Board::CanAttackUnitFromCell( walker, 27 ) );
    EXPECT_TRUE( Board::CanAttackUnitFromCell( walker, 17 ) );
    EXPECT_FALSE( Board::CanAttackUnitFromCell( walker, 29 ) );
    kit::placeUnitIfFree( walker, 28 );
    board.SetScanPassability( walker );
    EXPECT_TRUE( Board::CanAttackUnitFromCell( walker, 28 ) );
}

// The field and the breach are the same as with the moat. Now 28 is walked through on the way to
// 30, and a unit that moves onto it can still strike.
TEST( BattleBoardPaths, TheMoatIsOpenGroundWithoutItsBuilding )
{
    Castle town = siegeTown( false );
    auto battle = kit::BattleBuilder().attacker( Monster::SWORDSMAN, 10, 27 ).defender( Monster::PEASANT, 10, 98 ).castle( town ).build();
    Battle::Unit & walker = battle->attacker( 0 );
    Board & board = battle->board();
    board.cellAt( 29 )->SetObject( Battle::OBJECT_NONE );

    EXPECT_EQ( board.GetPath( walker, headPosition( walker, 30 ) ), Indexes( { 28, 29, 30 } ) );
    board.SetScanPassability( walker );
    EXPECT_TRUE( Board::CanAttackUnitFromCell( walker, 28 ) );
}

TEST( BattleBoardPaths, TwoCellWalkerMovesTurnsAndReversesInPlace )
{
    // The attacker faces right: head 49, tail 48.
    auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 10, 49 ).defender( Monster::PEASANT, 10, 98 ).build();
    Battle::Unit & walker = battle->attacker( 0 );
    ASSERT_TRUE( walker.isWide() );
    ASSERT_EQ( walker.GetTailIndex(), 48 );
    Board & board = battle->board();

    struct Case
    {
        const char * what;
        int32_t head;
        int32_t tail;
        Indexes path;
        Indexes tails;
    };
    // A turn in place costs one step: the head goes to the old tail cell and the tail to the old
    // head cell. Head 46 with tail 47 therefore takes three steps, 48/49, 47/48 and 46/47. In the
    // diagonal step both cells go up-right, 49 to 39 and 48 to 38.
    const Case cases[] = {
        { "reversed in place: one step onto its own tail", 48, 49, { 48 }, { 49 } },
        { "two straight steps", 51, 50, { 50, 51 }, { 49, 50 } },
        { "a diagonal step ahead", 39, 38, { 39 }, { 38 } },
        { "turned round for nothing, then walked back", 46, 47, { 48, 47, 46 }, { 49, 48, 47 } },
    };
    for ( const Case & c : cases ) {
        clearReachability( board );
        EXPECT_EQ( board.GetPath( walker, widePosition( c.head, c.tail ) ), c.path ) << c.what;
        Indexes heads = c.path;
        Indexes tails = c.tails;
        std::sort( heads.begin(), heads.end() );
        std::sort( tails.begin(), tails.end() );
        EXPECT_EQ( headMarks( board ), heads ) << c.what;
        EXPECT_EQ( tailMarks( board ), tails ) << c.what;
    }

    // A position that is no two-cell position is refused with a logged error.
    Position narrow;
    narrow.Set( 47, false, false );
    EXPECT_TRUE( board.GetPath( walker, narrow ).empty() );
}

namespace {
    // Walkers and flyers of both sizes, slow to fast.
    constexpr int pathMonsters[] = {
        Monster::PEASANT,  Monster::SWORDSMAN, Monster::CRUSADER, Monster::MINOTAUR_KING, Monster::CAVALRY,
        Monster::CHAMPION, Monster::UNICORN,   Monster::PHOENIX,  Monster::GRIFFIN,       Monster::BONE_DRAGON
    };

    // Up to five stacks a side at random cells among random blocked cells, some hasted or
    // slowed, and a siege with its moat one time in four (walls breached at random).
    std::unique_ptr<kit::TestBattle> randomPathBattle( std::mt19937 & random, Castle & town )
    {
        // Both ends are included, so draw( 0, 3 ) has four outcomes. All choices come from the one
        // generator, so adding, dropping or moving a draw changes everything made after it. One
        // seed gives the same boards again with the same standard library, but distributions may
        // differ between libraries.
        const auto draw = [&random]( const uint32_t from, const uint32_t to ) {
            return std::uniform_int_distribution<uint32_t>( from, to )( random );
        };

        kit::BattleBuilder builder;
        // The draw in the loop's first part runs once, so this adds between one and five stacks.
        for ( uint32_t i = draw( 1, 5 ); i > 0; --i ) {
            builder.attacker( pathMonsters[draw( 0, std::size( pathMonsters ) - 1 )], 10 );
        }
        for ( uint32_t i = draw( 1, 5 ); i > 0; --i ) {
            builder.defender( pathMonsters[draw( 0, std::size( pathMonsters ) - 1 )], 10 );
        }
        const bool siege = draw( 0, 3 ) == 0;
        if ( siege ) {
            builder.castle( town );
        }
        auto battle = builder.build();
        Board & board = battle->board();

        std::vector<Battle::Unit *> units;
        for ( Battle::Force * force : { &battle->arena().GetForce1(), &battle->arena().GetForce2() } ) {
            for ( Battle::Unit * unit : *force ) {
                // All units leave their formation cells before objects and new places are drawn,
                // so no formation cell is still held while the others are placed.
                unit->SetPosition( -1 );
                units.push_back( unit );
            }
        }

        if ( siege ) {
            // Each of the four walls is breached on its own with even odds, so a siege can have
            // anything from no breach to four.
            for ( const int32_t wall : { 8, 29, 73, 96 } ) {
                if ( draw( 0, 1 ) == 0 ) {
                    board.cellAt( wall )->SetObject( Battle::OBJECT_NONE );
                }
            }
        }
        const uint32_t blocked = draw( 0, 30 );
        // A cell can be drawn more than once, so blocked is only an upper limit. The cell is drawn
        // before the object: since C++17 the called expression is evaluated before its arguments.
        for ( uint32_t i = 0; i < blocked; ++i ) {
            board.cellAt( static_cast<int32_t>( draw( 0, 98 ) ) )
                ->SetObject( draw( 0, 1 ) == 0 ? Battle::OBJECT_COVERED : Battle::OBJECT_OBSTACLE + 3 );
        }
        for ( Battle::Unit * unit : units ) {
            // The condition does all the work, so the body is empty: it draws a new cell until the
            // unit finds room. After 20 failed tries the unit stays at -1, and users of the battle
            // must skip it.
            for ( int attempt = 0; attempt < 20 && !kit::placeUnitIfFree( *unit, static_cast<int32_t>( draw( 0, 98 ) ) ); ++attempt ) {
            }
            // On average one unit in six is hasted and one in six slowed, whether or not it found
            // a place.
            const uint32_t spell = draw( 0, 5 );
            if ( spell == 0 ) {
                unit->SetModes( Battle::SPELL_HASTE );
            }
            else if ( spell == 1 ) {
                unit->SetModes( Battle::SPELL_SLOW );
            }
        }
        return battle;
    }
} // namespace

// The plain search is the reference. For each walking unit and each cell within its speed, path
// and marks must equal what it finds, cell by cell. All those paths together, with the unit's own
// cells, are then exactly what a full scan must mark.
TEST( BattleBoardPaths, TheSearchFindsWhatThePlainSearchFindsOnSeededBoards )
{
    std::mt19937 random( 20261215 );
    Castle town = siegeTown( true );
    size_t found = 0;
    size_t refused = 0;
    size_t wideFound = 0;
    size_t fastRefused = 0;
    size_t moatFound = 0;
    for ( int boardNumber = 0; boardNumber < 40; ++boardNumber ) {
        auto battle = randomPathBattle( random, town );
        Board & board = battle->board();

        for ( Battle::Force * force : { &battle->arena().GetForce1(), &battle->arena().GetForce2() } ) {
            for ( const Battle::Unit * unit : *force ) {
                // A negative head is a unit that found no room on the board. Flyers do not walk
                // step by step, so there is no path to compare for them.
                if ( unit->GetHeadIndex() < 0 || unit->isFlying() ) {
                    continue;
                }

                // What the scan must mark: the unit's own cells and every path the plain search finds.
                std::vector<bool> heads( Board::sizeInCells, false );
                std::vector<bool> tails( Board::sizeInCells, false );
                // A unit may stay where it is, so its own cells count as reached although no path
                // leads to them.
                heads[static_cast<size_t>( unit->GetHeadIndex() )] = true;
                if ( unit->isWide() ) {
                    tails[static_cast<size_t>( unit->GetTailIndex() )] = true;
                }

                for ( const int32_t index : Board::GetDistanceIndexes( unit->GetHeadIndex(), unit->GetSpeed() ) ) {
                    // The tail of a two-cell unit follows from where the unit stands now. Both
                    // searches get the same position, so they cannot differ in how the unit is to
                    // face at the end.
                    const Position destination = Position::GetPositionWhenMoved( *unit, index );
                    const kit::PlainPath expected = kit::plainBoardPath( *unit, destination );

                    clearReachability( board );
                    const Indexes path = board.GetPath( *unit, destination );
                    ASSERT_EQ( path, expected.heads ) << "board " << boardNumber << ", " << unit->String() << " to " << index << "\n"
                                                      << kit::printBoard( battle->arena() );

                    Indexes expectedHeads = expected.heads;
                    Indexes expectedTails = expected.tails;
                    std::sort( expectedHeads.begin(), expectedHeads.end() );
                    std::sort( expectedTails.begin(), expectedTails.end() );
                    // A cell carries one head mark however often a path names it, so repeats are
                    // dropped before the comparison. std::unique removes only equal neighbours,
                    // which is why the lists are sorted first.
                    expectedHeads.erase( std::unique( expectedHeads.begin(), expectedHeads.end() ), expectedHeads.end() );
                    expectedTails.erase( std::unique( expectedTails.begin(), expectedTails.end() ), expectedTails.end() );
                    ASSERT_EQ( headMarks( board ), expectedHeads ) << "board " << boardNumber << ", " << unit->String() << " to " << index;
                    ASSERT_EQ( tailMarks( board ), expectedTails ) << "board " << boardNumber << ", " << unit->String() << " to " << index;

                    for ( const int32_t cell : expected.heads ) {
                        heads[static_cast<size_t>( cell )] = true;
                    }
                    for ( const int32_t cell : expected.tails ) {
                        tails[static_cast<size_t>( cell )] = true;
                    }
                    // The conditional yields one of the two counters itself, and the increment
                    // goes to that one.
                    ++( path.empty() ? refused : found );
                    wideFound += unit->isWide() && !path.empty() ? 1 : 0;
                    fastRefused += unit->GetSpeed() >= 8 && path.empty() ? 1 : 0;
                    // This counts every path found on a siege board, whose town has a moat here,
                    // whether or not the path comes near it.
                    moatFound += Battle::Arena::GetCastle() != nullptr && !path.empty() ? 1 : 0;
                }

                // Marks left by the last path are among the expected ones already, so they need no
                // clearing before the scan.
                board.SetScanPassability( *unit );
                for ( const Battle::Cell & cell : board ) {
                    const size_t index = static_cast<size_t>( cell.GetIndex() );
                    ASSERT_EQ( cell.isReachableForHead(), heads[index] )
                        << "board " << boardNumber << ", " << unit->String() << " at " << index;
                    ASSERT_EQ( cell.isReachableForTail(), tails[index] )
                        << "board " << boardNumber << ", " << unit->String() << " at " << index;
                }
            }
        }
    }
    // Both outcomes were compared often, for two-cell units, beside a moat and at the speeds
    // where a plain search tries the most paths.
    EXPECT_GT( found, 2000u );
    // Without such lower limits a change in the random boards, say units that rarely find a place,
    // could leave next to nothing to compare and the test would still pass.
    EXPECT_GT( refused, 2000u );
    EXPECT_GT( wideFound, 1000u );
    EXPECT_GT( fastRefused, 300u );
    EXPECT_GT( moatFound, 500u );
}

TEST( BattleBoardPaths, AFlyerReachesEveryCellItFitsOnButAClosedBridge )
{
    Castle town = siegeTown( false );
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::GRIFFIN, 10, 47 )
                      .attacker( Monster::PEASANT, 10, 60 )
                      .defender( Monster::GRIFFIN, 10, 52 )
                      .castle( town )
                      .build();
    Board & board = battle->board();
    // The gate stands open, but the bridge is still up.
    board.cellAt( 50 )->SetObject( Battle::OBJECT_NONE );

    struct Case
    {
        const char * what;
        Battle::Unit & flyer;
        bool gateReached;
    };
    // Only cell 50 depends on the side: the raised bridge keeps the attacker off it but not the
    // castle's own flyer. On the other cells the scan must agree with isPassable3(), with no
    // regard to distance.
    const Case cases[] = { { "an attacker", battle->attacker( 0 ), false }, { "the castle's own", battle->defender( 0 ), true } };
    for ( const Case & c : cases ) {
        ASSERT_TRUE( c.flyer.isFlying() );
        board.SetScanPassability( c.flyer );
        for ( const Battle::Cell & cell : board ) {
            const int32_t index = cell.GetIndex();
            const bool expected = index == 50 ? c.gateReached : cell.isPassable3( c.flyer, false );
            EXPECT_EQ( cell.isReachableForHead(), expected ) << c.what << " at " << index;
            // A two-cell flyer may put either cell anywhere it fits.
            EXPECT_EQ( cell.isReachableForTail(), expected && c.flyer.isWide() ) << c.what << " at " << index;
        }
    }
    // The marks are those of the last scan, made for the castle's own Griffins. 60 is held by the
    // Peasants and 29 by a standing wall, so flying does not help there.
    EXPECT_FALSE( board.cellAt( 60 )->isReachableForHead() );
    EXPECT_FALSE( board.cellAt( 29 )->isReachableForHead() );
}

TEST( BattleBoardPaths, AdjacentEnemiesAreListedRowByRow )
{
    {
        // A two-cell attacker touches the unit at 21 with both cells, its own side's unit is no enemy.
        // The attackers go to the defenders' formation cells once the defenders have left them.
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10 )
                          .attacker( Monster::CAVALRY, 10 )
                          .defender( Monster::PEASANT, 10, 21 )
                          .defender( Monster::PEASANT, 10, 9 )
                          .build();
        battle->attacker( 0 ).SetPosition( 10 );
        battle->attacker( 1 ).SetPosition( 32 );
        ASSERT_EQ( battle->attacker( 1 ).GetTailIndex(), 31 );
        ASSERT_EQ( kit::checkBattleInvariants( battle->arena() ), std::vector<std::string>() ) << kit::printBoard( battle->arena() );
        // 21 touches 9, 10, 20, 31 and 32. The unit on 9 is on its own side and 20 is empty, which
        // leaves 10, 31 and 32. The result lists cells, not units, so the Cavalry appears with
        // both of its cells.
        EXPECT_EQ( Board::GetAdjacentEnemies( battle->defender( 0 ) ), Indexes( { 10, 31, 32 } ) );
        EXPECT_EQ( Board::GetAdjacentEnemies( battle->defender( 1 ) ), Indexes( { 10 } ) );
        EXPECT_EQ( Board::GetAdjacentEnemies( battle->attacker( 0 ) ), Indexes( { 9, 21 } ) );
    }
    {
        // Around a two-cell unit: above left to right, left, right, below left to right.
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10, 40 )
                          .attacker( Monster::PEASANT, 10, 29 )
                          .attacker( Monster::PEASANT, 10, 26 )
                          .attacker( Monster::PEASANT, 10, 18 )
                          .attacker( Monster::PEASANT, 10, 16 )
                          .defender( Monster::CAVALRY, 10, 27 )
                          .defender( Monster::PEASANT, 10, 17 )
                          .build();
        ASSERT_EQ( battle->defender( 0 ).GetTailIndex(), 28 );
        // 27 and 28 touch 16, 17 and 18 above, 26 and 29 beside them, and 38, 39 and 40 below. 17
        // is held by the unit's own side. The attackers were added from the highest cell to the
        // lowest, so the rising order does not come from the army.
        EXPECT_EQ( Board::GetAdjacentEnemies( battle->defender( 0 ) ), Indexes( { 16, 18, 26, 29, 40 } ) );
    }
}

TEST( BattleBoardPaths, NearestTroopsListEveryOtherUnitOnceNearestFirst )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 49 )
                      .attacker( Monster::PEASANT, 10, 60 )
                      .attacker( Monster::PEASANT, 10, 38 )
                      .defender( Monster::CAVALRY, 10, 52 )
                      .defender( Monster::PEASANT, 10, 47 )
                      .defender( Monster::PEASANT, 10, 51 )
                      .build();
    ASSERT_EQ( battle->defender( 0 ).GetTailIndex(), 53 );
    const Board & board = battle->board();

    Battle::Units excluded;
    excluded.push_back( &battle->defender( 2 ) );
    // 38 and 60 are both one step away and keep the board's order; the two-cell unit comes once.
    const Battle::Units nearest = board.GetNearestTroops( battle->attacker( 0 ), excluded );
    // From 49 the distances are 1 to 38 and to 60, 2 to 47 and 3 to 52. The Cavalry's tail on 53
    // is one step further and adds no second entry. The asking unit and the excluded one on 51 are
    // left out.
    const std::vector<Battle::Unit *> expected = { &battle->attacker( 2 ), &battle->attacker( 1 ), &battle->defender( 1 ),
                                                   &battle->defender( 0 ) };
    EXPECT_EQ( std::vector<Battle::Unit *>( nearest.begin(), nearest.end() ), expected );

    // With nobody excluded, the six units less the asking one remain.
    EXPECT_EQ( board.GetNearestTroops( battle->defender( 0 ), Battle::Units() ).size(), 5u );
}

TEST( BattleBoardPaths, CellsAroundAPosition )
{
    auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 10, 24 ).defender( Monster::PEASANT, 10, 0 ).build();
    struct Case
    {
        int32_t head;
        int32_t tail;
        Indexes around;
    };
    // 21 ends its row and has no right neighbour, so five cells are left. Around 24 and 23 the
    // shared neighbours 13 and 35 come once, and the two cells themselves not at all. 22 begins
    // its row, so a unit on 22 and 23 has nothing to its left.
    const Case cases[] = {
        // One cell: the neighbours in direction order.
        { 0, -1, { 1, 12, 11 } },
        { 21, -1, { 9, 10, 32, 31, 20 } },
        // Two cells: both cells' neighbours, ascending and each once.
        { 24, 23, { 12, 13, 14, 22, 25, 34, 35, 36 } },
        { 22, 23, { 11, 12, 13, 24, 33, 34, 35 } },
        { -1, -1, {} },
    };
    for ( const Case & c : cases ) {
        Position position;
        // A tail of -1 in the table stands for a one-cell position. If the head is -1 too, there
        // is no cell and so nothing around it.
        if ( c.tail < 0 ) {
            position.Set( c.head, false, false );
        }
        else {
            position = widePosition( c.head, c.tail );
        }
        EXPECT_EQ( Board::GetAroundIndexes( position ), c.around ) << c.head << ", " << c.tail;
    }
    // Given a unit, the function takes the cells it stands on, here 24 and 23, so the list equals
    // that of the same position in the table.
    EXPECT_EQ( Board::GetAroundIndexes( battle->attacker( 0 ) ), Indexes( { 12, 13, 14, 22, 25, 34, 35, 36 } ) );
}

TEST( BattleBoardPaths, MirrorImagesNeedRoomOnTheUnitsOwnFacing )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10, 60 )
                      .attacker( Monster::CAVALRY, 10, 49 )
                      .defender( Monster::PEASANT, 10, 52 )
                      .build();
    const Battle::Unit & narrow = battle->attacker( 0 );
    const Battle::Unit & wide = battle->attacker( 1 );
    battle->board().cellAt( 57 )->SetObject( Battle::OBJECT_OBSTACLE + 2 );

    struct Case
    {
        const Battle::Unit * unit;
        int32_t index;
        bool valid;
    };
    // Both cells of a wide image must be free, and the unit's own cells count as taken. On 50 the
    // image's tail would be on 49, on 53 it would be on the enemy's 52, and on 58 on the obstacle
    // at 57. 44 begins a row, so the cell before it belongs to the row above. 51 and 46 have a
    // free cell to their left.
    const Case cases[] = {
        { nullptr, 50, false },
        { &narrow, -1, false },
        { &narrow, 60, false },
        { &narrow, 61, true },
        { &narrow, 52, false },
        { &narrow, 57, false },
        // Head 49, tail 48: the image's second cell is left of its head.
        { &wide, 48, false },
        { &wide, 50, false },
        { &wide, 51, true },
        { &wide, 53, false },
        { &wide, 58, false },
        { &wide, 44, false },
        { &wide, 46, true },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Board::isValidMirrorImageIndex( c.index, c.unit ), c.valid ) << c.index << ( c.unit == &wide ? " wide" : "" );
    }
}

TEST( BattleBoardPaths, AttacksFromAReachedPosition )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::SWORDSMAN, 10, 49 )
                      .attacker( Monster::CAVALRY, 10, 27 )
                      .defender( Monster::PEASANT, 10, 52 )
                      .build();
    Board & board = battle->board();
    const Battle::Unit & swordsman = battle->attacker( 0 );
    const Battle::Unit & cavalry = battle->attacker( 1 );
    const Battle::Unit & target = battle->defender( 0 );

    board.SetScanPassability( swordsman );
    struct Case
    {
        int32_t index;
        bool canAttack;
    };
    // An attack needs a cell that is both reached and beside the target. 51 and 41 touch 52 and
    // lie within the speed of 4. 50 and 62 are reached but do not touch it, 49 is the unit's own
    // cell with the same lack, and 54 fails on both counts.
    const Case cases[] = { { 51, true }, { 41, true }, { 50, false }, { 49, false }, { 54, false }, { 62, false } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Board::CanAttackUnitFromPosition( swordsman, target, c.index ), c.canAttack ) << c.index;
    }
    EXPECT_EQ( Board::FixupDestinationCell( swordsman, 51 ), 51 );

    // The marks describe one unit at a time, so the Cavalry needs a scan of its own before it is
    // asked about. 30 does not touch 52, hence no attack from there, and the fixup leaves the cell
    // as it is.
    board.SetScanPassability( cavalry );
    EXPECT_TRUE( Board::CanAttackUnitFromPosition( cavalry, target, 51 ) );
    EXPECT_FALSE( Board::CanAttackUnitFromPosition( cavalry, target, 30 ) );
    EXPECT_EQ( Board::FixupDestinationCell( cavalry, 30 ), 30 );

    // Sent to a cell its tail can reach but its head cannot, a two-cell unit stands one cell further ahead.
    clearReachability( board );
    board.cellAt( 30 )->setReachableForTail();
    board.cellAt( 31 )->setReachableForHead();
    // The Cavalry faces right, so with its tail on 30 its head comes to 31, the cell marked for
    // heads. A one-cell unit has no tail to shift and gets its cell back unchanged.
    EXPECT_EQ( Board::FixupDestinationCell( cavalry, 30 ), 31 );
    EXPECT_EQ( Board::FixupDestinationCell( swordsman, 30 ), 30 );
}

TEST( BattleBoardPaths, TheCellBehindATargetScoresAnyoneButTheAttackerAndTheTarget )
{
    // The Cyclops strikes the cell behind its target too.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::CYCLOPS, 10, 40 )
                      .attacker( Monster::PEASANT, 10, 62 )
                      .defender( Monster::PEASANT, 10, 50 )
                      .defender( Monster::PEASANT, 20, 51 )
                      .defender( Monster::CAVALRY, 10, 57 )
                      .defender( Monster::PEASANT, 10, 21 )
                      .build();
    const Battle::Unit & cyclops = battle->attacker( 0 );
    const Battle::Unit & ownUnit = battle->attacker( 1 );
    const Battle::Unit & target = battle->defender( 0 );
    const Battle::Unit & behind = battle->defender( 1 );
    const Battle::Unit & wide = battle->defender( 2 );
    const Battle::Unit & atTheEdge = battle->defender( 3 );
    ASSERT_TRUE( cyclops.isDoubleCellAttack() );
    ASSERT_FALSE( cyclops.isWide() );
    ASSERT_EQ( wide.GetTailIndex(), 58 );

    const int behindValue = cyclops.GetScoreQuality( behind );
    const int ownValue = cyclops.GetScoreQuality( ownUnit );
    // The signs are checked so that an enemy, a unit of the own side and nobody at all give three
    // different results: above, below and equal to zero.
    ASSERT_GT( behindValue, 0 );
    ASSERT_LT( ownValue, 0 );

    struct Case
    {
        const char * what;
        const Battle::Unit & struck;
        int32_t from;
        int32_t targetCell;
        int value;
    };
    // The cell behind lies one more step in the direction from the attacker's cell to the struck
    // one. 49 to 50 leads on to 51, 39 to 50 goes down-right to 62, and 61 to 50 goes up-right to
    // 40, where the Cyclops itself stands. From 20 over 21 the next step leaves the board. In the
    // last case 51 holds the struck unit itself, so it scores nothing extra.
    const Case cases[] = {
        { "an enemy behind", target, 49, 50, behindValue },      { "an own unit behind, diagonally", target, 39, 50, ownValue },
        { "the attacker itself behind", target, 61, 50, 0 },     { "the target's own tail behind", wide, 56, 57, 0 },
        { "struck on its own cell", target, 50, 50, 0 },         { "a target at the board's edge", atTheEdge, 20, 21, 0 },
        { "not next to the target", target, 47, 50, 0 },         { "no cell to strike from", target, -1, 50, 0 },
        { "the cell behind another target", behind, 49, 50, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Board::DoubleCellAttackValue( cyclops, c.struck, c.from, c.targetCell ), c.value ) << c.what;
    }
}

TEST( BattleBoardPaths, TheStruckCellOfATwoCellTarget )
{
    // Head 57, tail 58; 46 touches both cells, 56 only the head, 59 only the tail.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::CYCLOPS, 10, 0 )
                      .attacker( Monster::PEASANT, 10, 22 )
                      .defender( Monster::CAVALRY, 10, 57 )
                      .defender( Monster::PEASANT, 10, 10 )
                      .build();
    Battle::Unit & cyclops = battle->attacker( 0 );
    const Battle::Unit & peasant = battle->attacker( 1 );
    const Battle::Unit & wide = battle->defender( 0 );
    Battle::Unit & enemy = battle->defender( 1 );

    struct Case
    {
        const char * what;
        int32_t enemyCell;
        const Battle::Unit & attacker;
        int32_t from;
        int32_t struck;
    };
    // From 46, in an even row, 58 lies down-right and 57 down-left; one step further on these
    // lines are 69 and 67. An enemy on 67 draws the strike to the head on 57. With nobody behind,
    // or an enemy on 69, it goes to 58, as it does for a unit that strikes only one cell.
    const Case cases[] = {
        { "touching the head only", -1, cyclops, 56, 57 },
        { "touching the tail only", -1, cyclops, 59, 58 },
        { "from the tail cell itself", -1, cyclops, 58, 57 },
        { "touching both, nobody behind either", -1, cyclops, 46, 58 },
        { "touching both, an enemy behind the head", 67, cyclops, 46, 57 },
        { "touching both, an enemy behind the tail", 69, cyclops, 46, 58 },
        { "touching both, striking one cell only", 67, peasant, 46, 58 },
    };
    for ( const Case & c : cases ) {
        // In cases without anyone behind, the enemy is put on 10, so the place from another case
        // does not count. The attackers are never moved, because the cell to strike from is an
        // argument of its own.
        kit::placeUnitIfFree( enemy, c.enemyCell < 0 ? 10 : c.enemyCell );
        EXPECT_EQ( Board::OptimalAttackTarget( c.attacker, wide, c.from ), c.struck ) << c.what;
    }
    // The last case left the enemy on 67, which 58 does not touch. A one-cell target offers no
    // choice, so its head is returned all the same.
    EXPECT_EQ( Board::OptimalAttackTarget( cyclops, enemy, 58 ), enemy.GetHeadIndex() );
}

TEST( BattleBoardPaths, TheValueOfAttackingFromACell )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::CYCLOPS, 10, 0 )
                      .attacker( Monster::HYDRA, 10, 23 )
                      .attacker( Monster::PEASANT, 10, 66 )
                      .attacker( Monster::PEASANT, 10, 39 )
                      .defender( Monster::PEASANT, 10, 50 )
                      .defender( Monster::PEASANT, 20, 51 )
                      .defender( Monster::CAVALRY, 10, 60 )
                      .build();
    const Battle::Unit & cyclops = battle->attacker( 0 );
    const Battle::Unit & hydra = battle->attacker( 1 );
    const Battle::Unit & peasant = battle->attacker( 2 );
    const Battle::Unit & target = battle->defender( 0 );
    const Battle::Unit & behind = battle->defender( 1 );
    const Battle::Unit & wide = battle->defender( 2 );
    ASSERT_TRUE( hydra.isAllAdjacentCellsAttack() );
    ASSERT_EQ( wide.GetTailIndex(), 61 );

    // A unit that strikes one cell scores the target alone, even with another enemy standing right
    // behind it on 51.
    EXPECT_EQ( Board::OptimalAttackValue( peasant, target, 49 ), peasant.GetScoreQuality( target ) );
    // In a line from 49 the unit on 51 is struck too; diagonally from 39 nobody stands behind.
    EXPECT_EQ( Board::OptimalAttackValue( cyclops, target, 49 ), cyclops.GetScoreQuality( target ) + cyclops.GetScoreQuality( behind ) );
    EXPECT_EQ( Board::OptimalAttackValue( cyclops, target, 39 ), cyclops.GetScoreQuality( target ) );

    // The Hydra would stand on 49 and 48: around it the target, the two-cell enemy on both
    // of its cells (counted once) and its own side's unit on 39 (not counted).
    const Position landing = Position::GetPositionWhenMoved( hydra, 49 );
    // The landing position decides who is struck: 49 touches 50 as well as 60 and 61, the two
    // cells of the Cavalry. The unit on 51 touches neither 49 nor 48 and is left out.
    ASSERT_EQ( landing.GetTail()->GetIndex(), 48 );
    EXPECT_EQ( Board::OptimalAttackValue( hydra, target, 49 ), hydra.GetScoreQuality( target ) + hydra.GetScoreQuality( wide ) );

    // Berserk, it strikes its own side around 36 and 35 as well, but not itself on 23: it
    // has left that cell by the time it strikes.
    battle->attacker( 1 ).SetModes( Battle::SPELL_BERSERKER );
    // 37 is next to 36, so this unit is struck. The target on 50 touches neither 36 nor 35 and
    // adds nothing, although it is the unit named in the call.
    battle->attacker( 3 ).SetPosition( 37 );
    const Battle::Unit & ownUnit = battle->attacker( 3 );
    ASSERT_TRUE( Position::GetPositionWhenMoved( hydra, 36 ).contains( 35 ) );
    // 23 touches 35, so the Hydra's old cell is among those looked at. With a score of 0 for
    // itself, counting it by mistake would go unnoticed.
    ASSERT_NE( hydra.GetScoreQuality( hydra ), 0 );
    EXPECT_EQ( Board::OptimalAttackValue( hydra, target, 36 ), hydra.GetScoreQuality( ownUnit ) );
}

TEST( BattleBoardPaths, PositionQualitiesAddUpShootersAndTakeTheBestMeleeTarget )
{
    struct Case
    {
        const char * what;
        int first;
        uint32_t firstCount;
        int second;
        uint32_t secondCount;
    };
    const Case cases[] = {
        { "two shooters", Monster::ARCHER, 10, Monster::ARCHER, 30 },
        { "two melee units", Monster::PEASANT, 10, Monster::PEASANT, 30 },
        // Listed first, the stronger melee unit still comes after the shooter.
        { "a melee unit and a shooter", Monster::PEASANT, 60, Monster::ARCHER, 5 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::SWORDSMAN, 10, 0 )
                          .attacker( Monster::PEASANT, 10, 38 )
                          .defender( c.first, c.firstCount, 49 )
                          .defender( c.second, c.secondCount, 51 )
                          .build();
        Board & board = battle->board();
        const Battle::Unit & unit = battle->attacker( 0 );
        const Battle::Unit & first = battle->defender( 0 );
        const Battle::Unit & second = battle->defender( 1 );
        const int firstValue = Board::OptimalAttackValue( unit, first, 50 );
        const int secondValue = Board::OptimalAttackValue( unit, second, 50 );
        // The values must be positive and different, so that a sum, a maximum and a single value
        // on cell 50 can be told apart.
        ASSERT_GT( firstValue, 0 ) << c.what;
        ASSERT_GT( secondValue, 0 ) << c.what;
        ASSERT_NE( firstValue, secondValue ) << c.what;

        board.Reset();
        board.SetPositionQuality( unit );

        // 50 lies between the two; 39 touches the first only; 38 holds a unit. Taken in
        // listing order, the melee value would have had the shooter's added to it.
        const int between = first.isArchers() && second.isArchers() ? firstValue + secondValue : std::max( firstValue, secondValue );
        // The order of the steps shows only if the melee value is the larger one: the shooter's
        // value is put down first, and the larger melee value then takes its place instead of
        // being added to.
        if ( !first.isArchers() && second.isArchers() ) {
            ASSERT_GT( firstValue, secondValue ) << c.what;
        }
        // The quality is stored unsigned while attack values are signed, so it is cast back before
        // the comparison.
        EXPECT_EQ( static_cast<int32_t>( board.cellAt( 50 )->GetQuality() ), between ) << c.what;
        EXPECT_EQ( static_cast<int32_t>( board.cellAt( 39 )->GetQuality() ), firstValue ) << c.what;
        EXPECT_EQ( board.cellAt( 38 )->GetQuality(), 0u ) << c.what;
        EXPECT_EQ( board.cellAt( 0 )->GetQuality(), 0u ) << c.what;
    }
}

TEST( BattleBoardPaths, EnemyQualitiesAndABerserkUnitsOwnSide )
{
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::ARCHER, 10, 22 )
                      .attacker( Monster::PEASANT, 10, 44 )
                      .defender( Monster::CAVALRY, 10, 53 )
                      .defender( Monster::PEASANT, 10, 76 )
                      .build();
    Board & board = battle->board();
    Battle::Unit & archer = battle->attacker( 0 );
    const Battle::Unit & ownUnit = battle->attacker( 1 );
    const Battle::Unit & wide = battle->defender( 0 );
    const Battle::Unit & enemy = battle->defender( 1 );
    ASSERT_EQ( wide.GetTailIndex(), 54 );

    board.SetEnemyQuality( archer );
    const uint32_t wideValue = static_cast<uint32_t>( archer.GetScoreQuality( wide ) );
    EXPECT_GT( static_cast<int32_t>( wideValue ), 0 );
    // A two-cell enemy has its full value on each of its cells, not half on either. The cell of a
    // unit on the archer's own side stays at 0.
    EXPECT_EQ( board.cellAt( 53 )->GetQuality(), wideValue );
    EXPECT_EQ( board.cellAt( 54 )->GetQuality(), wideValue );
    EXPECT_EQ( board.cellAt( 76 )->GetQuality(), static_cast<uint32_t>( archer.GetScoreQuality( enemy ) ) );
    EXPECT_EQ( board.cellAt( 44 )->GetQuality(), 0u );

    // Berserk, every unit is a target not to strike.
    board.Reset();
    archer.SetModes( Battle::SPELL_BERSERKER );
    board.SetEnemyQuality( archer );
    for ( const int32_t index : { 44, 53, 54, 76 } ) {
        EXPECT_LT( static_cast<int32_t>( board.cellAt( index )->GetQuality() ), 0 ) << index;
    }
    // The score depends on the archer's modes, so it is asked for again here, after the spell is
    // set, and gives the own side's unit the same negative value that the board holds.
    EXPECT_EQ( static_cast<int32_t>( board.cellAt( 44 )->GetQuality() ), archer.GetScoreQuality( ownUnit ) );
}

TEST( BattleBoardPaths, ShootersValuesAddUpWithoutWrappingRound )
{
    // A mirror image weighs every strike in full and ten times over: against a stack this
    // large each shooter is worth nearly the most a value holds, and two of them more.
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::CRUSADER, Troop::maxCount, 22 )
                      .defender( Monster::ARCHER, 10, 49 )
                      .defender( Monster::ARCHER, 12, 51 )
                      .build();
    Board & board = battle->board();
    Battle::Unit & crusaders = battle->attacker( 0 );
    crusaders.SetModes( Battle::MODE_IS_MIRROR_IMAGE );
    const int firstValue = Board::OptimalAttackValue( crusaders, battle->defender( 0 ), 50 );
    const int secondValue = Board::OptimalAttackValue( crusaders, battle->defender( 1 ), 50 );
    // The sum is formed in 64 bits because it would overflow in 32. The check makes sure that the
    // two shooters together really pass the limit.
    ASSERT_GT( static_cast<int64_t>( firstValue ) + secondValue, std::numeric_limits<int32_t>::max() );

    board.SetPositionQuality( crusaders );
    // 50 touches both shooters, so its value stops at 2147483647. 39 touches only the one on 49
    // and keeps that value exactly.
    EXPECT_EQ( static_cast<int32_t>( board.cellAt( 50 )->GetQuality() ), std::numeric_limits<int32_t>::max() );
    EXPECT_EQ( static_cast<int32_t>( board.cellAt( 39 )->GetQuality() ), firstValue );
}
