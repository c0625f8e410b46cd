#include "battle_pathfinding.h"

#include <algorithm>
#include <cstddef>

#include "battle_arena.h"
#include "battle_bridge.h"
#include "battle_troop.h"
#include "castle.h"

namespace {
    // Positions in a cell's neighbour list, in the board's direction order.
    enum NeighbourSlot : size_t
    {
        SLOT_TOP_LEFT = 0,
        SLOT_TOP_RIGHT = 1,
        SLOT_RIGHT = 2,
        SLOT_BOTTOM_RIGHT = 3,
        SLOT_BOTTOM_LEFT = 4,
        SLOT_LEFT = 5
    };

    // No from chain of a sound calculation is longer than the board has cells; a longer
    // walk follows a loop.
    constexpr int maximumLinks = Battle::Board::sizeInCells;

    size_t toSlot( const int32_t index )
    {
        return static_cast<size_t>( index );
    }
} // namespace

Battle::BattleNode::BattleNode() : PathfindingNode( -1, AIBattlePathfinder::unreachedCost, 0 ) {}

void Battle::BattleNode::resetNode()
{
    _from = -1;
    _cost = AIBattlePathfinder::unreachedCost;
    _objectID = 0;
    _isOpen = true;
    _isLeftDirection = false;
}

Battle::AIBattlePathfinder::Geometry::Geometry()
{
    for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
        Neighbours & around = neighbours[toSlot( index )];
        for ( size_t slot = 0; slot < around.size(); ++slot ) {
            const int direction = Board::aroundDirections[slot];
            around[slot] =
                static_cast<int8_t>( Board::isValidDirection( index, direction ) ? Board::GetIndexDirection( index, direction ) : -1 );
            for ( const bool leftBefore : { false, true } ) {
                facesLeft[toSlot( index )][slot][leftBefore ? 1 : 0] =
                    around[slot] >= 0 && Board::IsLeftDirection( index, around[slot], leftBefore );
            }
        }
        for ( int32_t other = 0; other < Board::sizeInCells; ++other ) {
            distances[toSlot( index )][toSlot( other )] = static_cast<uint8_t>( Board::GetDistance( index, other ) );
        }
    }
}

const Battle::AIBattlePathfinder::Geometry & Battle::AIBattlePathfinder::geometry()
{
    static const Geometry tables;
    return tables;
}

Battle::AIBattlePathfinder::AIBattlePathfinder()
    : _neighbours( geometry().neighbours ), _facesLeft( geometry().facesLeft ), _distances( geometry().distances )
{
    _cache.resize( Board::sizeInCells );

    // A cell's cost drops only a few times, so this room is enough for any ordinary board;
    // should a walk need more, the larger queue stays for the next calculation.
    _queue.reserve( 4 * Board::sizeInCells );
}

void Battle::AIBattlePathfinder::reset()
{
    _start = Position();
    for ( BattleNode & node : _cache ) {
        node.resetNode();
    }
}

uint32_t Battle::AIBattlePathfinder::getDistance( const int targetIndex ) const
{
    return getNode( targetIndex )._cost;
}

const Battle::BattleNode & Battle::AIBattlePathfinder::getNode( const int targetIndex ) const
{
    return Board::isValidIndex( targetIndex ) ? _cache[toSlot( targetIndex )] : _outside;
}

bool Battle::AIBattlePathfinder::nodeIsPassable( const BattleNode & node )
{
    // An enemy beside the unit also costs 0 (it is struck without a move), but it is closed
    // and has a from; only the unit's own head is reached with neither.
    return ( node._isOpen && node._from != -1 ) || ( node._cost == 0 && node._from == -1 );
}

bool Battle::AIBattlePathfinder::hexIsPassable( const int targetIndex ) const
{
    return Board::isValidIndex( targetIndex ) && nodeIsPassable( _cache[toSlot( targetIndex )] );
}

Battle::Indexes Battle::AIBattlePathfinder::getAllAvailableMoves( const uint32_t moveRange ) const
{
    Indexes moves;
    for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
        const BattleNode & node = _cache[toSlot( index )];
        if ( nodeIsPassable( node ) && node._cost <= moveRange ) {
            moves.push_back( index );
        }
    }
    return moves;
}

Battle::Indexes Battle::AIBattlePathfinder::buildPath( const int targetIndex ) const
{
    Indexes path;
    if ( !Board::isValidIndex( targetIndex ) ) {
        return path;
    }

    // A cell the calculation never reached has no way to it, whatever a caller hopes.
    const BattleNode & target = _cache[toSlot( targetIndex )];
    if ( target._cost == 0 || target._from == -1 ) {
        return path;
    }

    int32_t current = targetIndex;
    for ( int links = 0; !_start.contains( current ) && _cache[toSlot( current )]._cost != 0; ++links ) {
        const int32_t next = _cache[toSlot( current )]._from;
        if ( links == maximumLinks || !Board::isValidIndex( next ) ) {
            return {};
        }
        path.push_back( current );
        current = next;
    }

    std::reverse( path.begin(), path.end() );
    return path;
}

