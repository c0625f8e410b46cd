#include "castle.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

namespace {
    class CastleFixture : public ::testing::Test
    {
    protected:
        ~CastleFixture() override { world.Reset(); }

        static void richKingdom( const int color )
        {
            world.GetKingdom( color ).SetColor( color );
            world.GetKingdom( color ).AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );
        }
    };
} // namespace

TEST_F( CastleFixture, OwnEntranceAndGuardTileAlwaysMapToTheirTown )
{
    kit::WorldBuilder( 20, 20 ).build();
    AllCastles & castles = world.GetAllCastles();
    castles.AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "West", norvane::Point( 5, 8 ) ) );
    // Four tiles to the right: its entrance and guard tile lie in the first town's square.
    castles.AddCastle( std::make_unique<Castle>( Race::WIZARD, Color::RED, "East", norvane::Point( 7, 8 ) ) );

    struct Case
    {
        norvane::Point point;
        const char * town;
    };
    const Case cases[] = {
        { { 5, 8 }, "West" },  { { 5, 7 }, "West" }, { { 7, 8 }, "East" }, { { 7, 7 }, "East" },  { { 6, 8 }, "West" },
        { { 9, 10 }, "East" }, { { 5, 5 }, "West" }, { { 7, 5 }, "East" }, { { 5, 4 }, nullptr }, { { 3, 10 }, "West" },
    };
    for ( const Case & c : cases ) {
        const Castle * castle = castles.Get( c.point );
        if ( c.town == nullptr ) {
            EXPECT_EQ( castle, nullptr ) << c.point.x << "," << c.point.y;
        }
        else {
            ASSERT_NE( castle, nullptr ) << c.point.x << "," << c.point.y;
            EXPECT_EQ( castle->GetName(), c.town ) << c.point.x << "," << c.point.y;
        }
    }
}

TEST_F( CastleFixture, BuildStatusesComeInTheirOrder )
{
    kit::WorldBuilder( 10, 10 ).build();
    richKingdom( Color::BLUE );
    Castle town( Race::KNIGHT, Color::BLUE, "Town", norvane::Point( 4, 4 ), BUILD_TENT | DWELLING_MONSTER1 );
    town.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_WELL ), Castle::BUILDING_NEEDS_CASTLE );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_CASTLE ), Castle::BUILDING_UNAVAILABLE );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_TENT ), Castle::BUILDING_ALREADY_BUILT );
    EXPECT_EQ( Castle::GetAllBuildingStatus( town ), Castle::BUILDING_NEEDS_CASTLE );

    town.SetModes( Castle::ALLOWCASTLE );
    EXPECT_TRUE( town.BuyBuilding( BUILD_CASTLE ) );
    EXPECT_FALSE( town.isBuild( BUILD_TENT ) );
    // Bought today: built ones report -2 first, the others -1 before anything else.
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_CASTLE ), Castle::BUILDING_ALREADY_BUILT );
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_MONSTER4 ), Castle::BUILDING_NOT_TODAY );
    EXPECT_EQ( Castle::GetAllBuildingStatus( town ), Castle::BUILDING_NOT_TODAY );

    town.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_TENT ), Castle::BUILDING_UNAVAILABLE );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_SHIPYARD ), Castle::BUILDING_UNAVAILABLE );
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_UPGRADE7 ), Castle::BUILDING_NO_UPGRADE );
    // The Knight's fourth dwelling needs the first and the Tavern, not the third.
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_MONSTER4 ), Castle::BUILDING_REQUIRES );
    EXPECT_TRUE( town.BuyBuilding( BUILD_TAVERN ) );
    town.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_MONSTER4 ), Castle::BUILDING_ALLOWED );
    EXPECT_TRUE( town.BuyBuilding( DWELLING_MONSTER4 ) );
    EXPECT_GT( town.GetDwellingPopulations()[3], 0u );
}

TEST_F( CastleFixture, StatusesWithoutMoneyAndWithEverythingBuilt )
{
    kit::WorldBuilder( 10, 10 ).build();
    world.GetKingdom( Color::RED ).SetColor( Color::RED );
    Castle poor( Race::BARBARIAN, Color::RED, "Poor", norvane::Point( 4, 4 ), BUILD_CASTLE );
    poor.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( poor.CheckBuyBuilding( BUILD_WELL ), Castle::BUILDING_NO_FUNDS );
    EXPECT_EQ( Castle::GetAllBuildingStatus( poor ), Castle::BUILDING_NO_FUNDS );

    Castle full( Race::BARBARIAN, Color::RED, "Full", norvane::Point( 4, 4 ), 0xFFFFFFFFu );
    full.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( Castle::GetAllBuildingStatus( full ), Castle::BUILDING_NONE );
}

