/*
 * Tests map geometry, object scans, map positions, visit records and the rewriting of town
 * sprites. Most tests first give the shared world a small size through a guard object, because an
 * index has a meaning only for a given width: index = y * width + x. Scan and town tests then put
 * objects or sprites on tiles, call a Maps function and compare its result or the tiles read back.
 * The tests of saved data work on byte streams and need no world. The town tests share helpers
 * that lay out a town and compute what each tile should hold afterwards.
 */
#include "maps.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "direction.h"
#include "map_position.h"
#include "maps_tiles.h"
#include "mp2_records.h"
#include "race.h"
#include "resource.h"
#include "serialize.h"
#include "world.h"

namespace {
    // An empty world of the given size for one test; the world is emptied again after it.
    class MapsGeometryWorld
    {
    public:
        // The object has to be a named local: an unnamed temporary would be destroyed at the end
        // of its own statement and the world reset before the first check.
        MapsGeometryWorld( const int32_t width, const int32_t height ) { world.NewMaps( width, height ); }
        // With two copies, the destructor of the first one to go would empty the world while the
        // other is still in use.
        MapsGeometryWorld( const MapsGeometryWorld & ) = delete;
        MapsGeometryWorld & operator=( const MapsGeometryWorld & ) = delete;
        ~MapsGeometryWorld() { world.Reset(); }
    };

    void placeObject( const int32_t index, const MP2::MapObjectType object )
    {
        world.GetTiles( index ).SetObject( object );
    }
} // namespace

TEST( MapsGeometry, IndexesAndPoints )
{
    const MapsGeometryWorld map( 5, 4 );

    // On a map 5 wide, 7 is 1 * 5 + 2, so row 1 and column 2.
    EXPECT_EQ( Maps::GetPoint( 7 ), norvane::Point( 2, 1 ) );
    EXPECT_EQ( Maps::GetIndexFromAbsPoint( 2, 1 ), 7 );
    // A negative coordinate has to be caught before the arithmetic: (-1, 5) would otherwise
    // compute as 5 * 5 - 1 = 24, which looks like an ordinary index.
    EXPECT_EQ( Maps::GetIndexFromAbsPoint( norvane::Point( -1, 5 ) ), -1 );
    EXPECT_EQ( Maps::GetIndexFromAbsPoint( 3, -1 ), -1 );
    // No upper check: a column past the right edge names a tile of the next row.
    EXPECT_EQ( Maps::GetIndexFromAbsPoint( 5, 0 ), 5 );

    struct Case
    {
        int32_t x;
        int32_t y;
        bool valid;
    };
    // The last valid point is (4, 3). Each of the four invalid points breaks just one of the four
    // bounds, so a missing check shows on its own.
    const Case points[] = { { 0, 0, true }, { 4, 3, true }, { 5, 0, false }, { 0, 4, false }, { -1, 0, false }, { 0, -1, false } };
    for ( const Case & c : points ) {
        EXPECT_EQ( Maps::isValidAbsPoint( c.x, c.y ), c.valid ) << c.x << ", " << c.y;
    }
    EXPECT_TRUE( Maps::isValidAbsIndex( 0 ) );
    // 5 * 4 tiles give the indexes 0 to 19.
    EXPECT_TRUE( Maps::isValidAbsIndex( 19 ) );
    EXPECT_FALSE( Maps::isValidAbsIndex( 20 ) );
    EXPECT_FALSE( Maps::isValidAbsIndex( -1 ) );
}

TEST( MapsGeometry, NoMapHasNoTiles )
{
    // Without tiles there is no row width to split an index by, so even index 0 is invalid and
    // GetPoint has to answer (-1, -1).
    world.Reset();
    EXPECT_FALSE( Maps::isValidAbsIndex( 0 ) );
    EXPECT_EQ( Maps::GetPoint( 3 ), norvane::Point( -1, -1 ) );
    EXPECT_TRUE( Maps::getAroundIndexes( 0, 1 ).empty() );
    EXPECT_FALSE( Maps::isValidDirection( 0, Direction::RIGHT ) );
}

