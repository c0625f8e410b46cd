#include "battle_board.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "battle_arena.h"
#include "battle_army.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "castle.h"
#include "logging.h"

namespace {
    namespace BoardPaths {
        using Battle::Board;

        constexpr int32_t cellCount = Board::sizeInCells;
        // A two-cell unit's search state is its head cell and whether it faces left.
        constexpr int32_t stateCount = cellCount * 2;
        // What a cell or state from which the destination cannot be reached needs.
        constexpr uint32_t unreachable = std::numeric_limits<uint32_t>::max();

        constexpr size_t slot( const int32_t index )
        {
            return static_cast<size_t>( index );
        }

        constexpr int32_t stateOf( const int32_t head, const bool left )
        {
            return head * 2 + ( left ? 1 : 0 );
        }

        // The neighbour of every cell in every direction, in the board's direction order; -1
        // off the board. The search asks for neighbours far too often to walk the rules each time.
        struct NeighbourTable
        {
            NeighbourTable()
            {
                for ( int32_t index = 0; index < cellCount; ++index ) {
                    for ( size_t direction = 0; direction < 6; ++direction ) {
                        const int bit = Board::aroundDirections[direction];
                        cells[slot( index )][direction] = Board::isValidDirection( index, bit )
                                                              ? static_cast<int8_t>( Board::GetIndexDirection( index, bit ) )
                                                              : int8_t{ -1 };
                    }
                }
            }

            std::array<std::array<int8_t, 6>, cellCount> cells{};
        };

        const std::array<int8_t, 6> & neighboursOf( const int32_t index )
        {
            static const NeighbourTable table;
            return table.cells[slot( index )];
        }

        // For a valid index and one of the six directions.
        int32_t neighbourOf( const int32_t index, const int direction )
        {
            switch ( direction ) {
                case Battle::TOP_LEFT:
                    return neighboursOf( index )[0];
                case Battle::TOP_RIGHT:
                    return neighboursOf( index )[1];
                case Battle::RIGHT:
                    return neighboursOf( index )[2];
                case Battle::BOTTOM_RIGHT:
                    return neighboursOf( index )[3];
                case Battle::BOTTOM_LEFT:
                    return neighboursOf( index )[4];
                case Battle::LEFT:
                    return neighboursOf( index )[5];
                default:
                    return -1;
            }
        }

        bool isMoatBuilt()
        {
            const Castle * castle = Battle::Arena::GetCastle();
            return castle != nullptr && castle->isBuild( BUILD_MOAT );
        }

        // Orders the first `count` candidates by their distances, equal ones keeping their
        // order; a handful of candidates needs no allocation.
        template <typename Candidate, size_t size>
        void sortStable( std::array<Candidate, size> & candidates, std::array<uint32_t, size> & distances, const size_t count )
        {
            for ( size_t i = 1; i < count; ++i ) {
                for ( size_t j = i; j > 0 && distances[j] < distances[j - 1]; --j ) {
                    std::swap( distances[j], distances[j - 1] );
                    std::swap( candidates[j], candidates[j - 1] );
                }
            }
        }

        struct Step
        {
            int32_t head;
            int32_t tail;
        };

        // The depth-first walking search of one unit on one board, set up once and then asked
        // for any number of destinations: the reachability scan asks it for every cell in
        // range. The rules fix its order (directions, nearest first, ties in candidate order)
        // and with it which of several equally long paths is found, so it keeps that order
        // exactly. What it adds is an exact prune: before each destination a breadth-first
        // walk back from the destination, over the cells and steps the unit may take, gives
        // the least budget every cell (or, for a two-cell unit, every head cell and facing)
        // needs; a branch whose budget left is below that can never succeed and is not
        // entered. Without it a destination ringed by units within reach makes the search try
        // every simple path within the budget. Cells, units and the moat do not change while
        // a search object lives.
        class PathSearch
        {
        public:
            // manyDestinations: the search is asked for many destinations, so a two-cell unit's
            // search first works out where any path can end (see computeLandings).
            PathSearch( const Board & board, const Battle::Unit & unit, const bool manyDestinations )
                : _wide( unit.isWide() ), _reflect( unit.isReflect() ), _head( unit.GetHeadIndex() ), _tail( unit.GetTailIndex() ),
                  _speed( unit.GetSpeed() ), _useLandings( manyDestinations )
            {
                const bool moatBuilt = isMoatBuilt();
                for ( const Battle::Cell & cell : board ) {
                    const int32_t index = cell.GetIndex();
                    _free[slot( index )] = cell.isPassable1( true );
                    _moat[slot( index )] = moatBuilt && Board::isMoatIndex( index, unit );
                }
            }

