// The one entry into a battle, and what it returns. Hero actions, the computer
// opponent and the battle-only mode call Battle::Loader with the attacking army, the
// defending army and the map tile of the fight, and act on the Result (experience,
// removing a beaten hero or monster, taking a town).
//
// Two armies of which one is not valid never fight: the other side wins at once and
// nothing else happens. Any other battle is decided by the installed resolver, which
// sets the outcome flags, the experience and the surviving counts; tests install one
// to script a fight. Without a resolver the arena fights it, and the entry hands out
// the spoils, writes the survivors back and applies the winner's after-battle skills.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class Army;
class HeroBase;
class Spell;

namespace Rand {
    class DeterministicRandomGenerator;
}

namespace Battle {
    // Outcome flags of one side.
    enum : uint32_t
    {
        RESULT_LOSS = 0x01,
        RESULT_RETREAT = 0x02,
        RESULT_SURRENDER = 0x04,
        RESULT_WINS = 0x80
    };

    struct Result
    {
        // Surrender first, then retreat, then loss, else the win bit (or 0).
        uint32_t AttackerResult() const { return sideResult( army1 ); }
        uint32_t DefenderResult() const { return sideResult( army2 ); }
        bool AttackerWins() const { return ( army1 & RESULT_WINS ) != 0; }
        bool DefenderWins() const { return ( army2 & RESULT_WINS ) != 0; }
        uint32_t GetExperienceAttacker() const { return exp1; }
        uint32_t GetExperienceDefender() const { return exp2; }

        // The attacker's and the defender's flags; a side that retreats or surrenders
        // carries the loss flag too.
        uint32_t army1{ 0 };
        uint32_t army2{ 0 };
        uint32_t exp1{ 0 };
        uint32_t exp2{ 0 };
        // Creatures the losing side lost.
        uint32_t killed{ 0 };

    private:
        static uint32_t sideResult( const uint32_t flags );
    };

    // Decides a battle between two valid armies at a map index: sets the result and
    // writes the survivors back into both armies.
    using Resolver = std::function<void( Army & attacker, Army & defender, int32_t mapIndex, Result & result )>;

    // An empty resolver removes the installed one.
    void SetResolver( Resolver resolver );

    class Arena;

    Result Loader( Army & attacker, Army & defender, int32_t mapIndex );

    // The seed of a battle with deterministic results: the map seed and the tile, then every
    // slot of both armies, so the same fight at the same place always ends the same way.
    uint32_t BattleSeed( const Army & attacker, const Army & defender, int32_t mapIndex );

    // The winner raises Skeletons from the creatures the loser lost.
    // With showMessage the arena's window tells how many rose.
    void NecromancySkillAction( HeroBase & hero, uint32_t killed, bool showMessage, Arena & arena );
    // The winner may learn spells it watched being cast, drawing from the battle's generator
    // once for every cast it may learn from, so a spell cast twice gives two chances; with
    // showMessage each spell learned is announced in a message window with the pick-up sound.
    void EagleEyeSkillAction( HeroBase & hero, const std::vector<Spell> & spellsCast, bool showMessage,
                              Rand::DeterministicRandomGenerator & randomGenerator );
} // namespace Battle
