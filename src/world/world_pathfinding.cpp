#include "world_pathfinding.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#if defined( __SSE2__ )
#include <emmintrin.h>
#endif

#include "direction.h"
#include "ground.h"
#include "heroes.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_tiles.h"
#include "rand.h"
#include "skill.h"
#include "world.h"

void WorldPathfinder::checkWorldSize()
{
    const size_t worldSize = static_cast<size_t>( world.getSize() );
    if ( _cache.size() == worldSize ) {
        return;
    }

    _cache.clear();
    _cache.resize( worldSize );

    _mapOffset.clear();
    for ( const int direction : Direction::All() ) {
        _mapOffset.push_back( Maps::GetDirectionIndex( 0, direction ) );
    }
}

uint32_t WorldPathfinder::substractMovePoints( const uint32_t movePoints, const uint32_t subtractedMovePoints ) const
{
    if ( _maxMovePoints == 0 ) {
        return 0;
    }
    if ( movePoints >= subtractedMovePoints ) {
        return movePoints - subtractedMovePoints;
    }
    // The step runs into the next day, which starts with a full day's points; a step
    // dearer than a whole day leaves none.
    if ( _maxMovePoints < subtractedMovePoints ) {
        return 0;
    }
    return _maxMovePoints - subtractedMovePoints;
}

void WorldPathfinder::forgetSearch()
{
    if ( _pathStart != -1 ) {
        _pathStart = -1;
        _pathfindingSkill = 3;
        _currentColor = 0;
        _remainingMovePoints = 0;
        _maxMovePoints = 0;
    }
}

void PlayerWorldPathfinder::reset()
{
    WorldPathfinder::checkWorldSize();
    forgetSearch();
}

void AIWorldPathfinder::reset()
{
    WorldPathfinder::checkWorldSize();
    forgetSearch();
    _armyStrength = -1;
}

void AIWorldPathfinder::setArmyStrengthMultiplier( const double multiplier )
{
    if ( multiplier > 0 && std::fabs( _advantage - multiplier ) > 0.001 ) {
        _advantage = multiplier;
        reset();
    }
}

namespace {
    // Teleport exits of a tile, or its whirlpool exits when it has no teleport ones.
    MapsIndexes pathfinderEndPoints( const int32_t index )
    {
        MapsIndexes endPoints = world.GetTeleportEndPoints( index );
        if ( endPoints.empty() ) {
            endPoints = world.GetWhirlpoolEndPoints( index );
        }
        return endPoints;
    }
} // namespace

uint32_t WorldPathfinder::getMovementPenalty( const int32_t from, const int32_t to, const int direction ) const
{
    const uint32_t groundCost = _groundCosts[static_cast<size_t>( from )];
    const bool fromRoad = ( _flags[static_cast<size_t>( from )] & nodeRoad ) != 0;
    uint32_t cost = ( fromRoad && ( _flags[static_cast<size_t>( to )] & nodeRoad ) != 0 ) ? 75u : groundCost;
    if ( Direction::isDiagonal( direction ) ) {
        cost = cost * 3 / 2;
    }
    if ( _maxMovePoints == 0 ) {
        return cost;
    }

    // The last step of a day: what is left pays for a step dearer than it, provided it
    // would pay for a straight step off this tile.
    const uint32_t remaining = remainingAt( from );
    const uint32_t straightCost = fromRoad ? 75u : groundCost;
    if ( straightCost <= remaining && remaining < cost ) {
        return remaining;
    }
    return cost;
}

uint32_t AIWorldPathfinder::getMovementPenalty( const int32_t from, const int32_t to, const int direction ) const
{
    uint32_t cost = WorldPathfinder::getMovementPenalty( from, to, direction );
    if ( _maxMovePoints == 0 ) {
        return cost;
    }

    // Boarding or landing ends the hero's day.
    const bool fromWater = searchedWater( from );
    const MP2::MapObjectType toObject = searchedObject( to );
    if ( ( !fromWater && toObject == MP2::OBJ_BOAT ) || ( fromWater && toObject == MP2::OBJ_COAST ) ) {
        const uint32_t remaining = remainingAt( from );
        cost = ( remaining >= cost ) ? remaining : _maxMovePoints;
    }
    return cost;
}

bool WorldPathfinder::isValidPath( const int32_t index, const int direction, const int color ) const
{
    const Maps::Tiles & fromTile = world.GetTiles( index );
    const int32_t width = world.w();
    const int32_t target = index + Maps::GetDirectionIndex( 0, direction );

    // A boat does not cut a land corner.
    if ( fromTile.isWater() && Direction::isDiagonal( direction ) && world.GetTiles( target ).isWater() ) {
        int32_t sideA = -1;
        int32_t sideB = -1;
        switch ( direction ) {
            case Direction::TOP_LEFT:
                sideA = index - 1;
                sideB = index - width;
                break;
            case Direction::TOP_RIGHT:
                sideA = index + 1;
                sideB = index - width;
                break;
            case Direction::BOTTOM_RIGHT:
                sideA = index + 1;
                sideB = index + width;
                break;
            default:
                sideA = index - 1;
                sideB = index + width;
                break;
        }
        if ( !world.GetTiles( sideA ).isWater() || !world.GetTiles( sideB ).isWater() ) {
            return false;
        }
    }

    if ( !fromTile.isPassableTo( direction ) ) {
        return false;
    }
    return world.GetTiles( target ).isPassableFrom( Direction::Reflect( direction ), fromTile.isWater(), false, color );
}

