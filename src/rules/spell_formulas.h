// The numbers a spell produces for a caster: damage, hit points and creature counts
// from the spell power and the artifacts the casting hero carries; the town Town Gate
// leads to; and the help text a spell shows for a hero. Pure functions of the spell
// table, the hero and the running world's kingdoms; nothing is kept.
//
// The hero may be null (no artifact bonus then). Results are unsigned 32-bit counts,
// held at 4294967295 rather than wrapping round for absurd spell powers.
#pragma once

#include <cstdint>
#include <string>

class Castle;
class HeroBase;
class Heroes;
class Spell;

namespace norvane {
    // Spell power times the spell's damage; half as much again while the hero carries the
    // artifact of the spell's element (further copies add nothing).
    uint32_t getSpellDamage( const Spell & spell, uint32_t spellPower, const HeroBase * hero );
    // Creatures per point of spell power, doubled for every Book of Elements that counts.
    uint32_t getSummonMonsterCount( const Spell & spell, uint32_t spellPower, const HeroBase * hero );
    uint32_t getHPRestorePoints( const Spell & spell, uint32_t spellPower, const HeroBase * hero );
    // Hit points brought back, doubled for every Ankh that counts.
    uint32_t getResurrectPoints( const Spell & spell, uint32_t spellPower, const HeroBase * hero );
    uint32_t getGuardianMonsterCount( const Spell & spell, uint32_t spellPower, const HeroBase * hero );
    // The most hit points a troop may have for Hypnotize to take it over.
    uint32_t getHypnorizeMonsterHPPoints( const Spell & spell, uint32_t spellPower, const HeroBase * hero );

    // The town of the hero's kingdom nearest to the hero (the earlier town of the
    // kingdom's list on a tie); null when the kingdom has none.
    Castle * getNearestCastleTownGate( const Heroes & hero );

    // The spell's translated description with its count filled in; for a hero, followed
    // by what the spell would do when that hero casts it.
    std::string getSpellDescription( const Spell & spell, const HeroBase * hero );
} // namespace norvane
