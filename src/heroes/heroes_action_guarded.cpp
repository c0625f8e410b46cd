#include "heroes_action.h"

#include "army.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "monster.h"
#include "troop.h"

// Placeholders until the visits of these objects are written.
void ActionToPoorMoraleObject( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToDaemonCave( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToPyramid( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToEvent( Heroes & /* hero */, int32_t /* tileIndex */ ) {}

void ActionToSphinx( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}