TEST( MapsGeometry, SquareAroundATileRunsRowByRowAndStaysOnTheMap )
{
    const MapsGeometryWorld map( 5, 5 );

    struct Case
    {
        int32_t center;
        int32_t distance;
        std::vector<int32_t> indexes;
    };
    // Index 12 is (2, 2), the middle of the map. From corner 0 a distance of 2 leaves a 3 x 3
    // block, which gives 8 indexes without the center. A distance of 0 or less, or a center off
    // the map, gives an empty list.
    const Case cases[] = {
        // Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
        { 12, 1, { 6, 7, 8, 11, 13, 16, 17, 18 } },
        { 0, 1, { 1, 5, 6 } },
        { 24, 1, { 18, 19, 23 } },
        // The left edge: nothing from the end of the row above.
        { 10, 1, { 5, 6, 11, 15, 16 } },
        { 14, 1, { 8, 9, 13, 18, 19 } },
        { 0, 2, { 1, 2, 5, 6, 7, 10, 11, 12 } },
        { 12, 0, {} },
        { 12, -1, {} },
        { -1, 1, {} },
        { 25, 1, {} },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Maps::getAroundIndexes( c.center, c.distance ), c.indexes ) << c.center << " at " << c.distance;
    }

    // A distance far past the map covers every other tile once.
    std::vector<int32_t> everyOther;
    for ( int32_t index = 0; index < 25; ++index ) {
        // The center is not part of its own surroundings.
        if ( index != 7 ) {
            everyOther.push_back( index );
        }
    }
    // Index 7 is (2, 1), and adding the largest int32_t to either coordinate would overflow, so
    // the far edge of the square cannot be a plain 32-bit sum.
    EXPECT_EQ( Maps::getAroundIndexes( 7, std::numeric_limits<int32_t>::max() ), everyOther );
}

TEST( MapsGeometry, DirectionOnlyBetweenNeighboursOnTheMap )
{
    const MapsGeometryWorld map( 5, 5 );

    struct Case
    {
        int32_t from;
        int32_t to;
        int direction;
    };
    // The neighbours of 12 differ from it by 1, 4, 5 or 6, but the difference alone does not
    // decide. 4 and 5 also differ by 1, yet they are (4, 0) and (0, 1), so columns and rows have
    // to be compared.
    const Case cases[] = {
        { 12, 12, Direction::CENTER },
        { 12, 6, Direction::TOP_LEFT },
        { 12, 7, Direction::TOP },
        { 12, 8, Direction::TOP_RIGHT },
        { 12, 13, Direction::RIGHT },
        { 12, 18, Direction::BOTTOM_RIGHT },
        { 12, 17, Direction::BOTTOM },
        { 12, 16, Direction::BOTTOM_LEFT },
        { 12, 11, Direction::LEFT },
        { 12, 14, Direction::UNKNOWN },
        { 12, 2, Direction::UNKNOWN },
        { 0, 24, Direction::UNKNOWN },
        // Across a row edge: the last tile of a row and the first of the next are far apart.
        { 4, 5, Direction::UNKNOWN },
        { 5, 4, Direction::UNKNOWN },
        { 9, 5, Direction::UNKNOWN },
        { 5, 9, Direction::UNKNOWN },
        { 9, 15, Direction::UNKNOWN },
        { 10, 4, Direction::UNKNOWN },
        // Along an edge the true neighbours keep their direction.
        { 9, 14, Direction::BOTTOM },
        { 9, 13, Direction::BOTTOM_LEFT },
        { 5, 1, Direction::TOP_RIGHT },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Maps::GetDirection( c.from, c.to ), c.direction ) << c.from << " to " << c.to;
    }
}

TEST( MapsGeometry, NeighbourIndexesAndWhetherTheyLieOnTheMap )
{
    const MapsGeometryWorld map( 5, 4 );

    struct Case
    {
        int direction;
        // Index 6 is (1, 1). One row is 5 indexes, so the top left neighbour is 6 - 5 - 1 = 0 and
        // the bottom right one 6 + 5 + 1 = 12.
        int32_t neighbourOf6;
        bool validAtTopLeftCorner;
        bool validAtBottomRightCorner;
        bool validInside;
    };
    // The two corners are tiles 0 and 19. TOP | LEFT combines two directions and is not TOP_LEFT,
    // so it is refused just as CENTER and UNKNOWN are.
    const Case cases[] = {
        { Direction::TOP_LEFT, 0, false, true, true },
        { Direction::TOP, 1, false, true, true },
        { Direction::TOP_RIGHT, 2, false, false, true },
        { Direction::RIGHT, 7, true, false, true },
        { Direction::BOTTOM_RIGHT, 12, true, false, true },
        { Direction::BOTTOM, 11, true, false, true },
        { Direction::BOTTOM_LEFT, 10, false, false, true },
        { Direction::LEFT, 5, false, true, true },
        { Direction::CENTER, -1, false, false, false },
        { Direction::UNKNOWN, -1, false, false, false },
        { Direction::TOP | Direction::LEFT, -1, false, false, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Maps::GetDirectionIndex( 6, c.direction ), c.neighbourOf6 ) << c.direction;
        EXPECT_EQ( Maps::isValidDirection( 0, c.direction ), c.validAtTopLeftCorner ) << c.direction;
        EXPECT_EQ( Maps::isValidDirection( 19, c.direction ), c.validAtBottomRightCorner ) << c.direction;
        EXPECT_EQ( Maps::isValidDirection( 6, c.direction ), c.validInside ) << c.direction;
        // Every valid neighbour is a neighbour in that direction back from the tile.
        if ( c.validInside ) {
            EXPECT_EQ( Maps::GetDirection( 6, Maps::GetDirectionIndex( 6, c.direction ) ), c.direction );
        }
    }

    // Saved routes carry any index: a neighbour beyond the integer range is no index.
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // On this map the top left neighbour is 6 lower, so lowest + 5 falls below the range by
    // exactly one.
    EXPECT_EQ( Maps::GetDirectionIndex( lowest + 5, Direction::TOP_LEFT ), -1 );
    EXPECT_EQ( Maps::GetDirectionIndex( lowest, Direction::LEFT ), -1 );
    EXPECT_EQ( Maps::GetDirectionIndex( highest, Direction::BOTTOM ), -1 );
    // This result fits the integer type and is returned although it is far off the map.
    // GetDirectionIndex does not tell whether the neighbour exists; that takes isValidDirection.
    EXPECT_EQ( Maps::GetDirectionIndex( highest - 1, Direction::RIGHT ), highest );
}

