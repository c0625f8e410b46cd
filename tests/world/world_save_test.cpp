/*
 * Checks that the world's save record survives being written and read back, loads from older
 * format versions, and is refused without side effects when it is damaged or contradicts itself.
 * The tests share the one global world: makeSavedWorld fills it, kit::worldRecordBytes writes it
 * out and loadSavedWorld reads bytes into it. savedWorldRecord describes the same world in the
 * kit's own layout, so that a test can spoil one field and turn the result into bytes. Part of
 * that description is copied from the live world, so makeSavedWorld has to run first.
 */
#include "world.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "game.h"
#include "kit_block.h"
#include "kit_files.h"
#include "kit_world.h"
#include "kit_world_records.h"
#include "maps.h"
#include "maps_actions.h"
#include "maps_objects.h"
#include "monster.h"
#include "mp2_records.h"
#include "serialize.h"
#include "zzlib.h"

namespace {
    // Gives 64 tiles with the indexes 0 to 63, so savedSide * savedSide is the first index past
    // the map and x = 8 the first column past it.
    constexpr int32_t savedSide = 8;
    // Two Stone Liths of one group, a mine, a hero and a sign of the saved test world.
    constexpr int32_t savedLithsA = 10;
    constexpr int32_t savedLithsB = 50;
    constexpr int32_t savedMine = 20;
    constexpr int32_t savedHeroTile = 27;
    constexpr int savedHeroId = 3;
    constexpr int32_t savedSignTile = 44;
    constexpr uint32_t savedSignUid = 150;
    // The mine's second sprite carries the largest id of the tiles.
    constexpr uint32_t savedMineUid = 7;
    // Comes to 107. It has to follow the uid + 100 in placeSavedObject, which gives the second
    // sprites of the liths 105 and 106 and that of the mine 107.
    constexpr uint32_t savedAddonUid = savedMineUid + 100;
    // The tile actions of the mine: a message and a gift, the gift carrying the largest id.
    constexpr uint32_t savedActionUid = 160;

    // Replaces the whole tile through Init, so it has to run before a hero or other contents are
    // put on the same tile.
    void placeSavedObject( const int32_t index, const MP2::MapObjectType object, const uint8_t spriteIndex, const uint32_t uid )
    {
        MP2::mp2tile_t record = kit::objectRecord( object, spriteIndex, uid );
        // A second sprite of another object: it lies in the tile's addons.
        record.level2Tileset = 0x40;
        record.level2Index = spriteIndex;
        record.level2Uid = uid + 100;
        world.GetTiles( index ).Init( index, record );
    }

    // Reads the bytes as a saved world of that version; true when the read did not fail
    // and used every byte.
    bool loadSavedWorld( const std::vector<uint8_t> & bytes, const uint16_t version = Game::SAVE_FORMAT_VERSION )
    {
        // The version is a global that the reading code consults, so it is set before the first
        // byte is read and put back afterwards; otherwise a later load in the same test would read
        // with an old layout.
        Game::SetLoadVersion( version );
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        stream >> world;
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        // Leftover bytes count as a failure too: a reader that stops early has misjudged the
        // length of some section even if no single read failed.
        return !stream.fail() && stream.sizeg() == 0;
    }

    // The uid and the centre are parameters so that the refusal cases can build a sign that lies
    // off the map or is filed under a different key.
    std::unique_ptr<MapSign> savedSign( const uint32_t uid, const norvane::Point & point )
    {
        auto sign = std::make_unique<MapSign>();
        sign->SetUID( uid );
        sign->SetCenter( point );
        sign->message = "Turn back";
        return sign;
    }

