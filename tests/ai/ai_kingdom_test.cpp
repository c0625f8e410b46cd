#include "ai_kingdom.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "castle.h"
#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "icn.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_ai_day.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "route.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"
#include "world_regions.h"

namespace {
    // The shared opponent's kingdom turn with the hero and town turns of other parts replaced by records:
    // the town turns with their threat flag, and a hero turn whose answer (heroes busy) the test chooses.
    class RecordingOpponent : public AI::Normal
    {
    public:
        RecordingOpponent() { _personality = AI::WARRIOR; }

        void setPersonality( const int personality ) { _personality = personality; }

        void CastleTurn( Castle & castle, const bool underThreat ) override { townTurns.emplace_back( &castle, underThreat ); }
        bool HeroesTurn( VecHeroes & /* heroes */ ) override
        {
            ++heroTurns;
            if ( duringHeroTurn ) {
                duringHeroTurn( heroTurns );
            }
            return busy;
        }

        // What the heroes' moves of the given turn (1 or 2) do to the world.
        std::function<void( int )> duringHeroTurn;

        bool busy{ true };
        int heroTurns{ 0 };
        std::vector<std::pair<const Castle *, bool>> townTurns;
    };

    // Red plays a world of grass; blue is its enemy.
    class KingdomTurn : public ::testing::Test
    {
    protected:
        KingdomTurn() { Rand::CurrentThreadRandomDevice().seed( 33 ); }
        ~KingdomTurn() override
        {
            world.Reset();
            Settings::Get().GetPlayers().clear();
            Interface::Basic::Get().clearRequests();
        }

        KingdomTurn( const KingdomTurn & ) = delete;
        KingdomTurn & operator=( const KingdomTurn & ) = delete;

        // A world of the size whose road tiles are given, its regions worked out and nothing but the tiles
        // named fogged for red.
        static void buildWorld( const int32_t width, const int32_t height, const std::vector<int32_t> & roads = {},
                                const std::vector<int32_t> & fogged = {} )
        {
            kit::setBlueHumanRedComputerPlayers();
            kit::WorldBuilder builder( width, height );
            uint32_t uid = 1;
            for ( const int32_t index : roads ) {
                builder.sprite( index, ICN::ROAD, 2, uid++, 2 );
            }
            builder.buildWithPassability();
            world.GetAllHeroes().Init();
            world.ComputeStaticAnalysis();
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                if ( std::find( fogged.begin(), fogged.end(), index ) == fogged.end() ) {
                    world.GetTiles( index ).ClearFog( Color::RED );
                }
            }
            world.GetKingdom( Color::RED ).AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 50000 ) );
        }

        static Castle & placeTown( const int32_t x, const int32_t y, const int color = Color::RED, const uint32_t buildings = BUILD_CASTLE )
        {
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, color, "Town", norvane::Point( x, y ), buildings ) );
            Castle * town = world.getCastle( { x, y } );
            world.GetKingdom( color ).AddCastle( town );
            return *town;
        }

        static Heroes & placeHero( const int32_t index, const int id, const int color, const uint32_t peasants )
        {
            Heroes * hero = kit::placeHero( index, id );
            hero->SetColor( color );
            static_cast<kit::HeroStub *>( hero )->color = color;
            world.GetKingdom( color ).AddHeroes( hero );
            if ( peasants > 0 ) {
                hero->GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), peasants );
            }
            return *hero;
        }

        static bool opponentCanMove( const Heroes & hero ) { return AI::Get().HeroesCanMove( hero ); }

        static size_t redHeroes() { return world.GetKingdom( Color::RED ).GetHeroes().size(); }
    };
} // namespace

