#include "world_pathfinding.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "icn.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "route.h"
#include "world.h"

namespace {
    // Searches with inputs set by the test instead of a hero's.
    class PlayerProbe : public PlayerWorldPathfinder
    {
    public:
        void searchFrom( const int32_t start, const uint32_t remaining, const uint32_t maximum, const uint8_t level = 0,
                         const int color = Color::BLUE )
        {
            reset();
            _pathStart = start;
            _currentColor = color;
            _pathfindingSkill = level;
            _remainingMovePoints = remaining;
            _maxMovePoints = maximum;
            processWorldMap();
        }
    };

    class ComputerProbe : public AIWorldPathfinder
    {
    public:
        void searchFrom( const int32_t start, const double strength, const uint32_t remaining = 0, const uint32_t maximum = 0,
                         const int color = Color::BLUE )
        {
            reset();
            reEvaluateIfNeeded( start, color, strength, 0 );
            _remainingMovePoints = remaining;
            _maxMovePoints = maximum;
            processWorldMap();
        }
    };

    // Every tile seen by every colour, so that fog never blocks a step.
    void pathfinderClearAllFog()
    {
        for ( int32_t i = 0; i < world.getSize(); ++i ) {
            world.GetTiles( i ).ClearFog( Color::ALL );
        }
    }

    void pathfinderBuild( const kit::WorldBuilder & builder )
    {
        builder.buildWithPassability();
        pathfinderClearAllFog();
        world.ComputeTeleportGroups();
    }

    // Where a route leads, tile by tile.
    std::vector<int32_t> pathfinderTargets( const std::list<Route::Step> & path )
    {
        std::vector<int32_t> targets;
        for ( const Route::Step & step : path ) {
            targets.push_back( step.GetIndex() );
        }
        return targets;
    }

    class WorldPathfinding : public ::testing::Test
    {
    protected:
        ~WorldPathfinding() override { world.Reset(); }
    };
} // namespace

TEST_F( WorldPathfinding, StepCostsFollowRoadsDiagonalsAndTheLastStepOfADay )
{
    struct Case
    {
        const char * name;
        int32_t target;
        uint32_t remaining;
        uint32_t maximum;
        uint32_t cost;
        uint32_t remainingThere;
    };
    // 5 x 5 grass, a road through 0, 1 and 6; start 0.
    const Case cases[] = {
        { "road, straight", 1, 0, 0, 75, 0 },
        { "road, diagonal", 6, 0, 0, 112, 0 },
        { "grass, straight", 5, 0, 0, 100, 0 },
        { "road onto grass pays the grass", 2, 0, 0, 75 + 100, 0 },
        { "a day's points pay", 5, 1500, 1500, 100, 1400 },
        { "40 points left spill into the next day", 5, 40, 1500, 100, 1400 },
    };
    kit::WorldBuilder builder( 5, 5 );
    builder.sprite( 0, ICN::ROAD, 2, 1, 2 ).sprite( 1, ICN::ROAD, 2, 2, 2 ).sprite( 6, ICN::ROAD, 2, 3, 2 );
    pathfinderBuild( builder );
    ASSERT_TRUE( world.GetTiles( 6 ).isRoad() );

    PlayerProbe probe;
    for ( const Case & c : cases ) {
        probe.searchFrom( 0, c.remaining, c.maximum );
        EXPECT_EQ( probe.getDistance( c.target ), c.cost ) << c.name;
        EXPECT_EQ( probe.getNode( c.target )._remainingMovePoints, c.remainingThere ) << c.name;
        EXPECT_EQ( probe.getDistance( 0 ), 0u ) << c.name << ": the start stays free";
        EXPECT_EQ( probe.getNode( 0 )._from, -1 ) << c.name;
    }

    // A grass start: with 120 left a diagonal step costs what is left; with 40 the
    // straight one is not paid today.
    kit::WorldBuilder grass( 5, 5 );
    pathfinderBuild( grass );
    probe.searchFrom( 12, 120, 1500 );
    EXPECT_EQ( probe.getDistance( 18 ), 120u );
    EXPECT_EQ( probe.getNode( 18 )._remainingMovePoints, 0u );
    probe.searchFrom( 12, 40, 1500 );
    EXPECT_EQ( probe.getDistance( 13 ), 100u );
    EXPECT_EQ( probe.getNode( 13 )._remainingMovePoints, 1400u );
    EXPECT_EQ( probe.getDistance( 18 ), 150u );
}