    // Runs the program's own writer for one part of the record. The byte order has to match the
    // big-endian streams used for loading, or the pieces would not fit into a whole record.
    template <class Record>
    std::vector<uint8_t> savedSectionBytes( const Record & record )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << record;
        return stream.getRaw();
    }

    // Joins the tile records in the given order without a count in front. Each record carries its
    // own index, so passing { 1, 0, ... } gives tiles that are stored out of place.
    std::vector<uint8_t> savedTileBytes( const std::vector<int32_t> & order )
    {
        std::vector<uint8_t> bytes;
        for ( const int32_t index : order ) {
            const std::vector<uint8_t> tile = savedSectionBytes( world.GetTiles( index ) );
            bytes.insert( bytes.end(), tile.begin(), tile.end() );
        }
        return bytes;
    }

    // The indexes of the tiles before `end` (every tile by default), in order.
    std::vector<int32_t> savedTileOrder( const int32_t end = -1 )
    {
        // Zero is a real limit and gives an empty list; only a negative end means the whole map.
        // Callers use the list before a tile to measure its byte offset: an end of 27 yields tiles
        // 0 to 26.
        std::vector<int32_t> order;
        for ( int32_t index = 0; index < ( end < 0 ? world.getSize() : end ); ++index ) {
            order.push_back( index );
        }
        return order;
    }

    // The message comes first with id 159 and the gift second with id 160.
    // ARepeatedIndexKeepsTheFirstRecord relies on that order when it looks at the front of the
    // list.
    ListActions savedActions( const std::string & message )
    {
        ListActions list;
        auto greeting = std::make_unique<ActionMessage>();
        greeting->SetUID( savedActionUid - 1 );
        greeting->message = message;
        list.push_back( std::move( greeting ) );
        auto gift = std::make_unique<ActionResources>();
        gift->SetUID( savedActionUid );
        gift->resources.gold = 250;
        list.push_back( std::move( gift ) );
        return list;
    }

    // Gives one entry of the tile action section: the tile index, then its list. The number of
    // entries is not part of it, so whoever appends entries has to set actionListCount to match.
    std::vector<uint8_t> savedActionListBytes( const int32_t index, const ListActions & list )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << index << list;
        return stream.getRaw();
    }

    // The blue kingdom with its hero and its hire slots; the other slots are unused.
    std::vector<kit::KingdomRecord> savedKingdoms()
    {
        // Seven slots, the same number that setSavedKingdoms passes to the kit as the count. Slots
        // 1 to 6 keep their default values.
        std::vector<kit::KingdomRecord> slots( 7 );
        slots[0].color = Color::BLUE;
        slots[0].funds = { 10, 2, 10, 2, 2, 2, 5000 };
        slots[0].heroes = { savedHeroId };
        slots[0].recruit1.id = 5;
        slots[0].recruit2.id = 6;
        slots[0].visits = { { savedMine, MP2::OBJ_MINES } };
        return slots;
    }

    // Feeds the kit's bytes through the program's reader instead of setting fields one by one. The
    // live kingdoms and the ones in savedWorldRecord then come from the same slots and can be
    // compared byte for byte.
    void setSavedKingdoms( const std::vector<kit::KingdomRecord> & slots )
    {
        const std::vector<uint8_t> bytes = kit::kingdomsRecord( 7, slots, Game::SAVE_FORMAT_VERSION );
        StreamBuf kingdoms( bytes );
        kingdoms.setbigendian( true );
        kingdoms >> world.GetKingdoms();
        EXPECT_FALSE( kingdoms.fail() );
    }

    // An 8 x 8 world holding something of every field of the record.
    void makeSavedWorld()
    {
        // Builds a fresh world first, because everything below changes tiles, heroes and lists of
        // the world that is current at that moment.
        kit::WorldBuilder( savedSide, savedSide ).build();
        // Both liths get sprite index 3. The teleport tests expect the two to lead to each other,
        // so the sprites have to stay alike.
        placeSavedObject( savedLithsA, MP2::OBJ_STONE_LITHS, 3, 5 );
        placeSavedObject( savedLithsB, MP2::OBJ_STONE_LITHS, 3, 6 );
        placeSavedObject( savedMine, MP2::OBJ_MINES, 4, savedMineUid );

        // The hero's centre and the tile's reference to him state the same fact twice. Both have
        // to be set: the loader refuses a record in which a player's hero and his tile disagree.
        Heroes * hero = world.GetHeroes( savedHeroId );
        hero->SetCenter( Maps::GetPoint( savedHeroTile ) );
        hero->SetColor( Color::BLUE );
        world.GetTiles( savedHeroTile ).SetHeroes( hero );
        setSavedKingdoms( savedKingdoms() );

        world.GetCapturedObjects().Set( savedMine, MP2::OBJ_MINES, Color::BLUE );
        world.GetCapturedObject( savedMine ).GetTroop().Set( Monster( Monster::PEASANT ), 12 );
        // The second rumour is empty on purpose, to show that a string of length zero keeps its
        // place in the list and is not dropped.
        world.GetRumorsList() = { "The dragon sleeps", "" };
        EventDate event;
        event.resource.gold = 500;
        event.first = 3;
        event.subsequent = 7;
        event.colors = Color::BLUE | Color::RED;
        event.computer = true;
        event.message = "Taxes";
        event.title = "Tribute";
        world.AddEventDate( event );
        // The three numbers agree with each other: with weeks of 7 days and months of 28, day 9
        // falls in week 2 of month 1.
        world.SetCalendar( 9, 2, 1 );
        world.SetHeroIdAsWinCondition( savedHeroId );
        world.SetMapSeed( 123456789 );
        world.GetMapObjects().add( savedSign( savedSignUid, Maps::GetPoint( savedSignTile ) ) );
        world.GetMapActions()[savedMine] = savedActions( "Halt" );
    }

    // The saved test world in the kit's own layout.
    kit::WorldRecord savedWorldRecord()
    {
        // Tiles, hero pool, castles and map objects are taken from the program's own writer, while
        // the remaining sections are spelled out by hand. Comparing the whole with a real save
        // therefore tests the hand-written sections and the order of all of them. Values changed
        // in makeSavedWorld have to be changed here as well.
        kit::WorldRecord record;
        record.width = savedSide;
        record.height = savedSide;
        record.tiles = savedTileBytes( savedTileOrder() );
        record.heroPool = savedSectionBytes( world.GetAllHeroes() );
        record.castles = savedSectionBytes( world.GetAllCastles() );
        record.kingdoms = savedKingdoms();
        record.rumors = { "The dragon sleeps", "" };
        kit::EventDateRecord event;
        // The last of the funds is the gold, matching event.resource.gold = 500 in makeSavedWorld.
        event.funds[6] = 500;
        event.computer = true;
        event.first = 3;
        event.subsequent = 7;
        event.colors = Color::BLUE | Color::RED;
        event.message = "Taxes";
        event.title = "Tribute";
        record.events = { event };
        record.captured = { { savedMine, MP2::OBJ_MINES, Color::BLUE, Monster::PEASANT, 12, 1 } };
        record.day = 9;
        record.week = 2;
        record.month = 1;
        // Used for the older layouts that still hold week records. Loading them must leave no
        // trace, since a world read from such a version is expected to write the same bytes as one
        // read from the current version.
        record.oldWeeks = { { { 1, 0 }, { 25, Monster::PEASANT } } };
        record.winHero = savedHeroId;
        record.actionListCount = 1;
        record.actionLists = savedActionListBytes( savedMine, savedActions( "Halt" ) );
        record.mapObjectCount = 1;
        // The first four bytes are the number of objects. They are skipped when copying, because
        // mapObjectCount already supplies that number and it would otherwise appear twice.
        const std::vector<uint8_t> objects = savedSectionBytes( world.GetMapObjects() );
        // The table's own count is left out: the record states it.
        record.mapObjects.assign( objects.begin() + 4, objects.end() );
        record.mapSeed = 123456789;
        return record;
    }

    // Gives each test a freshly filled world and clears the shared state afterwards.
    class WorldSaveTest : public ::testing::Test
    {
    protected:
        void SetUp() override { makeSavedWorld(); }
        // The world and the load version are globals that outlive the test. Clearing them in the
        // destructor also covers a test that an ASSERT has ended early.
        ~WorldSaveTest() override
        {
            world.Reset();
            Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        }

        // A refused record leaves the game in play as it was.
        static void expectWorldInPlay( const std::vector<uint8_t> & before )
        {
            // Compares everything the record stores in one step. What the record does not hold,
            // such as teleport groups or the address of a hero, has to be checked by the caller.
            EXPECT_EQ( kit::worldRecordBytes(), before );
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        }

        // Looks at the sizes and lists of a world after Reset. A refused load over an empty world
        // has to leave all of them untouched, with no half-read tiles or rumours left behind.
        static void expectEmptyConsistentWorld()
        {
            EXPECT_EQ( world.w(), 0 );
            EXPECT_EQ( world.h(), 0 );
            EXPECT_EQ( world.getSize(), 0 );
            EXPECT_TRUE( world.GetRumorsList().empty() );
            EXPECT_TRUE( world.GetEventsDate().empty() );
            EXPECT_EQ( world.GetCapturedObjects().size(), 0u );
            EXPECT_EQ( world.GetMapObjects().size(), 0u );
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        }
    };
} // namespace

