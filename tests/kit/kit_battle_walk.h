// A person's battle played end to end through the game's own battle screen: the real
// screen is made for every shown battle, and a script plays each of the person's unit
// turns through the screen's input loop with pointer moves, clicks and wheel turns on
// the pixels the screen and its windows show at that moment.
//
// The walk asks of the turns, in this order and each once: the battle settings (speed
// turned to 7 with the wheel, closed with Enter) in the first turn, then a shot, a melee
// attack, a move towards the enemy, a wait and a skip, taking for each turn the first
// of those still to do that the acting unit can do now; when all are done, the next
// turn hands the battle to the computer with the auto-battle button. Input comes only
// while a person's turn runs, so that loops of animations cannot eat the script; once
// the battle has ended, every poll brings Enter and a right release (what closes the
// end-of-battle windows). A turn that finds nothing more to say closes the window after
// a bound of empty polls, so that a fault ends the battle instead of hanging the test.
//
// The computer's side, and the person's once the auto-battle is on, is played by the kit's
// policy (kit_battle_policy), which draws from no generator, so that the commands alone
// replay the battle. Every batch of commands the arena receives, from the screen or from
// the computer, is recorded in order. replayBatches() gives them
// as an unshown battle of the same seed asks for them: auto-battle toggles taken out
// (they do not enter the battle's seed) and batches left empty dropped, since an unshown
// battle already plays the person's side by computer. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "ai.h"
#include "battle_command.h"
#include "kit_battle_policy.h"
#include "localevent.h"

namespace kit {
    class BattleWalk : public LocalEvent::EventSource, public AI::Base
    {
    public:
        enum class Step
        {
            SETTINGS,
            HERO_OPTIONS,
            SHOOT,
            ATTACK,
            MOVE,
            WAIT,
            SKIP,
            AUTO_BATTLE
        };

        // Installs the screen maker, the event source and the battle opponent; all go with the object.
        BattleWalk();
        BattleWalk( const BattleWalk & ) = delete;
        BattleWalk & operator=( const BattleWalk & ) = delete;
        ~BattleWalk() override;

        // LocalEvent::EventSource
        bool poll( SDL_Event & event ) override;

        // AI::Base: the computer's turns, recorded.
        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        void resetPathfinder() override {}

        // Called by the walk's screen.
        void beginHumanTurn( Battle::Arena & arena, const Battle::Unit & unit );
        void endHumanTurn( const Battle::Actions & actions );
        void recordPending( const Battle::Actions & actions );
        void battleClosing() { _closing = true; }

        // The steps done, in order.
        const std::vector<Step> & stepsDone() const { return _done; }
        // Every batch of the battle in the arena's order.
        const std::vector<Battle::Actions> & batches() const { return _batches; }
        std::deque<Battle::Actions> replayBatches() const;
        // Screens the maker made.
        size_t screensMade() const { return _screensMade; }
        size_t humanTurns() const { return _humanTurns; }
        // Turns that ran out of input and were closed by the window.
        size_t turnsForcedClosed() const { return _forcedClosed; }

    private:
        bool isDone( Step step ) const;
        // Plans the input of the step for the unit; false when the unit cannot do it now.
        bool plan( Step step, const Battle::Arena & arena, const Battle::Unit & unit );
        void click( int32_t x, int32_t y );

        PolicyOpponent _computer;
        std::deque<std::vector<SDL_Event>> _polls;
        std::vector<Step> _done;
        std::vector<Battle::Actions> _batches;
        size_t _screensMade{ 0 };
        size_t _humanTurns{ 0 };
        size_t _forcedClosed{ 0 };
        size_t _emptyPolls{ 0 };
        bool _inTurn{ false };
        bool _closing{ false };
        bool _pollStarted{ false };
    };

    // Hands in the recorded batches, one per turn asked, as the opponent of unshown battles;
    // a turn asked after they ran out only ends the unit's turn and is counted.
    class BatchReplayOpponent : public AI::Base
    {
    public:
        explicit BatchReplayOpponent( std::deque<Battle::Actions> batches );
        BatchReplayOpponent( const BatchReplayOpponent & ) = delete;
        BatchReplayOpponent & operator=( const BatchReplayOpponent & ) = delete;
        ~BatchReplayOpponent() override;

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        void resetPathfinder() override {}

        size_t left() const { return _batches.size(); }
        size_t overrun() const { return _overrun; }

    private:
        std::deque<Battle::Actions> _batches;
        size_t _overrun{ 0 };
    };
} // namespace kit
