// A busy adventure map for drawing tests and benchmarks: every layer the map view draws
// appears in one square world. Grass with a lake in the middle, trees, resources, a
// monster on every fifth tile of some rows, a boat on the lake and heroes spread over the
// land. Blue is the human player and the current one; blue sees everything but a band
// of `fogBand` tiles along the map's edges, so the fog draws its edges there.
#pragma once

#include <cstdint>
#include <vector>

class Heroes;

namespace kit {
    struct MapViewScene
    {
        std::vector<Heroes *> heroes;
        std::vector<int32_t> monsters;
        int32_t boat{ -1 };
    };

    // Builds the world and the players; the heroes are blue and face right.
    MapViewScene buildMapViewScene( int32_t side, int32_t heroCount, int32_t monsterCount, int32_t fogBand = 2 );

    // Takes the scene down: the world and the players.
    void clearMapViewScene();
} // namespace kit