TEST_F( WorldSaveTest, RoundTripGivesTheSameBytesAndTheSameWorld )
{
    const std::vector<uint8_t> saved = kit::worldRecordBytes();

    // Swaps in a 3 x 3 map, so that the values checked below come from the bytes and are not
    // simply left over from SetUp.
    world.NewMaps( 3, 3 );
    ASSERT_TRUE( loadSavedWorld( saved ) );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
    // Equal bytes alone could hide a field that is neither written nor read, so the checks that
    // follow ask the world for its values directly.
    EXPECT_EQ( kit::worldRecordBytes(), saved );

    EXPECT_EQ( world.w(), savedSide );
    // The tile has to point at the very hero of the pool, not at a copy or at a hero of the
    // replaced world.
    EXPECT_EQ( world.GetTiles( savedHeroTile ).GetHeroes(), world.GetHeroes( savedHeroId ) );
    EXPECT_EQ( world.ColorCapturedObject( savedMine ), Color::BLUE );
    EXPECT_EQ( world.GetCapturedObject( savedMine ).GetTroop().GetCount(), 12u );
    EXPECT_EQ( world.GetRumorsList(), ( std::vector<std::string>{ "The dragon sleeps", "" } ) );
    ASSERT_EQ( world.GetEventsDate().size(), 1u );
    EXPECT_EQ( world.GetEventsDate().front().title, "Tribute" );
    EXPECT_TRUE( world.GetEventsDate().front().computer );
    EXPECT_EQ( world.CountDay(), 9u );
    EXPECT_EQ( world.GetHeroIdAsWinCondition(), savedHeroId );
    EXPECT_EQ( world.GetMapSeed(), 123456789u );
    const MapSign * sign = asMapSign( world.GetMapObject( savedSignUid ) );
    ASSERT_NE( sign, nullptr );
    EXPECT_EQ( sign->message, "Turn back" );
}

TEST_F( WorldSaveTest, EveryFormatVersionLoadsToTheSameWorld )
{
    // Both descriptions are taken before the loop, since the loop replaces the world they are made
    // from.
    const std::vector<uint8_t> saved = kit::worldRecordBytes();
    const kit::WorldRecord record = savedWorldRecord();

    // The kit and the program agree on the current layout.
    EXPECT_EQ( kit::worldRecord( record, Game::SAVE_FORMAT_VERSION ), saved );
    // The two week records are the only difference between 9801 and 9802.
    EXPECT_EQ( kit::worldRecord( record, 9801 ).size(), kit::worldRecord( record, 9802 ).size() + 16 );

    // The braced list needs elements of a single type for the loop to compile, hence the cast of
    // the last one to int beside the plain numbers.
    for ( const uint16_t version : { 9700, 9800, 9801, 9802, static_cast<int>( Game::SAVE_FORMAT_VERSION ) } ) {
        SCOPED_TRACE( version );
        world.NewMaps( 3, 3 );
        ASSERT_TRUE( loadSavedWorld( kit::worldRecord( record, version ), version ) );
        EXPECT_TRUE( kit::checkWorldInvariants().empty() );
        // The world is written in the current format whatever version it was read from, so one
        // expected byte string serves for all versions.
        EXPECT_EQ( kit::worldRecordBytes(), saved );
    }
}

