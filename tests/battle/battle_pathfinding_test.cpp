/*
 * Tests the battle path search on boards whose answers can be worked out by hand, then against a
 * second, plainer search on random boards. Most cases follow one order: build a battle, change
 * cells or the bridge, run calculate for one unit, then query the pathfinder, whose answers
 * reflect the last calculate. The board is 11 cells wide and 9 rows high, so index 49 is row 4,
 * column 5, the middle cell. Castle, bridge and cells are also reached through static calls on
 * Arena and Board, so plainCalculate depends on the battle that is current when it runs.
 */
#include "battle_pathfinding.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "kit_battle.h"
#include "monster.h"
#include "race.h"

using Battle::AIBattlePathfinder;
using Battle::Board;
using Battle::Indexes;

namespace {
    // Untouched nodes hold this cost in both searches, so in the plain one the first route to a
    // cell wins through the ordinary strictly-lower comparison, with no separate visited flag.
    constexpr uint32_t unreached = AIBattlePathfinder::unreachedCost;

    // Keeps the order of the cells given, so a stretch of path can be checked as a rising run of
    // costs without naming its indexes.
    std::vector<uint32_t> costsOf( const AIBattlePathfinder & pathfinder, const Indexes & cells )
    {
        std::vector<uint32_t> costs;
        for ( const int32_t index : cells ) {
            costs.push_back( pathfinder.getDistance( index ) );
        }
        return costs;
    }

    // Every node as cost<from, with x when closed and L when facing left, for failure messages.
    std::string describe( const AIBattlePathfinder & pathfinder )
    {
        std::string text;
        for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
            const Battle::BattleNode & node = pathfinder.getNode( index );
            // An enemy on 51 struck from 50 after one step reads 51:1<50x, and the turned stand of
            // a right-facing wide unit with its head on 49 reads 48:0<49L.
            text += std::to_string( index ) + ":" + std::to_string( node._cost ) + "<" + std::to_string( node._from ) +
                    ( node._isOpen ? "" : "x" ) + ( node._isLeftDirection ? "L" : "" ) +
                    ( index % Board::widthInCells == Board::widthInCells - 1 ? "\n" : " " );
        }
        return text;
    }

    // A town whose castle makes the battle a siege; the moat only when asked.
    Castle makeTown( const bool moat )
    {
        const uint32_t buildings = moat ? BUILD_CASTLE | BUILD_MOAT : BUILD_CASTLE;
        return Castle( Race::KNIGHT, Color::RED, "Keep", norvane::Point( 4, 4 ), buildings );
    }
} // namespace

// Starting from the middle cell, three steps in any direction stay on the board, so no case is
// bent by an edge. The costs are not cut off at the unit's speed: it moves 3, yet cells farther
// away are priced too.
TEST( BattlePathfinding, NarrowWalkerCostsAreStepsOnAnOpenBoard )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ORC_CHIEF, 10, 49 ).defender( Monster::PEASANT, 10, 98 ).build();
    const Battle::Unit & walker = battle->attacker( 0 );
    ASSERT_EQ( walker.GetSpeed(), 3u );

    AIBattlePathfinder pathfinder;
    pathfinder.calculate( walker );

    struct Case
    {
        int32_t index;
        uint32_t cost;
        int32_t from;
    };
    // The cells three steps away lie on straight lines from 49, so each has only one neighbour at
    // cost 2. Their from values therefore follow from the geometry and do not depend on the order
    // in which neighbours are visited.
    const Case cases[] = {
        { 49, 0, -1 },
        // The six neighbours.
        { 38, 1, 49 },
        { 39, 1, 49 },
        { 50, 1, 49 },
        { 61, 1, 49 },
        { 60, 1, 49 },
        { 48, 1, 49 },
        // Three steps straight left and right, and along the rows above and below.
        { 46, 3, 47 },
        { 52, 3, 51 },
        { 15, 3, 26 },
        { 84, 3, 72 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( pathfinder.getDistance( c.index ), c.cost ) << c.index;
        EXPECT_EQ( pathfinder.getNode( c.index )._from, c.from ) << c.index;
    }
    // The start is closed although the unit may stay there. What marks it as the start is cost 0
    // together with a from of -1.
    EXPECT_FALSE( pathfinder.getNode( 49 )._isOpen );
    EXPECT_TRUE( pathfinder.getNode( 50 )._isOpen );

    // Every free cell costs its distance; the enemy costs that of the cell it is struck from.
    for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
        if ( index != 98 ) {
            EXPECT_EQ( pathfinder.getDistance( index ), Board::GetDistance( 49, index ) ) << index;
        }
    }
    // Cell 98 is seven steps from 49, so its node costs six: the price of reaching the neighbour
    // to strike from, with no step onto the enemy itself.
    EXPECT_EQ( pathfinder.getDistance( 98 ), Board::GetDistance( 49, 98 ) - 1 );
    EXPECT_FALSE( pathfinder.getNode( 98 )._isOpen );

    // The unit's own cell counts as a move, so it is added to the cells around it, giving 1 + 6 +
    // 12 + 18 = 37. The sort matters because the vectors are compared element by element and the
    // moves come in ascending order.
    Indexes expected = Board::GetDistanceIndexes( 49, 3 );
    expected.push_back( 49 );
    std::sort( expected.begin(), expected.end() );
    EXPECT_EQ( pathfinder.getAllAvailableMoves( 3 ), expected );

    // A path leaves out the cell the unit stands on and ends with the target, so its length here
    // equals the cost, and the path to the own cell is empty.
    EXPECT_EQ( pathfinder.buildPath( 52 ), Indexes( { 50, 51, 52 } ) );
    EXPECT_TRUE( pathfinder.buildPath( 49 ).empty() );
}