            // The path to the head cell and, for a two-cell unit, the tail cell of the destination,
            // from the first step to the destination; false when there is none within the speed.
            bool find( const int32_t destinationHead, const int32_t destinationTail )
            {
                _steps.clear();
                if ( !Board::isValidIndex( _head ) || !Board::isValidIndex( destinationHead ) || _speed == 0 ) {
                    return false;
                }
                _destinationHead = destinationHead;
                _destinationTail = destinationTail;
                _visited.fill( false );
                _visited[slot( _head )] = true;

                bool found = false;
                if ( _wide ) {
                    found = findWide();
                }
                else {
                    computeNarrowNeeds();
                    found = _needs[slot( _head )] <= _speed && searchNarrow( _head, _speed );
                    if ( found ) {
                        straighten();
                    }
                }
                if ( !found ) {
                    _steps.clear();
                    return false;
                }
                std::reverse( _steps.begin(), _steps.end() );
                return true;
            }

            const std::vector<Step> & steps() const { return _steps; }

        private:
            // One step of a two-cell unit from a head cell and facing: where its head and tail
            // go, what it costs (turning round onto its own tail is free) and whether the moat
            // lets it be taken on the way (it may still end the path).
            struct WideStep
            {
                int8_t head;
                int8_t tail;
                bool left;
                uint8_t cost;
                bool moatAllowed;
            };

            // A step into a state, seen from the state it leaves.
            struct WideArrival
            {
                int16_t from;
                int8_t tail;
                uint8_t cost;
                bool moatAllowed;
            };

            bool isFree( const int32_t index ) const { return Board::isValidIndex( index ) && _free[slot( index )]; }

            bool isMoat( const int32_t index ) const { return Board::isValidIndex( index ) && _moat[slot( index )]; }

            // Whether a two-cell unit may step to the neighbour in the direction: a diagonal step
            // needs both new cells free, a straight one the new head cell free or the unit's
            // own tail (it turns round).
            bool isWidePassable( const int32_t to, const int direction ) const
            {
                if ( direction == Battle::LEFT || direction == Battle::RIGHT ) {
                    return isFree( to ) || to == _tail;
                }
                const bool tailOnRight = direction == Battle::TOP_LEFT || direction == Battle::BOTTOM_LEFT;
                const int32_t tail = neighbourOf( to, tailOnRight ? Battle::RIGHT : Battle::LEFT );
                return isFree( tail ) && isFree( to );
            }

            // A two-cell unit's steps from a state, worked out when the search first stands there:
            // a search mostly walks a few states of the board.
            void buildStepsOf( const int32_t state )
            {
                if ( _stepsBuilt[slot( state )] ) {
                    return;
                }
                _stepsBuilt[slot( state )] = true;

                const int32_t head = state / 2;
                const bool left = state % 2 != 0;
                const int32_t currentTail = left ? head + 1 : head - 1;
                // Sideways, then the two diagonals ahead, as the board lists a two-cell unit's moves.
                const int directions[4] = { Battle::LEFT, Battle::RIGHT, left ? Battle::TOP_LEFT : Battle::TOP_RIGHT,
                                            left ? Battle::BOTTOM_LEFT : Battle::BOTTOM_RIGHT };
                for ( const int direction : directions ) {
                    const int32_t next = neighbourOf( head, direction );
                    if ( next < 0 || !isWidePassable( next, direction ) ) {
                        continue;
                    }
                    const bool nextLeft = Board::isReflectDirection( direction );
                    const int32_t nextTail = nextLeft ? next + 1 : next - 1;
                    const bool inMoat = isMoat( next ) || isMoat( nextTail );
                    const bool fromMoat = ( nextTail == head && isMoat( head ) ) || ( next == currentTail && isMoat( currentTail ) );

                    WideStep & step = _wideSteps[slot( state )][_wideStepCount[slot( state )]++];
                    step.head = static_cast<int8_t>( next );
                    step.tail = static_cast<int8_t>( nextTail );
                    step.left = nextLeft;
                    step.cost = next == currentTail ? 0 : 1;
                    step.moatAllowed = !inMoat || fromMoat;
                }
            }

            // Every state's steps seen from the state they lead to, for the budgets; only a long
            // search needs them.
            void buildArrivals()
            {
                if ( _arrivalsBuilt ) {
                    return;
                }
                _arrivalsBuilt = true;
                for ( int32_t state = 0; state < stateCount; ++state ) {
                    buildStepsOf( state );
                    for ( uint8_t i = 0; i < _wideStepCount[slot( state )]; ++i ) {
                        const WideStep & step = _wideSteps[slot( state )][i];
                        const int32_t nextState = stateOf( step.head, step.left );
                        _arrivals[slot( nextState )][_arrivalCount[slot( nextState )]++] = { static_cast<int16_t>( state ), step.tail,
                                                                                             step.cost, step.moatAllowed };
                    }
                }
            }