TEST_F( WorldPathfinding, MovePointsNeverWrapWhenAStepCostsMoreThanADay )
{
    struct Case
    {
        uint32_t remaining;
        uint32_t maximum;
        uint32_t cost;
        uint32_t expected;
    };
    const Case cases[] = {
        { 500, 1500, 100, 400 }, { 100, 1500, 100, 0 }, { 40, 1500, 100, 1400 }, { 0, 75, 112, 0 }, { 10, 75, 75, 0 }, { 10, 0, 5, 0 },
    };
    kit::WorldBuilder( 3, 3 ).build();
    PlayerProbe probe;
    for ( const Case & c : cases ) {
        probe.searchFrom( 4, c.remaining, c.maximum );
        EXPECT_EQ( probe.substractMovePoints( c.remaining, c.cost ), c.expected ) << c.remaining << " " << c.maximum << " " << c.cost;
    }

    // The computer hero whose day is 75 points: a diagonal step leaves 0, not billions.
    pathfinderBuild( kit::WorldBuilder( 3, 3 ) );
    probe.searchFrom( 4, 0, 75 );
    EXPECT_EQ( probe.getDistance( 0 ), 150u );
    EXPECT_EQ( probe.getNode( 0 )._remainingMovePoints, 0u );
}

TEST_F( WorldPathfinding, PlayerRoutesStopAtObjectsAndEnterGuardedTilesOnlyOntoGuards )
{
    // 7 x 7 grass; monsters at 16 and 18 guard 17 (between them); a chest at 40.
    kit::WorldBuilder builder( 7, 7 );
    builder.object( 16, MP2::OBJ_MONSTER ).object( 18, MP2::OBJ_MONSTER ).object( 40, MP2::OBJ_TREASURE_CHEST );
    pathfinderBuild( builder );
    ASSERT_EQ( Maps::getMonstersProtectingTile( 17 ), ( std::vector<int32_t>{ 16, 18 } ) );

    PlayerProbe probe;
    probe.searchFrom( 3, 0, 0 );
    for ( int32_t i = 0; i < world.getSize(); ++i ) {
        const int32_t from = probe.getNode( i )._from;
        if ( from < 0 || from == 3 ) {
            continue;
        }
        const std::vector<int32_t> guards = Maps::getMonstersProtectingTile( from );
        if ( !guards.empty() ) {
            EXPECT_NE( std::find( guards.begin(), guards.end(), i ), guards.end() ) << i << " reached from guarded " << from;
        }
        const MP2::MapObjectType object = world.GetTiles( from ).GetObject( true );
        EXPECT_TRUE( object != MP2::OBJ_MONSTER && object != MP2::OBJ_TREASURE_CHEST ) << i << " reached through " << from;
    }
    EXPECT_GT( probe.getDistance( 16 ), 0u );
    EXPECT_EQ( probe.getDistance( 17 ), 0u ) << "every way in passes a tile that leads only onto a guard";
    EXPECT_GT( probe.getDistance( 40 ), 0u ) << "a route may end on the chest";
    EXPECT_GT( probe.getDistance( 47 - 1 ), 0u ) << "the tiles behind are reached around the guards";

    // Routes: empty to the start and to an unreached tile; a chain of neighbouring steps
    // whose penalties add up to the cost.
    EXPECT_TRUE( probe.buildPath( 3 ).empty() );
    EXPECT_TRUE( probe.buildPath( -1 ).empty() );
    EXPECT_TRUE( probe.buildPath( 49 ).empty() );
    const std::list<Route::Step> path = probe.buildPath( 40 );
    ASSERT_FALSE( path.empty() );
    int32_t at = 3;
    uint32_t total = 0;
    for ( const Route::Step & step : path ) {
        EXPECT_EQ( step.GetFrom(), at );
        EXPECT_EQ( Maps::GetDirectionIndex( at, step.GetDirection() ), step.GetIndex() );
        total += step.GetPenalty();
        at = step.GetIndex();
    }
    EXPECT_EQ( at, 40 );
    EXPECT_EQ( total, probe.getDistance( 40 ) );
}

