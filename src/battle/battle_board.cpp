/*
 * Answers the geometry questions of the battle board by index arithmetic, and sets up and clears
 * its cells. A neighbour is found in two steps: isValidDirection rules out the edges, then
 * GetIndexDirection computes the index, which without the first step may name a cell at the far
 * end of another row. Distances come from a table filled once, while the castle, moat and bridge
 * tests use fixed cell lists and, for one cell, the running battle's bridge. Reset clears the
 * marks, qualities and scores that the path and scoring routines leave on the board.
 */
#include "battle_board.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "battle_arena.h"
#include "battle_bridge.h"
#include "battle_troop.h"
#include "game_static.h"
#include "tools.h"
#include "translations.h"

namespace {
    constexpr int32_t lastColumn = Battle::Board::widthInCells - 1;
    constexpr int32_t lastRow = Battle::Board::heightInCells - 1;

    // Expects a valid index: integer division truncates toward zero, so -1 would give row 0 here
    // and column -1 in columnOf.
    int32_t rowOf( const int32_t index )
    {
        return index / Battle::Board::widthInCells;
    }

    int32_t columnOf( const int32_t index )
    {
        return index % Battle::Board::widthInCells;
    }

    bool isEvenRow( const int32_t index )
    {
        return rowOf( index ) % 2 == 0;
    }

    // True for exactly one direction bit or CENTER; a set of several bits, such as AROUND, and
    // NO_DIRECTION both fail.
    bool isOneDirection( const int direction )
    {
        switch ( direction ) {
            case Battle::TOP_LEFT:
            case Battle::TOP_RIGHT:
            case Battle::RIGHT:
            case Battle::BOTTOM_RIGHT:
            case Battle::BOTTOM_LEFT:
            case Battle::LEFT:
            case Battle::CENTER:
                return true;
            default:
                return false;
        }
    }

    // The cells behind the castle walls, by index.
    constexpr int32_t castleIndexes[] = { 9, 10, 20, 21, 30, 31, 32, 41, 42, 43, 51, 52, 53, 54, 63, 64, 65, 74, 75, 76, 86, 87, 97, 98 };
    // Moat on every side of a siege; cell 49, in front of the gate, depends on the bridge.
    constexpr int32_t moatIndexes[] = { 7, 18, 28, 39, 61, 72, 84, 95 };
    // Row 4, column 5: the cell just left of the gate cell 50.
    constexpr int32_t bridgeFrontIndex = 49;
    constexpr int32_t gateIndex = 50;

    // Whether cell 49 carries this unit over the moat: a flyer never uses the bridge, and
    // without a battle bridge there is only moat.
    bool isOnBridgeAtFront( const Battle::Unit & unit )
    {
        const Battle::Bridge * bridge = Battle::Arena::GetBridge();
        return bridge != nullptr && !unit.isFlying() && bridge->isPassable( unit );
    }
} // namespace

Battle::Board::Board()
{
    // Cells are added in index order, so a cell's place in the vector is its index and cellAt can
    // look it up directly.
    _cells.reserve( sizeInCells );
    for ( int32_t index = 0; index < sizeInCells; ++index ) {
        _cells.emplace_back( index );
    }
    // A side fields at most a few units beside its summons and images.
    _scores.reserve( 16 );
}

Battle::Cell * Battle::Board::cellAt( const int32_t index )
{
    return isValidIndex( index ) ? &_cells[static_cast<size_t>( index )] : nullptr;
}

const Battle::Cell * Battle::Board::cellAt( const int32_t index ) const
{
    return isValidIndex( index ) ? &_cells[static_cast<size_t>( index )] : nullptr;
}

void Battle::Board::SetArea( const norvane::Rect & area )
{
    for ( Cell & cell : _cells ) {
        cell.SetArea( area );
    }
}

