#include "world_pathfinding.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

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
    const TileSteps & fromSteps = _tileSteps[static_cast<size_t>( from )];
    uint32_t cost = ( fromSteps.road && _tileSteps[static_cast<size_t>( to )].road ) ? 75u : fromSteps.groundCost;
    if ( Direction::isDiagonal( direction ) ) {
        cost = cost * 3 / 2;
    }
    if ( _maxMovePoints == 0 ) {
        return cost;
    }

    // The last step of a day: what is left pays for a step dearer than it, provided it
    // would pay for a straight step off this tile.
    const uint32_t remaining = remainingAt( from );
    const uint32_t straightCost = fromSteps.road ? 75u : fromSteps.groundCost;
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

void WorldPathfinder::processWorldMap()
{
    ++_searchCount;
    // Tiles do not change during a search: everything the expansion asks of a tile is read
    // once here into flat per-tile records, so that the inner loop never reads a tile.
    _tileSteps.resize( _cache.size() );
    _labels.resize( _cache.size() );
    _searchMonsters.clear();

    const int32_t width = world.w();
    const int32_t height = world.h();
    const bool startOnWater = world.GetTiles( _pathStart ).isWater();
    // Whether a hero of this search stops on an object, on land and on water.
    bool stopsOn[2][256];
    for ( int object = 0; object < 256; ++object ) {
        const MP2::MapObjectType type = static_cast<MP2::MapObjectType>( object );
        stopsOn[0][object] = isStopObject( type, false, startOnWater );
        stopsOn[1][object] = isStopObject( type, true, startOnWater );
    }

    // A ground's cost follows from the tile's ground picture alone: asked once per picture (0: not asked yet).
    constexpr uint16_t groundCostBySpriteSize = 512;
    uint16_t groundCostBySprite[groundCostBySpriteSize] = {};

    for ( int32_t y = 0; y < height; ++y ) {
        // The neighbours on the map, in Direction bits: none above the first row, none below the last.
        uint8_t rowInside = 0xFF;
        if ( y == 0 ) {
            rowInside &= static_cast<uint8_t>( ~( Direction::TOP_LEFT | Direction::TOP | Direction::TOP_RIGHT ) );
        }
        if ( y == height - 1 ) {
            rowInside &= static_cast<uint8_t>( ~( Direction::BOTTOM_LEFT | Direction::BOTTOM | Direction::BOTTOM_RIGHT ) );
        }
        for ( int32_t x = 0; x < width; ++x ) {
            const size_t i = static_cast<size_t>( y ) * static_cast<size_t>( width ) + static_cast<size_t>( x );
            const Maps::Tiles & tile = world.GetTiles( static_cast<int32_t>( i ) );
            _labels[i] = { -1, 0, 0 };

            // Built whole and stored once: the flags are bits of one word.
            TileSteps steps{};
            const MP2::MapObjectType object = tile.GetObject( true );
            const bool water = tile.isWater();
            steps.road = tile.isRoad();
            steps.water = water;
            steps.object = object;
            // Only a monster's tile guards its neighbours.
            if ( object == MP2::OBJ_MONSTER ) {
                _searchMonsters.push_back( static_cast<int32_t>( i ) );
            }
            const uint16_t sprite = tile.TileSpriteIndex();
            if ( sprite < groundCostBySpriteSize ) {
                uint16_t & known = groundCostBySprite[sprite];
                if ( known == 0 ) {
                    known = static_cast<uint16_t>( Maps::Ground::GetPenalty( tile, _pathfindingSkill ) );
                }
                steps.groundCost = known;
            }
            else {
                steps.groundCost = static_cast<uint16_t>( Maps::Ground::GetPenalty( tile, _pathfindingSkill ) );
            }
            steps.stop = stopsOn[water ? 1 : 0][object];

            uint8_t inside = rowInside;
            if ( x == 0 ) {
                inside &= static_cast<uint8_t>( ~( Direction::TOP_LEFT | Direction::LEFT | Direction::BOTTOM_LEFT ) );
            }
            if ( x == width - 1 ) {
                inside &= static_cast<uint8_t>( ~( Direction::TOP_RIGHT | Direction::RIGHT | Direction::BOTTOM_RIGHT ) );
            }
            steps.inside = inside;
            steps.passable = static_cast<uint8_t>( tile.GetPassable() & 0xFF );
            // What Maps::Tiles::isPassableFrom asks of the tile stepped onto, for a step from land and from water.
            const bool visible = !tile.isFog( _currentColor );
            steps.enterFromLand =
                visible && !( water && object != MP2::OBJ_SHIPWRECK && object != MP2::OBJ_BOAT && object != MP2::OBJ_HEROES );
            steps.enterFromWater = visible && ( object == MP2::OBJ_COAST || ( water && object != MP2::OBJ_BOAT ) );
            _tileSteps[i] = steps;
        }
    }
    // The 3 x 3 square of every monster.
    for ( const int32_t monster : _searchMonsters ) {
        const int32_t mx = monster % width;
        const int32_t my = monster / width;
        for ( int32_t y = std::max( 0, my - 1 ); y <= std::min( height - 1, my + 1 ); ++y ) {
            for ( int32_t x = std::max( 0, mx - 1 ); x <= std::min( width - 1, mx + 1 ); ++x ) {
                _tileSteps[static_cast<size_t>( y * width + x )].monsterNear = true;
            }
        }
    }

    const size_t startIdx = static_cast<size_t>( _pathStart );
    _labels[startIdx] = { -1, 0, _remainingMovePoints };
    _searching = true;

    // FIFO order with re-entry on every improvement: of two equally cheap ways the one
    // found first stands, which keeps routes (and computer games) reproducible.
    _searchQueue.clear();
    _searchQueue.push_back( _pathStart );
    _tileSteps[startIdx].changed = true;
    for ( size_t i = 0; i < _searchQueue.size(); ++i ) {
        // An entry whose node is unchanged since it was last expanded would offer every
        // neighbour what it offered then, which they already hold or beat: nothing to do.
        const int32_t nodeIdx = _searchQueue[i];
        TileSteps & steps = _tileSteps[static_cast<size_t>( nodeIdx )];
        if ( !steps.changed ) {
            continue;
        }
        steps.changed = false;
        processCurrentNode( _searchQueue, nodeIdx );
    }

    _searching = false;

    // The labels become the nodes. Tiles do not change during a search, so the object a node
    // saw when it was reached is the tile's object now: filled here rather than on every
    // improvement. The cache holds plain WorldNodes: their fields set directly, no call per node.
    for ( size_t i = 0; i < _cache.size(); ++i ) {
        WorldNode & node = _cache[i];
        const SearchLabel & label = _labels[i];
        node._from = label.from;
        node._cost = label.cost;
        node._remainingMovePoints = label.remaining;
        node._objectID = _tileSteps[i].objectWanted ? _tileSteps[i].object : MP2::OBJ_NONE;
    }
}

