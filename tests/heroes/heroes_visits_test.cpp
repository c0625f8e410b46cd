/*
 * Checks what a hero remembers of the places and heroes visited, and when he may move, cast, enter
 * a town or buy a spell book. WorldBuilder fills the global world first, then hero stubs act on
 * its tiles by index. A hero's own visits and meetings share one list of index and object pairs,
 * while visits of the whole kingdom are kept apart from it. The later tests use a fixture with a
 * Blue town, and place their heroes only after that world is built.
 */
#include <cstdint>
#include <list>
#include <memory>

#include <gtest/gtest.h>

#include "artifact.h"
#include "artifact_bag.h"
#include "castle.h"
#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "icn.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "payment.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "route.h"
#include "settings.h"
#include "world.h"

namespace {
    // The test maps are square, so this is also their height. A tile's index is its row times 8
    // plus its column, and valid indexes run from 0 to 63.
    constexpr int32_t visitsMapWidth = 8;
}

TEST( HeroVisits, AWideOasisIsRecordedOnBothOfItsTiles )
{
    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    // Two oasis tiles of one object at 18 and 19, a different oasis at 20.
    builder.object( 18, MP2::OBJ_OASIS ).sprite( 18, ICN::OBJNGRAS, 0, 7 );
    builder.object( 19, MP2::OBJ_OASIS ).sprite( 19, ICN::OBJNGRAS, 1, 7 );
    builder.object( 20, MP2::OBJ_OASIS ).sprite( 20, ICN::OBJNGRAS, 2, 8 );
    builder.build();

    kit::HeroStub hero;
    // Only tile 19 is named, so the entry for 18 must come from finding the other half of the same
    // object.
    hero.SetVisitedWideTile( 19, MP2::OBJ_OASIS );
    EXPECT_TRUE( hero.isVisited( world.GetTiles( 18 ) ) );
    EXPECT_TRUE( hero.isVisited( world.GetTiles( 19 ) ) );
    EXPECT_FALSE( hero.isVisited( world.GetTiles( 20 ) ) );
    EXPECT_TRUE( hero.isObjectTypeVisited( MP2::OBJ_OASIS ) );

    // Another code than the tile's, or a code that is not wide, records nothing.
    kit::HeroStub other;
    other.SetVisitedWideTile( 19, MP2::OBJ_WATERING_HOLE );
    other.SetVisitedWideTile( 19, MP2::OBJ_TEMPLE );
    EXPECT_TRUE( other.getVisitedObjects().empty() );
}

TEST( HeroVisits, ATileWithoutObjectIsNeverRecordedAndRepeatsAreKeptOnce )
{
    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    builder.object( 9, MP2::OBJ_TEMPLE );
    builder.build();

    kit::HeroStub hero;
    // Tile 10 was given no object, so there is nothing to remember about it.
    hero.SetVisited( 10 );
    EXPECT_TRUE( hero.getVisitedObjects().empty() );

    hero.SetVisited( 9 );
    hero.SetVisited( 9 );
    EXPECT_EQ( hero.getVisitedObjects(), ( std::list<IndexObject>{ { 9, MP2::OBJ_TEMPLE } } ) );

    hero.SetVisited( -1 );
    // The product is 64, the first index past the map. Both this and -1 have to be ignored without
    // reading a tile.
    hero.SetVisited( visitsMapWidth * visitsMapWidth );
    EXPECT_EQ( hero.getVisitedObjects().size(), 1u );
}

// A meeting is stored as an ordinary visit whose index is the id of the hero met and whose object
// is OBJ_HEROES. Each id is marked twice to show that a repeat adds no second entry, and ids from
// 72 up are turned away.
TEST( HeroVisits, MeetingsAreEntriesOfTheHeroMet )
{
    struct Case
    {
        int heroId;
        bool recorded;
    };
    const Case cases[] = { { 0, true }, { 71, true }, { 72, false }, { 1000, false } };

    kit::HeroStub hero;
    for ( const Case & c : cases ) {
        hero.markHeroMeeting( c.heroId );
        hero.markHeroMeeting( c.heroId );
        EXPECT_EQ( hero.hasMetWithHero( c.heroId ), c.recorded ) << c.heroId;
    }
    // New entries go to the front, so hero 71, marked after hero 0, comes first.
    EXPECT_EQ( hero.getVisitedObjects(), ( std::list<IndexObject>{ { 71, MP2::OBJ_HEROES }, { 0, MP2::OBJ_HEROES } } ) );
}

TEST( HeroVisits, LeavingATileCostsItsRoadOrGround )
{
    struct Case
    {
        bool road;
        uint32_t movePoints;
        bool canMove;
    };
    // Each ground is tried on both sides of its price: a road needs 75 points and open ground 100.
    // CanMove looks at the tile the hero stands on, so 75 points are enough on tile 12 but not on
    // tile 13.
    const Case cases[] = { { true, 74, false }, { true, 75, true }, { false, 75, false }, { false, 100, true } };

    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    // A town's tile counts as road.
    builder.object( 12, MP2::OBJ_CASTLE );
    builder.build();

    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        hero.SetIndex( c.road ? 12 : 13 );
        hero.IncreaseMovePoints( c.movePoints );
        EXPECT_EQ( hero.CanMove(), c.canMove ) << c.road << " " << c.movePoints;
    }
}