TEST( BattlePathfinding, AnEnemyIsReachedButNeverWalkedThrough )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ORC_CHIEF, 10, 49 ).defender( Monster::PEASANT, 10, 51 ).build();
    AIBattlePathfinder pathfinder;
    pathfinder.calculate( battle->attacker( 0 ) );

    // Struck from the free cell between them, at that cell's cost.
    const Battle::BattleNode & enemy = pathfinder.getNode( 51 );
    EXPECT_EQ( enemy._cost, 1u );
    EXPECT_EQ( enemy._from, 50 );
    EXPECT_FALSE( enemy._isOpen );
    EXPECT_FALSE( pathfinder.hexIsPassable( 51 ) );
    EXPECT_TRUE( pathfinder.hexIsPassable( 50 ) );

    // The cell behind the enemy is three steps away but four to walk round it.
    EXPECT_EQ( Board::GetDistance( 49, 52 ), 3u );
    // Going through 51 would take three steps. The way round, such as 39, 40, 41, 52, takes four,
    // which shows that the enemy's node is never expanded.
    EXPECT_EQ( pathfinder.getDistance( 52 ), 4u );

    const Indexes moves = pathfinder.getAllAvailableMoves( 3 );
    EXPECT_EQ( std::count( moves.begin(), moves.end(), 51 ), 0 );
    // The enemy's cell closes the path although it cannot be entered, so the last element is the
    // target and the one before it is where the unit stops to strike.
    EXPECT_EQ( pathfinder.buildPath( 51 ), Indexes( { 50, 51 } ) );
}