TEST( AIKingdomRules, HeroLimitFollowsTheMapWidthThePersonalityAndTheFirstDays )
{
    struct Case
    {
        int width;
        int personality;
        bool earlySingleTown;
        int limit;
    };
    const Case cases[] = { { 36, AI::WARRIOR, false, 2 },  { 36, AI::EXPLORER, false, 3 }, { 72, AI::BUILDER, false, 3 },
                           { 72, AI::EXPLORER, false, 4 }, { 144, AI::WARRIOR, false, 5 }, { 144, AI::EXPLORER, false, 6 },
                           { 35, AI::WARRIOR, false, 1 },  { 144, AI::EXPLORER, true, 2 }, { 36, AI::WARRIOR, true, 2 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( AI::kingdomHeroLimit( c.width, c.personality, c.earlySingleTown ), c.limit )
            << c.width << " " << c.personality << " " << c.earlySingleTown;
    }
}

TEST( AIKingdomRules, AFighterIsMoreThanThreeTimesTheMedianArmy )
{
    struct Case
    {
        std::vector<double> strengths;
        std::vector<int> roles;
    };
    const Case cases[] = {
        { {}, {} },
        { { 5000 }, { 0 } },
        { { 100, 301 }, { 0, 1 } },
        { { 100, 300 }, { 0, 0 } },
        { { 301, 100 }, { 1, 0 } },
        // The median of four is the third strongest (position 2 of the descending list).
        { { 10, 100, 31, 1000 }, { 0, 1, 0, 1 } },
        { { 50, 50, 50 }, { 0, 0, 0 } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( AI::heroRolesByStrength( c.strengths ), c.roles ) << c.strengths.size();
    }
}

TEST_F( KingdomTurn, HeroRolesFollowTheHeroesArmies )
{
    buildWorld( 8, 8 );
    Heroes & weak = placeHero( 9, 1, Color::RED, 10 );
    Heroes & strong = placeHero( 12, 2, Color::RED, 400 );
    strong.setAIRole( AI::HERO_HUNTER );
    AI::setHeroRoles( world.GetKingdom( Color::RED ).GetHeroes() );
    EXPECT_EQ( weak.getAIRole(), AI::HERO_HUNTER );
    EXPECT_EQ( strong.getAIRole(), AI::HERO_FIGHTER );

    // Alone, even the strong hero hunts.
    world.GetKingdom( Color::RED ).RemoveHeroes( &weak );
    AI::setHeroRoles( world.GetKingdom( Color::RED ).GetHeroes() );
    EXPECT_EQ( strong.getAIRole(), AI::HERO_HUNTER );
}

TEST_F( KingdomTurn, AnEnemyThreatensATownOnlyWithinReachAndWhenStronger )
{
    // Town at (1, 1); a road runs along row 1, so an enemy 33 tiles away reaches it for 33 x 75 path points.
    struct Case
    {
        const char * name;
        int32_t enemyX;
        uint32_t enemyPeasants;
        uint32_t garrisonPeasants;
        bool threatened;
    };
    const Case cases[] = {
        { "stronger at distance 33", 34, 500, 0, true },
        { "stronger at distance 34", 35, 500, 0, false },
        { "stronger at distance 5", 6, 500, 100, true },
        // A hero's peasants weigh 0.92 each against a garrison's 1.04.
        { "as strong as the garrison", 6, 260, 230, false },
        { "weaker than the garrison", 6, 259, 230, false },
        { "just stronger than the garrison", 6, 261, 230, true },
    };
    const int32_t width = 40;
    std::vector<int32_t> road;
    for ( int32_t x = 1; x < width; ++x ) {
        road.push_back( width + x );
    }
    for ( const Case & c : cases ) {
        buildWorld( width, 3, road );
        Castle & town = placeTown( 1, 1 );
        if ( c.garrisonPeasants > 0 ) {
            town.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), c.garrisonPeasants );
        }
        Heroes & enemy = placeHero( width + c.enemyX, 3, Color::BLUE, c.enemyPeasants );
        if ( c.enemyPeasants == 260 ) {
            ASSERT_NEAR( enemy.GetArmy().GetStrength(), town.GetArmy().GetStrength(), 1e-9 ) << c.name;
        }

        RecordingOpponent opponent;
        opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
        ASSERT_EQ( opponent.townTurns.size(), 1u ) << c.name;
        EXPECT_EQ( opponent.townTurns[0].first, &town ) << c.name;
        EXPECT_EQ( opponent.townTurns[0].second, c.threatened ) << c.name;
        world.Reset();
    }
}

