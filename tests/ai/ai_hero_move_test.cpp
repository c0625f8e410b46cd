/*
 * Drives the computer hero's walk over a small half-fogged map and checks what the human player
 * gets to see of it. A fixture builds the world, swaps the delay clock and the visit handler for
 * recording ones, and puts the global settings back afterwards. The tests place a red hero, give
 * it a straight route, run the move to its end, then compare the hero's tile, the recorded visits
 * and the recorded screen requests. World, settings, players and the interface are shared by the
 * whole process, so loops over cases take the hero off its tile and clear what they recorded
 * before the next case.
 */
#include "ai_hero_move.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <signal.h>

#include <gtest/gtest.h>

#include "color.h"
#include "direction.h"
#include "end_signals.h"
#include "game_delays.h"
#include "heroes.h"
#include "heroes_move.h"
#include "interface_basic.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "route.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t walkWidth = 16;
    constexpr int32_t walkHeight = 5;
    constexpr int32_t walkRow = 2;
    // Blue sees the columns from here to the east edge.
    constexpr int32_t firstSeenColumn = 10;

    // Column 14 gives 2 * 16 + 14 = 46. The column is not checked: 16 would land on the first
    // column of the row below.
    int32_t walkIndex( const int32_t column )
    {
        return walkRow * walkWidth + column;
    }

    // A 16 x 5 grass map whose eastern columns (10 and on) Blue, the human player, sees; a
    // red computer hero of peasants stands in the middle row. Every delay slot has passed
    // whenever asked: the clock jumps a second on every read.
    class AIHeroMoveFixture : public ::testing::Test
    {
    protected:
        AIHeroMoveFixture()
        {
            kit::WorldBuilder( walkWidth, walkHeight ).buildWithPassability();
            setPlayers();
            // The remainder of the index is the column, so columns 10 to 15 are opened for Blue in
            // all five rows and 0 to 9 stay fogged.
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                if ( index % walkWidth >= firstSeenColumn ) {
                    world.GetTiles( index ).ClearFog( Color::BLUE );
                }
            }

            // Kept before a test sets its own speed, so that the destructor can put it back.
            _speed = Settings::Get().AIMoveSpeed();
            // The clock goes in before the delays are initialised, so that they start from this
            // clock and not from the real one.
            Game::setDelayClock( [this]() { return _now += 1000; } );
            Game::AnimateDelaysInitialize();
            // Stands in for the real visit: a step leaves the tile index in the list, and the last
            // tile of a route adds " destination". The hero gains and loses nothing by it.
            HeroMovement::SetActionHandler( [this]( Heroes &, const int32_t index, const bool isDestination ) {
                visits.push_back( std::to_string( index ) + ( isDestination ? " destination" : "" ) );
            } );
            clearScreenRequests();
        }

        ~AIHeroMoveFixture() override
        {
            // The handler and the clock both capture this fixture, so they have to be replaced
            // before it is gone; a later call would reach a dead object.
            HeroMovement::SetActionHandler( {} );
            LocalEvent::Get().setEventSource( nullptr );
            clearScreenRequests();
            Settings::Get().SetAIMoveSpeed( _speed );
            Settings::Get().SetGameType( Settings::TYPE_MENU );
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            Settings::Get().GetPlayers().clear();
            world.Reset();
        }

        // Each side is its own only friend here, so Blue's sight is shared with nobody. Also
        // called again after a case that has taken the human player away.
        static void setPlayers()
        {
            kit::setBlueHumanRedComputerPlayers();
            Players::Get( Color::BLUE )->SetFriends( Color::BLUE );
            Players::Get( Color::RED )->SetFriends( Color::RED );
        }

        static void clearScreenRequests()
        {
            Interface::Basic & basic = Interface::Basic::Get();
            // The redraw comes first, so that whatever it records itself is dropped by the
            // clearing after it.
            basic.Redraw();
            basic.clearRequests();
        }

        // The hero stays on its tile until the caller sets the tile's hero to null, which the
        // tests do at the end of a case.
        kit::HeroStub & placeRedHero( const int32_t column )
        {
            kit::HeroStub * hero = static_cast<kit::HeroStub *>( kit::placeHero( walkIndex( column ), 5 ) );
            hero->SetColor( Color::RED );
            hero->color = Color::RED;
            hero->control = CONTROL_AI;
            hero->army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            hero->setDirection( Direction::RIGHT );
            hero->SetSpriteIndex( 18 );
            hero->ResetMovePoints();
            // Added after the reset, which would otherwise discard it. The longest route in these
            // tests, 12 steps of 100 points, costs 1200, so no walk stops for want of points.
            hero->IncreaseMovePoints( 10000 );
            return *hero;
        }

        // A route along the middle row to the column, 100 points a step.
        static void setRoute( Heroes & hero, const int32_t toColumn )
        {
            std::list<Route::Step> steps;
            int32_t from = hero.GetIndex();
            const int direction = toColumn > from % walkWidth ? Direction::RIGHT : Direction::LEFT;
            // A step holds the tile it leaves, and the tile reached last becomes the destination:
            // from column 8 to 12 the steps leave 40, 41, 42 and 43 and the route ends on 44. The
            // loop stops only on an equal column, so the target must lie within 0 to 15. The
            // hero's own column gives an empty route.
            while ( from % walkWidth != toColumn ) {
                steps.emplace_back( from, direction, 100 );
                from = Maps::GetDirectionIndex( from, direction );
            }
            hero.GetPath().setPath( steps, from );
        }

        static size_t countRequests( const std::string & request )
        {
            size_t count = 0;
            // Whole strings are compared, so "Redraw 16" does not count as "Redraw 64".
            for ( const std::string & recorded : Interface::Basic::Get().requests() ) {
                count += recorded == request ? 1 : 0;
            }
            return count;
        }

        // In order of the calls: passing column 3 adds "35", ending on column 14 adds "46
        // destination".
        std::vector<std::string> visits;

    private:
        uint64_t _now{ 0 };
        int _speed{ 0 };
    };
} // namespace

