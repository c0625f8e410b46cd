// What an adventure-map hero and a town's captain have in common, as far as the rules
// of spells, skills and armies ask it: the four primary skills with their effective
// values, a place on the map, the owner colour and control, the secondary skills, the
// army, and how many copies of an artifact count for the commander. Heroes and captains
// implement it; rule code holds a commander only through this interface and never owns
// it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "map_position.h"
#include "skill.h"

class Army;
class Artifact;
class BagArtifacts;
class Castle;
class Spell;

class HeroBase : public Skill::Primary, public MapPosition
{
public:
    enum : int
    {
        CAPTAIN = 1,
        HEROES = 2
    };

    HeroBase() = default;
    HeroBase( const HeroBase & ) = default;
    HeroBase & operator=( const HeroBase & ) = default;
    ~HeroBase() override = default;

    // Every copy counts for artifacts that raise primary skills, secondary skills or
    // income, unless the world option that makes such artifacts unique is on; any other
    // artifact counts once when carried. 0 when none is carried.
    virtual uint32_t artifactCount( const Artifact & artifact ) const = 0;

    // Whether the bag holds the artifact: any carried artifact counts at least once.
    bool hasArtifact( const Artifact & artifact ) const { return artifactCount( artifact ) > 0; }

    virtual std::string GetName() const = 0;
    // The owner colour bit.
    virtual int GetColor() const = 0;
    virtual int GetControl() const = 0;
    // CAPTAIN or HEROES.
    virtual int GetType() const = 0;
    bool isCaptain() const { return GetType() == CAPTAIN; }
    bool isHeroes() const { return GetType() == HEROES; }

    // A captain is valid only while its town has captain's quarters.
    virtual bool isValid() const = 0;

    virtual const Army & GetArmy() const = 0;
    virtual Army & GetArmy() = 0;
    // The town the commander stands in, or null.
    virtual Castle * inCastle() const = 0;

    // 0 (none) to 3 (expert) for a secondary skill.
    virtual int GetLevelSkill( int skill ) const = 0;
    // The table value of a held secondary skill at its level (percent for Archery and
    // Diplomacy), 0 when the skill is not held.
    virtual uint32_t GetSecondaryValues( int skill ) const = 0;

    // What the commander's spells add in battle to an army of the given strength, 0 or more.
    virtual double GetSpellcastStrength( double armyStrength ) const = 0;

    // The fourteen artifact slots the commander carries.
    virtual BagArtifacts & GetBagArtifacts() = 0;
    virtual const BagArtifacts & GetBagArtifacts() const = 0;
    // The bag holds the Magic Book.
    bool HaveSpellBook() const;

    virtual uint32_t GetSpellPoints() const = 0;
    // Whether the spell can be cast now; when not, the reason, which may hold "%{mana}" (the spell's cost) and
    // "%{point}" (the spell points) for the caller to fill in.
    virtual bool CanCastSpell( const Spell & spell, std::string * reason ) const = 0;
    // Whether the commander's wisdom allows the spell's level.
    virtual bool CanLearnSpell( const Spell & spell ) const = 0;

    // Whether the scroll's spell may be copied into the spell book now.
    virtual bool CanTranscribeScroll( const Artifact & scroll ) const = 0;
    // Adds the scroll's spell to the book, removes the scroll from the bag and pays the spell's costs.
    virtual void TranscribeScroll( const Artifact & scroll ) = 0;

    // Shows the commander's spell book with a filter of SpellBook (1 adventure, 2 combat, 3 all spells) and returns
    // the spell chosen to cast (the Unknown spell for none); the callback, when given, receives the status text of
    // whatever lies under the cursor.
    virtual Spell OpenSpellBook( int filter, bool canSelect, const std::function<void( const std::string & )> * statusCallback ) const = 0;
    // The editor of the spell book, in which spells are added from the full list.
    virtual void EditSpellBook() = 0;

    // The commander sails a boat; a town's captain never does.
    virtual bool isShipMaster() const { return false; }
};