TEST_F( KingdomTurn, HiringDependsOnTheHeroLimitTheRegionsHeroesAndTheBusyFlag )
{
    // Grass; red owns the castle at (2, 2) and, in some cases, a second town. A map 72 wide splits into
    // neighbouring regions, one 8 wide is a single region without neighbours.
    struct Case
    {
        const char * name;
        int32_t width;
        int ownHeroes;
        bool busy;
        bool secondTown;
        bool threatened;
        bool hires;
    };
    const Case cases[] = {
        { "no heroes", 72, 0, true, false, false, true },
        { "no heroes, town threatened", 72, 0, true, false, true, true },
        { "one hero, town threatened", 72, 1, true, false, true, false },
        { "one hero in the region, heroes busy", 72, 1, true, false, false, true },
        { "one hero in the region, heroes idle", 72, 1, false, false, false, false },
        { "one hero, busy, two towns, a neighbouring region", 72, 1, true, true, false, true },
        // Two towns and a region without neighbours: nowhere to send a second hero.
        { "one hero, busy, two towns, no neighbouring region", 8, 1, true, true, false, false },
        { "one hero, busy, one town, no neighbouring region", 8, 1, true, false, false, true },
        { "two heroes in the region", 72, 2, true, false, false, false },
    };
    for ( const Case & c : cases ) {
        buildWorld( c.width, 8 );
        Castle & castle = placeTown( 2, 2 );
        if ( c.secondTown ) {
            placeTown( c.width - 3, 5, Color::RED, BUILD_NOTHING );
        }
        // Near the castle, in its region.
        for ( int i = 0; i < c.ownHeroes; ++i ) {
            placeHero( 4 * c.width + 1 + i * 2, 10 + i, Color::RED, 5 );
        }
        if ( c.threatened ) {
            placeHero( 2 * c.width + 6, 20, Color::BLUE, 5000 );
        }
        const MapRegion & region = world.getRegion( world.GetTiles( castle.GetIndex() ).GetRegion() );
        ASSERT_EQ( region.getNeighboursCount() == 0, c.width == 8 ) << c.name;

        RecordingOpponent opponent;
        // An explorer wants two heroes even on the narrow map.
        opponent.setPersonality( AI::EXPLORER );
        opponent.busy = c.busy;
        const size_t before = redHeroes();
        opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
        EXPECT_EQ( redHeroes(), before + ( c.hires ? 1 : 0 ) ) << c.name;
        EXPECT_EQ( opponent.heroTurns, 2 ) << c.name;
        if ( c.hires ) {
            EXPECT_EQ( castle.GetHeroes().first, world.GetKingdom( Color::RED ).GetHeroes().back() ) << c.name;
        }
        world.Reset();
    }
}

TEST( AIKingdomRules, TheTavernsSecondHeroIsHiredOnlyWhenClearlyWorthMore )
{
    struct Case
    {
        double first;
        double second;
        bool secondChosen;
    };
    // Values within 0.001 of each other are the same to the opponent: the first hero stays the choice.
    const Case cases[] = { { 100, 200, true }, { 200, 100, false }, { 100, 100, false }, { 100, 100.0005, false }, { 100, 100.002, true } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( AI::prefersSecondRecruit( c.first, c.second ), c.secondChosen ) << c.first << " " << c.second;
    }
}

