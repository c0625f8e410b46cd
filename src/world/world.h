// The running game. So far only the counter of unique object ids lives here: every
// player, hero and map object that needs a number no other one has draws it from
// this counter. The counter is process-wide and is not part of a saved world.
//
// Main thread only.
#pragma once

#include <cstdint>

class World
{
public:
    World( const World & ) = delete;
    World & operator=( const World & ) = delete;

    static World & Get();

    // Advances the counter and returns its new value: the first id after a counter of n is n + 1.
    uint32_t GetUniq();

private:
    World() = default;
};

extern World & world;