TEST_F( WorldSaveTest, AnEmptyWorldWritesFiveZeroCounts )
{
    world.NewMaps( 2, 2 );
    world.SetMapSeed( 7 );
    // Seven default slots replace the kingdoms of the live world, so that they match the kit
    // record below, whose kingdoms are left at their defaults.
    setSavedKingdoms( std::vector<kit::KingdomRecord>( 7 ) );
    const std::vector<uint8_t> saved = kit::worldRecordBytes();

    // Fields that are not set here stay at the kit's defaults. The tiles, heroes and castles still
    // have to be copied, as an empty world stores those sections too.
    kit::WorldRecord record;
    record.width = 2;
    record.height = 2;
    record.tiles = savedTileBytes( savedTileOrder() );
    record.heroPool = savedSectionBytes( world.GetAllHeroes() );
    record.castles = savedSectionBytes( world.GetAllCastles() );
    record.mapSeed = 7;
    // Rumours, dated events, captured objects, tile action lists and map objects: 0 each.
    EXPECT_EQ( kit::worldRecord( record, Game::SAVE_FORMAT_VERSION ), saved );

    ASSERT_TRUE( loadSavedWorld( saved ) );
    EXPECT_EQ( kit::worldRecordBytes(), saved );
}

TEST_F( WorldSaveTest, StoneLithsAndRegionsWorkRightAfterALoad )
{
    const std::vector<uint8_t> saved = kit::worldRecordBytes();

    // The groups and regions of a map of open water without liths.
    world.NewMaps( savedSide, savedSide );
    // Fills the teleport groups and regions with the results for another map. If a load did not
    // compute them again, the checks below would see these stale results.
    world.ComputeTeleportGroups();
    world.ComputeStaticAnalysis();
    ASSERT_TRUE( loadSavedWorld( saved ) );
    // The end points leave out the lith that is entered, so tile 10 leads to 50 alone and tile 50
    // to 10 alone.
    EXPECT_EQ( world.GetTeleportEndPoints( savedLithsA ), MapsIndexes{ savedLithsB } );
    EXPECT_EQ( world.GetTeleportEndPoints( savedLithsB ), MapsIndexes{ savedLithsA } );
    // The land around the hero is a region of its own again, past the three reserved ids.
    EXPECT_GE( world.GetTiles( savedHeroTile + 1 ).GetRegion(), 3u );
}

TEST_F( WorldSaveTest, TheWeekTypeSurvivesALoad )
{
    // Day 36 is in week 6 and month 2: five full weeks make 35 days and one full month 28. The
    // loaded world has to give the week type of this date and map.
    world.SetCalendar( 36, 6, 2 );
    const Week before = world.GetWeekType();
    const std::vector<uint8_t> saved = kit::worldRecordBytes();

    // Another week of another map fills the cache of week types.
    world.NewMaps( savedSide, savedSide );
    world.SetCalendar( 8, 2, 1 );
    // Called for its side effect; the result is not needed.
    world.GetWeekType();

    // The week type is computed, so a correct calendar is not enough: a cached answer for day 8 of
    // the other map would show up in the two comparisons below.
    ASSERT_TRUE( loadSavedWorld( saved ) );
    EXPECT_EQ( world.GetWeekType().GetType(), before.GetType() );
    EXPECT_EQ( world.GetWeekType().GetMonster(), before.GetMonster() );
}

TEST_F( WorldSaveTest, ARepeatedIndexKeepsTheFirstRecord )
{
    kit::WorldRecord record = savedWorldRecord();
    // Differs from the first record in object, colour and guards but has the same tile index, so
    // the checks can tell which of the two was kept.
    record.captured.push_back( { savedMine, MP2::OBJ_SAWMILL, Color::RED, Monster::GOBLIN, 3, 5 } );
    const std::vector<uint8_t> second = savedActionListBytes( savedMine, savedActions( "Go away" ) );
    record.actionLists.insert( record.actionLists.end(), second.begin(), second.end() );
    // The count has to grow along with the bytes. With 1 the reader would take the second list for
    // the start of the next section.
    record.actionListCount = 2;

    ASSERT_TRUE( loadSavedWorld( kit::worldRecord( record, Game::SAVE_FORMAT_VERSION ) ) );
    EXPECT_EQ( world.GetCapturedObjects().size(), 1u );
    EXPECT_EQ( world.ColorCapturedObject( savedMine ), Color::BLUE );
    EXPECT_EQ( world.GetCapturedObject( savedMine ).objCol.objectType, MP2::OBJ_MINES );

    EXPECT_EQ( world.GetMapActions().size(), 1u );
    const ListActions * list = world.GetListActions( savedMine );
    ASSERT_NE( list, nullptr );
    ASSERT_EQ( list->size(), 2u );
    // The lists differ in the text of their first action: "Halt" belongs to the first record and
    // "Go away" to the second. The cast gives null if the front is not a message.
    const auto * greeting = dynamic_cast<const ActionMessage *>( list->begin()->get() );
    ASSERT_NE( greeting, nullptr );
    EXPECT_EQ( greeting->message, "Halt" );
    // A tile without actions gives null, which shows that the second list was not stored under a
    // neighbouring index.
    EXPECT_EQ( world.GetListActions( savedMine + 1 ), nullptr );
}