TEST_F( KingdomTurn, TheTavernHeroWorthMoreIsHired )
{
    // Red owns a castle and no hero; the tavern offers two heroes whose armies differ by far.
    for ( const bool secondStronger : { false, true } ) {
        buildWorld( 72, 8 );
        Castle & castle = placeTown( 2, 2 );
        Kingdom & red = world.GetKingdom( Color::RED );
        Heroes * first = world.GetHeroes( 10 );
        Heroes * second = world.GetHeroes( 11 );
        ASSERT_NE( first, nullptr );
        ASSERT_NE( second, nullptr );
        first->GetArmy().Clean();
        second->GetArmy().Clean();
        ( secondStronger ? second : first )->GetArmy().GetTroop( 0 )->Set( Monster( Monster::PALADIN ), 50 );
        ( secondStronger ? first : second )->GetArmy().GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 1 );
        red.GetCurrentRecruits().SetHero1( first );
        red.GetCurrentRecruits().SetHero2( second );

        RecordingOpponent opponent;
        opponent.KingdomTurn( red );
        ASSERT_EQ( redHeroes(), 1U ) << secondStronger;
        EXPECT_EQ( castle.GetHeroes().first, secondStronger ? second : first ) << secondStronger;
        world.Reset();
    }
}

TEST_F( KingdomTurn, OfTwoTownsOfEqualRecruitmentValueTheFirstByBuildingValueHires )
{
    // Two knight castles with the same dwellings offer the same army; the one with more buildings comes
    // first in the building-value order, wherever it stands on the map.
    for ( const bool richerIsEast : { false, true } ) {
        buildWorld( 72, 8 );
        const uint32_t plain = BUILD_CASTLE | DWELLING_MONSTER1;
        const uint32_t rich = plain | BUILD_STATUE | BUILD_WELL | BUILD_MOAT;
        Castle & west = placeTown( 2, 2, Color::RED, richerIsEast ? plain : rich );
        Castle & east = placeTown( 60, 5, Color::RED, richerIsEast ? rich : plain );
        ASSERT_EQ( west.getArmyRecruitmentValue(), east.getArmyRecruitmentValue() );
        ASSERT_NE( west.getBuildingValue(), east.getBuildingValue() );

        RecordingOpponent opponent;
        opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
        ASSERT_EQ( redHeroes(), 1U ) << richerIsEast;
        Castle & richer = richerIsEast ? east : west;
        EXPECT_NE( richer.GetHeroes().first, nullptr ) << richerIsEast;
        EXPECT_EQ( ( richerIsEast ? west : east ).GetHeroes().first, nullptr ) << richerIsEast;
        world.Reset();
    }
}

TEST_F( KingdomTurn, OnlyTheTownsStillOwnedAfterTheHeroesMovesTakeTheirTurn )
{
    // Red owns two towns and blue one. During the second round of hero moves red loses its second town,
    // and in one case takes blue's: the count stays as it was, yet the lost town must not build for red.
    for ( const bool alsoWinsOne : { false, true } ) {
        buildWorld( 72, 8 );
        Castle & kept = placeTown( 2, 2 );
        Castle & lost = placeTown( 30, 2 );
        Castle & won = placeTown( 60, 5, Color::BLUE );
        const auto changeHands = []( Castle & town, const int color ) {
            world.GetKingdom( town.GetColor() ).RemoveCastle( &town );
            world.GetKingdom( color ).AddCastle( &town );
            world.CaptureObject( town.GetIndex(), color );
        };

        RecordingOpponent opponent;
        opponent.duringHeroTurn = [&]( const int turn ) {
            if ( turn != 2 ) {
                return;
            }
            changeHands( lost, Color::BLUE );
            if ( alsoWinsOne ) {
                changeHands( won, Color::RED );
            }
        };
        opponent.KingdomTurn( world.GetKingdom( Color::RED ) );

        std::vector<const Castle *> turns;
        for ( const auto & turn : opponent.townTurns ) {
            turns.push_back( turn.first );
        }
        // A town hired in takes a turn of its own first; only the day's turns at the end matter here.
        const size_t owned = alsoWinsOne ? 2 : 1;
        ASSERT_GE( turns.size(), owned ) << alsoWinsOne;
        const std::vector<const Castle *> dayTurns( turns.end() - static_cast<std::ptrdiff_t>( owned ), turns.end() );
        EXPECT_EQ( std::count( dayTurns.begin(), dayTurns.end(), &lost ), 0 ) << alsoWinsOne;
        EXPECT_EQ( std::count( dayTurns.begin(), dayTurns.end(), &kept ), 1 ) << alsoWinsOne;
        EXPECT_EQ( std::count( dayTurns.begin(), dayTurns.end(), &won ), alsoWinsOne ? 1 : 0 ) << alsoWinsOne;
        world.Reset();
    }
}

