#include "heroes_action.h"

#include "army.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "monster.h"
#include "troop.h"

// Placeholders until the visits of these objects are written.
void ActionToPickupResource( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToSkeleton( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToWagon( Heroes & /* hero */, int32_t /* tileIndex */ ) {}

void ActionToFlotSam( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToShipwreckSurvivor( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToArtifact( Heroes & /* hero */, int32_t /* tileIndex */ ) {}

void ActionToTreasureChest( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToObjectResource( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}
