#include "heroes_action.h"

#include "army.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "monster.h"
#include "troop.h"

// Placeholders until the visits of these objects are written.
void ActionToCaptureObject( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToAbandoneMine( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}
