/*
 * Does the grid arithmetic of the adventure map, and the object searches and town repainting built
 * on it. Tiles are numbered row by row, index = y * width + x, with the size read from the global
 * world, so an index only has meaning for the map now loaded. Searches share one chain:
 * getAroundIndexes or a whole-map scan lists indexes in rising order, keepIndexesWithObject
 * filters by object and sortByDistance puts the nearest first. For a random town,
 * UpdateCastleSprite has to run before ReplaceRandomCastleObjectId, because it recognises the town
 * by the object code that the other overwrites.
 */
#include "maps.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "direction.h"
#include "maps_tiles.h"
#include "race.h"
#include "resource.h"
#include "serialize.h"
#include "translations.h"
#include "world.h"

namespace {
    // Sheet numbers (tileset byte / 4) of the town sprites.
    constexpr int townSheet = 35;
    constexpr int townShadowSheet = 37;
    constexpr int randomTownSheet = 38;
    // The town and shadow sheets again as whole tileset bytes: 140 / 4 = 35 and 148 / 4 = 37.
    constexpr uint8_t townTileset = 140;
    constexpr uint8_t townShadowTileset = 148;

    // The tiles a town covers, as (dx, dy) from its entrance: the town itself, and the
    // shadow it casts to its left. Part i of one list goes with part i of the other.
    struct TownPart
    {
        int dx;
        int dy;
    };

    // A part's place in the list is also part of its sprite number, so the order must not change.
    // The entrance itself, (0, 0), is part 13.
    constexpr TownPart townMainParts[16] = { { 0, -3 }, { -2, -2 }, { -1, -2 }, { 0, -2 }, { 1, -2 }, { 2, -2 }, { -2, -1 }, { -1, -1 },
                                             { 0, -1 }, { 1, -1 },  { 2, -1 },  { -2, 0 }, { -1, 0 }, { 0, 0 },  { 1, 0 },   { 2, 0 } };
    constexpr TownPart townShadowParts[16] = { { -4, -2 }, { -3, -2 }, { -2, -2 }, { -1, -2 }, { -5, -1 }, { -4, -1 },
                                               { -3, -1 }, { -2, -1 }, { -1, -1 }, { -4, 0 },  { -3, 0 },  { -2, 0 },
                                               { -1, 0 },  { -3, 1 },  { -2, 1 },  { -1, 1 } };

    // Sprites of each race follow one another in blocks of 32 in the town sheets.
    int townRaceOffset( const int race )
    {
        // A race without a case of its own uses the first block, offset 0.
        switch ( race ) {
            case Race::BARBARIAN:
                return 32;
            case Race::SORCERESS:
                return 64;
            case Race::WARLOCK:
                return 96;
            case Race::WIZARD:
                return 128;
            case Race::NECROMANCER:
                return 160;
            default:
                return 0;
        }
    }

    // The index of the tile at (x, y), or -1 off the map. Unlike plain index
    // arithmetic, a column past the right edge does not run on into the next row.
    int32_t townPartIndex( const norvane::Point & center, const TownPart & part )
    {
        const int32_t x = center.x + part.dx;
        const int32_t y = center.y + part.dy;
        // On a 36-wide map, entrance (35, 5) with part (2, -2) gives (37, 3). Plain arithmetic
        // would make that 3 * 36 + 37 = 145, which is tile (1, 4).
        return Maps::isValidAbsPoint( x, y ) ? Maps::GetIndexFromAbsPoint( x, y ) : -1;
    }

    bool hasObjectAt( const int32_t index, const MP2::MapObjectType objectType, const bool lookUnderHeroes )
    {
        // GetObject takes the opposite of lookUnderHeroes. The index is not checked here; the
        // callers pass only indexes they have listed from inside the map.
        return world.GetTiles( index ).GetObject( !lookUnderHeroes ) == objectType;
    }

