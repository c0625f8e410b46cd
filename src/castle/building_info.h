// The building price table: what a town building costs for a race. Every price of a
// building in the game is read here, so the construction screens, the town's build
// checks and the computer players all pay the same. Pure look-ups over constant data.
#pragma once

#include <cstdint>

#include "resource.h"

class BuildingInfo
{
public:
    // The first row of the building that is open to the race (any row of the building
    // for race 0); nothing for a building without a row, the tent among them, and for 0.
    static Funds GetCost( uint32_t building, int race );
};
