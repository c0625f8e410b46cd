/*
 * Drives heroes over a small generated map and checks how they turn, walk, stop, visit objects,
 * fade and sound. A fixture builds the global world, puts one hero on it and installs an action
 * handler that stores the visits movement reports. A typical walking test then lays a route, calls
 * Move until it is done or movement is switched off, and compares tile, points, sprite and visits.
 * The world, action handler, delay clock and audio listener are global, so callbacks that refer to
 * local data have to be taken out again before that data goes away.
 */
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "ai.h"
#include "castle.h"
#include "color.h"
#include "direction.h"
#include "game_delays.h"
#include "ground.h"
#include "heroes.h"
#include "heroes_move.h"
#include "interface_basic.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "m82.h"
#include "maps.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "route.h"
#include "settings.h"
#include "world.h"

namespace {
    // Used for width and height alike, so the tile below an index is 8 further on and the tile
    // above is 8 back. The literal indices in the tests depend on this: 20 is above 28 and 36 is
    // below it.
    constexpr int32_t moveMapWidth = 8;
    // (3, 3) on the 8 x 8 map.
    constexpr int32_t moveHeroIndex = 27;

    // Holds the two arguments the action handler gets besides the hero. Comparing whole vectors of
    // these checks the number and order of visits as well as their targets.
    struct RecordedVisit
    {
        int32_t index;
        bool isDestination;

        bool operator==( const RecordedVisit & other ) const { return index == other.index && isDestination == other.isDestination; }
    };

    // An explored 8 x 8 grass map with a blue hero of peasants facing right on (3, 3);
    // every visit movement hands on is recorded.
    class HeroesMoveFixture : public ::testing::Test
    {
    protected:
        HeroesMoveFixture() { makeWorld( {} ); }

        // The map again with the extra objects, the hero back on its tile.
        void makeWorld( const std::function<void( kit::WorldBuilder & )> & extra )
        {
            // The extra objects go into the builder before the build call, so they are part of the
            // world from the start. An empty function, as the constructor passes, means plain
            // ground.
            kit::WorldBuilder builder( moveMapWidth, moveMapWidth );
            if ( extra ) {
                extra( builder );
            }
            builder.buildWithPassability();
            for ( int32_t i = 0; i < world.getSize(); ++i ) {
                world.GetTiles( i ).ClearFog( Color::ALL );
            }
            // The hero is placed afresh on each rebuild and the member is overwritten, so tests go
            // through the member after makeWorld instead of holding on to an older pointer.
            hero = static_cast<kit::HeroStub *>( kit::placeHero( moveHeroIndex, 5 ) );
            hero->SetColor( Color::BLUE );
            hero->color = Color::BLUE;
            hero->army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            hero->setDirection( Direction::RIGHT );
            // Frame 18 is the standing frame for facing right. The walking rows are nine frames
            // long and begin at 0 for up, 9 for the upper diagonals, 18 for left and right, 27 for
            // the lower diagonals and 36 for down.
            hero->SetSpriteIndex( 18 );
            // Enough for ten steps at the 100 points that setRoute charges, so running out only
            // matters in a test that lowers the amount.
            setMovePoints( 1000 );

            // The handler only notes the visit and changes nothing in the world, so what a test
            // sees afterwards is the work of movement itself. Rebuilding the world also puts this
            // handler back after a test has installed its own.
            HeroMovement::SetActionHandler( [this]( Heroes &, const int32_t index, const bool isDestination ) {
                visits.push_back( { index, isDestination } );
            } );
        }

        ~HeroesMoveFixture() override
        {
            // The installed handler captures this fixture, so it must not outlive it. The recorded
            // computer visits and the world are global too and would otherwise leak into the next
            // test.
            HeroMovement::SetActionHandler( {} );
            AI::ClearHeroesActionCalls();
            world.Reset();
        }

        // A delay clock 40 ms further on every read that records each new alpha of the
        // hero's fade: a fade redraws, then reads the clock.
        Game::DelayClock recordFadeOnClock( std::vector<int> & alphas, uint64_t & now ) const
        {
            // The clock keeps references to the caller's vector and time, so both must live until
            // the clock is replaced. Repeated values are dropped: reads that see 255, 255, 247
            // leave 255, 247 in the list, however often a wait polls the clock.
            return [this, &alphas, &now]() {
                const int alpha = hero->getAlphaValue();
                if ( alphas.empty() || alphas.back() != alpha ) {
                    alphas.push_back( alpha );
                }
                // Time moves only when it is read, so a loop waiting for a delay reaches its end
                // without real waiting.
                now += 40;
                return now;
            };
        }

        void setMovePoints( const uint32_t points )
        {
            // The increase adds to what is there, so the reset has to come first for the hero to
            // end up with exactly the requested points.
            hero->ResetMovePoints();
            hero->IncreaseMovePoints( points );
        }

        // A route of steps from the hero's tile in the directions, 100 points each.
        void setRoute( const std::vector<int> & directions )
        {
            std::list<Route::Step> steps;
            // Each step begins where the previous one ended. Right, right, lower right from 27
            // gives steps starting at 27, 28 and 29, and leaves 38 as the destination handed to
            // the path. Nothing checks the map's edge here, so the directions must stay on the
            // map.
            int32_t from = hero->GetIndex();
            for ( const int direction : directions ) {
                steps.emplace_back( from, direction, 100 );
                from = Maps::GetDirectionIndex( from, direction );
            }
            hero->GetPath().setPath( steps, from );
            hero->SetMove( true );
        }