TEST_F( KingdomTurn, NoHeroIsHiredAtTheLimitAndTheFirstDaysBuyNoArmy )
{
    struct Case
    {
        const char * name;
        int32_t width;
        int ownHeroes;
        uint32_t day;
        bool hires;
        // The town's turns: the hire's own with an army bought, then the day's.
        size_t townTurns;
    };
    const Case cases[] = {
        { "72 wide, 2 heroes, day 5", 72, 2, 5, true, 2 },
        { "72 wide, 3 heroes, day 5", 72, 3, 5, false, 1 },
        { "144 wide, 4 heroes, day 5", 144, 4, 5, true, 2 },
        { "144 wide, 1 hero, day 4, one town", 144, 1, 4, true, 1 },
        { "144 wide, 2 heroes, day 4, one town", 144, 2, 4, false, 1 },
    };
    for ( const Case & c : cases ) {
        // The heroes stand under fog, where the survey does not see them in the town's region, yet they
        // count towards the kingdom's heroes.
        std::vector<int32_t> heroTiles;
        for ( int i = 0; i < c.ownHeroes; ++i ) {
            heroTiles.push_back( 5 * c.width + 10 + i * 2 );
        }
        buildWorld( c.width, 6, {}, heroTiles );
        placeTown( 2, 2 );
        while ( world.CountDay() < c.day ) {
            world.NewDay();
        }
        world.GetKingdom( Color::RED ).AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 50000 ) );
        for ( int i = 0; i < c.ownHeroes; ++i ) {
            placeHero( heroTiles[static_cast<size_t>( i )], 10 + i, Color::RED, 5 );
        }

        RecordingOpponent opponent;
        const size_t before = redHeroes();
        opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
        EXPECT_EQ( world.CountDay(), c.day ) << c.name;
        EXPECT_EQ( redHeroes(), before + ( c.hires ? 1 : 0 ) ) << c.name;
        EXPECT_EQ( opponent.townTurns.size(), c.townTurns ) << c.name;
        world.Reset();
    }
}

TEST_F( KingdomTurn, KnownObjectsStayInSurveyOrderAndAreFoundAfterFogReveals )
{
    buildWorld( 8, 8 );
    placeTown( 2, 2 );
    placeHero( 8 * 6 + 6, 1, Color::RED, 5 );
    placeHero( 8 * 1 + 6, 2, Color::BLUE, 5 );

    RecordingOpponent opponent;
    opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
    const std::vector<IndexObject> surveyed = opponent.GetMapObjects();
    ASSERT_EQ( surveyed, ( std::vector<IndexObject>{ { 14, MP2::OBJ_HEROES }, { 54, MP2::OBJ_HEROES } } ) );

    // A hero clears fog later in the turn: the reveals go to the end, out of index order and twice over.
    opponent.revealFog( world.GetTiles( 3 ) );
    opponent.revealFog( world.GetTiles( 3 ) );
    opponent.revealFog( world.GetTiles( 20 ) );
    const std::vector<IndexObject> expected = {
        { 14, MP2::OBJ_HEROES }, { 54, MP2::OBJ_HEROES }, { 3, MP2::OBJ_NONE }, { 3, MP2::OBJ_NONE }, { 20, MP2::OBJ_NONE }
    };
    EXPECT_EQ( opponent.GetMapObjects(), expected );

    // A binary search over this list would miss index 3 and 20; the set finds every entry, and only those.
    for ( const IndexObject & object : expected ) {
        EXPECT_TRUE( opponent.isKnownObject( object.index, object.object ) ) << object.index;
    }
    EXPECT_FALSE( opponent.isKnownObject( 20, MP2::OBJ_HEROES ) );
    EXPECT_FALSE( opponent.isKnownObject( 4, MP2::OBJ_NONE ) );

    // The next kingdom turn starts afresh.
    opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
    EXPECT_EQ( opponent.GetMapObjects(), surveyed );
    EXPECT_FALSE( opponent.isKnownObject( 3, MP2::OBJ_NONE ) );
}