TEST_F( AIHeroMoveFixture, ObserversAreTheHumanPlayersWithTheirAllies )
{
    struct Case
    {
        const char * name;
        int gameType;
        int humans;
        int expected;
    };
    const Case cases[] = {
        { "one human", Settings::TYPE_STANDARD, Color::BLUE, Color::BLUE | Color::GREEN },
        { "no human", Settings::TYPE_STANDARD, 0, 0 },
        // Outside hot-seat several human colours name no single player.
        { "two humans, standard", Settings::TYPE_STANDARD, Color::BLUE | Color::RED, 0 },
        { "two humans, hot-seat", Settings::TYPE_HOTSEAT, Color::BLUE | Color::RED, Color::BLUE | Color::GREEN | Color::RED },
        { "hot-seat, no human", Settings::TYPE_HOTSEAT, 0, 0 },
    };
    for ( const Case & c : cases ) {
        // Set up anew for each case, so that neither control nor friends carry over from the one
        // before.
        Settings::Get().GetPlayers().Init( Color::BLUE | Color::RED | Color::GREEN );
        for ( const int colour : { Color::BLUE, Color::RED, Color::GREEN } ) {
            Players::SetPlayerControl( colour, ( c.humans & colour ) != 0 ? CONTROL_HUMAN : CONTROL_AI );
            Players::Get( colour )->SetFriends( colour );
        }
        // Green is under computer control in all the cases, so it can only enter the result as
        // Blue's friend. Red has no friend but itself: two humans in hot-seat give Blue with
        // Green, plus Red.
        Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::GREEN );
        Settings::Get().SetGameType( c.gameType );

        EXPECT_EQ( AIGetAllianceColors(), c.expected ) << c.name;
    }
}