        // Points at the hero placed by the latest makeWorld. The fixture never deletes it.
        kit::HeroStub * hero{ nullptr };
        // Grows over the whole test and is not emptied by makeWorld, so tests that loop over cases
        // and compare visits clear it themselves.
        std::vector<RecordedVisit> visits;
    };

    TEST_F( HeroesMoveFixture, TurningShowsTheTableFramesThenStandsInTheNewDirection )
    {
        struct Case
        {
            int from;
            int to;
            // The sprite after each AngleStep call. The last entry is the standing frame of the
            // new facing, for example 45, 46 and then 9 when going from up to upper right.
            std::vector<int> frames;
        };
        // A wider turn passes through the facings in between. Right to up shows 48, 47 and the
        // upper right standing frame 9, then 46, 45 and the upward standing frame 0.
        const Case cases[] = {
            { Direction::BOTTOM, Direction::BOTTOM_RIGHT, { 53, 52, 51, 27 } },
            { Direction::BOTTOM, Direction::BOTTOM_LEFT, { 52, 51, 27 } },
            { Direction::TOP, Direction::TOP_RIGHT, { 45, 46, 9 } },
            { Direction::TOP_RIGHT, Direction::TOP, { 46, 45, 0 } },
            { Direction::RIGHT, Direction::TOP, { 48, 47, 9, 46, 45, 0 } },
            // A facing none of the eight (a damaged saved game) cannot be turned from: the
            // hero faces the step at once instead of turning on the spot for ever.
            { Direction::CENTER, Direction::BOTTOM_RIGHT, { 27 } },
        };
        // A route changed in the middle of a step: the hero turns from the walking frame
        // instead of waiting forever for a standing one.
        hero->setDirection( Direction::RIGHT );
        // Frame 23 lies inside the walking row that starts at 18, so the hero is caught between
        // two tiles. The first turning frame toward the top has to follow at once.
        hero->SetSpriteIndex( 23 );
        hero->AngleStep( Direction::TOP );
        EXPECT_EQ( hero->GetSpriteIndex(), 48 );

        // A frame past the turning frames (a damaged saved game) starts the turn afresh
        // rather than count upwards for ever.
        hero->setDirection( Direction::TOP );
        hero->SetSpriteIndex( 60 );
        std::vector<int> fromPastTheFrames;
        // The limit of 20 turns an endless turn into a failed comparison instead of a hanging
        // test.
        while ( hero->GetDirection() != Direction::TOP_RIGHT && fromPastTheFrames.size() < 20 ) {
            hero->AngleStep( Direction::TOP_RIGHT );
            fromPastTheFrames.push_back( hero->GetSpriteIndex() );
        }
        EXPECT_EQ( fromPastTheFrames, ( std::vector<int>{ 45, 46, 9 } ) );

        for ( const Case & c : cases ) {
            hero->setDirection( c.from );
            // Starts each case on the standing frame of its facing. The final 9 belongs to the
            // upper right and also serves the centre case, which has no row of its own.
            hero->SetSpriteIndex(
                c.from == Direction::TOP ? 0 : ( c.from == Direction::RIGHT ? 18 : ( c.from == Direction::BOTTOM ? 36 : 9 ) ) );
            std::vector<int> frames;
            while ( hero->GetDirection() != c.to && frames.size() < 20 ) {
                hero->AngleStep( c.to );
                frames.push_back( hero->GetSpriteIndex() );
            }
            EXPECT_EQ( frames, c.frames ) << c.from << " -> " << c.to;
        }
    }

    TEST_F( HeroesMoveFixture, FastModeDoesAWholeStepPerCallAndVisitsOnlyAtTheEnd )
    {
        setRoute( { Direction::RIGHT, Direction::RIGHT, Direction::BOTTOM_RIGHT } );
        // Two tiles right, one row down and one more right: 27 + 2 + 8 + 1 = 38.
        const int32_t destination = moveHeroIndex + 2 + moveMapWidth + 1;

        EXPECT_TRUE( hero->Move( true ) );
        EXPECT_EQ( hero->GetIndex(), moveHeroIndex + 1 );
        EXPECT_TRUE( hero->isMoveEnabled() );
        EXPECT_TRUE( hero->Move( true ) );
        EXPECT_TRUE( hero->Move( true ) );

        EXPECT_EQ( hero->GetIndex(), destination );
        EXPECT_EQ( world.GetTiles( destination ).GetHeroes(), hero );
        EXPECT_EQ( world.GetTiles( moveHeroIndex ).GetHeroes(), nullptr );
        // Three steps at 100 points each are taken from the 1000.
        EXPECT_EQ( hero->GetMovePoints(), 700u );
        EXPECT_FALSE( hero->isMoveEnabled() );
        EXPECT_TRUE( hero->GetPath().empty() );
        EXPECT_EQ( hero->GetDirection(), Direction::BOTTOM_RIGHT );
        EXPECT_EQ( hero->GetSpriteIndex(), 27 ) << "stops on the standing frame";

        // Tiles crossed on the way are reported too, but with the flag false. Only the tile where
        // the route ends carries true.
        const std::vector<RecordedVisit> expected = { { moveHeroIndex + 1, false }, { moveHeroIndex + 2, false }, { destination, true } };
        EXPECT_EQ( visits, expected );

        EXPECT_FALSE( hero->Move( true ) ) << "nothing left to walk";
    }

