/*
 * Exercises towns against the global world: which tiles belong to a town, what may be built and
 * when, boats, bonuses, saved records, and the heroes standing in a town. The tests share that
 * world and its kingdoms, so a map is built first, then a kingdom gets its colour and funds, and
 * the fixtures reset the world at the end. Some tests use a Castle as a plain local object; those
 * that look a town up by tile, or put heroes in it, add it to the world's list. Purchases change
 * both the town and its kingdom, so tests renew the town's build permission between purchases.
 */
#include "castle.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "payment.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    class CastleFixture : public ::testing::Test
    {
    protected:
        // The reset sits in the destructor so that it also runs when an ASSERT leaves a test
        // early.
        ~CastleFixture() override { world.Reset(); }

        // Call it after the map is built, since it works on the kingdom of the current world. The
        // funds are added to what the kingdom has, with gold as the last of the seven numbers.
        static void richKingdom( const int color )
        {
            world.GetKingdom( color ).SetColor( color );
            world.GetKingdom( color ).AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );
        }
    };
} // namespace

// The entrances (5,8) and (7,8) are so close that the towns' areas overlap. A town's own entrance
// and the tile above it must win over the other town's area, while a merely shared tile such as
// (6,8) goes to West, the town added first. Upwards the area ends three rows above the entrance:
// (5,5) is West, (5,4) belongs to no town.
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
        // A tile without a town is handled apart, because the other branch reads the name through
        // the pointer.
        if ( c.town == nullptr ) {
            EXPECT_EQ( castle, nullptr ) << c.point.x << "," << c.point.y;
        }
        else {
            ASSERT_NE( castle, nullptr ) << c.point.x << "," << c.point.y;
            EXPECT_EQ( castle->GetName(), c.town ) << c.point.x << "," << c.point.y;
        }
    }
}

// Follows one town from tent to fourth dwelling, so each step depends on the ones before it.
// Several obstacles can hold at once, and the expected values fix which one is reported.
TEST_F( CastleFixture, BuildStatusesComeInTheirOrder )
{
    kit::WorldBuilder( 10, 10 ).build();
    richKingdom( Color::BLUE );
    Castle town( Race::KNIGHT, Color::BLUE, "Town", norvane::Point( 4, 4 ), BUILD_TENT | DWELLING_MONSTER1 );
    // Permission to build is given but ALLOWCASTLE is not, which is why the castle itself is
    // unavailable while the well reports that it needs a castle.
    town.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_WELL ), Castle::BUILDING_NEEDS_CASTLE );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_CASTLE ), Castle::BUILDING_UNAVAILABLE );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_TENT ), Castle::BUILDING_ALREADY_BUILT );
    EXPECT_EQ( Castle::GetAllBuildingStatus( town ), Castle::BUILDING_NEEDS_CASTLE );

    // With ALLOWCASTLE set the same purchase goes through. The castle takes the place of the tent,
    // and the purchase uses up ALLOWBUILD, so the checks after it see a town that has built today.
    town.SetModes( Castle::ALLOWCASTLE );
    EXPECT_TRUE( town.BuyBuilding( BUILD_CASTLE ) );
    EXPECT_FALSE( town.isBuild( BUILD_TENT ) );
    // Bought today: built ones report -2 first, the others -1 before anything else.
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_CASTLE ), Castle::BUILDING_ALREADY_BUILT );
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_MONSTER4 ), Castle::BUILDING_NOT_TODAY );
    EXPECT_EQ( Castle::GetAllBuildingStatus( town ), Castle::BUILDING_NOT_TODAY );

    // Setting the flag again stands in for a new day and uncovers the reasons that the daily limit
    // was hiding.
    town.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_TENT ), Castle::BUILDING_UNAVAILABLE );
    EXPECT_EQ( town.CheckBuyBuilding( BUILD_SHIPYARD ), Castle::BUILDING_UNAVAILABLE );
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_UPGRADE7 ), Castle::BUILDING_NO_UPGRADE );
    // The Knight's fourth dwelling needs the first and the Tavern, not the third.
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_MONSTER4 ), Castle::BUILDING_REQUIRES );
    EXPECT_TRUE( town.BuyBuilding( BUILD_TAVERN ) );
    // Buying the Tavern spent the permission once more; without this line the dwelling would
    // report BUILDING_NOT_TODAY instead of BUILDING_ALLOWED.
    town.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( town.CheckBuyBuilding( DWELLING_MONSTER4 ), Castle::BUILDING_ALLOWED );
    EXPECT_TRUE( town.BuyBuilding( DWELLING_MONSTER4 ) );
    // A new dwelling has creatures at once, without waiting for a growth step. Index 3 is the
    // fourth dwelling.
    EXPECT_GT( town.GetDwellingPopulations()[3], 0u );
}

