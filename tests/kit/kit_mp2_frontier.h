// A 36 x 36 map file that holds a little of everything a played map holds, for runs that
// load a map and let the days pass: four kingdoms (Blue may be played by a human, Green,
// Red and Yellow by the computer), towns of fixed and random races with and without their
// own garrison, heroes and a jail, monsters of fixed and random counts, every kind of
// dwelling, mines and an abandoned mine, random artifacts and resources, an event, a
// sphinx, signs and a bottle, rumours and dated events (one of them repeating), obelisks,
// Stone Liths and whirlpools. The bottom rows are sea, for the whirlpools and the bottle.
#pragma once

#include <cstdint>

#include "kit_mp2.h"

namespace kit {
    constexpr const char * frontierMapName = "frontier.mp2";
    constexpr const char * frontierMapTitle = "Frontier";
    constexpr int32_t frontierSide = 36;
    // Rows from here on are water.
    constexpr int32_t frontierFirstSeaRow = 31;

    // Tiles of the map, for the checks of a run.
    constexpr int32_t frontierIndex( const int32_t x, const int32_t y )
    {
        return y * frontierSide + x;
    }
    constexpr int32_t frontierLithsA = frontierIndex( 3, 20 );
    constexpr int32_t frontierLithsB = frontierIndex( 30, 20 );
    constexpr int32_t frontierWhirlpoolA = frontierIndex( 4, 33 );
    constexpr int32_t frontierWhirlpoolB = frontierIndex( 30, 33 );
    constexpr int32_t frontierAbandonedMine = frontierIndex( 18, 16 );
    constexpr int32_t frontierJail = frontierIndex( 26, 12 );
    // Every kind of dwelling, one of each, in two rows.
    constexpr int32_t frontierDwellingCount = 22;
    constexpr int32_t frontierDwellingIndex( const int32_t number )
    {
        return frontierIndex( 4 + number % 11 * 3, 14 + number / 11 * 2 );
    }

    Mp2Map mp2FrontierMap();
} // namespace kit