    // The tiles that stay keep their relative order, so a list sorted by distance is still sorted
    // afterwards.
    MapsIndexes keepIndexesWithObject( MapsIndexes indexes, const MP2::MapObjectType objectType, const bool lookUnderHeroes )
    {
        indexes.erase( std::remove_if( indexes.begin(), indexes.end(),
                                       [objectType, lookUnderHeroes]( const int32_t index ) {
                                           return !hasObjectAt( index, objectType, lookUnderHeroes );
                                       } ),
                       indexes.end() );
        return indexes;
    }

    // A visit read from a saved game may hold any 32-bit value; one that is no object
    // code is no object.
    MP2::MapObjectType visitedObject( const IndexObject & visit )
    {
        return ( visit.object >= 0 && visit.object <= 255 ) ? static_cast<MP2::MapObjectType>( visit.object ) : MP2::OBJ_NONE;
    }

    // Tiles at the same distance stay in index order, so seeded runs repeat on every
    // standard library.
    void sortByDistance( MapsIndexes & indexes, const int32_t center )
    {
        std::stable_sort( indexes.begin(), indexes.end(), Maps::ComparisonDistance( center ) );
    }
} // namespace

StreamBase & operator<<( StreamBase & stream, const IndexObject & indexObject )
{
    // Index first, then object; the reader below must keep the same order.
    return stream << indexObject.index << indexObject.object;
}

StreamBase & operator>>( StreamBase & stream, IndexObject & indexObject )
{
    return stream >> indexObject.index >> indexObject.object;
}

// This test and the three after it look only at the object code, never at the tile index, and a
// code outside 0..255 is judged as OBJ_NONE.
bool Visit::isDayLife( const IndexObject & visit )
{
    return MP2::isDayLife( visitedObject( visit ) );
}

bool Visit::isWeekLife( const IndexObject & visit )
{
    return MP2::isWeekLife( visitedObject( visit ) );
}

bool Visit::isMonthLife( const IndexObject & visit )
{
    return MP2::isMonthLife( visitedObject( visit ) );
}

bool Visit::isBattleLife( const IndexObject & visit )
{
    return MP2::isBattleLife( visitedObject( visit ) );
}

// Width and centre are fetched once, since a sort calls the comparison many times. A comparison
// object therefore belongs to the map that was loaded when it was made.
Maps::ComparisonDistance::ComparisonDistance( const int32_t centerIndex ) : _width( world.w() )
{
    const norvane::Point center = GetPoint( centerIndex );
    _centerX = center.x;
    _centerY = center.y;
}

bool Maps::ComparisonDistance::operator()( const int32_t index1, const int32_t index2 ) const
{
    // Squared straight-line distances order tiles just as the real ones would, without a root.
    // From (5, 5), tile (6, 6) scores 1 + 1 = 2 and goes before (7, 5) with 4. The strict < makes
    // equal distances compare false both ways, as the sort requires.
    const int32_t dx1 = _centerX - index1 % _width;
    const int32_t dy1 = _centerY - index1 / _width;
    const int32_t dx2 = _centerX - index2 % _width;
    const int32_t dy2 = _centerY - index2 / _width;
    return dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2;
}

norvane::Point Maps::GetPoint( const int32_t index )
{
    const int32_t width = world.w();
    // Before any map is made there is no tile to name.
    if ( width <= 0 ) {
        return { -1, -1 };
    }
    // On a 36-wide map, index 145 is column 145 % 36 = 1 in row 145 / 36 = 4. The index itself is
    // not checked: division truncates toward zero, so -1 gives (-1, 0) and not (-1, -1).
    return { index % width, index / width };
}

bool Maps::isValidAbsIndex( const int32_t index )
{
    return 0 <= index && index < world.w() * world.h();
}

bool Maps::isValidAbsPoint( const int32_t x, const int32_t y )
{
    return 0 <= x && x < world.w() && 0 <= y && y < world.h();
}

int32_t Maps::GetIndexFromAbsPoint( const norvane::Point & point )
{
    return GetIndexFromAbsPoint( point.x, point.y );
}