void WorldPathfinder::readTiles()
{
    // Tiles do not change during a search: everything the expansion asks of a tile is read
    // once here into flat per-tile records, so that the inner loop never reads a tile.
    const size_t size = _cache.size();
    _nodes.resize( size );
    _flags.resize( size );
    _groundCosts.resize( size );
    _costMargin = static_cast<size_t>( world.w() ) + 4;
    _costs.resize( size + 2 * _costMargin );
    _roadLanes.resize( size + 2 * _costMargin );
    // The margins are read but never stepped onto: any value would do, zero keeps them quiet.
    std::fill( _costs.begin(), _costs.begin() + static_cast<std::ptrdiff_t>( _costMargin ), 0 );
    std::fill( _costs.end() - static_cast<std::ptrdiff_t>( _costMargin ), _costs.end(), 0 );
    std::fill( _roadLanes.begin(), _roadLanes.begin() + static_cast<std::ptrdiff_t>( _costMargin ), 0 );
    std::fill( _roadLanes.end() - static_cast<std::ptrdiff_t>( _costMargin ), _roadLanes.end(), 0 );
    _tileFacts.resize( size );
    _stepBits.resize( size );
    _passBits.resize( size );
    _waterBytes.resize( size );
    _enterFromLand.resize( size );
    _enterFromWater.resize( size );
    _searchMonsters.clear();

    const bool startOnWater = world.GetTiles( _pathStart ).isWater();
    // Per object on land and on water: whether a hero of this search stops there, and
    // whether the node is an ordinary one.
    bool stopsOn[2][256];
    bool ordinaryOn[2][256];
    for ( int object = 0; object < 256; ++object ) {
        const MP2::MapObjectType type = static_cast<MP2::MapObjectType>( object );
        for ( int water = 0; water < 2; ++water ) {
            stopsOn[water][object] = isStopObject( type, water != 0, startOnWater );
            ordinaryOn[water][object] = isOrdinaryObject( type, water != 0, startOnWater );
        }
    }

    // A ground's cost follows from the tile's ground picture alone: asked once per picture (0: not asked yet).
    constexpr uint16_t groundCostBySpriteSize = 512;
    uint16_t groundCostBySprite[groundCostBySpriteSize] = {};

    for ( size_t i = 0; i < size; ++i ) {
        const Maps::Tiles & tile = world.GetTiles( static_cast<int32_t>( i ) );
        const MP2::MapObjectType object = tile.GetObject( true );
        const bool water = tile.isWater();
        const int waterRow = water ? 1 : 0;

        uint16_t groundCost = 0;
        const uint16_t sprite = tile.TileSpriteIndex();
        if ( sprite < groundCostBySpriteSize ) {
            uint16_t & known = groundCostBySprite[sprite];
            if ( known == 0 ) {
                known = static_cast<uint16_t>( Maps::Ground::GetPenalty( tile, _pathfindingSkill ) );
            }
            groundCost = known;
        }
        else {
            groundCost = static_cast<uint16_t>( Maps::Ground::GetPenalty( tile, _pathfindingSkill ) );
        }

        uint8_t flags = 0;
        flags |= tile.isRoad() ? nodeRoad : 0;
        flags |= ordinaryOn[waterRow][object] ? nodeOrdinary : 0;
        flags |= object == MP2::OBJ_BOAT ? nodeBoat : 0;
        flags |= object == MP2::OBJ_COAST ? nodeCoast : 0;
        flags |= water ? nodeWater : 0;
        _nodes[i] = { 0, -1 };
        _flags[i] = flags;
        _groundCosts[i] = groundCost;
        _costs[i + _costMargin] = unreachedCost;
        _roadLanes[i + _costMargin] = ( flags & nodeRoad ) != 0 ? UINT32_MAX : 0;

        TileFacts facts{};
        facts.object = object;
        facts.stop = stopsOn[waterRow][object];
        _tileFacts[i] = facts;
        // Only a monster's tile guards its neighbours.
        if ( object == MP2::OBJ_MONSTER ) {
            _searchMonsters.push_back( static_cast<int32_t>( i ) );
        }

        // What Maps::Tiles::isPassableFrom asks of the tile stepped onto, for a step from land and from water.
        const bool visible = !tile.isFog( _currentColor );
        _passBits[i] = static_cast<uint8_t>( tile.GetPassable() & 0xFF );
        _waterBytes[i] = water ? 1 : 0;
        _enterFromLand[i] =
            ( visible && !( water && object != MP2::OBJ_SHIPWRECK && object != MP2::OBJ_BOAT && object != MP2::OBJ_HEROES ) ) ? 1 : 0;
        _enterFromWater[i] = ( visible && ( object == MP2::OBJ_COAST || ( water && object != MP2::OBJ_BOAT ) ) ) ? 1 : 0;
    }

    // The 3 x 3 square of every monster: no node there is an ordinary one.
    const int32_t width = world.w();
    const int32_t height = world.h();
    for ( const int32_t monster : _searchMonsters ) {
        const int32_t mx = monster % width;
        const int32_t my = monster / width;
        for ( int32_t y = std::max( 0, my - 1 ); y <= std::min( height - 1, my + 1 ); ++y ) {
            for ( int32_t x = std::max( 0, mx - 1 ); x <= std::min( width - 1, mx + 1 ); ++x ) {
                const size_t around = static_cast<size_t>( y * width + x );
                _tileFacts[around].monsterNear = true;
                _flags[around] &= static_cast<uint8_t>( ~nodeOrdinary );
            }
        }
    }

    const size_t startIdx = static_cast<size_t>( _pathStart );
    _costs[startIdx + _costMargin] = 0;
    _nodes[startIdx].remaining = _remainingMovePoints;
}