TEST_F( WorldSaveTest, TheUidCounterGoesOnPastTheLargestSpriteIdOfTheLoadedWorld )
{
    // The sign's key and the gift's id are larger than any sprite's, yet they count for
    // nothing: the counter follows the sprites alone, as it does after a map loads. A
    // counter below the largest sprite id is raised to it; one above it, as in the program
    // that saved the game, goes on from where it is.
    static_assert( savedActionUid > savedAddonUid && savedSignUid > savedAddonUid );
    // The first case keeps the world as it is. The second removes the actions and the sign, and
    // the expected counter stays the same, so those ids have no influence.
    const std::vector<std::function<void()>> cases = {
        [] {},
        [] {
            world.GetMapActions().clear();
            world.GetMapObjects().clear();
        },
    };
    for ( size_t i = 0; i < cases.size(); ++i ) {
        SCOPED_TRACE( i );
        cases[i]();
        // Has to be written after the case has changed the world, or the second case would test
        // the same bytes as the first.
        const std::vector<uint8_t> saved = kit::worldRecordBytes();
        for ( const uint32_t before : { 0u, 3u, savedAddonUid, 5000u } ) {
            GameStatic::uniq = before;
            ASSERT_TRUE( loadSavedWorld( saved ) );
            // The starting values 0, 3 and 107 all end at 107, while 5000 stays 5000.
            EXPECT_EQ( GameStatic::uniq, std::max( before, savedAddonUid ) ) << before;
        }
        GameStatic::uniq = 3;
        ASSERT_TRUE( loadSavedWorld( saved ) );
        // GetUniq hands out the number after the counter. From the raised 107 the next id is 108,
        // which no sprite of the loaded world carries.
        EXPECT_EQ( world.GetUniq(), savedAddonUid + 1 );

        // A refused record leaves the counter alone.
        GameStatic::uniq = 4;
        // Drops the last byte, so nearly the whole record is readable before the load fails. A
        // counter raised while reading the tiles would be caught here.
        EXPECT_FALSE( loadSavedWorld( std::vector<uint8_t>( saved.begin(), saved.end() - 1 ) ) );
        EXPECT_EQ( GameStatic::uniq, 4u );
        // Restores what a case has cleared, so that the next one starts from the full world.
        makeSavedWorld();
    }
}

