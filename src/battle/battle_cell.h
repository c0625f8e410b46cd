// One hexagon of the battle board, and the place of a unit on the board.
//
// A cell knows its index, where it is drawn, the object code it holds, the unit that
// stands on it and the marks the current unit's turn puts on it. Cells never own
// units: a unit keeps its position and the cells' unit links in step itself. A
// position is a unit's head cell and, for two-cell creatures, its tail cell; it points
// into the running board and owns nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "math_base.h"

namespace Battle {
    class Unit;

    class Cell
    {
    public:
        // The rectangle and hexagon of a board drawn at the screen origin.
        explicit Cell( int32_t index );

        // Recomputes the rectangle and hexagon for a board whose corner is the area's top-left.
        void SetArea( const norvane::Rect & area );

        int32_t GetIndex() const { return _index; }
        const norvane::Rect & GetPos() const { return _pos; }

        int GetObject() const { return _object; }
        void SetObject( const int object ) { _object = object; }

        Unit * GetUnit() { return _unit; }
        const Unit * GetUnit() const { return _unit; }
        // Null clears the link.
        void SetUnit( Unit * unit ) { _unit = unit; }

        uint32_t GetQuality() const { return _quality; }
        void SetQuality( const uint32_t quality ) { _quality = quality; }
        void ResetQuality() { _quality = 0; }

        bool isReachableForHead() const { return _reachableForHead; }
        bool isReachableForTail() const { return _reachableForTail; }
        void setReachableForHead() { _reachableForHead = true; }
        void setReachableForTail() { _reachableForTail = true; }
        void resetReachability()
        {
            _reachableForHead = false;
            _reachableForTail = false;
        }

        // The side of the hexagon the point lies on, as a direction bit; CENTER at the
        // exact centre, NO_DIRECTION outside the hexagon.
        int GetTriangleDirection( const norvane::Point & point ) const;
        bool isPositionIncludePoint( const norvane::Point & point ) const;

        // No object, and when asked, no unit.
        bool isPassable1( bool checkUnit ) const;
        // Whether the unit may stand with its head here, its own cells counting as free.
        bool isPassable3( const Unit & unit, bool checkByFacing ) const;
        // Whether the unit may step here from the neighbouring cell.
        bool isPassable4( const Unit & unit, const Cell & from ) const;

    private:
        int32_t _index;
        norvane::Rect _pos;
        int _object{ 0 };
        bool _reachableForHead{ false };
        bool _reachableForTail{ false };
        uint32_t _quality{ 0 };
        Unit * _unit{ nullptr };
        // The centre, then the corners left-top, top, right-top, right-bottom, bottom and
        // left-bottom, scaled by 12 so that the triangle tests stay in whole numbers.
        std::array<norvane::Point, 7> _coord;
    };

    class Position
    {
    public:
        // The head is the running board's cell at the index, null for an invalid index; a
        // wide unit's tail is the head's right neighbour when reflected, else its left one
        // (null at the board's edge, and with no head). A narrow unit's tail is left as it was.
        void Set( int32_t index, bool wide, bool reflect );
        // Exchanges head and tail when both are set.
        void Swap();

        Cell * GetHead() { return _head; }
        const Cell * GetHead() const { return _head; }
        Cell * GetTail() { return _tail; }
        const Cell * GetTail() const { return _tail; }

        // Around both cells, the head's alone, or all zero for an empty position.
        norvane::Rect GetRect() const;
        // Head and tail set, the head left of the tail.
        bool isReflect() const;
        bool contains( int32_t index ) const;
        // The unit may be placed here without touching another unit: the position has its
        // head (and, for a two-cell unit, its tail) and no cell of it names any unit but
        // this one. Objects are not looked at: a gate may open for the unit as it arrives.
        bool isFreeFor( const Unit & unit ) const;

        // Where the unit lands when its head is sent to the cell.
        static Position GetPositionWhenMoved( const Unit & unit, int32_t index );
        // A position at the cell that the current reachability marks allow, or an empty one.
        static Position GetReachable( const Unit & unit, int32_t index );

    private:
        Cell * _head{ nullptr };
        Cell * _tail{ nullptr };
    };
} // namespace Battle