    TEST_F( HeroesMoveFixture, AnimatedStepTakesNineTicksAndWalksOnWithoutAStandingFrame )
    {
        setRoute( { Direction::RIGHT, Direction::RIGHT } );

        std::vector<int> frames;
        int ticks = 0;
        // Move returns false while the step is still under way, and the call that completes it
        // ends the loop uncounted. That is why one tick is added afterwards: eight frames from 19
        // to 26 plus the arriving call make nine.
        while ( !hero->Move( false ) && ticks < 50 ) {
            ++ticks;
            frames.push_back( hero->GetSpriteIndex() );
        }
        ++ticks;
        EXPECT_EQ( ticks, 9 );
        EXPECT_EQ( frames, ( std::vector<int>{ 19, 20, 21, 22, 23, 24, 25, 26 } ) );
        EXPECT_EQ( hero->GetIndex(), moveHeroIndex + 1 );
        // With more route ahead the sprite goes straight to 19 and skips the standing frame 18, so
        // the walk does not stutter at the tile border.
        EXPECT_EQ( hero->GetSpriteIndex(), 19 ) << "the next tile starts at the walking frame";

        const std::pair<int, int> still = hero->MovementDirection();
        EXPECT_EQ( still, std::make_pair( 0, 0 ) ) << "frame 1 keeps the picture on its tile";

        // Counting starts at one here to include the arriving call. Frames 20 to 26 take seven
        // calls, and the eighth reaches the tile.
        ticks = 1;
        while ( !hero->Move( false ) && ticks < 50 ) {
            ++ticks;
        }
        EXPECT_EQ( ticks, 8 ) << "frame 0 was skipped";
        EXPECT_EQ( hero->GetIndex(), moveHeroIndex + 2 );
        EXPECT_EQ( hero->GetSpriteIndex(), 18 );
        EXPECT_FALSE( hero->isMoveEnabled() );
        EXPECT_EQ( hero->GetMovePoints(), 800u );
    }

    TEST_F( HeroesMoveFixture, AnimatedAndFastWalksEndAlike )
    {
        setRoute( { Direction::TOP, Direction::TOP_LEFT, Direction::LEFT } );
        int calls = 0;
        while ( hero->isMoveEnabled() && calls < 200 ) {
            hero->Move( false );
            ++calls;
        }
        const int32_t animatedIndex = hero->GetIndex();
        const uint32_t animatedPoints = hero->GetMovePoints();
        const std::vector<RecordedVisit> animatedVisits = visits;

        // The tile and the hero each record where the hero is, so a move by hand must clear the
        // old tile, change the index and then set the new tile. Otherwise two tiles would claim
        // the same hero.
        world.GetTiles( animatedIndex ).SetHeroes( nullptr );
        hero->SetIndex( moveHeroIndex );
        world.GetTiles( moveHeroIndex ).SetHeroes( hero );
        // The sprite needs no reset, because the first walk ended facing left on frame 18 and
        // right uses the same row.
        hero->setDirection( Direction::RIGHT );
        setMovePoints( 1000 );
        visits.clear();
        setRoute( { Direction::TOP, Direction::TOP_LEFT, Direction::LEFT } );
        // The counter runs on from the animated walk, which used at most 200 calls, so the fast
        // walk has at least 200 left before the guard ends it.
        while ( hero->isMoveEnabled() && calls < 400 ) {
            hero->Move( true );
            ++calls;
        }

        EXPECT_EQ( hero->GetIndex(), animatedIndex );
        EXPECT_EQ( hero->GetMovePoints(), animatedPoints );
        EXPECT_EQ( visits, animatedVisits );
        EXPECT_EQ( hero->GetSpriteIndex(), 18 );
    }