            // Whether a two-cell unit's path can end with a cell here: every step lands on free
            // cells or on the cells the unit stood on.
            bool isLandable( const int32_t index ) const { return isFree( index ) || index == _head || index == _tail; }

            // The search first runs without the prune: most destinations in the open are found
            // in a few steps, and working out the budgets every destination needs costs more
            // than that. A search that takes long starts again with the prune. Both find the
            // same path: the prune only cuts branches that cannot succeed, and the order the
            // branches are tried in does not depend on it.
            bool findWide()
            {
                if ( !isLandable( _destinationHead ) || !isLandable( _destinationTail ) ) {
                    return false;
                }
                if ( _useLandings && !_landingsKnown ) {
                    computeLandings();
                    _landingsKnown = true;
                }
                if ( _useLandings && !isLanding( _destinationHead, _destinationTail ) &&
                     !isLanding( _destinationTail, _destinationHead ) ) {
                    // No step with a move left before it ends on the destination, either way round.
                    return false;
                }
                const int32_t start = stateOf( _head, _reflect );

                _needs.fill( 0 );
                _callsLeft = unprunedCalls;
                if ( searchWide( _head, _reflect, _speed ) ) {
                    return true;
                }
                if ( _callsLeft > 0 ) {
                    // The whole tree was searched: there is no path.
                    return false;
                }

                _steps.clear();
                _visited.fill( false );
                _visited[slot( _head )] = true;
                _callsLeft = std::numeric_limits<uint32_t>::max();
                computeWideNeeds();
                return _needs[slot( start )] <= _speed && searchWide( _head, _reflect, _speed );
            }

            // Whether some step taken with budget left ends with the head and the tail there.
            bool isLanding( const int32_t head, const int32_t tail ) const
            {
                if ( tail == head + 1 ) {
                    return _landings[slot( stateOf( head, true ) )];
                }
                if ( tail == head - 1 ) {
                    return _landings[slot( stateOf( head, false ) )];
                }
                return false;
            }

            // The states a step may end on: the search takes a step only from a state it reached
            // with budget left, so a destination no such step ends on is never found, and is
            // answered without a search. The least cost of reaching each state, the search's
            // own steps taken and its cell-by-cell rule left out, is a lower bound of what any
            // path the search walks costs; a state reached more dearly is never left either.
            void computeLandings()
            {
                std::array<uint32_t, stateCount> costs;
                costs.fill( unreachable );
                std::array<int16_t, 1024> queue;
                size_t front = 0;
                size_t back = 0;
                constexpr size_t mask = 1023;

                const int32_t start = stateOf( _head, _reflect );
                costs[slot( start )] = 0;
                queue[back] = static_cast<int16_t>( start );
                back = ( back + 1 ) & mask;
                while ( front != back ) {
                    const int32_t state = queue[front];
                    front = ( front + 1 ) & mask;
                    const uint32_t cost = costs[slot( state )];
                    if ( cost >= _speed ) {
                        continue;
                    }
                    buildStepsOf( state );
                    for ( uint8_t i = 0; i < _wideStepCount[slot( state )]; ++i ) {
                        const WideStep & step = _wideSteps[slot( state )][i];
                        const int32_t next = stateOf( step.head, step.left );
                        _landings[slot( next )] = true;
                        const uint32_t nextCost = cost + step.cost;
                        if ( !step.moatAllowed || costs[slot( next )] <= nextCost ) {
                            continue;
                        }
                        costs[slot( next )] = nextCost;
                        // A free step keeps the cost, so it goes to the front to be walked first.
                        if ( step.cost == 0 ) {
                            front = ( front + mask ) & mask;
                            queue[front] = static_cast<int16_t>( next );
                        }
                        else {
                            queue[back] = static_cast<int16_t>( next );
                            back = ( back + 1 ) & mask;
                        }
                    }
                }
            }

            // Steps from every cell to the destination's head, a step into a cell allowed when
            // the cell is free and, on the way, not in the moat. A need above the speed stops
            // any branch as surely as no way at all, so the walk ends at the speed and the cells
            // beyond keep "unreachable".
            void computeNarrowNeeds()
            {
                _needs.fill( unreachable );
                if ( !isFree( _destinationHead ) ) {
                    return;
                }

                std::array<int32_t, cellCount> queue;
                size_t queueEnd = 0;
                _needs[slot( _destinationHead )] = 0;
                queue[queueEnd++] = _destinationHead;
                for ( size_t position = 0; position < queueEnd; ++position ) {
                    const int32_t current = queue[position];
                    if ( current != _destinationHead && ( !_free[slot( current )] || _moat[slot( current )] ) ) {
                        continue;
                    }
                    if ( _needs[slot( current )] >= _speed ) {
                        continue;
                    }
                    for ( const int8_t around : neighboursOf( current ) ) {
                        if ( around >= 0 && _needs[slot( around )] == unreachable ) {
                            _needs[slot( around )] = _needs[slot( current )] + 1;
                            queue[queueEnd++] = around;
                        }
                    }
                }
            }