TEST_F( WorldPathfinding, ABoatNeverCutsALandCorner )
{
    struct Case
    {
        const char * name;
        std::vector<int32_t> land;
        bool direct;
    };
    // 5 x 5 water; the boat at 12 heads for 8, its top-right neighbour.
    const Case cases[] = {
        { "open water", {}, true },
        { "land on the right", { 13 }, false },
        { "land above", { 7 }, false },
        { "land on both sides", { 7, 13 }, false },
        { "land elsewhere", { 11, 17 }, true },
    };
    for ( const Case & c : cases ) {
        kit::WorldBuilder builder( 5, 5, kit::groundWater );
        for ( const int32_t index : c.land ) {
            builder.ground( index, kit::groundGrass );
        }
        pathfinderBuild( builder );
        PlayerProbe probe;
        probe.searchFrom( 12, 0, 0 );
        EXPECT_EQ( probe.getNode( 8 )._from == 12, c.direct ) << c.name;
        EXPECT_GT( probe.getDistance( 8 ), 0u ) << c.name << ": reached around the corner";
    }
}

TEST_F( WorldPathfinding, ComputerGuardsAreWeighedByStrength )
{
    // 5 x 5 grass, a monster at 12 guards the middle; the hero at 0.
    kit::WorldBuilder builder( 5, 5 );
    builder.object( 12, MP2::OBJ_MONSTER ).sprite( 12, ICN::MONS32, Monster::PEASANT - 1, 9 ).quantities( 12, 0, 20 );
    pathfinderBuild( builder );
    const double guard = Army( world.GetTiles( 12 ) ).GetStrength();
    ASSERT_GT( guard, 0 );

    // Passable exactly while guard x 1.8 does not exceed the army.
    ComputerProbe probe;
    probe.searchFrom( 0, guard * 1.8 );
    EXPECT_GT( probe.getDistance( 6 ), 0u );
    EXPECT_GT( probe.getDistance( 12 ), 0u );
    EXPECT_GT( probe.getDistance( 24 ), 0u );
    probe.searchFrom( 0, guard * 1.8 * 0.999 );
    EXPECT_EQ( probe.getDistance( 6 ), 0u ) << "a guarded tile is unreachable";
    EXPECT_EQ( probe.getNode( 6 )._from, -1 );
    EXPECT_EQ( probe.getDistance( 12 ), 0u );
    EXPECT_GT( probe.getDistance( 24 ), 0u ) << "around the guard's reach";

    // A start under a strong guard still leads away, from the hero's own points.
    probe.searchFrom( 6, 1, 500, 1500 );
    EXPECT_EQ( probe.getDistance( 0 ), 150u );
    EXPECT_EQ( probe.getNode( 0 )._remainingMovePoints, 350u );
}

TEST_F( WorldPathfinding, ComputerRoutesStopOnTheFirstObjectUnlessPlanning )
{
    // 7 x 3 water with a land row in the middle: hero at 7, an obelisk at 10 (a visit the
    // computer may walk over), the target at 13.
    kit::WorldBuilder builder( 7, 3, kit::groundWater );
    for ( int32_t index = 7; index < 14; ++index ) {
        builder.ground( index, kit::groundGrass );
    }
    builder.object( 10, MP2::OBJ_OBELISK );
    pathfinderBuild( builder );

    ComputerProbe probe;
    probe.searchFrom( 7, 1000 );
    EXPECT_EQ( pathfinderTargets( probe.buildPath( 13, false ) ), ( std::vector<int32_t>{ 8, 9, 10 } ) );
    EXPECT_EQ( pathfinderTargets( probe.buildPath( 13, true ) ), ( std::vector<int32_t>{ 8, 9, 10, 11, 12, 13 } ) );
    EXPECT_EQ( pathfinderTargets( probe.buildPath( 10, false ) ), ( std::vector<int32_t>{ 8, 9, 10 } ) );

    // A chest must be stood in front of: the computer's way ends there.
    world.GetTiles( 10 ).SetObject( MP2::OBJ_TREASURE_CHEST );
    probe.searchFrom( 7, 1000 );
    EXPECT_GT( probe.getDistance( 10 ), 0u );
    EXPECT_EQ( probe.getDistance( 11 ), 0u );
    world.GetTiles( 10 ).SetObject( MP2::OBJ_OBELISK );
    probe.searchFrom( 7, 1000 );

    // Objects on the way: the obelisk, not the target's own entry.
    const std::vector<IndexObject> onTheWay = probe.getObjectsOnTheWay( 13 );
    ASSERT_EQ( onTheWay.size(), 1u );
    EXPECT_EQ( onTheWay[0].index, 10 );
    EXPECT_TRUE( probe.getObjectsOnTheWay( 10 ).empty() );
    EXPECT_TRUE( probe.getObjectsOnTheWay( 7 ).empty() );
}

