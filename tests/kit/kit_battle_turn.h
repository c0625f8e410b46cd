// A person's battle turns on the real battle screen, for tests: a screen that keeps the
// commands each human turn appended, an event source that plays a script to the turn
// loop one batch per poll and then closes the window, where on the display a cell (or
// one triangle of it) lies, and a runner that fights the battle's rounds.
//
// The screen is the game's own (Battle::BattleScreen), made for every battle shown while
// a TurnScreenInstaller lives; the record lives in the installer, so it outlasts the
// screen and the battle. A script ends with a window-close event: outside a game (the
// tests' own game type) the turn then hands the side to the computer (when the arena
// allows it) and the battle plays to its end; in a game the close waits for the adventure
// screen and the turn goes on.
//
// Only the polls made while a human turn runs (its own loop and every window opened from
// it) take the script; the animations between turns poll input too, and find nothing
// there, so the script a test wrote for the turns is never spent on how long an action
// takes to show. Once the script has run out, every poll of a turn brings Escape, a
// release of the right button and a window close, which ends any window or turn still
// waiting, so a test that forgot its closing event fails instead of hanging; a loop
// outside the turns that keeps polling far longer than any animation does gets the same.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "battle_command.h"
#include "battle_scene.h"
#include "localevent.h"
#include "math_base.h"

namespace kit {
    // One command as "TYPE p1 p2 ...", the parameters in the order the handler reads them:
    // "MOVE 3 45", "ATTACK 3 7 45 4", "SKIP 3 1", "END_TURN 3", "AUTO_BATTLE 1".
    std::string describeCommand( const Battle::Command & command );

    class TurnScreenInstaller;

    class TurnRecordingScreen : public Battle::BattleScreen
    {
    public:
        TurnRecordingScreen( Battle::Arena & arena, int32_t tileIndex, TurnScreenInstaller & installer );

        void HumanTurn( const Battle::Unit & unit, Battle::Actions & actions ) override;

        // True while HumanTurn runs, windows opened from it included.
        bool humanTurnRunning() const { return _humanTurnRunning; }

    private:
        TurnScreenInstaller & _installer;
        bool _humanTurnRunning{ false };
    };

    class TurnScreenInstaller
    {
    public:
        TurnScreenInstaller();
        TurnScreenInstaller( const TurnScreenInstaller & ) = delete;
        TurnScreenInstaller & operator=( const TurnScreenInstaller & ) = delete;
        ~TurnScreenInstaller();

        // The screen of the running battle; null when none is shown.
        static Battle::BattleScreen * screen();

        struct Turn
        {
            uint32_t unit;
            std::vector<std::string> commands;
        };
        // Every human turn, in order, with what it appended.
        std::vector<Turn> turns;
        size_t screensMade{ 0 };
    };

    // Plays its script one batch per poll of a human turn, then closes the window on every such poll (see above).
    class BattleTurnEvents : public LocalEvent::EventSource
    {
    public:
        explicit BattleTurnEvents( std::vector<std::vector<SDL_Event>> polls );
        BattleTurnEvents( const BattleTurnEvents & ) = delete;
        BattleTurnEvents & operator=( const BattleTurnEvents & ) = delete;
        ~BattleTurnEvents() override;

        bool poll( SDL_Event & event ) override;

        // Called as each poll of a human turn begins, before its batch is pushed: a test reads there what the passes
        // before did.
        std::function<void()> onPoll;

        // Polls that began after the script ran out, and those of a loop outside the turns that never stopped.
        size_t overrun() const { return _overrun; }
        // Polls of the human turns only.
        size_t polls() const { return _pollCount; }

        // Polls in a row outside the turns after which a loop there counts as waiting for input: far more than the
        // longest animation takes with the tests' delay clock.
        static constexpr size_t outsideTurnPatience = 20000;

    private:
        static void pushClosing();

        std::vector<std::vector<SDL_Event>> _script;
        size_t _next{ 0 };
        size_t _pollCount{ 0 };
        size_t _overrun{ 0 };
        size_t _outsidePolls{ 0 };
        bool _pollStarted{ false };
        bool _batchOfTurn{ false };
    };

    // A display point inside the cell: in the triangle of the direction bit when one is
    // given (the point of that triangle nearest its middle), else the cell's centre.
    norvane::Point cellPoint( const Battle::BattleScreen & screen, int32_t cell, int direction = 0 );

    // Polls for the script: the mouse moved there (one poll), a left click there (press, release), a right press and its
    // release in the next poll (a real troop window waits for the release itself; a test's answerer returns at once),
    // the window closed.
    std::vector<SDL_Event> pointAt( const norvane::Point & at );
    std::vector<std::vector<SDL_Event>> clickAt( const norvane::Point & at );
    std::vector<std::vector<SDL_Event>> rightPressAt( const norvane::Point & at );
    std::vector<SDL_Event> windowClose();

    // Fights rounds until the battle ends, at most the bound; the rounds fought.
    int fightRounds( Battle::Arena & arena, int bound = 60 );
} // namespace kit
