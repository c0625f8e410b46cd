// A battle screen for tests: it draws nothing, writes every call the arena makes into a
// log of short lines, and answers what the player would answer from a script.
//
// The player's turns come from the script's function when it has one (another
// opponent's BattleTurn, say), else from its queue of batches, else the unit only ends
// its turn. Commands pending outside a turn: none. The summary window answers from its
// queue, false (no restart) once the queue is empty. A walk and a flight operate the
// drawbridge as the real animation does, cell by cell, so that a shown battle changes
// the same way as an unshown one.
//
// RecordingScreenInstaller makes such a screen for every battle shown while it lives;
// all of them write into its one log and read its one script, so a battle fought again
// after its summary continues the same record. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "battle_command.h"
#include "battle_interface.h"

namespace kit {
    struct BattleScreenScript
    {
        using Turn = std::function<void( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions )>;

        Turn humanTurn;
        std::deque<Battle::Actions> batches;
        std::deque<bool> summaryAnswers;
    };

    class RecordingScreen : public Battle::Interface
    {
    public:
        RecordingScreen( Battle::Arena & arena, BattleScreenScript & script, std::vector<std::string> & log );

        void SetArmiesOrder( const Battle::Units * units ) override;
        void fullRedraw() override;
        void RedrawActionNewTurn() override;
        void FadeArena( bool retreatOrSurrender ) override;
        void RedrawBridgeAnimation( bool down ) override;
        void SetStatus( const std::string & text, bool immediate ) override;
        void RedrawActionMorale( Battle::Unit & unit, bool good ) override;
        void RedrawActionSkipStatus( const Battle::Unit & unit ) override;
        void RedrawActionSpellCastStatus( const Spell & spell, int32_t cell, const std::string & caster, const Battle::TargetsInfo & targets ) override;
        void RedrawActionSpellCastPart1( const Spell & spell, int32_t cell, const HeroBase * hero, const Battle::TargetsInfo & targets ) override;
        void RedrawActionSpellCastPart2( const Spell & spell, const Battle::TargetsInfo & targets ) override;
        void RedrawActionMonsterSpellCastStatus( const Battle::Unit & attacker, const Battle::TargetInfo & target ) override;
        void RedrawActionResistSpell( const Battle::Unit & unit, bool sound ) override;
        void RedrawActionSummonElementalSpell( Battle::Unit & unit ) override;
        void RedrawActionTeleportSpell( Battle::Unit & unit, int32_t cell ) override;
        void RedrawActionMirrorImageSpell( const Battle::Unit & unit, const Battle::Position & position ) override;
        void RedrawActionEarthQuakeSpell( const std::vector<int> & targets ) override;
        void RedrawActionMove( Battle::Unit & unit, const std::vector<int32_t> & path ) override;
        void RedrawActionFly( Battle::Unit & unit, const Battle::Position & position ) override;
        bool DialogBattleSummary( const Battle::Result & result, const std::vector<Artifact> & spoils, bool allowToRestart ) override;
        void DialogBattleNecromancy( uint32_t raised, int monster ) override;
        void getPendingActions( Battle::Actions & actions ) override;
        void HumanTurn( const Battle::Unit & unit, Battle::Actions & actions ) override;

    private:
        Battle::Arena & _arena;
        BattleScreenScript & _script;
        std::vector<std::string> & _log;
    };

    class RecordingScreenInstaller
    {
    public:
        RecordingScreenInstaller();
        RecordingScreenInstaller( const RecordingScreenInstaller & ) = delete;
        RecordingScreenInstaller & operator=( const RecordingScreenInstaller & ) = delete;
        ~RecordingScreenInstaller();

        BattleScreenScript script;
        // Every call of every screen made, in order; "screen" where one was made.
        std::vector<std::string> log;
        // The seed of the battle's generator as each screen was made.
        std::vector<uint32_t> seedsAtMaking;

        // The lines that start with the prefix, in order.
        std::vector<std::string> linesStartingWith( const std::string & prefix ) const;
        size_t screensMade() const { return seedsAtMaking.size(); }
    };
} // namespace kit
