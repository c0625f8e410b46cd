// What an adventure-map hero and a town's captain have in common, as far as the rules
// of spells and skills ask it: the four primary skills with their effective values, a
// place on the map, the owner colour, the values of the secondary skills and how many
// copies of an artifact count for the commander. Heroes and captains implement it;
// rule code holds a commander only through this interface and never owns it.
#pragma once

#include <cstdint>

#include "map_position.h"
#include "skill.h"

class Artifact;

class HeroBase : public Skill::Primary, public MapPosition
{
public:
    HeroBase() = default;
    HeroBase( const HeroBase & ) = default;
    HeroBase & operator=( const HeroBase & ) = default;
    ~HeroBase() override = default;

    // Every copy counts for artifacts that raise primary skills, secondary skills or
    // income, unless the world option that makes such artifacts unique is on; any other
    // artifact counts once when carried. 0 when none is carried.
    virtual uint32_t artifactCount( const Artifact & artifact ) const = 0;

    // --- Spells and skills ---
    enum : int
    {
        CAPTAIN = 1,
        HEROES = 2
    };

    // The owner colour bit.
    virtual int GetColor() const = 0;
    // The table value of a held secondary skill at its level (percent for Archery and
    // Diplomacy), 0 when the skill is not held.
    virtual uint32_t GetSecondaryValues( int skill ) const = 0;
    // CAPTAIN or HEROES.
    virtual int GetType() const = 0;

    bool isCaptain() const { return GetType() == CAPTAIN; }
    bool isHeroes() const { return GetType() == HEROES; }

    // Whether the bag holds the artifact: any carried artifact counts at least once.
    bool hasArtifact( const Artifact & artifact ) const { return artifactCount( artifact ) > 0; }
    // --- End of spells and skills ---
};