TEST_F( KingdomTurn, RegionStatisticsCountHeroesEnemiesAndMonstersAndAnswerEmptyForUnknownIds )
{
    buildWorld( 8, 8 );
    placeTown( 2, 2 );
    placeHero( 8 * 6 + 6, 1, Color::RED, 5 );
    Heroes & patrol = placeHero( 8 * 6 + 2, 2, Color::RED, 5 );
    patrol.SetModes( Heroes::PATROL );
    const Heroes & enemy = placeHero( 8 * 1 + 6, 3, Color::BLUE, 70 );

    RecordingOpponent opponent;
    opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
    const uint32_t region = world.GetTiles( 14 ).GetRegion();
    ASSERT_LT( region, opponent.GetRegions().size() );
    const AI::RegionStats & stats = opponent.getRegionStats( region );
    EXPECT_EQ( stats.friendlyHeroes, 1 );
    EXPECT_DOUBLE_EQ( stats.highestThreat, enemy.GetArmy().GetStrength() );
    EXPECT_EQ( stats.monsterCount, 0 );
    EXPECT_EQ( stats.validObjects.size(), 3u );

    for ( const uint32_t unknown : { static_cast<uint32_t>( opponent.GetRegions().size() ), 1000000u } ) {
        const AI::RegionStats & none = opponent.getRegionStats( unknown );
        EXPECT_EQ( none.friendlyHeroes, 0 );
        EXPECT_EQ( none.highestThreat, 0.0 );
        EXPECT_TRUE( none.validObjects.empty() );
    }
}

TEST_F( KingdomTurn, TheTurnWorksTheRegionsOutFromTheMapAsItStands )
{
    // A world read back works its regions out from the map of that day; a game played on
    // must not keep those of an older map, whatever they were.
    buildWorld( 8, 8 );
    placeTown( 2, 2 );
    placeHero( 8 * 6 + 6, 1, Color::RED, 5 );
    std::vector<uint32_t> fresh;
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        fresh.push_back( world.GetTiles( index ).GetRegion() );
    }
    const size_t freshCount = world.getRegionCount();
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        world.GetTiles( index ).UpdateRegion( 0 );
    }

    RecordingOpponent opponent;
    opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
    std::vector<uint32_t> afterTurn;
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        afterTurn.push_back( world.GetTiles( index ).GetRegion() );
    }
    EXPECT_EQ( afterTurn, fresh );
    EXPECT_EQ( world.getRegionCount(), freshCount );
    EXPECT_EQ( opponent.getRegionStats( world.GetTiles( 8 * 6 + 6 ).GetRegion() ).friendlyHeroes, 1 );
}

TEST_F( KingdomTurn, ALostKingdomRunsOnlyItsLossActions )
{
    buildWorld( 8, 8 );
    RecordingOpponent opponent;
    Interface::Basic::Get().clearRequests();
    opponent.KingdomTurn( world.GetKingdom( Color::RED ) );
    EXPECT_EQ( opponent.heroTurns, 0 );
    EXPECT_TRUE( opponent.townTurns.empty() );
    EXPECT_TRUE( Interface::Basic::Get().requests().empty() );
    EXPECT_FALSE( world.GetKingdom( Color::RED ).isPlay() );

    Interface::Basic::Get().clearRequests();
    opponent.AI::Base::KingdomTurn( world.GetKingdom( 0 ) );
    EXPECT_TRUE( opponent.townTurns.empty() );
    EXPECT_TRUE( Interface::Basic::Get().requests().empty() );
}

