#include "interface_turn.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "direction.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_over.h"
#include "heroes.h"
#include "heroes_move.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_hero.h"
#include "kit_human_turn.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "route.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t mapSide = 32;
    // (16, 16): the middle of the map, where centring on the hero is never clamped.
    constexpr int32_t heroIndex = 16 * mapSide + 16;
    constexpr int32_t townIndex = 4 * mapSide + 4;

    // The table's rows with their commands replaced by one that notes its row and answers `fakeAnswer`.
    constexpr size_t noRow = static_cast<size_t>( -1 );
    size_t ranRow = noRow;
    norvane::GameMode fakeAnswer = norvane::GAME_NONE;

    template <size_t row>
    norvane::GameMode recordRow( Interface::Basic & /* basic */ )
    {
        ranRow = row;
        return fakeAnswer;
    }

    template <size_t... rows>
    Interface::TurnHotKeys recordingTable( std::index_sequence<rows...> /* rows */ )
    {
        const Interface::TurnHotKeys & real = Interface::humanTurnHotKeys();
        return { { { real[rows].event, recordRow<rows>, real[rows].resultTaken }... } };
    }

    const Interface::TurnHotKeys & recordingHotKeys()
    {
        static const Interface::TurnHotKeys table = recordingTable( std::make_index_sequence<Interface::turnHotKeyCount>() );
        return table;
    }

    // Blue, played by a person and the current player, owns a town on a 32 x 32 grass map at 640 x 480 in the fixed
    // layout; Red is the computer. Time moves only when a test moves it, for the delays and for every stopwatch.
    class HumanTurnTest : public ::testing::Test
    {
    protected:
        HumanTurnTest()
        {
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            kit::startHumanTurn( [this]() { return _now; } );

            Settings & settings = Settings::Get();
            settings.ExtResetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
            settings.ExtResetModes( Settings::GAME_REMEMBER_LAST_FOCUS );
            settings.SetScrollSpeed( 2 );
            setHeroSpeed( 5 );

            kit::buildExploredWorld( mapSide );
            world.SetCalendar( 1, 1, 1 );
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Town", Maps::GetPoint( townIndex ) ) );
            _town = world.getCastle( Maps::GetPoint( townIndex ) );
            kingdom().AddCastle( _town );

            kit::layOutAdventureScreen();
            // The save folder exists, as after start-up: the autosave lands there.
            kit::makeDirs( Game::GetSaveDir() );
            clearRequests();
            // The game never ends here: these tests are about the screen, not about winning.
            GameOver::Result::Get().SetCheck( [] { return norvane::GAME_NONE; } );
            ranRow = noRow;
            fakeAnswer = norvane::GAME_NONE;
        }

        ~HumanTurnTest() override
        {
            HeroMovement::SetActionHandler( {} );
            GameOver::Result::Get().SetCheck( {} );
            kit::endHumanTurn();
            Settings::Get().SetHeroesMoveSpeed( 5 );
            Game::UpdateGameSpeed();
            for ( const auto & [option, on] : { std::pair{ Settings::GAME_AUTOSAVE_BEGIN_DAY, _autosave },
                                                std::pair{ Settings::GAME_REMEMBER_LAST_FOCUS, _rememberFocus } } ) {
                on ? Settings::Get().ExtSetModes( option ) : Settings::Get().ExtResetModes( option );
            }
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }
        static Kingdom & kingdom() { return world.GetKingdom( Color::BLUE ); }

        void advance( const uint64_t milliseconds )
        {
            _now += milliseconds;
            _clock.advance( milliseconds );
        }

        static void setHeroSpeed( const int speed )
        {
            Settings::Get().SetHeroesMoveSpeed( speed );
            Game::UpdateGameSpeed();
        }

        // The turn of Blue with its messages noted, with the real hotkeys or the recording ones.
        std::unique_ptr<Interface::HumanTurnLoop> makeTurn( const bool recordingKeys = false )
        {
            Interface::TurnMessages messages;
            messages.newWeek = [this]() { _messages.emplace_back( "new week" ); };
            messages.eventDay = [this]() { _messages.emplace_back( "events" ); };
            messages.lostTownsWarning = [this]() { _messages.emplace_back( "lost towns warning" ); };
            messages.players = [this]( const int color, std::string text ) {
                _messages.push_back( std::to_string( color ) + " " + std::move( text ) );
            };
            return std::make_unique<Interface::HumanTurnLoop>( basic(), kingdom(), std::move( messages ),
                                                               recordingKeys ? recordingHotKeys() : Interface::humanTurnHotKeys() );
        }

        // A blue hero of peasants facing right on the map's middle, in focus, with a route of steps to the right.
        kit::HeroStub * addWalkingHero( const int steps )
        {
            auto * hero = static_cast<kit::HeroStub *>( kit::placeHero( heroIndex, 5 ) );
            hero->SetColor( Color::BLUE );
            hero->color = Color::BLUE;
            hero->army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            hero->setDirection( Direction::RIGHT );
            hero->SetSpriteIndex( 18 );
            hero->ResetMovePoints();
            hero->IncreaseMovePoints( 1000 );
            kingdom().AddHeroes( hero );

            std::list<Route::Step> route;
            int32_t from = heroIndex;
            for ( int i = 0; i < steps; ++i ) {
                route.emplace_back( from, Direction::RIGHT, 100 );
                from = Maps::GetDirectionIndex( from, Direction::RIGHT );
            }
            hero->GetPath().setPath( route, from );
            hero->SetMove( true );
            Players::Get( Color::BLUE )->GetFocus().Set( static_cast<Heroes *>( hero ) );
            return hero;
        }

        // One pass of the turn with this poll's input, after the time given.
        norvane::GameMode pass( Interface::HumanTurnLoop & turn, std::vector<SDL_Event> events = {}, const uint64_t after = 0 )
        {
            advance( after );
            _script.addEvents( std::move( events ) );
            return turn.pass();
        }

        static std::string autosavePath() { return Game::GetSaveDir() + "/AUTOSAVE" + Game::GetSaveFileExtension(); }

        // The screen's recorded requests and the autosave written so far are forgotten.
        static void clearRequests()
        {
            basic().clearRequests();
            std::filesystem::remove( autosavePath() );
        }

        // The autosave was written since the last clearRequests().
        static bool autosaved() { return std::filesystem::exists( autosavePath() ); }

        bool hasRequest( const std::string & line ) const
        {
            for ( const std::string & request : basic().requests() ) {
                if ( request == line ) {
                    return true;
                }
            }
            return false;
        }

        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        kit::ManualClock _clock;
        uint64_t _now{ 1000 };
        // The screen sets the pointer as the mouse moves; the next test finds the one this test found.
        const CursorRestorer _pointer;
        // The two game options the turn's tests switch, as the test found them.
        const bool _autosave{ Settings::Get().ExtModes( Settings::GAME_AUTOSAVE_BEGIN_DAY ) };
        const bool _rememberFocus{ Settings::Get().ExtModes( Settings::GAME_REMEMBER_LAST_FOCUS ) };
        kit::AdventureScript _script;
        Castle * _town{ nullptr };
        std::vector<std::string> _messages;
    };

    const char * const lostTownText =
        "%{color} player, you have lost your last town. If you do not conquer another town in next week, you will be eliminated.";
    const char * const banishedText = "%{color} player, your heroes abandon you, and you are banished from this land.";
} // namespace