TEST( HeroVisits, PenaltiesNeverTakeMovePointsBelowZero )
{
    kit::HeroStub hero;
    hero.IncreaseMovePoints( 100 );
    hero.ApplyPenaltyMovement( 75 );
    EXPECT_EQ( hero.GetMovePoints(), 25u );
    // Only 25 points are left, and taking 26 from an unsigned number would wrap to a huge total,
    // so the result is held at zero.
    hero.ApplyPenaltyMovement( 26 );
    EXPECT_EQ( hero.GetMovePoints(), 0u );
}

TEST( HeroVisits, ExpiredVisitsLeaveWithTheWeekAndTheMonth )
{
    kit::WorldBuilder builder( visitsMapWidth, visitsMapWidth );
    builder.object( 9, MP2::OBJ_TEMPLE );
    builder.build();

    kit::HeroStub hero;
    hero.SetVisited( 9 );
    hero.markHeroMeeting( 3 );
    // The temple's lifetime is asked of MP2, not assumed, so the last check follows its rules: the
    // visit survives only if it is neither weekly nor monthly.
    const bool weekly = MP2::isWeekLife( MP2::OBJ_TEMPLE );
    hero.ActionNewWeek();
    hero.ActionNewMonth();
    // Meetings are week-life entries: the computer may meet the same hero again next week.
    EXPECT_FALSE( hero.hasMetWithHero( 3 ) );
    EXPECT_EQ( hero.isVisited( world.GetTiles( 9 ) ), !weekly && !MP2::isMonthLife( MP2::OBJ_TEMPLE ) );
}

TEST( HeroVisits, MovingToItsOwnTileChangesNothing )
{
    kit::WorldBuilder( visitsMapWidth, visitsMapWidth ).build();
    kit::HeroStub hero;
    hero.color = 1;
    hero.SetIndex( 20 );
    // SetIndex gives the hero a position without marking the tile. If Move2Dest carried out the
    // move, it would leave OBJ_HEROES there.
    hero.Move2Dest( 20 );
    EXPECT_EQ( hero.GetIndex(), 20 );
    EXPECT_NE( world.GetTiles( 20 ).GetObject(), MP2::OBJ_HEROES );
}

namespace {
    // Builds a map with a town entrance and a temple for each test. The destructor switches the
    // guardian option off and resets the world, so a test may turn the option on without cleaning
    // up.
    class HeroTurnWorld : public testing::Test
    {
    protected:
        // This is index 19, column 3 of row 2.
        static constexpr int32_t entrance = 2 * visitsMapWidth + 3;

        HeroTurnWorld()
        {
            kit::WorldBuilder( visitsMapWidth, visitsMapWidth ).object( entrance, MP2::OBJ_CASTLE ).object( 40, MP2::OBJ_TEMPLE ).build();
            // The castle object on the tile is not the town itself: the Castle must also be in the
            // world's list, which takes ownership of it.
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", Maps::GetPoint( entrance ), BUILD_CASTLE ) );
        }
        ~HeroTurnWorld() override
        {
            Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            world.Reset();
        }

        // The cast relies on placeHero having made a HeroStub. The stub has a colour field beside
        // the colour set by SetColor, and both become Blue so that they agree. The hero is not
        // entered in Blue's kingdom, so a test that needs this calls AddHeroes.
        static kit::HeroStub & blueHero( const int32_t index, const int id )
        {
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            hero.color = Color::BLUE;
            hero.SetColor( Color::BLUE );
            return hero;
        }
    };
} // namespace

// In MayStillMove, true as the first argument disregards the planned route, and true as the second
// disregards sleep. Neither of them helps a guardian or a hero without a colour.
TEST_F( HeroTurnWorld, SleepersGuardiansAndFreeHeroesDoNotMove )
{
    kit::HeroStub & hero = blueHero( 41, 3 );
    hero.IncreaseMovePoints( 1000 );
    EXPECT_TRUE( hero.MayStillMove( false, false ) );

    hero.SetModes( Heroes::SLEEPING );
    EXPECT_FALSE( hero.MayStillMove( false, false ) );
    EXPECT_TRUE( hero.MayStillMove( false, true ) );

    // With a route, its first step decides.
    hero.GetPath().setPath( { Route::Step( 41, Direction::RIGHT, 1200 ) }, 42 );
    EXPECT_FALSE( hero.MayStillMove( false, true ) );
    EXPECT_TRUE( hero.MayStillMove( true, true ) );
    hero.IncreaseMovePoints( 200 );
    EXPECT_TRUE( hero.MayStillMove( false, true ) );

    // Starting a walk wakes the hero; stopping keeps it awake and stands it facing its way.
    hero.SetMove( true );
    EXPECT_FALSE( hero.Modes( Heroes::SLEEPING ) );
    EXPECT_TRUE( hero.isMoveEnabled() );
    hero.setDirection( Direction::BOTTOM );
    hero.SetMove( false );
    EXPECT_FALSE( hero.isMoveEnabled() );
    EXPECT_EQ( hero.GetSpriteIndex(), 36 );

    hero.SetModes( Heroes::TOWN_GUARDIAN );
    EXPECT_FALSE( hero.MayStillMove( true, true ) );
    EXPECT_FALSE( hero.MayCastAdventureSpells() );
    // The guardian mode is removed first, so that the missing colour alone explains the refusals
    // that follow.
    hero.ResetModes( Heroes::TOWN_GUARDIAN );
    EXPECT_TRUE( hero.MayCastAdventureSpells() );
    hero.SetColor( Color::NONE );
    EXPECT_FALSE( hero.MayStillMove( true, true ) );
    EXPECT_FALSE( hero.MayCastAdventureSpells() );
}

