// The battle board: 99 hexagonal cells in 9 rows of 11, and the geometry every battle
// rule reasons with. A cell index is row * 11 + column; odd rows are drawn half a cell
// further left than even rows, and every neighbour rule follows from that shift.
//
// The static functions compute with indexes alone and accept any integer: an invalid
// index gives false, 0, -1, null or an empty list, never a failure. Those that hand out
// or inspect cells reach the running battle's board (Battle::Arena::GetBoard); outside
// a battle they find no cell. A board owns its 99 cells for its whole life and never
// resizes; it does not own the units that stand on them.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle_cell.h"
#include "math_base.h"
#include "rand.h"

namespace ICN {
    enum IcnId : int;
}

namespace MP2 {
    enum MapObjectType : uint8_t;
}

namespace Maps {
    class Tiles;
}

namespace Battle {
    class Unit;
    class Units;

    // Direction bits between neighbouring cells; sets of directions are plain ints.
    enum HexDirection : int
    {
        NO_DIRECTION = 0x00,
        TOP_LEFT = 0x01,
        TOP_RIGHT = 0x02,
        RIGHT = 0x04,
        BOTTOM_RIGHT = 0x08,
        BOTTOM_LEFT = 0x10,
        LEFT = 0x20,
        // The cell itself.
        CENTER = 0x40,
        AROUND = TOP_LEFT | TOP_RIGHT | RIGHT | BOTTOM_RIGHT | BOTTOM_LEFT | LEFT
    };

    // Object codes a cell may hold; any code but OBJECT_NONE blocks standing.
    enum CellObject : int
    {
        OBJECT_NONE = 0,
        // The closed gate, the catapult's cell, the rubble of a tower.
        OBJECT_BLOCKED = 1,
        // A wall piece; the four walls the catapult attacks hold their strength, 0 when breached.
        OBJECT_WALL_WEAK = 2,
        OBJECT_WALL_STRONG = 3,
        // Under a large cover picture, or the second cell of a two-cell obstacle.
        OBJECT_COVERED = 64,
        // Obstacle n holds OBJECT_OBSTACLE + n, n from 0 to 31.
        OBJECT_OBSTACLE = 128
    };

    using Indexes = std::vector<int32_t>;

    class Board
    {
    public:
        static constexpr int32_t widthInCells = 11;
        static constexpr int32_t heightInCells = 9;
        static constexpr int32_t sizeInCells = widthInCells * heightInCells;

        // The six directions in the order every walk over neighbours takes them.
        static constexpr HexDirection aroundDirections[6] = { TOP_LEFT, TOP_RIGHT, RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT, LEFT };

        // The 99 cells, each with its screen rectangle for a board drawn at the screen origin.
        Board();
        Board( const Board & ) = delete;
        Board & operator=( const Board & ) = delete;

        // The board's own cell; null for an invalid index.
        Cell * cellAt( int32_t index );
        const Cell * cellAt( int32_t index ) const;

        std::vector<Cell>::iterator begin() { return _cells.begin(); }
        std::vector<Cell>::iterator end() { return _cells.end(); }
        std::vector<Cell>::const_iterator begin() const { return _cells.begin(); }
        std::vector<Cell>::const_iterator end() const { return _cells.end(); }

        // Moves every cell's rectangle and hexagon by the area's top-left corner.
        void SetArea( const norvane::Rect & area );

        // Lets every dead unit still standing on a cell go through its after-death
        // handling, then clears every cell's reachability marks and quality.
        void Reset();

        // The first cell, in index order, whose hexagon holds the point, so a point on
        // the border of two cells belongs to the lower index; -1 when none does.
        int32_t GetIndexAbsPosition( const norvane::Point & point ) const;

        // The moat's defence penalty and its slowing, in one sentence.
        static std::string GetMoatInfo();

        static bool isValidIndex( int32_t index ) { return index >= 0 && index < sizeInCells; }
        static bool isValidDirection( int32_t index, int direction );
        // The neighbour by the arithmetic of the direction alone, without the edge test;
        // -1 for an invalid index or a value that is not one direction bit.
        static int32_t GetIndexDirection( int32_t index, int direction );
        // CENTER for the same valid cell, the direction bit of a neighbour, else NO_DIRECTION.
        static int GetDirection( int32_t from, int32_t to );
        static bool isNearIndexes( int32_t first, int32_t second );
        // Steps between two cells; 0 when either index is invalid.
        static uint32_t GetDistance( int32_t first, int32_t second );

        static int GetReflectDirection( int direction );
        // The three directions that point to the left side.
        static bool isReflectDirection( int direction );
        // Whether a two-cell unit faces left after a step between the two cells; a step
        // within one column keeps the facing it had.
        static bool IsLeftDirection( int32_t from, int32_t to, bool leftBefore );
        static bool isNegativeDistance( int32_t first, int32_t second );
        // The column counted from the unit's own side, at least 1.
        static int DistanceFromOriginX( int32_t index, bool reflect );

        static bool isCastleIndex( int32_t index );
        // Also true for negative values.
        static bool isOutOfWallsIndex( int32_t index );
        // Cell 49 is moat or bridge depending on the unit and the running battle's bridge, never both.
        static bool isMoatIndex( int32_t index, const Unit & unit );
        static bool isBridgeIndex( int32_t index, const Unit & unit );