TEST_F( CastleFixture, StatusesWithoutMoneyAndWithEverythingBuilt )
{
    kit::WorldBuilder( 10, 10 ).build();
    // Only the colour is set here, not richKingdom, so that money is the one thing standing
    // between this town and its well.
    world.GetKingdom( Color::RED ).SetColor( Color::RED );
    Castle poor( Race::BARBARIAN, Color::RED, "Poor", norvane::Point( 4, 4 ), BUILD_CASTLE );
    poor.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( poor.CheckBuyBuilding( BUILD_WELL ), Castle::BUILDING_NO_FUNDS );
    EXPECT_EQ( Castle::GetAllBuildingStatus( poor ), Castle::BUILDING_NO_FUNDS );

    // All 32 bits set marks every building as present, so nothing is left to offer and the overall
    // status is BUILDING_NONE, even with permission to build and no funds.
    Castle full( Race::BARBARIAN, Color::RED, "Full", norvane::Point( 4, 4 ), 0xFFFFFFFFu );
    full.SetModes( Castle::ALLOWBUILD );
    EXPECT_EQ( Castle::GetAllBuildingStatus( full ), Castle::BUILDING_NONE );
}

// The answer of GetUpgradeBuilding depends on what already stands: asked twice about
// DWELLING_MONSTER6, it gives the first upgrade and, once that is bought, DWELLING_UPGRADE7. The
// second question therefore has to come after the first purchase.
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
    // A building with no upgrade for this race comes back unchanged, so a caller can tell by
    // comparing the result with its argument.
    EXPECT_EQ( town.GetUpgradeBuilding( DWELLING_MONSTER2 ), static_cast<uint32_t>( DWELLING_MONSTER2 ) );
}

TEST_F( CastleFixture, SetNameKeepsTheNameWhenAllAreUsed )
{
    Castle town( 5, 5, Race::KNIGHT );
    std::set<std::string> used;
    // Each round must find a name not yet in the set, so after 72 rounds the set holds 72
    // different names.
    for ( int i = 0; i < 72; ++i ) {
        town.setName( used );
        ASSERT_EQ( used.count( town.GetName() ), 0u );
        used.insert( town.GetName() );
    }
    // A name from outside the list serves as a marker: if setName still found a free name in the
    // next call, "Mine" would be replaced.
    town.setName( "Mine" );
    town.setName( used );
    EXPECT_EQ( town.GetName(), "Mine" );
}

TEST_F( CastleFixture, ShipyardRowCountsOnlyTilesInsideTheMap )
{
    // Water on the left column, two rows below a town at the right edge of the row above.
    kit::WorldBuilder builder( 8, 8 );
    // Tiles are numbered row by row, so on this map of width 8 the index 6 * 8 + 0 is the tile
    // (0,6).
    builder.ground( 6 * 8 + 0, kit::groundWater );
    builder.build();
    richKingdom( Color::BLUE );

    Castle rightEdge( Race::KNIGHT, Color::BLUE, "Edge", norvane::Point( 7, 4 ), BUILD_CASTLE | BUILD_SHIPYARD );
    EXPECT_FALSE( rightEdge.HaveNearlySea() );
    EXPECT_FALSE( rightEdge.AllowBuyBoat() );
    EXPECT_FALSE( rightEdge.BuyBoat() );
    EXPECT_EQ( world.GetTiles( 0, 6 ).GetObject( true ), MP2::OBJ_NONE );

    // The shipyard looks at the row two below the entrance. For a town at (0,4) that is row 6,
    // where the column to the left is off the map but (0,6) itself is water.
    Castle leftEdge( Race::KNIGHT, Color::BLUE, "Left", norvane::Point( 0, 4 ), BUILD_CASTLE | BUILD_SHIPYARD );
    EXPECT_TRUE( leftEdge.HaveNearlySea() );
    // Here the row would be 6 + 2 = 8, below the last row 7, so there is no tile to look at and
    // the answer is no, although the town's own tile is water.
    Castle bottom( Race::KNIGHT, Color::BLUE, "Low", norvane::Point( 0, 6 ), BUILD_CASTLE | BUILD_SHIPYARD );
    EXPECT_FALSE( bottom.HaveNearlySea() );
}

