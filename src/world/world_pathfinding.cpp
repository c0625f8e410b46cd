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
    const uint32_t remaining = _cache[static_cast<size_t>( from )]._remainingMovePoints;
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
        const uint32_t remaining = _cache[static_cast<size_t>( from )]._remainingMovePoints;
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
    // Ground and roads do not change during a search: read them once per tile.
    _tileSteps.resize( _cache.size() );
    for ( size_t i = 0; i < _cache.size(); ++i ) {
        const Maps::Tiles & tile = world.GetTiles( static_cast<int32_t>( i ) );
        // The cache holds plain WorldNodes: their reset values set directly, no call per node.
        WorldNode & node = _cache[i];
        node._from = -1;
        node._cost = 0;
        node._objectID = MP2::OBJ_NONE;
        node._remainingMovePoints = 0;

        TileSteps & steps = _tileSteps[i];
        steps.road = tile.isRoad();
        steps.water = tile.isWater();
        steps.object = tile.GetObject( true );
        // Only a monster's tile guards its neighbours.
        steps.monster = steps.object == MP2::OBJ_MONSTER;
        steps.groundCost = static_cast<uint16_t>( Maps::Ground::GetPenalty( tile, _pathfindingSkill ) );
        steps.stepsKnown = false;
        steps.guardsKnown = false;
        steps.objectWanted = false;
        steps.changed = false;
        steps.endPointsKnown = false;
    }

    const size_t startIdx = static_cast<size_t>( _pathStart );
    _cache[startIdx] = WorldNode( -1, 0, MP2::OBJ_NONE, _remainingMovePoints );

    // FIFO order with re-entry on every improvement: of two equally cheap ways the one
    // found first stands, which keeps routes (and computer games) reproducible.
    _searchQueue.clear();
    if ( _searchQueue.capacity() < _cache.size() ) {
        _searchQueue.reserve( _cache.size() * 2 );
    }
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

    // Tiles do not change during a search, so the object a node saw when it was reached is
    // the tile's object now: filled once here rather than on every improvement.
    for ( size_t i = 0; i < _cache.size(); ++i ) {
        if ( _tileSteps[i].objectWanted ) {
            _cache[i]._objectID = _tileSteps[i].object;
        }
    }
}

void WorldPathfinder::checkAdjacentNodes( std::vector<int32_t> & nodesToExplore, const int32_t currentNodeIdx )
{
    const uint8_t allowed = allowedSteps( currentNodeIdx );
    if ( allowed == 0 ) {
        return;
    }
    const WorldNode & currentNode = _cache[static_cast<size_t>( currentNodeIdx )];
    const TileSteps & fromSteps = _tileSteps[static_cast<size_t>( currentNodeIdx )];

    // The step cost of getMovementPenalty, worked out once for the tile being left: only
    // whether the neighbour is a road and the direction's kind vary per neighbour.
    const uint32_t left = currentNode._remainingMovePoints;
    const uint32_t straightCost = fromSteps.road ? 75u : fromSteps.groundCost;
    const bool limited = _maxMovePoints != 0;
    const bool boardingRule = limited && _boardingEndsDay;

    for ( size_t i = 0; i < 8; ++i ) {
        if ( ( allowed & ( 1u << i ) ) == 0 ) {
            continue;
        }
        const int32_t newIndex = currentNodeIdx + _mapOffset[i];
        if ( newIndex == _pathStart ) {
            continue;
        }
        const TileSteps & toSteps = _tileSteps[static_cast<size_t>( newIndex )];

        // Directions in Direction::All order: the even ones are the diagonals.
        uint32_t moveCost = ( fromSteps.road && toSteps.road ) ? 75u : fromSteps.groundCost;
        if ( ( i & 1u ) == 0 ) {
            moveCost = moveCost * 3 / 2;
        }
        if ( limited ) {
            if ( straightCost <= left && left < moveCost ) {
                moveCost = left;
            }
            if ( boardingRule &&
                 ( ( !fromSteps.water && toSteps.object == MP2::OBJ_BOAT ) || ( fromSteps.water && toSteps.object == MP2::OBJ_COAST ) ) ) {
                moveCost = ( left >= moveCost ) ? left : _maxMovePoints;
            }
        }

        const uint32_t movementCost = currentNode._cost + moveCost;
        WorldNode & newNode = _cache[static_cast<size_t>( newIndex )];
        if ( newNode._from == -1 || movementCost < newNode._cost ) {
            newNode._from = currentNodeIdx;
            newNode._cost = movementCost;
            newNode._remainingMovePoints = substractMovePoints( left, moveCost );
            TileSteps & newSteps = _tileSteps[static_cast<size_t>( newIndex )];
            newSteps.objectWanted = true;
            newSteps.changed = true;
            nodesToExplore.push_back( newIndex );
        }
    }
}