TEST( MapsGeometry, ApproximateDistance )
{
    const MapsGeometryWorld map( 10, 10 );

    struct Case
    {
        norvane::Point a;
        norvane::Point b;
        uint32_t distance;
    };
    // The values fit the longer side plus half the shorter, rounded down: sides 3 and 2 give 3 + 1
    // = 4, sides 9 and 9 give 9 + 4 = 13, and one diagonal step gives 1 + 0 = 1. Swapping the ends
    // changes nothing.
    const Case cases[] = {
        { { 0, 0 }, { 3, 2 }, 4 }, { { 3, 2 }, { 0, 0 }, 4 },  { { 5, 5 }, { 6, 6 }, 1 },
        { { 4, 4 }, { 4, 4 }, 0 }, { { 9, 0 }, { 0, 9 }, 13 }, { { 2, 7 }, { 2, 0 }, 7 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Maps::GetApproximateDistance( Maps::GetIndexFromAbsPoint( c.a ), Maps::GetIndexFromAbsPoint( c.b ) ), c.distance );
    }
}

TEST( MapsGeometry, NamesOfSizesAndMines )
{
    struct SizeCase
    {
        int width;
        const char * name;
    };
    // A name belongs to one exact width, not to a range: 50 lies between two named sizes and still
    // gets the fallback.
    const SizeCase sizes[] = { { 36, "Small" },        { 72, "Medium" },      { 108, "Large" },
                               { 144, "Extra Large" }, { 50, "Custom Size" }, { 0, "Custom Size" } };
    for ( const SizeCase & c : sizes ) {
        // EXPECT_STREQ compares the characters; comparing the pointers could fail for equal
        // literals.
        EXPECT_STREQ( Maps::SizeString( c.width ), c.name );
    }

    struct MineCase
    {
        int resource;
        const char * name;
    };
    // Wood, mercury and 0 share the plain fallback, so a caller gets printable text for them too.
    const MineCase mines[] = { { Resource::ORE, "Ore Mine" },         { Resource::SULFUR, "Sulfur Mine" },
                               { Resource::CRYSTAL, "Crystal Mine" }, { Resource::GEMS, "Gems Mine" },
                               { Resource::GOLD, "Gold Mine" },       { Resource::WOOD, "Mine" },
                               { Resource::MERCURY, "Mine" },         { 0, "Mine" } };
    for ( const MineCase & c : mines ) {
        EXPECT_STREQ( Maps::GetMinesName( c.resource ), c.name );
    }
}

