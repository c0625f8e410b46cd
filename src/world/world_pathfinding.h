// The adventure-map pathfinders: one node per map tile with the cheapest known way to
// it, and the inputs of the last search (start tile, colour, Pathfinding level, move
// points, for the computer also the army strength). A pathfinder keeps its last result
// until one of those inputs changes or it is reset.
//
// The world owns the human player's pathfinder, the computer opponent its own. Every
// change of a tile's object or passability resets both; reset is a constant-time mark
// (the stored start becomes -1, so the next query searches again), not a clearing of
// the node cache. The cache is sized once per map.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "army.h"
#include "mp2.h"

template <class T>
struct PathfindingNode
{
    PathfindingNode() = default;
    PathfindingNode( const int32_t node, const uint32_t cost, const T object ) : _from( node ), _cost( cost ), _objectID( object ) {}
    PathfindingNode( const PathfindingNode & ) = default;
    PathfindingNode & operator=( const PathfindingNode & ) = default;
    virtual ~PathfindingNode() = default;

    virtual void resetNode()
    {
        _from = -1;
        _cost = 0;
        _objectID = T{};
    }

    // The previous tile of the cheapest known way; -1 when unreached.
    int32_t _from{ -1 };
    // 0 when unreached, and at the start.
    uint32_t _cost{ 0 };
    T _objectID{};
};

struct WorldNode : public PathfindingNode<MP2::MapObjectType>
{
    WorldNode() = default;
    WorldNode( const int32_t node, const uint32_t cost, const MP2::MapObjectType object, const uint32_t remaining )
        : PathfindingNode( node, cost, object ), _remainingMovePoints( remaining )
    {}

    void resetNode() override
    {
        PathfindingNode::resetNode();
        _remainingMovePoints = 0;
    }

    // Move points left on arriving here.
    uint32_t _remainingMovePoints{ 0 };
};

template <class T>
class Pathfinder
{
public:
    Pathfinder() = default;
    Pathfinder( const Pathfinder & ) = delete;
    Pathfinder & operator=( const Pathfinder & ) = delete;
    virtual ~Pathfinder() = default;

    virtual void reset() = 0;

    virtual uint32_t getDistance( const int targetIndex ) const { return _cache[static_cast<size_t>( targetIndex )]._cost; }
    virtual const T & getNode( const int targetIndex ) const { return _cache[static_cast<size_t>( targetIndex )]; }

protected:
    std::vector<T> _cache;
};

class WorldPathfinder : public Pathfinder<WorldNode>
{
public:
    // Sizes the node cache to the world's tiles (nodes reset) and works out the index
    // offsets of the eight neighbours; nothing when the size already matches.
    virtual void checkWorldSize();

    int32_t getStart() const { return _pathStart; }
    uint8_t getPathfindingLevel() const { return _pathfindingSkill; }
    int getColor() const { return _currentColor; }
    uint32_t getRemainingMovePoints() const { return _remainingMovePoints; }
    uint32_t getMaxMovePoints() const { return _maxMovePoints; }
    const std::vector<int32_t> & getNeighbourOffsets() const { return _mapOffset; }

    // Move points left after a step: on a new day when the step cost more than was left.
    uint32_t substractMovePoints( const uint32_t movePoints, const uint32_t subtractedMovePoints ) const;

protected:
    // Forgets the last search (a constant-time mark); the cache stays.
    void forgetSearch();

    // -1: no search made.
    int32_t _pathStart{ -1 };
    uint8_t _pathfindingSkill{ 3 };
    int _currentColor{ 0 };
    uint32_t _remainingMovePoints{ 0 };
    // 0 ignores the daily limit.
    uint32_t _maxMovePoints{ 0 };
    // Index offsets of the neighbours, in the order of Direction::All.
    std::vector<int32_t> _mapOffset;
};

class PlayerWorldPathfinder : public WorldPathfinder
{
public:
    void reset() override;
};

class AIWorldPathfinder : public WorldPathfinder
{
public:
    AIWorldPathfinder() = default;

    void reset() override;

    // A guard is too strong when its strength times the multiplier exceeds the army's.
    // Changes only by more than 0.001 count; a change resets the search.
    void setArmyStrengthMultiplier( const double multiplier );
    double getArmyStrengthMultiplier() const { return _advantage; }
    double getCurrentArmyStrength() const { return _armyStrength; }

private:
    // -1 after a reset.
    double _armyStrength{ -1 };
    double _advantage{ 1.8 };
    Army _temporaryArmy;
};