TEST_F( WorldSaveTest, ARecordThatContradictsItselfIsRefusedLeavingTheGameInPlay )
{
    const kit::WorldRecord sound = savedWorldRecord();
    // Moves the hero to the corner just long enough to write the pool, then puts him back. The
    // tiles still name him on tile 27, while these bytes place him at (0, 0).
    const std::vector<uint8_t> poolElsewhere = [] {
        const norvane::Point real = world.GetHeroes( savedHeroId )->GetCenter();
        world.GetHeroes( savedHeroId )->SetCenter( norvane::Point( 0, 0 ) );
        std::vector<uint8_t> bytes = savedSectionBytes( world.GetAllHeroes() );
        world.GetHeroes( savedHeroId )->SetCenter( real );
        return bytes;
    }();
    // The tile records with one tile changed; no change alters the length of a record.
    const auto tilesWithChanged = []( const int32_t index, const std::function<void( Maps::Tiles & )> & change ) {
        // Works on a copy of the tile and patches its bytes into the full list. The offset is the
        // length of all the tiles before it, and the new record fits exactly over the old one.
        Maps::Tiles tile = world.GetTiles( index );
        change( tile );
        std::vector<uint8_t> bytes = savedTileBytes( savedTileOrder() );
        const std::vector<uint8_t> changed = savedSectionBytes( tile );
        const std::vector<uint8_t> before = savedTileBytes( savedTileOrder( index ) );
        std::copy( changed.begin(), changed.end(), bytes.begin() + static_cast<std::ptrdiff_t>( before.size() ) );
        return bytes;
    };
    // The hero pool keeps placing the hero on tile 27, so this tile contradicts the pool from the
    // opposite side to poolElsewhere.
    const std::vector<uint8_t> tilesWithoutHero =
        tilesWithChanged( savedHeroTile, []( Maps::Tiles & tile ) { tile.SetHeroes( nullptr ); } );
    // The hero byte still names the hero, but the object says nobody stands there.
    const std::vector<uint8_t> heroByteWithoutHeroObject =
        tilesWithChanged( savedHeroTile, []( Maps::Tiles & tile ) { tile.SetObject( MP2::OBJ_NONE ); } );
    // Tile 28 has no hero byte to go with its object, and the pool places nobody there.
    const std::vector<uint8_t> heroObjectNamingNobody =
        tilesWithChanged( savedHeroTile + 1, []( Maps::Tiles & tile ) { tile.SetObject( MP2::OBJ_HEROES ); } );
    // x = 8 lies one past the last column, 7. The leading count is cut off because the kit record
    // supplies its own.
    const std::vector<uint8_t> signOffTheMap = [] {
        MapObjects objects;
        objects.add( savedSign( savedSignUid, norvane::Point( savedSide, 0 ) ) );
        const std::vector<uint8_t> bytes = savedSectionBytes( objects );
        return std::vector<uint8_t>( bytes.begin() + 4, bytes.end() );
    }();
    const std::vector<uint8_t> signUnderAnotherUid = [] {
        MapObjects objects;
        objects.add( savedSign( savedSignUid, Maps::GetPoint( savedSignTile ) ) );
        // With the count removed, bytes 0 to 3 are the entry's key in big-endian order, so byte 3
        // is its low byte. The key changes from 150 to 151, while the sign inside still says 150.
        std::vector<uint8_t> bytes = savedSectionBytes( objects );
        bytes.erase( bytes.begin(), bytes.begin() + 4 );
        // The entry's uid comes first; the record's own uid stays.
        bytes[3] = static_cast<uint8_t>( savedSignUid + 1 );
        return bytes;
    }();

    // Each entry spoils one aspect of an otherwise sound record. The count fields can be set apart
    // from the lists they describe, so a record can claim far more entries than its bytes hold.
    const std::vector<std::pair<const char *, std::function<void( kit::WorldRecord & )>>> cases = {
        { "width 0", []( kit::WorldRecord & r ) { r.width = 0; } },
        { "height 145", []( kit::WorldRecord & r ) { r.height = 145; } },
        { "one tile too few", []( kit::WorldRecord & r ) { r.tileCount = savedSide * savedSide - 1; } },
        { "tiles out of place",
          []( kit::WorldRecord & r ) {
              // Tile 1 now comes first and tile 0 second. The number of tiles and the total length
              // are right, so only the index inside the tile records gives the swap away.
              std::vector<int32_t> order = savedTileOrder();
              std::swap( order[0], order[1] );
              r.tiles = savedTileBytes( order );
          } },
        { "a tile names a hero standing elsewhere", [&poolElsewhere]( kit::WorldRecord & r ) { r.heroPool = poolElsewhere; } },
        { "a player's hero on a tile that does not name it", [&tilesWithoutHero]( kit::WorldRecord & r ) { r.tiles = tilesWithoutHero; } },
        { "a player's hero on a tile that names it without holding a hero",
          [&heroByteWithoutHeroObject]( kit::WorldRecord & r ) { r.tiles = heroByteWithoutHeroObject; } },
        { "a hero tile that names no hero", [&heroObjectNamingNobody]( kit::WorldRecord & r ) { r.tiles = heroObjectNamingNobody; } },
        { "captured object past the map", []( kit::WorldRecord & r ) { r.captured[0].index = savedSide * savedSide; } },
        { "captured object before the map", []( kit::WorldRecord & r ) { r.captured[0].index = -1; } },
        { "map object off the map", [&signOffTheMap]( kit::WorldRecord & r ) { r.mapObjects = signOffTheMap; } },
        { "map object under another uid", [&signUnderAnotherUid]( kit::WorldRecord & r ) { r.mapObjects = signUnderAnotherUid; } },
        { "rumours beyond the bytes", []( kit::WorldRecord & r ) { r.rumorCount = 0xFFFFFFFF; } },
        { "dated events beyond the bytes", []( kit::WorldRecord & r ) { r.eventCount = 100000; } },
        { "captured objects beyond the bytes", []( kit::WorldRecord & r ) { r.capturedCount = 0x10000000; } },
        { "tile action lists beyond the bytes", []( kit::WorldRecord & r ) { r.actionListCount = 0xFFFFFFFF; } },
        { "tile actions past the map",
          []( kit::WorldRecord & r ) { r.actionLists = savedActionListBytes( savedSide * savedSide, savedActions( "" ) ); } },
        { "win hero 73", []( kit::WorldRecord & r ) { r.winHero = 73; } },
        { "loss hero -1", []( kit::WorldRecord & r ) { r.lossHero = -1; } },
    };

    // Loads the unspoiled record first. Without this check every case below could pass because of
    // a mistake in the kit's record.
    ASSERT_TRUE( loadSavedWorld( kit::worldRecord( sound, Game::SAVE_FORMAT_VERSION ) ) );
    for ( const auto & [name, spoil] : cases ) {
        SCOPED_TRACE( name );
        makeSavedWorld();
        // Computes the groups for the liths that makeSavedWorld has just placed. They are not part
        // of the record, so the end point check after the refusal is what shows that they
        // survived.
        world.ComputeTeleportGroups();
        const std::vector<uint8_t> before = kit::worldRecordBytes();
        const Heroes * heroBefore = world.GetHeroes( savedHeroId );
        // Made anew in every round from the world just rebuilt, so the damage of one case does not
        // carry over to the next.
        kit::WorldRecord record = savedWorldRecord();
        spoil( record );
        EXPECT_FALSE( loadSavedWorld( kit::worldRecord( record, Game::SAVE_FORMAT_VERSION ) ) );
        expectWorldInPlay( before );
        // Pointers into the game in play stay good, and its teleports still lead on.
        EXPECT_EQ( world.GetHeroes( savedHeroId ), heroBefore );
        // The tile must still lead to the same hero object. Equal bytes would not show this, as
        // they hold no addresses.
        EXPECT_EQ( world.GetTiles( savedHeroTile ).GetHeroes(), heroBefore );
        EXPECT_EQ( world.GetTeleportEndPoints( savedLithsA ), MapsIndexes{ savedLithsB } );
    }
}

