#include "battle_animation.h"

#include "monster.h"

AnimationReference::AnimationReference( const int monsterId ) : _monsterId( monsterId )
{
    if ( monsterId >= Monster::PEASANT && monsterId <= Monster::WATER_ELEMENTAL ) {
        _monsterInfo = Bin_Info::GetMonsterInfo( static_cast<uint32_t>( monsterId ) );
    }
}

int AnimationReference::getMoveSpeed() const
{
    return static_cast<int>( _monsterInfo.moveSpeed );
}
