// A person's battle played end to end through the game's own battle screen: the real
// screen is made for every shown battle, and a script plays each of the person's unit
// turns through the screen's input loop with pointer moves, clicks and wheel turns on
// the pixels the screen and its windows show at that moment.
//
// The walk asks of the turns the steps it was given, each once (by default: the battle
// settings, speed turned to 7 with the wheel and closed with Enter, and the hero's
// options in the first turn, then a shot, a melee attack, a move towards the enemy, a
// wait and a skip), taking for each turn the first of those still to do that the acting
// unit can do now. The commander's casts come before the unit's own step, one a round,
// chosen in the spell book by a click on the spell and aimed with clicks on the board;
// a flight goes only to a cell the flying cursor shows. When all are done, the next turn
// hands the battle to the computer with the auto-battle button. Input comes only while
// a person's turn runs or an end-of-battle window is up, so that loops of animations
// cannot eat the script; the summary is answered as told (OK by default), and every
// later poll brings Enter and a right release (what closes the end-of-battle windows).
// A turn that finds nothing more to say closes the window after a bound of empty polls,
// so that a fault ends the battle instead of hanging the test.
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
#include "image.h"
#include "kit_battle_policy.h"
#include "localevent.h"
#include "spell.h"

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
            AUTO_BATTLE,
            FLY,
            CAST_DAMAGE,
            CAST_TELEPORT,
            CAST_MIRROR_IMAGE
        };

        enum class SummaryAnswer
        {
            OK,
            RESTART
        };

        // What a summary window was shown for, with the log of the screen it closed.
        struct Summary
        {
            uint32_t army1{ 0 };
            uint32_t army2{ 0 };
            uint32_t exp1{ 0 };
            uint32_t exp2{ 0 };
            uint32_t killed{ 0 };
            bool restartOffered{ false };
            // The arena's state (kit_battle_digest) as the battle ended.
            uint32_t digest{ 0 };
            std::vector<std::string> log;
            bool answeredRestart{ false };
            // The display as the window closed, before anything after the battle draws on it.
            norvane::Image displayAfter;
        };

        static std::vector<Step> defaultSteps();

        // Installs the screen maker, the event source and the battle opponent; all go with the object. `steps` are the
        // steps to do by hand before the auto-battle button; `damageSpell` the spell of CAST_DAMAGE.
        explicit BattleWalk( std::vector<Step> steps = defaultSteps(), int damageSpell = Spell::LIGHTNING_BOLT );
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
        void summaryOpening( const Summary & summary );
        void summaryClosed( bool restart );

        // The auto-battle is switched on by its hotkey (the "a" key of the default bindings) instead of its button.
        void autoBattleByKey() { _autoBattleByKey = true; }

        // How the summaries are answered, in order; OK for those beyond.
        void answerSummaries( std::vector<SummaryAnswer> answers ) { _summaryAnswers = std::move( answers ); }
        const std::vector<Summary> & summaries() const { return _summaries; }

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
        bool isWanted( Step step ) const;
        // Plans the input of the step for the unit; false when the unit cannot do it now.
        bool plan( Step step, const Battle::Arena & arena, const Battle::Unit & unit );
        // Plans a cast of the spell by the unit's commander: the book opened by its key, the spell clicked, then its
        // target (for a teleport, the unit and then where it goes).
        bool planCast( const Battle::Arena & arena, const Battle::Unit & unit, int spell );
        void click( int32_t x, int32_t y );

        std::vector<Step> _steps;
        int _damageSpell;
        PolicyOpponent _computer;
        std::deque<std::vector<SDL_Event>> _polls;
        std::vector<SummaryAnswer> _summaryAnswers;
        std::vector<Summary> _summaries;
        std::vector<Step> _done;
        std::vector<Battle::Actions> _batches;
        size_t _screensMade{ 0 };
        size_t _humanTurns{ 0 };
        size_t _forcedClosed{ 0 };
        size_t _emptyPolls{ 0 };
        bool _inTurn{ false };
        bool _closing{ false };
        bool _pollStarted{ false };
        bool _autoBattleByKey{ false };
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