TEST_F( AIHeroMoveFixture, AMoveIsShownWhenAnObserverSeesTheHeroOrTheTilesAroundItsNextStep )
{
    struct Case
    {
        const char * name;
        int speed;
        unsigned observers;
        int32_t column;
        // -1: no route.
        int32_t toColumn;
        bool shown;
    };
    // What counts is the hero's own tile or the ring around the next one. From 8 going east the
    // ring of column 9 reaches 10, which is seen; from 6 the ring of column 7 ends at 8, still in
    // fog; from 8 going west it ends at 8 too.
    const Case cases[] = {
        { "seen tile", 5, Color::BLUE, 12, -1, true },
        { "seen tile, speed 0", 0, Color::BLUE, 12, -1, false },
        { "seen tile, no observer", 5, 0, 12, -1, false },
        { "seen tile, another observer", 5, Color::GREEN, 12, -1, false },
        // The step from 8 leads to 9, whose eastern neighbours Blue sees.
        { "fogged, stepping toward sight", 5, Color::BLUE, 8, 12, true },
        { "fogged, stepping away", 5, Color::BLUE, 8, 2, false },
        { "fogged, no route", 5, Color::BLUE, 8, -1, false },
        { "deep fog, stepping toward sight", 5, Color::BLUE, 6, 12, false },
    };
    for ( const Case & c : cases ) {
        Settings::Get().SetAIMoveSpeed( c.speed );
        Heroes & hero = placeRedHero( c.column );
        if ( c.toColumn >= 0 ) {
            setRoute( hero, c.toColumn );
        }
        EXPECT_EQ( AIHeroesShowAnimation( hero, c.observers ), c.shown ) << c.name;
        world.GetTiles( hero.GetIndex() ).SetHeroes( nullptr );
    }

    // A hero that stands nowhere on the map is never shown.
    kit::HeroStub nowhere;
    // With a drawing speed and an observer who sees part of the map, only the missing place on the
    // map is left to make the answer false.
    Settings::Get().SetAIMoveSpeed( 5 );
    EXPECT_FALSE( AIHeroesShowAnimation( nowhere, Color::BLUE ) );
}

TEST_F( AIHeroMoveFixture, OnlyTheStepsAnObserverCanSeeAreDrawn )
{
    struct Case
    {
        const char * name;
        int speed;
        bool humanWatches;
        int32_t from;
        int32_t to;
        // Speed 10 draws each shown step once.
        size_t redraws;
    };
    // On the way out, the step from 9 to 8 is not drawn, though the hero stands next to a seen
    // column: its own tile is fogged and the ring around 8 ends at 9. That makes five steps, not
    // six.
    const Case cases[] = {
        // From column 8 on the next step borders the seen columns: 8 -> 9 up to 13 -> 14.
        { "walks into sight", 10, true, 2, 14, 6 },
        // Shown while it stands on a seen column: 14 -> 13 down to 10 -> 9.
        { "walks out of sight", 10, true, 14, 2, 5 },
        { "in sight, speed 0", 0, true, 2, 14, 0 },
        { "in sight, no human player", 10, false, 2, 14, 0 },
    };
    for ( const Case & c : cases ) {
        Settings::Get().SetAIMoveSpeed( c.speed );
        // With both sides under computer control there is no observer, so even a walk across seen
        // tiles must stay undrawn.
        if ( !c.humanWatches ) {
            Settings::Get().GetPlayers().Init( Color::BLUE | Color::RED );
            Players::SetPlayerControl( Color::BLUE, CONTROL_AI );
            Players::SetPlayerControl( Color::RED, CONTROL_AI );
        }
        visits.clear();
        Heroes & hero = placeRedHero( c.from );
        setRoute( hero, c.to );

        AI::HeroesMove( hero );

        EXPECT_EQ( hero.GetIndex(), walkIndex( c.to ) ) << c.name;
        EXPECT_FALSE( hero.isMoveEnabled() ) << c.name;
        EXPECT_TRUE( hero.GetPath().empty() ) << c.name;
        // A visit is recorded for each step whether it is drawn or not: 12 for the walks between
        // columns 2 and 14, in both directions.
        EXPECT_EQ( visits.size(), static_cast<size_t>( c.to > c.from ? c.to - c.from : c.from - c.to ) ) << c.name;
        EXPECT_EQ( visits.back(), std::to_string( walkIndex( c.to ) ) + " destination" ) << c.name;

        EXPECT_EQ( countRequests( "Redraw 64" ), c.redraws ) << c.name;
        // Equal to the count above, so the walk asked for nothing besides these redraws.
        EXPECT_EQ( Interface::Basic::Get().requests().size(), c.redraws ) << c.name;
        if ( c.redraws == 0 ) {
            // A redraw may also be left pending without being recorded as a request; an unseen
            // walk must not do that either.
            EXPECT_EQ( Interface::Basic::Get().GetRedrawMask(), 0 ) << c.name;
        }

        world.GetTiles( hero.GetIndex() ).SetHeroes( nullptr );
        // Brings the human Blue back after a case that removed him; the next case relies on it.
        setPlayers();
        clearScreenRequests();
    }
}