void WorldPathfinder::checkAdjacentNodes( SearchQueue & nodesToExplore, const int32_t currentNodeIdx )
{
    uint32_t allowed = allowedSteps( currentNodeIdx );
    if ( allowed == 0 ) {
        return;
    }
    // Plain pointers: the stores below could otherwise alias the vectors' own members, which the compiler would then
    // read again for every neighbour. Neither vector changes size during a search.
    SearchLabel * const nodes = _labels.data();
    TileSteps * const tiles = _tileSteps.data();
    const int32_t * const offsets = _mapOffset.data();
    const SearchLabel & currentNode = nodes[currentNodeIdx];
    const TileSteps & fromSteps = tiles[currentNodeIdx];

    // The step cost of getMovementPenalty, worked out once for the tile being left: only
    // whether the neighbour is a road and the direction's kind vary per neighbour. Costs
    // by (neighbour is a road) * 2 + (straight step): directions in Direction::All order
    // alternate diagonal and straight.
    const uint32_t groundCost = fromSteps.groundCost;
    const uint32_t costs[4] = { groundCost * 3 / 2, groundCost, fromSteps.road ? 75u * 3 / 2 : groundCost * 3 / 2,
                                fromSteps.road ? 75u : groundCost };
    const uint32_t left = currentNode.remaining;
    const uint32_t cost = currentNode.cost;
    const uint32_t straightCost = fromSteps.road ? 75u : groundCost;
    const bool limited = _maxMovePoints != 0;
    const bool boardingRule = limited && _boardingEndsDay;
    const uint32_t maxMovePoints = _maxMovePoints;
    const int32_t start = _pathStart;

    // Only the allowed directions, lowest bit first: the order of Direction::All.
    while ( allowed != 0 ) {
        const uint32_t i = static_cast<uint32_t>( __builtin_ctz( allowed ) );
        allowed &= allowed - 1;
        const int32_t newIndex = currentNodeIdx + offsets[i];
        if ( newIndex == start ) {
            continue;
        }
        TileSteps & toSteps = tiles[newIndex];

        uint32_t moveCost = costs[( static_cast<uint32_t>( toSteps.road ) << 1 ) | ( i & 1u )];
        if ( limited ) {
            moveCost = ( straightCost <= left && left < moveCost ) ? left : moveCost;
            if ( boardingRule &&
                 ( ( !fromSteps.water && toSteps.object == MP2::OBJ_BOAT ) || ( fromSteps.water && toSteps.object == MP2::OBJ_COAST ) ) ) {
                moveCost = ( left >= moveCost ) ? left : maxMovePoints;
            }
        }
        const uint32_t movementCost = cost + moveCost;
        SearchLabel & newNode = nodes[newIndex];
        if ( newNode.from == -1 || movementCost < newNode.cost ) {
            newNode.from = currentNodeIdx;
            newNode.cost = movementCost;
            newNode.remaining = substractMovePoints( left, moveCost );
            toSteps.objectWanted = true;
            toSteps.changed = true;
            nodesToExplore.push_back( newIndex );
        }
    }
}

