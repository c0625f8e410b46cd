// Battle opponents for tests that run whole battles through the arena's round loop.
//
// PolicyOpponent is the kit policy: a plain player that answers every unit turn with
// commands only. It reads the battle and marks the board's reachable cells for the acting
// unit (as any producer of commands does), but it makes no draw of any generator, so a
// battle fought by it replays exactly from its seed and the commands it gave. Each batch
// ends with END_TURN for the unit, so the unit has moved when the batch is worked off and
// the arena never has to end a turn for it:
//   - the commander of the acting side casts one spell a round when it can: the first
//     combat spell of its book whose target is plain (a harmful spell at the nearest enemy,
//     a helpful one at the acting unit, a mass spell at no cell); summons, Teleport, Mirror
//     Image and Earthquake are never cast;
//   - a shooter that may shoot shoots the nearest enemy;
//   - any other unit strikes a neighbouring enemy, or walks or flies to strike the nearest
//     enemy it reaches this turn, or else goes as far as it can towards the nearest enemy
//     (in a siege, towards the walls that stand between them).
// "Enemy" follows the unit's current colour: a berserk unit goes for anyone, a hypnotized
// one for its own army.
//
// RecordingOpponent passes the batches of another opponent on and keeps a copy of each,
// with the uid of the unit it was for; ReplayOpponent gives recorded batches back in the
// same order and lists every turn that does not match the record.
//
// ScopedBattleOpponent installs an opponent as the battle opponent for its lifetime.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai.h"
#include "battle_command.h"

namespace kit {
    class PolicyOpponent : public AI::Base
    {
    public:
        PolicyOpponent() = default;

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        void resetPathfinder() override {}
    };

    // The commands one unit turn was answered with.
    struct RecordedBatch
    {
        uint32_t uid{ 0 };
        std::vector<Battle::Command> commands;
    };

    class RecordingOpponent : public AI::Base
    {
    public:
        // The inner opponent belongs to the test and must outlive this one.
        explicit RecordingOpponent( AI::Base & inner ) : _inner( inner ) {}

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        void resetPathfinder() override {}

        // Every batch given, oldest first.
        const std::vector<RecordedBatch> & batches() const { return _batches; }

    private:
        AI::Base & _inner;
        std::vector<RecordedBatch> _batches;
    };

    class ReplayOpponent : public AI::Base
    {
    public:
        explicit ReplayOpponent( std::vector<RecordedBatch> batches ) : _batches( std::move( batches ) ) {}

        // The next recorded batch. A turn for another unit than recorded, or a turn after the
        // record ran out, is written into errors and answered with END_TURN alone, so the
        // battle still ends.
        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override;
        void resetPathfinder() override {}

        const std::vector<std::string> & errors() const { return _errors; }
        // Batches not asked for yet.
        size_t remaining() const { return _next < _batches.size() ? _batches.size() - _next : 0; }

    private:
        std::vector<RecordedBatch> _batches;
        size_t _next{ 0 };
        std::vector<std::string> _errors;
    };

    class ScopedBattleOpponent
    {
    public:
        explicit ScopedBattleOpponent( AI::Base & opponent ) { AI::SetBattleOpponent( &opponent ); }
        ScopedBattleOpponent( const ScopedBattleOpponent & ) = delete;
        ScopedBattleOpponent & operator=( const ScopedBattleOpponent & ) = delete;
        ~ScopedBattleOpponent() { AI::SetBattleOpponent( nullptr ); }
    };
} // namespace kit
