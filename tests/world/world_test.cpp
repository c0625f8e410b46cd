/*
 * Checks the global `world` object with small maps built tile by tile: ids, calendar and week
 * draw, town lookup, captured objects, teleports, pathfinder state and tribute. The fixture tests
 * share that one object, so each starts by giving it the map or calendar it needs, and the fixture
 * empties it afterwards. Order matters within a test: objects go on tiles first, since captures
 * read the object type from the tile and teleport queries read groups that ComputeTeleportGroups()
 * built from the tiles. Heroes may come later, because an occupied exit is noticed at the time of
 * the query.
 */
#include "world.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "ai.h"
#include "color.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "mp2_records.h"
#include "resource.h"
#include "week.h"

namespace {
    constexpr uint16_t worldTestGrass = 64;
    // Lies within 16 to 19, the sprite range that a new map's water tiles are checked against
    // below.
    constexpr uint16_t worldTestWater = 17;

    // A world of open water whose tiles the tests turn into land and objects.
    class WorldFixture : public ::testing::Test
    {
    protected:
        void makeWorld( const int32_t width, const int32_t height ) { world.NewMaps( width, height ); }

        // The world is global and outlives the test, so it is emptied here even when an assertion
        // ended the test early.
        ~WorldFixture() override { world.Reset(); }

        // Puts an object on a tile: its code, its sprite index in the object sheet and its uid.
        static void placeObject( const int32_t index, const MP2::MapObjectType object, const uint8_t spriteIndex, const uint32_t uid,
                                 const uint16_t ground = worldTestGrass )
        {
            // The tile is initialised again from a whole record, ground included, so on a water
            // map the default ground also turns the tile into land. Teleport groups are not
            // rebuilt here.
            world.GetTiles( index ).Init( index, kit::objectRecord( object, spriteIndex, uid, ground ) );
        }

        // A hero of the pool standing on the tile.
        static kit::HeroStub & placeHero( const int id, const int32_t index )
        {
            // The cast is unchecked and relies on the kit's hero pool holding HeroStub objects.
            // Note that the kit takes the tile index first and the id second, the reverse of this
            // helper.
            return static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
        }
    };
} // namespace

TEST( World, UniqueIdsFollowTheCounter )
{
    // The counter holds the last id given out: it is raised first and then returned, so 41 yields
    // 42.
    GameStatic::uniq = 41;
    EXPECT_EQ( world.GetUniq(), 42u );
    EXPECT_EQ( world.GetUniq(), 43u );
    EXPECT_EQ( GameStatic::uniq, 43u );
}

TEST_F( WorldFixture, NewWaterMapAndResetKeepTeleportGroups )
{
    makeWorld( 10, 10 );
    ASSERT_EQ( world.getSize(), 100 );
    EXPECT_EQ( world.w(), 10 );
    EXPECT_EQ( world.h(), 10 );
    for ( int32_t i = 0; i < world.getSize(); ++i ) {
        const Maps::Tiles & tile = world.GetTiles( i );
        EXPECT_EQ( tile.GetIndex(), i );
        EXPECT_TRUE( tile.isWater() );
        EXPECT_GE( tile.TileSpriteIndex(), 16 );
        EXPECT_LE( tile.TileSpriteIndex(), 19 );
    }
    EXPECT_EQ( world.GetAllCastles().size(), 0u );
    // The hero pool does not depend on the map: it has its 73 entries although no hero was placed.
    EXPECT_EQ( world.GetAllHeroes().size(), 73u );

    placeObject( 11, MP2::OBJ_STONE_LITHS, 3, 5 );
    // Same sprite and same ground as tile 11, so the two form one group. Index 88 exists on this
    // map of 100 tiles but not on the later one of 25.
    placeObject( 88, MP2::OBJ_STONE_LITHS, 3, 6 );
    world.ComputeTeleportGroups();
    // Calendar and hero id get values other than their reset ones, so the checks after Reset()
    // can't pass by accident.
    world.SetCalendar( 9, 2, 1 );
    world.SetHeroIdAsWinCondition( 4 );

    world.Reset();
    EXPECT_EQ( world.getSize(), 0 );
    EXPECT_EQ( world.CountDay(), 0u );
    EXPECT_EQ( world.CountWeek(), 0u );
    EXPECT_EQ( world.GetMonth(), 0u );
    EXPECT_EQ( world.GetHeroIdAsWinCondition(), 72 );
    EXPECT_EQ( world.GetHeroIdAsLossCondition(), 72 );
    EXPECT_EQ( world.GetMapSeed(), 0u );
    // The groups stay until the next regrouping; readers check indexes against the map in force.
    EXPECT_TRUE( world.GetTeleportEndPoints( 11 ).empty() );

    // On a smaller map made without regrouping, the old group's member past its end is no exit.
    makeWorld( 5, 5 );
    placeObject( 11, MP2::OBJ_STONE_LITHS, 3, 5 );
    // The entrance exists again at 11, and the stale group still names 88, which is not below 25
    // and must be dropped before a tile is read from it.
    EXPECT_TRUE( world.GetTeleportEndPoints( 11 ).empty() );
    // With no exit left, the answer is the entrance itself, not an error value.
    EXPECT_EQ( world.NextTeleport( 11 ), 11 );
}