TEST_F( AIHeroMoveFixture, AWatchedWalkSlidesTheViewFrameByFrameAndEndsOnItsDestination )
{
    for ( const int speed : { 1, 5, 9 } ) {
        Settings::Get().SetAIMoveSpeed( speed );
        Game::UpdateGameSpeed();
        visits.clear();
        // Columns 11 to 14 are all seen, so each of the three steps is shown.
        Heroes & hero = placeRedHero( 11 );
        setRoute( hero, 14 );

        AI::HeroesMove( hero );

        const std::string name = "speed " + std::to_string( speed );
        EXPECT_EQ( hero.GetIndex(), walkIndex( 14 ) ) << name;
        EXPECT_FALSE( hero.isMoveEnabled() ) << name;
        EXPECT_EQ( visits.size(), 3u ) << name;
        // Every step slides the view in frames of at most 4 pixels of its 32.
        const std::vector<std::string> & requests = Interface::Basic::Get().requests();
        EXPECT_EQ( countRequests( "Redraw 64" ), requests.size() ) << name;
        // At 4 pixels a frame, 32 pixels take 8 frames, so three steps need at least 24. Smaller
        // frames only raise the number, hence a lower bound.
        EXPECT_GE( requests.size(), 3u * 32 / 4 ) << name;

        world.GetTiles( hero.GetIndex() ).SetHeroes( nullptr );
        clearScreenRequests();
    }
}

TEST_F( AIHeroMoveFixture, AnUnwatchedWalkNeitherWaitsForItsDelayNorAsksForAnything )
{
    // A clock that never moves: a walk that waited for a delay would never end.
    Game::setDelayClock( []() { return uint64_t{ 0 }; } );
    // The delays start at 0 and the clock then stays at 1, so a longer delay never runs out.
    Game::AnimateDelaysInitialize();
    Game::setDelayClock( []() { return uint64_t{ 1 }; } );

    for ( const int speed : { 0, 5, 10 } ) {
        Settings::Get().SetAIMoveSpeed( speed );
        // Walking west, away from Blue's sight.
        Heroes & hero = placeRedHero( 8 );
        setRoute( hero, 1 );
        AI::HeroesMove( hero );
        EXPECT_EQ( hero.GetIndex(), walkIndex( 1 ) ) << "speed " << speed;
        EXPECT_TRUE( Interface::Basic::Get().requests().empty() ) << "speed " << speed;
        EXPECT_EQ( Interface::Basic::Get().GetRedrawMask(), 0 ) << "speed " << speed;
        world.GetTiles( hero.GetIndex() ).SetHeroes( nullptr );
    }

    Interface::StatusWindow & status = Interface::Basic::Get().GetStatusWindow();
    // At speed 0 the progress value is still stored, but the screen is not asked to show it.
    Settings::Get().SetAIMoveSpeed( 0 );
    status.RedrawTurnProgress( 3 );
    EXPECT_EQ( status.GetTurnProgress(), 3u );
    EXPECT_TRUE( Interface::Basic::Get().requests().empty() );
    EXPECT_EQ( Interface::Basic::Get().GetRedrawMask(), 0 );

    Settings::Get().SetAIMoveSpeed( 4 );
    status.RedrawTurnProgress( 4 );
    // The whole list can be compared because the check before found it empty.
    EXPECT_EQ( Interface::Basic::Get().requests(), ( std::vector<std::string>{ "StatusWindow::RedrawTurnProgress 4", "Redraw 16" } ) );
}