    // A route that does not lead from the hero to a neighbour on the map must stop the hero
    // where it stands, in both modes.
    TEST_F( HeroesMoveFixture, ABrokenRouteStopsTheHeroWhereItStands )
    {
        struct Case
        {
            const char * name;
            int32_t heroIndex;
            // The tile the step claims to start from. It differs from the hero's tile only in the
            // case of a route planned elsewhere.
            int32_t stepFrom;
            int direction;
            int facing;
        };
        // A step that is no compass direction could never be turned to: the hero would turn
        // on the spot for ever.
        const Case cases[] = {
            { "off the top edge", 2, 2, Direction::TOP, Direction::TOP },
            { "off the left edge", moveMapWidth * 3, moveMapWidth * 3, Direction::LEFT, Direction::LEFT },
            { "off the bottom-right corner", moveMapWidth * moveMapWidth - 1, moveMapWidth * moveMapWidth - 1, Direction::BOTTOM_RIGHT,
              Direction::BOTTOM_RIGHT },
            { "planned from another tile", moveHeroIndex, moveHeroIndex + 1, Direction::RIGHT, Direction::RIGHT },
            { "a step to the centre", moveHeroIndex, moveHeroIndex, Direction::CENTER, Direction::RIGHT },
            { "two directions at once", moveHeroIndex, moveHeroIndex, Direction::RIGHT | Direction::BOTTOM, Direction::RIGHT },
        };
        for ( const bool fast : { true, false } ) {
            for ( const Case & c : cases ) {
                // Each run moves the one hero by hand, so the old tile is released before the new
                // one takes it. The invariant check at the end of the run covers this bookkeeping
                // as well.
                world.GetTiles( hero->GetIndex() ).SetHeroes( nullptr );
                hero->SetIndex( c.heroIndex );
                world.GetTiles( c.heroIndex ).SetHeroes( hero );
                hero->setDirection( c.facing );
                hero->SetSpriteIndex( 0 );
                std::list<Route::Step> steps;
                steps.emplace_back( c.stepFrom, c.direction, 100 );
                hero->GetPath().setPath( steps, steps.back().GetIndex() );
                hero->SetMove( true );
                setMovePoints( 1000 );

                // A hero that kept turning would use up the 20 ticks with movement still enabled,
                // and the check after the loop would fail.
                for ( int tick = 0; tick < 20 && hero->isMoveEnabled(); ++tick ) {
                    EXPECT_FALSE( hero->Move( fast ) ) << c.name;
                }
                EXPECT_EQ( hero->GetIndex(), c.heroIndex ) << c.name;
                EXPECT_FALSE( hero->isMoveEnabled() ) << c.name;
                EXPECT_TRUE( hero->GetPath().empty() ) << c.name;
                // A refused step costs nothing, so the full 1000 points must remain.
                EXPECT_EQ( hero->GetMovePoints(), 1000u ) << c.name;
                EXPECT_TRUE( kit::checkWorldInvariants().empty() ) << c.name;
            }
        }
        // The list is never cleared between the runs, so this one check covers the six cases in
        // both modes.
        EXPECT_TRUE( visits.empty() );
    }

    TEST_F( HeroesMoveFixture, PixelMovementFollowsTheFacingOnlyOnMovingFrames )
    {
        struct Case
        {
            int direction;
            int frame;
            std::pair<int, int> expected;
        };
        // Within a row of nine, the first two frames keep the picture still and frames 2 to 8
        // shift it by one pixel. For the upper right, 17 is 9 + 8 and moves, while 10 is 9 + 1 and
        // does not. The last two cases use frames outside the facing's row, which give no shift.
        const Case cases[] = {
            { Direction::TOP, 2, { 0, -1 } },          { Direction::TOP, 8, { 0, -1 } },        { Direction::TOP, 1, { 0, 0 } },
            { Direction::TOP_LEFT, 11, { -1, -1 } },   { Direction::TOP_RIGHT, 17, { 1, -1 } }, { Direction::TOP_RIGHT, 10, { 0, 0 } },
            { Direction::LEFT, 20, { -1, 0 } },        { Direction::RIGHT, 26, { 1, 0 } },      { Direction::BOTTOM_LEFT, 29, { -1, 1 } },
            { Direction::BOTTOM_RIGHT, 35, { 1, 1 } }, { Direction::BOTTOM, 38, { 0, 1 } },     { Direction::BOTTOM, 44, { 0, 1 } },
            { Direction::BOTTOM, 26, { 0, 0 } },       { Direction::RIGHT, 47, { 0, 0 } },
        };
        // A route has to exist or the shift is zero for every frame. It leads up while the cases
        // face all ways, which shows that the facing decides the shift and not the route.
        setRoute( { Direction::TOP } );
        for ( const Case & c : cases ) {
            hero->setDirection( c.direction );
            hero->SetSpriteIndex( c.frame );
            EXPECT_EQ( hero->MovementDirection(), c.expected ) << c.direction << " frame " << c.frame;
        }

        hero->GetPath().Reset();
        hero->setDirection( Direction::TOP );
        // With a route this frame would shift the hero up, so the zero comes from the missing
        // route alone.
        hero->SetSpriteIndex( 4 );
        EXPECT_EQ( hero->MovementDirection(), std::make_pair( 0, 0 ) ) << "no route";
    }

    TEST_F( HeroesMoveFixture, WalkingRowIsForcedOnlyOutsideTheRow )
    {
        // The downward row runs from 36 to 44. Frame 40 is inside it and must survive, so a walk
        // under way does not jump back. Frame 50 is outside and falls back to the standing frame
        // 36.
        setRoute( { Direction::BOTTOM } );
        hero->setDirection( Direction::BOTTOM );
        hero->SetSpriteIndex( 40 );
        hero->SetValidDirectionSprite();
        EXPECT_EQ( hero->GetSpriteIndex(), 40 );
        hero->SetSpriteIndex( 50 );
        hero->SetValidDirectionSprite();
        EXPECT_EQ( hero->GetSpriteIndex(), 36 );
    }

    TEST_F( HeroesMoveFixture, AStoppedStandingHeroDoesNotMoveButAMidStepHeroFinishes )
    {
        setRoute( { Direction::RIGHT } );
        // Movement is switched off while the hero stands on frame 18, so the call must leave it on
        // its tile.
        hero->SetMove( false );
        EXPECT_FALSE( hero->Move( false ) );
        EXPECT_EQ( hero->GetIndex(), moveHeroIndex );

        // Frame 23 is halfway through a step. Movement is still off, yet the step has to be
        // completed, as a hero cannot be left between two tiles.
        hero->SetSpriteIndex( 23 );
        int ticks = 0;
        while ( !hero->Move( false ) && ticks < 20 ) {
            ++ticks;
        }
        EXPECT_EQ( hero->GetIndex(), moveHeroIndex + 1 );
    }

