// The running game. So far three things live here: the seven kingdoms, the map's
// ultimate artifact, and the counter of unique object ids, from which every player,
// hero and map object that needs a number no other one has draws it. The counter is
// process-wide and is not part of a saved world.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "artifact_ultimate.h"
#include "kingdom.h"

class World
{
public:
    World( const World & ) = delete;
    World & operator=( const World & ) = delete;

    static World & Get();

    // Advances the counter and returns its new value: the first id after a counter of n is n + 1.
    uint32_t GetUniq();

    // The kingdom of a colour bit; the kingdom of everything without a player colour
    // for any other value.
    Kingdom & GetKingdom( const int color ) { return _kingdoms.GetKingdom( color ); }
    const Kingdom & GetKingdom( const int color ) const { return _kingdoms.GetKingdom( color ); }
    Kingdoms & GetKingdoms() { return _kingdoms; }

    // The artifact buried on the map.
    UltimateArtifact & GetUltimateArtifact() { return _ultimateArtifact; }
    const UltimateArtifact & GetUltimateArtifact() const { return _ultimateArtifact; }

private:
    World() = default;

    Kingdoms _kingdoms;
    UltimateArtifact _ultimateArtifact;
};

extern World & world;