int32_t Maps::GetIndexFromAbsPoint( const int32_t x, const int32_t y )
{
    // Only negative coordinates are refused. A column past the right edge counts on into the next
    // row: (36, 0) on a 36-wide map gives 36, the tile (0, 1). Code that may hold such a point
    // asks isValidAbsPoint first.
    if ( x < 0 || y < 0 ) {
        return -1;
    }
    return y * world.w() + x;
}

int Maps::GetDirection( const int32_t from, const int32_t to )
{
    if ( from == to ) {
        return Direction::CENTER;
    }

    // Neighbours by index difference alone would pair the last tile of a row with the
    // first of the next: a step between them would move a hero across the map.
    if ( std::abs( GetPoint( from ).x - GetPoint( to ).x ) > 1 ) {
        // On a 36-wide map, tiles 35 and 36 differ by 1 but lie in columns 35 and 0, so they are
        // no neighbours.
        return Direction::UNKNOWN;
    }

    const int32_t width = world.w();
    // One number holds both the row step and the column step: with width 36, a difference of 37 is
    // one row down and one column right, BOTTOM_RIGHT, while 35 is one row down and one column
    // left.
    const int32_t difference = to - from;
    if ( difference == -width - 1 ) {
        return Direction::TOP_LEFT;
    }
    if ( difference == -width ) {
        return Direction::TOP;
    }
    if ( difference == -width + 1 ) {
        return Direction::TOP_RIGHT;
    }
    if ( difference == -1 ) {
        return Direction::LEFT;
    }
    if ( difference == 1 ) {
        return Direction::RIGHT;
    }
    if ( difference == width - 1 ) {
        return Direction::BOTTOM_LEFT;
    }
    if ( difference == width ) {
        return Direction::BOTTOM;
    }
    if ( difference == width + 1 ) {
        return Direction::BOTTOM_RIGHT;
    }
    return Direction::UNKNOWN;
}

// Does the arithmetic only and does not look at the map's edges: RIGHT of tile 35 on a 36-wide map
// gives 36, the start of the next row. Whether the step stays on the map is answered by
// isValidDirection.
int32_t Maps::GetDirectionIndex( const int32_t index, const int direction )
{
    // The 64-bit width makes the sums that use it 64-bit too; RIGHT and LEFT do not use it, so
    // they widen the index themselves.
    const int64_t width = world.w();
    int64_t target = -1;
    switch ( direction ) {
        case Direction::TOP_LEFT:
            target = index - width - 1;
            break;
        case Direction::TOP:
            target = index - width;
            break;
        case Direction::TOP_RIGHT:
            target = index - width + 1;
            break;
        case Direction::RIGHT:
            target = int64_t{ index } + 1;
            break;
        case Direction::BOTTOM_RIGHT:
            target = index + width + 1;
            break;
        case Direction::BOTTOM:
            target = index + width;
            break;
        case Direction::BOTTOM_LEFT:
            target = index + width - 1;
            break;
        case Direction::LEFT:
            target = int64_t{ index } - 1;
            break;
        default:
            return -1;
    }
    // Indexes come from saved routes too: a neighbour beyond the integer range is no index at all.
    if ( target < std::numeric_limits<int32_t>::min() || target > std::numeric_limits<int32_t>::max() ) {
        // For example, RIGHT of 2147483647 is 2147483648, which no int32_t can hold.
        return -1;
    }
    return static_cast<int32_t>( target );
}