// The enemy beside the unit has cost 0, just like the unit's own cell. Only its from of 49,
// against -1 for a walker's start, tells them apart, so a filter on cost alone would offer the
// occupied cell as a move.
TEST( BattlePathfinding, AnEnemyBesideTheUnitIsStruckWithoutMovingButIsNoPlaceToGo )
{
    struct Case
    {
        int monster;
        // The unit behind the first enemy: struck from the free cell 40, not from the enemy on 50.
        uint32_t cost51;
        int32_t from51;
    };
    // Cell 62 is also two steps from 49 and touches 51, so it ties with 40. Walker and flyer must
    // both keep the first one found.
    const Case cases[] = {
        { Monster::ORC_CHIEF, 2, 40 },
        { Monster::GARGOYLE, 2, 40 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder()
                          .attacker( c.monster, 10, 49 )
                          .defender( Monster::PEASANT, 10, 50 )
                          .defender( Monster::PEASANT, 10, 51 )
                          .build();
        AIBattlePathfinder pathfinder;
        pathfinder.calculate( battle->attacker( 0 ) );
        const std::string name = std::to_string( c.monster );

        const Battle::BattleNode & beside = pathfinder.getNode( 50 );
        EXPECT_EQ( beside._cost, 0u ) << name;
        EXPECT_EQ( beside._from, 49 ) << name;
        EXPECT_FALSE( beside._isOpen ) << name;
        EXPECT_FALSE( pathfinder.hexIsPassable( 50 ) ) << name;
        EXPECT_TRUE( pathfinder.hexIsPassable( 49 ) ) << name;

        const Indexes moves = pathfinder.getAllAvailableMoves( 3 );
        EXPECT_EQ( std::count( moves.begin(), moves.end(), 50 ), 0 ) << name;
        EXPECT_EQ( std::count( moves.begin(), moves.end(), 49 ), 1 ) << name;

        EXPECT_EQ( pathfinder.getDistance( 51 ), c.cost51 ) << name << "\n" << describe( pathfinder );
        EXPECT_EQ( pathfinder.getNode( 51 )._from, c.from51 ) << name;
    }
}

// A wide unit covers two cells and may swap head and tail at no cost. Both stands are therefore
// starting points of the search, and cells on either side of the unit are one step away.
TEST( BattlePathfinding, WideWalkerTurnsRoundForNothing )
{
    struct Case
    {
        bool defender;
        int32_t head;
        int32_t tail;
        // A step on past the tail, and one on past the head.
        int32_t pastTail;
        int32_t pastHead;
    };
    const Case cases[] = {
        { false, 49, 48, 47, 50 },
        { true, 49, 50, 51, 48 },
    };
    for ( const Case & c : cases ) {
        kit::BattleBuilder builder;
        if ( c.defender ) {
            builder.attacker( Monster::PEASANT, 1, 0 ).defender( Monster::CAVALRY, 5, c.head );
        }
        else {
            builder.attacker( Monster::CAVALRY, 5, c.head ).defender( Monster::PEASANT, 1, 10 );
        }
        auto battle = builder.build();
        const Battle::Unit & walker = c.defender ? battle->defender( 0 ) : battle->attacker( 0 );
        // The expectations below rest on which side the tail lies: left of the head for an
        // attacker, right of it for a defender. If the board was set up otherwise, the test stops
        // here instead of failing on every node.
        ASSERT_EQ( walker.GetTailIndex(), c.tail ) << kit::printBoard( battle->arena() );

        AIBattlePathfinder pathfinder;
        pathfinder.calculate( walker );
        const std::string name = c.defender ? "defender" : "attacker";

        // The head faces the unit's way; the tail is the same stand facing the other way.
        const Battle::BattleNode & head = pathfinder.getNode( c.head );
        EXPECT_EQ( head._cost, 0u ) << name;
        EXPECT_FALSE( head._isOpen ) << name;
        EXPECT_EQ( head._isLeftDirection, c.defender ) << name;
        const Battle::BattleNode & tail = pathfinder.getNode( c.tail );
        EXPECT_EQ( tail._cost, 0u ) << name;
        EXPECT_TRUE( tail._isOpen ) << name;
        EXPECT_EQ( tail._from, c.head ) << name;
        EXPECT_EQ( tail._isLeftDirection, !c.defender ) << name;

        // Once turned, one step takes the head past the tail, facing the other way.
        EXPECT_EQ( pathfinder.getDistance( c.pastTail ), 1u ) << name;
        EXPECT_EQ( pathfinder.getNode( c.pastTail )._from, c.tail ) << name;
        EXPECT_EQ( pathfinder.getNode( c.pastTail )._isLeftDirection, !c.defender ) << name;
        EXPECT_EQ( pathfinder.getDistance( c.pastHead ), 1u ) << name;
        EXPECT_EQ( pathfinder.getNode( c.pastHead )._isLeftDirection, c.defender ) << name;

        // The from chain runs from pastTail through the tail to the head, yet the path has a
        // single cell, because the free turn onto the tail is not a step.
        EXPECT_EQ( pathfinder.buildPath( c.pastTail ), Indexes( { c.pastTail } ) ) << name;
        const Indexes moves = pathfinder.getAllAvailableMoves( 0 );
        // Even with no movement to spend, the unit can choose between its two stands. The min and
        // max put them in ascending order, whichever way the unit faces.
        EXPECT_EQ( moves, Indexes( { std::min( c.head, c.tail ), std::max( c.head, c.tail ) } ) ) << name;
    }
}

// Entering the moat costs whatever movement is left, which ends the move there. The price
// therefore depends on the unit's speed as well as on the distance.
TEST( BattlePathfinding, TheMoatTakesTheRestOfTheMove )
{
    struct Case
    {
        int monster;
        bool moat;
        // Cell 38 is two steps from the start at 36, and the moat cell 39 lies beyond it.
        uint32_t cost39;
    };
    const Case cases[] = {
        // Speed 4: two steps, then the moat takes the other two.
        { Monster::PIKEMAN, true, 4 },
        // Speed 2: the move is spent at 38, so the moat costs one more.
        { Monster::PEASANT, true, 3 },
        { Monster::PIKEMAN, false, 3 },
    };
    for ( const Case & c : cases ) {
        // Declared before the battle, so it is destroyed after it.
        Castle town = makeTown( c.moat );
        auto battle = kit::BattleBuilder().attacker( c.monster, 10, 36 ).defender( Monster::PEASANT, 10, 98 ).castle( town ).build();
        // Shows that the battle really is a siege, also in the row without a moat. The cost of 3
        // there then comes from the missing moat and not from a missing castle.
        ASSERT_NE( Battle::Arena::GetBridge(), nullptr );

        AIBattlePathfinder pathfinder;
        pathfinder.calculate( battle->attacker( 0 ) );
        const std::string name = std::to_string( c.monster ) + ( c.moat ? " with a moat" : " without a moat" );
        // The same in each row, which pins any difference at 39 on the last step alone.
        EXPECT_EQ( pathfinder.getDistance( 38 ), 2u ) << name;
        EXPECT_EQ( pathfinder.getDistance( 39 ), c.cost39 ) << name << "\n" << describe( pathfinder );
        EXPECT_EQ( pathfinder.getNode( 39 )._from, 38 ) << name;
    }
}

TEST( BattlePathfinding, ARaisedBridgeStaysShutToTheEnemy )
{
    struct Case
    {
        bool defender;
        bool bridgeDown;
        uint32_t cost49;
        uint32_t cost50;
    };
    // With the bridge up, the attacker reaches 48 for 1 and pays the remaining 4 - 1 = 3 to enter
    // 49, which makes 4. With it down, 49 is an ordinary step at cost 2 and the gate on 50 follows
    // at 3. The defender comes from 52 and pays one per cell either way.
    const Case cases[] = {
        // The attacker two steps before the bridge: 49 is moat, the gate is never entered.
        { false, false, 4, unreached },
        { false, true, 2, 3 },
        // The castle's own unit, two steps behind the gate, crosses the raised bridge.
        { true, false, 3, 2 },
        { true, true, 3, 2 },
    };
    for ( const Case & c : cases ) {
        Castle town = makeTown( true );
        auto battle = kit::BattleBuilder().attacker( Monster::PIKEMAN, 10, 47 ).defender( Monster::PIKEMAN, 10, 52 ).castle( town ).build();
        Battle::Arena::GetBridge()->SetDown( c.bridgeDown );
        // An open gate, so that only the bridge decides.
        battle->board().cellAt( 50 )->SetObject( Battle::OBJECT_NONE );

        AIBattlePathfinder pathfinder;
        pathfinder.calculate( c.defender ? battle->defender( 0 ) : battle->attacker( 0 ) );
        const std::string name = std::string( c.defender ? "defender" : "attacker" ) + ( c.bridgeDown ? ", bridge down" : ", bridge up" );
        EXPECT_EQ( pathfinder.getDistance( 49 ), c.cost49 ) << name << "\n" << describe( pathfinder );
        EXPECT_EQ( pathfinder.getDistance( 50 ), c.cost50 ) << name << "\n" << describe( pathfinder );
        EXPECT_EQ( pathfinder.hexIsPassable( 50 ), c.cost50 != unreached ) << name;
    }
}

// Flight ignores what lies between: a free cell is one hop from the head at its board distance.
// Obstacles matter only on the cell to land on, and an enemy is struck from its nearest free
// neighbour.
TEST( BattlePathfinding, FlyersReachEveryFreeCellAtItsDistance )
{
    struct Case
    {
        bool blockLeftOfEnemy;
        uint32_t enemyCost;
        int32_t enemyFrom;
    };
    // With 51 blocked, the nearest free neighbours of 52 are 41 and 63, both three cells from 49.
    const Case cases[] = {
        { false, 2, 51 },
        // Two neighbours are three away; the first in direction order wins.
        { true, 3, 41 },
    };
    for ( const Case & c : cases ) {
        auto battle = kit::BattleBuilder().attacker( Monster::GARGOYLE, 10, 49 ).defender( Monster::PEASANT, 10, 52 ).build();
        // A ring of obstacles round the flyer does not hold it.
        for ( const int32_t index : Board::GetAroundIndexes( 49 ) ) {
            battle->board().cellAt( index )->SetObject( Battle::OBJECT_OBSTACLE );
        }
        if ( c.blockLeftOfEnemy ) {
            battle->board().cellAt( 51 )->SetObject( Battle::OBJECT_OBSTACLE + 1 );
        }

        AIBattlePathfinder pathfinder;
        pathfinder.calculate( battle->attacker( 0 ) );
        for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
            const Battle::Cell & cell = *battle->board().cellAt( index );
            if ( index == 52 ) {
                continue;
            }
            if ( cell.GetObject() != Battle::OBJECT_NONE ) {
                EXPECT_EQ( pathfinder.getDistance( index ), unreached ) << index;
                EXPECT_FALSE( pathfinder.hexIsPassable( index ) ) << index;
                continue;
            }
            EXPECT_EQ( pathfinder.getDistance( index ), Board::GetDistance( 49, index ) ) << index;
            // The flyer's own cell passes through here as well, with cost 0 and itself as from.
            // That differs from a walker's start, whose from is -1, so code that follows the links
            // must cope with a cell that points to itself.
            EXPECT_EQ( pathfinder.getNode( index )._from, 49 ) << index;
        }
        EXPECT_EQ( pathfinder.getDistance( 52 ), c.enemyCost );
        EXPECT_EQ( pathfinder.getNode( 52 )._from, c.enemyFrom );
        EXPECT_FALSE( pathfinder.getNode( 52 )._isOpen );
        // Two rows up, but still a path of one cell, since the node of 27 points straight back to
        // the head.
        EXPECT_EQ( pathfinder.buildPath( 27 ), Indexes( { 27 } ) );
    }

    // A wide flyer's own tail is one cell away.
    auto battle = kit::BattleBuilder().attacker( Monster::GRIFFIN, 10, 49 ).defender( Monster::PEASANT, 10, 98 ).build();
    AIBattlePathfinder pathfinder;
    pathfinder.calculate( battle->attacker( 0 ) );
    EXPECT_EQ( pathfinder.getDistance( 49 ), 0u );
    // A walker's tail costs 0 as a free turn, but a flyer's is priced by distance like other
    // landing cells.
    EXPECT_EQ( pathfinder.getDistance( 48 ), 1u );
    EXPECT_EQ( pathfinder.getNode( 48 )._from, 49 );
}