void Battle::Board::Reset()
{
    for ( Cell & cell : _cells ) {
        Unit * unit = cell.GetUnit();
        // The dead are handled before this cell's marks are cleared, and the unit is read from
        // each cell as the walk reaches it.
        if ( unit != nullptr && !unit->isValid() ) {
            unit->PostKilledAction();
        }
        cell.resetReachability();
        // SetPositionQuality adds shooters' values to the quality already on a cell, so values
        // left from an earlier scoring would be counted again.
        cell.ResetQuality();
    }
    // GetScoredQuality recognises the attacker by its address alone, so the scores have to go
    // together with the qualities they describe.
    _scoredBy = nullptr;
    _scores.clear();
}

int32_t Battle::Board::GetIndexAbsPosition( const norvane::Point & point ) const
{
    for ( const Cell & cell : _cells ) {
        if ( cell.isPositionIncludePoint( point ) ) {
            return cell.GetIndex();
        }
    }
    return -1;
}

std::string Battle::Board::GetMoatInfo()
{
    std::string text =
        Translation::gettext( "The Moat reduces by -%{count} the defense skill of any unit and slows to half movement rate." );
    // The number goes in after the translation is looked up, so a translated sentence has to keep
    // the placeholder to show it.
    StringReplace( text, "%{count}", static_cast<int>( GameStatic::GetBattleMoatReduceDefense() ) );
    return text;
}

// The row's parity decides what exists at the left and right edges. Index 22 (row 2, column 0) has
// 11 at its top left, but index 11 (row 1, column 0) has nothing there; at the right edge it is
// the odd rows that keep both diagonals, as 21 has 10 at its top right.
bool Battle::Board::isValidDirection( const int32_t index, const int direction )
{
    if ( !isValidIndex( index ) ) {
        return false;
    }

    const int32_t row = rowOf( index );
    const int32_t column = columnOf( index );
    const bool even = isEvenRow( index );

    switch ( direction ) {
        case TOP_LEFT:
            return row > 0 && ( column > 0 || even );
        case TOP_RIGHT:
            return row > 0 && ( column < lastColumn || !even );
        case RIGHT:
            return column < lastColumn;
        case BOTTOM_RIGHT:
            return row < lastRow && ( column < lastColumn || !even );
        case BOTTOM_LEFT:
            return row < lastRow && ( column > 0 || even );
        case LEFT:
            return column > 0;
        case CENTER:
            return true;
        default:
            return false;
    }
}

int32_t Battle::Board::GetIndexDirection( const int32_t index, const int direction )
{
    if ( !isValidIndex( index ) ) {
        return -1;
    }

    // Odd rows sit half a cell further left, so their upper and lower neighbours lie one index lower.
    const int32_t shift = isEvenRow( index ) ? 0 : 1;
    // From 49 in even row 4, top left is 38 and bottom right is 61; from 12 in odd row 1, top left
    // is 0 and bottom right is 23.
    switch ( direction ) {
        case TOP_LEFT:
            return index - widthInCells - shift;
        case TOP_RIGHT:
            return index - widthInCells + 1 - shift;
        case RIGHT:
            return index + 1;
        case BOTTOM_RIGHT:
            return index + widthInCells + 1 - shift;
        case BOTTOM_LEFT:
            return index + widthInCells - shift;
        case LEFT:
            return index - 1;
        case CENTER:
            return index;
        default:
            return -1;
    }
}

int Battle::Board::GetDirection( const int32_t from, const int32_t to )
{
    if ( !isValidIndex( from ) || !isValidIndex( to ) ) {
        return NO_DIRECTION;
    }
    if ( from == to ) {
        return CENTER;
    }

    for ( const HexDirection direction : aroundDirections ) {
        // The edge test has to come first: RIGHT from index 10 computes 11, which is the first
        // cell of the next row and no neighbour.
        if ( isValidDirection( from, direction ) && GetIndexDirection( from, direction ) == to ) {
            return direction;
        }
    }
    return NO_DIRECTION;
}

bool Battle::Board::isNearIndexes( const int32_t first, const int32_t second )
{
    return first != second && GetDirection( first, second ) != NO_DIRECTION;
}

