#include "battle_bridge.h"

void Battle::Bridge::SetDestroy()
{
    _isDestroyed = true;
}

bool Battle::Bridge::isBridgeOccupied() const
{
    return false;
}

bool Battle::Bridge::isPassable( const Unit & /* unit */ ) const
{
    return isDown();
}