TEST_F( WorldPathfinding, ObjectsBesideTheWayNeedTheAdjacentCheck )
{
    // 5 x 3 grass: hero at 5, target 9 along the middle row, a chest above it at 2.
    kit::WorldBuilder builder( 5, 3 );
    builder.object( 2, MP2::OBJ_TREASURE_CHEST );
    pathfinderBuild( builder );

    ComputerProbe probe;
    probe.searchFrom( 5, 1000 );
    ASSERT_EQ( pathfinderTargets( probe.buildPath( 9, true ) ), ( std::vector<int32_t>{ 6, 7, 8, 9 } ) );
    EXPECT_TRUE( probe.getObjectsOnTheWay( 9, false ).empty() );
    const std::vector<IndexObject> beside = probe.getObjectsOnTheWay( 9, true );
    ASSERT_EQ( beside.size(), 1u );
    EXPECT_EQ( beside[0].index, 2 );
    EXPECT_EQ( beside[0].object, MP2::OBJ_TREASURE_CHEST );
}

TEST_F( WorldPathfinding, TeleportJumpsAreFreeAndLeadOnlyFromATileEnteredOnFoot )
{
    // 9 x 3 grass split by a water column at 4; Stone Liths at 10 and 16 share a group.
    kit::WorldBuilder builder( 9, 3 );
    for ( const int32_t index : { 4, 13, 22 } ) {
        builder.ground( index, kit::groundWater );
    }
    builder.object( 10, MP2::OBJ_STONE_LITHS ).spriteByTileset( 10, 0x40, 3, 5 );
    builder.object( 16, MP2::OBJ_STONE_LITHS ).spriteByTileset( 16, 0x40, 3, 6 );
    pathfinderBuild( builder );
    ASSERT_EQ( world.GetTeleportEndPoints( 10 ), MapsIndexes{ 16 } );

    ComputerProbe probe;
    probe.searchFrom( 9, 1000 );
    EXPECT_EQ( probe.getNode( 16 )._from, 10 );
    EXPECT_EQ( probe.getDistance( 16 ), probe.getDistance( 10 ) ) << "the jump is free";
    EXPECT_GT( probe.getDistance( 17 ), 0u ) << "the exit leads on foot";
    EXPECT_EQ( probe.getNode( 11 )._from == 10, false ) << "a tile entered on foot leads only through its teleport";
    EXPECT_EQ( pathfinderTargets( probe.buildPath( 17, true ) ).back(), 17 );

    // The human player's search stops on the Stone Liths.
    PlayerProbe player;
    player.searchFrom( 9, 0, 0 );
    EXPECT_GT( player.getDistance( 10 ), 0u );
    EXPECT_EQ( player.getDistance( 16 ), 0u );
}