TEST( MapsGeometry, ScansFindObjectsInIndexOrderOrNearestFirst )
{
    const MapsGeometryWorld map( 6, 6 );
    // Boats at (1, 0), (5, 0), (0, 2), (3, 3), (2, 4) and (4, 4); a tree next to (2, 2).
    for ( const int32_t index : { 1, 5, 12, 21, 26, 28 } ) {
        placeObject( index, MP2::OBJ_BOAT );
    }
    placeObject( 15, MP2::OBJ_TREES );

    const MP2::MapObjectType boat = MP2::OBJ_BOAT;
    // The tiles hold just boats and one tree, so both values of the flag have to give the same
    // list.
    EXPECT_EQ( Maps::GetObjectPositions( boat, true ), ( MapsIndexes{ 1, 5, 12, 21, 26, 28 } ) );
    EXPECT_EQ( Maps::GetObjectPositions( boat, false ), ( MapsIndexes{ 1, 5, 12, 21, 26, 28 } ) );
    // From (2, 2): (3, 3) at 2, then (0, 2), (2, 4) and (1, 0) at 4, 4 and 5, then (4, 4) at 8, (5, 0) at 13.
    // The two at 4 keep their index order.
    EXPECT_EQ( Maps::GetObjectPositions( 14, boat, true ), ( MapsIndexes{ 21, 12, 26, 1, 28, 5 } ) );

    EXPECT_EQ( Maps::ScanAroundObject( 14, MP2::OBJ_TREES ), ( MapsIndexes{ 15 } ) );
    // Index 14 is (2, 2), and of the six boats only the one at (3, 3) touches it.
    EXPECT_EQ( Maps::ScanAroundObject( 14, boat, false ), ( MapsIndexes{ 21 } ) );
    // Around corner 0 the boat at index 1 counts; the one at index 12 is two rows down.
    EXPECT_TRUE( Maps::ScanAroundObject( 0, boat ).size() == 1 );

    // The range is a square, while the order follows the squared distance. (4, 4) is two columns
    // and two rows away and belongs to range 2, but (5, 0) is three columns away and does not.
    EXPECT_EQ( Maps::ScanAroundObjectWithDistance( 14, 2, boat ), ( MapsIndexes{ 21, 12, 26, 1, 28 } ) );
    EXPECT_EQ( Maps::ScanAroundObjectWithDistance( 14, 1, boat ), ( MapsIndexes{ 21 } ) );
    EXPECT_TRUE( Maps::ScanAroundObjectWithDistance( 14, 0, boat ).empty() );
    // Any range past the map sees the whole map, the largest one included.
    EXPECT_EQ( Maps::ScanAroundObjectWithDistance( 14, std::numeric_limits<uint32_t>::max(), boat ),
               ( MapsIndexes{ 21, 12, 26, 1, 28, 5 } ) );
    // This is the first value past the int32_t range. Cast plainly it would become a negative
    // distance, for which getAroundIndexes gives an empty list.
    EXPECT_EQ( Maps::ScanAroundObjectWithDistance( 14, 0x80000000u, boat ), ( MapsIndexes{ 21, 12, 26, 1, 28, 5 } ) );
}

TEST( MapsGeometry, RandomTownCodesBecomeTownCodes )
{
    const MapsGeometryWorld map( 7, 6 );
    // A random town whose entrance is (1, 4): its left column is off the map.
    const int32_t entrance = Maps::GetIndexFromAbsPoint( 1, 4 );
    // Index 1 is (1, 0), one row above the block, and has to keep its code. The others lie inside
    // the block and change.
    for ( const int32_t index : { 1, 7, 8, 9, 10, 15, 16, 17, 22, 24, 23, 30 } ) {
        placeObject( index, MP2::OBJ_NON_ACTION_RANDOM_TOWN );
    }
    placeObject( 14, MP2::OBJ_NON_ACTION_RANDOM_CASTLE );
    placeObject( entrance, MP2::OBJ_RANDOM_TOWN );
    // Outside the 5 x 5 block from (-1, 1) to (3, 5): untouched.
    placeObject( 4, MP2::OBJ_NON_ACTION_RANDOM_TOWN );
    // Index 11 is (4, 1), one column to the right of the block.
    placeObject( 11, MP2::OBJ_NON_ACTION_RANDOM_TOWN );
    // Where plain index arithmetic would put the column left of the map.
    placeObject( 13, MP2::OBJ_NON_ACTION_RANDOM_TOWN );
    // Column -1 of row 3 would compute as 3 * 7 - 1 = 20, which is really (6, 2). Index 13 is the
    // same case for row 2.
    placeObject( 20, MP2::OBJ_NON_ACTION_RANDOM_TOWN );

    Maps::ReplaceRandomCastleObjectId( Maps::GetPoint( entrance ) );

    for ( const int32_t index : { 7, 8, 9, 10, 14, 15, 16, 17, 22, 23, 24, 30 } ) {
        EXPECT_EQ( world.GetTiles( index ).GetObject(), MP2::OBJ_NON_ACTION_CASTLE ) << index;
    }
    // The entrance held the action code of a random town, so it gets the action code of a castle.
    // Both non-action random codes end as the one non-action castle code.
    EXPECT_EQ( world.GetTiles( entrance ).GetObject(), MP2::OBJ_CASTLE );
    for ( const int32_t index : { 1, 4, 11, 13, 20 } ) {
        EXPECT_EQ( world.GetTiles( index ).GetObject(), MP2::OBJ_NON_ACTION_RANDOM_TOWN ) << index;
    }
}