TEST_F( HumanTurnTest, EveryHotKeyRowRunsOnItsKeyAndTheFirstRowOfAKeyWins )
{
    const Interface::TurnHotKeys & table = Interface::humanTurnHotKeys();
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn( true );
    fakeAnswer = norvane::GAME_NEW_STANDARD;

    size_t pressed = 0;
    for ( size_t row = 0; row < table.size(); ++row ) {
        const int key = Game::HotKeyCode( table[row].event );
        SCOPED_TRACE( Game::EventsName( table[row].event ) );
        if ( key == -1 ) {
            // Only the diagonal moves have no default key.
            EXPECT_GE( table[row].event, 48 );
            EXPECT_LE( table[row].event, 51 );
            continue;
        }
        ++pressed;
        size_t first = 0;
        while ( Game::HotKeyCode( table[first].event ) != key ) {
            ++first;
        }

        ranRow = noRow;
        const norvane::GameMode result = pass( *turn, kit::hotKeyPress( table[row].event ) );
        EXPECT_EQ( ranRow, first );
        EXPECT_EQ( turn->lastHotKey(), table[first].event );
        // A command's answer ends the pass only where the table takes it.
        EXPECT_EQ( result, table[first].resultTaken ? norvane::GAME_NEW_STANDARD : norvane::GAME_NONE );
    }
    EXPECT_EQ( pressed, table.size() - 4 );

    // A key no row is bound to runs nothing.
    ranRow = noRow;
    EXPECT_EQ( pass( *turn, { kit::keyDown( SDLK_F12 ), kit::keyUp( SDLK_F12 ) } ), norvane::GAME_NONE );
    EXPECT_EQ( ranRow, noRow );
    EXPECT_EQ( turn->lastHotKey(), -1 );
}

