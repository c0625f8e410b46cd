// The fixed daily incomes of the game: of a town building, of an income artifact and
// of a mine. Pure functions returning Funds; the callers multiply them by counts.
#pragma once

#include "resource.h"

namespace ProfitConditions {
    // The castle, the tent and the statue earn for every race; the special building
    // earns only in a Warlock town.
    Funds FromBuilding( unsigned building, int race );
    // The income of one copy of an artifact. The Tax Lien's amount is positive: the
    // kingdom subtracts it.
    Funds FromArtifact( int artifact );
    // The daily output of one mine of the resource.
    Funds FromMine( int resource );
} // namespace ProfitConditions