TEST_F( WorldFixture, ObelisksCountSixWhenThereIsNone )
{
    makeWorld( 5, 5 );
    EXPECT_EQ( world.CountObeliskOnMaps(), 6u );
    // A single obelisk gives 1, so the 6 stands in for zero and is no lower limit.
    placeObject( 12, MP2::OBJ_OBELISK, 0, 1 );
    EXPECT_EQ( world.CountObeliskOnMaps(), 1u );
}

TEST_F( WorldFixture, CalendarQueries )
{
    // The day and week given to SetCalendar() run on without wrapping; the queries wrap them. Day
    // 29 in week 5 is day (29 - 1) % 7 + 1 = 1 of week (5 - 1) % 4 + 1 = 1 of its month.
    struct Case
    {
        uint32_t day;
        uint32_t week;
        uint32_t dayOfWeek;
        uint32_t weekOfMonth;
        bool beginWeek;
        bool beginMonth;
        bool lastDay;
        bool firstWeek;
        bool lastWeek;
    };
    const Case cases[] = { { 1, 1, 1, 1, true, true, false, true, false },   { 7, 1, 7, 1, false, false, true, true, false },
                           { 8, 2, 1, 2, true, false, false, false, false }, { 14, 2, 7, 2, false, false, true, false, false },
                           { 28, 4, 7, 4, false, false, true, false, true }, { 29, 5, 1, 1, true, true, false, true, false } };
    for ( const Case & c : cases ) {
        // The month stays 1 even for day 29, so the expected answers rest on the day and week
        // alone.
        world.SetCalendar( c.day, c.week, 1 );
        EXPECT_EQ( world.GetDay(), c.dayOfWeek ) << c.day;
        EXPECT_EQ( world.GetWeek(), c.weekOfMonth ) << c.day;
        EXPECT_EQ( world.BeginWeek(), c.beginWeek ) << c.day;
        EXPECT_EQ( world.BeginMonth(), c.beginMonth ) << c.day;
        EXPECT_EQ( world.LastDay(), c.lastDay ) << c.day;
        EXPECT_EQ( world.FirstWeek(), c.firstWeek ) << c.day;
        EXPECT_EQ( world.LastWeek(), c.lastWeek ) << c.day;
    }
}

TEST_F( WorldFixture, WeekSeedAndTypeRepeatForTheSameSeedAndWeek )
{
    world.SetMapSeed( 0x12345678u );
    world.SetCalendar( 8, 2, 1 );
    const uint32_t s = 0x12345678u;
    // The formula mixes the week number 2 into the map seed with 32-bit wrap-around. Here the
    // bracket comes to 0x2FDA2D59, and XOR with the seed gives 0x3DEE7B21.
    EXPECT_EQ( world.GetWeekSeed(), s ^ ( 2u + 0x9E3779B9u + ( s << 6 ) + ( s >> 2 ) ) );

    const Week first = world.GetWeekType();
    // The draw is a pure function of month, week and seed, so it can be repeated outside the world
    // and compared.
    EXPECT_EQ( first.GetType(), Week::RandomWeek( 1, 2, false, world.GetWeekSeed() ).GetType() );
    EXPECT_EQ( world.GetWeekType().GetType(), first.GetType() );

    // A new week or a new seed draws again.
    world.SetCalendar( 15, 3, 1 );
    EXPECT_EQ( world.GetWeekType().GetType(), Week::RandomWeek( 1, 3, false, world.GetWeekSeed() ).GetType() );
    // The calendar stays put while the seed changes, which shows that the week type is not held
    // over from the earlier draw.
    world.SetMapSeed( 7 );
    EXPECT_EQ( world.GetWeekType().GetMonster(), Week::RandomWeek( 1, 3, false, world.GetWeekSeed() ).GetMonster() );
}