TEST_F( WorldPathfinding, ComputerQueriesForAHero )
{
    // Building a world empties the hero pool: each map gets its own hero.
    const auto bluePeasantHero = []( const int32_t index ) -> kit::HeroStub & {
        kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, 3 ) );
        hero.SetColor( Color::BLUE );
        hero.color = Color::BLUE;
        hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
        return hero;
    };
    ComputerProbe probe;

    // 5 x 5 grass, everything explored: no fog to discover, nothing blocked.
    pathfinderBuild( kit::WorldBuilder( 5, 5 ) );
    {
        kit::HeroStub & hero = bluePeasantHero( 12 );
        EXPECT_EQ( probe.getFogDiscoveryTile( hero ), -1 );
        EXPECT_FALSE( probe.isHeroPossiblyBlockingWay( hero ) );
        const int32_t nearest = probe.getNearestTileToMove( hero );
        const int nearestDirection = Maps::GetDirection( 12, nearest );
        EXPECT_TRUE( nearestDirection != Direction::UNKNOWN && nearestDirection != Direction::CENTER ) << nearest;
    }

    // Fog left only in the top-left corner: a tile that uncovers it is found.
    kit::WorldBuilder( 5, 5 ).buildWithPassability();
    for ( int32_t i = 0; i < world.getSize(); ++i ) {
        if ( i != 0 && i != 1 && i != 5 && i != 6 ) {
            world.GetTiles( i ).ClearFog( Color::ALL );
        }
    }
    {
        kit::HeroStub & hero = bluePeasantHero( 24 );
        const int32_t discovery = probe.getFogDiscoveryTile( hero );
        ASSERT_NE( discovery, -1 );
        EXPECT_GT( Maps::getFogTileCountToBeRevealed( discovery, hero.GetScoute(), Color::BLUE ), 0 );
        EXPECT_GT( probe.getDistance( discovery ), 0u );
    }

    // A corridor one tile high: the hero blocks it, and has only two free neighbours.
    kit::WorldBuilder corridor( 5, 5, kit::groundWater );
    for ( const int32_t index : { 10, 11, 12, 13, 14 } ) {
        corridor.ground( index, kit::groundGrass );
    }
    pathfinderBuild( corridor );
    {
        kit::HeroStub & hero = bluePeasantHero( 12 );
        EXPECT_TRUE( probe.isHeroPossiblyBlockingWay( hero ) );
        for ( int attempt = 0; attempt < 8; ++attempt ) {
            const int32_t nearest = probe.getNearestTileToMove( hero );
            EXPECT_TRUE( nearest == 11 || nearest == 13 ) << nearest;
        }
    }
}

TEST_F( WorldPathfinding, ComputerBoardingTakesTheRestOfTheDay )
{
    struct Case
    {
        uint32_t remaining;
        uint32_t cost;
    };
    // The hero on land at 12, a boat on the water at 13: boarding costs what is left, or a
    // whole day when less than the step is left.
    const Case cases[] = { { 500, 500 }, { 100, 100 }, { 50, 1500 } };
    kit::WorldBuilder builder( 5, 5 );
    for ( const int32_t index : { 3, 4, 8, 9, 13, 14, 18, 19, 23, 24 } ) {
        builder.ground( index, kit::groundWater );
    }
    builder.object( 13, MP2::OBJ_BOAT );
    pathfinderBuild( builder );

    ComputerProbe probe;
    for ( const Case & c : cases ) {
        probe.searchFrom( 12, 1000, c.remaining, 1500 );
        EXPECT_EQ( probe.getDistance( 13 ), c.cost ) << c.remaining;
    }
    // Without daily limits the boat costs the step alone.
    probe.searchFrom( 12, 1000 );
    EXPECT_EQ( probe.getDistance( 13 ), 100u );

    // The human player's route ends on the boat.
    PlayerProbe player;
    player.searchFrom( 12, 500, 1500 );
    EXPECT_EQ( player.getDistance( 13 ), 100u );
    EXPECT_EQ( player.getDistance( 14 ), 0u );
}

TEST_F( WorldPathfinding, ABrokenChainGivesNoRouteInsteadOfLooping )
{
    class LoopedProbe : public PlayerProbe
    {
    public:
        void breakChain( const int32_t a, const int32_t b )
        {
            _cache[static_cast<size_t>( a )]._from = b;
            _cache[static_cast<size_t>( b )]._from = a;
        }
    };
    pathfinderBuild( kit::WorldBuilder( 5, 5 ) );
    LoopedProbe probe;
    probe.searchFrom( 0, 0, 0 );
    ASSERT_FALSE( probe.buildPath( 24 ).empty() );
    probe.breakChain( 18, 24 );
    EXPECT_TRUE( probe.buildPath( 24 ).empty() );
}