TEST( MapPosition, IndexFollowsTheMapAndOffMapIsNowhere )
{
    const MapsGeometryWorld map( 8, 6 );

    MapPosition position( norvane::Point( 3, 2 ) );
    // 2 * 8 + 3 on a map 8 wide.
    EXPECT_EQ( position.GetIndex(), 19 );

    position.SetIndex( 47 );
    EXPECT_EQ( position.GetCenter(), norvane::Point( 7, 5 ) );
    for ( const int32_t index : { 48, -1, -100 } ) {
        // Going back onto the map first makes each pass prove that its own index moved the
        // position off, not the one of the pass before.
        position.SetIndex( 0 );
        position.SetIndex( index );
        EXPECT_EQ( position.GetCenter(), norvane::Point( -1, -1 ) ) << index;
        EXPECT_EQ( position.GetIndex(), -1 ) << index;
    }
}

TEST( MapPosition, SavedAsTwoSigned16BitCoordinates )
{
    struct Case
    {
        norvane::Point center;
        std::vector<uint8_t> bytes;
        // Differs from center only when a coordinate does not fit in 16 bits.
        norvane::Point readBack;
    };
    // 70 is 0x46. 0x18000 is cut to 0x8000, whose sign bit is set, so it comes back as 0x8000 -
    // 0x10000 = -32768.
    const Case cases[] = {
        { { 3, 70 }, { 0x00, 0x03, 0x00, 0x46 }, { 3, 70 } },
        { { -1, -1 }, { 0xFF, 0xFF, 0xFF, 0xFF }, { -1, -1 } },
        // Outside 16 bits only the low 16 bits are kept, and they read back sign-extended.
        { { 0x18000, 0x7FFF }, { 0x80, 0x00, 0x7F, 0xFF }, { -32768, 32767 } },
    };
    for ( const Case & c : cases ) {
        StreamBuf out;
        // The expected bytes have the most significant one first, so the order is set before
        // anything is written, and likewise on the reading stream below.
        out.setbigendian( true );
        out << MapPosition( c.center );
        EXPECT_EQ( std::vector<uint8_t>( out.data(), out.data() + out.size() ), c.bytes );

        StreamBuf in( c.bytes );
        in.setbigendian( true );
        MapPosition position;
        in >> position;
        EXPECT_EQ( position.GetCenter(), c.readBack );
        // The four bytes are just enough for both coordinates; a longer read would run past the
        // end.
        EXPECT_FALSE( in.fail() );
    }
}

TEST( IndexObject, SavedAsTwo32BitIntegersAndExpiresByItsCode )
{
    StreamBuf out;
    out.setbigendian( true );
    out << IndexObject( 300, MP2::OBJ_MAGIC_WELL );
    // 300 is 0x012C, hence the bytes 1 and 0x2C. The index comes first and the object code, 222
    // for the magic well, second.
    EXPECT_EQ( std::vector<uint8_t>( out.data(), out.data() + out.size() ), ( std::vector<uint8_t>{ 0, 0, 1, 0x2C, 0, 0, 0, 222 } ) );
    IndexObject read;
    out >> read;
    EXPECT_EQ( read, IndexObject( 300, MP2::OBJ_MAGIC_WELL ) );

    struct Case
    {
        // A plain integer rather than an object type, so that the table can hold values that are
        // no object code. 0x100 + 222 is 478, and cutting it to one byte would give 222 again.
        int32_t object;
        bool day;
        bool week;
        bool month;
        bool battle;
    };
    const Case cases[] = {
        { MP2::OBJ_MAGIC_WELL, true, false, false, false },
        { MP2::OBJ_WINDMILL, false, true, false, false },
        { MP2::OBJ_CASTLE, false, false, true, false },
        { MP2::OBJ_FOUNTAIN, false, false, false, true },
        { MP2::OBJ_OBELISK, false, false, false, false },
        // A code from a damaged save that is no object code expires with nothing; its
        // low byte would have named a magic well.
        { 0x100 + MP2::OBJ_MAGIC_WELL, false, false, false, false },
        { -1, false, false, false, false },
    };
    for ( const Case & c : cases ) {
        const IndexObject visit( 5, c.object );
        EXPECT_EQ( Visit::isDayLife( visit ), c.day ) << c.object;
        EXPECT_EQ( Visit::isWeekLife( visit ), c.week ) << c.object;
        EXPECT_EQ( Visit::isMonthLife( visit ), c.month ) << c.object;
        EXPECT_EQ( Visit::isBattleLife( visit ), c.battle ) << c.object;
    }
}

namespace {
    constexpr uint32_t townUid = 77;
    // The sheet number sits above the two low bits of a tileset byte, so 38 * 4 = 152 and 153 name
    // the same sheet. The tests rely on those two bits surviving a change of sheet.
    constexpr uint8_t randomTownTileset = 38 * 4;
    constexpr uint8_t townTileset = 35 * 4;
    constexpr uint8_t townShadowTileset = 37 * 4;