            // The least budget each state needs: 1 where a step arrives on the destination
            // either way round, and along the steps back from there what each step costs
            // (a walk with steps of 0 and 1). Budgets above the speed are never needed.
            void computeWideNeeds()
            {
                buildArrivals();
                _needs.fill( unreachable );
                // Each state goes in once at the start and at most once per step into it.
                std::array<int16_t, 1024> queue;
                size_t front = 0;
                size_t back = 0;
                constexpr size_t mask = 1023;

                for ( const int32_t cell : { _destinationHead, _destinationTail } ) {
                    if ( !Board::isValidIndex( cell ) ) {
                        continue;
                    }
                    const int32_t otherCell = cell == _destinationHead ? _destinationTail : _destinationHead;
                    for ( const bool left : { false, true } ) {
                        const int32_t state = stateOf( cell, left );
                        for ( uint8_t i = 0; i < _arrivalCount[slot( state )]; ++i ) {
                            const WideArrival & arrival = _arrivals[slot( state )][i];
                            if ( arrival.tail == otherCell && _needs[slot( arrival.from )] > 1 ) {
                                _needs[slot( arrival.from )] = 1;
                                queue[back] = arrival.from;
                                back = ( back + 1 ) & mask;
                            }
                        }
                    }
                }

                while ( front != back ) {
                    const int32_t state = queue[front];
                    front = ( front + 1 ) & mask;
                    const uint32_t need = _needs[slot( state )];
                    for ( uint8_t a = 0; a < _arrivalCount[slot( state )]; ++a ) {
                        const WideArrival & arrival = _arrivals[slot( state )][a];
                        const uint32_t fromNeed = need + arrival.cost;
                        if ( !arrival.moatAllowed || fromNeed > _speed || _needs[slot( arrival.from )] <= fromNeed ) {
                            continue;
                        }
                        _needs[slot( arrival.from )] = fromNeed;
                        // A free step keeps the need, so it goes to the front to be walked first.
                        if ( arrival.cost == 0 ) {
                            front = ( front + mask ) & mask;
                            queue[front] = arrival.from;
                        }
                        else {
                            queue[back] = arrival.from;
                            back = ( back + 1 ) & mask;
                        }
                    }
                }
            }

            bool searchNarrow( const int32_t current, const uint32_t budget )
            {
                if ( budget == 0 || Board::GetDistance( current, _destinationHead ) > budget ) {
                    return false;
                }

                std::array<int32_t, 6> candidates;
                size_t candidateCount = 0;
                for ( const int8_t next : neighboursOf( current ) ) {
                    if ( next < 0 || _visited[slot( next )] || !_free[slot( next )] ) {
                        continue;
                    }
                    if ( next == _destinationHead ) {
                        _steps.push_back( { next, -1 } );
                        return true;
                    }
                    // A path may end in the moat but never pass through it.
                    if ( _moat[slot( next )] || _needs[slot( next )] > budget - 1 ) {
                        continue;
                    }
                    candidates[candidateCount++] = next;
                }

                std::array<uint32_t, 6> distances;
                for ( size_t i = 0; i < candidateCount; ++i ) {
                    distances[i] = Board::GetDistance( candidates[i], _destinationHead );
                }
                sortStable( candidates, distances, candidateCount );

                for ( size_t i = 0; i < candidateCount; ++i ) {
                    const int32_t next = candidates[i];
                    _visited[slot( next )] = true;
                    if ( searchNarrow( next, budget - 1 ) ) {
                        _steps.push_back( { next, -1 } );
                        return true;
                    }
                    _visited[slot( next )] = false;
                }
                return false;
            }

