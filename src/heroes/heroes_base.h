// What an adventure-map hero and a town's captain have in common, as far as the rules
// of spells and armies ask it: how many copies of an artifact count for the commander,
// and the skills, colour, control and army of a commander. Heroes and captains
// implement it; rule code holds a commander only through this interface and never
// owns it.
#pragma once

#include <cstdint>
#include <string>

class Army;
class Artifact;
class Castle;

class HeroBase
{
public:
    HeroBase() = default;
    HeroBase( const HeroBase & ) = default;
    HeroBase & operator=( const HeroBase & ) = default;
    virtual ~HeroBase() = default;

    // Every copy counts for artifacts that raise primary skills, secondary skills or
    // income, unless the world option that makes such artifacts unique is on; any other
    // artifact counts once when carried. 0 when none is carried.
    virtual uint32_t artifactCount( const Artifact & artifact ) const = 0;

    // --- Armies: what an army asks of its commander ---
    enum : int
    {
        CAPTAIN = 1,
        HEROES = 2
    };

    // The effective skills, morale and luck, with every modifier.
    virtual int GetAttack() const = 0;
    virtual int GetDefense() const = 0;
    virtual int GetMorale() const = 0;
    virtual int GetLuck() const = 0;
    virtual int GetRace() const = 0;
    virtual std::string GetName() const = 0;
    virtual int GetColor() const = 0;
    virtual int GetControl() const = 0;
    // A captain is valid only while its town has captain's quarters.
    virtual bool isValid() const = 0;
    virtual const Army & GetArmy() const = 0;
    virtual Army & GetArmy() = 0;
    // 0 (none) to 3 (expert) for a secondary skill.
    virtual int GetLevelSkill( int skill ) const = 0;
    // The effect of a held secondary skill at its level (percent for Archery and Diplomacy), 0 when not held.
    virtual uint32_t GetSecondaryValues( int skill ) const = 0;
    // The town the commander stands in, or null.
    virtual Castle * inCastle() const = 0;
    // CAPTAIN or HEROES.
    virtual int GetType() const = 0;
    // What the commander's spells add in battle to an army of the given strength, 0 or more.
    virtual double GetSpellcastStrength( double armyStrength ) const = 0;

    bool isCaptain() const { return GetType() == CAPTAIN; }
    bool isHeroes() const { return GetType() == HEROES; }
};
