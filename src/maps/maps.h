// How the adventure map speaks about its tiles: map indexes and points, neighbours and
// the Direction bits between them, square neighbourhoods, a cheap distance estimate,
// scans of the map for an object code, the names of map sizes and mines, and the
// rewrite of a town's sprites when a random town gets its race or a town becomes a
// castle.
//
// A map index is y * width + x of the running world's size, -1 for no tile. Nothing
// here keeps state: every function reads the world's size and tiles when it is called,
// so the results follow the map that is loaded. Lists are returned by value and owned
// by the caller. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "math_base.h"
#include "mp2.h"

class StreamBase;

// A list of map indexes.
using MapsIndexes = std::vector<int32_t>;

// A remembered visit, or a known object of the computer player: a map index and the
// object code that stood there.
struct IndexObject
{
    IndexObject() = default;
    IndexObject( const int32_t index_, const int32_t object_ ) : index( index_ ), object( object_ ) {}

    bool operator==( const IndexObject & other ) const { return index == other.index && object == other.object; }

    int32_t index{ -1 };
    int32_t object{ MP2::OBJ_NONE };
};

// The index, then the object code, each as a 32-bit integer.
StreamBase & operator<<( StreamBase & stream, const IndexObject & indexObject );
StreamBase & operator>>( StreamBase & stream, IndexObject & indexObject );

// When a remembered visit expires: each applies the MP2 predicate of its name to the
// visit's object code.
namespace Visit {
    bool isDayLife( const IndexObject & visit );
    bool isWeekLife( const IndexObject & visit );
    bool isMonthLife( const IndexObject & visit );
    bool isBattleLife( const IndexObject & visit );
} // namespace Visit

namespace Maps {
    // Orders map indexes by their squared distance from a centre tile, nearest first.
    class ComparisonDistance
    {
    public:
        explicit ComparisonDistance( const int32_t centerIndex );

        bool operator()( const int32_t index1, const int32_t index2 ) const;

    private:
        int32_t _centerX;
        int32_t _centerY;
        int32_t _width;
    };

    // (index mod width, index div width); the index is not checked.
    norvane::Point GetPoint( const int32_t index );

    bool isValidAbsIndex( const int32_t index );
    bool isValidAbsPoint( const int32_t x, const int32_t y );

    // -1 when x or y is negative, else y * width + x. A point right of the map is not
    // caught: it names a tile of a later row.
    int32_t GetIndexFromAbsPoint( const norvane::Point & point );
    int32_t GetIndexFromAbsPoint( const int32_t x, const int32_t y );

    // The Direction bit that leads from one tile to the other: CENTER for the same
    // tile, UNKNOWN unless the two are neighbours on the map. The last tile of a row and
    // the first of the next are not neighbours.
    int GetDirection( const int32_t from, const int32_t to );
    // The neighbour in a direction by plain index offsets, -1 for anything but one of
    // the eight directions. The result is not checked against the map.
    int32_t GetDirectionIndex( const int32_t index, const int direction );
    // The neighbour in that direction lies on the map; never for the centre.
    bool isValidDirection( const int32_t index, const int direction );

    // The tiles of the square of `distance` around the centre that lie on the map, the
    // centre left out, row by row from the top and left to right within a row. Callers
    // that take the first element rely on this order. Empty for an invalid centre or a
    // distance below 1; a distance past the larger map side covers the whole map.
    MapsIndexes getAroundIndexes( const int32_t center, const int32_t distance = 1 );
    // The eight neighbours on the map whose tile is clear ground, in the order above.
    MapsIndexes GetFreeIndexesAroundTile( const int32_t center );

    // The larger axis difference plus half the smaller, rounded down, in tiles.
    uint32_t GetApproximateDistance( const int32_t index1, const int32_t index2 );

    // The translated name of a map width ("Small" for 36 up to "Extra Large" for 144,
    // "Custom Size" for any other) and of the mine of a resource bit ("Mine" for wood,
    // mercury and anything else without a mine of its own).
    const char * SizeString( const int width );
    const char * GetMinesName( const int resource );

    // Scans for an object code. Looking under heroes compares the object a standing
    // hero covers instead of the hero code itself.
    // The neighbours of the centre holding the code, in getAroundIndexes order.
    MapsIndexes ScanAroundObject( const int32_t center, const MP2::MapObjectType objectType, const bool lookUnderHeroes );
    MapsIndexes ScanAroundObject( const int32_t center, const MP2::MapObjectType objectType );
    // Every tile of the map holding the code, in increasing index order.
    MapsIndexes GetObjectPositions( const MP2::MapObjectType objectType, const bool lookUnderHeroes );
    // The same, nearest to the centre first; tiles at the same distance stay in index order.
    MapsIndexes GetObjectPositions( const int32_t center, const MP2::MapObjectType objectType, const bool lookUnderHeroes );
    // The tiles of the square of `distance` around the centre holding the code (looking
    // under heroes), nearest first, ties in index order.
    MapsIndexes ScanAroundObjectWithDistance( const int32_t center, const uint32_t distance, const MP2::MapObjectType objectType );

    // Turns the object codes of a random town around its entrance into those of a
    // town: every random-town code becomes the plain town code, the entrance the
    // town's entrance code.
    void ReplaceRandomCastleObjectId( const norvane::Point & center );
    // Rewrites the sprites of the town whose entrance is `center`: in random mode the
    // random-town sprites become the sprites of the race, otherwise a town's sprites
    // become a castle's. Only layers carrying the town's unique id change, and parts of
    // the town that fall off the map are left out.
    void UpdateCastleSprite( const norvane::Point & center, const int race, const bool isCastle, const bool isRandom );
} // namespace Maps