void WorldPathfinder::computeAllowedSteps()
{
    // isValidPath for every tile and direction. Directions in Direction::All order are the
    // bits 1 << d, and the reverse of direction d is direction (d + 4) mod 8. Each direction
    // is one pass over whole rows of byte arrays, which the compiler turns into vector code.
    const int32_t width = world.w();
    const int32_t height = world.h();
    const uint8_t * const pass = _passBits.data();
    const uint8_t * const water = _waterBytes.data();
    const uint8_t * const fromLand = _enterFromLand.data();
    const uint8_t * const fromWater = _enterFromWater.data();
    uint8_t * const steps = _stepBits.data();

    const size_t size = _stepBits.size();
    const std::vector<uint8_t> * const inputs[4] = { &_passBits, &_waterBytes, &_enterFromLand, &_enterFromWater };
    bool unchanged = width == _stepInputsWidth && _stepInputsSeen.size() == 4 * size;
    for ( size_t i = 0; i < 4 && unchanged; ++i ) {
        unchanged = std::equal( inputs[i]->begin(), inputs[i]->end(), _stepInputsSeen.begin() + static_cast<std::ptrdiff_t>( i * size ) );
    }
    if ( unchanged ) {
        return;
    }
    _stepInputsSeen.resize( 4 * size );
    for ( size_t i = 0; i < 4; ++i ) {
        std::copy( inputs[i]->begin(), inputs[i]->end(), _stepInputsSeen.begin() + static_cast<std::ptrdiff_t>( i * size ) );
    }
    _stepInputsWidth = width;

    std::fill( _stepBits.begin(), _stepBits.end(), 0 );

    static constexpr int32_t stepX[8] = { -1, 0, 1, 1, 1, 0, -1, -1 };
    static constexpr int32_t stepY[8] = { -1, -1, -1, 0, 1, 1, 1, 0 };
    for ( uint32_t d = 0; d < 8; ++d ) {
        const int32_t dx = stepX[d];
        const int32_t dy = stepY[d];
        const int32_t offset = dy * width + dx;
        const uint8_t bit = static_cast<uint8_t>( 1u << d );
        const uint8_t reverseBit = static_cast<uint8_t>( 1u << ( ( d + 4 ) & 7u ) );
        const bool diagonal = ( d & 1u ) == 0;
        // The neighbours of the first and last rows and columns that would leave the map are not tried.
        const int32_t firstRow = dy < 0 ? 1 : 0;
        const int32_t endRow = dy > 0 ? height - 1 : height;
        const int32_t firstColumn = dx < 0 ? 1 : 0;
        const int32_t endColumn = dx > 0 ? width - 1 : width;
        for ( int32_t y = firstRow; y < endRow; ++y ) {
            const int32_t rowStart = y * width;
            for ( int32_t x = firstColumn; x < endColumn; ++x ) {
                const int32_t from = rowStart + x;
                const int32_t to = from + offset;
                // Bitwise, not short-circuit, so that the loop has no branches.
                const uint8_t onWater = water[from];
                uint8_t valid = static_cast<uint8_t>( ( ( pass[from] & bit ) != 0 ) & ( ( pass[to] & reverseBit ) != 0 ) );
                valid &= static_cast<uint8_t>( ( onWater & fromWater[to] ) | ( ( onWater ^ 1u ) & fromLand[to] ) );
                if ( diagonal ) {
                    // A boat does not cut a land corner: both tiles beside a diagonal step between waters must be water.
                    valid &= static_cast<uint8_t>( ( ( onWater & water[to] ) ^ 1u ) | ( water[from + dx] & water[from + dy * width] ) );
                }
                steps[from] = static_cast<uint8_t>( steps[from] | ( valid * bit ) );
            }
        }
    }
}

// What every ordinary expansion of one search shares: plain pointers into the search's
// arrays (stores through them could otherwise alias the vectors' own members, which the
// compiler would then read again for every neighbour) and the search's constants.
struct WorldPathfinder::StepContext
{
    uint32_t * costs;
    const uint32_t * roadLanes;
    SearchNode * nodes;
    uint8_t * flags;
    const uint16_t * groundCosts;
    const uint8_t * steps;
    const int32_t * offsets;
    int32_t width;
    uint32_t maxMovePoints;
    // Boarding a boat or landing takes the rest of the day.
    bool boardingRule;
};

WorldPathfinder::StepContext WorldPathfinder::stepContext()
{
    StepContext context{};
    context.costs = _costs.data() + _costMargin;
    context.roadLanes = _roadLanes.data() + _costMargin;
    context.nodes = _nodes.data();
    context.flags = _flags.data();
    context.groundCosts = _groundCosts.data();
    context.steps = _stepBits.data();
    context.offsets = _mapOffset.data();
    context.width = world.w();
    context.maxMovePoints = _maxMovePoints;
    context.boardingRule = _maxMovePoints != 0 && _boardingEndsDay;
    return context;
}

void WorldPathfinder::processWorldMap()
{
    ++_searchCount;
    _guardsTile = -1;
    readTiles();
    computeAllowedSteps();
    _searching = true;

    // FIFO order with re-entry on every improvement: of two equally cheap ways the one
    // found first stands, which keeps routes (and computer games) reproducible.
    const StepContext context = stepContext();
    uint8_t * const flags = context.flags;
    const int32_t start = _pathStart;
    _searchQueue.clear();
    _searchQueue.push_back( start );
    flags[start] |= nodeChanged;
    for ( size_t i = 0; i < _searchQueue.size(); ++i ) {
        // An entry whose node is unchanged since it was last expanded would offer every
        // neighbour what it offered then, which they already hold or beat: nothing to do.
        const int32_t nodeIdx = _searchQueue[i];
        const uint8_t nodeFlags = flags[nodeIdx];
        if ( ( nodeFlags & nodeChanged ) == 0 ) {
            continue;
        }
        flags[nodeIdx] = static_cast<uint8_t>( nodeFlags & ~nodeChanged );
        if ( ( nodeFlags & nodeOrdinary ) != 0 || nodeIdx == start ) {
            expandNode( context, _searchQueue, nodeIdx );
        }
        else {
            processCurrentNode( _searchQueue, nodeIdx );
        }
    }

    _searching = false;

    // The labels become the nodes. Tiles do not change during a search, so the object a node
    // saw when it was reached is the tile's object now: filled here rather than on every
    // improvement. The cache holds plain WorldNodes: their fields set directly, no call per node.
    for ( size_t i = 0; i < _cache.size(); ++i ) {
        WorldNode & node = _cache[i];
        const uint32_t cost = context.costs[i];
        node._from = _nodes[i].from;
        node._cost = cost == unreachedCost ? 0 : cost;
        node._remainingMovePoints = _nodes[i].remaining;
        node._objectID = ( flags[i] & nodeObjectWanted ) != 0 ? _tileFacts[i].object : MP2::OBJ_NONE;
    }
}