bool Maps::isValidDirection( const int32_t index, const int direction )
{
    const int32_t width = world.w();
    // Keeps the remainder below from dividing by zero before a map is made.
    if ( width <= 0 ) {
        return false;
    }
    const int32_t x = index % width;
    const bool hasTop = index >= width;
    // The bound is the first index of the bottom row: on a 36 by 36 map 36 * 35 = 1260, so tile
    // 1259 still has a row below it and 1260 has none.
    const bool hasBottom = index < width * ( world.h() - 1 );
    const bool hasLeft = x != 0;
    const bool hasRight = x < width - 1;

    // A diagonal step needs both of its sides free of the edge. CENTER and combined directions
    // have no case and give false.
    switch ( direction ) {
        case Direction::TOP_LEFT:
            return hasTop && hasLeft;
        case Direction::TOP:
            return hasTop;
        case Direction::TOP_RIGHT:
            return hasTop && hasRight;
        case Direction::RIGHT:
            return hasRight;
        case Direction::BOTTOM_RIGHT:
            return hasBottom && hasRight;
        case Direction::BOTTOM:
            return hasBottom;
        case Direction::BOTTOM_LEFT:
            return hasBottom && hasLeft;
        case Direction::LEFT:
            return hasLeft;
        default:
            return false;
    }
}

// Lists the square of tiles up to the given distance from the centre in each direction, cut off at
// the map's edges and without the centre itself. The list is empty for a centre off the map or a
// distance of 0 or less.
MapsIndexes Maps::getAroundIndexes( const int32_t center, const int32_t distance )
{
    MapsIndexes result;
    if ( !isValidAbsIndex( center ) || distance <= 0 ) {
        return result;
    }

    const int32_t width = world.w();
    const int32_t height = world.h();
    // No square wider than the map holds more tiles; the clamp also keeps the
    // arithmetic below far from overflow.
    const int32_t d = std::min( distance, std::max( width, height ) );
    const norvane::Point point = GetPoint( center );

    const int32_t left = std::max( point.x - d, 0 );
    const int32_t right = std::min( point.x + d, width - 1 );
    const int32_t top = std::max( point.y - d, 0 );
    const int32_t bottom = std::min( point.y + d, height - 1 );
    // One less than the rectangle, for the centre left out. Tile 0 with distance 1 has a 2 by 2
    // rectangle and so 3 neighbours.
    result.reserve( static_cast<size_t>( right - left + 1 ) * static_cast<size_t>( bottom - top + 1 ) - 1 );

    // Going row by row yields rising indexes, the order that the stable sort keeps for tiles
    // equally far away.
    for ( int32_t y = top; y <= bottom; ++y ) {
        for ( int32_t x = left; x <= right; ++x ) {
            const int32_t index = y * width + x;
            if ( index != center ) {
                result.push_back( index );
            }
        }
    }
    return result;
}

// At most eight tiles, in index order; a centre off the map gives none.
MapsIndexes Maps::GetFreeIndexesAroundTile( const int32_t center )
{
    MapsIndexes indexes = getAroundIndexes( center, 1 );
    indexes.erase(
        std::remove_if( indexes.begin(), indexes.end(), []( const int32_t index ) { return !world.GetTiles( index ).isClearGround(); } ),
        indexes.end() );
    return indexes;
}

uint32_t Maps::GetApproximateDistance( const int32_t index1, const int32_t index2 )
{
    const norvane::Point point1 = GetPoint( index1 );
    const norvane::Point point2 = GetPoint( index2 );
    const uint32_t dx = static_cast<uint32_t>( std::abs( point1.x - point2.x ) );
    const uint32_t dy = static_cast<uint32_t>( std::abs( point1.y - point2.y ) );
    // The longer side plus half the shorter, rounded down, stands in for the straight line: sides
    // 3 and 4 give 4 + 1 = 5, sides 5 and 5 give 5 + 2 = 7.
    return std::max( dx, dy ) + std::min( dx, dy ) / 2;
}

const char * Maps::SizeString( const int width )
{
    // Chosen by the width alone; the height plays no part.
    switch ( width ) {
        case 36:
            return Translation::gettext( "maps|Small" );
        case 72:
            return Translation::gettext( "maps|Medium" );
        case 108:
            return Translation::gettext( "maps|Large" );
        case 144:
            return Translation::gettext( "maps|Extra Large" );
        default:
            return Translation::gettext( "maps|Custom Size" );
    }
}

