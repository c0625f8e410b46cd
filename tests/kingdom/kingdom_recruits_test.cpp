/*
 * Follows the two hire slots of a kingdom from the first offer through refilling, surrender and
 * weekly reset, and checks the hero a map may give at its start. GetRecruits fills slots that have
 * no free hero, while GetCurrentRecruits hands them out as they are, so the tests use the second
 * to look without changing anything. The global calendar, the player flags and the colour of each
 * hero steer the results, and the fixture resets world and players afterwards.
 */
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    // A world with the pool of a new map and a human blue Sorceress player.
    class KingdomRecruitsFixture : public testing::Test
    {
    protected:
        KingdomRecruitsFixture()
        {
            Settings::Get().GetPlayers().Init( Color::BLUE );
            Players::Get( Color::BLUE )->SetRace( Race::SORCERESS );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            kit::WorldBuilder( 8, 8 ).build();
            world.SetCalendar( 1, 1, 1 );
        }

        ~KingdomRecruitsFixture() override
        {
            world.Reset();
            Settings::Get().GetPlayers().clear();
        }

        Kingdom & blue() { return world.GetKingdom( Color::BLUE ); }
    };
} // namespace

TEST_F( KingdomRecruitsFixture, FirstRefreshOffersTheKingdomsRaceThenAnyRace )
{
    const Recruits & recruits = blue().GetRecruits();
    const Heroes * first = recruits.GetHero1();
    const Heroes * second = recruits.GetHero2();
    ASSERT_NE( first, nullptr );
    ASSERT_NE( second, nullptr );
    EXPECT_EQ( first->GetRace(), Race::SORCERESS );
    EXPECT_NE( first, second );
    EXPECT_TRUE( first->Modes( Heroes::OFFERED_FOR_HIRE ) );
    EXPECT_TRUE( second->Modes( Heroes::OFFERED_FOR_HIRE ) );
}

TEST_F( KingdomRecruitsFixture, HiringOneSlotRefillsThatSlotOnly )
{
    // Called for its effect: it fills both slots, which GetCurrentRecruits below would leave
    // empty.
    blue().GetRecruits();
    const int first = blue().GetCurrentRecruits().GetID1();
    Heroes * hired = blue().GetCurrentRecruits().GetHero2();
    ASSERT_NE( hired, nullptr );
    // A colour is enough to take the hero out of the free ones, so no real hire is needed.
    hired->SetColor( Color::BLUE );

    world.SetCalendar( 9, 2, 1 );
    const Recruits & recruits = blue().GetRecruits();
    EXPECT_EQ( recruits.GetID1(), first );
    // Id 72 stands for nobody, so this rules out a slot that was emptied but not filled again.
    EXPECT_NE( recruits.GetID2(), 72 );
    EXPECT_NE( recruits.GetHero2(), hired );
    EXPECT_NE( recruits.GetID2(), first );
}

TEST_F( KingdomRecruitsFixture, WithNoFreeHeroTheSlotsOfferNobody )
{
    for ( Heroes * hero : world.GetAllHeroes() ) {
        hero->SetColor( Color::BLUE );
    }
    const Recruits & recruits = blue().GetRecruits();
    EXPECT_EQ( recruits.GetID1(), 72 );
    EXPECT_EQ( recruits.GetID2(), 72 );
    EXPECT_EQ( recruits.GetHero1(), nullptr );
}

