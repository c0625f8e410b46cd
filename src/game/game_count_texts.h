// How the size of a stack reads to a player who cannot see it exactly: through the
// scouting skill of the player's hero, or through the thieves' guilds of the
// player's towns. Main thread only (the scouting ranges draw from the ordinary
// random stream, so that they change from one showing to the next).
#pragma once

#include <cstdint>
#include <string>

namespace Game {
    // Level 3 the exact count (thousands as "K" and millions as "M" with `shortForm`); levels 1 and 2 a range around
    // the count, 30 or 15 percent wide on each side, placed at random but always holding the count ("18-25", or one
    // number when the range closes on it); any other level the size word of the count.
    std::string CountScoute( uint32_t count, int scoutingLevel, bool shortForm );

    // "???" for exactly one guild; the size word of the count otherwise.
    std::string CountThievesGuild( uint32_t count, int guilds );
} // namespace Game
