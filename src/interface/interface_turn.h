// One human player's turn on the adventure screen, split into its three stages so that
// each can be driven and measured on its own: the turn start (focus, messages, the
// day-start autosave and the game-over check), the passes of the input loop (one input
// poll each, then keys, edge scrolling, the panel under the mouse, the walking hero, the
// map scroll and animation, and the redraw) and the turn end (lost-town messages, the
// route hidden, the end-of-turn autosave). Interface::Basic::HumanTurn runs them in order.
//
// The hotkeys of the turn are a plain table in the order they are tested: when the hotkey
// file binds one key to several events the first row wins.
//
// A HumanTurnLoop holds only the state of one turn; the screen, the world and the delay
// table are shared. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "game_mode.h"
#include "math_base.h"

class Heroes;
class Kingdom;

namespace Interface {
    class Basic;

    struct TurnHotKey
    {
        // The hotkey event id.
        int event;
        // The command; commands without a result of their own answer 0.
        norvane::GameMode ( *command )( Basic & basic );
        // Whether the command's answer becomes the turn's result.
        bool resultTaken;
    };

    // The messages of a turn: the turn dialogs unless a test listens instead.
    struct TurnMessages
    {
        std::function<void()> newWeek;
        std::function<void()> eventDay;
        std::function<void()> lostTownsWarning;
        std::function<void( int color, std::string text )> players;

        static TurnMessages dialogs();
    };

    constexpr size_t turnHotKeyCount = 36;
    using TurnHotKeys = std::array<TurnHotKey, turnHotKeyCount>;

    // The hotkeys of the human turn in the order they are tested.
    const TurnHotKeys & humanTurnHotKeys();

    class HumanTurnLoop
    {
    public:
        // The turn of the kingdom of the current player. `hotKeys` must outlive the loop.
        HumanTurnLoop( Basic & basic, Kingdom & kingdom, TurnMessages messages = TurnMessages::dialogs(),
                       const TurnHotKeys & hotKeys = humanTurnHotKeys() );
        HumanTurnLoop( const HumanTurnLoop & ) = delete;
        HumanTurnLoop & operator=( const HumanTurnLoop & ) = delete;

        // The turn start; 0 when the loop is to run, else the game mode that ends the turn at once.
        norvane::GameMode start( bool isLoadedGame );

        // One pass of the loop: 0 while the turn goes on.
        norvane::GameMode pass();

        // The turn end for the loop's last result: returns the result, after the end-of-turn work when it is 22.
        norvane::GameMode end( norvane::GameMode result );

        // Whether the window has the mouse, which edge scrolling needs: the window system's answer unless a test or
        // a fuzz target answers instead (a window without a window system never has the mouse).
        void setMouseFocusQuery( std::function<bool()> query ) { _hasMouseFocus = std::move( query ); }

        // What the last pass saw, for tests: the event of the hotkey that ran (-1 for none) and whether a key or click
        // asked the walking hero to stop.
        int lastHotKey() const { return _lastHotKey; }
        bool isHeroMoving() const { return _heroMoving; }
        bool isStopRequested() const { return _stopHero; }
        int32_t edgeScrollCount() const { return _edgeScrollCount; }

    private:
        // Each answers the pass's result so far; a result other than 0 ends the pass.
        norvane::GameMode handleKeys();
        void handleEdgeScroll();
        norvane::GameMode handleMouse();
        void moveHero();
        void tileStep( Heroes & hero );
        void shiftStep( Heroes & hero );

        void releaseButtons();

        Basic & _basic;
        Kingdom & _kingdom;
        TurnMessages _messages;
        std::function<bool()> _hasMouseFocus;
        const TurnHotKeys & _hotKeys;

        norvane::GameMode _result{ norvane::GAME_NONE };
        bool _heroMoving{ false };
        bool _stopHero{ false };
        bool _buttonsTouched{ false };
        int32_t _frameCount{ 0 };
        int _animationSprite{ 0 };
        norvane::Point _animationOffset;
        int32_t _edgeScrollCount{ 0 };
        int _lastHotKey{ -1 };
    };
} // namespace Interface
