// An adventure-map hero as the spell and skill rules see it: a commander of type
// HEROES that can list what makes up each of its primary skills. The hero record,
// its statistics and its actions join it later; until then the rules and their tests
// reach a hero only through this interface.
#pragma once

#include <string>

#include "heroes_base.h"

class Heroes : public HeroBase
{
public:
    int GetType() const override { return HEROES; }

    using HeroBase::GetAttack;
    using HeroBase::GetDefense;
    using HeroBase::GetKnowledge;
    using HeroBase::GetPower;

    // The effective skill; with a list, one line per modifier is appended to it.
    virtual int GetAttack( std::string * list ) const = 0;
    virtual int GetDefense( std::string * list ) const = 0;
    virtual int GetPower( std::string * list ) const = 0;
    virtual int GetKnowledge( std::string * list ) const = 0;
};
