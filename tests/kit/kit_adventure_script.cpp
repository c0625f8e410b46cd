/*
 * Turns named steps into queued functions that produce SDL events, and plays them back through the
 * program's event polling. Names are checked when a step is added, but screen positions and key
 * bindings are looked up only when the step's turn comes. A poll takes the next step only after
 * the earlier events are used up, and a waiting step stays at the front until its condition holds.
 * A separate helper sets up the two players such a script plays with.
 */
#include "kit_adventure_script.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "color.h"
#include "game_hotkeys.h"
#include "interface_basic.h"
#include "interface_buttons.h"
#include "maps.h"
#include "players.h"
#include "settings.h"

namespace kit {
    namespace {
        // Tile positions are taken as a tile's top left corner, so half of this, 16 pixels, is
        // added to reach the middle.
        constexpr int32_t tilePixels = 32;

        // The position in this array is the button's number in the panel, so the order must follow
        // the panel's. Every place needs a name, because a place left out would hold a null
        // pointer that play() joins to a string.
        constexpr std::array<const char *, Interface::ButtonsArea::BUTTON_COUNT> buttonNames{ "next-hero",       "continue-movement",
                                                                                              "kingdom-summary", "cast-spell",
                                                                                              "end-turn",        "adventure-options",
                                                                                              "file-options",    "system-options" };

        // The event of a hotkey name, -1 for none.
        int eventOfName( const std::string & name )
        {
            // The last event is included in the search. Events without a name are passed over, and
            // the match is exact, including upper and lower case.
            for ( int id = 0; id <= Game::EVENT_LAST; ++id ) {
                const char * eventName = Game::EventsName( id );
                if ( eventName != nullptr && name == eventName ) {
                    return id;
                }
            }
            return -1;
        }

        // The number after the prefix, false when the text is not the prefix and a whole number.
        bool parseIndex( const std::string & step, const std::string & prefix, int32_t & index )
        {
            // A text no longer than the prefix is refused here, so the digits below are never
            // empty.
            if ( step.size() <= prefix.size() || step.compare( 0, prefix.size(), prefix ) != 0 ) {
                return false;
            }
            const std::string digits = step.substr( prefix.size() );
            // Signs and spaces are refused too. Nine digits give at most 999999999, which fits in
            // 32 bits, so the conversion cannot overflow; "click tile 37" gives 37.
            if ( digits.find_first_not_of( "0123456789" ) != std::string::npos || digits.size() > 9 ) {
                return false;
            }
            index = static_cast<int32_t>( std::strtol( digits.c_str(), nullptr, 10 ) );
            return true;
        }
    } // namespace

    norvane::Point adventureButtonPoint( const int button )
    {
        const norvane::Rect & area = Interface::Basic::Get().GetButtonsArea().buttonArea( button );
        return { area.x + area.width / 2, area.y + area.height / 2 };
    }

    norvane::Point adventureTilePoint( const int32_t tileIndex )
    {
        const norvane::Point tile = Interface::Basic::Get().getGameArea().GetRelativeTilePosition( Maps::GetPoint( tileIndex ) );
        return { tile.x + tilePixels / 2, tile.y + tilePixels / 2 };
    }

    std::vector<SDL_Event> hotKeyPress( const int event )
    {
        const int32_t key = Game::HotKeyCode( event );
        return { keyDown( key ), keyUp( key ) };
    }

    std::vector<SDL_Event> leftClickAt( const norvane::Point & point )
    {
        // The mouse moves first, so the pointer is already at the spot when the button goes down.
        return { mouseMotion( point.x, point.y ), mouseDown( SDL_BUTTON_LEFT, point.x, point.y ),
                 mouseUp( SDL_BUTTON_LEFT, point.x, point.y ) };
    }

    AdventureScript::AdventureScript()
    {
        LocalEvent::Get().setEventSource( this );
    }

    AdventureScript::~AdventureScript()
    {
        // Runs before the members are destroyed, so no poll can reach a script whose queues are
        // gone. It leaves no source at all rather than restoring an earlier one.
        LocalEvent::Get().setEventSource( nullptr );
    }

    void AdventureScript::add( std::function<std::vector<SDL_Event>()> step )
    {
        // The empty second field is what marks a step of a single poll; poll() tells the two kinds
        // apart by it.
        _steps.push_back( { std::move( step ), {}, {} } );
    }