TEST_F( CastleFixture, WarlockSixthDwellingUpgradesTwice )
{
    kit::WorldBuilder( 10, 10 ).build();
    richKingdom( Color::GREEN );
    Castle town( Race::WARLOCK, Color::GREEN, "Spire", norvane::Point( 4, 4 ),
                 BUILD_CASTLE | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 |
                     DWELLING_MONSTER6 );
    town.SetModes( Castle::ALLOWBUILD );
    uint32_t upgrade = town.GetUpgradeBuilding( DWELLING_MONSTER6 );
    EXPECT_STREQ( town.GetStringBuilding( upgrade ), "Red Tower" );
    EXPECT_TRUE( town.BuyBuilding( upgrade ) );
    town.SetModes( Castle::ALLOWBUILD );
    upgrade = town.GetUpgradeBuilding( DWELLING_MONSTER6 );
    EXPECT_EQ( upgrade, static_cast<uint32_t>( DWELLING_UPGRADE7 ) );
    EXPECT_STREQ( town.GetStringBuilding( upgrade ), "Black Tower" );
    EXPECT_TRUE( town.BuyBuilding( upgrade ) );
    EXPECT_EQ( town.GetUpgradeBuilding( BUILD_TENT ), static_cast<uint32_t>( BUILD_CASTLE ) );
    EXPECT_EQ( town.GetUpgradeBuilding( DWELLING_MONSTER2 ), static_cast<uint32_t>( DWELLING_MONSTER2 ) );
}

TEST_F( CastleFixture, SetNameKeepsTheNameWhenAllAreUsed )
{
    Castle town( 5, 5, Race::KNIGHT );
    std::set<std::string> used;
    for ( int i = 0; i < 72; ++i ) {
        town.setName( used );
        ASSERT_EQ( used.count( town.GetName() ), 0u );
        used.insert( town.GetName() );
    }
    town.setName( "Mine" );
    town.setName( used );
    EXPECT_EQ( town.GetName(), "Mine" );
}

TEST_F( CastleFixture, ShipyardRowCountsOnlyTilesInsideTheMap )
{
    // Water on the left column, two rows below a town at the right edge of the row above.
    kit::WorldBuilder builder( 8, 8 );
    builder.ground( 6 * 8 + 0, kit::groundWater );
    builder.build();
    richKingdom( Color::BLUE );

    Castle rightEdge( Race::KNIGHT, Color::BLUE, "Edge", norvane::Point( 7, 4 ), BUILD_CASTLE | BUILD_SHIPYARD );
    EXPECT_FALSE( rightEdge.HaveNearlySea() );
    EXPECT_FALSE( rightEdge.AllowBuyBoat() );
    EXPECT_FALSE( rightEdge.BuyBoat() );
    EXPECT_EQ( world.GetTiles( 0, 6 ).GetObject( true ), MP2::OBJ_NONE );

    Castle leftEdge( Race::KNIGHT, Color::BLUE, "Left", norvane::Point( 0, 4 ), BUILD_CASTLE | BUILD_SHIPYARD );
    EXPECT_TRUE( leftEdge.HaveNearlySea() );
    Castle bottom( Race::KNIGHT, Color::BLUE, "Low", norvane::Point( 0, 6 ), BUILD_CASTLE | BUILD_SHIPYARD );
    EXPECT_FALSE( bottom.HaveNearlySea() );
}

TEST_F( CastleFixture, BuyBoatPicksFreeWaterAndFailsWithoutIt )
{
    kit::WorldBuilder builder( 8, 8 );
    builder.ground( 6 * 8 + 4, kit::groundWater ).ground( 6 * 8 + 5, kit::groundWater );
    builder.build();
    richKingdom( Color::BLUE );
    const int32_t goldBefore = world.GetKingdom( Color::BLUE ).GetFunds().gold;

    Castle town( Race::KNIGHT, Color::BLUE, "Port", norvane::Point( 4, 4 ), BUILD_CASTLE | BUILD_SHIPYARD );
    ASSERT_TRUE( town.AllowBuyBoat() );
    EXPECT_TRUE( town.BuyBoat() );
    // The left tile is land, so the right one gets the boat.
    EXPECT_EQ( world.GetTiles( 5, 6 ).GetObject( true ), MP2::OBJ_BOAT );
    EXPECT_TRUE( town.PresentBoat() );
    EXPECT_LT( world.GetKingdom( Color::BLUE ).GetFunds().gold, goldBefore );
    EXPECT_FALSE( town.BuyBoat() );

    // Water occupied by something else: no boat, no payment, and no success.
    kit::WorldBuilder blocked( 8, 8 );
    blocked.ground( 6 * 8 + 4, kit::groundWater ).object( 6 * 8 + 4, MP2::OBJ_BUOY );
    blocked.build();
    richKingdom( Color::BLUE );
    const int32_t goldBlocked = world.GetKingdom( Color::BLUE ).GetFunds().gold;
    ASSERT_TRUE( town.AllowBuyBoat() );
    EXPECT_FALSE( town.BuyBoat() );
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetFunds().gold, goldBlocked );
}