TEST_F( HumanTurnTest, TheTableKeepsTheCommandsResultsWhereTheyEndTheTurn )
{
    // By event: whether the command's answer becomes the result.
    const std::vector<std::pair<int, bool>> expected = {
        { 15, true },  { 21, true },  { 22, false }, { 23, false }, { 1, true },   { 25, false }, { 26, true },  { 27, true },
        { 36, false }, { 28, false }, { 29, true },  { 31, false }, { 32, false }, { 33, false }, { 56, false }, { 57, false },
        { 58, false }, { 59, false }, { 60, false }, { 24, false }, { 30, true },  { 20, false }, { 44, false }, { 45, false },
        { 46, false }, { 47, false }, { 48, false }, { 49, false }, { 50, false }, { 51, false }, { 52, false }, { 53, false },
        { 54, false }, { 55, false }, { 34, true },  { 35, false }
    };
    const Interface::TurnHotKeys & table = Interface::humanTurnHotKeys();
    ASSERT_EQ( expected.size(), table.size() );
    for ( size_t row = 0; row < table.size(); ++row ) {
        EXPECT_EQ( table[row].event, expected[row].first ) << row;
        EXPECT_EQ( table[row].resultTaken, expected[row].second ) << row;
    }
}

TEST_F( HumanTurnTest, AHotKeysResultGoesOnEndsTheTurnOrLeavesWithoutTheTurnEnd )
{
    struct Case
    {
        norvane::GameMode answer;
        norvane::GameMode passResult;
        norvane::GameMode turnResult;
        bool autosaved;
    };
    const Case cases[] = {
        { norvane::GAME_NONE, norvane::GAME_NONE, norvane::GAME_NONE, false },
        { norvane::GAME_END_TURN, norvane::GAME_END_TURN, norvane::GAME_END_TURN, true },
        { norvane::GAME_NEW_GAME, norvane::GAME_NEW_GAME, norvane::GAME_NEW_GAME, false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.answer );
        std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn( true );
        fakeAnswer = c.answer;
        clearRequests();

        const norvane::GameMode result = pass( *turn, kit::hotKeyPress( 21 ) );
        EXPECT_EQ( result, c.passResult );
        if ( result != norvane::GAME_NONE ) {
            EXPECT_EQ( turn->end( result ), c.turnResult );
        }
        EXPECT_EQ( autosaved(), c.autosaved );
    }
}

TEST_F( HumanTurnTest, WeekMessagesStartInTheSecondWeekAndComeBeforeTheEvents )
{
    struct Case
    {
        uint32_t day;
        uint32_t week;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        { 1, 1, { "events" } },
        { 7, 1, { "events" } },
        { 8, 2, { "new week", "events" } },
        { 9, 2, { "events" } },
        { 29, 5, { "new week", "events" } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( "day " + std::to_string( c.day ) );
        world.SetCalendar( c.day, c.week, ( c.week + 3 ) / 4 );
        _messages.clear();
        EXPECT_EQ( makeTurn()->start( false ), norvane::GAME_NONE );
        EXPECT_EQ( _messages, c.messages );
    }
}

TEST_F( HumanTurnTest, TheAutosaveComesAtTheTurnStartOrEndByTheOptionAndNeverAtAResumedStart )
{
    struct Case
    {
        bool beginOfDay;
        bool loaded;
        bool atStart;
        bool atEnd;
    };
    const Case cases[] = {
        { false, false, false, true },
        { true, false, true, false },
        { true, true, false, false },
        { false, true, false, true },
    };
    world.SetCalendar( 8, 2, 1 );
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::string( c.beginOfDay ? "day start" : "turn end" ) + ( c.loaded ? ", resumed" : "" ) );
        if ( c.beginOfDay ) {
            Settings::Get().ExtSetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
        }
        else {
            Settings::Get().ExtResetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
        }
        _messages.clear();
        std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();

        clearRequests();
        EXPECT_EQ( turn->start( c.loaded ), norvane::GAME_NONE );
        EXPECT_EQ( autosaved(), c.atStart );
        // A resumed turn showed its day start before it was saved.
        EXPECT_EQ( _messages.empty(), c.loaded );

        clearRequests();
        EXPECT_EQ( turn->end( norvane::GAME_END_TURN ), norvane::GAME_END_TURN );
        EXPECT_EQ( autosaved(), c.atEnd );
    }
}