TEST_F( CastleFixture, BuyBoatPicksFreeWaterAndFailsWithoutIt )
{
    kit::WorldBuilder builder( 8, 8 );
    // Water at (4,6) and (5,6), with the town at (4,4). Both tiles are free, and the boat is
    // expected on the right one rather than straight below the town.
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
    // A boat is already present, so a second one is refused even though (4,6) is still free water.
    EXPECT_FALSE( town.BuyBoat() );

    // Water occupied by something else: no boat, no payment, and no success.
    kit::WorldBuilder blocked( 8, 8 );
    blocked.ground( 6 * 8 + 4, kit::groundWater ).object( 6 * 8 + 4, MP2::OBJ_BUOY );
    blocked.build();
    richKingdom( Color::BLUE );
    const int32_t goldBlocked = world.GetKingdom( Color::BLUE ).GetFunds().gold;
    // AllowBuyBoat does not promise a free tile: it says yes here and BuyBoat still fails. Callers
    // have to look at the result of BuyBoat, and gold must stay untouched on that path.
    ASSERT_TRUE( town.AllowBuyBoat() );
    EXPECT_FALSE( town.BuyBoat() );
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetFunds().gold, goldBlocked );
}

// The total and the text have to agree: Tavern 1 plus Coliseum 2 gives 3, with one line for each.
// BUILD_SPEC means different things by race, morale for the Barbarian and power for the
// Necromancer.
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
    // The text is optional, so a null pointer is accepted, and a Necromancer town without a Tavern
    // gets no morale from its special building.
    EXPECT_EQ( necromancer.GetMoraleModificator( nullptr ), 0 );
}

TEST_F( CastleFixture, TownRecordRoundTripsAndRefusesTooManyDwellings )
{
    kit::WorldBuilder( 12, 12 ).build();
    AllCastles & castles = world.GetAllCastles();
    auto first = std::make_unique<Castle>( Race::WIZARD, Color::RED, "Tower", norvane::Point( 4, 4 ), BUILD_CASTLE | DWELLING_MONSTER1 );
    // The guild is filled before the town is written, so that the spell count checked after
    // loading comes from the record.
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
    // An empty place in the list must survive the trip as an empty place and not shorten the list.
    list.push_back( nullptr );
    bytes << list;

    // Loading replaces the list instead of adding to it, hence two towns and not four. Pointers
    // taken from the old list must not be used after this, so the tower is looked up again below.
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
    // The pattern is 28 bytes: a 4-byte count and six 4-byte populations. In big-endian order the
    // 6 is in the last byte of the count, at index 3. The town has no creatures, so the rest is
    // zero.
    const std::vector<uint8_t> countAndPopulations = [] {
        std::vector<uint8_t> pattern( 28, 0 );
        pattern[3] = 6;
        return pattern;
    }();
    const auto found = std::search( raw.begin(), raw.end(), countAndPopulations.begin(), countAndPopulations.end() );
    ASSERT_NE( found, raw.end() );
    // The place is kept as a number because the insert further down may move the vector's storage
    // and leave the iterator invalid.
    const auto offset = found - raw.begin();
    raw[static_cast<size_t>( offset + 3 )] = 7;
    // The seventh population keeps every later field in its place, so the refusal comes from the
    // count and not from a record that has become too short.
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
    // Beside equal entrances, a second town at (3,4) is refused because its guard tile is (3,3),
    // the first town's entrance. A neighbour at (4,3) is accepted. On a map of width 12 the last
    // column is 11, so 12 is off the map, as is -1.
    const Case cases[] = { { { 3, 3 }, { 8, 8 }, false }, { { 3, 3 }, { 3, 3 }, true },  { { 3, 3 }, { 3, 4 }, true },
                           { { 3, 3 }, { 4, 3 }, false }, { { 3, 3 }, { 12, 3 }, true }, { { -1, 0 }, { 3, 3 }, true } };
    for ( const Case & c : cases ) {
        StreamBuf bytes;
        bytes.setbigendian( true );
        // Builds the stored form of a town list by hand, the count followed by the towns, so that
        // arrangements can be tested without adding them to the world first.
        bytes << static_cast<uint32_t>( 2 ) << Castle( Race::KNIGHT, 0, "A", c.first ) << Castle( Race::SORCERESS, 0, "B", c.second );
        bytes >> world.GetAllCastles();
        EXPECT_EQ( bytes.fail(), c.fails ) << c.second.x << "," << c.second.y;
    }
}