TEST_F( WorldFixture, TownsByFootprintAndEntrance )
{
    makeWorld( 10, 10 );
    world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Hold", norvane::Point( 5, 5 ) ) );
    placeObject( Maps::GetIndexFromAbsPoint( 5, 5 ), MP2::OBJ_CASTLE, 0, 9 );

    // The footprint is wider than the entrance and not symmetrical: two tiles down and right still
    // belongs to the town, as do three tiles up, but not four.
    EXPECT_NE( world.getCastle( { 7, 7 } ), nullptr );
    EXPECT_NE( world.getCastle( { 5, 2 } ), nullptr );
    EXPECT_EQ( world.getCastle( { 5, 1 } ), nullptr );
    EXPECT_NE( world.getCastleEntrance( { 5, 5 } ), nullptr );
    EXPECT_EQ( world.getCastleEntrance( { 5, 4 } ), nullptr );
    // Points off the map must be refused before they become an index: on a width of 10, (-1, 5)
    // would turn into 49 and (10, 5) into 60, both valid tiles of other rows.
    EXPECT_EQ( world.getCastleEntrance( { -1, 5 } ), nullptr );
    EXPECT_EQ( world.getCastleEntrance( { 10, 5 } ), nullptr );
}

TEST_F( WorldFixture, CapturedObjectsKeepOrFreeTheirGuards )
{
    makeWorld( 5, 5 );
    placeObject( 6, MP2::OBJ_MINES, 0, 1 );

    world.CaptureObject( 6, Color::BLUE );
    world.GetCapturedObject( 6 ).guardians = Troop( Monster( Monster::GHOST ), 9 );
    // Capturing again for the same owner must leave the 9 ghosts in place.
    world.CaptureObject( 6, Color::BLUE );
    EXPECT_EQ( world.GetCapturedObject( 6 ).GetTroop().GetCount(), 9u );
    // SetColor() on the record changes the owner and keeps the guards; a capture through the world
    // by another colour, as below, dismisses them.
    world.GetCapturedObjects().SetColor( 6, Color::RED );
    EXPECT_EQ( world.GetCapturedObject( 6 ).GetTroop().GetCount(), 9u );
    world.CaptureObject( 6, Color::GREEN );
    EXPECT_FALSE( world.GetCapturedObject( 6 ).GetTroop().isValid() );
    EXPECT_EQ( world.ColorCapturedObject( 6 ), Color::GREEN );
    EXPECT_EQ( world.GetCapturedObject( 6 ).objCol.objectType, MP2::OBJ_MINES );
}

TEST_F( WorldFixture, CaptureOutsideTheMapChangesNothing )
{
    makeWorld( 5, 5 );
    // One index below the map, the first one past its 25 tiles, and one far beyond. None may leave
    // a record behind.
    for ( const int32_t index : { -1, 25, 1000000 } ) {
        world.CaptureObject( index, Color::BLUE );
        EXPECT_EQ( world.GetCapturedObjects().size(), 0u ) << index;
    }
}