TEST_F( HumanTurnTest, TheTurnStartRestoresTheFocusAndWarnsAKingdomWithoutTowns )
{
    world.SetCalendar( 3, 1, 1 );
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    basic().GetRadar().SetHide( true );
    EXPECT_EQ( turn->start( false ), norvane::GAME_NONE );
    EXPECT_FALSE( basic().GetRadar().isHidden() );
    EXPECT_TRUE( hasRequest( "ResetFocus 3" ) );
    EXPECT_TRUE( hasRequest( "Redraw 127" ) );
    EXPECT_TRUE( hasRequest( "Game::EnvironmentSoundMixer" ) );
    EXPECT_EQ( _messages, std::vector<std::string>{ "events" } );

    // With the last focus remembered a town in focus is asked for again; without towns the player is warned.
    Settings::Get().ExtSetModes( Settings::GAME_REMEMBER_LAST_FOCUS );
    kingdom().RemoveCastle( _town );
    Players::Get( Color::BLUE )->GetFocus().Set( _town );
    _messages.clear();
    clearRequests();
    EXPECT_EQ( makeTurn()->start( false ), norvane::GAME_NONE );
    EXPECT_TRUE( hasRequest( "ResetFocus 2" ) );
    EXPECT_EQ( _messages, ( std::vector<std::string>{ "events", "lost towns warning" } ) );

    // A decided game ends the turn before its loop, without the warning.
    GameOver::Result::Get().SetCheck( []() { return norvane::GAME_MAIN_MENU; } );
    _messages.clear();
    std::unique_ptr<Interface::HumanTurnLoop> decided = makeTurn();
    EXPECT_EQ( decided->start( false ), norvane::GAME_MAIN_MENU );
    EXPECT_EQ( _messages, std::vector<std::string>{ "events" } );
    clearRequests();
    EXPECT_EQ( decided->end( norvane::GAME_MAIN_MENU ), norvane::GAME_MAIN_MENU );
    EXPECT_FALSE( autosaved() );
}

TEST_F( HumanTurnTest, TheMouseInTheCornerScrollsUpAndLeftAfterTwoPeriods )
{
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    // SDL's dummy video never gives its window the mouse.
    bool hasFocus = false;
    turn->setMouseFocusQuery( [&hasFocus]() { return hasFocus; } );
    const Interface::GameArea & area = basic().getGameArea();
    const norvane::Point start = area.getTopLeftOffset();
    const uint64_t period = Game::AnimationDelayDuration( Game::DELAY_MAP_SCROLL_START );

    // Without the mouse the window does not scroll, however long the pointer rests in the corner.
    EXPECT_EQ( pass( *turn, { kit::mouseMotion( 2, 2 ) } ), norvane::GAME_NONE );
    for ( int i = 0; i < 3; ++i ) {
        EXPECT_EQ( pass( *turn, {}, period ), norvane::GAME_NONE );
        EXPECT_EQ( turn->edgeScrollCount(), 0 );
    }
    EXPECT_EQ( area.getTopLeftOffset(), start );

    // With the mouse the slot that ran out meanwhile counts the first period at once; the second has to pass in full.
    hasFocus = true;
    EXPECT_EQ( pass( *turn ), norvane::GAME_NONE );
    EXPECT_EQ( turn->edgeScrollCount(), 1 );
    EXPECT_EQ( pass( *turn, {}, period - 1 ), norvane::GAME_NONE );
    EXPECT_EQ( turn->edgeScrollCount(), 1 );
    EXPECT_EQ( area.getTopLeftOffset(), start );

    // The second period: direction 5 (up and left) with its arrow, one step of scroll speed 2 on both axes.
    EXPECT_EQ( pass( *turn, {}, 1 ), norvane::GAME_NONE );
    EXPECT_EQ( turn->edgeScrollCount(), 2 );
    EXPECT_EQ( Cursor::Get().Themes(), 0x1027 );
    EXPECT_EQ( area.getTopLeftOffset(), start - norvane::Point( 8, 8 ) );
    EXPECT_TRUE( hasRequest( "Redraw " + std::to_string( Interface::REDRAW_GAMEAREA | Interface::REDRAW_RADAR ) ) );

    // It goes on at every scroll step while the mouse stays, and never between two steps.
    EXPECT_EQ( pass( *turn, {}, 0 ), norvane::GAME_NONE );
    EXPECT_EQ( pass( *turn, {}, Game::AnimationDelayDuration( Game::DELAY_MAP_SCROLL_STEP ) ), norvane::GAME_NONE );
    EXPECT_EQ( area.getTopLeftOffset(), start - norvane::Point( 16, 16 ) );

    // Leaving the strips forgets the rest.
    EXPECT_EQ( pass( *turn, { kit::mouseMotion( 200, 200 ) }, period ), norvane::GAME_NONE );
    EXPECT_EQ( turn->edgeScrollCount(), 0 );
    EXPECT_EQ( area.getTopLeftOffset(), start - norvane::Point( 16, 16 ) );
}