TEST( BattlePathfinding, TwoMovesOverlapIsTheStretchReachableFromBothTurns )
{
    // Along row 4 from its first cell every cell costs its column.
    auto battle = kit::BattleBuilder().attacker( Monster::ORC_CHIEF, 10, 44 ).defender( Monster::PEASANT, 10, 10 ).build();
    AIBattlePathfinder pathfinder;
    pathfinder.calculate( battle->attacker( 0 ) );

    struct Case
    {
        int32_t target;
        uint32_t range;
        std::vector<uint32_t> costs;
    };
    // The expected cells cost at most the range and more than the target's cost less the range.
    // Target 49 costs 5, so with range 4 the costs kept are above 1 and up to 4: 2, 3 and 4.
    // Target 51 costs 7, which leaves only 4, and target 52 costs 8, which leaves nothing. The
    // start is not part of the path, so 47 begins at 1.
    const Case cases[] = {
        { 49, 4, { 2, 3, 4 } },
        { 51, 4, { 4 } },
        // Reachable this turn: the whole way.
        { 47, 4, { 1, 2, 3 } },
        // Two whole turns away, or the unit's own cell.
        { 52, 4, {} },
        { 44, 4, {} },
        { 45, 0, {} },
        { -1, 4, {} },
        { 99, 4, {} },
    };
    for ( const Case & c : cases ) {
        const Indexes overlap = pathfinder.findTwoMovesOverlap( c.target, c.range );
        EXPECT_EQ( costsOf( pathfinder, overlap ), c.costs ) << c.target << " in " << c.range;

        // The cells lie on the path to the target.
        const Indexes path = pathfinder.buildPath( c.target );
        for ( const int32_t index : overlap ) {
            EXPECT_NE( std::find( path.begin(), path.end(), index ), path.end() ) << index << " on the way to " << c.target;
        }
    }
}