void WorldPathfinder::checkAdjacentNodes( SearchQueue & nodesToExplore, const int32_t currentNodeIdx )
{
    expandNode( stepContext(), nodesToExplore, currentNodeIdx );
}

void WorldPathfinder::expandNode( const StepContext & context, SearchQueue & nodesToExplore, const int32_t currentNodeIdx )
{
    const uint32_t allowed = context.steps[currentNodeIdx];
    if ( allowed == 0 ) {
        return;
    }
    uint32_t * const costs = context.costs;
    const uint32_t currentCost = costs[currentNodeIdx];
    const uint32_t left = context.nodes[currentNodeIdx].remaining;
    const uint8_t currentFlags = context.flags[currentNodeIdx];
    const uint32_t groundCost = context.groundCosts[currentNodeIdx];
    const bool fromRoad = ( currentFlags & nodeRoad ) != 0;
    const uint32_t maxMovePoints = context.maxMovePoints;
    const bool limited = maxMovePoints != 0;
    // The step costs of getMovementPenalty: a diagonal step costs half as much again as a
    // straight one, and a step between two roads costs 75 straight.
    const uint32_t straightCost = fromRoad ? 75u : groundCost;
    const uint32_t diagonalGround = groundCost * 3 / 2;
    // The last step of a day: what is left pays for a dearer step when it would pay for a
    // straight step off this tile.
    const bool lastStep = limited && straightCost <= left;

    // The improved neighbours as Direction::All bits, and the cost of the step to each by
    // lane: the three rows of neighbours four at a time, the row above (top-left, top,
    // top-right, -), the tile's own (left, -, right, -) and the row below (bottom-left,
    // bottom, bottom-right, -).
    static constexpr uint8_t laneOfDirection[8] = { 0, 1, 2, 6, 10, 9, 8, 4 };
    alignas( 16 ) uint32_t laneCosts[12];
    uint32_t improved = 0;
#if defined( __SSE2__ )
    if ( !context.boardingRule && context.width >= 4 ) {
        // Lanes of other rows at the map's edges read the margins or a neighbouring row, and are not allowed steps.
        const int32_t width = context.width;
        const int32_t rowStarts[3] = { currentNodeIdx - width - 1, currentNodeIdx - 1, currentNodeIdx + width - 1 };
        const __m128i outerGround = _mm_setr_epi32( static_cast<int32_t>( diagonalGround ), static_cast<int32_t>( groundCost ),
                                                    static_cast<int32_t>( diagonalGround ), 0 );
        const __m128i innerGround = _mm_setr_epi32( static_cast<int32_t>( groundCost ), 0, static_cast<int32_t>( groundCost ), 0 );
        const __m128i outerRoad = _mm_setr_epi32( 75 * 3 / 2, 75, 75 * 3 / 2, 0 );
        const __m128i innerRoad = _mm_setr_epi32( 75, 0, 75, 0 );
        // What is left caps the dearer steps (compared as signed: no step costs 2^31).
        const bool capByLeft = lastStep && left <= static_cast<uint32_t>( INT32_MAX );
        const __m128i leftLanes = _mm_set1_epi32( static_cast<int32_t>( left ) );
        const __m128i pathCost = _mm_set1_epi32( static_cast<int32_t>( currentCost ) );
        // Unsigned comparison through the signed one: both sides with the top bit flipped.
        const __m128i topBit = _mm_set1_epi32( INT32_MIN );
        uint32_t cheaper[3];
        for ( int row = 0; row < 3; ++row ) {
            const __m128i ground = row == 1 ? innerGround : outerGround;
            __m128i step = ground;
            if ( fromRoad ) {
                const __m128i roads = _mm_loadu_si128( reinterpret_cast<const __m128i *>( context.roadLanes + rowStarts[row] ) );
                step = _mm_or_si128( _mm_andnot_si128( roads, ground ), _mm_and_si128( roads, row == 1 ? innerRoad : outerRoad ) );
            }
            if ( capByLeft ) {
                const __m128i dearer = _mm_cmpgt_epi32( step, leftLanes );
                step = _mm_or_si128( _mm_andnot_si128( dearer, step ), _mm_and_si128( dearer, leftLanes ) );
            }
            _mm_store_si128( reinterpret_cast<__m128i *>( laneCosts + row * 4 ), step );
            const __m128i offered = _mm_add_epi32( step, pathCost );
            const __m128i held = _mm_loadu_si128( reinterpret_cast<const __m128i *>( costs + rowStarts[row] ) );
            const __m128i below = _mm_cmpgt_epi32( _mm_xor_si128( held, topBit ), _mm_xor_si128( offered, topBit ) );
            cheaper[row] = static_cast<uint32_t>( _mm_movemask_ps( _mm_castsi128_ps( below ) ) );
        }
        // Lanes to directions: top-left 0, top 1, top-right 2, right 3, bottom-right 4, bottom 5, bottom-left 6, left 7.
        improved = allowed & ( ( cheaper[0] & 7u ) | ( ( cheaper[1] & 4u ) << 1 ) | ( ( cheaper[1] & 1u ) << 7 ) |
                               ( ( cheaper[2] & 4u ) << 2 ) | ( ( cheaper[2] & 2u ) << 4 ) | ( ( cheaper[2] & 1u ) << 6 ) );
    }
    else
#endif
    {
        // Costs by (neighbour is a road) * 2 + (straight step): directions in Direction::All
        // order alternate diagonal and straight.
        uint32_t costByKind[4] = { diagonalGround, groundCost, fromRoad ? 75u * 3 / 2 : diagonalGround, fromRoad ? 75u : groundCost };
        if ( lastStep ) {
            for ( uint32_t & cost : costByKind ) {
                cost = std::min( cost, left );
            }
        }
        // Boarding a boat from land, or landing on a coast from water, takes the rest of the day.
        const uint8_t boarding = context.boardingRule ? ( ( currentFlags & nodeWater ) != 0 ? nodeCoast : nodeBoat ) : 0;
        for ( uint32_t candidates = allowed; candidates != 0; candidates &= candidates - 1 ) {
            const uint32_t d = static_cast<uint32_t>( __builtin_ctz( candidates ) );
            const int32_t newIndex = currentNodeIdx + context.offsets[d];
            const uint8_t nextFlags = context.flags[newIndex];
            uint32_t moveCost = costByKind[( static_cast<uint32_t>( nextFlags & nodeRoad ) << 1 ) | ( d & 1u )];
            if ( ( nextFlags & boarding ) != 0 ) {
                moveCost = ( left >= moveCost ) ? left : maxMovePoints;
            }
            laneCosts[laneOfDirection[d]] = moveCost;
            if ( currentCost + moveCost < costs[newIndex] ) {
                improved |= 1u << d;
            }
        }
    }

    // The improvements in the order of Direction::All. The start costs 0, below every way
    // back to it, so it is never relabelled.
    int32_t * const tail = nodesToExplore.reserveTail( 8 );
    size_t appended = 0;
    for ( ; improved != 0; improved &= improved - 1 ) {
        const uint32_t d = static_cast<uint32_t>( __builtin_ctz( improved ) );
        const int32_t newIndex = currentNodeIdx + context.offsets[d];
        const uint32_t moveCost = laneCosts[laneOfDirection[d]];
        costs[newIndex] = currentCost + moveCost;
        SearchNode & next = context.nodes[newIndex];
        next.from = currentNodeIdx;
        // substractMovePoints.
        if ( !limited ) {
            next.remaining = 0;
        }
        else if ( left >= moveCost ) {
            next.remaining = left - moveCost;
        }
        else {
            next.remaining = maxMovePoints < moveCost ? 0 : maxMovePoints - moveCost;
        }
        context.flags[newIndex] |= nodeObjectWanted | nodeChanged;
        tail[appended] = newIndex;
        ++appended;
    }
    nodesToExplore.commit( appended );
}