TEST_F( HumanTurnTest, AWalkingHeroShowsTheWaitCursorAndStopsOnTheNextTileForAnyClickOrKey )
{
    struct Case
    {
        const char * name;
        std::vector<SDL_Event> input;
    };
    const Case cases[] = {
        // A panel gets no click while the hero walks: the end-turn button only stops it.
        { "end-turn button", kit::leftClickAt( kit::adventureButtonPoint( Interface::ButtonsArea::BUTTON_END_TURN ) ) },
        { "end-turn key", kit::hotKeyPress( 21 ) },
        { "right button", { kit::mouseDown( SDL_BUTTON_RIGHT, 300, 300 ) } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub * hero = addWalkingHero( 3 );
        std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
        const uint64_t tick = Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE );

        // The first tick starts the walk; the next pass shows the wait cursor over the whole screen.
        EXPECT_EQ( pass( *turn, {}, tick ), norvane::GAME_NONE );
        ASSERT_TRUE( turn->isHeroMoving() );
        EXPECT_EQ( pass( *turn, c.input, 0 ), norvane::GAME_NONE );
        EXPECT_EQ( Cursor::Get().Themes(), 0x1001 );
        EXPECT_TRUE( turn->isStopRequested() );
        EXPECT_EQ( turn->lastHotKey(), -1 );

        int passes = 0;
        while ( turn->isHeroMoving() && passes < 1000 ) {
            ASSERT_EQ( pass( *turn, {}, tick ), norvane::GAME_NONE );
            ++passes;
        }
        EXPECT_FALSE( turn->isHeroMoving() );
        EXPECT_EQ( hero->GetIndex(), heroIndex + 1 );
        EXPECT_FALSE( hero->isMoveEnabled() );
        EXPECT_FALSE( turn->isStopRequested() );

        kingdom().RemoveHeroes( hero );
        Players::Get( Color::BLUE )->GetFocus().Reset();
        kit::WorldBuilder( mapSide, mapSide ).buildWithPassability();
        // Without its town and its hero the kingdom left the game: the next case plays it again.
        Players::SetPlayerInGame( Color::BLUE, true );
        LocalEvent::GetClean();
    }
}

TEST_F( HumanTurnTest, AtSpeedTenTheHeroJumpsATileAPerTickAndTheViewFollows )
{
    setHeroSpeed( 10 );
    kit::HeroStub * hero = addWalkingHero( 3 );
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    const uint64_t tick = Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE );
    const Interface::GameArea & area = basic().getGameArea();

    for ( int32_t step = 1; step <= 3; ++step ) {
        SCOPED_TRACE( step );
        EXPECT_EQ( pass( *turn, {}, tick ), norvane::GAME_NONE );
        EXPECT_EQ( hero->GetIndex(), heroIndex + step );
        const norvane::Point tile = Maps::GetPoint( heroIndex + step );
        EXPECT_EQ( area.getCurrentCenterInPixels(), norvane::Point( tile.x * 32 + 16, tile.y * 32 + 16 ) );
        EXPECT_EQ( hero->GetOffset(), norvane::Point() );
    }
    EXPECT_EQ( pass( *turn, {}, tick ), norvane::GAME_NONE );
    EXPECT_FALSE( turn->isHeroMoving() );
    EXPECT_FALSE( hero->isMoveEnabled() );
}

