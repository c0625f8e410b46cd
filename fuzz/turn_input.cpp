// One human turn on the adventure screen played with random input: the bytes become one
// poll's input each (a mouse move, a left click, a right press, a wheel turn, a held or
// released left button, a key of the turn's hotkey table, the window gaining or losing
// the mouse, the window closing, or nothing). The dialogs of the rules answer with their
// cancel; boxes take what the stream gives them. Once the stream is spent the end-turn
// key and Enter take turns, so that the turn and any box still open come to an end. The
// turn must end with a game mode in the table of modes within a bounded number of passes,
// and the world must keep its invariants.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "castle.h"
#include "color.h"
#include "direction.h"
#include "fuzz_target.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_mode.h"
#include "game_over.h"
#include "heroes.h"
#include "interface_basic.h"
#include "interface_turn.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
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

namespace fuzz_turn_input {
    namespace {
        // Every poll may sleep a millisecond: runs stay short.
        constexpr size_t mostPolls = 300;
        // Passes the turn may take past the stream before it counts as hung.
        constexpr size_t sparePasses = 200;

        constexpr int32_t mapSide = 16;
        constexpr int32_t heroIndex = 8 * mapSide + 8;
        constexpr int32_t townIndex = 3 * mapSide + 3;

        enum Op : uint8_t
        {
            OP_MOVE,
            OP_CLICK,
            OP_RIGHT,
            OP_WHEEL,
            OP_HOTKEY,
            OP_FOCUS,
            OP_CLOSE,
            OP_WAIT,
            OP_LEFT_BUTTON,
            OP_COUNT
        };

        // Bytes each operation takes after its own.
        constexpr size_t opBytes[OP_COUNT] = { 2, 2, 2, 1, 1, 1, 0, 0, 3 };

        struct Stage
        {
            kit::VideoSession video;
            kit::SheetDataSet sheets{ kit::datasetBaseEntries() };
        };

        Stage * stage = nullptr;
        uint64_t delayNow = 0;
        bool windowHasMouse = true;

        // Plays one operation per poll; past the stream the end-turn key and Enter take turns.
        class TurnEvents : public LocalEvent::EventSource
        {
        public:
            explicit TurnEvents( std::vector<std::vector<SDL_Event>> polls ) : _polls( std::move( polls ) )
            {
                LocalEvent::Get().setEventSource( this );
            }

            TurnEvents( const TurnEvents & ) = delete;
            TurnEvents & operator=( const TurnEvents & ) = delete;

            ~TurnEvents() override
            {
                LocalEvent::Get().setEventSource( nullptr );
                SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
            }

            bool poll( SDL_Event & event ) override
            {
                if ( !_started ) {
                    _started = true;
                    if ( _next < _polls.size() ) {
                        const std::vector<SDL_Event> & poll = _polls[_next];
                        // The window gains or loses the mouse with its focus, which the dummy video never reports.
                        if ( !poll.empty() && poll.front().type == SDL_WINDOWEVENT ) {
                            windowHasMouse = poll.front().window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        }
                        kit::pushEvents( poll );
                    }
                    else {
                        const int hotKey = ( _next - _polls.size() ) % 2 == 0 ? 21 : Game::EVENT_DEFAULT_READY;
                        const int32_t key = Game::HotKeyCode( hotKey );
                        kit::pushEvents( { kit::keyDown( key ), kit::keyUp( key ) } );
                    }
                    ++_next;
                }
                if ( SDL_PollEvent( &event ) != 0 ) {
                    return true;
                }
                _started = false;
                return false;
            }

        private:
            std::vector<std::vector<SDL_Event>> _polls;
            size_t _next{ 0 };
            bool _started{ false };
        };

