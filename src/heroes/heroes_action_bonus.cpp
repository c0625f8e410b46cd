#include "heroes_action.h"

#include "army.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "monster.h"
#include "troop.h"

// Placeholders until the visits of these objects are written.
void ActionToGoodMoraleObject( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToGoodLuckObject( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToExperienceObject( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToPrimarySkillObject( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToShrine( Heroes & /* hero */, int32_t /* tileIndex */ ) {}

void ActionToWitchsHut( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToTreeKnowledge( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToMagicWell( Heroes & /* hero */, int32_t /* tileIndex */ ) {}

void ActionToArtesianSpring( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToXanadu( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToArena( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToStables( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}

void ActionToSirens( Heroes & /* hero */, MP2::MapObjectType /* type */, int32_t /* tileIndex */ ) {}