TEST_F( HumanTurnTest, AnimatedWalkShiftsTheViewPixelByPixelAndLandsCentredOnTheTile )
{
    for ( const int speed : { 3, 6, 9 } ) {
        SCOPED_TRACE( speed );
        setHeroSpeed( speed );
        const int skip = Game::HumanHeroAnimSkip();
        kit::HeroStub * hero = addWalkingHero( 1 );
        std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
        const uint64_t tick = Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE );
        Interface::GameArea & area = basic().getGameArea();
        // As the turn's start leaves it: the view on the focused hero.
        area.SetCenter( hero->GetCenter() );

        // Until the walk starts the view stays; once it starts every tick moves the view by the step multiplier.
        int passes = 0;
        while ( !turn->isHeroMoving() && passes < 100 ) {
            pass( *turn, {}, tick );
            ++passes;
        }
        ASSERT_TRUE( turn->isHeroMoving() );
        // A shift starts with one pixel, then moves by the step multiplier at every tick.
        std::vector<int32_t> shifts;
        norvane::Point before = area.getTopLeftOffset();
        bool arrived = false;
        while ( turn->isHeroMoving() && passes < 1000 ) {
            pass( *turn, {}, tick );
            ++passes;
            const norvane::Point now = area.getTopLeftOffset();
            if ( hero->GetIndex() == heroIndex + 1 ) {
                arrived = true;
                break;
            }
            EXPECT_EQ( now.y, before.y );
            if ( now.x != before.x ) {
                shifts.push_back( now.x - before.x );
            }
            before = now;
        }
        ASSERT_FALSE( shifts.empty() );
        EXPECT_EQ( shifts.front(), 1 );
        for ( size_t i = 1; i < shifts.size(); ++i ) {
            EXPECT_EQ( shifts[i], skip ) << i;
        }
        EXPECT_TRUE( arrived );
        const norvane::Point tile = Maps::GetPoint( heroIndex + 1 );
        EXPECT_EQ( area.getCurrentCenterInPixels(), norvane::Point( tile.x * 32 + 16, tile.y * 32 + 16 ) );

        kingdom().RemoveHeroes( hero );
        Players::Get( Color::BLUE )->GetFocus().Reset();
        kit::WorldBuilder( mapSide, mapSide ).buildWithPassability();
        // Without its town and its hero the kingdom left the game: the next case plays it again.
        Players::SetPlayerInGame( Color::BLUE, true );
    }
}

TEST_F( HumanTurnTest, ABattleWonOnArrivalEndsTheTurnWithTheGameOverMode )
{
    setHeroSpeed( 10 );
    addWalkingHero( 1 );
    bool lastEnemyBeaten = false;
    // The fight on arrival, won: the hero has acted, and the enemy it beat was the last one.
    HeroMovement::SetActionHandler( [&lastEnemyBeaten]( Heroes & hero, const int32_t /* index */, const bool isDestination ) {
        if ( isDestination ) {
            hero.SetModes( Heroes::ACTED );
            lastEnemyBeaten = true;
        }
    } );
    GameOver::Result::Get().SetCheck( [&lastEnemyBeaten]() { return lastEnemyBeaten ? norvane::GAME_HIGHSCORES : norvane::GAME_NONE; } );

    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    EXPECT_EQ( turn->start( false ), norvane::GAME_NONE );
    clearRequests();
    const norvane::GameMode result = pass( *turn, {}, Game::AnimationDelayDuration( Game::DELAY_HUMAN_HERO_MOVE ) );
    EXPECT_EQ( result, norvane::GAME_HIGHSCORES );
    EXPECT_TRUE( lastEnemyBeaten );
    EXPECT_FALSE( world.GetTiles( heroIndex + 1 ).GetHeroes() == nullptr );
    // A game mode leaves without the turn end.
    EXPECT_EQ( turn->end( result ), norvane::GAME_HIGHSCORES );
    EXPECT_FALSE( autosaved() );
}

TEST_F( HumanTurnTest, AKingdomLeavingTheGameEndsTheTurnWithoutALostTownMessage )
{
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    EXPECT_EQ( pass( *turn ), norvane::GAME_NONE );

    // Its only town lost, with no hero to keep it in the game, the kingdom leaves it at once.
    kingdom().RemoveCastle( _town );
    ASSERT_FALSE( kingdom().isPlay() );
    _messages.clear();
    const norvane::GameMode result = pass( *turn );
    EXPECT_EQ( result, norvane::GAME_END_TURN );
    clearRequests();
    EXPECT_EQ( turn->end( result ), norvane::GAME_END_TURN );
    EXPECT_TRUE( _messages.empty() );
    EXPECT_TRUE( autosaved() );
    Players::SetPlayerInGame( Color::BLUE, true );
}

