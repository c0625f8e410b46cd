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

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

#include "army.h"
#include "maps.h"
#include "mp2.h"
#include "route.h"

class Heroes;

namespace Maps {
    class Tiles;
}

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

// The queue of a search: map indexes in the order they are to be expanded. Entries are
// only appended; a search reads them front to back by position. Clearing keeps the
// storage, so that a search allocates nothing once the map is known.
class SearchQueue
{
public:
    void clear() { _size = 0; }
    size_t size() const { return _size; }
    int32_t operator[]( const size_t position ) const { return _items[position]; }
    void push_back( const int32_t index )
    {
        if ( _size == _items.size() ) {
            _items.resize( std::max<size_t>( _items.size() * 2, 1024 ) );
        }
        _items[_size] = index;
        ++_size;
    }
    // Room for `count` more entries past the end; the entries are written there and
    // committed with commit().
    int32_t * reserveTail( const size_t count )
    {
        if ( _size + count > _items.size() ) {
            _items.resize( std::max<size_t>( ( _size + count ) * 2, 1024 ) );
        }
        return _items.data() + _size;
    }
    void commit( const size_t count ) { _size += count; }

private:
    std::vector<int32_t> _items;
    size_t _size{ 0 };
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
    // A step dearer than a whole day leaves nothing rather than wrapping around.
    uint32_t substractMovePoints( const uint32_t movePoints, const uint32_t subtractedMovePoints ) const;

    // Cost of one step from `from` to its neighbour `to` in `direction`, with the rule
    // of the day's last step, for the ground and roads as the last search saw them.
    virtual uint32_t getMovementPenalty( const int32_t from, const int32_t to, const int direction ) const;

    // Whether a hero may step from the tile in the direction (the neighbour lies on the map).
    bool isValidPath( const int32_t index, const int direction, const int color ) const;

    // How many full searches ran since the program started; lets callers see that a query
    // reused the last result.
    uint64_t getSearchCount() const { return _searchCount; }

protected:
    // Forgets the last search (a constant-time mark); the cache stays.
    void forgetSearch();

    // The search from the stored start over the whole map.
    void processWorldMap();
    // The expansion of a node that is neither the start nor an ordinary one (see
    // isOrdinaryObject): the rules of the player's or the computer's search.
    virtual void processCurrentNode( SearchQueue & nodesToExplore, const int32_t currentNodeIdx ) = 0;
    // Whether a node on a tile with this object, away from monsters, is always just
    // expanded to its neighbours by this search (processCurrentNode is then not asked).
    virtual bool isOrdinaryObject( const MP2::MapObjectType object, const bool tileOnWater, const bool startOnWater ) const = 0;
    // The ordinary expansion of one reached node to its eight neighbours.
    void checkAdjacentNodes( SearchQueue & nodesToExplore, const int32_t currentNodeIdx );

    // The tile's object including a standing hero, and whether it is water, as the running
    // search read them.
    MP2::MapObjectType searchedObject( const int32_t index ) const { return _tileFacts[static_cast<size_t>( index )].object; }
    bool searchedWater( const int32_t index ) const { return ( _flags[static_cast<size_t>( index )] & nodeWater ) != 0; }
    // A node reached by a jump records the tile's object like one reached by a step.
    void wantObject( const int32_t index ) { _flags[static_cast<size_t>( index )] |= nodeObjectWanted; }
    // A node whose label changed is expanded again when its queue entry comes up.
    void markChanged( const int32_t index ) { _flags[static_cast<size_t>( index )] |= nodeChanged; }
    // Whether the tile has teleport or whirlpool exits; worked out once per search.
    bool hasEndPoints( const int32_t index );
    // Whether monsters guard the tile; worked out once per search.
    bool isGuarded( const int32_t index );
    // The monsters guarding the tile (Maps::getMonstersProtectingTile); the last tile's list
    // is kept, since a guarded node asks for it right after isGuarded.
    const std::vector<int32_t> & guardsOf( const int32_t index );