TEST_F( WorldSaveTest, AnUltimateArtifactOffTheMapIsRefusedWithAnErrorLine )
{
    constexpr int32_t tiles = savedSide * savedSide;
    struct Case
    {
        int32_t tileIndex;
        bool loads;
    };
    // Covers both edges of the valid range, -1 to 63, the first value beyond each edge, and the
    // extremes of the type.
    const Case cases[] = {
        // None buried.
        { -1, true },
        { 0, true },
        { tiles - 1, true },
        { tiles, false },
        { -2, false },
        { std::numeric_limits<int32_t>::max(), false },
        { std::numeric_limits<int32_t>::min(), false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.tileIndex );
        makeSavedWorld();
        // The world in play has the crown on tile 5, while the record brings the staff. The
        // artifact found afterwards tells whether the record took effect.
        world.GetUltimateArtifact().Set( 5, Artifact( Artifact::ULTIMATE_CROWN ) );
        const std::vector<uint8_t> before = kit::worldRecordBytes();
        kit::WorldRecord record = savedWorldRecord();
        record.ultimate.artifact.id = Artifact::ULTIMATE_STAFF;
        record.ultimate.tileIndex = c.tileIndex;

        // The capture encloses the load alone, so the lines counted below are not mixed with
        // output from building the world.
        testing::internal::CaptureStderr();
        const bool loaded = loadSavedWorld( kit::worldRecord( record, Game::SAVE_FORMAT_VERSION ) );
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_EQ( loaded, c.loads );
        if ( c.loads ) {
            EXPECT_EQ( log.find( "[ERROR]" ), std::string::npos ) << log;
            EXPECT_EQ( world.GetUltimateArtifact().getTileIndex(), c.tileIndex );
            EXPECT_EQ( world.GetUltimateArtifact().GetArtifact().GetID(), Artifact::ULTIMATE_STAFF );
            continue;
        }
        // One line break means one message. An error reported at several levels of the reading
        // code would fail here.
        EXPECT_EQ( std::count( log.begin(), log.end(), '\n' ), 1 ) << log;
        EXPECT_NE( log.find( "[ERROR]" ), std::string::npos ) << log;
        EXPECT_NE( log.find( "ultimate artifact lies at " + std::to_string( c.tileIndex ) ), std::string::npos ) << log;
        expectWorldInPlay( before );
        EXPECT_TRUE( world.GetUltimateArtifact().isPosition( 5 ) );
        EXPECT_EQ( world.GetUltimateArtifact().GetArtifact().GetID(), Artifact::ULTIMATE_CROWN );
    }
}

TEST_F( WorldSaveTest, DamagedBlockFilesAreRefusedLeavingTheWorldAsItWas )
{
    const std::vector<uint8_t> saved = kit::worldRecordBytes();
    const kit::TempDir folder;
    const std::string path = folder.path() + "/world.sav";

    // Separates the two layers that can reject a file: the block around the data, and the world
    // record inside it. The first loop below demands a refusal by the second layer.
    enum class Outcome
    {
        blockRefused,
        recordRefused,
        loaded
    };
    // Writes the bytes to disk and loads them by way of a file, as a block. Unlike loadSavedWorld,
    // it does not ask whether bytes are left over after the world.
    const auto loadBlockFile = [&path]( const std::vector<uint8_t> & file ) {
        kit::writeFile( path, file );
        ZStreamFile block;
        block.setbigendian( true );
        if ( !block.read( path ) ) {
            return Outcome::blockRefused;
        }
        block >> world;
        return block.fail() ? Outcome::recordRefused : Outcome::loaded;
    };

    // Records cut short inside sound blocks: lengths spread over the record, and every
    // length near its end. Read over an empty world, which stays empty, and over a game
    // in play, which stays as it was.
    for ( size_t length = 1; length < saved.size(); length += ( length + 40 < saved.size() ? 97 : 1 ) ) {
        // The step is 97 until fewer than 41 bytes remain, then 1. For a record of 500 bytes the
        // lengths are 1, 98, 195, 292, 389, 486, 487 and so on up to 499.
        SCOPED_TRACE( length );
        const std::vector<uint8_t> cut( saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>( length ) );
        // Starts from an empty world, where any part of the cut record that was taken over would
        // be visible at once.
        world.Reset();
        EXPECT_EQ( loadBlockFile( kit::blockBytes( cut ) ), Outcome::recordRefused );
        expectEmptyConsistentWorld();

        // Repeats the load over a full world, which catches a reader that clears the old world
        // before it knows that the new one is complete.
        makeSavedWorld();
        const std::vector<uint8_t> before = kit::worldRecordBytes();
        EXPECT_EQ( loadBlockFile( kit::blockBytes( cut ) ), Outcome::recordRefused );
        expectWorldInPlay( before );
    }

    // Blocks cut short, and blocks with a flipped byte in their header or their data: the
    // block or the record is refused, or what was read holds together.
    const std::vector<uint8_t> block = kit::blockBytes( saved );
    // Collects all damaged files first, so that one loop can put them through the same checks; the
    // trace number is the position in this list.
    std::vector<std::vector<uint8_t>> corpus;
    for ( const size_t cut : { size_t( 3 ), size_t( 12 ), size_t( 20 ), block.size() / 2, block.size() - 1 } ) {
        corpus.emplace_back( block.begin(), block.begin() + static_cast<std::ptrdiff_t>( cut ) );
    }
    for ( size_t position = 0; position < block.size(); position += 19 ) {
        std::vector<uint8_t> flipped = block;
        // XOR with a value other than zero changes the byte whatever it was, so none of these
        // files equals the sound block.
        flipped[position] ^= 0x5A;
        corpus.push_back( flipped );
    }
    for ( size_t i = 0; i < corpus.size(); ++i ) {
        SCOPED_TRACE( i );
        makeSavedWorld();
        const std::vector<uint8_t> before = kit::worldRecordBytes();
        // Both kinds of refusal have the same duty towards the world in play. A file that loads
        // may hold other values than the saved world, so its bytes are not compared; only the
        // invariants have to hold.
        switch ( loadBlockFile( corpus[i] ) ) {
            case Outcome::blockRefused:
            case Outcome::recordRefused:
                expectWorldInPlay( before );
                break;
            case Outcome::loaded:
                EXPECT_TRUE( kit::checkWorldInvariants().empty() );
                break;
        }
    }

    // A sound block loads.
    makeSavedWorld();
    // The undamaged block has to load through the same helper. If the helper itself were broken,
    // the refusals above would prove nothing.
    ASSERT_EQ( loadBlockFile( block ), Outcome::loaded );
    EXPECT_EQ( kit::worldRecordBytes(), saved );
}