TEST_F( WorldPathfinding, ARouteAskedAgainIsKeptOnlyUntilTheNextSearch )
{
    // 5 x 5 grass; the hero at 0 goes to 24 along the diagonal.
    pathfinderBuild( kit::WorldBuilder( 5, 5 ) );
    kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( 0, 3 ) );
    hero.SetColor( Color::BLUE );
    hero.color = Color::BLUE;
    hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );

    const PlayerWorldPathfinder & pathfinder = world.GetPathfinder();
    ASSERT_EQ( pathfinderTargets( world.getPath( hero, 24 ) ), ( std::vector<int32_t>{ 6, 12, 18, 24 } ) );
    const uint64_t searches = pathfinder.getSearchCount();
    EXPECT_EQ( pathfinderTargets( world.getPath( hero, 24 ) ), ( std::vector<int32_t>{ 6, 12, 18, 24 } ) );
    EXPECT_EQ( pathfinderTargets( world.getPath( hero, 18 ) ), ( std::vector<int32_t>{ 6, 12, 18 } ) );
    EXPECT_EQ( pathfinder.getSearchCount(), searches ) << "unchanged inputs search nothing";

    // Trees on the diagonal on a new map: the route goes round them.
    kit::WorldBuilder blocked( 5, 5 );
    blocked.object( 12, MP2::OBJ_TREES ).sprite( 12, ICN::OBJNGRAS, 1, 9 );
    pathfinderBuild( blocked );
    kit::HeroStub & again = static_cast<kit::HeroStub &>( *kit::placeHero( 0, 3 ) );
    again.SetColor( Color::BLUE );
    again.color = Color::BLUE;
    again.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
    const std::list<Route::Step> around = world.getPath( again, 24 );
    ASSERT_FALSE( around.empty() );
    EXPECT_EQ( pathfinderTargets( around ).back(), 24 );
    for ( const int32_t index : pathfinderTargets( around ) ) {
        EXPECT_NE( index, 12 );
    }
}

TEST_F( WorldPathfinding, ASearchAfterTheMapChangesFindsWhatANewSearchFinds )
{
    // One probe searches each map in turn, as the game's pathfinder does from turn to turn: whether the tiles changed
    // since its last search or not, it must find what a new probe finds on the same map.
    struct Case
    {
        const char * name;
        std::vector<int32_t> trees;
        std::vector<int32_t> water;
        int32_t fogged;
        // Whether the way from the corner at 0 to the one at 24 runs through the middle (the diagonal).
        bool throughTheMiddle;
    };
    const Case cases[] = {
        { "open grass", {}, {}, -1, true },
        { "the same map again", {}, {}, -1, true },
        { "the middle hidden", {}, {}, 12, false },
        { "trees in the middle", { 12 }, {}, -1, false },
        { "a lake across the middle", {}, { 11, 12, 13 }, -1, false },
        { "open grass once more", {}, {}, -1, true },
    };
    PlayerProbe reused;
    for ( const Case & c : cases ) {
        kit::WorldBuilder builder( 5, 5 );
        for ( const int32_t index : c.trees ) {
            builder.object( index, MP2::OBJ_TREES ).sprite( index, ICN::OBJNGRAS, 1, 9 );
        }
        for ( const int32_t index : c.water ) {
            builder.ground( index, kit::groundWater );
        }
        builder.buildWithPassability();
        for ( int32_t i = 0; i < world.getSize(); ++i ) {
            if ( i != c.fogged ) {
                world.GetTiles( i ).ClearFog( Color::ALL );
            }
        }
        world.ComputeTeleportGroups();

        reused.searchFrom( 0, 0, 0 );
        PlayerProbe fresh;
        fresh.searchFrom( 0, 0, 0 );
        bool throughTheMiddle = false;
        for ( int32_t at = 24, steps = 0; at > 0 && steps < 25; at = reused.getNode( at )._from, ++steps ) {
            throughTheMiddle = throughTheMiddle || at == 12;
        }
        EXPECT_GT( reused.getDistance( 24 ), 0u ) << c.name;
        EXPECT_EQ( throughTheMiddle, c.throughTheMiddle ) << c.name;
        for ( int32_t i = 0; i < world.getSize(); ++i ) {
            EXPECT_EQ( reused.getDistance( i ), fresh.getDistance( i ) ) << c.name << ", tile " << i;
            EXPECT_EQ( reused.getNode( i )._from, fresh.getNode( i )._from ) << c.name << ", tile " << i;
        }
    }
}