bool WorldPathfinder::hasEndPoints( const int32_t index )
{
    TileFacts & steps = _tileFacts[static_cast<size_t>( index )];
    if ( !steps.endPointsKnown ) {
        steps.endPoints = !pathfinderEndPoints( index ).empty();
        steps.endPointsKnown = true;
    }
    return steps.endPoints;
}

bool WorldPathfinder::isGuarded( const int32_t index )
{
    TileFacts & steps = _tileFacts[static_cast<size_t>( index )];
    if ( !steps.guardsKnown ) {
        // No monster in the tile's 3 x 3 square: nothing to ask.
        steps.guarded = steps.monsterNear && !guardsOf( index ).empty();
        steps.guardsKnown = true;
    }
    return steps.guarded;
}

const std::vector<int32_t> & WorldPathfinder::guardsOf( const int32_t index )
{
    if ( _guardsTile != index ) {
        _guards = Maps::getMonstersProtectingTile( index );
        _guardsTile = index;
    }
    return _guards;
}

std::list<Route::Step> WorldPathfinder::buildChain( const int32_t targetIndex ) const
{
    std::list<Route::Step> path;
    if ( _pathStart == -1 || targetIndex < 0 || static_cast<size_t>( targetIndex ) >= _cache.size() || targetIndex == _pathStart ||
         _cache[static_cast<size_t>( targetIndex )]._cost == 0 ) {
        return path;
    }

    // A sound chain is never longer than the map; a broken one must not loop.
    size_t stepsLeft = _cache.size();
    int32_t current = targetIndex;
    while ( current != _pathStart ) {
        const WorldNode & node = _cache[static_cast<size_t>( current )];
        if ( node._from < 0 || static_cast<size_t>( node._from ) >= _cache.size() || stepsLeft == 0 ) {
            return {};
        }
        --stepsLeft;
        const WorldNode & fromNode = _cache[static_cast<size_t>( node._from )];
        path.emplace_front( node._from, Maps::GetDirection( node._from, current ), node._cost - fromNode._cost );
        current = node._from;
    }
    return path;
}

bool WorldPathfinder::storeHeroInputs( const Heroes & hero )
{
    const uint32_t maxMovePoints = hero.GetMaxMovePoints();
    const uint32_t movePoints = hero.GetMovePoints();
    const int color = hero.GetColor();
    const uint8_t skill = static_cast<uint8_t>( hero.GetLevelSkill( Skill::Secondary::PATHFINDING ) );
    const int32_t start = hero.GetIndex();

    if ( start == _pathStart && color == _currentColor && skill == _pathfindingSkill && movePoints == _remainingMovePoints &&
         maxMovePoints == _maxMovePoints ) {
        return false;
    }
    _pathStart = start;
    _currentColor = color;
    _pathfindingSkill = skill;
    _remainingMovePoints = movePoints;
    _maxMovePoints = maxMovePoints;
    return true;
}