    struct TownSprite
    {
        uint8_t tileset;
        uint8_t index;

        // Needed by EXPECT_EQ, which compares whole vectors of sprites element by element.
        bool operator==( const TownSprite & other ) const { return tileset == other.tileset && index == other.index; }
    };

    // The same tables of parts as the town uses, written out again from the sprite
    // layout so that a slip in either shows.
    constexpr int townMainDx[16] = { 0, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2, -2, -1, 0, 1, 2 };
    // Read together with the columns above: part 0 stands alone three rows above the entrance,
    // parts 1 to 15 fill three rows of five, and part 13 at (0, 0) is the entrance itself.
    constexpr int townMainDy[16] = { -3, -2, -2, -2, -2, -2, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0 };
    constexpr int townShadowDx[16] = { -4, -3, -2, -1, -5, -4, -3, -2, -1, -4, -3, -2, -1, -3, -2, -1 };
    // The shadow lies to the left of the entrance column, with 4, 5, 4 and 3 parts in rows -2 to
    // 1. Six of its tiles, columns -2 and -1 of the first three rows, carry a main part as well.
    constexpr int townShadowDy[16] = { -2, -2, -2, -2, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1 };

    // Starts a tile with one sprite as its main object, or with none.
    void startTownTile( const int32_t index, const TownSprite * main, const uint32_t uid, const MP2::MapObjectType object )
    {
        MP2::mp2tile_t record;
        record.groundSprite = 40;
        record.objectType = object;
        // With no sprite given, the tileset, index and uid keep the defaults of the record.
        if ( main != nullptr ) {
            record.level1Tileset = main->tileset;
            record.level1Index = main->index;
            record.level1Uid = uid;
        }
        world.GetTiles( index ).Init( index, record );
    }

    // Lays out a town whose entrance is `center`: part i of the town carries `main(i)`,
    // part i of its shadow `shadow(i)`, as level-1 sprites, and the top tile an upper
    // sprite. Parts off the map are left out.
    template <typename MainSprite, typename ShadowSprite>
    void layOutTown( const norvane::Point & center, const MP2::MapObjectType entrance, const MainSprite & main, const ShadowSprite & shadow,
                     const TownSprite & top )
    {
        // Main parts go first because startTownTile initialises the whole tile; a shadow pushed
        // before that would not stay on the six shared tiles.
        for ( int i = 0; i < 16; ++i ) {
            const int32_t x = center.x + townMainDx[i];
            const int32_t y = center.y + townMainDy[i];
            if ( Maps::isValidAbsPoint( x, y ) ) {
                const TownSprite sprite = main( i );
                // True for part 13 alone, so one tile gets the code passed in and the other main
                // parts the non-action one.
                const bool isEntrance = townMainDx[i] == 0 && townMainDy[i] == 0;
                startTownTile( Maps::GetIndexFromAbsPoint( x, y ), &sprite, townUid, isEntrance ? entrance : MP2::OBJ_NON_ACTION_CASTLE );
            }
        }
        for ( int i = 0; i < 16; ++i ) {
            const int32_t x = center.x + townShadowDx[i];
            const int32_t y = center.y + townShadowDy[i];
            if ( Maps::isValidAbsPoint( x, y ) ) {
                const TownSprite sprite = shadow( i );
                // Shadows carry the same uid as the main parts, which ties the sprites of one town
                // together.
                world.GetTiles( x, y ).AddonsPushLevel1( Maps::TilesAddon( 0, townUid, sprite.tileset, sprite.index ) );
            }
        }
        if ( Maps::isValidAbsPoint( center.x, center.y - 3 ) ) {
            MP2::mp2addon_t upper;
            upper.level2Tileset = top.tileset;
            upper.level2Index = top.index;
            upper.level2Uid = townUid;
            world.GetTiles( center.x, center.y - 3 ).AddonsPushLevel2( upper );
        }
    }

    // Every sprite of a tile: its main object, then both layers in order.
    std::vector<TownSprite> tileSprites( const int32_t x, const int32_t y )
    {
        const Maps::Tiles & tile = world.GetTiles( x, y );
        std::vector<TownSprite> sprites;
        // Tileset 0 or index 255 counts as no main sprite, so a bare tile gives an empty list.
        if ( tile.GetObjectTileset() != 0 && tile.GetObjectSpriteIndex() != 255 ) {
            sprites.push_back( { tile.GetObjectTileset(), tile.GetObjectSpriteIndex() } );
        }
        for ( const Maps::TilesAddon & addon : tile.getLevel1Addons() ) {
            sprites.push_back( { addon.tileset, addon.index } );
        }
        for ( const Maps::TilesAddon & addon : tile.getLevel2Addons() ) {
            sprites.push_back( { addon.tileset, addon.index } );
        }
        return sprites;
    }