    TEST_F( HeroesMoveFixture, ArrivalClearsVisionsAndTellsOnlyTheGuardsAndEvents )
    {
        setRoute( { Direction::RIGHT } );
        // The mode is set before the walk, so it is the arrival that has to remove it.
        hero->SetModes( Heroes::VISIONS_CAST );
        hero->Move( true );
        EXPECT_FALSE( hero->Modes( Heroes::VISIONS_CAST ) );
        // No guard and no event: the only visit is the destination's own.
        const std::vector<RecordedVisit> expected = { { moveHeroIndex + 1, true } };
        EXPECT_EQ( visits, expected );
    }

    TEST_F( HeroesMoveFixture, GuardsAttackOnArrivalTheDestinationFirstAndAFreedHeroGetsNoVisit )
    {
        struct Case
        {
            const char * name;
            // Tiles that get a monster. With 20 and 29 the destination 29 is attacked, flagged
            // true though the hero stands on 28, and 20 is passed over. With 20 and 36 neither is
            // the destination, so the lower one in the list is taken.
            std::vector<int32_t> monsters;
            bool heroLoses;
            std::vector<RecordedVisit> expected;
        };
        // The hero walks 27 -> 28 toward 29; 20 and 36 guard 28 from above and below.
        const Case cases[] = {
            { "the destination is a guard", { 20, 29 }, false, { { 29, true }, { 28, false } } },
            { "otherwise the first guard", { 20, 36 }, false, { { 20, true }, { 28, false } } },
            { "a freed hero", { 20, 36 }, true, { { 20, true } } },
        };
        for ( const Case & c : cases ) {
            makeWorld( [&c]( kit::WorldBuilder & b ) {
                for ( const int32_t monster : c.monsters ) {
                    b.object( monster, MP2::OBJ_MONSTER );
                }
            } );
            visits.clear();
            const bool heroLoses = c.heroLoses;
            // Installed after makeWorld, which sets the plain recording handler and would
            // overwrite this one.
            HeroMovement::SetActionHandler( [this, heroLoses]( Heroes & visitor, const int32_t index, const bool isDestination ) {
                visits.push_back( { index, isDestination } );
                if ( heroLoses ) {
                    // Dropping the colour stands for a lost battle. The hero no longer belongs to
                    // a player, so the visit to its own tile 28, which the other cases expect,
                    // must not follow.
                    visitor.SetColor( Color::NONE );
                }
            } );
            std::list<Route::Step> steps;
            steps.emplace_back( moveHeroIndex, Direction::RIGHT, 100 );
            steps.emplace_back( moveHeroIndex + 1, Direction::RIGHT, 100 );
            hero->GetPath().setPath( steps, moveHeroIndex + 2 );
            hero->SetMove( true );

            hero->Move( true );
            EXPECT_EQ( visits, c.expected ) << c.name;
            EXPECT_EQ( hero->GetIndex(), moveHeroIndex + 1 ) << c.name;
            EXPECT_FALSE( hero->isMoveEnabled() ) << c.name;
            EXPECT_FALSE( hero->GetPath().isShow() ) << c.name;
        }
    }

    // A map event on a tile crossed mid-route runs and stops the hero only for a colour it
    // fires for; the hero otherwise walks on to its destination.
    TEST_F( HeroesMoveFixture, AnEventOnTheWayStopsTheHeroOnlyWhenItFiresForItsColour )
    {
        struct Case
        {
            const char * name;
            // The tile is marked as an event tile in every case. Only when this is true does an
            // event object lie behind the mark, so the last case checks that the mark alone stops
            // nobody.
            bool eventObject;
            int colors;
            int32_t finalIndex;
            // An event that fires adds a second visit to tile 28 and the hero never reaches 29.
            // Otherwise 28 is reported once in passing and 29 as the destination.
            std::vector<RecordedVisit> expected;
        };
        constexpr int32_t eventTile = moveHeroIndex + 1;
        constexpr int32_t destination = moveHeroIndex + 2;
        const Case cases[] = {
            { "an event for the hero's colour", true, Color::BLUE | Color::RED, eventTile, { { eventTile, false }, { eventTile, false } } },
            { "an event for another colour", true, Color::RED, destination, { { eventTile, false }, { destination, true } } },
            { "an event tile without its event", false, Color::BLUE, destination, { { eventTile, false }, { destination, true } } },
        };
        for ( const bool fast : { true, false } ) {
            for ( const Case & c : cases ) {
                makeWorld( []( kit::WorldBuilder & b ) { b.object( eventTile, MP2::OBJ_EVENT ); } );
                if ( c.eventObject ) {
                    auto event = std::make_unique<MapEvent>();
                    // The event is filled in before it is moved into the world's objects, because
                    // the local pointer is empty after that.
                    event->SetIndex( eventTile );
                    event->SetUID( static_cast<uint32_t>( eventTile ) );
                    event->colors = c.colors;
                    world.GetMapObjects().add( std::move( event ) );
                }
                visits.clear();
                setRoute( { Direction::RIGHT, Direction::RIGHT } );
                // Forty ticks leave room to spare: two animated steps take 9 + 8 calls.
                for ( int tick = 0; tick < 40 && hero->isMoveEnabled(); ++tick ) {
                    hero->Move( fast );
                }
                EXPECT_EQ( hero->GetIndex(), c.finalIndex ) << c.name << ( fast ? " fast" : " animated" );
                EXPECT_EQ( visits, c.expected ) << c.name << ( fast ? " fast" : " animated" );
                EXPECT_FALSE( hero->isMoveEnabled() ) << c.name;
            }
        }
    }

