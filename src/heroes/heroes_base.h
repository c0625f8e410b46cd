// What an adventure-map hero and a town's captain have in common, as far as the rules
// of spells ask it: how many copies of an artifact count for the commander. Heroes and
// captains implement it; rule code holds a commander only through this interface and
// never owns it.
#pragma once

#include <cstdint>

class Artifact;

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
};