            bool searchWide( const int32_t current, const bool left, const uint32_t budget )
            {
                if ( budget == 0 || _callsLeft == 0 ) {
                    return false;
                }
                --_callsLeft;
                const int32_t currentTail = left ? current + 1 : current - 1;
                if ( Board::GetDistance( current, _destinationHead ) > budget &&
                     ( !Board::isValidIndex( currentTail ) || Board::GetDistance( currentTail, _destinationHead ) > budget ) ) {
                    return false;
                }

                std::array<const WideStep *, 4> candidates;
                std::array<uint32_t, 4> distances;
                size_t candidateCount = 0;
                const int32_t state = stateOf( current, left );
                buildStepsOf( state );
                for ( uint8_t i = 0; i < _wideStepCount[slot( state )]; ++i ) {
                    const WideStep & step = _wideSteps[slot( state )][i];
                    if ( _visited[slot( step.head )] ) {
                        continue;
                    }
                    if ( step.head == _destinationHead && step.tail == _destinationTail ) {
                        _steps.push_back( { step.head, step.tail } );
                        return true;
                    }
                    if ( step.head == _destinationTail && step.tail == _destinationHead ) {
                        // It arrives facing the other way and turns round on the spot.
                        _steps.push_back( { _destinationHead, _destinationTail } );
                        _steps.push_back( { step.head, step.tail } );
                        return true;
                    }
                    if ( !step.moatAllowed || _needs[slot( stateOf( step.head, step.left ) )] > budget - step.cost ) {
                        continue;
                    }
                    distances[candidateCount] =
                        Board::GetDistance( step.head, _destinationHead ) + Board::GetDistance( step.tail, _destinationTail );
                    candidates[candidateCount++] = &step;
                }
                sortStable( candidates, distances, candidateCount );

                for ( size_t i = 0; i < candidateCount; ++i ) {
                    const WideStep & step = *candidates[i];
                    _visited[slot( step.head )] = true;
                    if ( searchWide( step.head, step.left, budget - step.cost ) ) {
                        _steps.push_back( { step.head, step.tail } );
                        return true;
                    }
                    _visited[slot( step.head )] = false;
                }
                return false;
            }

            // The search's detours cut short: the path runs from the destination back to the
            // unit's head here; wherever a cell touches a later one, the cells between go.
            void straighten()
            {
                _steps.push_back( { _head, -1 } );
                for ( size_t i = 0; i < _steps.size(); ++i ) {
                    for ( const int8_t around : neighboursOf( _steps[i].head ) ) {
                        if ( around < 0 ) {
                            continue;
                        }
                        size_t later = _steps.size();
                        for ( size_t j = _steps.size(); j-- > i + 2; ) {
                            if ( _steps[j].head == around ) {
                                later = j;
                                break;
                            }
                        }
                        if ( later != _steps.size() ) {
                            _steps.erase( _steps.begin() + static_cast<std::ptrdiff_t>( i + 1 ),
                                          _steps.begin() + static_cast<std::ptrdiff_t>( later ) );
                            break;
                        }
                    }
                }
                _steps.pop_back();
            }

            const bool _wide;
            const bool _reflect;
            const int32_t _head;
            const int32_t _tail;
            const uint32_t _speed;
            std::array<bool, cellCount> _free{};
            std::array<bool, cellCount> _moat{};
            const bool _useLandings;
            std::array<std::array<WideStep, 4>, stateCount> _wideSteps;
            std::array<uint8_t, stateCount> _wideStepCount{};
            std::array<bool, stateCount> _stepsBuilt{};
            std::array<std::array<WideArrival, 4>, stateCount> _arrivals;
            std::array<uint8_t, stateCount> _arrivalCount{};
            bool _arrivalsBuilt{ false };

            int32_t _destinationHead{ -1 };
            int32_t _destinationTail{ -1 };
            // Per cell for a one-cell unit, per state for a two-cell unit.
            std::array<uint32_t, stateCount> _needs{};
            // How many more steps of a two-cell unit's search may be tried before it gives up
            // and starts again with the prune.
            static constexpr uint32_t unprunedCalls = 256;
            uint32_t _callsLeft{ 0 };
            // The states a step with budget left ends on (computeLandings), worked out with the
            // first destination.
            std::array<bool, stateCount> _landings{};
            bool _landingsKnown{ false };
            std::array<bool, cellCount> _visited{};
            // Built from the destination back while the search unwinds.
            std::vector<Step> _steps;
        };

        // Values of striking are held within an int: several of them added up saturate.
        int saturated( const int64_t value )
        {
            return static_cast<int>(
                std::clamp<int64_t>( value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() ) );
        }

        bool isValidDestination( const Battle::Unit & unit, const Battle::Position & destination )
        {
            return destination.GetHead() != nullptr && ( !unit.isWide() || destination.GetTail() != nullptr );
        }