TEST_F( WorldFixture, FreeingAColourLeavesTownsAt128 )
{
    makeWorld( 5, 5 );
    placeObject( 6, MP2::OBJ_MINES, 4, 1 );
    placeObject( 12, MP2::OBJ_CASTLE, 0, 2 );
    placeObject( 18, MP2::OBJ_SAWMILL, 0, 3 );
    world.CaptureObject( 6, Color::RED );
    world.CaptureObject( 12, Color::RED );
    world.CaptureObject( 18, Color::BLUE );

    world.ResetCapturedObjects( Color::RED );
    EXPECT_EQ( world.ColorCapturedObject( 6 ), Color::NONE );
    EXPECT_EQ( world.ColorCapturedObject( 12 ), Color::UNUSED );
    EXPECT_EQ( world.ColorCapturedObject( 18 ), Color::BLUE );
    // The castle's record is no longer red, so a second call passes it over and it does not slip
    // from UNUSED to NONE.
    world.ResetCapturedObjects( Color::RED );
    EXPECT_EQ( world.ColorCapturedObject( 12 ), Color::UNUSED );
    EXPECT_EQ( world.GetCapturedObject( 12 ).objCol.objectType, MP2::OBJ_CASTLE );
}

TEST_F( WorldFixture, MinesCountByResource )
{
    makeWorld( 5, 5 );
    placeObject( 1, MP2::OBJ_SAWMILL, 0, 1 );
    // The two mines share an object type and differ in sprite index, 4 and 0, which is what tells
    // gold from ore.
    placeObject( 2, MP2::OBJ_MINES, 4, 2 );
    placeObject( 3, MP2::OBJ_MINES, 0, 3 );
    placeObject( 4, MP2::OBJ_ALCHEMIST_LAB, 0, 4 );
    for ( const int32_t index : { 1, 2, 3, 4 } ) {
        world.CaptureObject( index, Color::YELLOW );
    }
    // A record outside the map (only a damaged save could hold one) counts nowhere.
    world.GetCapturedObjects().Set( 99, MP2::OBJ_MINES, Color::YELLOW );

    struct Case
    {
        int resource;
        uint32_t count;
    };
    const Case cases[] = { { Resource::WOOD, 1 }, { Resource::MERCURY, 1 }, { Resource::GOLD, 1 },
                           { Resource::ORE, 1 },  { Resource::GEMS, 0 },    { 3, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( world.CountCapturedMines( c.resource, Color::YELLOW ), c.count ) << c.resource;
    }
    // Counting by object type ignores the resource: tiles 2 and 3 count, the record at 99 does
    // not.
    EXPECT_EQ( world.CountCapturedObject( MP2::OBJ_MINES, Color::YELLOW ), 2u );
    EXPECT_EQ( world.CountCapturedMines( Resource::GOLD, Color::RED ), 0u );
}

TEST_F( WorldFixture, StoneLithsLeadToTheirOwnSpriteAndSurface )
{
    makeWorld( 6, 6 );
    placeObject( 0, MP2::OBJ_STONE_LITHS, 1, 1 );
    placeObject( 5, MP2::OBJ_STONE_LITHS, 1, 2 );
    placeObject( 30, MP2::OBJ_STONE_LITHS, 2, 3 );
    placeObject( 35, MP2::OBJ_STONE_LITHS, 1, 4, worldTestWater );
    placeObject( 20, MP2::OBJ_STONE_LITHS, 1, 5 );
    // Tiles 0, 5 and 20 share sprite and ground. Tile 30 differs in sprite and 35 in ground, so
    // each of those stands alone.
    world.ComputeTeleportGroups();

    EXPECT_EQ( world.GetTeleportEndPoints( 0 ), ( MapsIndexes{ 5, 20 } ) );
    EXPECT_TRUE( world.GetTeleportEndPoints( 30 ).empty() );
    EXPECT_TRUE( world.GetTeleportEndPoints( 35 ).empty() );
    EXPECT_EQ( world.NextTeleport( 30 ), 30 );
    EXPECT_TRUE( world.GetTeleportEndPoints( 7 ).empty() );

    // A hero on an exit closes it; a hero on the entrance still finds the others.
    placeHero( 3, 20 );
    EXPECT_EQ( world.GetTeleportEndPoints( 0 ), MapsIndexes{ 5 } );
    placeHero( 4, 0 );
    EXPECT_EQ( world.GetTeleportEndPoints( 0 ), MapsIndexes{ 5 } );
    const std::set<int32_t> exits{ world.NextTeleport( 5 ) };
    EXPECT_TRUE( exits.count( 0 ) == 0 ) << "the entrance carries a hero";
}

TEST_F( WorldFixture, WhirlpoolTilesOfOneObjectAreNotExits )
{
    makeWorld( 6, 6 );
    placeObject( 0, MP2::OBJ_WHIRLPOOL, 2, 10, worldTestWater );
    placeObject( 1, MP2::OBJ_WHIRLPOOL, 2, 10, worldTestWater );
    placeObject( 20, MP2::OBJ_WHIRLPOOL, 2, 11, worldTestWater );
    world.ComputeTeleportGroups();

    // Tiles 0 and 1 share uid 10 and are one whirlpool, so 1 is no way out of 0, while from 20
    // both are.
    EXPECT_EQ( world.GetWhirlpoolEndPoints( 0 ), MapsIndexes{ 20 } );
    EXPECT_EQ( world.GetWhirlpoolEndPoints( 20 ), ( MapsIndexes{ 0, 1 } ) );
    placeHero( 2, 20 );
    EXPECT_EQ( world.NextWhirlpool( 0 ), 0 );
}

TEST_F( WorldFixture, PathfindersForgetTheirSearchOnReset )
{
    makeWorld( 7, 4 );
    PlayerWorldPathfinder & pathfinder = world.GetPathfinder();
    world.resetPathfinder();
    EXPECT_EQ( pathfinder.getStart(), -1 );
    EXPECT_EQ( pathfinder.getPathfindingLevel(), 3 );
    EXPECT_EQ( pathfinder.getDistance( 27 ), 0u );
    EXPECT_EQ( pathfinder.getNode( 27 )._from, -1 );
    // On a width of 7 the offsets run clockwise from the upper left: -7 - 1 = -8, then up, upper
    // right, right and on round to the left at -1. They must follow the map width.
    EXPECT_EQ( pathfinder.getNeighbourOffsets(), ( std::vector<int32_t>{ -8, -7, -6, 1, 8, 7, 6, -1 } ) );

    auto & ai = static_cast<AI::Normal &>( AI::Get() );
    EXPECT_EQ( ai.GetPathfinder().getCurrentArmyStrength(), -1 );
    // A difference of 0.0005 leaves 1.8 in force and a negative value is refused, while 2.5 is
    // taken.
    ai.GetPathfinder().setArmyStrengthMultiplier( 1.8005 );
    EXPECT_DOUBLE_EQ( ai.GetPathfinder().getArmyStrengthMultiplier(), 1.8 );
    ai.GetPathfinder().setArmyStrengthMultiplier( -2 );
    EXPECT_DOUBLE_EQ( ai.GetPathfinder().getArmyStrengthMultiplier(), 1.8 );
    ai.GetPathfinder().setArmyStrengthMultiplier( 2.5 );
    EXPECT_DOUBLE_EQ( ai.GetPathfinder().getArmyStrengthMultiplier(), 2.5 );
    // The AI object is shared by the whole program and the fixture does not restore it, so the
    // multiplier is put back by hand.
    ai.GetPathfinder().setArmyStrengthMultiplier( 1.8 );
}

TEST_F( WorldFixture, TributeCollectsAndEmptiesTheOwnedObjectsOfOneType )
{
    makeWorld( 5, 5 );
    placeObject( 3, MP2::OBJ_WINDMILL, 0, 1 );
    placeObject( 8, MP2::OBJ_WINDMILL, 0, 2 );
    placeObject( 13, MP2::OBJ_WATER_WHEEL, 0, 3 );
    for ( const int32_t index : { 3, 8, 13 } ) {
        world.GetCapturedObjects().Set( index, world.GetTiles( index ).GetObject(), Color::RED );
    }
    world.GetCapturedObjects().SetColor( 8, Color::BLUE );
    world.GetCapturedObjects().Set( 400, MP2::OBJ_WINDMILL, Color::RED );

    // Both outputs start with leftovers, 5 gold and a count of 9, to show that the call overwrites
    // them and does not add to them.
    Funds funds( Resource::GOLD, 5 );
    uint32_t count = 9;
    world.GetCapturedObjects().tributeCapturedObjects( Color::RED, MP2::OBJ_WINDMILL, funds, count );
    EXPECT_EQ( count, 1u ) << "only the red windmill inside the map";
    EXPECT_EQ( funds.gold, 0 );
}