const char * Maps::GetMinesName( const int resource )
{
    // A resource without its own case is called just "Mine".
    switch ( resource ) {
        case Resource::ORE:
            return Translation::gettext( "Ore Mine" );
        case Resource::SULFUR:
            return Translation::gettext( "Sulfur Mine" );
        case Resource::CRYSTAL:
            return Translation::gettext( "Crystal Mine" );
        case Resource::GEMS:
            return Translation::gettext( "Gems Mine" );
        case Resource::GOLD:
            return Translation::gettext( "Gold Mine" );
        default:
            return Translation::gettext( "Mine" );
    }
}

// Looks at the neighbours only: an object on the centre tile itself is not reported.
MapsIndexes Maps::ScanAroundObject( const int32_t center, const MP2::MapObjectType objectType, const bool lookUnderHeroes )
{
    return keepIndexesWithObject( getAroundIndexes( center, 1 ), objectType, lookUnderHeroes );
}

MapsIndexes Maps::ScanAroundObject( const int32_t center, const MP2::MapObjectType objectType )
{
    return ScanAroundObject( center, objectType, true );
}

MapsIndexes Maps::GetObjectPositions( const MP2::MapObjectType objectType, const bool lookUnderHeroes )
{
    MapsIndexes result;
    // Visits every tile of the map, so the cost grows with its area whatever the number of
    // matches. A world of size 0 gives an empty list.
    const int32_t size = world.w() * world.h();
    for ( int32_t index = 0; index < size; ++index ) {
        if ( hasObjectAt( index, objectType, lookUnderHeroes ) ) {
            result.push_back( index );
        }
    }
    return result;
}

MapsIndexes Maps::GetObjectPositions( const int32_t center, const MP2::MapObjectType objectType, const bool lookUnderHeroes )
{
    // The list covers the whole map, so unlike the scans around a tile it includes the centre when
    // the object stands there, and the sort puts it first at distance 0.
    MapsIndexes result = GetObjectPositions( objectType, lookUnderHeroes );
    sortByDistance( result, center );
    return result;
}

MapsIndexes Maps::ScanAroundObjectWithDistance( const int32_t center, const uint32_t distance, const MP2::MapObjectType objectType )
{
    // A vision range past the map's larger side sees the whole map; clamping here keeps
    // a huge unsigned range from turning negative on its way to a signed distance.
    const uint32_t largerSide = static_cast<uint32_t>( std::max( { world.w(), world.h(), 0 } ) );
    // On a 144 by 144 map a range of 4294967295 becomes 144; cast directly it would typically be
    // -1, and getAroundIndexes would return nothing.
    MapsIndexes indexes = getAroundIndexes( center, static_cast<int32_t>( std::min( distance, largerSide ) ) );
    sortByDistance( indexes, center );
    // Filtering after the sort leaves the nearest match first. The range is a square, but the
    // order within it goes by straight-line distance.
    return keepIndexesWithObject( std::move( indexes ), objectType, true );
}

void Maps::ReplaceRandomCastleObjectId( const norvane::Point & center )
{
    if ( !isValidAbsPoint( center.x, center.y ) ) {
        return;
    }

    // The box runs from three rows above the entrance to one below and two columns to each side.
    // Parts that fall off the map are skipped, so a town at the edge is still converted.
    for ( int32_t dy = -3; dy <= 1; ++dy ) {
        for ( int32_t dx = -2; dx <= 2; ++dx ) {
            const int32_t x = center.x + dx;
            const int32_t y = center.y + dy;
            if ( !isValidAbsPoint( x, y ) ) {
                continue;
            }
            Tiles & tile = world.GetTiles( x, y );
            const MP2::MapObjectType object = tile.GetObject();
            if ( object == MP2::OBJ_NON_ACTION_RANDOM_TOWN || object == MP2::OBJ_NON_ACTION_RANDOM_CASTLE ) {
                tile.SetObject( MP2::OBJ_NON_ACTION_CASTLE );
            }
        }
    }

    // The entrance is set last and whatever it held before, as the one tile of the town with the
    // action object; the loop gives the others the non-action one.
    world.GetTiles( center.x, center.y ).SetObject( MP2::OBJ_CASTLE );
}