TEST_F( AIHeroMoveFixture, ARouteEndingOnTheHerosOwnTileOnlyActsOnAnActionObjectThere )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType under;
        bool withStep;
        std::vector<std::string> visits;
    };
    // The own tile is 2 * 16 + 4 = 36, so the one expected visit reads "36 destination". It takes
    // both an action object under the hero and a step in the route; an empty route visits nothing
    // even on the campfire.
    const Case cases[] = {
        { "action object", MP2::OBJ_CAMPFIRE, true, { std::to_string( walkIndex( 4 ) ) + " destination" } },
        { "no action object", MP2::OBJ_NONE, true, {} },
        { "no steps at all", MP2::OBJ_CAMPFIRE, false, {} },
    };
    for ( const Case & c : cases ) {
        visits.clear();
        Heroes & hero = placeRedHero( 4 );
        hero.SetMapsObject( c.under );
        std::list<Route::Step> steps;
        if ( c.withStep ) {
            // A step without direction or cost, whose route ends where the hero already stands.
            // The hero acts on its own tile and does not move.
            steps.emplace_back( hero.GetIndex(), Direction::UNKNOWN, 0 );
        }
        hero.GetPath().setPath( steps, hero.GetIndex() );

        AI::HeroesMove( hero );

        EXPECT_EQ( visits, c.visits ) << c.name;
        EXPECT_EQ( hero.GetIndex(), walkIndex( 4 ) ) << c.name;
        EXPECT_FALSE( hero.isMoveEnabled() ) << c.name;
        world.GetTiles( hero.GetIndex() ).SetHeroes( nullptr );
    }
}

// The computer's turn is the same whatever the player asks meanwhile: the hero walks its whole route, and a closed
// window, kept as the game keeps it in the computer's turn, and a signal are left waiting for the player's next turn.
TEST_F( AIHeroMoveFixture, ACloseOrASignalDuringTheWalkChangesNothingOfItAndWaitsForThePlayer )
{
    Settings::Get().SetAIMoveSpeed( 10 );
    // Must exist before the signal is raised, as SIGINT by default ends the process.
    const norvane::EndSignals watch;
    const KeepCloseScope inAGame( true );
    for ( const bool signalled : { false, true } ) {
        SCOPED_TRACE( signalled ? "signal" : "close" );
        kit::OneClose quit;
        // Just one of the two interruptions is present in a pass: the close comes from the event
        // source, the signal from raise.
        LocalEvent::Get().setEventSource( signalled ? nullptr : &quit );
        if ( signalled ) {
            ASSERT_EQ( raise( SIGINT ), 0 );
        }
        Heroes & hero = placeRedHero( 2 );
        setRoute( hero, 6 );

        AI::HeroesMove( hero );
        EXPECT_EQ( hero.GetIndex(), walkIndex( 6 ) );
        // Each pass checks both marks, so a close must not pass for a signal, nor the other way
        // round. The second pass also shows that taking the close in the first left none behind.
        EXPECT_EQ( LocalEvent::Get().takeKeptClose(), !signalled );
        EXPECT_EQ( norvane::endSignalPending(), signalled );

        // The source lives only for this pass, so the pointer to it is withdrawn before it goes
        // out of scope.
        LocalEvent::Get().setEventSource( nullptr );
        // A signal still pending would otherwise reach the tests that run later in this process.
        norvane::forgetEndSignal();
        world.GetTiles( hero.GetIndex() ).SetHeroes( nullptr );
    }
}