TEST_F( KingdomTurn, TheDefaultTurnsGiveEveryTownItsTurnAndEveryHeroOneMove )
{
    buildWorld( 8, 8 );
    Castle & first = placeTown( 2, 2 );
    Castle & second = placeTown( 5, 5, Color::RED, BUILD_NOTHING );
    Heroes & hero = placeHero( 8 * 6 + 6, 1, Color::RED, 5 );
    hero.IncreaseMovePoints( 1500 );
    hero.SetModes( Heroes::AI_TURN_DONE );
    ASSERT_FALSE( opponentCanMove( hero ) );

    RecordingOpponent opponent;
    opponent.AI::Base::KingdomTurn( world.GetKingdom( Color::RED ) );
    const std::vector<std::pair<const Castle *, bool>> expected = { { &first, false }, { &second, false } };
    EXPECT_EQ( opponent.townTurns, expected );
    // One move, after which the hero is done for the turn, move points or not.
    EXPECT_TRUE( hero.Modes( Heroes::AI_TURN_DONE ) );
    EXPECT_TRUE( hero.MayStillMove( false, false ) );
    EXPECT_FALSE( opponent.HeroesCanMove( hero ) );
    hero.ResetModes( Heroes::AI_TURN_DONE );
    EXPECT_TRUE( opponent.HeroesCanMove( hero ) );

    hero.GetPath().setPath( { Route::Step( 8 * 6 + 6, Direction::LEFT, 100 ) }, 8 * 6 + 5 );
    opponent.HeroesGetTask( hero );
    EXPECT_TRUE( hero.GetPath().empty() );
}

TEST_F( KingdomTurn, ADayOfTheDayDriverKeepsTheWorldWhole )
{
    // The computer's heroes may attack a person's hero, and nobody is there to play that battle.
    const kit::UnshownBattles unshown;
    buildWorld( 16, 16 );
    Players::SetPlayerControl( Color::BLUE, CONTROL_AI );
    // The shared opponent's personality is drawn once per process: the test sets its own.
    StreamBuf personality;
    personality << static_cast<int>( AI::WARRIOR );
    AI::operator>>( personality, AI::Get() );
    placeTown( 2, 2 );
    placeTown( 12, 12, Color::BLUE );
    const std::vector<Heroes *> placed = { &placeHero( 16 * 6 + 6, 1, Color::RED, 5 ), &placeHero( 16 * 10 + 10, 2, Color::BLUE, 5 ) };
    for ( const int color : { Color::BLUE, Color::RED } ) {
        world.GetKingdom( color ).AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 50000 ) );
    }
    ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    std::vector<int> turns;
    const uint32_t day = world.CountDay();
    kit::runComputerDay( [&turns, &placed]( const Kingdom & kingdom ) {
        // The hired heroes go for the others and may win: a test hero answers the colour the
        // test gave it, so one freed in battle is given back none.
        for ( Heroes * hero : placed ) {
            if ( hero->isFreeman() ) {
                static_cast<kit::HeroStub *>( hero )->color = Color::NONE;
            }
        }
        turns.push_back( kingdom.GetColor() );
        EXPECT_EQ( Settings::Get().GetPlayers().getCurrentColor(), kingdom.GetColor() );
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() ) << "after the turn of " << kingdom.GetColor();
    } );
    EXPECT_EQ( world.CountDay(), day + 1 );
    EXPECT_EQ( turns, ( std::vector<int>{ Color::BLUE, Color::RED } ) );
    EXPECT_EQ( Settings::Get().GetPlayers().getCurrentColor(), -1 );

    // A person's turn is not the driver's to play.
    Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
    turns.clear();
    kit::runComputerDay( [&turns]( const Kingdom & kingdom ) { turns.push_back( kingdom.GetColor() ); } );
    EXPECT_EQ( turns, std::vector<int>{ Color::RED } );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
}