    void AdventureScript::waitUntil( std::function<bool()> done, std::function<std::vector<SDL_Event>()> meanwhile )
    {
        _steps.push_back( { {}, std::move( done ), std::move( meanwhile ) } );
    }

    void AdventureScript::addEvents( std::vector<SDL_Event> events )
    {
        // The function owns the events and returns a copy of them. Unlike the steps that aim at a
        // tile or button, these are fixed from the moment they are added.
        add( [events = std::move( events )]() { return events; } );
    }

    bool AdventureScript::play( const std::string & step )
    {
        for ( size_t button = 0; button < buttonNames.size(); ++button ) {
            if ( step == std::string( "click the " ) + buttonNames[button] + " button" ) {
                // Only the button's number is captured; its place on the screen is asked for when
                // the step is played.
                add( [button]() { return leftClickAt( adventureButtonPoint( static_cast<int>( button ) ) ); } );
                return true;
            }
        }

        int32_t index = -1;
        if ( parseIndex( step, "click tile ", index ) ) {
            add( [index]() { return leftClickAt( adventureTilePoint( index ) ); } );
            return true;
        }
        // Prefixes are compared from the start of the text, so "right-click tile 5" cannot be
        // taken for "click tile 5".
        if ( parseIndex( step, "right-click tile ", index ) ) {
            add( [index]() {
                const norvane::Point at = adventureTilePoint( index );
                return std::vector<SDL_Event>{ mouseMotion( at.x, at.y ), mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ),
                                               mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) };
            } );
            return true;
        }
        if ( parseIndex( step, "point at tile ", index ) ) {
            add( [index]() {
                const norvane::Point at = adventureTilePoint( index );
                return std::vector<SDL_Event>{ mouseMotion( at.x, at.y ) };
            } );
            return true;
        }

        const std::string press = "press ";
        if ( step.compare( 0, press.size(), press ) == 0 ) {
            const int event = eventOfName( step.substr( press.size() ) );
            // An unknown event name is reported at once and queues nothing, so a misspelt step
            // shows up where it is added, not during play.
            if ( event < 0 ) {
                return false;
            }
            add( [event]() { return hotKeyPress( event ); } );
            return true;
        }
        if ( step == "answer YES" || step == "answer NO" ) {
            const int event = step == "answer YES" ? Game::EVENT_DEFAULT_READY : Game::EVENT_DEFAULT_EXIT;
            add( [event]() { return hotKeyPress( event ); } );
            return true;
        }
        if ( step == "close the window" ) {
            addEvents( { quitEvent() } );
            return true;
        }
        if ( step == "wait" ) {
            // An empty list still counts as a step and uses up one poll, which lets the screen go
            // round once without input.
            addEvents( {} );
            return true;
        }
        return false;
    }

    bool AdventureScript::poll( SDL_Event & event )
    {
        // The step is laid out only now, against the screen as it stands for this poll.
        if ( _events.finished() && !_steps.empty() ) {
            // A reference into the queue, valid only until the step is popped; neither branch uses
            // it after that.
            Step & front = _steps.front();
            if ( front.done ) {
                if ( front.done() ) {
                    _steps.pop_front();
                    _events.addPoll( {} );
                }
                else {
                    // The step is not popped, so its condition is asked again at the next turn. A
                    // condition that never holds keeps every later step waiting.
                    _events.addPoll( front.meanwhile ? front.meanwhile() : std::vector<SDL_Event>() );
                }
            }
            else {
                // The function is moved out first because popping destroys the step that holds it.
                // It then runs with the step already off the queue, so stepsLeft() no longer
                // counts it.
                const std::function<std::vector<SDL_Event>()> step = std::move( front.events );
                _steps.pop_front();
                _events.addPoll( step() );
            }
        }
        return _events.poll( event );
    }
} // namespace kit

// Init comes first with both colours joined as flags, since the calls after it work on those
// players. With false, Blue's in-game state is left as Init made it, but Blue is still the current
// colour.
void kit::setBlueHumanAgainstRedComputer( const bool blueInGame )
{
    Players & players = Settings::Get().GetPlayers();
    players.Init( Color::BLUE | Color::RED );
    Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
    Players::Get( Color::RED )->SetControl( CONTROL_AI );
    if ( blueInGame ) {
        Players::SetPlayerInGame( Color::BLUE, true );
    }
    players.setCurrentColor( Color::BLUE );
}