TEST_F( CastleFixture, BuildingBonusesExplainThemselves )
{
    kit::WorldBuilder( 8, 8 ).build();
    Castle barbarian( Race::BARBARIAN, 0, "Arena", norvane::Point( 4, 4 ), BUILD_CASTLE | BUILD_TAVERN | BUILD_SPEC );
    std::string text;
    EXPECT_EQ( barbarian.GetMoraleModificator( &text ), 3 );
    EXPECT_EQ( text, "Tavern +1\nColiseum +2\n" );

    Castle necromancer( Race::NECROMANCER, 0, "Crypt", norvane::Point( 4, 4 ), BUILD_CASTLE | BUILD_SPEC );
    text.clear();
    EXPECT_EQ( necromancer.GetPowerModificator( &text ), 2 );
    EXPECT_EQ( text, "Storm +2" );
    EXPECT_EQ( necromancer.GetMoraleModificator( nullptr ), 0 );
}

TEST_F( CastleFixture, TownRecordRoundTripsAndRefusesTooManyDwellings )
{
    kit::WorldBuilder( 12, 12 ).build();
    AllCastles & castles = world.GetAllCastles();
    auto first = std::make_unique<Castle>( Race::WIZARD, Color::RED, "Tower", norvane::Point( 4, 4 ), BUILD_CASTLE | DWELLING_MONSTER1 );
    first->GetMageGuild().initialize( Race::WIZARD, true );
    *first->GetDwelling( DWELLING_MONSTER1 ) = 17;
    first->SetModes( Castle::ALLOWBUILD );
    castles.AddCastle( std::move( first ) );
    castles.AddCastle( std::make_unique<Castle>( Race::KNIGHT, 0, "Keep", norvane::Point( 9, 9 ) ) );

    StreamBuf bytes;
    bytes.setbigendian( true );
    bytes << castles;
    VecCastles list;
    list.push_back( castles.Get( { 4, 4 } ) );
    list.push_back( nullptr );
    bytes << list;

    StreamBuf copy = bytes;
    copy >> castles;
    ASSERT_FALSE( copy.fail() );
    ASSERT_EQ( castles.size(), 2u );
    const Castle * tower = castles.Get( { 4, 4 } );
    ASSERT_NE( tower, nullptr );
    EXPECT_EQ( tower->GetName(), "Tower" );
    EXPECT_EQ( tower->GetDwellingPopulations()[0], 17u );
    EXPECT_EQ( tower->GetMageGuild().GetSpells( 5, true ).size(), 16u );
    EXPECT_TRUE( tower->Modes( Castle::ALLOWBUILD ) );

    // Reference lists name towns by entrance: the loaded world has no castle objects, so
    // entrances are only found once the tiles say so.
    VecCastles reread;
    copy >> reread;
    EXPECT_FALSE( copy.fail() );
    EXPECT_EQ( reread.size(), 2u );
    EXPECT_EQ( reread[1], nullptr );

    // A dwelling count of 7 refuses the record: find the written count 6 before six zero
    // populations, make it 7 and give the extra population its bytes.
    StreamBuf written;
    written.setbigendian( true );
    written << Castle( Race::KNIGHT, 0, "Plain", norvane::Point( 2, 2 ) );
    std::vector<uint8_t> raw( written.data(), written.data() + written.size() );
    const std::vector<uint8_t> countAndPopulations = [] {
        std::vector<uint8_t> pattern( 28, 0 );
        pattern[3] = 6;
        return pattern;
    }();
    const auto found = std::search( raw.begin(), raw.end(), countAndPopulations.begin(), countAndPopulations.end() );
    ASSERT_NE( found, raw.end() );
    const auto offset = found - raw.begin();
    raw[static_cast<size_t>( offset + 3 )] = 7;
    raw.insert( raw.begin() + offset + 28, 4, 0 );
    StreamBuf damaged;
    damaged.setbigendian( true );
    damaged.putRaw( reinterpret_cast<const char *>( raw.data() ), raw.size() );
    Castle reader;
    damaged >> reader;
    EXPECT_TRUE( damaged.fail() );
}

TEST_F( CastleFixture, TownListRefusesTownsOffTheMapOrOnATakenEntrance )
{
    kit::WorldBuilder( 12, 12 ).build();
    struct Case
    {
        norvane::Point first;
        norvane::Point second;
        bool fails;
    };
    const Case cases[] = { { { 3, 3 }, { 8, 8 }, false }, { { 3, 3 }, { 3, 3 }, true },  { { 3, 3 }, { 3, 4 }, true },
                           { { 3, 3 }, { 4, 3 }, false }, { { 3, 3 }, { 12, 3 }, true }, { { -1, 0 }, { 3, 3 }, true } };
    for ( const Case & c : cases ) {
        StreamBuf bytes;
        bytes.setbigendian( true );
        bytes << static_cast<uint32_t>( 2 ) << Castle( Race::KNIGHT, 0, "A", c.first ) << Castle( Race::SORCERESS, 0, "B", c.second );
        bytes >> world.GetAllCastles();
        EXPECT_EQ( bytes.fail(), c.fails ) << c.second.x << "," << c.second.y;
    }
}
