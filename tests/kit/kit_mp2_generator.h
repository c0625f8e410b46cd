// Map files of any size drawn from a seed, for runs that play many days on a map nobody
// laid out by hand. The same seed and options always give the same bytes, on any
// platform: the generator draws from its own Mersenne Twister, never from the game's
// random streams.
//
// A generated map is cut into cells of 12 x 12 tiles. Ground comes from seeds spread over
// the map, every ground at least once, water among them; land beside water is beach. A
// network of land corridors (one row and one column through every cell) crosses the map
// and carries no object, so every town can be reached from every other on foot. A town
// stands in a cell of its own, its entrance at (7, 5) of the cell, the corridor row two
// tiles below it. A kingdom's heroes stand below its first town, at (7, 8) of the cell
// and, on maps of 72 tiles and more, at (8, 8): outside the town's square, next to the
// corridor; those maps also give every kingdom a second town. Kingdom i has colour 1 << i (Blue first); the first
// `humans` colours may be played by a person, every colour by the computer.
//
// Objects keep a free tile on every side and a free tile below to visit from, land ones
// on land and sea ones on water, never on a corridor, a town's tiles or a hero's tile:
// the object kinds of the gallery map with its records (as many copies as the map's size
// allows), guards beside the valuable ones, wandering monsters, random resources and
// artifacts, boats by the coast, Stone Liths and whirlpools in pairs. A small map holds
// fewer kinds than the gallery has; 72 x 72 and larger hold every one.
#pragma once

#include <cstdint>
#include <vector>

#include "kit_mp2.h"

namespace kit {
    constexpr int32_t generatedCellSide = 12;
    // Within a town's cell.
    constexpr int32_t generatedTownColumn = 7;
    constexpr int32_t generatedTownRow = 5;

    struct GeneratedMapOptions
    {
        uint32_t seed{ 0 };
        // 36, 72, 108 or 144.
        int32_t side{ 72 };
        // 2 to 6.
        int kingdoms{ 2 };
        // Colours a person may play, the first ones; at most `kingdoms`.
        int humans{ 0 };
    };

    // Throws std::invalid_argument for a side, a number of kingdoms or of humans out of range.
    Mp2Map mp2GeneratedMap( const GeneratedMapOptions & options );
    // The bytes of that map's file.
    std::vector<uint8_t> generateMap( uint32_t seed, int32_t side, int kingdoms, int humans = 0 );
} // namespace kit
