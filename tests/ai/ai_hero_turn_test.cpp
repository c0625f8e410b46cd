// The computer's hero turn: how a target's value, distance and danger make its score, which
// hero of the queue moves, how the pathfinder grows bolder when nobody has a target, and
// that a hero whose move changes nothing does not hold the turn for ever.
#include "ai_hero_turn.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "settings.h"
#include "world.h"

namespace {
    class HeroTurn : public testing::Test
    {
    protected:
        HeroTurn() : _aiSpeed( Settings::Get().AIMoveSpeed() )
        {
            // No computer move is shown: the walks run to their ends at once.
            Settings::Get().SetAIMoveSpeed( 0 );
            Rand::CurrentThreadRandomDevice().seed( 20261215 );
        }

        ~HeroTurn() override
        {
            Settings::Get().SetAIMoveSpeed( _aiSpeed );
            Settings::Get().GetPlayers().clear();
            world.Reset();
            Interface::Basic::Get().clearRequests();
        }

        // The world of the builder, fully explored by everybody, with the Blue human and the
        // Red computer kingdoms; Red owns a town unless `losing`.
        static void buildWorld( const kit::WorldBuilder & builder, const bool losing = false )
        {
            builder.buildWithPassability();
            for ( int32_t i = 0; i < world.getSize(); ++i ) {
                world.GetTiles( i ).ClearFog( Color::ALL );
            }
            kit::setBlueHumanRedComputerPlayers();
            world.InitKingdoms();
            if ( !losing ) {
                addTown( Color::RED, Maps::GetPoint( 0 ) );
            }
        }

        static Castle & addTown( const int color, const norvane::Point & center )
        {
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, color, "Oakrest", center, BUILD_CASTLE ) );
            Castle & town = *world.GetAllCastles().Get( center );
            world.GetKingdom( color ).AddCastle( &town );
            return town;
        }

        // A Red hunter with peasants and the move points given.
        static kit::HeroStub & redHero( const int32_t index, const int id, const uint32_t peasants = 50, const uint32_t movePoints = 1500 )
        {
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            hero.color = Color::RED;
            hero.SetColor( Color::RED );
            hero.control = CONTROL_AI;
            hero.army.JoinTroop( Monster( Monster::PEASANT ), peasants, true );
            hero.ResetMovePoints();
            hero.IncreaseMovePoints( movePoints );
            world.GetKingdom( Color::RED ).AddHeroes( &hero );
            return hero;
        }

        static void chest( kit::WorldBuilder & builder, const int32_t index, const uint32_t uid )
        {
            builder.record( index ) = kit::objectRecord( MP2::OBJ_TREASURE_CHEST, 0, uid );
        }

        // The kingdom learns of the tiles' objects in the order given, which need not be the
        // order of the map.
        static void reveal( AI::Normal & ai, const std::vector<int32_t> & indexes )
        {
            for ( const int32_t index : indexes ) {
                ai.revealFog( world.GetTiles( index ) );
            }
        }

        static double ignoreValue() { return world.getSize() * -200.0; }

    private:
        int _aiSpeed;
    };

    // A water map with a grass corridor along row 1 of the width.
    kit::WorldBuilder corridorMap( const int32_t width )
    {
        kit::WorldBuilder builder( width, 3, kit::groundWater );
        for ( int32_t x = 0; x < width; ++x ) {
            builder.ground( width + x, kit::groundGrass );
        }
        return builder;
    }
} // namespace

TEST( HeroTurnScore, RouteBeyondTodaysMovePointsCountsTwice )
{
    struct Case
    {
        uint32_t pathCost;
        uint32_t movePoints;
        double distance;
    };
    const Case cases[] = {
        { 10, 4, 16 },  // 4 + 2 x 6
        { 10, 10, 10 }, // all of it today
        { 10, 0, 20 },  // nothing left today
        { 1000, 400, 1600 }, { 100, 1500, 100 },
    };
    for ( const Case & c : cases ) {
        EXPECT_DOUBLE_EQ( AI::getTargetDistance( c.pathCost, c.movePoints ), c.distance ) << c.pathCost << " " << c.movePoints;
        EXPECT_DOUBLE_EQ( AI::getTargetScore( 500, c.pathCost, c.movePoints ), 500 - c.distance * std::log10( c.distance ) );
    }
    EXPECT_NEAR( AI::getTargetScore( 0, 10, 4 ), -16 * 1.2041199826559248, 1e-9 );
}