TEST_F( HumanTurnTest, TheTurnEndCountsDownAKingdomWithoutTowns )
{
    struct Case
    {
        // New days passed without a town.
        int days;
        const char * message;
    };
    const Case cases[] = { { 0, lostTownText }, { 3, nullptr }, { 6, nullptr }, { 7, banishedText } };
    // A hero keeps the kingdom in the game while it has no town.
    Heroes * hero = kit::placeHero( heroIndex, 5 );
    hero->SetColor( Color::BLUE );
    kingdom().AddHeroes( hero );
    kingdom().RemoveCastle( _town );
    world.SetCalendar( 2, 1, 1 );
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.days );
        kingdom().AddCastle( _town );
        kingdom().RemoveCastle( _town );
        for ( int day = 0; day < c.days; ++day ) {
            kingdom().ActionNewDay();
        }
        ASSERT_TRUE( kingdom().isPlay() );
        EXPECT_EQ( kingdom().GetLostTownDays(), 8u - static_cast<uint32_t>( c.days ) );

        _messages.clear();
        EXPECT_EQ( makeTurn()->end( norvane::GAME_END_TURN ), norvane::GAME_END_TURN );
        const std::vector<std::string> expected =
            c.message == nullptr ? std::vector<std::string>{} : std::vector<std::string>{ std::to_string( Color::BLUE ) + " " + c.message };
        EXPECT_EQ( _messages, expected );
    }
}

TEST_F( HumanTurnTest, TheTurnEndHidesTheFocusedHerosRoute )
{
    kit::HeroStub * hero = addWalkingHero( 2 );
    hero->SetMove( false );
    hero->ShowPath( true );
    basic().SetRedraw( 0 );
    EXPECT_EQ( makeTurn()->end( norvane::GAME_END_TURN ), norvane::GAME_END_TURN );
    EXPECT_FALSE( hero->GetPath().isShow() );
    EXPECT_EQ( basic().GetRedrawMask() & ( Interface::REDRAW_GAMEAREA | Interface::REDRAW_RADAR ),
               Interface::REDRAW_GAMEAREA | Interface::REDRAW_RADAR );
}

// A window closed while the game kept closes (the computer's turn, the messages that open the turn, or a battle of
// the player's own turn) is asked as soon as the player is back on the adventure screen: at the first pass, or at
// whichever pass follows the battle. The pass itself reads closes again, whatever was kept around it.
TEST_F( HumanTurnTest, AKeptCloseIsAskedAtTheNextPassOfTheTurn )
{
    const KeepCloseScope inAGame( true );
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn( true );
    LocalEvent & le = LocalEvent::Get();
    for ( const int passesBefore : { 0, 3 } ) {
        SCOPED_TRACE( passesBefore );
        for ( int i = 0; i < passesBefore; ++i ) {
            _script.play( "wait" );
            EXPECT_EQ( turn->pass(), norvane::GAME_NONE );
        }
        ASSERT_TRUE( _script.play( "close the window" ) );
        le.HandleEvents( false );
        // The question takes the refusal, which the pass would otherwise read as a hotkey; no hotkey runs.
        _script.play( "wait" );
        ASSERT_TRUE( _script.play( "answer NO" ) );
        EXPECT_EQ( turn->pass(), norvane::GAME_NONE );
        EXPECT_EQ( _script.stepsLeft(), 0U );
        EXPECT_FALSE( le.takeKeptClose() );
        EXPECT_TRUE( le.isKeepClose() );
        EXPECT_EQ( ranRow, noRow );
    }
}

// The game keeps closes around the turn, but the adventure screen reads its own: a close in the pass's poll is asked
// in that pass, and nothing is left kept for later.
TEST_F( HumanTurnTest, InAGameAPassReadsItsOwnCloseAndAsksAtOnce )
{
    const KeepCloseScope inAGame( true );
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn( true );
    ASSERT_TRUE( _script.play( "close the window" ) );
    ASSERT_TRUE( _script.play( "answer NO" ) );
    EXPECT_EQ( turn->pass(), norvane::GAME_NONE );
    EXPECT_EQ( _script.stepsLeft(), 0U );
    EXPECT_FALSE( LocalEvent::Get().takeKeptClose() );
    EXPECT_EQ( ranRow, noRow );
}

TEST_F( HumanTurnTest, TheWholeTurnEndsByTheEndTurnKey )
{
    kit::AdventureScript & script = _script;
    ASSERT_TRUE( script.play( "wait" ) );
    ASSERT_TRUE( script.play( "point at tile 40" ) );
    ASSERT_TRUE( script.play( "press end turn" ) );
    clearRequests();
    EXPECT_EQ( basic().HumanTurn( false ), norvane::GAME_END_TURN );
    EXPECT_TRUE( script.finished() );
    EXPECT_TRUE( autosaved() );
}