    // A node of the running search: its previous tile (-1: unreached), cost (unreachedCost
    // when unreached) and move points left.
    int32_t labelFrom( const int32_t index ) const { return _nodes[static_cast<size_t>( index )].from; }
    uint32_t labelCost( const int32_t index ) const { return _costs[static_cast<size_t>( index ) + _costMargin]; }
    uint32_t labelRemaining( const int32_t index ) const { return _nodes[static_cast<size_t>( index )].remaining; }
    void setLabel( const int32_t index, const int32_t from, const uint32_t cost, const uint32_t remaining )
    {
        SearchNode & node = _nodes[static_cast<size_t>( index )];
        node.from = from;
        node.remaining = remaining;
        _costs[static_cast<size_t>( index ) + _costMargin] = cost;
    }
    // Makes the node unreached again; it records no object.
    void forgetLabel( const int32_t index )
    {
        setLabel( index, -1, unreachedCost, 0 );
        _flags[static_cast<size_t>( index )] &= static_cast<uint8_t>( ~nodeObjectWanted );
    }
    // Move points left on arriving at the node: the running search's, or the last one's.
    uint32_t remainingAt( const int32_t index ) const
    {
        return _searching ? _nodes[static_cast<size_t>( index )].remaining : _cache[static_cast<size_t>( index )]._remainingMovePoints;
    }
    // Whether a hero of the running search stops on the tile (see isStopObject).
    bool searchedStop( const int32_t index ) const { return _tileFacts[static_cast<size_t>( index )].stop; }

    // Whether the node of the index was reached (the start counts as reached).
    bool isReached( const int32_t index ) const { return index == _pathStart || _cache[static_cast<size_t>( index )]._from != -1; }

    // The chain of `from` links from the target back to the start as route steps, in
    // walking order; empty when the chain breaks. Never walks more steps than the map has
    // tiles.
    std::list<Route::Step> buildChain( const int32_t targetIndex ) const;

    // Stores the five inputs of a hero search; true when one of them changed.
    bool storeHeroInputs( const Heroes & hero );

    // Whether a hero standing on the tile would stop there rather than walk through.
    static bool isStopObject( const MP2::MapObjectType object, const bool tileOnWater, const bool startOnWater );

    // The cost of a node the running search has not reached: above every real cost, so
    // that any way there is cheaper.
    static constexpr uint32_t unreachedCost = UINT32_MAX;

    // -1: no search made.
    int32_t _pathStart{ -1 };
    uint8_t _pathfindingSkill{ 3 };
    int _currentColor{ 0 };
    uint32_t _remainingMovePoints{ 0 };
    // 0 ignores the daily limit.
    uint32_t _maxMovePoints{ 0 };
    // The computer's step cost: boarding a boat or landing takes the rest of the day.
    bool _boardingEndsDay{ false };
    // Index offsets of the neighbours, in the order of Direction::All.
    std::vector<int32_t> _mapOffset;

private:
    struct StepContext;

    // Reads every tile into the search's records; the start gets its label.
    void readTiles();
    // The allowed steps of every tile at once, direction by direction over whole rows.
    void computeAllowedSteps();
    // What every ordinary expansion of the running search shares.
    StepContext stepContext();
    // checkAdjacentNodes with the shared part worked out.
    static void expandNode( const StepContext & context, SearchQueue & nodesToExplore, const int32_t currentNodeIdx );

    // The search queue, kept so that a search allocates nothing once the map is known.
    SearchQueue _searchQueue;

    // Bits of a node's flags.
    enum : uint8_t
    {
        nodeRoad = 1,
        // The node's label changed since it was last expanded.
        nodeChanged = 2,
        // Reached by an ordinary step or a jump: the node records the tile's object.
        nodeObjectWanted = 4,
        // Expanded to its neighbours without asking processCurrentNode.
        nodeOrdinary = 8,
        // The tile holds a boat, or is a coast: the computer's boarding and landing steps.
        nodeBoat = 16,
        nodeCoast = 32,
        nodeWater = 64
    };
    // The running search's label of a node besides its cost.
    struct SearchNode
    {
        uint32_t remaining;
        int32_t from;
    };
    // Per tile, what only the rarer kinds of node ask.
    struct TileFacts
    {
        // The tile's object including a standing hero.
        MP2::MapObjectType object;
        // A hero of this search would stop on the tile rather than walk through it.
        bool stop : 1;
        // A monster stands in the tile's 3 x 3 square.
        bool monsterNear : 1;
        bool guardsKnown : 1;
        bool guarded : 1;
        bool endPointsKnown : 1;
        bool endPoints : 1;
    };
    // The running search's records, one per tile, in arrays of their own so that each pass
    // over them reads only what it needs: the queue loop the flags, a step the neighbours'
    // costs and roads.
    std::vector<SearchNode> _nodes;
    std::vector<uint8_t> _flags;
    std::vector<uint16_t> _groundCosts;
    // The node's cost, and whether the tile is a road (all bits set) or not (0). Both have
    // _costMargin entries before the first tile and after the last, so that the three rows of
    // a tile's neighbours are read four entries at a time even at the map's edges.
    std::vector<uint32_t> _costs;
    std::vector<uint32_t> _roadLanes;
    size_t _costMargin{ 0 };
    std::vector<TileFacts> _tileFacts;
    // The directions a hero may step to from the tile (Direction::All order bits).
    std::vector<uint8_t> _stepBits;
    // For computeAllowedSteps: the tile's own passability bits, whether it is water, and
    // whether a step from land or from water may end on it (fog included); 0 or 1.
    std::vector<uint8_t> _passBits;
    std::vector<uint8_t> _waterBytes;
    std::vector<uint8_t> _enterFromLand;
    std::vector<uint8_t> _enterFromWater;
    // The four arrays above, one after the other, and the map width as the step bits were last worked out from them:
    // most searches of a turn see the same map, and the steps follow from those inputs alone.
    std::vector<uint8_t> _stepInputsSeen;
    int32_t _stepInputsWidth{ 0 };
    // True while a search runs: the nodes, not the node cache, hold the labels then.
    bool _searching{ false };
    // The guards of the tile last asked for by guardsOf (-1: none asked this search).
    std::vector<int32_t> _guards;
    int32_t _guardsTile{ -1 };
    // The monster tiles of the running search.
    std::vector<int32_t> _searchMonsters;
    uint64_t _searchCount{ 0 };
};