    TEST_F( HeroesMoveFixture, AStayInFrontObjectIsActedOnFromTheTileBefore )
    {
        struct Case
        {
            const char * name;
            MP2::MapObjectType object;
            bool heroStandsThere;
            int32_t finalIndex;
        };
        // A hero standing on the tile is what the tile shows, whatever lies under it.
        const Case cases[] = {
            { "a treasure chest", MP2::OBJ_TREASURE_CHEST, false, moveHeroIndex + 1 },
            { "open ground is stepped on", MP2::OBJ_NONE, false, moveHeroIndex + 2 },
            { "a hero on open ground", MP2::OBJ_NONE, true, moveHeroIndex + 1 },
            { "a hero on a gazebo", MP2::OBJ_GAZEBO, true, moveHeroIndex + 1 },
        };
        for ( const bool fast : { true, false } ) {
            for ( const Case & c : cases ) {
                makeWorld( [&c]( kit::WorldBuilder & b ) {
                    if ( c.object != MP2::OBJ_NONE ) {
                        b.object( moveHeroIndex + 2, c.object );
                    }
                } );
                // The second hero is placed after the rebuild, since the rebuild starts the world
                // afresh.
                const Heroes * other = c.heroStandsThere ? kit::placeHero( moveHeroIndex + 2, 6 ) : nullptr;
                visits.clear();
                setRoute( { Direction::RIGHT, Direction::RIGHT } );
                for ( int tick = 0; tick < 40 && hero->isMoveEnabled(); ++tick ) {
                    hero->Move( fast );
                }
                EXPECT_EQ( hero->GetIndex(), c.finalIndex ) << c.name;
                // Two steps of 100 are paid out of 1000 even when the hero stays on the tile in
                // front.
                EXPECT_EQ( hero->GetMovePoints(), 800u ) << c.name << ": the front step is paid either way";
                ASSERT_FALSE( visits.empty() ) << c.name;
                EXPECT_EQ( visits.back().index, moveHeroIndex + 2 ) << c.name;
                EXPECT_TRUE( visits.back().isDestination ) << c.name;
                EXPECT_TRUE( hero->GetPath().empty() ) << c.name;
                if ( other != nullptr ) {
                    EXPECT_EQ( world.GetTiles( moveHeroIndex + 2 ).GetHeroes(), other ) << c.name << ": the other hero keeps its tile";
                    // Passing false asks for the object beneath the hero, so the gazebo must still
                    // be found there while the other hero stands on it.
                    EXPECT_EQ( world.GetTiles( moveHeroIndex + 2 ).GetObject( false ), c.object ) << c.name;
                }
            }
        }
    }

    // The fade's steps, seen from the animation clock: each redraw is followed by a clock read.
    TEST_F( HeroesMoveFixture, FadesStepByEightWithoutAnOffsetAndEndOpaque )
    {
        Interface::GameArea & area = Interface::Basic::Get().getGameArea();
        area.SetAreaPosition( 0, 0, 320, 320 );
        area.SetCenter( Maps::GetPoint( moveHeroIndex ) );

        std::vector<int> alphas;
        uint64_t now = 1000;
        // The clock is swapped before the delays are initialised, so that they count from the
        // artificial time and not from real time.
        Game::setDelayClock( recordFadeOnClock( alphas, now ) );
        Game::AnimateDelaysInitialize();

        hero->FadeOut( {} );
        std::vector<int> expectedOut{ 255 };
        // Going down by 8 from 255 gives 247, 239 and so on to 7. The next value would be -1, so
        // the loop stops after 31 steps, which with the opening 255 makes 32 entries.
        for ( int alpha = 247; alpha > 0; alpha -= 8 ) {
            expectedOut.push_back( alpha );
        }
        EXPECT_EQ( expectedOut.size(), 32u ) << "31 steps";
        EXPECT_EQ( alphas, expectedOut );
        // The hero is opaque again once the fade-out returns, which is also why the fade-in below
        // begins its record with 255.
        EXPECT_EQ( hero->getAlphaValue(), 255 );

        alphas.clear();
        hero->FadeIn( {} );
        std::vector<int> expectedIn{ 255 };
        // The fade-in climbs from 8 to 248 in 31 steps. The closing return to 255 happens after
        // the last clock read, so it shows in the hero's value and not in the list.
        for ( int alpha = 8; alpha <= 249; alpha += 8 ) {
            expectedIn.push_back( alpha );
        }
        EXPECT_EQ( alphas, expectedIn );
        EXPECT_EQ( hero->getAlphaValue(), 255 );

        // The clock refers to the local vector and time, so it is removed before they go out of
        // scope, and the delays are then set up again without it.
        Game::setDelayClock( {} );
        Game::AnimateDelaysInitialize();
    }

