// Saved-game records of troops and armies, written byte by byte in the big-endian
// order of every file the game writes, independently of the program's own writers.
// Fields carry any value, so a test or a fuzz seed can state a damaged record as
// easily as a sound one.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kit {
    // A troop record: the monster id, then the count.
    std::vector<uint8_t> troopRecord( int32_t monster, uint32_t count );

    // An army record: the slot count as given, the troops as given (their number need not
    // match it), the spread formation byte and the colour.
    std::vector<uint8_t> armyRecord( uint32_t slotCount, const std::vector<std::pair<int32_t, uint32_t>> & troops, uint8_t spreadFormat,
                                     int32_t color );
} // namespace kit