namespace {
    // Rows and skewed columns are the axes of the hexagonal grid.
    uint32_t hexDistance( const int32_t first, const int32_t second )
    {
        const int32_t rowDiff = rowOf( second ) - rowOf( first );
        // Adding half the row to the column makes a step to the bottom right raise both
        // coordinates by one, while a step to the bottom left raises only the row. Index 0 has the
        // skewed column 0, its neighbour 11 also 0, and its neighbour 12 has 1.
        const int32_t skewedDiff = ( columnOf( second ) + rowOf( second ) / 2 ) - ( columnOf( first ) + rowOf( first ) / 2 );
        const int32_t rowSteps = std::abs( rowDiff );
        const int32_t skewedSteps = std::abs( skewedDiff );

        // No single step changes the two coordinates in opposite directions, so such differences
        // add up: from 1 to 11 the row grows by 1 and the skewed column falls by 1, which takes 2
        // steps. With equal signs one diagonal step covers both, so the larger difference is
        // enough.
        if ( ( rowDiff < 0 ) != ( skewedDiff < 0 ) ) {
            return static_cast<uint32_t>( rowSteps + skewedSteps );
        }
        return static_cast<uint32_t>( std::max( rowSteps, skewedSteps ) );
    }

    // Every distance on the board, worked out once: the rules, the pathfinders and the
    // planners ask for distances in their innermost loops.
    struct DistanceTable
    {
        DistanceTable()
        {
            for ( int32_t first = 0; first < Battle::Board::sizeInCells; ++first ) {
                for ( int32_t second = 0; second < Battle::Board::sizeInCells; ++second ) {
                    // No two cells are more than 14 steps apart, so a byte holds every distance.
                    distances[static_cast<size_t>( first )][static_cast<size_t>( second )] =
                        static_cast<uint8_t>( hexDistance( first, second ) );
                }
            }
        }

        std::array<std::array<uint8_t, Battle::Board::sizeInCells>, Battle::Board::sizeInCells> distances{};
    };
} // namespace

uint32_t Battle::Board::GetDistance( const int32_t first, const int32_t second )
{
    if ( !isValidIndex( first ) || !isValidIndex( second ) ) {
        return 0;
    }
    // Built by the first call with two valid indexes; later calls only read it.
    static const DistanceTable table;
    return table.distances[static_cast<size_t>( first )][static_cast<size_t>( second )];
}

// CENTER has no opposite and gives NO_DIRECTION, as does a set of several bits.
int Battle::Board::GetReflectDirection( const int direction )
{
    switch ( direction ) {
        case TOP_LEFT:
            return BOTTOM_RIGHT;
        case TOP_RIGHT:
            return BOTTOM_LEFT;
        case RIGHT:
            return LEFT;
        case BOTTOM_RIGHT:
            return TOP_LEFT;
        case BOTTOM_LEFT:
            return TOP_RIGHT;
        case LEFT:
            return RIGHT;
        default:
            return NO_DIRECTION;
    }
}

bool Battle::Board::isReflectDirection( const int direction )
{
    return direction == TOP_LEFT || direction == BOTTOM_LEFT || direction == LEFT;
}

bool Battle::Board::IsLeftDirection( const int32_t from, const int32_t to, const bool leftBefore )
{
    // Columns alone decide, so a diagonal step may count as staying in its column: 49 to 38 goes
    // to the top left but both are in column 5, and the unit keeps its facing.
    return leftBefore ? columnOf( from ) >= columnOf( to ) : columnOf( from ) > columnOf( to );
}

// True when the first cell's column is left of the second's; rows play no part and the indexes are
// not checked.
bool Battle::Board::isNegativeDistance( const int32_t first, const int32_t second )
{
    return columnOf( first ) < columnOf( second );
}

