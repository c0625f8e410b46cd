// The computer's side of a battle: for each unit it plays, the planner sizes up the
// battle (strengths, shooters, speeds and spell power of both sides, the castle's
// towers), then lets a berserk unit rage, a valuable hero flee, the commander cast its
// best spell, or the unit shoot, strike or guard. It answers only with commands for the
// arena to apply; the only state it keeps is the figures of its last analysis.
//
// The planner's choices draw from the battle's generator (the shuffles that break ties
// between cells, and the spell valuation, which finds its targets as a cast would), so a
// battle fought again from its seed by the same planner ends the same way.
// Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "battle_army.h"
#include "battle_board.h"
#include "battle_command.h"

class HeroBase;
class Spell;

namespace Rand {
    class DeterministicRandomGenerator;
}

namespace Battle {
    class Arena;
    class Unit;
} // namespace Battle

namespace AI {
    // The spell to cast and where: spell -1 for none, cell -1 for a spell without a target.
    struct SpellChoice
    {
        int spellId{ -1 };
        int32_t cell{ -1 };
        double value{ 0.0 };
    };

    // What one valuation found: cell -1 and value 0 for nothing.
    struct SpellTargetValue
    {
        int32_t cell{ -1 };
        double value{ 0.0 };
    };

    // The best way for a melee unit to strike one target.
    struct MeleeAttackOutcome
    {
        int32_t fromIndex{ -1 };
        double attackValue{ -2147483647.0 };
        double positionValue{ -2147483647.0 };
        bool canAttackNow{ false };
    };

    // The moat cells at the foot of the castle wall, in the order attackers try them.
    inline constexpr int32_t underWallsIndicies[] = { 7, 28, 49, 72, 95 };

    bool ValueHasImproved( double primary, double bestPrimary, double secondary, double bestSecondary );
    bool IsOutcomeImproved( const MeleeAttackOutcome & newOutcome, const MeleeAttackOutcome & previous );
    // Advances the generator's seed once to shuffle the cells around the target.
    MeleeAttackOutcome BestAttackOutcome( const Battle::Arena & arena, const Battle::Unit & attacker, const Battle::Unit & target,
                                          Rand::DeterministicRandomGenerator & randomGenerator );
    // BestAttackOutcome for each target in turn, the same outcomes and the same seed after;
    // the shuffles that break ties are made together once every target is weighed.
    std::vector<MeleeAttackOutcome> BestAttackOutcomes( const Battle::Arena & arena, const Battle::Unit & attacker,
                                                        const Battle::Units & targets,
                                                        Rand::DeterministicRandomGenerator & randomGenerator );
    int32_t FindMoveToRetreat( const Battle::Indexes & moves, const Battle::Unit & unit, const Battle::Units & enemies );
    int32_t FindNextTurnAttackMove( const Battle::Indexes & moves, const Battle::Unit & unit, const Battle::Units & enemies );
    double ReduceEffectivenessByDistance( const Battle::Unit & unit );

    class BattlePlanner
    {
    public:
        // The commands of one unit's turn; the analysis it makes stays for the next question.
        Battle::Actions planUnitTurn( Battle::Arena & arena, const Battle::Unit & currentUnit );
        void analyzeBattleState( const Battle::Arena & arena, const Battle::Unit & currentUnit );

        static bool isHeroWorthSaving( const HeroBase & hero );
        // The largest maximum damage a living enemy deals to the unit. Only a shooter engaged
        // in melee while outnumbered needs it, so it is worked out then rather than with the
        // rest of the analysis at every turn; nothing it reads changes in between.
        uint64_t highestDamageExpected( const Battle::Arena & arena, const Battle::Unit & currentUnit ) const;
        bool isCommanderCanSpellcast( const Battle::Arena & arena, const HeroBase * commander ) const;
        bool checkRetreatCondition( const HeroBase & hero ) const;
        static bool isUnitFaster( const Battle::Unit & currentUnit, const Battle::Unit & target );

        // Moves (ai_battle_moves.cpp).
        Battle::Actions archerDecision( Battle::Arena & arena, const Battle::Unit & currentUnit ) const;
        std::pair<int32_t, const Battle::Unit *> meleeUnitOffense( Battle::Arena & arena, const Battle::Unit & currentUnit ) const;
        std::pair<int32_t, const Battle::Unit *> meleeUnitDefense( Battle::Arena & arena, const Battle::Unit & currentUnit ) const;
        Battle::Actions berserkTurn( Battle::Arena & arena, const Battle::Unit & currentUnit ) const;

        // Spell valuation (ai_battle_spells.cpp).
        SpellChoice selectBestSpell( Battle::Arena & arena, const Battle::Unit & currentUnit, bool retreating ) const;
        SpellTargetValue spellDamageValue( const Spell & spell, Battle::Arena & arena, const Battle::Unit & currentUnit,
                                           const Battle::Units & friendly, const Battle::Units & enemies, bool retreating ) const;
        double spellEffectValue( const Spell & spell, const Battle::Unit & target, bool targetIsLast, bool forDispel ) const;
        SpellTargetValue spellEffectValue( const Spell & spell, const Battle::Units & targets ) const;
        SpellTargetValue spellDispellValue( const Spell & spell, const Battle::Units & friendly, const Battle::Units & enemies ) const;
        SpellTargetValue spellResurrectValue( const Spell & spell, const Battle::Arena & arena ) const;
        SpellTargetValue spellSummonValue( const Spell & spell, const Battle::Arena & arena, int heroColor ) const;
        double getSpellHasteRatio( const Battle::Unit & target ) const;
        double getSpellSlowRatio( const Battle::Unit & target ) const;
        double getSpellDisruptingRayRatio( const Battle::Unit & target ) const;
        double spellDurationMultiplier( const Battle::Unit & target ) const;

        // The figures of the last analysis, for tests and the valuation.
        const HeroBase * commander() const { return _commander; }
        int myColor() const { return _myColor; }
        double myArmyStrength() const { return _myArmyStrength; }
        double enemyArmyStrength() const { return _enemyArmyStrength; }
        double myShooterStr() const { return _myShooterStr; }
        double enemyShooterStr() const { return _enemyShooterStr; }
        double myArmyAverageSpeed() const { return _myArmyAverageSpeed; }
        double enemyAverageSpeed() const { return _enemyAverageSpeed; }
        double enemySpellStrength() const { return _enemySpellStrength; }
        bool attackingCastle() const { return _attackingCastle; }
        bool defendingCastle() const { return _defendingCastle; }
        bool considerRetreat() const { return _considerRetreat; }
        bool defensiveTactics() const { return _defensiveTactics; }

    private:
        const HeroBase * _commander{ nullptr };
        int _myColor{ 0 };
        double _myArmyStrength{ 0 };
        double _enemyArmyStrength{ 0 };
        double _myShooterStr{ 0 };
        double _enemyShooterStr{ 0 };
        double _myArmyAverageSpeed{ 0 };
        double _enemyAverageSpeed{ 0 };
        double _enemySpellStrength{ 0 };
        bool _attackingCastle{ false };
        bool _defendingCastle{ false };
        bool _considerRetreat{ false };
        bool _defensiveTactics{ false };
        Rand::DeterministicRandomGenerator * _randomGenerator{ nullptr };
    };
} // namespace AI
