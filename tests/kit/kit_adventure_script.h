// A player on the adventure screen for tests: named steps ("click the next-hero button",
// "press end turn", "click tile 37", "answer YES") become the mouse and key events a
// person would make, one input poll per step. Each step computes its screen pixels from
// the adventure screen's panels when its poll comes, so a click lands where the screen
// stands at that moment, and a layout error makes the click miss.
//
// Installs itself as LocalEvent's event source for its lifetime and hands each step's
// events to a kit::ScriptedEvents as that one's next poll; once every step is played,
// polls see only what SDL itself queues. SDL's event queue must run. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "kit_events.h"
#include "localevent.h"
#include "math_base.h"

namespace kit {
    // The screen point a step aims at: the middle of a button of the buttons area (its number in the panel's order),
    // and of a map tile as the map view shows it now.
    norvane::Point adventureButtonPoint( int button );
    norvane::Point adventureTilePoint( int32_t tileIndex );

    // The players of a small adventure game: Blue played by a person, Red by the computer, Blue on its turn and, unless
    // `blueInGame` is false (a screen opened outside any turn), in the game.
    void setBlueHumanAgainstRedComputer( bool blueInGame = true );

    // A key going down and up: the key bound to a hotkey event.
    std::vector<SDL_Event> hotKeyPress( int event );
    std::vector<SDL_Event> leftClickAt( const norvane::Point & point );

    class AdventureScript : public LocalEvent::EventSource
    {
    public:
        AdventureScript();
        AdventureScript( const AdventureScript & ) = delete;
        AdventureScript & operator=( const AdventureScript & ) = delete;
        ~AdventureScript() override;

        // Adds a named step; false, adding nothing, for a name it does not know. The names:
        //   "click the <name> button"   name one of next-hero, continue-movement, kingdom-summary, cast-spell,
        //                               end-turn, adventure-options, file-options, system-options
        //   "press <event name>"        the key of the hotkey event of that name ("press end turn")
        //   "click tile <index>"        a left click on the tile; "right-click tile <index>" a right press and release
        //   "point at tile <index>"     the mouse moves there
        //   "answer YES" / "answer NO"  the keys of "default ready" and "default exit"
        //   "close the window"          the window system's quit
        //   "wait"                      a poll without input
        bool play( const std::string & step );

        // One poll's events, computed when the poll comes.
        void add( std::function<std::vector<SDL_Event>()> step );
        void addEvents( std::vector<SDL_Event> events );
        // Polls without input until `done` holds when a poll comes (the step ends on that poll, which gets no input
        // either); `meanwhile` may give a waiting poll its input instead, as a box waiting for an answer needs one.
        void waitUntil( std::function<bool()> done, std::function<std::vector<SDL_Event>()> meanwhile = {} );

        size_t stepsLeft() const { return _steps.size(); }
        bool finished() const { return _steps.empty() && _events.finished(); }

        bool poll( SDL_Event & event ) override;

    private:
        // Declared first: it installs itself, then this script takes its place.
        ScriptedEvents _events;
        struct Step
        {
            std::function<std::vector<SDL_Event>()> events;
            // Empty for a step of one poll.
            std::function<bool()> done;
            std::function<std::vector<SDL_Event>()> meanwhile;
        };

        std::deque<Step> _steps;
    };
} // namespace kit