        // Marks every cell a one-cell walker reaches within its speed. Asking the path search
        // for each cell in range marks the same cells: the search finds a path exactly when one
        // within the speed exists (its prune is exact), and every cell on a found path is
        // itself reached within the speed. One breadth-first walk instead of a search per cell
        // is what makes scanning the board cheap; the rules of a step are the search's own
        // (onto a free cell; the moat may end a path, never carry it on).
        void markNarrowReach( Board & board, const Battle::Unit & unit )
        {
            const int32_t head = unit.GetHeadIndex();
            const uint32_t speed = unit.GetSpeed();
            const bool moatBuilt = isMoatBuilt();

            std::array<uint32_t, cellCount> steps;
            steps.fill( unreachable );
            std::array<int32_t, cellCount> queue;
            size_t queueEnd = 0;
            steps[slot( head )] = 0;
            queue[queueEnd++] = head;
            for ( size_t position = 0; position < queueEnd; ++position ) {
                const int32_t current = queue[position];
                if ( steps[slot( current )] >= speed || ( current != head && moatBuilt && Board::isMoatIndex( current, unit ) ) ) {
                    continue;
                }
                for ( const int8_t around : neighboursOf( current ) ) {
                    if ( around < 0 || steps[slot( around )] != unreachable ) {
                        continue;
                    }
                    Battle::Cell * cell = board.cellAt( around );
                    if ( !cell->isPassable1( true ) ) {
                        continue;
                    }
                    steps[slot( around )] = steps[slot( current )] + 1;
                    cell->setReachableForHead();
                    queue[queueEnd++] = around;
                }
            }
        }

        // Finds the path and marks its cells.
        Battle::Indexes findAndMark( Board & board, PathSearch & search, const Battle::Unit & unit, const Battle::Position & destination )
        {
            Battle::Indexes path;
            if ( !isValidDestination( unit, destination ) ) {
                return path;
            }
            const int32_t tail = unit.isWide() ? destination.GetTail()->GetIndex() : -1;
            if ( !search.find( destination.GetHead()->GetIndex(), tail ) ) {
                return path;
            }

            path.reserve( search.steps().size() );
            for ( const Step & step : search.steps() ) {
                path.push_back( step.head );
                board.cellAt( step.head )->setReachableForHead();
                if ( Battle::Cell * tailCell = board.cellAt( step.tail ); tailCell != nullptr ) {
                    tailCell->setReachableForTail();
                }
            }
            return path;
        }
    } // namespace BoardPaths
} // namespace

Battle::Indexes Battle::Board::GetPath( const Unit & unit, const Position & destination )
{
    if ( !BoardPaths::isValidDestination( unit, destination ) ) {
        ERROR_LOG( "Invalid destination for unit " << unit.String() );
        return {};
    }
    BoardPaths::PathSearch search( *this, unit, false );
    return BoardPaths::findAndMark( *this, search, unit, destination );
}

void Battle::Board::SetScanPassability( const Unit & unit )
{
    for ( Cell & cell : _cells ) {
        cell.resetReachability();
    }

    Cell * head = cellAt( unit.GetHeadIndex() );
    if ( head == nullptr ) {
        return;
    }
    head->setReachableForHead();
    Cell * tail = unit.isWide() ? cellAt( unit.GetTailIndex() ) : nullptr;
    if ( tail != nullptr ) {
        tail->setReachableForTail();
    }

    if ( unit.isFlying() ) {
        const Bridge * bridge = Arena::GetBridge();
        const bool bridgeClosed = bridge != nullptr && !bridge->isPassable( unit );
        for ( Cell & cell : _cells ) {
            if ( !cell.isPassable3( unit, false ) || ( bridgeClosed && isBridgeIndex( cell.GetIndex(), unit ) ) ) {
                continue;
            }
            cell.setReachableForHead();
            if ( unit.isWide() ) {
                cell.setReachableForTail();
            }
        }
        return;
    }

    if ( !unit.isWide() ) {
        BoardPaths::markNarrowReach( *this, unit );
        return;
    }

    // Which cells a two-cell unit's paths pass depends on the search's order, so each
    // destination is searched for.
    BoardPaths::PathSearch search( *this, unit, true );
    for ( const int32_t index : GetDistanceIndexes( head->GetIndex(), unit.GetSpeed() ) ) {
        BoardPaths::findAndMark( *this, search, unit, Position::GetPositionWhenMoved( unit, index ) );
    }
}

bool Battle::Board::CanAttackUnitFromCell( const Unit & unit, const int32_t index )
{
    const Cell * cell = GetCell( index );
    if ( cell == nullptr || ( !cell->isReachableForHead() && !( unit.isWide() && cell->isReachableForTail() ) ) ) {
        return false;
    }
    if ( BoardPaths::isMoatBuilt() && isMoatIndex( index, unit ) ) {
        return unit.isFlying() || unit.GetPosition().contains( index );
    }
    return true;
}

bool Battle::Board::CanAttackUnitFromPosition( const Unit & attacker, const Unit & target, const int32_t index )
{
    const Position position = Position::GetReachable( attacker, index );
    for ( const Cell * cell : { position.GetHead(), position.GetTail() } ) {
        if ( cell == nullptr || !CanAttackUnitFromCell( attacker, cell->GetIndex() ) ) {
            continue;
        }
        for ( const int32_t around : GetAroundIndexes( cell->GetIndex() ) ) {
            if ( GetCell( around )->GetUnit() == &target ) {
                return true;
            }
        }
    }
    return false;
}