uint8_t WorldPathfinder::allowedSteps( const int32_t index )
{
    TileSteps & steps = _tileSteps[static_cast<size_t>( index )];
    if ( steps.stepsKnown ) {
        return steps.steps;
    }

    // isValidPath from the search's per-tile records. Directions in Direction::All order are the bits 1 << i, and the
    // reverse of direction i is direction (i + 4) mod 8.
    const TileSteps * const tiles = _tileSteps.data();
    const int32_t * const offsets = _mapOffset.data();
    const int32_t width = world.w();
    const bool fromWater = steps.water;
    uint32_t candidates = static_cast<uint32_t>( steps.inside & steps.passable );
    uint8_t allowed = 0;
    while ( candidates != 0 ) {
        const uint32_t i = static_cast<uint32_t>( __builtin_ctz( candidates ) );
        candidates &= candidates - 1;
        const int32_t target = index + offsets[i];
        const TileSteps & to = tiles[target];
        bool valid = ( fromWater ? to.enterFromWater : to.enterFromLand ) && ( ( to.passable >> ( ( i + 4 ) & 7u ) ) & 1u ) != 0;
        // A boat does not cut a land corner: both tiles beside a diagonal step must be water.
        if ( valid && fromWater && ( i & 1u ) == 0 && to.water ) {
            const int32_t side = ( i == 0 || i == 6 ) ? index - 1 : index + 1;
            const int32_t across = ( i == 0 || i == 2 ) ? index - width : index + width;
            valid = tiles[side].water && tiles[across].water;
        }
        allowed = static_cast<uint8_t>( allowed | ( static_cast<uint32_t>( valid ) << i ) );
    }
    steps.steps = allowed;
    steps.stepsKnown = true;
    return allowed;
}

bool WorldPathfinder::hasEndPoints( const int32_t index )
{
    TileSteps & steps = _tileSteps[static_cast<size_t>( index )];
    if ( !steps.endPointsKnown ) {
        steps.endPoints = !pathfinderEndPoints( index ).empty();
        steps.endPointsKnown = true;
    }
    return steps.endPoints;
}

bool WorldPathfinder::isGuarded( const int32_t index )
{
    TileSteps & steps = _tileSteps[static_cast<size_t>( index )];
    if ( !steps.guardsKnown ) {
        // No monster in the tile's 3 x 3 square: nothing to ask.
        steps.guarded = steps.monsterNear && !Maps::getMonstersProtectingTile( index ).empty();
        steps.guardsKnown = true;
    }
    return steps.guarded;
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
    const std::vector<int32_t> guards = Maps::getMonstersProtectingTile( currentNodeIdx );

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
        for ( const int32_t guardIdx : Maps::getMonstersProtectingTile( currentNodeIdx ) ) {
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
        setLabel( currentNodeIdx, -1, 0, 0 );
        forgetObject( currentNodeIdx );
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
