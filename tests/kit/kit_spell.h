// Spell records as saved games hold them: a spell is one 32-bit id, a spell list
// (a hero's spell book, a mage guild level) a 32-bit count followed by the ids.
// Any id may be written, including ids the game never makes.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {
    std::vector<uint8_t> spellRecord( int32_t id, bool bigEndian = true );
    std::vector<uint8_t> spellListRecord( const std::vector<int32_t> & ids, bool bigEndian = true );
} // namespace kit