Battle::Indexes Battle::AIBattlePathfinder::findTwoMovesOverlap( const int targetIndex, const uint32_t moveRange ) const
{
    Indexes overlap;
    if ( !Board::isValidIndex( targetIndex ) ) {
        return overlap;
    }

    const uint64_t targetCost = _cache[toSlot( targetIndex )]._cost;
    if ( targetCost == 0 || targetCost >= 2 * static_cast<uint64_t>( moveRange ) ) {
        return overlap;
    }

    int32_t current = targetIndex;
    for ( int links = 0; !_start.contains( current ); ++links ) {
        const BattleNode & node = _cache[toSlot( current )];
        const int32_t next = node._from;
        if ( links == maximumLinks || !Board::isValidIndex( next ) ) {
            return {};
        }

        // Cells beyond this turn's range are passed over.
        if ( node._cost <= moveRange ) {
            overlap.push_back( current );
        }

        // Once the rest of the way from the next cell fills a whole turn, nothing nearer helps.
        const uint64_t nextCost = _cache[toSlot( next )]._cost;
        if ( ( !overlap.empty() && targetCost >= nextCost + moveRange ) || nextCost == 0 ) {
            break;
        }
        current = next;
    }

    std::reverse( overlap.begin(), overlap.end() );
    return overlap;
}

void Battle::AIBattlePathfinder::calculate( const Unit & unit )
{
    reset();
    _start = unit.GetPosition();

    const Cell * head = _start.GetHead();
    const bool isWide = unit.isWide();
    const Board * board = Arena::GetBoard();
    if ( head == nullptr || ( isWide && _start.GetTail() == nullptr ) || board == nullptr ) {
        return;
    }

    const Bridge * bridge = Arena::GetBridge();
    const bool isPassableBridge = bridge == nullptr || bridge->isPassable( unit );
    const Castle * castle = Arena::GetCastle();
    const bool isMoatBuilt = castle != nullptr && castle->isBuild( BUILD_MOAT );

    // The unit's own cells: standing on the tail means facing the other way, which is free.
    const int32_t headIndex = head->GetIndex();
    BattleNode & headNode = _cache[toSlot( headIndex )];
    headNode._cost = 0;
    headNode._isOpen = false;
    if ( isWide ) {
        headNode._isLeftDirection = unit.isReflect();

        BattleNode & tailNode = _cache[toSlot( _start.GetTail()->GetIndex() )];
        tailNode._from = headIndex;
        tailNode._cost = 0;
        tailNode._isOpen = true;
        tailNode._isLeftDirection = !unit.isReflect();
    }

    if ( unit.isFlying() ) {
        calculateFlying( unit, *board, isPassableBridge );
    }
    else {
        calculateWalking( unit, *board, isPassableBridge, isMoatBuilt );
    }
}

void Battle::AIBattlePathfinder::calculateFlying( const Unit & unit, const Board & board, const bool isPassableBridge )
{
    const int32_t headIndex = _start.GetHead()->GetIndex();
    const std::array<uint8_t, Board::sizeInCells> & distances = _distances[toSlot( headIndex )];

    // A flyer lands on any cell it fits on, at the board distance; this also gives its own
    // tail a cost of 1.
    for ( const Cell & cell : board ) {
        const int32_t index = cell.GetIndex();
        BattleNode & node = _cache[toSlot( index )];
        if ( cell.isPassable3( unit, false ) && ( isPassableBridge || !Board::isBridgeIndex( index, unit ) ) ) {
            node._isOpen = true;
            node._from = headIndex;
            node._cost = distances[toSlot( index )];
        }
        else {
            node._isOpen = false;
        }
    }

    // Another unit is struck from the nearest cell beside it; the first of equals wins.
    for ( const Cell & cell : board ) {
        const Unit * other = cell.GetUnit();
        if ( other == nullptr || other == &unit ) {
            continue;
        }

        BattleNode & node = _cache[toSlot( cell.GetIndex() )];
        for ( const int8_t around : _neighbours[toSlot( cell.GetIndex() )] ) {
            if ( around < 0 || !nodeIsPassable( _cache[toSlot( around )] ) ) {
                continue;
            }
            const uint32_t distance = distances[toSlot( around )];
            if ( distance < node._cost ) {
                node._isOpen = false;
                node._cost = distance;
                node._from = around;
            }
        }
    }
}

