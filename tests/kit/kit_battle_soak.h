// The soak corpus: one battle per seed, rebuilt from nothing but the seed, fought whole
// through Battle::Loader by whatever battle opponent a test gives.
//
// soakBattle (seed) makes a fresh world for the battle (a small map, both players played
// by the computer and each owning a home town in a corner, deterministic battle results
// on, the thread's free generator seeded with the seed so that whatever the world draws
// repeats) and draws the battle from its own generator seeded with the seed: one to five stacks a side of any monster, 1 to 500
// creatures each, spread or grouped; on one or both sides a hero of the world's pool with
// random secondary skills, spells in a book, spell points and artifacts; a side without a
// hero is a neutral monster stack, or in a siege the town's own army. One battle in five
// is a siege of the defender's town, built with the castle and random further buildings
// (turrets, moat, fortification, captain, mage guild); a few open-field battles are fought
// at the entrance of a town without a castle. The battle's armies and heroes live in the
// world (or in the SoakBattle for a neutral stack) until the next soakBattle or
// WorldBuilder rebuilds the world; results never depend on which seeds ran before.
//
// fightSoakBattle fights the seed's battle with the opponent installed as the battle
// opponent and reports what a soak asks of every battle: the result, the rounds, the
// battle digest at its end, the generator draws it made, and every broken rule: the
// battle's invariants after every command (when asked), a field battle at the round cap,
// and what the entry left behind (each army slot holding its initial count minus its
// dead, nothing the battle added written back, no hero army slot naming a monster without
// creatures, a retreating hero back to its starting troops, the winner's bag gaining at
// most its free slots, a loser that stayed keeping only its magic book, a loser that left
// keeping its whole bag). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "army.h"
#include "battle_arena.h"
#include "battle_loader.h"

class Heroes;

namespace AI {
    class Base;
}

namespace kit {
    // The arena's round cap: a battle still undecided when that round ends is given up by the attacker.
    constexpr uint32_t battleRoundCap = 100;

    struct SoakBattle
    {
        uint32_t seed{ 0 };
        bool siege{ false };
        int32_t tile{ -1 };
        Army * attacker{ nullptr };
        Army * defender{ nullptr };
        // The heroes leading the sides, null for a side without one (a town's captain is no hero).
        Heroes * attackerHero{ nullptr };
        Heroes * defenderHero{ nullptr };
        // One line saying what fights: for failure messages and the soak's table.
        std::string description;
        // The neutral stack a side without a hero or a town is.
        std::unique_ptr<Army> neutral;
    };

    // Deterministic battle results for its lifetime: every battle's seed follows from the
    // map seed, the tile and the armies.
    class DeterministicBattleResults
    {
    public:
        DeterministicBattleResults();
        DeterministicBattleResults( const DeterministicBattleResults & ) = delete;
        DeterministicBattleResults & operator=( const DeterministicBattleResults & ) = delete;
        ~DeterministicBattleResults();

    private:
        bool _was;
    };

    // The shape of the battles drawn: the corpus itself, or the planner's benchmark battles,
    // in which both sides are heroes leading five stacks, each hero's book holding ten
    // combat spells (and no other) with at least 100 spell points.
    enum class SoakShape
    {
        Corpus,
        HeroesWithTenSpells
    };

    // The corpus' battle for the seed, in a world made fresh for it. Battle::Loader fights
    // it the same way every time while deterministic results are on.
    SoakBattle soakBattle( uint32_t seed, SoakShape shape = SoakShape::Corpus );

    struct SoakFacts
    {
        uint32_t seed{ 0 };
        bool siege{ false };
        Battle::Result result;
        uint32_t rounds{ 0 };
        // kit::battleDigest of the finished battle, before the entry hands out the spoils.
        uint32_t digest{ 0 };
        // Draws of the battle's generator from the first round to the last (the winner's
        // Eagle Eye draws after the battle are not counted), and the commands applied.
        uint64_t draws{ 0 };
        uint64_t commands{ 0 };
        // The surviving slots of both armies after the entry returned: (monster, count), attacker's first.
        std::vector<std::pair<int, uint32_t>> armiesAfter;
        std::string description;
        std::vector<std::string> errors;
    };

    // Fights soakBattle (seed) through Battle::Loader with the opponent playing both sides.
    // With checkInvariants false only the cheap checks after the battle run. The arena has
    // room for one observer, the soak's own; a test that watches the battle too gives its
    // observer here, and hears of every command and the end after the soak's checks ran.
    SoakFacts fightSoakBattle( uint32_t seed, AI::Base & opponent, bool checkInvariants = true,
                               Battle::Arena::Observer * alsoObserver = nullptr );

    // One line of the soak's table: seed, kind, result flags, rounds, digest.
    std::string soakRow( const SoakFacts & facts );
    // The bytes of a battle's result that the soak's committed digest covers.
    void appendSoakBytes( const SoakFacts & facts, std::vector<uint8_t> & bytes );
} // namespace kit
