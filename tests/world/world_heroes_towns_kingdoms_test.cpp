#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "game.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_kingdom_records.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    struct ActorsTown
    {
        int race;
        int color;
        const char * name;
        int32_t x;
        int32_t y;
        uint32_t buildings;
    };

    // Two towns a kingdom; the second of each stands on the coast (its shipyard row, two
    // rows below the entrance, is water).
    const ActorsTown actorsTowns[] = {
        { Race::KNIGHT, Color::BLUE, "Highgate", 5, 5, BUILD_CASTLE | BUILD_TAVERN | DWELLING_MONSTER1 },
        { Race::SORCERESS, Color::BLUE, "Mistvale", 12, 27, BUILD_CASTLE | BUILD_SHIPYARD | DWELLING_MONSTER1 },
        { Race::BARBARIAN, Color::RED, "Stonereach", 28, 5, BUILD_CASTLE | DWELLING_MONSTER1 },
        { Race::WARLOCK, Color::RED, "Emberhold", 26, 27, BUILD_TENT | BUILD_SHIPYARD },
    };
    constexpr int32_t actorsWorldSide = 36;
    constexpr int32_t actorsFirstWaterRow = 29;

    // A 36 x 36 world, grass above row 29 and water from there on, with the towns above, a
    // human blue and a computer red kingdom, and guardians allowed. Random draws start from
    // a fixed seed, so that the run is the same every time.
    class ActorsEndToEnd : public ::testing::Test
    {
    protected:
        ActorsEndToEnd()
        {
            Settings & conf = Settings::Get();
            _guardiansWereAllowed = conf.ExtCastleAllowGuardians();
            conf.ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            // The new map sets up the players' kingdoms. It is made twice: whatever draws
            // random numbers only on its first use has done so before the seed is set.
            setUpPlayers();
            buildActorsMap();
            Rand::CurrentThreadRandomDevice().seed( 20261214 );
            buildActorsMap();
            // A new map keeps the puzzle orders, the last battle winners and the treasuries
            // of slots without a player from the game before; this run starts from its own.
            const Heroes nobody;
            for ( Kingdom & kingdom : world.GetKingdoms() ) {
                kingdom.PuzzleMaps() = Puzzle();
                kingdom.SetLastBattleWinHero( nobody );
                if ( kingdom.GetColor() == 0 ) {
                    kingdom.OddFundsResource( kingdom.GetFunds() );
                }
            }

            for ( const ActorsTown & town : actorsTowns ) {
                world.GetAllCastles().AddCastle(
                    std::make_unique<Castle>( town.race, town.color, town.name, norvane::Point( town.x, town.y ), town.buildings ) );
            }
            std::vector<Castle *> towns;
            for ( const auto & castle : world.GetAllCastles() ) {
                towns.push_back( castle.get() );
            }
            world.GetKingdoms().AddCastles( towns );
            // As a map allows it, the tent may become a castle.
            for ( Castle * castle : towns ) {
                if ( !castle->isCastle() ) {
                    castle->SetModes( Castle::ALLOWCASTLE );
                }
            }
            for ( const int color : { Color::BLUE, Color::RED } ) {
                world.GetKingdom( color ).AddFundsResource( Funds( 60, 60, 60, 60, 60, 60, 60000 ) );
            }
        }

        ~ActorsEndToEnd() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            if ( !_guardiansWereAllowed ) {
                conf.ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            }
        }

        ActorsEndToEnd( const ActorsEndToEnd & ) = delete;
        ActorsEndToEnd & operator=( const ActorsEndToEnd & ) = delete;

        static void buildActorsMap()
        {
            kit::WorldBuilder builder( actorsWorldSide, actorsWorldSide );
            for ( int32_t y = actorsFirstWaterRow; y < actorsWorldSide; ++y ) {
                for ( int32_t x = 0; x < actorsWorldSide; ++x ) {
                    builder.ground( y * actorsWorldSide + x, kit::groundWater );
                }
            }
            for ( const ActorsTown & town : actorsTowns ) {
                builder.object( town.y * actorsWorldSide + town.x, MP2::OBJ_CASTLE );
            }
            builder.build();
        }

        static void setUpPlayers()
        {
            Settings & conf = Settings::Get();
            conf.GetPlayers().Init( Color::BLUE | Color::RED );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::RED, CONTROL_AI );
            for ( const int color : { Color::BLUE, Color::RED } ) {
                Players::SetPlayerInGame( color, true );
            }
        }

        static Castle & town( const size_t number )
        {
            const ActorsTown & place = actorsTowns[number];
            Castle * castle = world.getCastle( { place.x, place.y } );
            EXPECT_NE( castle, nullptr ) << place.name;
            return *castle;
        }

        static void expectInvariants( const std::string & step )
        {
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() ) << "after " << step;
        }

        // The pool, the towns and the kingdoms, as a saved game holds them.
        static std::vector<uint8_t> actorsRecords()
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << world.GetAllHeroes() << world.GetAllCastles() << world.GetKingdoms();
            return stream.getRaw();
        }

    private:
        bool _guardiansWereAllowed{ false };
    };

    // Parking places for heroes that leave their town, one row apart.
    int32_t actorsParking( const int number )
    {
        return Maps::GetIndexFromAbsPoint( 3 + 3 * number, 15 );
    }

    uint32_t firstBuildingAllowed( const Castle & castle )
    {
        for ( uint32_t bit = 1; bit != 0; bit <<= 1 ) {
            if ( castle.AllowBuyBuilding( bit ) ) {
                return bit;
            }
        }
        return BUILD_NOTHING;
    }
} // namespace