int Battle::Board::DistanceFromOriginX( const int32_t index, const bool reflect )
{
    const int32_t column = columnOf( index );
    // Column 8 gives 8 for the left side and 10 - 8 = 2 for the reflected one. A unit on its own
    // edge column would give 0, which is raised to 1.
    return std::max( 1, reflect ? lastColumn - column : column );
}

bool Battle::Board::isCastleIndex( const int32_t index )
{
    return std::find( std::begin( castleIndexes ), std::end( castleIndexes ), index ) != std::end( castleIndexes );
}

bool Battle::Board::isOutOfWallsIndex( const int32_t index )
{
    return index < sizeInCells && !isCastleIndex( index );
}

// Tells only where the moat lies, not whether the castle has built one; the path search and
// CanAttackUnitFromCell ask the castle for that first.
bool Battle::Board::isMoatIndex( const int32_t index, const Unit & unit )
{
    if ( index == bridgeFrontIndex ) {
        return !isOnBridgeAtFront( unit );
    }
    return std::find( std::begin( moatIndexes ), std::end( moatIndexes ), index ) != std::end( moatIndexes );
}

bool Battle::Board::isBridgeIndex( const int32_t index, const Unit & unit )
{
    // The same test as in isMoatIndex with the opposite answer, which keeps the cell from being
    // both or neither. The gate cell below counts as bridge for every unit, flyers included.
    if ( index == bridgeFrontIndex ) {
        return isOnBridgeAtFront( unit );
    }
    return index == gateIndex;
}

Battle::Cell * Battle::Board::GetCell( const int32_t index, const int direction )
{
    // Reads the running battle's board even when the caller holds another Board object; cellAt is
    // the way to that object's own cells.
    Board * board = Arena::GetBoard();
    if ( board == nullptr || !isOneDirection( direction ) || !isValidDirection( index, direction ) ) {
        return nullptr;
    }
    return board->cellAt( GetIndexDirection( index, direction ) );
}

// The order is that of the directions, not of the indexes: 49 gives 38, 39, 50, 61, 60, 48.
// Callers that need ascending order sort the list, and a two-cell unit's halves exclude each other
// through the second argument.
Battle::Indexes Battle::Board::GetAroundIndexes( const int32_t center, const int32_t exclude )
{
    Indexes around;
    if ( !isValidIndex( center ) ) {
        return around;
    }

    around.reserve( 6 );
    for ( const HexDirection direction : aroundDirections ) {
        if ( !isValidDirection( center, direction ) ) {
            continue;
        }
        const int32_t index = GetIndexDirection( center, direction );
        if ( index != exclude ) {
            around.push_back( index );
        }
    }
    return around;
}

// Pure geometry: neither obstacles nor room for the tail are looked at. A head on 49 facing right
// gives 48, 50, 39 and 61.
Battle::Indexes Battle::Board::GetMoveWideIndexes( const int32_t head, const bool reflect )
{
    Indexes moves;
    if ( !isValidIndex( head ) ) {
        return moves;
    }

    moves.reserve( 4 );
    // A two-cell unit turns on the spot or steps forward; it never steps back diagonally.
    const int directions[4] = { LEFT, RIGHT, reflect ? TOP_LEFT : TOP_RIGHT, reflect ? BOTTOM_LEFT : BOTTOM_RIGHT };
    for ( const int direction : directions ) {
        if ( isValidDirection( head, direction ) ) {
            moves.push_back( GetIndexDirection( head, direction ) );
        }
    }
    return moves;
}

Battle::Indexes Battle::Board::GetDistanceIndexes( const int32_t center, const uint32_t radius )
{
    Indexes result;
    if ( !isValidIndex( center ) || radius == 0 ) {
        return result;
    }

    // The rings of neighbours around the centre reach exactly the cells at the board
    // distance: the board holds a shortest way between any two of its cells.
    for ( int32_t index = 0; index < sizeInCells; ++index ) {
        // The centre itself is left out, so a radius of 14 or more gives the other 98 cells.
        if ( index != center && GetDistance( center, index ) <= radius ) {
            result.push_back( index );
        }
    }
    return result;
}