TEST( BattlePathfinding, UnreachedCellsGiveNoPath )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ORC_CHIEF, 10, 49 ).defender( Monster::PEASANT, 10, 98 ).build();
    battle->board().cellAt( 52 )->SetObject( Battle::OBJECT_OBSTACLE );

    AIBattlePathfinder pathfinder;
    pathfinder.calculate( battle->attacker( 0 ) );

    const Battle::BattleNode & blocked = pathfinder.getNode( 52 );
    // Asserted first, because the empty results below say something only if 52 really has no
    // route.
    ASSERT_EQ( blocked._from, -1 );
    ASSERT_EQ( blocked._cost, unreached );
    EXPECT_TRUE( pathfinder.buildPath( 52 ).empty() );
    // A range wide enough to let an unreached cost of 99 through to the walk.
    EXPECT_TRUE( pathfinder.findTwoMovesOverlap( 52, 60 ).empty() );

    // Indexes off the board answer an unreached cell.
    for ( const int32_t index : { -1, 99, -100000, 100000 } ) {
        EXPECT_EQ( pathfinder.getDistance( index ), unreached ) << index;
        EXPECT_EQ( pathfinder.getNode( index )._from, -1 ) << index;
        EXPECT_FALSE( pathfinder.hexIsPassable( index ) ) << index;
        EXPECT_TRUE( pathfinder.buildPath( index ).empty() ) << index;
    }

    // A unit off the board reaches nothing.
    battle->attacker( 0 ).SetPosition( -1 );
    pathfinder.calculate( battle->attacker( 0 ) );
    EXPECT_TRUE( pathfinder.getAllAvailableMoves( 99 ).empty() );
    EXPECT_TRUE( pathfinder.buildPath( 50 ).empty() );
    EXPECT_EQ( pathfinder.getDistance( 49 ), unreached );
}

