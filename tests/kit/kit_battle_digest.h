// The state of a running battle as bytes and as one number, to tell whether two runs
// of a battle ended the same way: every unit of both forces and the towers (uid,
// monster, count, hit points, dead, modes, the cells it stands on), the result, the
// graveyard, the object code of every cell, the castle's targets and bridge, the
// commanders' spell points and, unless left out, the battle generator's seed.
//
// Leaving the seed out compares the board alone: a computation that only draws (a spell
// valued, a path scored) keeps the rest of the digest.
#pragma once

#include <cstdint>
#include <vector>

namespace Battle {
    class Arena;
}

namespace kit {
    std::vector<uint8_t> battleStateBytes( const Battle::Arena & arena, bool withSeed = true );
    // The CRC-32 of battleStateBytes.
    uint32_t battleDigest( const Battle::Arena & arena, bool withSeed = true );
} // namespace kit
