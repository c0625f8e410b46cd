/*
 * Finds a walking path by depth-first search with backtracking and returns it in walking order.
 * plainBoardPath sets up one PlainSearch for each question, marks the unit's own cell as visited
 * and starts the one-cell or the two-cell search. The step lists fill from the destination back as
 * the calls return, so they are reversed at the end; a one-cell path is first cut short where it
 * passes next to itself. placeUnitIfFree is separate and changes the unit's position.
 */
#include "kit_battle_paths.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "battle_arena.h"
#include "battle_troop.h"
#include "castle.h"

namespace {
    using Battle::Board;

    bool moatBuilt()
    {
        const Castle * castle = Battle::Arena::GetCastle();
        return castle != nullptr && castle->isBuild( BUILD_MOAT );
    }

    struct PlainSearch
    {
        PlainSearch( const Battle::Unit & unit, const int32_t head, const int32_t tail )
            : _unit( unit ), _head( head ), _tail( tail ), _moat( moatBuilt() )
        {}

        // The path from the destination back to the first step, with the tail after each step.
        bool searchNarrow( const int32_t current, const uint32_t budget )
        {
            if ( budget == 0 ) {
                return false;
            }
            // The distance is the fewest steps that can be left, so a cell at distance 4 with a
            // budget of 3 is given up at once.
            if ( Board::isValidIndex( current ) && Board::isValidIndex( _head ) && Board::GetDistance( current, _head ) > budget ) {
                return false;
            }

            std::vector<int32_t> candidates;
            for ( const int32_t next : Board::GetAroundIndexes( current ) ) {
                if ( _visited[static_cast<size_t>( next )] || !Board::GetCell( next )->isPassable4( _unit, *Board::GetCell( current ) ) ) {
                    continue;
                }
                // The destination is tested before the moat, so a path may end in a moat cell but
                // not lead through one.
                if ( next == _head ) {
                    _heads.push_back( next );
                    return true;
                }
                if ( _moat && Board::isMoatIndex( next, _unit ) ) {
                    continue;
                }
                candidates.push_back( next );
            }
            std::stable_sort( candidates.begin(), candidates.end(), [this]( const int32_t first, const int32_t second ) {
                return Board::GetDistance( first, _head ) < Board::GetDistance( second, _head );
            } );

            for ( const int32_t next : candidates ) {
                _visited[static_cast<size_t>( next )] = true;
                if ( searchNarrow( next, budget - 1 ) ) {
                    _heads.push_back( next );
                    return true;
                }
                // The mark is taken back on failure, because another route with more budget left
                // may still need this cell.
                _visited[static_cast<size_t>( next )] = false;
            }
            return false;
        }

        bool searchWide( const int32_t current, const int32_t cameFrom, const uint32_t budget )
        {
            // The facing comes from the last step, or from the unit itself at the start. The tail
            // lies one cell behind: a head on 40 facing left has its tail on 41.
            const bool left = cameFrom < 0 ? _unit.isReflect() : Board::isReflectDirection( Board::GetDirection( cameFrom, current ) );
            const int32_t currentTail = left ? current + 1 : current - 1;
            if ( budget == 0 ) {
                return false;
            }
            // Turning round costs no step, so the tail's cell counts as a starting point too, and
            // both must be too far before the branch is dropped.
            if ( Board::GetDistance( current, _head ) > budget &&
                 ( !Board::isValidIndex( currentTail ) || Board::GetDistance( currentTail, _head ) > budget ) ) {
                return false;
            }

            std::vector<std::pair<int32_t, int32_t>> candidates;
            for ( const int32_t next : Board::GetMoveWideIndexes( current, left ) ) {
                if ( _visited[static_cast<size_t>( next )] || !Board::GetCell( next )->isPassable4( _unit, *Board::GetCell( current ) ) ) {
                    continue;
                }
                const int32_t nextTail = Board::isReflectDirection( Board::GetDirection( current, next ) ) ? next + 1 : next - 1;
                if ( next == _head && nextTail == _tail ) {
                    _heads.push_back( next );
                    _tails.push_back( nextTail );
                    return true;
                }
                // The unit covers the right cells but faces the other way, so a turn in place is
                // added. The turned position goes in first because the lists run backwards: for
                // head 41 and tail 40, heads gets 41, 40 and reads 40, 41 after the reversal.
                if ( next == _tail && nextTail == _head ) {
                    _heads.push_back( _head );
                    _tails.push_back( _tail );
                    _heads.push_back( next );
                    _tails.push_back( nextTail );
                    return true;
                }
                if ( _moat && ( Board::isMoatIndex( next, _unit ) || Board::isMoatIndex( nextTail, _unit ) ) ) {
                    // A step into the moat goes on only if the tail follows onto the moat cell the
                    // head stood on, or the head turns onto the tail's moat cell.
                    const bool standsInMoat = ( nextTail == current && Board::isMoatIndex( current, _unit ) ) ||
                                              ( next == currentTail && Board::isMoatIndex( currentTail, _unit ) );
                    if ( !standsInMoat ) {
                        continue;
                    }
                }
                candidates.emplace_back( next, nextTail );
            }
            std::stable_sort( candidates.begin(), candidates.end(), [this]( const auto & first, const auto & second ) {
                return Board::GetDistance( first.first, _head ) + Board::GetDistance( first.second, _tail ) <
                       Board::GetDistance( second.first, _head ) + Board::GetDistance( second.second, _tail );
            } );

            for ( const auto & [next, nextTail] : candidates ) {
                _visited[static_cast<size_t>( next )] = true;
                // Stepping onto its own tail is the turn in place and leaves the budget as it is;
                // the visited marks keep such turns from repeating without end.
                if ( searchWide( next, current, next == currentTail ? budget : budget - 1 ) ) {
                    _heads.push_back( next );
                    _tails.push_back( nextTail );
                    return true;
                }
                _visited[static_cast<size_t>( next )] = false;
            }
            return false;
        }