namespace {
    // Writes from links no calculation makes, to show the walks survive them.
    class DamagedPathfinder : public AIBattlePathfinder
    {
    public:
        // Writes only the link and the cost and leaves the other flags as calculate set them. The
        // index itself must be on the board, while from is stored unchecked so that it can point
        // off it.
        void link( const int32_t index, const int32_t from, const uint32_t cost )
        {
            _cache[static_cast<size_t>( index )]._from = from;
            _cache[static_cast<size_t>( index )]._cost = cost;
        }
    };
} // namespace

TEST( BattlePathfinding, BrokenFromChainsEndTheWalk )
{
    auto battle = kit::BattleBuilder().attacker( Monster::ORC_CHIEF, 10, 49 ).defender( Monster::PEASANT, 10, 98 ).build();
    DamagedPathfinder pathfinder;
    pathfinder.calculate( battle->attacker( 0 ) );
    // Shows that 52 had a good path before it is damaged, so the empty one below is due to the new
    // link.
    ASSERT_EQ( pathfinder.buildPath( 52 ), Indexes( { 50, 51, 52 } ) );

    // A loop, a link off the board, and a link into a loop.
    pathfinder.link( 10, 11, 5 );
    pathfinder.link( 11, 10, 5 );
    pathfinder.link( 12, 120, 5 );
    pathfinder.link( 52, 10, 5 );
    // Cost 5 is well within a range of 60, so it is the links that empty the overlap. A walk that
    // cannot get back to the unit must give nothing at all, not the part collected so far.
    for ( const int32_t index : { 10, 12, 52 } ) {
        EXPECT_TRUE( pathfinder.buildPath( index ).empty() ) << index;
        EXPECT_TRUE( pathfinder.findTwoMovesOverlap( index, 60 ).empty() ) << index;
    }
}

namespace {
    // The walk and the flight exactly as the rules state them, with the board's own
    // neighbour lists and the plain index arithmetic of the tail cell.
    struct PlainNode
    {
        // Stays -1 for a cell with no route and for a walker's start; the cost, unreached or 0,
        // tells the two apart.
        int32_t from{ -1 };
        uint32_t cost{ unreached };
        // Starts as true, so open alone does not mean reached. A cell is a place to go only when
        // from is set as well.
        bool open{ true };
        bool left{ false };
    };