TEST_F( ActorsEndToEnd, HireBuildLevelFreeSwapAndSaveKeepTheWorldWhole )
{
    expectInvariants( "setting up" );

    // Hiring: five heroes a kingdom. The first two of the first town end as its guard and
    // guest; two of the second town leave it for the field and the third stays as guest.
    std::vector<Heroes *> hired;
    int parked = 0;
    for ( size_t side = 0; side < 2; ++side ) {
        Kingdom & kingdom = world.GetKingdom( side == 0 ? Color::BLUE : Color::RED );
        for ( int hire = 0; hire < 5; ++hire ) {
            Castle & castle = town( side * 2 + ( hire < 2 ? 0 : 1 ) );
            Heroes * hero = kingdom.GetRecruits().GetHero1();
            ASSERT_NE( hero, nullptr );
            ASSERT_EQ( castle.RecruitHero( hero ), hero ) << castle.GetName() << " hire " << hire;
            hired.push_back( hero );
            expectInvariants( "hiring hero " + std::to_string( hero->GetID() ) + " in " + castle.GetName() );
            if ( hire == 2 || hire == 3 ) {
                hero->Move2Dest( actorsParking( parked++ ) );
                expectInvariants( "hero " + std::to_string( hero->GetID() ) + " leaving " + castle.GetName() );
            }
        }
        EXPECT_EQ( kingdom.GetHeroes().size(), 5U );
    }
    ASSERT_EQ( hired.size(), 10U );
    EXPECT_NE( town( 0 ).GetHeroes().second, nullptr );
    EXPECT_NE( town( 0 ).GetHeroes().first, nullptr );

    // Building rounds: each town may build once a round, as on a new day, and takes the
    // first building it may buy.
    uint32_t bought = 0;
    for ( int round = 0; round < 4; ++round ) {
        for ( size_t number = 0; number < 4; ++number ) {
            Castle & castle = town( number );
            castle.SetModes( Castle::ALLOWBUILD );
            const uint32_t building = firstBuildingAllowed( castle );
            if ( building != BUILD_NOTHING ) {
                EXPECT_TRUE( castle.BuyBuilding( building ) ) << castle.GetName();
                EXPECT_FALSE( castle.AllowBuyBuilding( firstBuildingAllowed( castle ) ) ) << castle.GetName() << ": one building a day";
                ++bought;
            }
        }
        expectInvariants( "building round " + std::to_string( round ) );
    }
    EXPECT_EQ( bought, 16U );

    // Levels, with the choices made automatically.
    for ( size_t number = 0; number < hired.size(); ++number ) {
        const int level = hired[number]->GetLevel();
        hired[number]->IncreaseExperience( static_cast<uint32_t>( 2000 * ( number + 1 ) ), true );
        EXPECT_GT( hired[number]->GetLevel(), level );
    }
    expectInvariants( "levelling" );

    // Guests and guards change places, and back again in the first town.
    for ( size_t number = 0; number < 4; ++number ) {
        CastleHeroes heroes = town( number ).GetHeroes();
        town( number ).SwapCastleHeroes( heroes );
        expectInvariants( "swapping in " + town( number ).GetName() );
    }
    {
        CastleHeroes heroes = town( 0 ).GetHeroes();
        town( 0 ).SwapCastleHeroes( heroes );
        expectInvariants( "swapping back in " + town( 0 ).GetName() );
    }

    // Boats from both coastal towns.
    for ( const size_t number : { size_t{ 1 }, size_t{ 3 } } ) {
        Castle & castle = town( number );
        if ( !castle.isBuild( BUILD_SHIPYARD ) ) {
            continue;
        }
        ASSERT_TRUE( castle.AllowBuyBoat() ) << castle.GetName();
        EXPECT_TRUE( castle.BuyBoat() ) << castle.GetName();
        EXPECT_TRUE( castle.PresentBoat() ) << castle.GetName();
        expectInvariants( "buying a boat in " + castle.GetName() );
    }

    // Freeing for each reason: a field hero lost, one retreated, one surrendered, and the
    // red first town's guard lost a siege (the guard's tile above the entrance stays as it is).
    Heroes * lost = hired[2];
    Heroes * retreated = hired[3];
    Heroes * surrendered = hired[7];
    lost->SetFreeman( Heroes::FREEMAN_LOSS );
    expectInvariants( "a hero lost" );
    retreated->SetFreeman( Heroes::FREEMAN_RETREAT );
    expectInvariants( "a hero retreated" );
    surrendered->SetFreeman( Heroes::FREEMAN_SURRENDER );
    expectInvariants( "a hero surrendered" );
    EXPECT_TRUE( lost->isFreeman() );
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetHeroes().size(), 3U );
    const Recruits & blueRecruits = world.GetKingdom( Color::BLUE ).GetCurrentRecruits();
    EXPECT_TRUE( blueRecruits.GetID1() == retreated->GetID() || blueRecruits.GetID2() == retreated->GetID() );
    const Recruits & redRecruits = world.GetKingdom( Color::RED ).GetCurrentRecruits();
    EXPECT_TRUE( redRecruits.GetID1() == surrendered->GetID() || redRecruits.GetID2() == surrendered->GetID() );

    Castle & redTown = town( 2 );
    Heroes * guard = redTown.GetHeroes().second;
    ASSERT_NE( guard, nullptr );
    const Maps::Tiles & guardTile = world.GetTiles( redTown.GetCenter().x, redTown.GetCenter().y - 1 );
    const MP2::MapObjectType guardTileObject = guardTile.GetObject();
    guard->SetFreeman( Heroes::FREEMAN_LOSS );
    EXPECT_EQ( guardTile.GetObject(), guardTileObject );
    EXPECT_EQ( redTown.GetHeroes().second, nullptr );
    expectInvariants( "a guard lost a siege" );

    // Saved, read into a fresh world of the same map, and saved again: the same bytes.
    const std::vector<uint8_t> saved = actorsRecords();
    buildActorsMap();
    {
        StreamBuf stream( saved );
        stream.setbigendian( true );
        stream >> world.GetAllHeroes() >> world.GetAllCastles() >> world.GetKingdoms();
        ASSERT_FALSE( stream.fail() );
        EXPECT_EQ( stream.sizeg(), 0U );
    }
    // The tiles are not part of these records: the heroes are not on them yet.
    for ( const auto & errors : { kit::checkHeroPoolInvariants(), kit::checkTownInvariants(), kit::checkKingdomInvariants() } ) {
        EXPECT_EQ( errors, std::vector<std::string>() );
    }
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetHeroes().size(), 3U );
    EXPECT_EQ( world.GetKingdom( Color::RED ).GetCastles().size(), 2U );
    const std::vector<uint8_t> again = actorsRecords();
    ASSERT_EQ( again.size(), saved.size() );
    EXPECT_TRUE( again == saved );

    // The whole run is fixed by its seed: a change anywhere in hiring, building, levels,
    // freeing, swapping, boats or the records shows here.
    EXPECT_EQ( saved.size(), 24716U );
    EXPECT_EQ( norvane::calculateCRC32( saved.data(), saved.size() ), 1467407719U );
}

