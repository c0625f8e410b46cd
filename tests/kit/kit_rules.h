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

    // Primary skills as saved games hold them: attack, defense, knowledge, power.
    std::vector<uint8_t> primarySkillsRecord( int32_t attack, int32_t defense, int32_t knowledge, int32_t power );

    // A secondary skill list: a count, then the id and level of every entry. The count
    // is the number of entries unless one is given, so a record may claim more than it holds.
    std::vector<uint8_t> secSkillsRecord( const std::vector<std::array<int32_t, 2>> & entries, int64_t count = -1 );
} // namespace kit