        // The running board's cell next to the index in the direction (the cell itself for
        // CENTER); null off the board, for an invalid index or direction, or outside a battle.
        static Cell * GetCell( int32_t index, int direction = CENTER );

        // The existing neighbours in direction order, leaving out `exclude` (-1 leaves none out).
        static Indexes GetAroundIndexes( int32_t center, int32_t exclude = -1 );
        // Where a two-cell unit with its head on the cell can put its head in one step:
        // left, right, then the two diagonals ahead.
        static Indexes GetMoveWideIndexes( int32_t head, bool reflect );
        // Every cell 1 to `radius` steps from the centre, in ascending order.
        static Indexes GetDistanceIndexes( int32_t center, uint32_t radius );

        // Scenery of a battle that is not a siege: either one large cover picture or up to
        // four small obstacles, chosen only from the battle's map tile and the map seed, so
        // the same fight on the same tile always gets the same field. Nothing placed here
        // ever touches the two columns at either edge where the forces start.

        // The cover's cells become OBJECT_COVERED; an id that is no cover sheet writes nothing.
        void SetCovrObjects( int icnId );
        // Draws the small obstacles for the tile's ground and object, with the generator
        // positioned where the cover decision left it. The cells are drawn again until one is
        // free, so columns 3 to 7 must be free of anything but this call's own obstacles.
        void SetCobjObjects( int ground, MP2::MapObjectType object, Rand::Generator & gen );
        // The tile's stored object counts, a hero where one stands.
        void SetCobjObjects( const Maps::Tiles & tile, Rand::Generator & gen );
        // The obstacle of the sheet stands on the cell; a two-cell obstacle also covers the
        // cell to its right, when there is one on that row. Any other sheet or an invalid
        // cell writes nothing.
        void SetCobjObject( int icnId, int32_t index );
        // The whole scenery of a battle at the tile, on a board without siege cells: returns
        // the cover's sheet id for the screen, ICN::UNKNOWN when obstacles were drawn instead.
        ICN::IcnId SetScenery( int ground, MP2::MapObjectType object, uint32_t mapSeed, int32_t tileIndex );
        // The same for the running world's tile; a tile index off the map places nothing.
        ICN::IcnId SetScenery( int32_t tileIndex );

        // Paths, reachability and attack scoring (battle_board_paths.cpp). They work on the
        // running battle's board: a path is the list of cells a unit's head takes, from the
        // first step to the destination, without the unit's own cells. Only the paths and
        // the scan write the reachability marks, and only the two quality routines write
        // the quality; nothing else here changes the board.

        // The walking path to the position, every cell of it marked reachable (and each
        // step's tail cell, for a two-cell unit); empty, with the marks untouched, when the
        // unit cannot get there within its speed or the position does not fit it.
        Indexes GetPath( const Unit & unit, const Position & destination );
        // Clears every mark and marks each cell the unit can bring its head or tail to this turn.
        void SetScanPassability( const Unit & unit );

        // Whether the unit may strike from a reachable cell: a walker that steps into the
        // moat may not strike in the same turn.
        static bool CanAttackUnitFromCell( const Unit & unit, int32_t index );
        static bool CanAttackUnitFromPosition( const Unit & attacker, const Unit & target, int32_t index );
        // The head cell of the reachable position at a reachable cell; the cell itself for
        // a one-cell unit, and when no position there is reachable.
        static int32_t FixupDestinationCell( const Unit & unit, int32_t index );

        // The cells touching the unit that hold a unit of another army, in ascending order.
        static Indexes GetAdjacentEnemies( const Unit & unit );
        // Every unit on the board but this one and the excluded, once each, nearest first.
        Units GetNearestTroops( const Unit & unit, const Units & excluded ) const;
        // The cells around both cells of a position, ascending and without repeats.
        static Indexes GetAroundIndexes( const Position & position );
        static Indexes GetAroundIndexes( const Unit & unit );
        static bool isValidMirrorImageIndex( int32_t index, const Unit * unit );

        // Every potential target of the unit gets the value of striking it in its cells.
        void SetEnemyQuality( const Unit & unit );
        // Every cell next to an enemy where the unit could stand gets the value of attacking
        // from there: shooters' values add up, a melee enemy only raises a cell to its own.
        void SetPositionQuality( const Unit & unit );
        // The score of the unit's strike at an enemy (Unit::GetScoreQuality) as the last
        // SetPositionQuality found it, for a unit whose strike is worth the same from every
        // cell; nothing for any other unit or enemy. Kept with the qualities and forgotten with
        // them by Reset: the planner asks again for the enemies the board has just scored.
        std::optional<int32_t> GetScoredQuality( const Unit & attacker, const Unit & target ) const;
        // The values of striking; sums saturate at the range of an int.
        static int OptimalAttackValue( const Unit & attacker, const Unit & target, int32_t from );
        static int32_t OptimalAttackTarget( const Unit & attacker, const Unit & target, int32_t from );
        static int DoubleCellAttackValue( const Unit & attacker, const Unit & target, int32_t from, int32_t targetCell );

    private:
        std::vector<Cell> _cells;
        // What SetPositionQuality scored, for whom (GetScoredQuality).
        const Unit * _scoredBy{ nullptr };
        std::vector<std::pair<const Unit *, int32_t>> _scores;
    };
} // namespace Battle