class PlayerWorldPathfinder : public WorldPathfinder
{
public:
    void reset() override;

    // Searches again unless the hero's start tile, colour, Pathfinding level and both
    // move-point values are those of the last search.
    void reEvaluateIfNeeded( const Heroes & hero );
    // The route from the last search's start to the target; empty when unreachable.
    std::list<Route::Step> buildPath( const int32_t targetIndex ) const;
    // The same route, kept from the previous call while no new search ran since.
    const std::list<Route::Step> & lastPath( const int32_t targetIndex );

private:
    void processCurrentNode( SearchQueue & nodesToExplore, const int32_t currentNodeIdx ) override;
    bool isOrdinaryObject( const MP2::MapObjectType object, const bool tileOnWater, const bool startOnWater ) const override;

    // The last route built, with the search, start and target it was built for.
    std::list<Route::Step> _route;
    uint64_t _routeSearch{ 0 };
    int32_t _routeStart{ -1 };
    int32_t _routeTarget{ -1 };
};

class AIWorldPathfinder : public WorldPathfinder
{
public:
    AIWorldPathfinder() { _boardingEndsDay = true; }

    void reset() override;

    // A guard is too strong when its strength times the multiplier exceeds the army's.
    // Changes only by more than 0.001 count; a change resets the search.
    void setArmyStrengthMultiplier( const double multiplier );
    double getArmyStrengthMultiplier() const { return _advantage; }
    double getCurrentArmyStrength() const { return _armyStrength; }

    uint32_t getMovementPenalty( const int32_t from, const int32_t to, const int direction ) const override;

    // The hero's search, with its army strength as a sixth input.
    void reEvaluateIfNeeded( const Heroes & hero );
    // A search for an imaginary hero without move-point limits.
    void reEvaluateIfNeeded( const int32_t start, const int color, const double armyStrength, const uint8_t skill );

    using WorldPathfinder::getDistance;
    uint32_t getDistance( const int32_t start, const int32_t targetIndex, const int color, const double armyStrength, const uint8_t skill );

    // The route to the target; unless planning, it ends on the first tile the hero would
    // stop on.
    std::list<Route::Step> buildPath( const int32_t targetIndex, const bool isPlanningMode = false ) const;

    // Objects of the route's tiles the kingdom would visit, from the target back; with
    // `checkAdjacent` also those beside the route that the search reached.
    std::vector<IndexObject> getObjectsOnTheWay( const int32_t targetIndex, const bool checkAdjacent = false ) const;
    // The reachable tile from which the hero uncovers the most fog; -1 when none.
    int32_t getFogDiscoveryTile( const Heroes & hero );
    // A random reached neighbour without an action object; -1 when none.
    int32_t getNearestTileToMove( const Heroes & hero );
    bool isHeroPossiblyBlockingWay( const Heroes & hero );

private:
    void processCurrentNode( SearchQueue & nodesToExplore, const int32_t currentNodeIdx ) override;
    bool isOrdinaryObject( const MP2::MapObjectType object, const bool tileOnWater, const bool startOnWater ) const override;
    // Whether the army weighed in the scratch army is too strong for the searching hero.
    bool isScratchArmyTooStrong() const;
    // Whether a stronger army than the searching one stands on the tile.
    bool isTileArmyStronger( const Maps::Tiles & tile );

    // -1 after a reset.
    double _armyStrength{ -1 };
    double _advantage{ 1.8 };
    Army _temporaryArmy;
};
