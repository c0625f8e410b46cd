// The building vocabulary of the town screens: the display name and description of
// every building of a race, the rectangle of the town view a click on it hits, and the
// order in which a race's buildings are painted. Pure functions of (race, building)
// over constant tables; names and descriptions are translated on every call, so the
// current language shows.
#pragma once

#include <cstdint>
#include <vector>

#include "castle.h"
#include "math_base.h"

// The edition a map was made for: the expansion adds the Necromancer's shrine.
enum class GameVersion : int
{
    CAIRNHOLT = 0,
    BRANNOCK = 1
};

namespace norvane {
    // The translated name; "" for building 0 and null for a building the race lacks.
    const char * getBuildingName( int race, building_t building );
    // The translated description, which may hold "%{count}" for the caller to fill; ""
    // for building 0 and null where there is none (dwellings describe their creature).
    const char * getBuildingDescription( int race, building_t building );
    // The click area relative to the town view's top-left corner; empty for building 0
    // and for a race other than the six.
    RectBase2D<int, int> getCastleBuildingArea( int race, building_t building );
    // Back to front: earlier buildings lie behind later ones. Empty for other races.
    std::vector<building_t> getBuildingDrawingPriorities( int race, GameVersion version );

    // What the screens show for a name or description: a building a saved game built that
    // the race has no text for shows nothing, rather than building a string from null.
    inline const char * textOrEmpty( const char * text )
    {
        return text != nullptr ? text : "";
    }
} // namespace norvane