int32_t Battle::Board::FixupDestinationCell( const Unit & unit, const int32_t index )
{
    if ( !unit.isWide() ) {
        return index;
    }
    const Position position = Position::GetReachable( unit, index );
    return position.GetHead() != nullptr ? position.GetHead()->GetIndex() : index;
}

Battle::Indexes Battle::Board::GetAdjacentEnemies( const Unit & unit )
{
    Indexes enemies;
    Indexes around = GetAroundIndexes( unit.GetPosition() );
    // The row above, then the left and the right neighbours, then the row below: index order.
    std::sort( around.begin(), around.end() );
    for ( const int32_t index : around ) {
        const Unit * other = GetCell( index )->GetUnit();
        if ( other != nullptr && other->GetArmyColor() != unit.GetArmyColor() ) {
            enemies.push_back( index );
        }
    }
    return enemies;
}

Battle::Units Battle::Board::GetNearestTroops( const Unit & unit, const Units & excluded ) const
{
    Units nearest;
    for ( const Cell & cell : _cells ) {
        const Unit * other = cell.GetUnit();
        if ( other == nullptr || other == &unit || other->GetHeadIndex() != cell.GetIndex() ||
             std::find( excluded.begin(), excluded.end(), other ) != excluded.end() ) {
            continue;
        }
        // The board only points at units the forces own; handing them out changes no cell.
        nearest.push_back( const_cast<Unit *>( other ) );
    }

    const int32_t head = unit.GetHeadIndex();
    std::stable_sort( nearest.begin(), nearest.end(), [head]( const Unit * first, const Unit * second ) {
        return GetDistance( first->GetHeadIndex(), head ) < GetDistance( second->GetHeadIndex(), head );
    } );
    return nearest;
}

Battle::Indexes Battle::Board::GetAroundIndexes( const Position & position )
{
    const Cell * head = position.GetHead();
    if ( head == nullptr ) {
        return {};
    }
    const Cell * tail = position.GetTail();
    if ( tail == nullptr ) {
        return GetAroundIndexes( head->GetIndex() );
    }

    Indexes around = GetAroundIndexes( head->GetIndex(), tail->GetIndex() );
    const Indexes aroundTail = GetAroundIndexes( tail->GetIndex(), head->GetIndex() );
    around.insert( around.end(), aroundTail.begin(), aroundTail.end() );
    std::sort( around.begin(), around.end() );
    around.erase( std::unique( around.begin(), around.end() ), around.end() );
    return around;
}

Battle::Indexes Battle::Board::GetAroundIndexes( const Unit & unit )
{
    return GetAroundIndexes( unit.GetPosition() );
}

bool Battle::Board::isValidMirrorImageIndex( const int32_t index, const Unit * unit )
{
    if ( unit == nullptr || !isValidIndex( index ) || index == unit->GetHeadIndex() ) {
        return false;
    }
    const Cell * cell = GetCell( index );
    if ( cell == nullptr ) {
        return false;
    }
    if ( !unit->isWide() ) {
        return cell->isPassable3( *unit, true );
    }

    if ( index == unit->GetTailIndex() || !cell->isPassable3( *unit, true ) ) {
        return false;
    }
    // The image's second cell lies on the side where the unit's tail is.
    const int32_t second = unit->GetHeadIndex() < unit->GetTailIndex() ? index + 1 : index - 1;
    if ( !isValidIndex( second ) || second == unit->GetHeadIndex() || second == unit->GetTailIndex() ) {
        return false;
    }
    const Cell * secondCell = GetCell( second );
    return secondCell != nullptr && secondCell->isPassable3( *unit, true );
}

void Battle::Board::SetEnemyQuality( const Unit & unit )
{
    Arena * arena = GetArena();
    if ( arena == nullptr ) {
        return;
    }

    // A berserk unit strikes whoever stands next to it, its own side included.
    std::vector<const Force *> forces{ &arena->getEnemyForce( unit.GetColor() ) };
    if ( unit.Modes( SPELL_BERSERKER ) ) {
        forces.push_back( &arena->getForce( unit.GetColor() ) );
    }

    for ( const Force * force : forces ) {
        for ( const Unit * target : *force ) {
            if ( !target->isValid() ) {
                continue;
            }
            // A negative value is kept as its two's complement.
            const uint32_t quality = static_cast<uint32_t>( unit.GetScoreQuality( *target ) );
            for ( const int32_t index : { target->GetHeadIndex(), target->isWide() ? target->GetTailIndex() : -1 } ) {
                if ( Cell * cell = cellAt( index ); cell != nullptr ) {
                    cell->SetQuality( quality );
                }
            }
        }
    }
}