    // What a tile should hold after the rewrite: the main sprite of its part (when it is
    // one), then the shadow of its part (when it is one), then the top tile's upper sprite.
    template <typename MainSprite, typename ShadowSprite>
    std::vector<TownSprite> expectedTownTile( const norvane::Point & center, const int32_t x, const int32_t y, const MainSprite & main,
                                              const ShadowSprite & shadow, const TownSprite & top )
    {
        // The order has to match tileSprites, since vectors compare element by element. A tile
        // that belongs to no part gives an empty list, which lets callers check the surroundings
        // too.
        std::vector<TownSprite> sprites;
        for ( int i = 0; i < 16; ++i ) {
            if ( center.x + townMainDx[i] == x && center.y + townMainDy[i] == y ) {
                sprites.push_back( main( i ) );
            }
        }
        for ( int i = 0; i < 16; ++i ) {
            if ( center.x + townShadowDx[i] == x && center.y + townShadowDy[i] == y ) {
                sprites.push_back( shadow( i ) );
            }
        }
        if ( x == center.x && y == center.y - 3 ) {
            sprites.push_back( top );
        }
        return sprites;
    }
} // namespace

TEST( MapsGeometry, RandomTownTakesTheSpritesOfItsRace )
{
    struct Case
    {
        int race;
        bool isCastle;
        int raceOffset;
    };
    // A race takes 32 indexes, 16 for its castle and then 16 for its town. A sorceress town thus
    // uses 64 + 16 = 80 to 95 and a necromancer castle 160 to 175. Race::NONE gives the same
    // sprites as the knight.
    const Case cases[] = { { Race::KNIGHT, true, 0 },
                           { Race::KNIGHT, false, 0 },
                           { Race::SORCERESS, false, 64 },
                           { Race::NECROMANCER, true, 160 },
                           { Race::NONE, false, 0 } };
    for ( const Case & c : cases ) {
        const MapsGeometryWorld map( 9, 6 );
        // From (5, 3) the shadow reaches column 0, the main parts column 7 and the top tile row 0,
        // so the whole town fits on the 9 x 6 map.
        const norvane::Point center( 5, 3 );
        const int townOffset = c.isCastle ? 0 : 16;
        const auto randomMain = [townOffset]( const int i ) {
            return TownSprite{ randomTownTileset, static_cast<uint8_t>( townOffset + i ) };
        };
        const auto randomShadow = [townOffset]( const int i ) {
            // On the random sheet a shadow part lies 32 after its main part: 32 to 47 for a
            // castle, 48 to 63 for a town.
            return TownSprite{ randomTownTileset, static_cast<uint8_t>( townOffset + i + 32 ) };
        };
        // The upper sprite keeps the two low bits of its tileset byte.
        layOutTown( center, c.isCastle ? MP2::OBJ_RANDOM_CASTLE : MP2::OBJ_RANDOM_TOWN, randomMain, randomShadow,
                    TownSprite{ randomTownTileset + 1, 200 } );

        Maps::UpdateCastleSprite( center, c.race, c.isCastle, true );

        const auto main = [&c, townOffset]( const int i ) {
            return TownSprite{ townTileset, static_cast<uint8_t>( c.raceOffset + townOffset + i ) };
        };
        const auto shadow = [&c, townOffset]( const int i ) {
            return TownSprite{ townShadowTileset, static_cast<uint8_t>( c.raceOffset + townOffset + i ) };
        };
        // The upper sprite lands 16 below part 0, whatever index it had. A knight town gives 16 -
        // 16 = 0, and a knight castle gives -16, which wraps to 240 in one byte.
        const TownSprite top{ townTileset + 1, static_cast<uint8_t>( ( c.raceOffset + townOffset - 16 + 256 ) % 256 ) };
        for ( int32_t y = 0; y < world.h(); ++y ) {
            for ( int32_t x = 0; x < world.w(); ++x ) {
                // Going over the whole map also catches a sprite changed or added beside the town.
                EXPECT_EQ( tileSprites( x, y ), expectedTownTile( center, x, y, main, shadow, top ) )
                    << "race " << c.race << " at " << x << ", " << y;
            }
        }
    }
}

