#include "heroes_action.h"

#include "army.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "monster.h"
#include "troop.h"

// Placeholders until the visits of these objects are written.
void ActionToSign( Heroes & /* hero */, int32_t /* tileIndex */ ) {}

void ActionToObservationTower( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToMagellanMaps( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToObelisk( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToOracle( Heroes & /* hero */, MP2::MapObjectType /* type */ ) {}

void ActionToHutMagi( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToEyeMagi( Heroes & /* hero */, MP2::MapObjectType /* type */ ) {}

void ActionToBarrier( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToTravellersTent( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToAlchemistsTower( Heroes & /* hero */ ) {}
