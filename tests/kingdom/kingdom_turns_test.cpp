/*
 * Checks how kingdoms gain and lose across new days: income, dated map events, tribute from
 * captured windmills, and the ways a kingdom drops out of the game. Each test places towns, heroes
 * and captured objects through the fixture's helpers, moves time or calls a kingdom method
 * directly, then reads funds, colours and isPlay(). World, settings and players are global state,
 * so SetUp builds them and TearDown puts them back around every test. A town or hero has to be
 * entered both in the world and in its kingdom, which the helpers do together.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "difficulty.h"
#include "heroes.h"
#include "heroes_action.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "world.h"

namespace {
    // A 16 x 16 land world with a blue human player and a red computer player, both in
    // the game, with empty treasuries.
    class KingdomTurnsFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            kit::WorldBuilder( 16, 16 ).build();
            Settings & conf = Settings::Get();
            // Saved before the override below, because the settings outlive the fixture and
            // TearDown has to put this value back.
            _difficulty = conf.GameDifficulty();
            conf.SetGameDifficulty( Difficulty::NORMAL );
            conf.GetPlayers().Init( Color::BLUE | Color::RED );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::RED, CONTROL_AI );
            for ( const int color : { Color::BLUE, Color::RED } ) {
                Players::SetPlayerInGame( color, true );
                Kingdom & kingdom = world.GetKingdom( color );
                kingdom.SetColor( color );
                // Subtracting a kingdom's funds from themselves leaves every resource at zero, so
                // tests can compare absolute amounts.
                kingdom.OddFundsResource( kingdom.GetFunds() );
            }
        }

        void TearDown() override
        {
            Settings::Get().ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
            Settings::Get().GetPlayers().clear();
            Settings::Get().SetGameDifficulty( _difficulty );
            world.Reset();
        }

        // Before the next case of a table.
        void startOver()
        {
            // TearDown has to come first: SetUp saves the current difficulty, and running it twice
            // in a row would save NORMAL in place of the value found at the start.
            TearDown();
            SetUp();
        }

        static Castle & addTurnsTown( const int color, const norvane::Point & center, const uint32_t buildings = BUILD_CASTLE )
        {
            // The world's list takes ownership of the castle, so it is looked up again by its
            // centre, and the kingdom is handed only a pointer to it.
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, color, "Oakrest", center, buildings ) );
            Castle & town = *world.GetAllCastles().Get( center );
            world.GetKingdom( color ).AddCastle( &town );
            return town;
        }

        static Heroes & addTurnsHero( const int color, const int id, const int32_t index )
        {
            Heroes & hero = *kit::placeHero( index, id );
            hero.SetColor( color );
            world.GetKingdom( color ).AddHeroes( &hero );
            return hero;
        }

        // A windmill owned by the colour, holding that much of a resource.
        static void addWindmill( const int32_t index, const int color, const int resource, const uint32_t count )
        {
            world.GetTiles( index ).SetObject( MP2::OBJ_WINDMILL );
            world.GetTiles( index ).QuantitySetResource( resource, count );
            // The tile holds the amount and this record holds the owner; a tribute needs both.
            world.GetCapturedObjects().Set( index, MP2::OBJ_WINDMILL, color );
        }

    private:
        int _difficulty{ 0 };
    };

    EventDate turnsEvent( const uint32_t first, const uint32_t subsequent, const int colors, const bool computer, const Funds & resource )
    {
        EventDate event;
        event.first = first;
        event.subsequent = subsequent;
        event.colors = colors;
        event.computer = computer;
        event.resource = resource;
        return event;
    }
} // namespace

TEST_F( KingdomTurnsFixture, IncomeFromTheSecondDayEventsFromTheFirst )
{
    addTurnsTown( Color::BLUE, { 4, 4 } );
    // The statue adds 250 gold to the 1000 of a plain castle, which gives Red the 1250 that the
    // second day scales.
    addTurnsTown( Color::RED, { 10, 10 }, BUILD_CASTLE | BUILD_STATUE );
    world.AddEventDate( turnsEvent( 1, 0, Color::BLUE | Color::RED, true, Funds( Resource::WOOD, 5 ) ) );
    // Computer players are left out of this one by the map's author.
    world.AddEventDate( turnsEvent( 2, 0, Color::BLUE | Color::RED, false, Funds( Resource::GEMS, 3 ) ) );
    // Replaces the fixture's NORMAL, so that the computer player's income is scaled. Blue is human
    // and still gets a plain 1000 below.
    Settings::Get().SetGameDifficulty( Difficulty::HARD );

    Kingdom & blue = world.GetKingdom( Color::BLUE );
    Kingdom & red = world.GetKingdom( Color::RED );

    world.NewDay();
    // Both kingdoms own a town, yet the first day pays no income; the five wood come from the
    // event alone.
    EXPECT_EQ( blue.GetFunds().gold, 0 );
    EXPECT_EQ( blue.GetFunds().wood, 5 );
    EXPECT_EQ( red.GetFunds().wood, 5 );

    world.NewDay();
    EXPECT_EQ( blue.GetFunds().gold, 1000 );
    EXPECT_EQ( blue.GetFunds().gems, 3 );
    // 1250 gold times the hard factor 1.29, truncated; other resources are not scaled.
    EXPECT_EQ( red.GetFunds().gold, 1612 );
    // Red's colour is in the event's mask, but the event was made with computer set to false, so
    // Red gets no gems.
    EXPECT_EQ( red.GetFunds().gems, 0 );
}

TEST_F( KingdomTurnsFixture, WithoutTownsAKingdomPlaysSevenMoreDays )
{
    // The hero is what keeps Blue in the game while it has no town; with neither, it would be out
    // on its first new day.
    addTurnsHero( Color::BLUE, 3, 20 );
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    world.SetCalendar( 10, 2, 1 );

    for ( uint32_t day = 1; day <= 7; ++day ) {
        blue.ActionNewDay();
        ASSERT_TRUE( blue.isPlay() ) << day;
        // The countdown starts at 8 and drops by one a day: 7 after the first day, 1 after the
        // seventh, when the kingdom is still in play.
        EXPECT_EQ( blue.GetLostTownDays(), 8 - day );
    }

    // Winning a town back restores the whole countdown.
    Castle & town = addTurnsTown( Color::NONE, { 8, 8 } );
    blue.AddCastle( &town );
    EXPECT_EQ( blue.GetLostTownDays(), 8u );
    blue.RemoveCastle( &town );
    blue.GetCastles().clear();
    // Counts from 8 again, so these seven days leave 1. Had the earlier countdown gone on from 1,
    // the first of them would already have put Blue out.
    for ( uint32_t day = 1; day <= 7; ++day ) {
        blue.ActionNewDay();
    }
    EXPECT_TRUE( blue.isPlay() );
    // The eighth new day takes it out.
    blue.ActionNewDay();
    EXPECT_FALSE( blue.isPlay() );
    EXPECT_TRUE( blue.GetHeroes().empty() );
    EXPECT_EQ( world.GetHeroes( 3 )->GetColor(), Color::NONE );
}

TEST_F( KingdomTurnsFixture, AKingdomWithNothingIsOutOnTheFirstDay )
{
    addTurnsTown( Color::RED, { 10, 10 } );
    world.NewDay();
    // Blue has neither town nor hero, so it gets no countdown; Red's town keeps it in play on the
    // same day.
    EXPECT_FALSE( world.GetKingdom( Color::BLUE ).isPlay() );
    EXPECT_TRUE( world.GetKingdom( Color::RED ).isPlay() );
}

TEST_F( KingdomTurnsFixture, LossFreesHeroesTownsAndObjectsOnce )
{
    Castle & town = addTurnsTown( Color::BLUE, { 4, 4 } );
    addTurnsHero( Color::BLUE, 5, 40 );
    addTurnsHero( Color::BLUE, 6, 60 );
    world.GetCapturedObjects().Set( 100, MP2::OBJ_SAWMILL, Color::BLUE );
    // Red's sawmill is the control: Blue's loss must release only what carries Blue's colour.
    world.GetCapturedObjects().Set( 120, MP2::OBJ_SAWMILL, Color::RED );
    Kingdom & blue = world.GetKingdom( Color::BLUE );

    // Called directly while Blue still owns a town and two heroes, so the call itself has to let
    // go of everything.
    blue.LossPostActions();
    EXPECT_FALSE( blue.isPlay() );
    EXPECT_TRUE( blue.GetHeroes().empty() );
    EXPECT_TRUE( blue.GetCastles().empty() );
    EXPECT_EQ( town.GetColor(), Color::NONE );
    for ( const int id : { 5, 6 } ) {
        EXPECT_EQ( world.GetHeroes( id )->GetColor(), Color::NONE ) << id;
        // The heroes must also be gone from the tiles they were placed on, 40 and 60, not only
        // change colour.
        EXPECT_EQ( world.GetTiles( id == 5 ? 40 : 60 ).GetHeroes(), nullptr ) << id;
    }
    EXPECT_EQ( world.ColorCapturedObject( 100 ), Color::NONE );
    EXPECT_EQ( world.ColorCapturedObject( 120 ), Color::RED );

    // A second call on a kingdom already out changes nothing, even what it got since.
    world.GetCapturedObjects().Set( 100, MP2::OBJ_SAWMILL, Color::BLUE );
    blue.LossPostActions();
    EXPECT_EQ( world.ColorCapturedObject( 100 ), Color::BLUE );
    EXPECT_TRUE( world.GetKingdom( Color::RED ).isPlay() );
}

// Red loses something during Blue's day: with nothing left it is out of the game at once, its
// heroes free and its captured objects released, not at its next day.
TEST_F( KingdomTurnsFixture, ALossThatLeavesNothingTakesTheKingdomOutAtOnce )
{
    enum class Loss
    {
        heroBeaten,
        townTaken,
        noHeroGiven,
        noTownGiven
    };
    struct Case
    {
        const char * name;
        bool redTown;
        bool redHero;
        Loss loss;
        // The expected result: whether Red is still in the game after the loss.
        bool redInPlay;
    };
    const Case cases[] = {
        { "the last hero beaten, no town", false, true, Loss::heroBeaten, false },
        { "the last town taken, no hero", true, false, Loss::townTaken, false },
        { "a hero beaten, a town kept", true, true, Loss::heroBeaten, true },
        { "a town taken, a hero kept", true, true, Loss::townTaken, true },
        { "no hero given, nothing left", false, false, Loss::noHeroGiven, false },
        { "no town given, nothing left", false, false, Loss::noTownGiven, false },
        { "no hero given, a hero kept", false, true, Loss::noHeroGiven, true },
        { "no town given, a town kept", true, false, Loss::noTownGiven, true },
    };
    constexpr int32_t redHeroAt = 40;
    constexpr int32_t redMill = 100;
    const norvane::Point redTownAt( 10, 10 );
    // On a map 16 tiles wide, (10, 10) is index 10 * 16 + 10 = 170, so Blue's hero below starts at
    // 171, right beside the gate.
    const int32_t redGate = Maps::GetIndexFromAbsPoint( redTownAt );

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Heroes of the pool: leaving a kingdom goes by their own colour.
        const auto hire = []( const int color, const int id, const int32_t index ) {
            Heroes & hero = *world.GetHeroes( id );
            // EXPECT rather than ASSERT, because a fatal assertion can't be used in a lambda that
            // returns a value.
            EXPECT_TRUE( hero.Recruit( color, Maps::GetPoint( index ) ) );
            return &hero;
        };
        Heroes & blueHero = *hire( Color::BLUE, 3, redGate + 1 );
        Castle * redTown = c.redTown ? &addTurnsTown( Color::RED, redTownAt ) : nullptr;
        if ( redTown != nullptr ) {
            world.GetTiles( redGate ).SetObject( MP2::OBJ_CASTLE );
        }
        Heroes * redHero = c.redHero ? hire( Color::RED, 5, redHeroAt ) : nullptr;
        // Red owns this mill in every row, so its colour afterwards shows whether the kingdom's
        // objects were released.
        world.GetCapturedObjects().Set( redMill, MP2::OBJ_SAWMILL, Color::RED );
        Kingdom & red = world.GetKingdom( Color::RED );

        switch ( c.loss ) {
            case Loss::heroBeaten:
                // Stops a row that names this loss without giving Red a hero, before the null
                // pointer is used.
                ASSERT_NE( redHero, nullptr );
                redHero->SetFreeman( Heroes::FREEMAN_LOSS );
                break;
            case Loss::townTaken:
                ASSERT_NE( redTown, nullptr );
                CaptureTown( blueHero, *redTown, redGate );
                // The town taken goes to the winner, not back to nobody with the loser's other towns.
                EXPECT_EQ( redTown->GetColor(), Color::BLUE );
                EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetCastles().size(), 1u );
                break;
            case Loss::noHeroGiven:
                // Even a null hero makes the kingdom check what it has left: out with nothing,
                // still in play with a hero. The null town below works alike.
                red.RemoveHeroes( nullptr );
                break;
            case Loss::noTownGiven:
                red.RemoveCastle( nullptr );
                break;
        }

        EXPECT_EQ( red.isPlay(), c.redInPlay );
        EXPECT_EQ( world.ColorCapturedObject( redMill ), c.redInPlay ? Color::RED : Color::NONE );
        // A beaten hero is skipped, since losing it is the event under test and its colour says
        // nothing about the kingdom.
        if ( redHero != nullptr && c.loss != Loss::heroBeaten ) {
            EXPECT_EQ( redHero->GetColor(), c.redInPlay ? Color::RED : Color::NONE );
        }
        EXPECT_TRUE( world.GetKingdom( Color::BLUE ).isPlay() );
        // Rebuilds the world, so the heroes, town and mill of one row can't affect the next.
        startOver();
    }
}

TEST_F( KingdomTurnsFixture, EveryKingdomIsPaidEachTributeOnce )
{
    // Set before the new day so that captured objects pay their tribute; TearDown clears it again.
    Settings::Get().ExtSetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
    // The towns keep both kingdoms in the game, as one with nothing would be out on the first day.
    addTurnsTown( Color::BLUE, { 4, 4 } );
    addTurnsTown( Color::RED, { 10, 10 } );
    addWindmill( 30, Color::BLUE, Resource::CRYSTAL, 2 );
    addWindmill( 50, Color::RED, Resource::GEMS, 2 );
    addWindmill( 52, Color::RED, Resource::GEMS, 2 );
    addWindmill( 54, Color::RED, Resource::SULFUR, 1 );
    // The first day begins a week too, and it pays no income: only the tribute shows.
    world.NewDay();

    Kingdom & blue = world.GetKingdom( Color::BLUE );
    Kingdom & red = world.GetKingdom( Color::RED );
    // Comparing whole funds as text also catches a resource paid by mistake. Red's two gem
    // windmills add up to 2 + 2 = 4, beside 1 sulfur.
    EXPECT_EQ( blue.GetFunds().String(), Funds( 0, 0, 0, 0, 2, 0, 0 ).String() );
    EXPECT_EQ( red.GetFunds().String(), Funds( 0, 0, 0, 1, 0, 4, 0 ).String() );
    // Paying empties the windmill, so the same tribute can't be collected twice.
    EXPECT_EQ( world.GetTiles( 30 ).QuantityResourceCount().count, 0 );

    // Only the human kingdom gets an event, whose message tells it what arrived.
    const std::vector<EventDate> events = world.GetEventsDate( Color::BLUE | Color::RED );
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ( events.size(), 1u );
    EXPECT_EQ( events.front().title, "Windmill" );
    EXPECT_EQ( events.front().colors, Color::BLUE );
    EXPECT_EQ( events.front().first, 1u );
    EXPECT_EQ( events.front().resource.crystal, 2 );
}

TEST_F( KingdomTurnsFixture, TributeEventTitlesNameTheCount )
{
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    for ( const int32_t index : { 30, 32, 34 } ) {
        addWindmill( index, Color::BLUE, Resource::ORE, 1 );
    }
    // Called directly for day 15, without a new day: three windmills of 1 ore each become one
    // event of 3 ore, and the title carries their number.
    world.GetKingdoms().AddTributeEvents( world.GetCapturedObjects(), 15, MP2::OBJ_WINDMILL );
    ASSERT_EQ( world.GetEventsDate().size(), 1u );
    EXPECT_EQ( world.GetEventsDate().front().title, "3 Windmills" );
    EXPECT_EQ( world.GetEventsDate().front().resource.ore, 3 );
    // Not paid yet: the event pays on the new day.
    EXPECT_EQ( blue.GetFunds().ore, 0 );

    // Windmills that hold nothing count, but make no event.
    world.GetKingdoms().AddTributeEvents( world.GetCapturedObjects(), 22, MP2::OBJ_WINDMILL );
    // The first call emptied the windmills, so day 22 adds nothing and the one event left is that
    // of day 15.
    EXPECT_EQ( world.GetEventsDate().size(), 1u );
}