    // Works out each node for one unit in the simplest way, as the yardstick for calculate. Flyers
    // take two passes over the board; walkers spread from a queue, where a cell is queued again
    // whenever a cheaper way to it turns up.
    std::vector<PlainNode> plainCalculate( const Battle::Unit & unit )
    {
        std::vector<PlainNode> nodes( Board::sizeInCells );
        const Battle::Position & position = unit.GetPosition();
        const bool wide = unit.isWide();
        // A unit that is not fully on the board leaves every node at its defaults, the result
        // expected of calculate as well.
        if ( position.GetHead() == nullptr || ( wide && position.GetTail() == nullptr ) ) {
            return nodes;
        }

        const Battle::Bridge * bridge = Battle::Arena::GetBridge();
        const bool bridgePassable = bridge == nullptr || bridge->isPassable( unit );
        const Castle * castle = Battle::Arena::GetCastle();
        const bool moat = castle != nullptr && castle->isBuild( BUILD_MOAT );
        const uint32_t speed = unit.GetSpeed();
        const int32_t head = position.GetHead()->GetIndex();

        nodes[head].cost = 0;
        nodes[head].open = false;
        if ( wide ) {
            nodes[head].left = unit.isReflect();
            PlainNode & tail = nodes[position.GetTail()->GetIndex()];
            // The turned stand hangs on the head at cost 0 with the opposite facing. The walk
            // below then treats it as a second starting point.
            tail.from = head;
            tail.cost = 0;
            tail.open = true;
            tail.left = !unit.isReflect();
        }

        if ( unit.isFlying() ) {
            for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
                // Replaces the start values set above: the tail of a wide flyer goes from cost 0
                // to its distance of 1. The facing is left as it was.
                if ( Board::GetCell( index )->isPassable3( unit, false ) && !( Board::isBridgeIndex( index, unit ) && !bridgePassable ) ) {
                    nodes[index].open = true;
                    nodes[index].from = head;
                    nodes[index].cost = Board::GetDistance( head, index );
                }
                else {
                    nodes[index].open = false;
                }
            }
            // A second pass, because the neighbours a unit can be struck from must all be settled
            // first. In a single pass, those with a higher index would still look unreached.
            for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
                const Battle::Unit * other = Board::GetCell( index )->GetUnit();
                if ( other == nullptr || other == &unit ) {
                    continue;
                }
                for ( const int32_t around : Board::GetAroundIndexes( index ) ) {
                    const PlainNode & near = nodes[around];
                    // A striker may stand on a reached open cell or on a start with cost 0 and no
                    // from. Another unit handled earlier in this pass is closed and has a from, so
                    // it fails both tests even when its cost is 0.
                    if ( !( ( near.open && near.from != -1 ) || ( near.cost == 0 && near.from == -1 ) ) ) {
                        continue;
                    }
                    const uint32_t distance = Board::GetDistance( head, around );
                    // Strictly lower, so among equally near neighbours the first in the list is
                    // kept.
                    if ( distance < nodes[index].cost ) {
                        nodes[index].open = false;
                        nodes[index].cost = distance;
                        nodes[index].from = around;
                    }
                }
            }
            return nodes;
        }

        std::vector<int32_t> queue{ head };
        if ( wide ) {
            queue.push_back( position.GetTail()->GetIndex() );
        }
        // Walked by index because push_back may move the elements while the loop runs. It ends
        // because a cell is queued only when its unsigned cost drops.
        for ( size_t i = 0; i < queue.size(); ++i ) {
            const int32_t current = queue[i];
            const PlainNode node = nodes[current];
            Indexes candidates;
            if ( wide ) {
                bool aheadLeft = unit.isReflect();
                // The way the unit faces follows from where it came: if the previous cell lies to
                // the right, it moved left. For the tail on 48 with its head on 49 the direction
                // is RIGHT, so the turned stand looks left. The head has no from and uses the
                // unit's own facing.
                if ( node.from != -1 ) {
                    const int direction = Board::GetDirection( current, node.from );
                    aheadLeft = direction == Battle::TOP_RIGHT || direction == Battle::RIGHT || direction == Battle::BOTTOM_RIGHT;
                }
                candidates = Board::GetMoveWideIndexes( current, aheadLeft );
            }
            else {
                candidates = Board::GetAroundIndexes( current );
            }

            for ( const int32_t index : candidates ) {
                const Battle::Cell * cell = Board::GetCell( index );
                bool left = false;
                int32_t tail = index - 1;
                if ( cell->GetObject() != Battle::OBJECT_NONE ) {
                    continue;
                }
                if ( wide ) {
                    left = Board::IsLeftDirection( current, index, node.left );
                    tail = left ? index + 1 : index - 1;
                    const Battle::Cell * tailCell = Board::GetCell( tail );
                    // The unit's own cells do not count as occupied. Without this exception it
                    // would block itself when its tail moves onto a cell it is standing on.
                    if ( !position.contains( tail ) && tailCell != nullptr &&
                         ( tailCell->GetObject() != Battle::OBJECT_NONE || tailCell->GetUnit() != nullptr ) ) {
                        continue;
                    }
                }
                if ( Board::isBridgeIndex( index, unit ) && !bridgePassable ) {
                    continue;
                }

                uint32_t step = 1;
                // Turning is free and is checked before the moat, so a change of facing costs
                // nothing even where the moat would charge.
                if ( left != node.left ) {
                    step = 0;
                }
                else if ( moat && ( Board::isMoatIndex( index, unit ) || Board::isMoatIndex( tail, unit ) ) ) {
                    // For a wide unit, either half on the moat is enough. The comparison also
                    // keeps the unsigned subtraction from wrapping: with speed 4 and cost 2 the
                    // step is 2, with speed 2 and cost 2 it is 1.
                    step = node.cost < speed ? speed - node.cost : 1;
                }

                PlainNode & next = nodes[index];
                // Any unit in the way, friend or foe, gets the cost of the cell it is struck from
                // and is not queued, so nothing is reached through it. If that cost is no lower
                // than the stored one, the branch below cannot apply either, since its sum is at
                // least as high.
                if ( cell->GetUnit() != nullptr && node.cost < next.cost ) {
                    next = { current, node.cost, false, left };
                }
                else if ( node.cost + step < next.cost ) {
                    next = { current, node.cost + step, true, left };
                    queue.push_back( index );
                }
            }
        }
        return nodes;
    }

    // Scatters obstacles and puts every unit at a random free stand, facing either way.
    void shuffleBoard( kit::TestBattle & battle, std::mt19937 & random )
    {
        Board & board = battle.board();
        std::vector<Battle::Unit *> units;
        for ( size_t i = 0; i < battle.arena().GetForce1().size(); ++i ) {
            units.push_back( &battle.attacker( i ) );
        }
        for ( size_t i = 0; i < battle.arena().GetForce2().size(); ++i ) {
            units.push_back( &battle.defender( i ) );
        }
        // All units leave the board first, so that a stand from the previous round does not block
        // a unit placed earlier in this one.
        for ( Battle::Unit * unit : units ) {
            unit->SetPosition( -1 );
        }

        const bool siege = Battle::Arena::GetCastle() != nullptr;
        for ( Battle::Cell & cell : board ) {
            const int object = cell.GetObject();
            // Cells holding other objects keep them, so only free or scenery cells are drawn anew,
            // about one in eight becoming an obstacle.
            const bool scenery = object == Battle::OBJECT_NONE || object >= Battle::OBJECT_COVERED;
            if ( scenery ) {
                cell.SetObject( random() % 8 == 0 ? Battle::OBJECT_OBSTACLE + static_cast<int>( random() % 32 ) : Battle::OBJECT_NONE );
            }
        }
        if ( siege ) {
            Battle::Arena::GetBridge()->SetDown( random() % 2 == 0 );
            // Set after the scatter, which could otherwise put an obstacle on cell 50 when the
            // last round left it free.
            board.cellAt( 50 )->SetObject( random() % 2 == 0 ? Battle::OBJECT_NONE : Battle::OBJECT_BLOCKED );
        }

        for ( Battle::Unit * unit : units ) {
            // Chosen before the search for a stand, because the facing decides on which side the
            // tail must find a free cell.
            unit->SetReflection( random() % 2 == 0 );
            // A unit that finds no stand in 200 tries stays off the board. The comparison still
            // holds then, as both searches leave every node unreached.
            for ( int attempt = 0; attempt < 200; ++attempt ) {
                const int32_t index = static_cast<int32_t>( random() % Board::sizeInCells );
                Battle::Position position;
                position.Set( index, unit->isWide(), unit->isReflect() );
                const bool free = position.GetHead()->isPassable1( true ) &&
                                  ( !unit->isWide() || ( position.GetTail() != nullptr && position.GetTail()->isPassable1( true ) ) );
                if ( free ) {
                    unit->SetPosition( index );
                    break;
                }
            }
        }
    }
} // namespace