bool WorldPathfinder::isStopObject( const MP2::MapObjectType object, const bool tileOnWater, const bool startOnWater )
{
    // A coast stops only a hero who lands there from a boat.
    return object == MP2::OBJ_MONSTER || object == MP2::OBJ_BOAT || object == MP2::OBJ_HEROES || MP2::isPickupObject( object ) ||
           MP2::isActionObject( object, startOnWater ) || ( object == MP2::OBJ_COAST && !tileOnWater && startOnWater );
}

void PlayerWorldPathfinder::reEvaluateIfNeeded( const Heroes & hero )
{
    checkWorldSize();
    const int32_t start = hero.GetIndex();
    if ( start < 0 || static_cast<size_t>( start ) >= _cache.size() ) {
        forgetSearch();
        return;
    }
    if ( storeHeroInputs( hero ) ) {
        processWorldMap();
    }
}

std::list<Route::Step> PlayerWorldPathfinder::buildPath( const int32_t targetIndex ) const
{
    return buildChain( targetIndex );
}

const std::list<Route::Step> & PlayerWorldPathfinder::lastPath( const int32_t targetIndex )
{
    // The adventure screen asks for the same route every frame: the last one is kept for
    // as long as no new search ran.
    if ( _routeSearch != getSearchCount() || _routeStart != _pathStart || _routeTarget != targetIndex ) {
        _route = buildChain( targetIndex );
        _routeSearch = getSearchCount();
        _routeStart = _pathStart;
        _routeTarget = targetIndex;
    }
    return _route;
}

void PlayerWorldPathfinder::processCurrentNode( SearchQueue & nodesToExplore, const int32_t currentNodeIdx )
{
    if ( currentNodeIdx == _pathStart ) {
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
        return;
    }

    // The route may end on such a tile but not pass it.
    if ( searchedStop( currentNodeIdx ) ) {
        return;
    }

    if ( !isGuarded( currentNodeIdx ) ) {
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
        return;
    }
    const std::vector<int32_t> & guards = guardsOf( currentNodeIdx );

    // A guarded tile leads only onto its guards, to attack them; the search goes no further.
    const uint32_t currentCost = labelCost( currentNodeIdx );
    const uint32_t currentRemaining = labelRemaining( currentNodeIdx );
    for ( const int32_t guardIdx : guards ) {
        const int direction = Maps::GetDirection( currentNodeIdx, guardIdx );
        if ( direction == Direction::UNKNOWN || direction == Direction::CENTER || guardIdx == _pathStart ) {
            continue;
        }
        if ( !isValidPath( currentNodeIdx, direction, _currentColor ) ) {
            continue;
        }
        const uint32_t moveCost = getMovementPenalty( currentNodeIdx, guardIdx, direction );
        const uint32_t remaining = substractMovePoints( currentRemaining, moveCost );
        const uint32_t movementCost = currentCost + moveCost;

        if ( labelFrom( guardIdx ) == -1 || movementCost < labelCost( guardIdx ) ) {
            setLabel( guardIdx, currentNodeIdx, movementCost, remaining );
            markChanged( guardIdx );
        }
    }
}

bool PlayerWorldPathfinder::isOrdinaryObject( const MP2::MapObjectType object, const bool tileOnWater, const bool startOnWater ) const
{
    // Away from monsters only a tile the hero stops on is not passed through.
    return !isStopObject( object, tileOnWater, startOnWater );
}

bool AIWorldPathfinder::isOrdinaryObject( const MP2::MapObjectType object, const bool /* tileOnWater */,
                                          const bool /* startOnWater */ ) const
{
    // The objects processCurrentNode looks at: guarded ones, those with their own passing
    // rule, the teleports and whirlpools (or a hero standing on one), and those in front of
    // which a hero stops.
    switch ( object ) {
        case MP2::OBJ_HEROES:
        case MP2::OBJ_MONSTER:
        case MP2::OBJ_ARTIFACT:
        case MP2::OBJ_BARRIER:
        case MP2::OBJ_STONE_LITHS:
        case MP2::OBJ_WHIRLPOOL:
            return false;
        case MP2::OBJ_BOAT:
            return !MP2::isProtectedObject( object );
        default:
            return !MP2::isProtectedObject( object ) && !MP2::isNeedStayFront( object );
    }
}

bool AIWorldPathfinder::isScratchArmyTooStrong() const
{
    return _temporaryArmy.GetStrength() * _advantage > _armyStrength;
}

bool AIWorldPathfinder::isTileArmyStronger( const Maps::Tiles & tile )
{
    _temporaryArmy.setFromTile( tile );
    return _temporaryArmy.GetStrength() > _armyStrength;
}

void AIWorldPathfinder::reEvaluateIfNeeded( const Heroes & hero )
{
    checkWorldSize();
    const int32_t start = hero.GetIndex();
    if ( start < 0 || static_cast<size_t>( start ) >= _cache.size() ) {
        forgetSearch();
        _armyStrength = -1;
        return;
    }
    const double armyStrength = hero.GetArmy().GetStrength();
    const bool changed = storeHeroInputs( hero );
    if ( changed || armyStrength != _armyStrength ) {
        _armyStrength = armyStrength;
        processWorldMap();
    }
}

void AIWorldPathfinder::reEvaluateIfNeeded( const int32_t start, const int color, const double armyStrength, const uint8_t skill )
{
    checkWorldSize();
    if ( start < 0 || static_cast<size_t>( start ) >= _cache.size() ) {
        forgetSearch();
        _armyStrength = -1;
        return;
    }
    if ( start == _pathStart && color == _currentColor && armyStrength == _armyStrength && skill == _pathfindingSkill &&
         _remainingMovePoints == 0 && _maxMovePoints == 0 ) {
        return;
    }
    _pathStart = start;
    _currentColor = color;
    _armyStrength = armyStrength;
    _pathfindingSkill = skill;
    _remainingMovePoints = 0;
    _maxMovePoints = 0;
    processWorldMap();
}

