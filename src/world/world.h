// The running game. So far the counter of unique object ids and the map's ultimate
// artifact live here. Every player, hero and map object that needs a number no other
// one has draws it from the counter, which is process-wide and is not part of a
// saved world.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "artifact_ultimate.h"

class World
{
public:
    World( const World & ) = delete;
    World & operator=( const World & ) = delete;

    static World & Get();

    // Advances the counter and returns its new value: the first id after a counter of n is n + 1.
    uint32_t GetUniq();

    // The artifact buried on the map.
    UltimateArtifact & GetUltimateArtifact() { return _ultimateArtifact; }
    const UltimateArtifact & GetUltimateArtifact() const { return _ultimateArtifact; }

private:
    World() = default;

    UltimateArtifact _ultimateArtifact;
};

extern World & world;