// Works in two ways. With isRandom, the random town's sprites are exchanged for those of the given
// race, as castle or town. Without it, a standing town is turned into a castle by moving its
// sprites back 16 places, and neither race nor isCastle affects those moves.
void Maps::UpdateCastleSprite( const norvane::Point & center, const int race, const bool isCastle, const bool isRandom )
{
    if ( !isValidAbsPoint( center.x, center.y ) ) {
        return;
    }

    const Tiles & entrance = world.GetTiles( center.x, center.y );
    const MP2::MapObjectType object = entrance.GetObject();
    // Taken from the entrance and passed along with each sprite change, because a tile can carry
    // sprites of other objects as well.
    const uint32_t uid = entrance.GetObjectUID();
    // A random town that has already been converted no longer has either code at its entrance, so
    // a second call changes nothing.
    if ( isRandom && object != MP2::OBJ_RANDOM_TOWN && object != MP2::OBJ_RANDOM_CASTLE ) {
        return;
    }

    const int raceOffset = townRaceOffset( race );
    // Castle sprites come first in each race's block, town sprites 16 later.
    const int townOffset = isCastle ? 0 : 16;

    for ( int i = 0; i < 16; ++i ) {
        const int32_t mainIndex = townPartIndex( center, townMainParts[i] );
        // The main part and the shadow part are tested separately: near the left edge a town can
        // lose some of its shadow and still have all its walls updated.
        if ( mainIndex >= 0 ) {
            Tiles & tile = world.GetTiles( mainIndex );
            if ( isRandom ) {
                // For a warlock town, part 13 goes from sprite 16 + 13 = 29 to 96 + 16 + 13 = 125.
                // The highest number, 160 + 16 + 15 = 191, still fits into 8 bits.
                tile.ReplaceObjectSprite( uid, randomTownSheet, townTileset, static_cast<uint8_t>( townOffset + i ),
                                          static_cast<uint8_t>( raceOffset + townOffset + i ) );
            }
            else {
                // The -16 is the step from a town sprite back to the castle sprite of the same
                // part and race.
                tile.UpdateObjectSprite( uid, townSheet, townTileset, -16 );
            }

            // The top tile also carries the town's sprite on its upper layer.
            if ( i == 0 ) {
                TilesAddon * top = tile.FindAddonLevel2( uid );
                if ( top != nullptr && ( top->tileset >> 2 ) == randomTownSheet ) {
                    // Three sheets of four: byte 152 becomes 140, which is sheet 38 turned into
                    // 35. The two low bits of the byte stay as they were.
                    top->tileset = static_cast<uint8_t>( top->tileset - 12 );
                    top->index = static_cast<uint8_t>( raceOffset + townOffset - 16 );
                }
            }
        }

        const int32_t shadowIndex = townPartIndex( center, townShadowParts[i] );
        if ( shadowIndex >= 0 ) {
            Tiles & tile = world.GetTiles( shadowIndex );
            if ( isRandom ) {
                // In the random sheet the shadows follow the 16 castle and 16 town sprites, hence
                // the extra 32. Shadow part 13 of a warlock town goes from 16 + 13 + 32 = 61 to
                // 125, the same number as its main part but in the shadow sheet.
                tile.ReplaceObjectSprite( uid, randomTownSheet, townShadowTileset, static_cast<uint8_t>( townOffset + i + 32 ),
                                          static_cast<uint8_t>( raceOffset + townOffset + i ) );
            }
            else {
                tile.UpdateObjectSprite( uid, townShadowSheet, townShadowTileset, -16 );
            }
        }
    }
}
