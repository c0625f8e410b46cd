// Ground kinds of map tiles and what entering them costs. Each kind is one bit, so that
// a set of kinds is one int mask.
#pragma once

namespace Maps {
    class Tiles;

    namespace Ground {
        enum : int
        {
            UNKNOWN = 0,
            DESERT = 1,
            SNOW = 2,
            SWAMP = 4,
            WASTELAND = 8,
            BEACH = 16,
            LAVA = 32,
            DIRT = 64,
            GRASS = 128,
            OCEAN = 256
        };

        // The translated name of a kind; "Unknown", untranslated, for anything else.
        const char * String( int ground );

        // Move points to enter the tile, by its ground and the Pathfinding level of the
        // hero (0 none to 3 expert; any other level counts as none).
        int GetPenalty( const Tiles & tile, int pathfindingLevel );
    } // namespace Ground
} // namespace Maps