    // With an offset the step grows with its larger coordinate and the view scrolls by the
    // offset on every drawn step, fading out and fading in alike.
    TEST_F( HeroesMoveFixture, FadesWithAnOffsetStepByItsLargerCoordinateAndScrollTheView )
    {
        struct Case
        {
            norvane::Point offset;
            // Eight times the larger coordinate without its sign, and never below 8: an offset of
            // (1, -2) gives 16 and (0, 0) still gives 8.
            int step;
        };
        const Case cases[] = {
            { { 0, 0 }, 8 }, { { 2, 0 }, 16 }, { { -1, 0 }, 8 }, { { 0, -3 }, 24 }, { { 1, -2 }, 16 }, { { -3, 2 }, 24 }, { { 2, 2 }, 16 },
        };
        Interface::GameArea & area = Interface::Basic::Get().getGameArea();
        for ( const Case & c : cases ) {
            // The view is centred again for each case, so the scrolling of earlier offsets does
            // not add up.
            area.SetAreaPosition( 0, 0, 128, 128 );
            area.SetCenter( Maps::GetPoint( moveHeroIndex ) );

            std::vector<int> alphas;
            uint64_t now = 1000;
            Game::setDelayClock( recordFadeOnClock( alphas, now ) );
            Game::AnimateDelaysInitialize();

            std::vector<int> expected{ 255 };
            for ( int alpha = 255 - c.step; alpha > 0; alpha -= c.step ) {
                expected.push_back( alpha );
            }
            // The first entry is the untouched 255, so there is one step fewer than entries. A
            // step of 24 runs from 231 down to 15 in ten steps, and an offset of (0, -3) then
            // scrolls the view 30 up.
            const int outSteps = static_cast<int>( expected.size() ) - 1;
            const norvane::Point before = area.getTopLeftOffset();
            hero->FadeOut( c.offset );
            EXPECT_EQ( alphas, expected ) << c.offset.x << ", " << c.offset.y;
            EXPECT_EQ( area.getTopLeftOffset(), before + norvane::Point( c.offset.x * outSteps, c.offset.y * outSteps ) )
                << c.offset.x << ", " << c.offset.y;

            alphas.clear();
            expected.assign( 1, 255 );
            for ( int alpha = c.step; alpha <= 249; alpha += c.step ) {
                expected.push_back( alpha );
            }
            const int inSteps = static_cast<int>( expected.size() ) - 1;
            // Measured where the fade-out left the view, because the fade-in scrolls further in
            // the same direction instead of going back.
            const norvane::Point middle = area.getTopLeftOffset();
            hero->FadeIn( c.offset );
            EXPECT_EQ( alphas, expected ) << c.offset.x << ", " << c.offset.y;
            EXPECT_EQ( area.getTopLeftOffset(), middle + norvane::Point( c.offset.x * inSteps, c.offset.y * inSteps ) )
                << c.offset.x << ", " << c.offset.y;
            EXPECT_EQ( hero->getAlphaValue(), 255 );

            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
        }
    }