        bool prepareStage()
        {
            if ( stage == nullptr ) {
                // Headless however the fuzzer is started.
                setenv( "SDL_VIDEODRIVER", "dummy", 1 );
                setenv( "SDL_AUDIODRIVER", "dummy", 1 );
                setenv( "SDL_RENDER_DRIVER", "software", 1 );
                stage = new Stage();
            }
            if ( !stage->video.isReady() ) {
                return false;
            }
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::GetClean();
            // Time moves on a little at every reading, so every delay comes due without sleeping for it.
            Game::setDelayClock( []() { return delayNow += 7; } );
            Game::AnimateDelaysInitialize();
            return true;
        }

        // Blue, a person, owns a town and a hero in focus that starts along a short route; Red is the computer.
        void makeWorld()
        {
            Settings & settings = Settings::Get();
            settings.SetHideInterface( false );
            settings.ExtResetModes( Settings::GAME_AUTOSAVE_BEGIN_DAY );
            kit::setBlueHumanAgainstRedComputer();

            kit::WorldBuilder( mapSide, mapSide ).buildWithPassability();
            world.SetCalendar( 1, 1, 1 );
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Town", Maps::GetPoint( townIndex ) ) );
            world.GetKingdom( Color::BLUE ).AddCastle( world.getCastle( Maps::GetPoint( townIndex ) ) );

            auto * hero = static_cast<kit::HeroStub *>( kit::placeHero( heroIndex, 5 ) );
            hero->SetColor( Color::BLUE );
            hero->color = Color::BLUE;
            hero->army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            hero->setDirection( Direction::RIGHT );
            hero->SetSpriteIndex( 18 );
            hero->ResetMovePoints();
            hero->IncreaseMovePoints( 1000 );
            world.GetKingdom( Color::BLUE ).AddHeroes( hero );
            std::list<Route::Step> route{ { heroIndex, Direction::RIGHT, 100 }, { heroIndex + 1, Direction::BOTTOM, 100 } };
            hero->GetPath().setPath( route, heroIndex + 1 + mapSide );
            hero->SetMove( true );
            Players::Get( Color::BLUE )->GetFocus().Set( static_cast<Heroes *>( hero ) );

            Interface::Basic & basic = Interface::Basic::Get();
            basic.Reset();
            basic.getGameArea().generate( { 640, 480 }, false );
            basic.clearRequests();
            LocalEvent::Get().takeKeptClose();
            GameOver::Result::Get().SetCheck( {} );
        }

        norvane::Point pointOf( const uint8_t x, const uint8_t y )
        {
            const norvane::Display & display = norvane::Display::instance();
            return { x * display.width() / 256, y * display.height() / 256 };
        }

