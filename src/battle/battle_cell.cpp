/*
 * Places the hexagonal cells on the screen, finds which part of a cell a point falls in, and
 * decides where one-cell and two-cell units may stand. Cell::SetArea computes the rectangle and
 * scaled corners that GetTriangleDirection reads, so it has to run again whenever the board's area
 * changes. The passability tests combine a cell's object and unit with the neighbour that would
 * take a wide unit's tail. Position pairs head and tail as pointers obtained from Board::GetCell,
 * with null for a cell that does not exist or is not needed.
 */
#include "battle_cell.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "battle_board.h"
#include "battle_troop.h"
#include "tools.h"

namespace {
    constexpr int cellWidth = 44;
    constexpr int cellHeight = 52;
    // Where the board's first cell is drawn, relative to the board's corner.
    constexpr int boardOffsetX = 89;
    constexpr int boardOffsetY = 62;
    // Rows overlap by the height of a hexagon's pointed top.
    constexpr int rowStep = 42;
    // Tied to the sizes above: cellHeight less cornerHeight must give rowStep, 52 - 10 = 42, for
    // neighbouring rows to mesh.
    constexpr int cornerHeight = 10;
    // The hexagon is kept scaled so that the sides of the triangles stay whole numbers.
    constexpr int hexScale = 12;

    // The sign test of one edge of a triangle, in 64 bits: the point is kept near the cell.
    int64_t edgeSide( const norvane::Point & from, const norvane::Point & to, const norvane::Point & point )
    {
        // A cross product: its sign tells the side of the edge, and zero means the point is on the
        // edge's line. From (0, 10) to (22, 0), the point (22, 10) gives 220 and (0, 0) gives
        // -220.
        return static_cast<int64_t>( to.y - from.y ) * ( from.x - point.x ) - static_cast<int64_t>( to.x - from.x ) * ( from.y - point.y );
    }

    bool isInsideTriangle( const norvane::Point & first, const norvane::Point & second, const norvane::Point & centre,
                           const norvane::Point & point )
    {
        const int64_t a = edgeSide( first, second, point );
        const int64_t b = edgeSide( second, centre, point );
        const int64_t c = edgeSide( centre, first, point );
        // Zero counts with the positive side, so for the corner order used by GetTriangleDirection
        // the edges belong to the triangle. The all-negative case accepts the opposite winding,
        // without its edges.
        return ( a >= 0 && b >= 0 && c >= 0 ) || ( a < 0 && b < 0 && c < 0 );
    }

    bool isFree( const Battle::Cell & cell )
    {
        return cell.isPassable1( true );
    }

    bool isOwnCell( const Battle::Unit & unit, const Battle::Cell & cell )
    {
        return unit.GetPosition().contains( cell.GetIndex() );
    }
} // namespace

Battle::Cell::Cell( const int32_t index ) : _index( index )
{
    SetArea( {} );
}

void Battle::Cell::SetArea( const norvane::Rect & area )
{
    const int32_t row = _index / Board::widthInCells;
    const int32_t column = _index % Board::widthInCells;

    // Odd rows sit half a cell to the left. For row 3, column 2 and an area at the origin, x is 89
    // + 88 - 22 = 155 and y is 62 + 126 = 188.
    _pos.x = area.x + boardOffsetX + cellWidth * column - ( row % 2 != 0 ? cellWidth / 2 : 0 );
    _pos.y = area.y + boardOffsetY + rowStep * row;
    _pos.width = cellWidth;
    _pos.height = cellHeight;

    const int x = _pos.x;
    const int y = _pos.y;
    // Slot 0 is the centre and slots 1 to 6 run clockwise from the upper left corner;
    // GetTriangleDirection picks corners by these numbers.
    _coord = { norvane::Point( x + cellWidth / 2, y + cellHeight / 2 ) * hexScale,
               norvane::Point( x, y + cornerHeight ) * hexScale,
               norvane::Point( x + cellWidth / 2, y ) * hexScale,
               norvane::Point( x + cellWidth, y + cornerHeight ) * hexScale,
               norvane::Point( x + cellWidth, y + cellHeight - cornerHeight ) * hexScale,
               norvane::Point( x + cellWidth / 2, y + cellHeight ) * hexScale,
               norvane::Point( x, y + cellHeight - cornerHeight ) * hexScale };
}

