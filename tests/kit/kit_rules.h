// Saved-game records of the small rule types, written byte by byte in the big-endian
// order of every file the game writes, independently of the program's own writers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kit {
    // A Funds record: wood, mercury, ore, sulfur, crystal, gems, gold.
    std::vector<uint8_t> fundsRecord( const std::array<int32_t, 7> & amounts );

    // A Week record: the type, then the monster id.
    std::vector<uint8_t> weekRecord( int32_t type, int32_t monster );
} // namespace kit