void Battle::Board::SetPositionQuality( const Unit & unit )
{
    _scoredBy = nullptr;
    _scores.clear();
    Arena * arena = GetArena();
    if ( arena == nullptr ) {
        return;
    }

    // Shooters first, each group in force order, so that a cell next to a shooter and a
    // melee enemy adds up the shooters before the melee value may raise it.
    Units enemies( arena->getEnemyForce( unit.GetCurrentColor() ) );
    std::stable_partition( enemies.begin(), enemies.end(), []( const Unit * enemy ) { return enemy->isArchers(); } );

    // A plain strike's value is the unit's score against the enemy, whatever the cell.
    const bool plainStrike = !unit.isDoubleCellAttack() && !unit.isAllAdjacentCellsAttack();
    _scoredBy = &unit;

    for ( const Unit * enemy : enemies ) {
        if ( !enemy->isValid() ) {
            continue;
        }
        bool scored = false;
        for ( const int32_t index : GetAroundIndexes( *enemy ) ) {
            Cell * cell = cellAt( index );
            if ( !cell->isPassable3( unit, false ) ) {
                continue;
            }
            const int value = OptimalAttackValue( unit, *enemy, index );
            if ( plainStrike && !scored ) {
                _scores.emplace_back( enemy, value );
                scored = true;
            }
            const int quality = static_cast<int32_t>( cell->GetQuality() );
            if ( enemy->isArchers() ) {
                cell->SetQuality( static_cast<uint32_t>( BoardPaths::saturated( static_cast<int64_t>( quality ) + value ) ) );
            }
            else if ( value > quality ) {
                cell->SetQuality( static_cast<uint32_t>( value ) );
            }
        }
    }
}

std::optional<int32_t> Battle::Board::GetScoredQuality( const Unit & attacker, const Unit & target ) const
{
    if ( &attacker != _scoredBy ) {
        return std::nullopt;
    }
    for ( const std::pair<const Unit *, int32_t> & score : _scores ) {
        if ( score.first == &target ) {
            return score.second;
        }
    }
    return std::nullopt;
}

int Battle::Board::OptimalAttackValue( const Unit & attacker, const Unit & target, const int32_t from )
{
    if ( attacker.isDoubleCellAttack() ) {
        const int32_t targetCell = OptimalAttackTarget( attacker, target, from );
        return BoardPaths::saturated( static_cast<int64_t>( attacker.GetScoreQuality( target ) ) +
                                      DoubleCellAttackValue( attacker, target, from, targetCell ) );
    }

    if ( attacker.isAllAdjacentCellsAttack() ) {
        const int attackerColor = attacker.GetCurrentColor();
        std::vector<const Unit *> struck;
        int64_t total = 0;
        for ( const int32_t index : GetAroundIndexes( Position::GetPositionWhenMoved( attacker, from ) ) ) {
            // The attacker may still stand beside the cells it is sent to, but it strikes
            // from there after leaving them; a berserk or hypnotized one would count itself.
            const Unit * other = GetCell( index )->GetUnit();
            if ( other == nullptr || other == &attacker || other->GetColor() == attackerColor ||
                 std::find( struck.begin(), struck.end(), other ) != struck.end() ) {
                continue;
            }
            struck.push_back( other );
            total += attacker.GetScoreQuality( *other );
        }
        return BoardPaths::saturated( total );
    }

    return attacker.GetScoreQuality( target );
}

int32_t Battle::Board::OptimalAttackTarget( const Unit & attacker, const Unit & target, const int32_t from )
{
    const int32_t head = target.GetHeadIndex();
    const Cell * tailCell = target.GetPosition().GetTail();
    if ( tailCell == nullptr || from == tailCell->GetIndex() || !isNearIndexes( from, tailCell->GetIndex() ) ) {
        return head;
    }

    const int32_t tail = tailCell->GetIndex();
    if ( attacker.isDoubleCellAttack() && from != head && isNearIndexes( from, head ) ) {
        // Either cell can be struck: the one with the more valuable unit behind it.
        return DoubleCellAttackValue( attacker, target, from, head ) > DoubleCellAttackValue( attacker, target, from, tail ) ? head : tail;
    }
    return tail;
}

int Battle::Board::DoubleCellAttackValue( const Unit & attacker, const Unit & target, const int32_t from, const int32_t targetCell )
{
    if ( !isValidIndex( from ) || !isValidIndex( targetCell ) || ( from != targetCell && !isNearIndexes( from, targetCell ) ) ) {
        return 0;
    }

    // The cell beyond the struck one, seen from where the attacker stands.
    const Cell * behind = GetCell( targetCell, GetDirection( from, targetCell ) );
    const Unit * other = behind != nullptr ? behind->GetUnit() : nullptr;
    if ( other == nullptr || other->GetUID() == target.GetUID() || other->GetUID() == attacker.GetUID() ) {
        return 0;
    }
    return attacker.GetScoreQuality( *other );
}