int Battle::Cell::GetTriangleDirection( const norvane::Point & point ) const
{
    // The hexagon lies within its rectangle, edges included; a point beyond it is outside,
    // and a point within it scales without overflow.
    if ( point.x < _pos.x || point.y < _pos.y || point.x > _pos.x + _pos.width || point.y > _pos.y + _pos.height ) {
        return NO_DIRECTION;
    }

    const norvane::Point scaled = point * hexScale;
    const norvane::Point & centre = _coord[0];
    // The centre belongs to all six triangles, so without this test it would come out as TOP_LEFT.
    if ( scaled == centre ) {
        return CENTER;
    }

    // Corners in order around the hexagon, each pair with the centre making the triangle
    // of one side; a point on an edge shared by two triangles goes to the first.
    struct Side
    {
        size_t first;
        size_t second;
        int direction;
    };
    constexpr Side sides[] = { { 1, 2, TOP_LEFT },     { 2, 3, TOP_RIGHT },   { 3, 4, RIGHT },
                               { 4, 5, BOTTOM_RIGHT }, { 5, 6, BOTTOM_LEFT }, { 6, 1, LEFT } };
    for ( const Side & side : sides ) {
        if ( isInsideTriangle( _coord[side.first], _coord[side.second], centre, scaled ) ) {
            return side.direction;
        }
    }
    // Reached by points inside the rectangle but beyond the slanted sides of the hexagon.
    return NO_DIRECTION;
}

bool Battle::Cell::isPositionIncludePoint( const norvane::Point & point ) const
{
    return GetTriangleDirection( point ) != NO_DIRECTION;
}

bool Battle::Cell::isPassable1( const bool checkUnit ) const
{
    // With checkUnit false only the object matters, and a cell with a unit on it still passes.
    return _object == OBJECT_NONE && ( !checkUnit || _unit == nullptr );
}

bool Battle::Cell::isPassable3( const Unit & unit, const bool checkByFacing ) const
{
    // Has to come first: the unit itself stands on these cells, so isFree would refuse them.
    if ( isOwnCell( unit, *this ) ) {
        return true;
    }
    if ( !unit.isWide() ) {
        return isFree( *this );
    }

    if ( checkByFacing ) {
        // The tail trails behind the facing, on the right for a reflected unit. With head 30 and
        // tail 29, a step to 31 is allowed although 30 is taken, because 30 is the unit's own
        // cell.
        const Cell * tail = Board::GetCell( _index, unit.isReflect() ? RIGHT : LEFT );
        if ( tail == nullptr || ( !isFree( *tail ) && !isOwnCell( unit, *tail ) ) ) {
            return false;
        }
        return isFree( *this );
    }

    // Without a facing either side may take the tail.
    const Cell * left = Board::GetCell( _index, LEFT );
    if ( left != nullptr && ( isFree( *left ) || isOwnCell( unit, *left ) ) ) {
        return isFree( *this );
    }
    const Cell * right = Board::GetCell( _index, RIGHT );
    if ( right == nullptr ) {
        return false;
    }
    if ( isFree( *right ) || isOwnCell( unit, *right ) ) {
        return isFree( *this );
    }
    return false;
}

bool Battle::Cell::isPassable4( const Unit & unit, const Cell & from ) const
{
    const int direction = Board::GetDirection( from.GetIndex(), _index );
    // Without a step from a neighbouring cell there is no side to put the tail on, so just the
    // target cell is tested.
    if ( !unit.isWide() || direction == NO_DIRECTION || direction == CENTER ) {
        return isFree( *this );
    }

    switch ( direction ) {
        case TOP_LEFT:
        case TOP_RIGHT:
        case BOTTOM_RIGHT:
        case BOTTOM_LEFT: {
            // A diagonal step keeps the facing: the tail follows on the side it came from.
            const bool tailOnRight = direction == TOP_LEFT || direction == BOTTOM_LEFT;
            const Cell * tail = Board::GetCell( _index, tailOnRight ? RIGHT : LEFT );
            if ( tail == nullptr || tail->GetObject() != OBJECT_NONE ) {
                return false;
            }
            return tail->GetUnit() == nullptr && isFree( *this );
        }
        default:
            // Straight onto the own tail turns the unit round.
            if ( isFree( *this ) ) {
                return true;
            }
            // The unit's own presence makes isFree refuse its tail cell, so that cell is
            // recognised by its index instead.
            return unit.GetPosition().GetTail() != nullptr && unit.GetPosition().GetTail()->GetIndex() == _index;
    }
}