TEST_F( KingdomRecruitsFixture, ASurrenderedHeroStaysOnOfferForItsDayAndTheNext )
{
    struct Case
    {
        uint32_t today;
        bool stays;
    };
    // Surrendered on day 14.
    const Case cases[] = { { 14, true }, { 15, true }, { 16, false }, { 21, false } };
    // The day of surrender and the next one keep the hero: 14 and 15 pass, 16 is one too late.
    for ( const Case & c : cases ) {
        Players::SetPlayerInGame( Color::BLUE, true );
        Kingdom & kingdom = blue();
        // Both slots must be empty here, so that the surrendered hero lands in the first one,
        // which is checked below.
        kingdom.GetCurrentRecruits().Reset();
        Heroes * beaten = world.GetHeroes( 11 );
        // The date has to be set before the surrender, since the slot remembers the day on which
        // it happened.
        world.SetCalendar( 14, 2, 1 );
        kingdom.appendSurrenderedHero( *beaten );
        kingdom.GetCurrentRecruits().SetHero2( world.GetHeroes( 12 ) );

        world.SetCalendar( c.today, 3, 1 );
        // The returned set names the heroes still on offer, so it has to agree with what the slots
        // hold after the reset.
        const std::set<Heroes *> offered = world.GetKingdoms().resetRecruits();
        EXPECT_EQ( kingdom.GetCurrentRecruits().GetID1(), c.stays ? 11 : 72 ) << c.today;
        EXPECT_EQ( offered.count( beaten ), c.stays ? 1U : 0U ) << c.today;
        // A hero offered the usual way goes at every new week.
        EXPECT_EQ( kingdom.GetCurrentRecruits().GetID2(), 72 ) << c.today;
    }

    // A kingdom out of the game keeps nobody.
    world.SetCalendar( 14, 2, 1 );
    // The surrender is of the same day, so only leaving the game can empty the slot.
    blue().appendSurrenderedHero( *world.GetHeroes( 11 ) );
    Players::SetPlayerInGame( Color::BLUE, false );
    EXPECT_TRUE( world.GetKingdoms().resetRecruits().empty() );
    EXPECT_EQ( blue().GetCurrentRecruits().GetID1(), 72 );
}

TEST_F( KingdomRecruitsFixture, AMapThatGivesStartingHeroesHiresOneIntoTheFirstCastle )
{
    struct Case
    {
        bool startWithHeroes;
        bool playing;
        size_t heroes;
    };
    const Case cases[] = { { true, true, 1 }, { false, true, 0 }, { true, false, 0 } };
    for ( const Case & c : cases ) {
        // On a map 10 wide these are the tiles (2, 4) and (6, 6), where the two towns are put
        // below. Building anew in each pass also drops the hero hired in the pass before.
        kit::WorldBuilder( 10, 10 ).object( 4 * 10 + 2, MP2::OBJ_CASTLE ).object( 6 * 10 + 6, MP2::OBJ_CASTLE ).build();
        Maps::FileInfo info = Settings::Get().CurrentFileInfo();
        info.startWithHeroInEachCastle = c.startWithHeroes;
        Settings::Get().SetCurrentFileInfo( info );
        Players::SetPlayerInGame( Color::BLUE, c.playing );
        world.InitKingdoms();

        // A town without a castle first: the castle is chosen all the same.
        world.GetAllCastles().AddCastle(
            std::make_unique<Castle>( Race::WIZARD, Color::BLUE, "Reedholm", norvane::Point( 2, 4 ), BUILD_TENT ) );
        world.GetAllCastles().AddCastle(
            std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", norvane::Point( 6, 6 ), BUILD_CASTLE ) );
        for ( const auto & castle : world.GetAllCastles() ) {
            blue().AddCastle( castle.get() );
        }

        world.GetKingdoms().ApplyPlayWithStartingHero();
        size_t hired = 0;
        for ( const Heroes * hero : world.GetAllHeroes() ) {
            if ( hero->GetColor() == Color::BLUE ) {
                ++hired;
                // The player is a Sorceress, so a Knight shows that the race comes from the
                // castle.
                EXPECT_EQ( hero->GetRace(), Race::KNIGHT );
                EXPECT_EQ( hero->GetCenter(), norvane::Point( 6, 6 ) );
            }
        }
        EXPECT_EQ( hired, c.heroes ) << c.startWithHeroes << c.playing;
    }
}