TEST_F( HumanTurnTest, AnIdlePassRedrawsNothingAndTheMapAnimatesAtItsPeriod )
{
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    EXPECT_EQ( pass( *turn, { kit::mouseMotion( 200, 200 ) } ), norvane::GAME_NONE );
    clearRequests();
    const uint32_t frame = Game::MapsAnimationFrame();
    const uint64_t period = Game::AnimationDelayDuration( Game::DELAY_MAP_ANIMATION );

    EXPECT_EQ( pass( *turn, {}, period - 1 ), norvane::GAME_NONE );
    EXPECT_EQ( Game::MapsAnimationFrame(), frame );
    EXPECT_TRUE( basic().requests().empty() );

    EXPECT_EQ( pass( *turn, {}, 1 ), norvane::GAME_NONE );
    EXPECT_EQ( Game::MapsAnimationFrame(), frame + 1 );
    EXPECT_EQ( basic().requests(), std::vector<std::string>{ "Redraw " + std::to_string( Interface::REDRAW_GAMEAREA ) } );
}

TEST_F( HumanTurnTest, ScriptStepsAimAtTilesWhereTheViewShowsThemWhenTheirPollComes )
{
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    const Interface::GameArea & area = basic().getGameArea();
    const int32_t tile = 15 * mapSide + 14;

    ASSERT_TRUE( _script.play( "point at tile " + std::to_string( tile ) ) );
    EXPECT_EQ( turn->pass(), norvane::GAME_NONE );
    EXPECT_EQ( area.GetValidTileIdFromPoint( LocalEvent::Get().GetMouseCursor() ), tile );

    // The step is laid out after the view moved, so it still finds the tile.
    ASSERT_TRUE( _script.play( "point at tile " + std::to_string( tile ) ) );
    basic().getGameArea().ShiftCenter( { 64, 32 } );
    EXPECT_EQ( turn->pass(), norvane::GAME_NONE );
    EXPECT_EQ( area.GetValidTileIdFromPoint( LocalEvent::Get().GetMouseCursor() ), tile );
    EXPECT_TRUE( _script.finished() );
}

TEST( AdventureScript, KnowsItsStepsAndRefusesOthers )
{
    kit::AdventureScript script;
    for ( const char * step : { "click the next-hero button", "click the end-turn button", "click the system-options button",
                                "press end turn", "press next hero", "click tile 37", "right-click tile 0", "point at tile 5", "answer YES",
                                "answer NO", "close the window", "wait" } ) {
        EXPECT_TRUE( script.play( step ) ) << step;
    }
    EXPECT_EQ( script.stepsLeft(), 12u );
    for ( const char * step :
          { "click the sleep button", "press nothing at all", "click tile", "click tile -3", "click tile 3x", "dance" } ) {
        EXPECT_FALSE( script.play( step ) ) << step;
    }
    EXPECT_EQ( script.stepsLeft(), 12u );
}

TEST_F( HumanTurnTest, AScriptsWaitHoldsBackTheNextStepsUntilItsStateComesAndGivesItsInputMeanwhile )
{
    std::unique_ptr<Interface::HumanTurnLoop> turn = makeTurn();
    int asked = 0;
    _script.waitUntil( [&asked]() { return ++asked > 2; } );
    // The waiting polls get the meanwhile input, here a step of the mouse each.
    int32_t x = 100;
    _script.waitUntil( [&x]() { return x >= 120; },
                       [&x]() {
                           x += 10;
                           return std::vector<SDL_Event>{ kit::mouseMotion( x, 100 ) };
                       } );
    ASSERT_TRUE( _script.play( "press end turn" ) );

    for ( int poll = 0; poll < 3; ++poll ) {
        EXPECT_EQ( turn->pass(), norvane::GAME_NONE ) << poll;
    }
    EXPECT_EQ( asked, 3 );
    EXPECT_EQ( _script.stepsLeft(), 2u );
    for ( int poll = 0; poll < 2; ++poll ) {
        EXPECT_EQ( turn->pass(), norvane::GAME_NONE ) << poll;
    }
    EXPECT_EQ( LocalEvent::Get().GetMouseCursor().x, 120 );
    EXPECT_EQ( _script.stepsLeft(), 2u );
    // The state has come: that poll ends the wait without input, the next one plays the key.
    EXPECT_EQ( turn->pass(), norvane::GAME_NONE );
    EXPECT_EQ( _script.stepsLeft(), 1u );
    EXPECT_EQ( turn->pass(), norvane::GAME_END_TURN );
    EXPECT_TRUE( _script.finished() );
}