        // One poll's events for each operation of the stream.
        std::vector<std::vector<SDL_Event>> readPolls( const uint8_t * data, const size_t size )
        {
            std::vector<std::vector<SDL_Event>> polls;
            const Interface::TurnHotKeys & hotKeys = Interface::humanTurnHotKeys();
            size_t i = 0;
            while ( i < size ) {
                const Op op = static_cast<Op>( data[i] % OP_COUNT );
                ++i;
                if ( size - i < opBytes[op] ) {
                    break;
                }
                const uint8_t * args = data + i;
                i += opBytes[op];

                switch ( op ) {
                    case OP_MOVE: {
                        const norvane::Point at = pointOf( args[0], args[1] );
                        polls.push_back( { kit::mouseMotion( at.x, at.y ) } );
                        break;
                    }
                    case OP_CLICK: {
                        const norvane::Point at = pointOf( args[0], args[1] );
                        polls.push_back( { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_LEFT, at.x, at.y ),
                                           kit::mouseUp( SDL_BUTTON_LEFT, at.x, at.y ) } );
                        break;
                    }
                    case OP_RIGHT: {
                        const norvane::Point at = pointOf( args[0], args[1] );
                        polls.push_back( { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ),
                                           kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } );
                        break;
                    }
                    case OP_WHEEL:
                        polls.push_back( { kit::mouseWheel( 0, ( args[0] & 1 ) != 0 ? 1 : -1 ) } );
                        break;
                    case OP_HOTKEY: {
                        const int32_t key = Game::HotKeyCode( hotKeys[args[0] % hotKeys.size()].event );
                        if ( key != -1 ) {
                            polls.push_back( { kit::keyDown( key ), kit::keyUp( key ) } );
                        }
                        break;
                    }
                    case OP_FOCUS:
                        polls.push_back(
                            { kit::windowEvent( ( args[0] & 1 ) != 0 ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST ) } );
                        break;
                    case OP_CLOSE:
                        polls.push_back( { kit::quitEvent() } );
                        break;
                    case OP_WAIT:
                        polls.push_back( {} );
                        break;
                    case OP_LEFT_BUTTON: {
                        const norvane::Point at = pointOf( args[1], args[2] );
                        polls.push_back( { ( args[0] & 1 ) != 0 ? kit::mouseDown( SDL_BUTTON_LEFT, at.x, at.y )
                                                                : kit::mouseUp( SDL_BUTTON_LEFT, at.x, at.y ) } );
                        break;
                    }
                    case OP_COUNT:
                        break;
                }
            }
            return polls;
        }

        bool isKnownMode( const norvane::GameMode mode )
        {
            return mode >= norvane::GAME_NONE && mode <= norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD;
        }

        [[noreturn]] void fail( const std::string & what )
        {
            std::fprintf( stderr, "turn_input: %s\n", what.c_str() );
            std::abort();
        }
    } // namespace

    FuzzSeeds seeds()
    {
        return {
            // Wait for the walk, then end the turn by its key.
            { OP_WAIT, OP_WAIT, OP_WAIT, OP_WAIT, OP_HOTKEY, 1 },
            // Scroll in the corner with the mouse, click the map and the column, close the window.
            { OP_FOCUS, 1, OP_MOVE, 0, 0, OP_WAIT, OP_WAIT, OP_WAIT, OP_CLICK, 100, 100, OP_CLICK, 230, 150, OP_RIGHT, 60, 200, OP_CLOSE },
            // Hotkeys of every kind, a held button and the wheel.
            { OP_HOTKEY, 2,   OP_HOTKEY, 22, OP_HOTKEY,      30, OP_HOTKEY, 33,  OP_LEFT_BUTTON, 1,
              128,       128, OP_WHEEL,  1,  OP_LEFT_BUTTON, 0,  128,       128, OP_HOTKEY,      5 },
        };
    }

    int testOneInput( const uint8_t * data, const size_t size )
    {
        if ( !prepareStage() ) {
            return 0;
        }
        std::vector<std::vector<SDL_Event>> polls = readPolls( data, size );
        if ( polls.size() > mostPolls ) {
            return 0;
        }

        makeWorld();
        windowHasMouse = true;
        norvane::GameMode result = norvane::GAME_NONE;
        {
            const size_t pollCount = polls.size();
            TurnEvents events( std::move( polls ) );
            Interface::HumanTurnLoop turn( Interface::Basic::Get(), world.GetKingdom( Color::BLUE ) );
            turn.setMouseFocusQuery( []() { return windowHasMouse; } );
            size_t passes = 0;

            result = turn.start( false );
            while ( result == norvane::GAME_NONE ) {
                if ( passes > pollCount + sparePasses ) {
                    fail( "the turn did not end after " + std::to_string( passes ) + " passes" );
                }
                result = turn.pass();
                ++passes;
            }
            result = turn.end( result );
        }

        if ( result == norvane::GAME_NONE || !isKnownMode( result ) ) {
            fail( "the turn ended with mode " + std::to_string( result ) );
        }
        const std::vector<std::string> broken = kit::checkWorldInvariants();
        if ( !broken.empty() ) {
            fail( broken.front() );
        }

        Players::Get( Color::BLUE )->GetFocus().Reset();
        Interface::Basic::Get().clearRequests();
        world.Reset();
        return 0;
    }
} // namespace fuzz_turn_input