    TEST_F( HeroesMoveFixture, AnEnemyTownWithDefendersIsActedOnFromInFrontOthersAreEntered )
    {
        struct Case
        {
            const char * name;
            int townColor;
            // The number of pikemen put in the town. With zero the army gets no troop at all,
            // which is what lets the hero walk into an enemy town.
            uint32_t defenders;
            int32_t finalIndex;
        };
        // The town's entrance is the route's destination, two tiles east of the hero.
        const Case cases[] = {
            { "an enemy town with defenders", Color::RED, 5, moveHeroIndex + 1 },
            { "an enemy town without defenders", Color::RED, 0, moveHeroIndex + 2 },
            { "an own town with defenders", Color::BLUE, 5, moveHeroIndex + 2 },
        };
        for ( const bool fast : { true, false } ) {
            for ( const Case & c : cases ) {
                makeWorld( []( kit::WorldBuilder & b ) { b.object( moveHeroIndex + 2, MP2::OBJ_CASTLE ); } );
                const norvane::Point entrance = Maps::GetPoint( moveHeroIndex + 2 );
                world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, c.townColor, "Oakrest", entrance, BUILD_CASTLE ) );
                Castle * town = world.getCastleEntrance( entrance );
                // Stops the test here, since the town is dereferenced below.
                ASSERT_NE( town, nullptr );
                if ( c.defenders > 0 ) {
                    town->GetArmy().JoinTroop( Monster( Monster::PIKEMAN ), c.defenders, true );
                }
                visits.clear();
                setRoute( { Direction::RIGHT, Direction::RIGHT } );
                for ( int tick = 0; tick < 40 && hero->isMoveEnabled(); ++tick ) {
                    hero->Move( fast );
                }
                EXPECT_EQ( hero->GetIndex(), c.finalIndex ) << c.name << ( fast ? " fast" : " animated" );
                ASSERT_FALSE( visits.empty() ) << c.name;
                // The town is visited as the destination in all three cases, whether the hero
                // enters or acts from the tile in front, so the final tile is what tells them
                // apart.
                EXPECT_EQ( visits.back().index, moveHeroIndex + 2 ) << c.name;
                EXPECT_TRUE( visits.back().isDestination ) << c.name;
            }
        }
    }

    TEST_F( HeroesMoveFixture, AHeroThatCannotPayTheNextStepStopsStandingInBothModes )
    {
        for ( const bool fast : { true, false } ) {
            makeWorld( {} );
            // Pays for one step of 100 and leaves 50, which is too little for the second.
            setMovePoints( 150 );
            setRoute( { Direction::RIGHT, Direction::RIGHT, Direction::RIGHT } );
            int completed = 0;
            for ( int tick = 0; tick < 40 && hero->isMoveEnabled(); ++tick ) {
                // Only the call that completes a step returns true, so the sum counts tiles walked
                // in both modes. The call that finds the points too low must not count.
                completed += hero->Move( fast ) ? 1 : 0;
            }
            EXPECT_EQ( completed, 1 ) << ( fast ? "fast" : "animated" );
            EXPECT_EQ( hero->GetIndex(), moveHeroIndex + 1 );
            EXPECT_EQ( hero->GetMovePoints(), 50u );
            // The hero must not be left on 19, the frame on which a walk goes on to the next tile,
            // because no further step follows.
            EXPECT_EQ( hero->GetSpriteIndex(), 18 ) << "standing";
            EXPECT_EQ( hero->GetPath().size(), 2u ) << "the rest of the route is kept for the next day";
        }
    }

    // The walk sound starts each tile's walk once, and only a human player hears it.
    TEST_F( HeroesMoveFixture, TheWalkSoundPlaysOncePerTileForHumansOnly )
    {
        struct Case
        {
            const char * name;
            int control;
            bool fast;
            // One sound for each of the three tiles. A computer hero is silent, and so is a human
            // one in fast mode, where whole steps are taken at once.
            size_t sounds;
        };
        const Case cases[] = {
            { "a human hero walking", CONTROL_HUMAN, false, 3 },
            { "a computer hero walking", CONTROL_AI, false, 0 },
            { "a human hero at the fastest speed", CONTROL_HUMAN, true, 0 },
        };
        // Computed with the speed in the current settings, so the test holds whichever speed is
        // set. The sounds for given speeds are checked in a test of their own.
        const int grassSound = HeroMovement::WalkSound( Maps::Ground::GRASS, Settings::Get().HeroesMoveSpeed() );
        for ( const Case & c : cases ) {
            makeWorld( {} );
            hero->control = c.control;
            std::vector<int> sounds;
            // Music requests are left out because only the walk sound is counted. The listener
            // holds a reference to this case's vector and is therefore removed before the case
            // ends.
            AGG::SetAudioRequestListener( [&sounds]( const AGG::AudioRequest & request ) {
                if ( !request.music ) {
                    sounds.push_back( request.id );
                }
            } );
            setRoute( { Direction::RIGHT, Direction::RIGHT, Direction::RIGHT } );
            for ( int tick = 0; tick < 60 && hero->isMoveEnabled(); ++tick ) {
                hero->Move( c.fast );
            }
            AGG::SetAudioRequestListener( {} );

            EXPECT_EQ( hero->GetIndex(), moveHeroIndex + 3 ) << c.name;
            EXPECT_EQ( sounds, std::vector<int>( c.sounds, grassSound ) ) << c.name;
        }
    }

    TEST( HeroesMoveWalkSound, DependsOnGroundAndSpeed )
    {
        struct Case
        {
            int ground;
            int speed;
            int sound;
        };
        // The ground picks the last digit and the speed the first. Speeds 0 to 3 in these rows
        // give 0, speeds 4 to 6 give 1 and speeds from 7 up give 2, so dirt at speed 9 is 26.
        // Beach and swamp share a digit, as do desert and snow. An unknown ground, or two grounds
        // combined, has no sound.
        const Case cases[] = {
            { Maps::Ground::OCEAN, 1, M82::WSND00 },
            { Maps::Ground::GRASS, 3, M82::WSND01 },
            { Maps::Ground::WASTELAND, 4, M82::WSND12 },
            { Maps::Ground::BEACH, 6, M82::WSND13 },
            { Maps::Ground::SWAMP, 7, M82::WSND23 },
            { Maps::Ground::LAVA, 10, M82::WSND24 },
            { Maps::Ground::DESERT, 0, M82::WSND05 },
            { Maps::Ground::SNOW, 5, M82::WSND15 },
            { Maps::Ground::DIRT, 9, M82::WSND26 },
            { Maps::Ground::UNKNOWN, 5, M82::UNKNOWN },
            { Maps::Ground::GRASS | Maps::Ground::DIRT, 5, M82::UNKNOWN },
        };
        for ( const Case & c : cases ) {
            EXPECT_EQ( HeroMovement::WalkSound( c.ground, c.speed ), c.sound ) << c.ground << " at speed " << c.speed;
        }
    }

    TEST_F( HeroesMoveFixture, AComputerHeroesVisitIsRecordedAndLeavesTheTileAlone )
    {
        // The list of calls is global, so it is emptied first for the count of one to mean this
        // visit alone.
        AI::ClearHeroesActionCalls();
        const MP2::MapObjectType before = world.GetTiles( moveHeroIndex + 1 ).GetObject( false );
        AI::HeroesAction( *hero, moveHeroIndex + 1 );
        // Must hold before the first entry is read below.
        ASSERT_EQ( AI::GetHeroesActionCalls().size(), 1u );
        EXPECT_EQ( AI::GetHeroesActionCalls()[0].hero, hero );
        EXPECT_EQ( AI::GetHeroesActionCalls()[0].index, moveHeroIndex + 1 );
        EXPECT_EQ( world.GetTiles( moveHeroIndex + 1 ).GetObject( false ), before );
    }
} // namespace