TEST( BattlePathfinding, MatchesThePlainStatementOnRandomBoards )
{
    // The standard fixes the output of mt19937 for a given seed, and the draws use plain
    // remainders, so a failing round comes up again on the next run.
    std::mt19937 random( 30144 );
    for ( const bool siege : { false, true } ) {
        Castle town = makeTown( true );
        kit::BattleBuilder builder;
        // Walkers and flyers, narrow and wide, on both sides.
        builder.attacker( Monster::ORC_CHIEF, 10 )
            .attacker( Monster::CAVALRY, 10 )
            .attacker( Monster::GARGOYLE, 10 )
            .attacker( Monster::GRIFFIN, 10 )
            .attacker( Monster::PIKEMAN, 10 )
            .defender( Monster::WOLF, 10 )
            .defender( Monster::PEASANT, 10 )
            .defender( Monster::UNICORN, 10 )
            .defender( Monster::PHOENIX, 10 )
            .defender( Monster::HYDRA, 10 );
        if ( siege ) {
            builder.castle( town );
        }
        auto battle = builder.build();

        // One pathfinder serves all the units and rounds, so anything left over from an earlier
        // calculate would show up as a difference. That makes 2 * 150 * 10 = 3000 calculations.
        AIBattlePathfinder pathfinder;
        for ( int round = 0; round < 150; ++round ) {
            shuffleBoard( *battle, random );
            for ( size_t side = 0; side < 2; ++side ) {
                for ( size_t i = 0; i < 5; ++i ) {
                    const Battle::Unit & unit = side == 0 ? battle->attacker( i ) : battle->defender( i );
                    pathfinder.calculate( unit );
                    const std::vector<PlainNode> plain = plainCalculate( unit );
                    for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
                        const Battle::BattleNode & node = pathfinder.getNode( index );
                        const PlainNode & expected = plain[index];
                        const bool same = node._from == expected.from && node._cost == expected.cost && node._isOpen == expected.open &&
                                          node._isLeftDirection == expected.left;
                        if ( !same ) {
                            ADD_FAILURE() << "round " << round << ", unit " << unit.GetUID() << ", cell " << index << "\n"
                                          << kit::printBoard( battle->arena() ) << describe( pathfinder );
                            // ADD_FAILURE does not stop the test, so it returns at the first
                            // difference; one wrong node tends to spoil many others and would
                            // flood the output.
                            return;
                        }
                    }
                }
            }
        }
    }
}
