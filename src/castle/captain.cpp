#include "captain.h"

#include <algorithm>

#include "castle.h"
#include "luck_morale.h"

namespace {
    constexpr int captainMinPower = 1;
    constexpr int captainMaxPower = 255;
    constexpr uint32_t captainLastManaFrame = 25;
} // namespace

Captain::Captain( Castle & town ) : HeroBase( HeroBase::CAPTAIN, town.GetRace() ), _town( town )
{
    SetCenter( town.GetCenter() );
}

int Captain::GetAttack() const
{
    return attack + GetAttackModificator();
}

int Captain::GetDefense() const
{
    return defense + GetDefenseModificator();
}

int Captain::GetPower() const
{
    return std::clamp( power + GetPowerModificator(), captainMinPower, captainMaxPower );
}

int Captain::GetKnowledge() const
{
    return knowledge + GetKnowledgeModificator();
}

int Captain::GetMorale() const
{
    return Morale::Normalize( GetMoraleModificator() );
}

int Captain::GetLuck() const
{
    return Luck::Normalize( GetLuckModificator() );
}

int Captain::GetRace() const
{
    return _town.GetRace();
}

std::string Captain::GetName() const
{
    return _town.GetName();
}

int Captain::GetColor() const
{
    return _town.GetColor();
}

int Captain::GetControl() const
{
    return _town.GetControl();
}

bool Captain::isValid() const
{
    return _town.isBuild( BUILD_CAPTAIN );
}

const Army & Captain::GetArmy() const
{
    return _town.GetGarrison();
}

Army & Captain::GetArmy()
{
    return _town.GetGarrison();
}

uint32_t Captain::GetMaxSpellPoints() const
{
    return knowledge > 0 ? static_cast<uint32_t>( knowledge ) * 10 : 0;
}

void Captain::ActionPreBattle()
{
    SetSpellPoints( GetMaxSpellPoints() );
}

void Captain::ActionAfterBattle()
{
    SetSpellPoints( GetMaxSpellPoints() );
}

uint32_t Captain::GetManaIndexSprite() const
{
    return std::min( GetMaxSpellPoints() / 5, captainLastManaFrame );
}
