// The computer player's picture of the map as regions: connected areas of land or of
// water, each listing the regions it touches or reaches through a Stone Liths or a
// whirlpool.
//
// The world computes the regions once per map (World::ComputeStaticAnalysis, after a
// new map and after every load) and keeps them in a list indexed by region id. Ids 0, 1
// and 2 are reserved and never own a tile; real regions have ids from 3 up, and every
// passable tile carries the id of the region that owns it (0 for none). Regions are not
// part of a saved world. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// One tile as the region analysis sees it.
struct MapRegionNode
{
    MapRegionNode() = default;
    MapRegionNode( const int32_t mapIndex, const uint32_t regionId ) : index( mapIndex ), type( regionId ) {}

    // Map index; -1 for the blocked ring around the analysis grid.
    int32_t index{ -1 };
    // BLOCKED, OPEN, or the id of the region that owns the tile.
    uint32_t type{ 0 };
    // The action object a hero on this surface would visit here (a standing hero
    // included), 0 for none.
    uint16_t object{ 0 };
    // Direction bits of the sides a step may cross.
    uint16_t passable{ 0 };
    bool water{ false };

    static constexpr uint32_t BLOCKED = 0;
    static constexpr uint32_t OPEN = 1;
};

struct MapRegion
{
    // The shared empty region handed out for an unknown id: id 3, land, nothing in it.
    MapRegion() = default;
    // A region of one node, its seed; the expected size only reserves room.
    MapRegion( const uint32_t regionId, const int32_t mapIndex, const bool isWater, const size_t expectedSize );

    size_t getNeighboursCount() const { return _neighbours.size(); }

    static constexpr uint32_t FIRST_REAL_REGION = 3;

    uint32_t _id{ FIRST_REAL_REGION };
    bool _isWater{ false };
    std::set<uint32_t> _neighbours;
    // The seed first, then the tiles in the order the region took them.
    std::vector<MapRegionNode> _nodes;
    // How many of the nodes have already looked at their neighbours.
    size_t _lastProcessedNode{ 0 };
};