TEST_F( WorldSaveTest, RecordFlipsInCheckedFieldsAreRefused )
{
    const std::vector<uint8_t> saved = kit::worldRecordBytes();
    // The width's high byte, the tile count's low byte, the first tile's index and the
    // hero byte of the hero's tile.
    const size_t firstTile = 8;
    // Tile records of this world can be measured by writing one. The start of the second tile, 8 +
    // tileSize, is derived from that.
    const size_t tileSize = savedTileBytes( { 0 } ).size();
    // The offset is the length of the 27 tiles in front of the hero's, added to the 8 bytes before
    // the first tile.
    const size_t heroTile = firstTile + savedTileBytes( savedTileOrder( savedHeroTile ) ).size();
    // The hero byte follows the index, sprite, passability, uid and seven bytes of object and contents.
    const size_t heroByte = heroTile + 4 + 2 + 2 + 4 + 7;
    // An index takes four big-endian bytes, so + 3 reaches its low byte. XOR with 0x21 turns index
    // 0 into 33, index 1 into 32 and the tile count 64 into 97.
    for ( const size_t position : { size_t( 0 ), size_t( 7 ), firstTile + 3, firstTile + tileSize + 3, heroByte } ) {
        SCOPED_TRACE( position );
        world.Reset();
        std::vector<uint8_t> flipped = saved;
        flipped[position] ^= 0x21;
        // False could also mean that bytes were left over after a successful read. The check for
        // an empty world rules that out.
        EXPECT_FALSE( loadSavedWorld( flipped ) );
        expectEmptyConsistentWorld();
    }
}

TEST_F( WorldSaveTest, ANewMapGetsItsPassabilityFromThePostLoadPass )
{
    // The builder is kept in a variable because the same map is built twice: once with passability
    // worked out by the kit's call, once without it for PostLoad to fill in.
    kit::WorldBuilder builder( 6, 6 );
    builder.object( 14, MP2::OBJ_MINES ).spriteByTileset( 14, 0x40, 4, 9 );
    builder.object( 8, MP2::OBJ_STONE_LITHS ).spriteByTileset( 8, 0x40, 2, 10 );
    builder.object( 27, MP2::OBJ_STONE_LITHS ).spriteByTileset( 27, 0x40, 2, 11 );
    builder.buildWithPassability();
    // Copies the values out of the world, since the second build replaces the tiles they come
    // from.
    std::vector<uint16_t> expected;
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        expected.push_back( world.GetTiles( index ).GetPassable() );
    }
    // The mine closes some sides of its tile: a pass that did nothing would show.
    ASSERT_NE( expected[14], world.GetTiles( 0 ).GetPassable() );

    // Starts over from the same objects and sprites, leaving the passability to the pass under
    // test.
    builder.build();
    world.PostLoad( true );
    for ( int32_t index = 0; index < world.getSize(); ++index ) {
        EXPECT_EQ( world.GetTiles( index ).GetPassable(), expected[static_cast<size_t>( index )] ) << index;
    }
    // The liths on tiles 8 and 27 share sprite index 2, so after the pass one has to lead to the
    // other.
    EXPECT_EQ( world.GetTeleportEndPoints( 8 ), MapsIndexes{ 27 } );
}