uint32_t AIWorldPathfinder::getDistance( const int32_t start, const int32_t targetIndex, const int color, const double armyStrength,
                                         const uint8_t skill )
{
    reEvaluateIfNeeded( start, color, armyStrength, skill );
    if ( _pathStart == -1 || targetIndex < 0 || static_cast<size_t>( targetIndex ) >= _cache.size() ) {
        return 0;
    }
    return _cache[static_cast<size_t>( targetIndex )]._cost;
}

void AIWorldPathfinder::processCurrentNode( SearchQueue & nodesToExplore, const int32_t currentNodeIdx )
{
    const Maps::Tiles & tile = world.GetTiles( currentNodeIdx );
    const MP2::MapObjectType object = searchedObject( currentNodeIdx );

    bool tooStrong = false;
    if ( MP2::isProtectedObject( object ) ) {
        _temporaryArmy.setFromTile( tile );
        tooStrong = isScratchArmyTooStrong();
    }
    if ( !tooStrong && isGuarded( currentNodeIdx ) ) {
        for ( const int32_t guardIdx : guardsOf( currentNodeIdx ) ) {
            _temporaryArmy.setFromTile( world.GetTiles( guardIdx ) );
            if ( isScratchArmyTooStrong() ) {
                tooStrong = true;
                break;
            }
        }
    }

    if ( currentNodeIdx == _pathStart ) {
        // The start keeps its move points even under a strong guard: the hero is there.
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
        return;
    }
    if ( tooStrong ) {
        forgetLabel( currentNodeIdx );
        return;
    }

    bool passes = true;
    switch ( object ) {
        case MP2::OBJ_HEROES: {
            const Heroes * other = tile.GetHeroes();
            if ( other == nullptr ) {
                passes = !MP2::isNeedStayFront( object );
            }
            else {
                passes = !other->isFriends( _currentColor ) && other->GetArmy().GetStrength() <= _armyStrength;
            }
            break;
        }
        case MP2::OBJ_MONSTER:
            passes = !isTileArmyStronger( tile );
            break;
        case MP2::OBJ_ARTIFACT:
            // Variants above 5 are artifacts guarded by monsters.
            passes = tile.QuantityVariant() > 5 ? !isTileArmyStronger( tile ) : !MP2::isNeedStayFront( object );
            break;
        case MP2::OBJ_BARRIER:
            passes = world.GetKingdom( _currentColor ).IsVisitTravelersTent( tile.QuantityColor() ) || !MP2::isNeedStayFront( object );
            break;
        case MP2::OBJ_BOAT:
            passes = true;
            break;
        default:
            passes = !MP2::isNeedStayFront( object );
            break;
    }
    if ( !passes ) {
        return;
    }

    if ( !hasEndPoints( currentNodeIdx ) ) {
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
        return;
    }
    const MapsIndexes endPoints = pathfinderEndPoints( currentNodeIdx );

    // A teleport leads on foot only from the exit the hero arrived at; a tile entered on
    // foot leads only through the teleport. Jumps cost nothing.
    if ( std::find( endPoints.begin(), endPoints.end(), labelFrom( currentNodeIdx ) ) != endPoints.end() ) {
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
    }
    const uint32_t teleportCost = labelCost( currentNodeIdx );
    const uint32_t teleportRemaining = labelRemaining( currentNodeIdx );
    for ( const int32_t exitIdx : endPoints ) {
        if ( exitIdx == _pathStart || exitIdx < 0 || static_cast<size_t>( exitIdx ) >= _cache.size() ) {
            continue;
        }
        if ( labelFrom( exitIdx ) == -1 || labelCost( exitIdx ) > teleportCost ) {
            setLabel( exitIdx, currentNodeIdx, teleportCost, teleportRemaining );
            wantObject( exitIdx );
            markChanged( exitIdx );
            nodesToExplore.push_back( exitIdx );
        }
    }
}

std::list<Route::Step> AIWorldPathfinder::buildPath( const int32_t targetIndex, const bool isPlanningMode ) const
{
    std::list<Route::Step> path = buildChain( targetIndex );
    if ( path.empty() || isPlanningMode ) {
        return path;
    }

    // The first tile after the start the hero would stop on ends the route.
    const bool startOnWater = world.GetTiles( _pathStart ).isWater();
    for ( auto step = path.begin(); step != path.end(); ++step ) {
        const int32_t index = step->GetIndex();
        if ( index == targetIndex ) {
            break;
        }
        if ( isStopObject( _cache[static_cast<size_t>( index )]._objectID, world.GetTiles( index ).isWater(), startOnWater ) ) {
            path.erase( std::next( step ), path.end() );
            break;
        }
    }
    return path;
}