void Battle::AIBattlePathfinder::calculateWalking( const Unit & unit, const Board & board, const bool isPassableBridge,
                                                   const bool isMoatBuilt )
{
    const bool isWide = unit.isWide();
    const bool isReflect = unit.isReflect();
    const uint32_t speed = unit.GetSpeed();
    // The board keeps its 99 cells in index order.
    const Cell * cells = &*board.begin();

    const int32_t startHead = _start.GetHead()->GetIndex();
    const int32_t startTail = isWide ? _start.GetTail()->GetIndex() : -1;

    _queue.clear();
    _queue.push_back( startHead );
    if ( isWide ) {
        _queue.push_back( startTail );
    }

    if ( !isWide && !isMoatBuilt && isPassableBridge ) {
        walkPlainly( cells );
        return;
    }

    // The queue grows while it is walked: a cell goes in again whenever its cost drops.
    for ( size_t position = 0; position < _queue.size(); ++position ) {
        const int32_t current = _queue[position];
        const BattleNode & node = _cache[toSlot( current )];
        const uint32_t cost = node._cost;
        const bool isLeft = node._isLeftDirection;
        const Neighbours & around = _neighbours[toSlot( current )];

        // A narrow unit tries every neighbour; a wide one steps sideways or diagonally ahead,
        // ahead being away from the cell it came from (at the start, the way it faces).
        std::array<size_t, 6> candidates;
        size_t candidateCount = 0;
        if ( isWide ) {
            const bool isAheadLeft = node._from == -1 ? isReflect
                                                      : node._from == around[SLOT_TOP_RIGHT] || node._from == around[SLOT_RIGHT] ||
                                                            node._from == around[SLOT_BOTTOM_RIGHT];
            const size_t slots[4] = { SLOT_LEFT, SLOT_RIGHT, isAheadLeft ? SLOT_TOP_LEFT : SLOT_TOP_RIGHT,
                                      isAheadLeft ? SLOT_BOTTOM_LEFT : SLOT_BOTTOM_RIGHT };
            for ( const size_t slot : slots ) {
                if ( around[slot] >= 0 ) {
                    candidates[candidateCount++] = slot;
                }
            }
        }
        else {
            for ( size_t slot = 0; slot < around.size(); ++slot ) {
                if ( around[slot] >= 0 ) {
                    candidates[candidateCount++] = slot;
                }
            }
        }

        for ( size_t i = 0; i < candidateCount; ++i ) {
            const int32_t index = around[candidates[i]];
            BattleNode & next = _cache[toSlot( index )];
            // Whether it holds a unit or not, a cell only changes when it was dearer than
            // this one; the tests below cannot make it cheaper.
            if ( cost >= next._cost ) {
                continue;
            }

            const Cell & cell = cells[index];
            if ( cell.GetObject() != OBJECT_NONE ) {
                continue;
            }

            // The cell the tail would take. For a narrow unit it only counts for the moat
            // (the cell on the left: no moat cell lies in the last column, so it is the
            // cell of the index before).
            bool isNewLeft = false;
            int32_t tail = _neighbours[toSlot( index )][SLOT_LEFT];
            if ( isWide ) {
                isNewLeft = _facesLeft[toSlot( current )][candidates[i]][isLeft ? 1 : 0];
                tail = _neighbours[toSlot( index )][isNewLeft ? SLOT_RIGHT : SLOT_LEFT];
                if ( tail >= 0 && tail != startHead && tail != startTail ) {
                    const Cell & tailCell = cells[tail];
                    if ( tailCell.GetObject() != OBJECT_NONE || tailCell.GetUnit() != nullptr ) {
                        continue;
                    }
                }
            }

            if ( !isPassableBridge && Board::isBridgeIndex( index, unit ) ) {
                continue;
            }

            // Turning round costs nothing; the moat takes what is left of the move.
            uint32_t step = 1;
            if ( isNewLeft != isLeft ) {
                step = 0;
            }
            else if ( isMoatBuilt && ( Board::isMoatIndex( index, unit ) || Board::isMoatIndex( tail, unit ) ) ) {
                step = cost < speed ? speed - cost : 1;
            }

            if ( cell.GetUnit() != nullptr && cost < next._cost ) {
                // A unit to strike from here: reached, never walked through.
                next._isOpen = false;
                next._from = current;
                next._cost = cost;
                next._isLeftDirection = isNewLeft;
            }
            else if ( cost + step < next._cost ) {
                next._isOpen = true;
                next._from = current;
                next._cost = cost + step;
                next._isLeftDirection = isNewLeft;
                _queue.push_back( index );
            }
        }
    }
}

void Battle::AIBattlePathfinder::walkPlainly( const Cell * cells )
{
    // The walk below for a one-cell unit on a field without a moat or a closed bridge: every
    // step costs 1 and the unit never turns, so most of its tests fall away. Most units of most
    // battles walk this way, once for every batch of commands they are asked for.
    for ( size_t position = 0; position < _queue.size(); ++position ) {
        const int32_t current = _queue[position];
        const uint32_t cost = _cache[toSlot( current )]._cost;
        for ( const int8_t index : _neighbours[toSlot( current )] ) {
            if ( index < 0 ) {
                continue;
            }
            BattleNode & next = _cache[toSlot( index )];
            if ( cost >= next._cost ) {
                continue;
            }
            const Cell & cell = cells[index];
            if ( cell.GetObject() != OBJECT_NONE ) {
                continue;
            }
            if ( cell.GetUnit() != nullptr ) {
                next._isOpen = false;
                next._from = current;
                next._cost = cost;
                next._isLeftDirection = false;
            }
            else if ( cost + 1 < next._cost ) {
                next._isOpen = true;
                next._from = current;
                next._cost = cost + 1;
                next._isLeftDirection = false;
                _queue.push_back( index );
            }
        }
    }
}