namespace {
    // Gives the hero tests a 12 by 12 world where towns may hold a guard besides the guest. That
    // switch lives in the global Settings and would outlast the world, so TearDown turns it off as
    // well as resetting the world.
    class CastleHeroesFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            world.NewMaps( 12, 12 );
            Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        }
        void TearDown() override
        {
            Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            world.Reset();
        }

        // The world's list takes ownership of the town, so the reference returned is fetched back
        // from the list by its entrance.
        static Castle & addTown( const norvane::Point & center )
        {
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Hold", center, BUILD_CASTLE ) );
            return *world.GetAllCastles().Get( center );
        }
        // Puts a hero on the map and into the kingdom without going through a town's RecruitHero.
        // It returns a reference, so it has to use EXPECT: a failing ASSERT returns without a
        // value and is allowed only in void functions.
        static Heroes & hireOutside( const int id, const norvane::Point & center )
        {
            Heroes & hero = *world.GetHeroes( id );
            EXPECT_TRUE( hero.Recruit( Color::BLUE, center ) );
            world.GetKingdom( Color::BLUE ).AddHeroes( &hero );
            return hero;
        }
    };
} // namespace

TEST_F( CastleHeroesFixture, AllowBuyHeroGivesItsReasonsInOrder )
{
    Castle & town = addTown( norvane::Point( 5, 5 ) );
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    Heroes & candidate = *world.GetHeroes( 10 );
    std::string reason;

    // Takes away exactly what the kingdom owns, leaving nothing to pay with whatever it started
    // with.
    kingdom.OddFundsResource( kingdom.GetFunds() );
    EXPECT_FALSE( town.AllowBuyHero( candidate, &reason ) );
    EXPECT_EQ( reason, "Cannot afford a Hero" );

    kingdom.AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 10000 ) );
    reason.clear();
    EXPECT_TRUE( town.AllowBuyHero( candidate, &reason ) );
    EXPECT_EQ( reason, "" );

    // A guest whose army cannot take the garrison along to the guard place.
    Heroes & guest = hireOutside( 1, town.GetCenter() );
    const int garrisonMonsters[] = { Monster::PEASANT, Monster::ARCHER, Monster::PIKEMAN, Monster::SWORDSMAN, Monster::CAVALRY };
    const int guestMonsters[] = { Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::OGRE, Monster::TROLL };
    // The guest's starting troops are removed so that the five below fill its army. Garrison and
    // guest then hold five different monsters each with none in common, so no troop can be merged
    // and the garrison has nowhere to go.
    guest.GetArmy().Clean();
    for ( size_t i = 0; i < 5; ++i ) {
        town.GetGarrison().JoinTroop( Monster( garrisonMonsters[i] ), 3, false );
        guest.GetArmy().JoinTroop( Monster( guestMonsters[i] ), 3, false );
    }
    EXPECT_FALSE( town.AllowBuyHero( candidate, &reason ) );
    EXPECT_EQ( reason, "Cannot recruit - guest to guard automove error." );

    // Without guardians a guest alone fills the town.
    Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
    EXPECT_FALSE( town.AllowBuyHero( candidate, &reason ) );
    EXPECT_EQ( reason, "Cannot recruit - you already have a Hero in this town." );
    Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );

    // An empty town, but the kingdom has its maximum of heroes.
    guest.SetFreeman( Heroes::FREEMAN_RETREAT );
    town.GetGarrison().Clean();
    // Hires until the kingdom is at its limit. The modulo keeps the column between 0 and 11, for
    // example id 20 at column 8 and id 24 at column 0, and row 10 keeps these heroes away from the
    // town at (5,5).
    for ( int id = 20; kingdom.GetHeroes().size() < Kingdom::GetMaxHeroes(); ++id ) {
        hireOutside( id, norvane::Point( id % 12, 10 ) );
    }
    EXPECT_FALSE( town.AllowBuyHero( candidate, &reason ) );
    EXPECT_EQ( reason, "Cannot recruit - you have too many Heroes." );
    // RecruitHero refuses in the same situation and says so with a null pointer, which callers
    // must check.
    EXPECT_EQ( town.RecruitHero( &candidate ), nullptr );
}