std::vector<IndexObject> AIWorldPathfinder::getObjectsOnTheWay( const int32_t targetIndex, const bool checkAdjacent ) const
{
    std::vector<IndexObject> result;
    if ( _pathStart == -1 || targetIndex < 0 || static_cast<size_t>( targetIndex ) >= _cache.size() ||
         _cache[static_cast<size_t>( targetIndex )]._cost == 0 ) {
        return result;
    }

    const Kingdom & kingdom = world.GetKingdom( _currentColor );
    std::set<int32_t> seen{ targetIndex };
    const auto addIfWanted = [&]( const int32_t index ) {
        const WorldNode & node = _cache[static_cast<size_t>( index )];
        if ( seen.insert( index ).second && kingdom.isValidKingdomObject( world.GetTiles( index ), node._objectID ) ) {
            result.emplace_back( index, node._objectID );
        }
    };

    size_t stepsLeft = _cache.size();
    int32_t current = targetIndex;
    while ( current != _pathStart && current >= 0 && stepsLeft > 0 ) {
        --stepsLeft;
        addIfWanted( current );
        if ( checkAdjacent ) {
            const std::vector<int> & directions = Direction::All();
            for ( size_t i = 0; i < directions.size(); ++i ) {
                if ( !Maps::isValidDirection( current, directions[i] ) ) {
                    continue;
                }
                const int32_t around = current + _mapOffset[i];
                const WorldNode & node = _cache[static_cast<size_t>( around )];
                if ( node._cost != 0 && node._objectID != MP2::OBJ_NONE ) {
                    addIfWanted( around );
                }
            }
        }
        current = _cache[static_cast<size_t>( current )]._from;
    }
    return result;
}

int32_t AIWorldPathfinder::getFogDiscoveryTile( const Heroes & hero )
{
    reEvaluateIfNeeded( hero );
    if ( _pathStart == -1 ) {
        return -1;
    }
    const int scouteRange = hero.GetScoute();
    const int32_t start = _pathStart;

    std::vector<uint8_t> visited( _cache.size(), 0 );
    std::vector<int32_t> tilesToCheck{ start };
    visited[static_cast<size_t>( start )] = 1;

    const auto visitReached = [&]( const int32_t index, const bool append ) {
        visited[static_cast<size_t>( index )] = 1;
        if ( append && _cache[static_cast<size_t>( index )]._cost != 0 ) {
            tilesToCheck.push_back( index );
        }
    };

    const std::vector<int> & directions = Direction::All();
    for ( size_t i = 0; i < tilesToCheck.size(); ++i ) {
        const int32_t nodeIdx = tilesToCheck[i];
        if ( nodeIdx != start && Maps::getFogTileCountToBeRevealed( nodeIdx, scouteRange, _currentColor ) > 0 ) {
            // Of the tiles listed so far from here on, the one uncovering most; then the cheapest.
            int32_t best = nodeIdx;
            int32_t bestCount = Maps::getFogTileCountToBeRevealed( nodeIdx, scouteRange, _currentColor );
            const size_t listed = tilesToCheck.size();
            for ( size_t j = i + 1; j < listed; ++j ) {
                const int32_t candidate = tilesToCheck[j];
                const int32_t count = Maps::getFogTileCountToBeRevealed( candidate, scouteRange, _currentColor );
                if ( count > bestCount || ( count == bestCount &&
                                            _cache[static_cast<size_t>( candidate )]._cost < _cache[static_cast<size_t>( best )]._cost ) ) {
                    best = candidate;
                    bestCount = count;
                }
            }
            return best;
        }

        for ( size_t d = 0; d < directions.size(); ++d ) {
            if ( !Maps::isValidDirection( nodeIdx, directions[d] ) ) {
                continue;
            }
            const int32_t around = nodeIdx + _mapOffset[d];
            if ( visited[static_cast<size_t>( around )] ) {
                continue;
            }
            visitReached( around, MP2::isSafeForFogDiscoveryObject( world.GetTiles( around ).GetObject( true ) ) );
            for ( const int32_t exitIdx : pathfinderEndPoints( around ) ) {
                if ( exitIdx >= 0 && static_cast<size_t>( exitIdx ) < visited.size() && !visited[static_cast<size_t>( exitIdx )] ) {
                    visitReached( exitIdx, true );
                }
            }
        }
    }
    return -1;
}

int32_t AIWorldPathfinder::getNearestTileToMove( const Heroes & hero )
{
    reEvaluateIfNeeded( hero );
    if ( _pathStart == -1 ) {
        return -1;
    }

    std::vector<int> directions = Direction::All();
    Rand::ShuffleWithGen( directions, Rand::CurrentThreadRandomDevice() );
    for ( const int direction : directions ) {
        if ( !Maps::isValidDirection( _pathStart, direction ) ) {
            continue;
        }
        const int32_t newIndex = Maps::GetDirectionIndex( _pathStart, direction );
        if ( newIndex == _pathStart ) {
            continue;
        }
        if ( !MP2::isActionObject( world.GetTiles( newIndex ).GetObject( true ) ) && _cache[static_cast<size_t>( newIndex )]._cost != 0 ) {
            return newIndex;
        }
    }
    return -1;
}

bool AIWorldPathfinder::isHeroPossiblyBlockingWay( const Heroes & hero )
{
    reEvaluateIfNeeded( hero );
    if ( _pathStart == -1 ) {
        return false;
    }
    const int32_t start = _pathStart;
    const auto reachable = [this, start]( const int direction ) {
        return Maps::isValidDirection( start, direction ) &&
               _cache[static_cast<size_t>( Maps::GetDirectionIndex( start, direction ) )]._cost != 0;
    };

    if ( ( !reachable( Direction::LEFT ) && !reachable( Direction::RIGHT ) ) ||
         ( !reachable( Direction::TOP ) && !reachable( Direction::BOTTOM ) ) ) {
        return true;
    }
    return world.GetTiles( start ).GetObject( false ) == MP2::OBJ_STONE_LITHS;
}

uint32_t World::getDistance( const Heroes & hero, const int32_t index )
{
    _pathfinder.reEvaluateIfNeeded( hero );
    if ( _pathfinder.getStart() == -1 || index < 0 || index >= getSize() ) {
        return 0;
    }
    return _pathfinder.getDistance( index );
}

const std::list<Route::Step> & World::getPath( const Heroes & hero, const int32_t index )
{
    _pathfinder.reEvaluateIfNeeded( hero );
    return _pathfinder.lastPath( index );
}