uint8_t WorldPathfinder::allowedSteps( const int32_t index )
{
    TileSteps & steps = _tileSteps[static_cast<size_t>( index )];
    if ( !steps.stepsKnown ) {
        // The neighbours inside the map, as bits in Direction::All order (top-left, top,
        // top-right, right, bottom-right, bottom, bottom-left, left).
        const int32_t width = world.w();
        const int32_t x = index % width;
        const int32_t y = index / width;
        uint32_t inside = 0xFF;
        if ( x == 0 ) {
            inside &= ~( 1u | 64u | 128u );
        }
        if ( x == width - 1 ) {
            inside &= ~( 4u | 8u | 16u );
        }
        if ( y == 0 ) {
            inside &= ~( 1u | 2u | 4u );
        }
        if ( y == world.h() - 1 ) {
            inside &= ~( 16u | 32u | 64u );
        }
        const std::vector<int> & directions = Direction::All();
        uint8_t allowed = 0;
        for ( size_t i = 0; i < directions.size(); ++i ) {
            if ( ( inside & ( 1u << i ) ) != 0 && isValidPath( index, directions[i], _currentColor ) ) {
                allowed = static_cast<uint8_t>( allowed | ( 1u << i ) );
            }
        }
        steps.steps = allowed;
        steps.stepsKnown = true;
    }
    return steps.steps;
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
        const int32_t width = world.w();
        const int32_t x = index % width;
        const int32_t y = index / width;
        bool monsterNear = false;
        for ( int32_t my = std::max( 0, y - 1 ); my <= std::min( world.h() - 1, y + 1 ) && !monsterNear; ++my ) {
            for ( int32_t mx = std::max( 0, x - 1 ); mx <= std::min( width - 1, x + 1 ); ++mx ) {
                if ( _tileSteps[static_cast<size_t>( my * width + mx )].monster ) {
                    monsterNear = true;
                    break;
                }
            }
        }
        steps.guarded = monsterNear && !Maps::getMonstersProtectingTile( index ).empty();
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

void PlayerWorldPathfinder::processCurrentNode( std::vector<int32_t> & nodesToExplore, const int32_t currentNodeIdx )
{
    if ( currentNodeIdx == _pathStart ) {
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
        return;
    }

    // The route may end on such a tile but not pass it.
    if ( isStopObject( searchedObject( currentNodeIdx ), searchedWater( currentNodeIdx ), searchedWater( _pathStart ) ) ) {
        return;
    }

    if ( !isGuarded( currentNodeIdx ) ) {
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
        return;
    }
    const std::vector<int32_t> guards = Maps::getMonstersProtectingTile( currentNodeIdx );

    // A guarded tile leads only onto its guards, to attack them; the search goes no further.
    const WorldNode & currentNode = _cache[static_cast<size_t>( currentNodeIdx )];
    for ( const int32_t guardIdx : guards ) {
        const int direction = Maps::GetDirection( currentNodeIdx, guardIdx );
        if ( direction == Direction::UNKNOWN || direction == Direction::CENTER || guardIdx == _pathStart ) {
            continue;
        }
        if ( !isValidPath( currentNodeIdx, direction, _currentColor ) ) {
            continue;
        }
        const uint32_t moveCost = getMovementPenalty( currentNodeIdx, guardIdx, direction );
        const uint32_t remaining = substractMovePoints( currentNode._remainingMovePoints, moveCost );
        const uint32_t movementCost = currentNode._cost + moveCost;

        WorldNode & guardNode = _cache[static_cast<size_t>( guardIdx )];
        if ( guardNode._from == -1 || movementCost < guardNode._cost ) {
            guardNode._from = currentNodeIdx;
            guardNode._cost = movementCost;
            guardNode._remainingMovePoints = remaining;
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

void AIWorldPathfinder::processCurrentNode( std::vector<int32_t> & nodesToExplore, const int32_t currentNodeIdx )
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
        _cache[static_cast<size_t>( currentNodeIdx )].resetNode();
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
    const WorldNode & currentNode = _cache[static_cast<size_t>( currentNodeIdx )];
    if ( std::find( endPoints.begin(), endPoints.end(), currentNode._from ) != endPoints.end() ) {
        checkAdjacentNodes( nodesToExplore, currentNodeIdx );
    }
    const WorldNode & fromTeleport = _cache[static_cast<size_t>( currentNodeIdx )];
    for ( const int32_t exitIdx : endPoints ) {
        if ( exitIdx == _pathStart || exitIdx < 0 || static_cast<size_t>( exitIdx ) >= _cache.size() ) {
            continue;
        }
        WorldNode & exitNode = _cache[static_cast<size_t>( exitIdx )];
        if ( exitNode._from == -1 || exitNode._cost > fromTeleport._cost ) {
            exitNode = WorldNode( currentNodeIdx, fromTeleport._cost, world.GetTiles( exitIdx ).GetObject( true ),
                                  fromTeleport._remainingMovePoints );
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

std::list<Route::Step> World::getPath( const Heroes & hero, const int32_t index )
{
    _pathfinder.reEvaluateIfNeeded( hero );
    return _pathfinder.lastPath( index );
}
