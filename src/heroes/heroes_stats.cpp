// Hero statistics. A first cut that the full statistics replace: the effective skills,
// spell and move points as far as recruiting, creating and freeing heroes need them.
#include <algorithm>
#include <limits>

#include "heroes.h"
#include "maps_tiles.h"
#include "world.h"

int Heroes::GetAttack() const
{
    return GetAttack( nullptr );
}

int Heroes::GetDefense() const
{
    return GetDefense( nullptr );
}

int Heroes::GetPower() const
{
    return GetPower( nullptr );
}

int Heroes::GetKnowledge() const
{
    return GetKnowledge( nullptr );
}

int Heroes::GetAttack( std::string * text ) const
{
    return std::clamp( attack + GetAttackModificator( text ), 0, 255 );
}

int Heroes::GetDefense( std::string * text ) const
{
    return std::clamp( defense + GetDefenseModificator( text ), 0, 255 );
}

int Heroes::GetPower( std::string * text ) const
{
    return std::clamp( power + GetPowerModificator( text ), 1, 255 );
}

int Heroes::GetKnowledge( std::string * text ) const
{
    return std::clamp( knowledge + GetKnowledgeModificator( text ), 0, 255 );
}

int Heroes::GetMorale() const
{
    return std::clamp( GetMoraleModificator( nullptr ), -3, 3 );
}

int Heroes::GetLuck() const
{
    return std::clamp( GetLuckModificator( nullptr ), -3, 3 );
}

uint32_t Heroes::GetMaxSpellPoints() const
{
    return 10 * static_cast<uint32_t>( GetKnowledge() );
}

uint32_t Heroes::GetMaxMovePoints() const
{
    if ( isShipMaster() ) {
        return 1500;
    }
    return _army.isValid() ? 1500 : 0;
}

void Heroes::IncreaseMovePoints( const uint32_t points )
{
    _movePoints =
        static_cast<uint32_t>( std::min<uint64_t>( static_cast<uint64_t>( _movePoints ) + points, std::numeric_limits<uint32_t>::max() ) );
}

int Heroes::MovePointsScaleFixed()
{
    // Without a maximum there is no quotient: the scale keeps the value of a new record.
    const uint32_t maximum = GetMaxMovePoints();
    _movePointsScale = maximum == 0 ? -1 : static_cast<int32_t>( static_cast<uint64_t>( _movePoints ) * 1000 / maximum );
    return _movePointsScale;
}

int Heroes::GetScoute() const
{
    return 4 + static_cast<int>( GetSecondaryValues( Skill::Secondary::SCOUTING ) );
}

void Heroes::Scoute( const int tileIndex ) const
{
    if ( Maps::isValidAbsIndex( tileIndex ) ) {
        Maps::ClearFog( tileIndex, GetScoute(), _color );
    }
}