void Battle::Position::Set( const int32_t index, const bool wide, const bool reflect )
{
    _head = Board::GetCell( index );
    if ( wide ) {
        // A wide unit whose second cell does not exist gets a null tail, and isFreeFor rejects
        // such a position.
        _tail = _head != nullptr ? Board::GetCell( index, reflect ? RIGHT : LEFT ) : nullptr;
    }
}

void Battle::Position::Swap()
{
    // Exchanging the two turns the unit round, since isReflect is worked out from their order; a
    // one-cell position stays as it is.
    if ( _head != nullptr && _tail != nullptr ) {
        std::swap( _head, _tail );
    }
}

norvane::Rect Battle::Position::GetRect() const
{
    if ( _head == nullptr ) {
        return {};
    }
    if ( _tail == nullptr ) {
        return _head->GetPos();
    }
    return norvane::getBoundaryRect( _head->GetPos(), _tail->GetPos() );
}

bool Battle::Position::isReflect() const
{
    // The facing is read from the cell order rather than stored: head 49 with tail 50 is
    // reflected, head 50 with tail 49 is not. A one-cell position is never reflected.
    return _head != nullptr && _tail != nullptr && _head->GetIndex() < _tail->GetIndex();
}

bool Battle::Position::contains( const int32_t index ) const
{
    return ( _head != nullptr && _head->GetIndex() == index ) || ( _tail != nullptr && _tail->GetIndex() == index );
}

bool Battle::Position::isFreeFor( const Unit & unit ) const
{
    if ( _head == nullptr || ( unit.isWide() && _tail == nullptr ) ) {
        return false;
    }
    // Looks at units only, not at objects. The given unit does not block itself, so a position may
    // overlap the place where it stands now.
    for ( const Cell * cell : { _head, _tail } ) {
        if ( cell != nullptr && cell->GetUnit() != nullptr && cell->GetUnit() != &unit ) {
            return false;
        }
    }
    return true;
}

Battle::Position Battle::Position::GetPositionWhenMoved( const Unit & unit, const int32_t index )
{
    Position result;
    result._head = Board::GetCell( index );
    if ( result._head == nullptr || !unit.isWide() ) {
        return result;
    }

    const bool reflect = unit.isReflect();
    Cell * behind = Board::GetCell( index, reflect ? RIGHT : LEFT );
    // Moving one cell ahead puts the tail on the old head, as from head 30 and tail 29 to head 31
    // and tail 30. That cell still holds the unit, so isFree alone would refuse it.
    if ( behind != nullptr && ( behind == unit.GetPosition().GetHead() || isFree( *behind ) ) ) {
        result._tail = behind;
        return result;
    }

    // No room behind: the unit stands one cell further ahead, its tail on the cell.
    Cell * ahead = Board::GetCell( index, reflect ? LEFT : RIGHT );
    // The cell ahead only has to exist; whether it is free is not tested here.
    if ( ahead != nullptr ) {
        result._tail = result._head;
        result._head = ahead;
        return result;
    }

    // With no cell ahead, the head goes to the side where the tail would have been, so the unit
    // ends up turned round.
    if ( behind != nullptr ) {
        result._tail = result._head;
        result._head = behind;
    }
    return result;
}

Battle::Position Battle::Position::GetReachable( const Unit & unit, const int32_t index )
{
    // Stays empty when no placement is reachable, so the caller has to check for a null head.
    Position result;
    Cell * cell = Board::GetCell( index );
    if ( cell == nullptr ) {
        return result;
    }

    if ( !unit.isWide() ) {
        if ( cell->isReachableForHead() ) {
            result._head = cell;
        }
        return result;
    }

    const bool reflect = unit.isReflect();
    Cell * behind = Board::GetCell( index, reflect ? RIGHT : LEFT );
    if ( behind != nullptr && cell->isReachableForHead() && behind->isReachableForTail() ) {
        result._head = cell;
        result._tail = behind;
        return result;
    }

    // Second choice, with the asked cell as the tail. An unreflected unit sent to 60 tries head 60
    // with tail 59, then head 61 with tail 60; unlike in GetPositionWhenMoved, the facing is kept
    // in both.
    Cell * ahead = Board::GetCell( index, reflect ? LEFT : RIGHT );
    if ( ahead != nullptr && ahead->isReachableForHead() && cell->isReachableForTail() ) {
        result._head = ahead;
        result._tail = cell;
    }
    return result;
}