        const Battle::Unit & _unit;
        // The destination.
        const int32_t _head;
        const int32_t _tail;
        const bool _moat;
        std::vector<bool> _visited = std::vector<bool>( Board::sizeInCells, false );
        // Filled from the destination back while the search unwinds.
        Battle::Indexes _heads;
        Battle::Indexes _tails;
    };

    // From the destination back to the unit's head, which ends the list while it is cut.
    void straighten( Battle::Indexes & path )
    {
        for ( size_t i = 0; i < path.size(); ++i ) {
            // The first neighbour, in the board's order, that comes up at least two places later
            // in the path is joined directly and the cells between go: with D, a, b, c, S and D
            // next to c, found is 3 and D, c, S is left. Since j starts at 2 or more, 0 is free to
            // mean none.
            for ( const int32_t around : Board::GetAroundIndexes( path[i] ) ) {
                size_t found = 0;
                for ( size_t j = i + 2; j < path.size(); ++j ) {
                    if ( path[j] == around ) {
                        found = j;
                    }
                }
                if ( found != 0 ) {
                    path.erase( path.begin() + static_cast<std::ptrdiff_t>( i + 1 ), path.begin() + static_cast<std::ptrdiff_t>( found ) );
                    break;
                }
            }
        }
    }
} // namespace

kit::PlainPath kit::plainBoardPath( const Battle::Unit & unit, const Battle::Position & destination )
{
    PlainPath result;
    if ( destination.GetHead() == nullptr || ( unit.isWide() && destination.GetTail() == nullptr ) ) {
        return result;
    }
    const int32_t start = unit.GetHeadIndex();
    if ( !Board::isValidIndex( start ) ) {
        return result;
    }

    PlainSearch search( unit, destination.GetHead()->GetIndex(), unit.isWide() ? destination.GetTail()->GetIndex() : -1 );
    search._visited[static_cast<size_t>( start )] = true;
    if ( !unit.isWide() ) {
        if ( !search.searchNarrow( start, unit.GetSpeed() ) ) {
            return result;
        }
        result.heads = std::move( search._heads );
        // The start joins the list only for straighten, so that the first steps can be cut too,
        // and leaves it before the reversal.
        result.heads.push_back( start );
        straighten( result.heads );
        result.heads.pop_back();
        std::reverse( result.heads.begin(), result.heads.end() );
        return result;
    }

    if ( !search.searchWide( start, -1, unit.GetSpeed() ) ) {
        return result;
    }
    result.heads = std::move( search._heads );
    result.tails = std::move( search._tails );
    std::reverse( result.heads.begin(), result.heads.end() );
    std::reverse( result.tails.begin(), result.tails.end() );
    return result;
}

bool kit::placeUnitIfFree( Battle::Unit & unit, const int32_t head )
{
    Battle::Position position;
    position.Set( head, unit.isWide(), unit.isReflect() );
    bool fits = position.GetHead() != nullptr && ( !unit.isWide() || position.GetTail() != nullptr );
    // A null cell is passed over here, as the line above has judged it. The unit's own cells count
    // as free, so it can shift onto its old tail.
    for ( const Battle::Cell * cell : { position.GetHead(), position.GetTail() } ) {
        if ( fits && cell != nullptr ) {
            fits = cell->GetObject() == Battle::OBJECT_NONE && ( cell->GetUnit() == nullptr || cell->GetUnit() == &unit );
        }
    }
    unit.SetPosition( fits ? head : -1 );
    return fits;
}
