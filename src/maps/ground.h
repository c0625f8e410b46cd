// Ground kinds of map tiles. Each kind is one bit, so that a set of kinds is one
// int mask.
#pragma once

namespace Maps {
    namespace Ground {
        enum : int
        {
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
    }
} // namespace Maps
