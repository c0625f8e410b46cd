// Saved tile action lists written byte by byte in the saved games' big-endian form,
// independently of the program's own writer: a list is a 32-bit count, then for
// each action a tag, the action's own type, its unique id and the fields of its
// kind. Tag and type are separate arguments so that a test can state a record
// whose type disagrees with its tag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // The head of one action: tag, type, unique id.
    void appendTileActionHead( std::vector<uint8_t> & bytes, int32_t tag, int32_t type, uint32_t uid );

    // A whole message action (tag and type 3) with its text.
    void appendTileActionMessage( std::vector<uint8_t> & bytes, uint32_t uid, const std::string & message );
} // namespace kit