namespace {
    // An 8 x 8 world with a blue town at (2, 3) and heroes 0 to 2 blue, standing on row 1,
    // whose kingdom is read from a saved record with an empty hero entry and an empty town
    // entry.
    class ActorsEmptyEntries : public ::testing::Test
    {
    protected:
        ActorsEmptyEntries()
        {
            Settings::Get().GetPlayers().Init( Color::BLUE );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerInGame( Color::BLUE, true );
            kit::WorldBuilder( 8, 8 ).object( 26, MP2::OBJ_CASTLE ).build();
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", norvane::Point( 2, 3 ),
                                                                       BUILD_CASTLE | DWELLING_MONSTER1 ) );
            for ( int id = 0; id < 3; ++id ) {
                Heroes * hero = world.GetHeroes( id );
                hero->SetColor( Color::BLUE );
                hero->SetCenter( { id + 1, 1 } );
                world.GetTiles( hero->GetIndex() ).SetHeroes( hero );
            }
        }

        ~ActorsEmptyEntries() override
        {
            world.Reset();
            Settings::Get().GetPlayers().clear();
        }
    };
} // namespace

TEST_F( ActorsEmptyEntries, AWeekPassesOverAKingdomWithEmptyEntries )
{
    std::vector<kit::KingdomRecord> slots( 7 );
    slots[0].color = Color::BLUE;
    slots[0].funds = { 20, 5, 20, 5, 5, 5, 7500 };
    slots[0].castles = { -1, 26 };
    slots[0].heroes = { 72, 1, 0, 72, 2 };
    slots[0].recruit1 = { 4, 0 };
    const std::vector<uint8_t> bytes = kit::kingdomsRecord( 7, slots, Game::SAVE_FORMAT_VERSION );
    StreamBuf stream( bytes );
    stream.setbigendian( true );
    stream >> world.GetKingdoms();
    ASSERT_FALSE( stream.fail() );

    Kingdoms & kingdoms = world.GetKingdoms();
    Kingdom & blue = kingdoms.GetKingdom( Color::BLUE );
    ASSERT_EQ( blue.GetHeroes().size(), 5U );
    ASSERT_EQ( blue.GetCastles().size(), 2U );
    ASSERT_EQ( blue.GetCastles()[0], nullptr );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    for ( int day = 1; day <= 7; ++day ) {
        for ( Kingdom & kingdom : kingdoms ) {
            for ( Heroes * hero : kingdom.GetHeroes() ) {
                if ( hero != nullptr ) {
                    hero->ActionNewDay();
                    if ( day == 7 ) {
                        hero->ActionNewWeek();
                    }
                }
            }
            kingdom.AddFundsResource( kingdom.GetIncome( Kingdom::INCOME_ALL ) );
            kingdom.GetArmiesStrength();
            kingdom.GetStrongestMonster();
            kingdom.GetBestHero();
            kingdom.GetCountCastle();
            kingdom.GetCountTown();
            kingdom.GetCountMarketplace();
            kingdom.GetCountThievesGuild();
            kingdom.GetCountNecromancyShrineBuild();
            kingdom.GetCountBuilding( DWELLING_MONSTER1 );
            kingdom.GetCountArtifacts();
            kingdom.HeroesMayStillMove();
            kingdom.IsTileVisibleFromCrystalBall( 0 );
        }
        if ( day == 7 ) {
            kingdoms.resetRecruits();
        }
        kingdoms.GetNotLossColors();
        EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() ) << "day " << day;
    }

    EXPECT_EQ( blue.GetCountCastle(), 1U );
    EXPECT_GT( blue.GetFunds().gold, 7500 );
    EXPECT_TRUE( blue.HeroesMayStillMove() );
    EXPECT_EQ( kingdoms.GetNotLossColors(), Color::BLUE );
    // Removing what is listed leaves the empty entries, and the kingdom still plays.
    blue.RemoveHeroes( world.GetHeroes( 1 ) );
    blue.RemoveCastle( nullptr );
    EXPECT_FALSE( blue.isLoss() );
}