TEST( HeroTurnScore, SelectionLimitGrowsWithTheQueue )
{
    EXPECT_EQ( AI::getHeroesTurnSelectionLimit( 0 ), 64u );
    EXPECT_EQ( AI::getHeroesTurnSelectionLimit( 1 ), 128u );
    EXPECT_EQ( AI::getHeroesTurnSelectionLimit( 5 ), 384u );
    EXPECT_GT( AI::getHeroesTurnSelectionLimit( SIZE_MAX ), 0u ) << "no wrap-around";
}

TEST_F( HeroTurn, DangerTakes20000OrOnly10000ForATownTheHeroEnters )
{
    // A town is found by its entrance tile.
    kit::WorldBuilder builder( 12, 12 );
    for ( const int32_t entrance : { 3 * 12 + 3, 3 * 12 + 8, 8 * 12 + 8 } ) {
        builder.object( entrance, MP2::OBJ_CASTLE );
    }
    buildWorld( builder );
    kit::HeroStub & hero = redHero( 60, 1 );
    const double strength = hero.GetArmy().GetStrength();
    ASSERT_GT( strength, 0 );

    Castle & own = addTown( Color::RED, { 3, 3 } );
    Castle & emptyEnemy = addTown( Color::BLUE, { 8, 3 } );
    Castle & guardedEnemy = addTown( Color::BLUE, { 8, 8 } );
    guardedEnemy.GetArmy().JoinTroop( Monster( Monster::PIKEMAN ), 20, true );
    ASSERT_GT( guardedEnemy.GetGarrisonStrength( &hero ), 0 );
    ASSERT_LE( emptyEnemy.GetGarrisonStrength( &hero ), 0 );

    struct Case
    {
        const char * name;
        int32_t index;
        double threat;
        double danger;
    };
    const Case cases[] = {
        { "no enemy", 70, 0, 0 },
        { "enemy as strong as the hero", 70, strength, 0 },
        { "stronger enemy, open ground", 70, strength + 1, 20000 },
        { "stronger enemy, own town", Maps::GetIndexFromAbsPoint( own.GetCenter() ), strength + 1, 10000 },
        { "stronger enemy, undefended enemy town", Maps::GetIndexFromAbsPoint( emptyEnemy.GetCenter() ), strength + 1, 10000 },
        { "stronger enemy, defended enemy town", Maps::GetIndexFromAbsPoint( guardedEnemy.GetCenter() ), strength + 1, 20000 },
        { "no enemy, own town", Maps::GetIndexFromAbsPoint( own.GetCenter() ), 0, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( AI::getTargetDanger( hero, c.index, c.threat ), c.danger ) << c.name;
    }
}

TEST_F( HeroTurn, ScoreIsValueLessTheDistanceBeyondTodaysMovePoints )
{
    // The hero at the corridor's west end with 400 move points; a chest 10 tiles east.
    kit::WorldBuilder builder = corridorMap( 14 );
    chest( builder, 14 + 11, 901 );
    buildWorld( builder );
    kit::HeroStub & hero = redHero( 14 + 0, 1, 50, 400 );

    AI::Normal ai;
    reveal( ai, { 14 + 11 } );
    double priority = 0;
    ASSERT_EQ( ai.getPriorityTarget( hero, priority, -1, 0 ), 14 + 11 );

    const uint32_t cost = ai.GetPathfinder().getDistance( 14 + 11 );
    ASSERT_GT( cost, 400u );
    const double value = ai.getObjectValue( hero, 14 + 11, ignoreValue(), cost );
    const double distance = 400 + 2.0 * ( cost - 400 );
    EXPECT_NEAR( priority, value - distance * std::log10( distance ), 1e-6 );
}

TEST_F( HeroTurn, AStrongerEnemyInTheRegionTakes20000FromATarget )
{
    // A Red hero without move points (so that the kingdom turn only surveys), a chest nearby
    // and a Blue hero in the same region, stronger or weaker than the Red one. A large map,
    // so that even the penalised chest scores above the ignore value.
    constexpr int32_t width = 40;
    constexpr int32_t heroIndex = 20 * width + 20;
    constexpr int32_t chestIndex = 20 * width + 24;
    constexpr int32_t enemyIndex = 24 * width + 20;
    for ( const uint32_t enemyPeasants : { 10u, 200u } ) {
        kit::WorldBuilder builder( width, width );
        chest( builder, chestIndex, 913 );
        buildWorld( builder, true );
        world.ComputeStaticAnalysis();
        kit::HeroStub & hero = redHero( heroIndex, 1, 50, 0 );
        auto & enemy = static_cast<kit::HeroStub &>( *kit::placeHero( enemyIndex, 2 ) );
        enemy.color = Color::BLUE;
        enemy.SetColor( Color::BLUE );
        enemy.army.JoinTroop( Monster( Monster::PEASANT ), enemyPeasants, true );
        world.GetKingdom( Color::BLUE ).AddHeroes( &enemy );
        ASSERT_EQ( world.GetTiles( chestIndex ).GetRegion(), world.GetTiles( enemyIndex ).GetRegion() );

        AI::Normal ai;
        ai.KingdomTurn( world.GetKingdom( Color::RED ) );
        ASSERT_EQ( hero.GetIndex(), heroIndex );
        double priority = 0;
        ASSERT_EQ( ai.getPriorityTarget( hero, priority, -1, 0 ), chestIndex ) << enemyPeasants;

        const uint32_t cost = ai.GetPathfinder().getDistance( chestIndex );
        const double value = ai.getObjectValue( hero, chestIndex, ignoreValue(), cost );
        const double danger = enemy.GetArmy().GetStrength() > hero.GetArmy().GetStrength() ? 20000 : 0;
        EXPECT_NEAR( priority, AI::getTargetScore( value - danger, cost, 0 ), 1e-6 ) << enemyPeasants;
        world.Reset();
    }
}

TEST_F( HeroTurn, RegionsTheKingdomTurnDidNotCountAreEmpty )
{
    // No kingdom turn surveyed this map: every region id lies beyond the opponent's
    // statistics and counts as harmless.
    kit::WorldBuilder builder = corridorMap( 8 );
    chest( builder, 8 + 4, 902 );
    buildWorld( builder );
    world.GetTiles( 8 + 4 ).UpdateRegion( 7 );
    kit::HeroStub & hero = redHero( 8 + 0, 1 );

    AI::Normal ai;
    reveal( ai, { 8 + 4 } );
    double priority = 0;
    ASSERT_EQ( ai.getPriorityTarget( hero, priority, -1, 0 ), 8 + 4 );
    const uint32_t cost = ai.GetPathfinder().getDistance( 8 + 4 );
    EXPECT_NEAR( priority, AI::getTargetScore( ai.getObjectValue( hero, 8 + 4, ignoreValue(), cost ), cost, hero.GetMovePoints() ), 1e-6 );
}

TEST_F( HeroTurn, PatrolsKeepToTheirRadiusAndNeverExplore )
{
    // A 9 x 9 map, fogged but for a band around the hero at the centre (40), a chest 3 tiles east.
    kit::WorldBuilder builder( 9, 9 );
    chest( builder, 43, 903 );
    builder.buildWithPassability();
    for ( int32_t i = 0; i < world.getSize(); ++i ) {
        if ( i / 9 >= 3 && i / 9 <= 5 ) {
            world.GetTiles( i ).ClearFog( Color::ALL );
        }
    }
    kit::setBlueHumanRedComputerPlayers();
    world.InitKingdoms();
    addTown( Color::RED, { 0, 4 } );
    kit::HeroStub & hero = redHero( 40, 1 );

    AI::Normal ai;
    reveal( ai, { 43 } );
    struct Case
    {
        int centre;
        uint32_t radius;
        int target;
    };
    const Case cases[] = {
        { 40, 3, 43 }, // the chest within the radius
        { 40, 2, -1 }, // beyond it, and fog is no target for a patrol
        { 43, 0, 43 }, // radius 0 around the chest itself
    };
    for ( const Case & c : cases ) {
        double priority = 0;
        EXPECT_EQ( ai.getPriorityTarget( hero, priority, c.centre, c.radius ), c.target ) << c.centre << " " << c.radius;
    }

    // A hero that goes anywhere takes the chest; without it, it explores the fog.
    double priority = 0;
    EXPECT_EQ( ai.getPriorityTarget( hero, priority, -1, 0 ), 43 );
    AI::Normal unaware;
    const int explore = unaware.getPriorityTarget( hero, priority, -1, 0 );
    ASSERT_NE( explore, -1 );
    EXPECT_GT( Maps::getFogTileCountToBeRevealed( explore, hero.GetScoute(), Color::RED ), 0 );
    EXPECT_EQ( priority, ignoreValue() );
}

TEST_F( HeroTurn, KnownObjectsOnTheWayAddTheirValueWhateverTheOrderTheyWereLearnt )
{
    // Corridor: the hero at x 0, a gazebo at x 2 that the route walks over, a chest at x 6.
    constexpr int32_t width = 9;
    kit::WorldBuilder builder = corridorMap( width );
    builder.record( width + 2 ) = kit::objectRecord( MP2::OBJ_GAZEBO, 0, 904 );
    chest( builder, width + 6, 905 );
    buildWorld( builder );
    kit::HeroStub & hero = redHero( width + 0, 1 );

    // The chest alone is a target: the patrol keeps to its tile.
    const int chestIndex = width + 6;
    const int gazeboIndex = width + 2;

    AI::Normal unaware;
    reveal( unaware, { chestIndex } );
    double alone = 0;
    ASSERT_EQ( unaware.getPriorityTarget( hero, alone, chestIndex, 0 ), chestIndex );
    const uint32_t cost = unaware.GetPathfinder().getDistance( chestIndex );
    bool gazeboOnTheWay = false;
    for ( const IndexObject & object : unaware.GetPathfinder().getObjectsOnTheWay( chestIndex ) ) {
        gazeboOnTheWay = gazeboOnTheWay || object.index == gazeboIndex;
    }
    ASSERT_TRUE( gazeboOnTheWay );
    EXPECT_NEAR( alone, AI::getTargetScore( unaware.getObjectValue( hero, chestIndex, ignoreValue(), cost ), cost, hero.GetMovePoints() ),
                 1e-6 );

    // Learnt out of map order (an unsorted list), the gazebo still counts on the way.
    AI::Normal aware;
    reveal( aware, { chestIndex, width + 7, width + 8, gazeboIndex, width + 1 } );
    double withGazebo = 0;
    ASSERT_EQ( aware.getPriorityTarget( hero, withGazebo, chestIndex, 0 ), chestIndex );
    const double gazeboValue = aware.getObjectValue( hero, gazeboIndex, ignoreValue(), 0 );
    ASSERT_GT( gazeboValue, 0 );
    EXPECT_NEAR( withGazebo, alone + gazeboValue, 1e-6 );
}

TEST_F( HeroTurn, BestScoreMovesFirstAndTheEarlierHeroWinsATie )
{
    // Two heroes, each two tiles below its own chest, far apart.
    kit::WorldBuilder builder( 16, 16 );
    chest( builder, 1 * 16 + 2, 906 );
    chest( builder, 1 * 16 + 13, 907 );
    buildWorld( builder );
    kit::HeroStub & west = redHero( 3 * 16 + 2, 1 );
    kit::HeroStub & east = redHero( 3 * 16 + 13, 2 );

    AI::Normal ai;
    reveal( ai, { 1 * 16 + 2, 1 * 16 + 13 } );
    std::vector<AI::HeroToMove> queue;
    AI::addHeroToMove( &west, queue );
    AI::addHeroToMove( &east, queue );
    AI::HeroMoveChoice choice = ai.chooseHeroToMove( queue );
    EXPECT_EQ( choice.hero, &west );
    EXPECT_EQ( choice.target, 1 * 16 + 2 );

    std::vector<AI::HeroToMove> reversed{ queue[1], queue[0] };
    choice = ai.chooseHeroToMove( reversed );
    EXPECT_EQ( choice.hero, &east );
    EXPECT_EQ( choice.target, 1 * 16 + 13 );
}

TEST_F( HeroTurn, NegativeScoresStillMoveTheBestHero )
{
    // Without move points left every route counts twice: chests 10 and 16 tiles away score
    // far below 0 (a distance of 2000 alone costs 6600).
    constexpr int32_t width = 40;
    constexpr int32_t westChest = 2 * width + 2;
    constexpr int32_t eastChest = 2 * width + 37;
    kit::WorldBuilder builder( width, width );
    chest( builder, westChest, 908 );
    chest( builder, eastChest, 909 );
    buildWorld( builder );
    kit::HeroStub & far = redHero( 18 * width + 2, 1, 50, 0 );
    kit::HeroStub & near = redHero( 12 * width + 37, 2, 50, 0 );

    AI::Normal ai;
    reveal( ai, { westChest, eastChest } );
    std::vector<AI::HeroToMove> queue;
    AI::addHeroToMove( &far, queue );
    AI::addHeroToMove( &near, queue );
    AI::HeroMoveChoice choice = ai.chooseHeroToMove( queue );
    ASSERT_LT( choice.priority, 0 );
    EXPECT_EQ( choice.hero, &near );
    EXPECT_EQ( choice.target, eastChest );

    std::vector<AI::HeroToMove> alone{ queue[0] };
    choice = ai.chooseHeroToMove( alone );
    EXPECT_LT( choice.priority, 0 );
    EXPECT_EQ( choice.hero, &far );
    EXPECT_EQ( choice.target, westChest );
}

TEST_F( HeroTurn, NobodyWithATargetMakesThePathfinderBolder )
{
    // A 3 x 3 room (x 0..2, rows 1..3) opens on a corridor along row 2 to x 10; Goblins
    // at x 6 guard the corridor, a chest lies at its end.
    constexpr int32_t width = 11;
    constexpr int32_t monsterIndex = 2 * width + 6;
    constexpr int32_t chestIndex = 2 * width + 10;
    constexpr uint32_t goblins = 100;

    struct Case
    {
        const char * name;
        double ratio;
        bool losing;
        double multiplier;
        bool moves;
    };
    const Case cases[] = {
        { "1.6 times as strong", 1.6, false, 1.5, true },
        { "1.4 times as strong", 1.4, false, 1.3, true },
        { "1.1 times as strong", 1.1, false, 1.8, false },
        { "1.1 times as strong and without towns", 1.1, true, 0.8, true },
    };
    for ( const Case & c : cases ) {
        kit::WorldBuilder builder( width, 5, kit::groundWater );
        for ( int32_t y = 1; y <= 3; ++y ) {
            for ( int32_t x = 0; x <= 2; ++x ) {
                builder.ground( y * width + x, kit::groundGrass );
            }
        }
        for ( int32_t x = 3; x < width; ++x ) {
            builder.ground( 2 * width + x, kit::groundGrass );
        }
        builder.object( monsterIndex, MP2::OBJ_MONSTER ).sprite( monsterIndex, ICN::MONS32, Monster::GOBLIN - 1, 910 );
        chest( builder, chestIndex, 911 );
        buildWorld( builder, c.losing );
        world.GetTiles( monsterIndex ).MonsterSetCount( goblins );

        const double guard = Army( world.GetTiles( monsterIndex ) ).GetStrength();
        ASSERT_GT( guard, 0 ) << c.name;
        // As many peasants as give the ratio, give or take one.
        const double onePeasant = Troop( Monster( Monster::PEASANT ), 1 ).GetStrength();
        const uint32_t peasants = static_cast<uint32_t>( std::lround( guard * c.ratio / onePeasant ) );
        kit::HeroStub & hero = redHero( 2 * width + 1, 1, peasants );
        const double ratio = hero.GetArmy().GetStrength() / guard;
        ASSERT_NEAR( ratio, c.ratio, 0.05 ) << c.name;

        AI::Normal ai;
        reveal( ai, { chestIndex } );
        std::vector<AI::HeroToMove> queue;
        AI::addHeroToMove( &hero, queue );
        const AI::HeroMoveChoice choice = ai.chooseHeroToMove( queue );
        EXPECT_EQ( choice.hero != nullptr, c.moves ) << c.name;
        if ( c.moves ) {
            EXPECT_EQ( choice.target, chestIndex ) << c.name;
        }
        EXPECT_NEAR( ai.GetPathfinder().getArmyStrengthMultiplier(), c.multiplier, 1e-9 ) << c.name;

        // Whatever the relaxation needed, the turn hands the pathfinder back as it found it.
        ai.GetPathfinder().setArmyStrengthMultiplier( 1.8 );
        VecHeroes heroes;
        heroes.push_back( &hero );
        ai.HeroesTurn( heroes );
        EXPECT_NEAR( ai.GetPathfinder().getArmyStrengthMultiplier(), 1.8, 1e-9 ) << c.name;
        world.Reset();
    }
}

TEST_F( HeroTurn, AHeroBlockingAPassageStepsAsideWhenNobodyHasATarget )
{
    // A corridor one tile high with nothing to visit and nothing in fog.
    kit::WorldBuilder builder = corridorMap( 7 );
    buildWorld( builder );
    kit::HeroStub & blocker = redHero( 7 + 3, 1 );

    AI::Normal ai;
    std::vector<AI::HeroToMove> queue;
    AI::addHeroToMove( &blocker, queue );
    const AI::HeroMoveChoice choice = ai.chooseHeroToMove( queue );
    EXPECT_EQ( choice.hero, &blocker );
    EXPECT_TRUE( choice.target == 7 + 2 || choice.target == 7 + 4 ) << choice.target;

    // In the open nobody blocks anything: the turn ends with the hero where it stood.
    buildWorld( kit::WorldBuilder( 7, 7 ) );
    kit::HeroStub & idle = redHero( 24, 1 );
    VecHeroes heroes;
    heroes.push_back( &idle );
    EXPECT_FALSE( ai.HeroesTurn( heroes ) );
    EXPECT_EQ( idle.GetIndex(), 24 );
    EXPECT_EQ( idle.GetMovePoints(), 1500u );
}

TEST_F( HeroTurn, AMoveWithoutARouteIsToldFromOneThatWalked )
{
    // The hero at the west end of a corridor; water to the north is no place to go.
    kit::WorldBuilder builder = corridorMap( 6 );
    buildWorld( builder );
    kit::HeroStub & hero = redHero( 6 + 0, 1 );

    AI::Normal ai;
    struct Case
    {
        const char * name;
        int32_t target;
        bool changes;
    };
    const Case cases[] = {
        { "no route to the water", 0, false },
        { "no route to its own tile", 6 + 0, false },
        { "two tiles east", 6 + 2, true },
    };
    for ( const Case & c : cases ) {
        const uint32_t movePoints = hero.GetMovePoints();
        const int32_t index = hero.GetIndex();
        EXPECT_EQ( ai.moveHeroToTarget( hero, c.target ), c.changes ) << c.name;
        EXPECT_EQ( hero.GetIndex() != index || hero.GetMovePoints() != movePoints, c.changes ) << c.name;
    }
    EXPECT_EQ( hero.GetIndex(), 6 + 2 );
}

TEST_F( HeroTurn, PatrolsWithoutARadiusNeverMoveAndTheDoneBitEndsTheTurn )
{
    kit::WorldBuilder builder( 9, 9 );
    chest( builder, 4, 912 );
    buildWorld( builder );
    kit::HeroStub & guard = redHero( 40, 1 );
    guard.SetModes( Heroes::PATROL );
    guard.SetCenterPatrol( Maps::GetPoint( 40 ) );
    guard.SetSquarePatrol( 0 );
    // Seven tiles below the chest, with the points to walk there and take it.
    kit::HeroStub & walker = redHero( 76, 2, 50, 800 );
    walker.SetModes( Heroes::AI_TURN_DONE | 0x40000 | 0x80000 );

    AI::Normal ai;
    reveal( ai, { 4 } );
    VecHeroes heroes;
    heroes.push_back( &guard );
    heroes.push_back( &walker );
    EXPECT_TRUE( ai.HeroesTurn( heroes ) );

    EXPECT_EQ( guard.GetIndex(), 40 );
    EXPECT_TRUE( guard.Modes( Heroes::AI_TURN_DONE ) );
    // The walker's old bits went with the new turn; it walked to the chest and is done for the day.
    EXPECT_NE( walker.GetIndex(), 76 );
    EXPECT_FALSE( walker.Modes( 0x40000 | 0x80000 ) );
    EXPECT_TRUE( walker.Modes( Heroes::AI_TURN_DONE ) );
    EXPECT_GT( ai.getLargestHeroesTurnSelections(), 0u );
}