// With a guest already at the entrance, hiring moves him to the guard tile (5,4), and the new hero
// takes the entrance (5,5).
TEST_F( CastleHeroesFixture, RecruitHeroMovesTheGuestUpAndPays )
{
    Castle & town = addTown( norvane::Point( 5, 5 ) );
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    kingdom.AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 10000 ) );
    Heroes & guest = hireOutside( 1, town.GetCenter() );
    town.GetGarrison().Clean();
    // One kind of troop fits into the guest's army, which is what makes the move possible. The
    // guest takes the garrison over, so it must be empty afterwards.
    town.GetGarrison().JoinTroop( Monster( Monster::PIKEMAN ), 7, false );

    const Funds before = kingdom.GetFunds();
    Heroes * hired = town.RecruitHero( world.GetHeroes( 10 ) );
    ASSERT_EQ( hired, world.GetHeroes( 10 ) );
    EXPECT_EQ( kingdom.GetFunds().gold, before.gold - PaymentConditions::RecruitHero( hired->GetLevel() ).gold );

    EXPECT_EQ( hired->GetCenter(), town.GetCenter() );
    EXPECT_EQ( world.GetTiles( town.GetIndex() ).GetHeroes(), hired );
    EXPECT_EQ( guest.GetCenter(), norvane::Point( 5, 4 ) );
    EXPECT_TRUE( guest.Modes( Heroes::TOWN_GUARDIAN ) );
    EXPECT_TRUE( guest.GetArmy().HasMonster( Monster( Monster::PIKEMAN ) ) );
    EXPECT_FALSE( town.GetGarrison().isValid() );
    // The first of the pair is the guest at the entrance, the second the guard above it.
    const CastleHeroes heroes = town.GetHeroes();
    EXPECT_EQ( heroes.first, hired );
    EXPECT_EQ( heroes.second, &guest );
}

TEST_F( CastleHeroesFixture, SwapExchangesGuestAndGuardButNotOffTheMap )
{
    Castle & town = addTown( norvane::Point( 5, 5 ) );
    Heroes & first = hireOutside( 1, town.GetCenter() );
    // Set beforehand so that the swap can be seen to wake the hero.
    first.SetModes( Heroes::SLEEPING );

    CastleHeroes heroes = town.GetHeroes();
    // The pair is passed in and updated in place. It is compared with a fresh GetHeroes below to
    // show that it agrees with where the heroes really stand.
    town.SwapCastleHeroes( heroes );
    EXPECT_EQ( heroes, CastleHeroes( nullptr, &first ) );
    EXPECT_FALSE( first.Modes( Heroes::SLEEPING ) );
    EXPECT_EQ( first.GetCenter(), norvane::Point( 5, 4 ) );
    EXPECT_EQ( world.GetTiles( town.GetIndex() ).GetHeroes(), nullptr );
    EXPECT_EQ( town.GetHeroes(), heroes );

    // Guard back down to the entrance; the tile above the entrance is left as it was.
    const MP2::MapObjectType aboveBefore = world.GetTiles( 5, 4 ).GetObject();
    town.SwapCastleHeroes( heroes );
    EXPECT_EQ( heroes, CastleHeroes( &first, nullptr ) );
    EXPECT_FALSE( first.Modes( Heroes::TOWN_GUARDIAN ) );
    EXPECT_EQ( world.GetTiles( town.GetIndex() ).GetHeroes(), &first );
    EXPECT_EQ( world.GetTiles( 5, 4 ).GetObject(), aboveBefore );

    // Both places taken: they change places.
    town.SwapCastleHeroes( heroes );
    Heroes & second = hireOutside( 2, town.GetCenter() );
    heroes = town.GetHeroes();
    ASSERT_EQ( heroes, CastleHeroes( &second, &first ) );
    town.SwapCastleHeroes( heroes );
    EXPECT_EQ( heroes, CastleHeroes( &first, &second ) );
    EXPECT_EQ( town.GetHeroes(), heroes );
    EXPECT_EQ( world.GetTiles( town.GetIndex() ).GetHeroes(), &first );

    // A town on the top row has no guard place: nothing moves.
    Castle & top = addTown( norvane::Point( 5, 0 ) );
    Heroes & visitor = hireOutside( 3, top.GetCenter() );
    CastleHeroes topHeroes = top.GetHeroes();
    top.SwapCastleHeroes( topHeroes );
    EXPECT_EQ( topHeroes, CastleHeroes( &visitor, nullptr ) );
    EXPECT_EQ( visitor.GetCenter(), top.GetCenter() );
    EXPECT_FALSE( visitor.Modes( Heroes::TOWN_GUARDIAN ) );
    EXPECT_EQ( world.GetTiles( top.GetIndex() ).GetHeroes(), &visitor );
}