TEST( MapsGeometry, SpritesOfATownThatIsNotRandomStayInRandomMode )
{
    const MapsGeometryWorld map( 9, 6 );
    const norvane::Point center( 5, 3 );
    const auto randomMain = []( const int i ) { return TownSprite{ randomTownTileset, static_cast<uint8_t>( 16 + i ) }; };
    const auto randomShadow = []( const int i ) { return TownSprite{ randomTownTileset, static_cast<uint8_t>( 48 + i ) }; };
    const TownSprite top{ randomTownTileset, 9 };
    // The entrance has the code of a castle that is not random, so the call in random mode has to
    // leave the sprites alone even though they are on the random sheet.
    layOutTown( center, MP2::OBJ_CASTLE, randomMain, randomShadow, top );

    Maps::UpdateCastleSprite( center, Race::WIZARD, false, true );

    for ( int32_t y = 0; y < world.h(); ++y ) {
        for ( int32_t x = 0; x < world.w(); ++x ) {
            EXPECT_EQ( tileSprites( x, y ), expectedTownTile( center, x, y, randomMain, randomShadow, top ) ) << x << ", " << y;
        }
    }
}

TEST( MapsGeometry, BuildingACastleLowersTheTownSpritesBy16 )
{
    const MapsGeometryWorld map( 9, 6 );
    const norvane::Point center( 5, 3 );
    // A Barbarian town: race offset 32, town offset 16.
    const auto townMain = []( const int i ) { return TownSprite{ townTileset, static_cast<uint8_t>( 48 + i ) }; };
    const auto townShadow = []( const int i ) { return TownSprite{ townShadowTileset, static_cast<uint8_t>( 48 + i ) }; };
    // The top tile's upper sprite is on the town sheet already and is lowered with the rest.
    layOutTown( center, MP2::OBJ_CASTLE, townMain, townShadow, TownSprite{ townTileset, 32 } );
    // 32 - 16, the same step as for the other parts.
    const TownSprite top{ townTileset, 16 };

    // With the last argument false the indexes are shifted rather than chosen anew: part 0 goes
    // from 48 to 32, both for the main sprite and for the shadow.
    Maps::UpdateCastleSprite( center, Race::BARBARIAN, true, false );

    const auto castleMain = []( const int i ) { return TownSprite{ townTileset, static_cast<uint8_t>( 32 + i ) }; };
    const auto castleShadow = []( const int i ) { return TownSprite{ townShadowTileset, static_cast<uint8_t>( 32 + i ) }; };
    for ( int32_t y = 0; y < world.h(); ++y ) {
        for ( int32_t x = 0; x < world.w(); ++x ) {
            EXPECT_EQ( tileSprites( x, y ), expectedTownTile( center, x, y, castleMain, castleShadow, top ) ) << x << ", " << y;
        }
    }
}

TEST( MapsGeometry, TownPartsPastTheRightEdgeAreLeftOut )
{
    // The entrance is one tile from the right edge: the town's right column is off the
    // map, and the tiles plain index arithmetic would name instead start the next rows.
    const MapsGeometryWorld map( 7, 6 );
    const norvane::Point center( 5, 4 );
    const auto townMain = []( const int i ) { return TownSprite{ townTileset, static_cast<uint8_t>( 16 + i ) }; };
    const auto townShadow = []( const int i ) { return TownSprite{ townShadowTileset, static_cast<uint8_t>( 16 + i ) }; };
    layOutTown( center, MP2::OBJ_CASTLE, townMain, townShadow, TownSprite{ townTileset, 0 } );
    // The index starts at 0, and 16 less wraps to 240 in one byte.
    const TownSprite top{ townTileset, 240 };
    // Sprites of the same town at the start of rows 3 and 4.
    for ( const int32_t y : { 3, 4 } ) {
        // Starting the tile over also drops shadow part 4, which the layout put on (0, 3), so the
        // sprite pushed next is the only one there.
        startTownTile( Maps::GetIndexFromAbsPoint( 0, y ), nullptr, 0, MP2::OBJ_NONE );
        // Uid and sheet are those of the town, so nothing but its place keeps this sprite out of
        // the rewrite. If it were reached, 20 would turn into 4.
        world.GetTiles( 0, y ).AddonsPushLevel1( Maps::TilesAddon( 0, townUid, townTileset, 20 ) );
    }

    Maps::UpdateCastleSprite( center, Race::KNIGHT, true, false );

    for ( const int32_t y : { 3, 4 } ) {
        EXPECT_EQ( tileSprites( 0, y ), ( std::vector<TownSprite>{ { townTileset, 20 } } ) ) << y;
    }
    const auto castleMain = []( const int i ) { return TownSprite{ townTileset, static_cast<uint8_t>( i ) }; };
    const auto castleShadow = []( const int i ) { return TownSprite{ townShadowTileset, static_cast<uint8_t>( i ) }; };
    for ( int32_t y = 0; y < world.h(); ++y ) {
        // Column 0 is left out because its tiles were started over by hand; rows 3 and 4 of it are
        // checked just above.
        for ( int32_t x = 1; x < world.w(); ++x ) {
            EXPECT_EQ( tileSprites( x, y ), expectedTownTile( center, x, y, castleMain, castleShadow, top ) ) << x << ", " << y;
        }
    }
}