TEST_F( HeroTurnWorld, TheGuestAndTheGuardianAreInTheirTown )
{
    Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
    const Castle * town = world.getCastleEntrance( Maps::GetPoint( entrance ) );
    ASSERT_NE( town, nullptr );

    kit::HeroStub & guest = blueHero( entrance, 1 );
    EXPECT_EQ( guest.inCastleMutable(), town );

    // The guardian stands above the entrance and is found through the tile below it.
    kit::HeroStub & guardian = blueHero( entrance - visitsMapWidth, 2 );
    EXPECT_EQ( guardian.inCastleMutable(), nullptr );
    guardian.SetModes( Heroes::TOWN_GUARDIAN );
    EXPECT_EQ( guardian.inCastleMutable(), town );

    kit::HeroStub & outside = blueHero( 40, 4 );
    EXPECT_EQ( outside.inCastleMutable(), nullptr );
    guest.color = Color::NONE;
    EXPECT_EQ( guest.inCastleMutable(), nullptr );
}

TEST_F( HeroTurnWorld, KingdomVisitsAndMeetingsWithFellowHeroes )
{
    kit::HeroStub & hero = blueHero( 41, 3 );
    kit::HeroStub & fellow = blueHero( 43, 5 );
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    // Membership in the same kingdom is what lets the two heroes share a GLOBAL visit.
    blue.AddHeroes( &hero );
    blue.AddHeroes( &fellow );

    // A GLOBAL visit goes to the kingdom's record. The fellow hero sees it too, while this hero's
    // own list stays empty and the default query finds nothing.
    hero.SetVisited( 40, Visit::GLOBAL );
    EXPECT_TRUE( hero.getVisitedObjects().empty() );
    EXPECT_TRUE( hero.isVisited( world.GetTiles( 40 ), Visit::GLOBAL ) );
    EXPECT_TRUE( fellow.isObjectTypeVisited( MP2::OBJ_TEMPLE, Visit::GLOBAL ) );
    EXPECT_FALSE( hero.isVisited( world.GetTiles( 40 ) ) );

    hero.markHeroMeeting( 5 );
    fellow.markHeroMeeting( 3 );
    fellow.markHeroMeeting( 7 );
    // Clears the meeting on both sides, in this hero's list and in his fellow's, but leaves the
    // fellow's meeting with hero 7 alone.
    hero.unmarkHeroMeeting();
    EXPECT_FALSE( hero.hasMetWithHero( 5 ) );
    EXPECT_FALSE( fellow.hasMetWithHero( 3 ) );
    EXPECT_TRUE( fellow.hasMetWithHero( 7 ) );
}

TEST_F( HeroTurnWorld, ASpellBookThatDoesNotFitCostsNothing )
{
    kit::HeroStub & hero = blueHero( 41, 3 );
    hero.control = CONTROL_AI;
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    // With this gold the same purchase succeeds further down, so the first refusal is due to the
    // full bag and not to the price.
    blue.AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 5000 ) );
    const int32_t gold = blue.GetFunds().gold;

    for ( size_t slot = 0; slot < BagArtifacts::SLOT_COUNT; ++slot ) {
        ASSERT_TRUE( hero.PickupArtifact( Artifact( Artifact::TELESCOPE ) ) );
    }
    EXPECT_FALSE( hero.PickupArtifact( Artifact( Artifact::CRYSTAL_BALL ) ) );
    EXPECT_FALSE( hero.BuySpellBook( nullptr ) );
    EXPECT_FALSE( hero.HaveSpellBook() );
    // The room in the bag has to be settled before payment, or a failed purchase would still cost
    // gold.
    EXPECT_EQ( blue.GetFunds().gold, gold );

    // Frees room in the bag, the only change between the refused purchase and the successful one.
    hero.GetBagArtifacts().RemoveArtifact( Artifact::TELESCOPE );
    EXPECT_TRUE( hero.BuySpellBook( nullptr ) );
    EXPECT_TRUE( hero.HaveSpellBook() );
    EXPECT_EQ( blue.GetFunds().gold, gold - PaymentConditions::BuySpellBook().gold );
    // A hero with a book buys none.
    EXPECT_FALSE( hero.BuySpellBook( nullptr ) );
}
