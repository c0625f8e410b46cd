/*
 * Builds map files in memory, intact or damaged on purpose, loads them into the global world and
 * checks what the loader made of them. A kit::Mp2Map is filled, turned into bytes and given to
 * LoadMapMP2 directly or through a file in a temporary folder; the file route is used where the
 * error lines matter. The fixture sets up the players before a load, since towns and heroes take
 * colours and races from them. A refused map must leave an empty world, and an accepted one is
 * mostly compared by counts, tile indexes and the world invariants. Tile indexes are row * width +
 * column throughout.
 */
#include "world.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_mp2.h"
#include "kit_picture_checks.h"
#include "kit_program_script.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "players.h"
#include "race.h"
#include "settings.h"

namespace {
    // Blue and green players, both computer controlled, on a map header of the base
    // edition; everything is put back afterwards.
    class MapLoadFixture : public ::testing::Test
    {
    protected:
        MapLoadFixture()
        {
            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            conf.GetPlayers().Init( Color::BLUE | Color::GREEN );
            for ( const int color : { Color::BLUE, Color::GREEN } ) {
                Players::SetPlayerControl( color, CONTROL_AI );
                Players::SetPlayerInGame( color, true );
            }
            Players::SetPlayerRace( Color::BLUE, Race::KNIGHT );
            Players::SetPlayerRace( Color::GREEN, Race::WARLOCK );
            // This info stays at 36 x 36 even when a test loads a 108 x 108 map, so the size of
            // the loaded world has to come from the map's bytes and not from the settings.
            Maps::FileInfo info;
            info.width = 36;
            info.height = 36;
            conf.SetCurrentFileInfo( info );
        }

        ~MapLoadFixture() override
        {
            // The world is global and would otherwise carry the last loaded map into the next
            // test.
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
        }

        static bool load( const kit::Mp2Map & map )
        {
            // The bytes need a name of their own: the loader gets a bare pointer and a length, so
            // the vector must live until the call returns.
            const std::vector<uint8_t> bytes = map.bytes();
            return world.LoadMapMP2( bytes.data(), bytes.size() );
        }

        static bool load( const std::vector<uint8_t> & bytes ) { return world.LoadMapMP2( bytes.data(), bytes.size() ); }

        // The error lines written while the file at `path` loads.
        static std::vector<std::string> linesOfLoading( const std::string & path, bool & loaded )
        {
            // Only one stderr capture can be open at a time, so it spans just the load and is
            // closed by reading it; a second capture started in between would abort the test
            // program.
            testing::internal::CaptureStderr();
            loaded = world.LoadMapMP2( path );
            return kit::errorLinesSaid( testing::internal::GetCapturedStderr() );
        }

        // Checks the state a refusal must leave. The checks are not fatal, so a caller looping
        // over cases goes on to the next one.
        static void expectEmptyWorld()
        {
            EXPECT_EQ( world.w(), 0 );
            EXPECT_EQ( world.h(), 0 );
            EXPECT_EQ( world.getSize(), 0 );
            EXPECT_EQ( world.GetAllCastles().size(), 0u );
            EXPECT_EQ( world.GetCapturedObjects().size(), 0u );
            EXPECT_TRUE( kit::checkWorldInvariants().empty() );
        }

        // The order is the order in which the load made the towns, which some tests rely on. The
        // pointers belong to the world and are dead after the next load or reset.
        static std::vector<const Castle *> towns()
        {
            std::vector<const Castle *> result;
            for ( const auto & castle : world.GetAllCastles() ) {
                result.push_back( castle.get() );
            }
            return result;
        }

        // The rumours the map file gave: every new game appends ten of its own after them.
        static std::vector<std::string> mapRumours()
        {
            // The minimum keeps the end iterator inside the list when it is too short. With 4
            // rumours the expectation fails, all 4 are cut off and the result is empty, where
            // subtracting 10 would step before the beginning.
            const std::vector<std::string> & all = world.GetRumorsList();
            EXPECT_GE( all.size(), newGameRumours );
            return std::vector<std::string>( all.begin(),
                                             all.end() - static_cast<std::ptrdiff_t>( std::min( all.size(), newGameRumours ) ) );
        }

        static constexpr size_t newGameRumours = 10;

    private:
        Maps::FileInfo _savedInfo;
    };
} // namespace

TEST_F( MapLoadFixture, OnlySquareMapsOfTheFourSizesLoadAndARefusalLeavesAnEmptyWorld )
{
    struct Case
    {
        uint32_t width;
        uint32_t height;
        bool loads;
    };
    // The refused sizes fail for different reasons: 72 x 36 and 144 x 108 are not square, 37 x 37
    // is square but not a map size, and 0 x 0 holds no tile.
    const Case cases[] = {
        { 36, 36, true }, { 108, 108, true }, { 72, 36, false }, { 37, 37, false }, { 0, 0, false }, { 144, 108, false }
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.width ) + " x " + std::to_string( c.height ) );
        // A map loaded before must not survive a refused one.
        ASSERT_TRUE( load( kit::mp2SampleMap() ) );

        // A case to be refused is built as a sound 36 x 36 map and only its two size words are
        // changed, so nothing but the stated size differs from a map that loads.
        kit::Mp2Map map( c.loads ? static_cast<int32_t>( c.width ) : 36 );
        map.widthWord = c.width;
        map.heightWord = c.height;
        EXPECT_EQ( load( map ), c.loads );
        if ( c.loads ) {
            EXPECT_EQ( world.w(), static_cast<int32_t>( c.width ) );
            // For the large map this is 108 * 108 = 11664 tiles.
            EXPECT_EQ( world.getSize(), static_cast<int32_t>( c.width * c.height ) );
        }
        else {
            expectEmptyWorld();
        }
    }
}

TEST_F( MapLoadFixture, FilesThatAreNoMapAreRefused )
{
    std::vector<uint8_t> wrongSignature = kit::Mp2Map().bytes();
    wrongSignature[0] = 0x5D;
    // From shortest to longest fault: no bytes at all, a right first byte with the header missing,
    // a whole map with one signature byte changed from 0x5C to 0x5D, and a complete 428-byte
    // header with no tiles behind it.
    const std::vector<std::vector<uint8_t>> files = { {}, { 0x5C, 0, 0 }, wrongSignature, kit::mp2Truncated( kit::Mp2Map().bytes(), 428 ) };
    for ( const std::vector<uint8_t> & bytes : files ) {
        SCOPED_TRACE( bytes.size() );
        EXPECT_FALSE( load( bytes ) );
        expectEmptyWorld();
    }

    // A path that is no regular file is refused without waiting on it: a folder, and a pipe that no one writes.
    const kit::TempDir dir;
    const std::string pipe = dir.path() + "/pipe.mp2";
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a loader
    // that tried would hang here instead of failing.
    ASSERT_EQ( ::mkfifo( pipe.c_str(), 0600 ), 0 );
    for ( const std::string & path : { std::string( "/nonexistent/folder/map.mp2" ), dir.path(), pipe } ) {
        SCOPED_TRACE( path );
        EXPECT_FALSE( world.LoadMapMP2( path ) );
        expectEmptyWorld();
    }
}

TEST_F( MapLoadFixture, ReadsTheFileFromAPath )
{
    const kit::TempDir dir;
    const std::string path = dir.path() + "/sample.mp2";
    ASSERT_TRUE( kit::writeFile( path, kit::mp2SampleMap().bytes() ) );
    ASSERT_TRUE( world.LoadMapMP2( path ) );
    EXPECT_EQ( world.w(), 36 );
    EXPECT_EQ( world.GetAllCastles().size(), 3u );
}

TEST_F( MapLoadFixture, TheDataSetsMapsAreListedAndLoad )
{
    const kit::IsolatedRoots roots;
    Settings & conf = Settings::Get();
    const bool expansion = conf.isBrannockSupported();
    conf.EnableBrannockSupport( true );
    kit::DatasetOptions options;
    options.expansion = true;
    ASSERT_TRUE( kit::makeDataset( roots.first(), options ) );
    // The list is made while expansion support is on, and the setting is put back before the maps
    // are loaded.
    const Maps::MapsFileInfoList list = Maps::PrepareMapsFileInfoList( false );
    conf.EnableBrannockSupport( expansion );

    ASSERT_EQ( list.size(), 2u );
    EXPECT_EQ( list[0].name, "Sample" );
    EXPECT_EQ( list[1].name, "Sample Expansion" );
    EXPECT_EQ( list[1].version, 1 );
    for ( const Maps::FileInfo & info : list ) {
        SCOPED_TRACE( info.file );
        // Each map's own info replaces the fixture's bare header before its load, as the info of a
        // chosen map would.
        conf.SetCurrentFileInfo( info );
        ASSERT_TRUE( world.LoadMapMP2( info.file ) );
        EXPECT_EQ( world.w(), 36 );
        // The standard map holds the sample map's three towns and Green's town of the journey.
        EXPECT_EQ( world.GetAllCastles().size(), info.name == "Sample" ? 4u : 3u );
        EXPECT_TRUE( kit::checkWorldInvariants().empty() );
    }
}

TEST_F( MapLoadFixture, AddonChainsEndAtNumberZeroAtNumbersFromNAndAtAnAddonAlreadyVisited )
{
    kit::Mp2Map map;
    MP2::mp2addon_t addon;
    addon.level1Tileset = 4;
    addon.level1Index = 3;
    // Tile 0: two addons in a proper chain.
    map.addAddon( 0, addon );
    map.addAddon( 0, addon );
    // Tile 1: a chain 3 -> 4 -> 3 that never ends by itself.
    const uint16_t first = map.addAddon( 1, addon );
    const uint16_t second = map.addAddon( 1, addon );
    // Addon numbers are positions in the addon list. Tile 0 took 1 and 2, so this tile's pair is 3
    // and 4, and pointing 4 back to 3 closes the loop.
    map.addons[second].nextAddon = first;
    // Tile 2: its first addon number is N; tile 3: far beyond.
    map.tile( 2 ).nextAddon = static_cast<uint16_t>( map.addons.size() );
    // The number used for tile 2 is the list's size, one past the last position that exists, which
    // tests the exact limit; 0xFFFF tests a number far outside it.
    map.tile( 3 ).nextAddon = 0xFFFF;

    ASSERT_TRUE( load( map ) );
    // The main object is not in the addon list, hence the + 1: of two sprites one moves to the
    // tile itself and one stays, 1 + 1 = 2.
    EXPECT_EQ( world.GetTiles( 0 ).getLevel1Addons().size() + 1, 2u ) << "one sprite becomes the tile's main object";
    // The walk takes 3 and 4 and stops when 3 comes up again. Without that stop the load would not
    // end, and a stop one step early would lose a sprite.
    EXPECT_EQ( world.GetTiles( 1 ).getLevel1Addons().size() + 1, 2u );
    EXPECT_EQ( world.GetTiles( 2 ).getLevel1Addons().size(), 0u );
    // A tile that got no sprite from its chain keeps 255 as its sprite index.
    EXPECT_EQ( world.GetTiles( 2 ).GetObjectSpriteIndex(), 255 );
    EXPECT_EQ( world.GetTiles( 3 ).getLevel1Addons().size(), 0u );
}

TEST_F( MapLoadFixture, AnAddonCountTheFileCannotHoldRefusesTheFile )
{
    // The middle count is chosen for overflow: 0x11111112 records of 15 bytes are 4294967310
    // bytes, which wraps to 14 in 32 bits and would look as if it fitted. The count 2 shows that a
    // small wrong count is refused too.
    for ( const uint32_t count : { 0xFFFFFFFFu, 0x11111112u, 2u } ) {
        SCOPED_TRACE( count );
        kit::Mp2Map map;
        map.addonCountWord = count;
        EXPECT_FALSE( load( map ) );
        expectEmptyWorld();
    }
}

TEST_F( MapLoadFixture, TownEntriesMakeTownsOnlyInsideTheMapAndOnceForAnEntrance )
{
    kit::Mp2Map map;
    // The arguments are the slot in the town table, the column, the row and the town's type byte.
    // Type 0 gives a Knight town here.
    map.town( 0, 5, 5, 0 );
    // 134 makes a town whose race its record decides; without a record it gets one.
    map.town( 1, 15, 5, 134 );
    // 7 makes no town but still a captured town entry.
    map.town( 2, 25, 5, 7 );
    // Outside the map, on the top row (no place for a guard), on another town's entrance.
    map.town( 3, 40, 5, 1 );
    map.town( 4, 5, 36, 1 );
    map.town( 5, 10, 0, 1 );
    map.town( 6, 5, 5, 2 );
    // One row below or above another town: the guard place of one is the other's entrance.
    map.town( 8, 5, 6, 2 );
    map.town( 9, 5, 4, 2 );
    map.town( 7, 30, 30, 131 );
    for ( const auto & entry : map.towns ) {
        // The two entries off the map have no tile to mark. The others are all marked as castles,
        // so a dropped one is dropped for its place or type and not because its tile lacks a
        // castle.
        if ( entry.x < 36 && entry.y < 36 ) {
            map.tile( entry.x, entry.y ).objectType = MP2::OBJ_CASTLE;
        }
    }

    ASSERT_TRUE( load( map ) );
    const std::vector<const Castle *> made = towns();
    // Of the ten entries only slots 0, 1 and 7 make towns, in slot order.
    ASSERT_EQ( made.size(), 3u );
    EXPECT_EQ( made[0]->GetCenter(), norvane::Point( 5, 5 ) );
    // Slot 6 names the same entrance with another type, so a Knight here shows that the earlier
    // entry wins.
    EXPECT_EQ( made[0]->GetRace(), Race::KNIGHT );
    EXPECT_EQ( made[1]->GetCenter(), norvane::Point( 15, 5 ) );
    // The race is picked during the load, so the check asks only that one of the six low race bits
    // is set, not which one.
    EXPECT_NE( made[1]->GetRace() & 0x3F, 0 ) << "a town without a record is completed with a real race";
    EXPECT_EQ( made[2]->GetRace(), Race::WARLOCK );

    const CapturedObjects & captured = world.GetCapturedObjects();
    // One more than the towns: slot 2 makes no town but is still registered at index 5 * 36 + 25 =
    // 205. The rejected slots must leave no entry either.
    EXPECT_EQ( captured.size(), 4u );
    for ( const int32_t index : { 5 * 36 + 5, 5 * 36 + 15, 5 * 36 + 25, 30 * 36 + 30 } ) {
        ASSERT_EQ( captured.records().count( index ), 1u ) << index;
        EXPECT_EQ( captured.records().at( index ).objCol.objectType, MP2::OBJ_CASTLE );
        // Without a town record there is no owner, so each entry stays at colour 0.
        EXPECT_EQ( captured.records().at( index ).objCol.color, 0 );
    }
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
}

TEST_F( MapLoadFixture, TownsWithoutARecordAreNeutralTownsOfDefaultBuildings )
{
    kit::Mp2Map map;
    map.town( 0, 5, 5, 5 );
    map.tile( 5, 5 ).objectType = MP2::OBJ_CASTLE;
    ASSERT_TRUE( load( map ) );

    // Only the town's address passes through the temporary vector, so the reference stays good
    // after it is gone; the town itself lives in the world. With no town made, at() throws instead
    // of reading past the end.
    const Castle & town = *towns().at( 0 );
    EXPECT_EQ( town.GetColor(), Color::NONE );
    EXPECT_EQ( town.GetRace(), Race::NECROMANCER );
    // The tent and the castle exclude each other: this is a town that is not yet a castle, while
    // the mode checked below says that it may become one.
    EXPECT_TRUE( town.isBuild( BUILD_TENT ) );
    EXPECT_FALSE( town.isCastle() );
    EXPECT_TRUE( town.Modes( Castle::ALLOWCASTLE ) );
    EXPECT_TRUE( town.Modes( Castle::ALLOWBUILD ) );
    EXPECT_TRUE( town.isBuild( DWELLING_MONSTER1 ) );
    // The first dwelling must be stocked by the load itself, since no day passes in this test.
    EXPECT_GT( town.GetDwellingPopulations()[0], 0u );
    EXPECT_FALSE( town.GetName().empty() );
}

TEST_F( MapLoadFixture, CaptureEntriesRegisterTheirTypeInsideTheMapOnly )
{
    struct Case
    {
        uint8_t type;
        MP2::MapObjectType expected;
    };
    // Types 2 and 6 share one object type, while 7 and 102 lie next to known types and stand for
    // nothing, so they must not be rounded to a neighbour.
    const Case cases[] = { { 0, MP2::OBJ_SAWMILL },
                           { 1, MP2::OBJ_ALCHEMIST_LAB },
                           { 2, MP2::OBJ_MINES },
                           { 6, MP2::OBJ_MINES },
                           { 100, MP2::OBJ_LIGHTHOUSE },
                           { 101, MP2::OBJ_DRAGON_CITY },
                           { 103, MP2::OBJ_ABANDONED_MINE },
                           { 7, MP2::OBJ_NONE },
                           { 102, MP2::OBJ_NONE } };
    kit::Mp2Map map;
    for ( size_t i = 0; i < std::size( cases ); ++i ) {
        // Case i sits at column i of row 10, so its index is 360 + i and a wrong entry can be
        // traced to its case.
        map.capture( i, static_cast<uint8_t>( i ), 10, cases[i].type );
    }
    // Column 36 is one past the edge. Without a check of the column its index 10 * 36 + 36 = 396
    // would be a valid tile, (0, 11), and the sawmill would turn up there.
    map.capture( 20, 36, 10, 0 );
    map.capture( 21, 0, 200, 0 );

    ASSERT_TRUE( load( map ) );
    const CapturedObjects & captured = world.GetCapturedObjects();
    for ( size_t i = 0; i < std::size( cases ); ++i ) {
        SCOPED_TRACE( int{ cases[i].type } );
        const int32_t index = 10 * 36 + static_cast<int32_t>( i );
        if ( cases[i].expected == MP2::OBJ_NONE ) {
            EXPECT_EQ( captured.records().count( index ), 0u );
        }
        else {
            ASSERT_EQ( captured.records().count( index ), 1u );
            EXPECT_EQ( captured.records().at( index ).objCol.objectType, cases[i].expected );
        }
    }
    // Nine cases less the two unknown types; the two entries off the map add nothing.
    EXPECT_EQ( captured.size(), 7u );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
}

TEST_F( MapLoadFixture, ARecordGoesToTheFirstCandidateTileOfItsNumber )
{
    kit::Mp2Map map;
    // Three tiles carry one record number: 700, 100 and 50. Tile 50 comes first but is no
    // candidate, so 100 gets the record and 700 gets nothing, although it was tied first.
    const uint16_t number = map.tieRecord( 700, MP2::OBJ_SIGN, kit::mapSignRecord( "East" ) );
    map.tieNumber( 100, MP2::OBJ_SIGN, number );
    // Not a candidate: the same number on a monster tile changes nothing.
    map.tieNumber( 50, MP2::OBJ_MONSTER, number );

    ASSERT_TRUE( load( map ) );
    const MapObjects & objects = world.GetMapObjects();
    ASSERT_EQ( objects.size(), 1u );
    // Map objects are looked up by uid, and for objects of the map file the uid is the index of
    // their tile.
    const MapObjectSimple * sign = objects.get( 100 );
    ASSERT_NE( sign, nullptr );
    EXPECT_EQ( sign->GetIndex(), 100 );
}

TEST_F( MapLoadFixture, TiedRecordsBecomeWhatTheirTileAndLengthSay )
{
    kit::Mp2Map map;
    map.tieRecord( 10, MP2::OBJ_SIGN, kit::mapSignRecord( "Read me" ) );
    map.tieRecord( 11, MP2::OBJ_BOTTLE, kit::mapSignRecord( "Help" ) );
    // The seven amounts are the resources with gold last, so this event gives 100 gold.
    map.tieRecord( 12, MP2::OBJ_EVENT, kit::mapEventRecord( { 0, 0, 0, 0, 0, 0, 100 }, 0, false, true, { 1, 0, 0, 0, 0, 0 }, "Gold" ) );
    map.tieRecord( 13, MP2::OBJ_SPHINX, kit::mapSphinxRecord( {}, 0, 1, { "egg", "", "", "", "", "", "", "" }, "Riddle" ) );
    // Dropped: a sign record without its marker, an event too short, a town record on a
    // tile with no town, a hero record of the wrong length.
    std::vector<uint8_t> unmarked = kit::mapSignRecord( "No" );
    unmarked[0] = 0;
    map.tieRecord( 14, MP2::OBJ_SIGN, unmarked );
    map.tieRecord( 15, MP2::OBJ_EVENT, std::vector<uint8_t>( 49, 1 ) );
    map.tieRecord( 16, MP2::OBJ_CASTLE, kit::mp2TownRecord( {} ) );
    // The last argument is the sprite index of the hero's tile, the same one that makes a blue
    // Knight in the hero test, so only the record's length is left to reject it.
    map.tieRecord( 17, MP2::OBJ_HEROES, std::vector<uint8_t>( 75, 0 ), 0 );

    ASSERT_TRUE( load( map ) );
    const MapObjects & objects = world.GetMapObjects();
    // Eight records were tied and four are dropped, so a bad record neither becomes an object nor
    // stops the ones before it.
    EXPECT_EQ( objects.size(), 4u );
    for ( const uint32_t uid : { 10u, 11u, 12u, 13u } ) {
        EXPECT_NE( objects.get( uid ), nullptr ) << uid;
    }
    // A town record only completes a town from the town table. This map has no such entry, so the
    // record on tile 16 must not create one.
    EXPECT_EQ( world.GetAllCastles().size(), 0u );
    for ( const Heroes * hero : world.GetAllHeroes() ) {
        EXPECT_NE( hero->GetIndex(), 17 );
    }
}

TEST_F( MapLoadFixture, UntiedRecordsBecomeDatedEventsOrRumoursByContent )
{
    // The six flags stand for the player colours in order, each one bit: the first and third give
    // 1 + 4, which is blue and red.
    std::vector<uint8_t> event = kit::mp2DatedEventRecord( { 1, 2, 3, 4, 5, 6, 700 }, true, 3, 7, { 1, 0, 1, 0, 0, 0 }, "Rain" );
    event.resize( 60, 0 );
    std::vector<uint8_t> rumour = event;
    // Clearing byte 42 is what turns the copy from a dated event into a rumour, although its
    // length and other fields are still those of the event. A rumour's text starts at byte 8, so
    // this one reads "Wo".
    rumour[42] = 0;
    rumour[8] = 'W';
    rumour[9] = 'o';
    rumour[10] = 0;
    std::vector<uint8_t> marked = kit::mp2RumourRecord( "Marked" );
    // The first byte must be 0 for both kinds of record, so this one is dropped.
    marked[0] = 1;
    // A rumour whose text runs to the record's end has no zero byte.
    std::vector<uint8_t> unended( 8, 0 );
    // Eight leading bytes and three letters make 11 bytes. The text has to stop at the record's
    // length, because the next byte belongs to whatever follows in the file.
    unended.insert( unended.end(), { 'E', 'n', 'd' } );

    kit::Mp2Map map;
    map.addRecord( event );
    map.addRecord( rumour );
    map.addRecord( marked );
    map.addRecord( unended );
    map.addRecord( kit::mp2RumourRecord( "" ) );
    ASSERT_TRUE( load( map ) );

    ASSERT_EQ( world.GetEventsDate().size(), 1u );
    // One event comes from five records; the rest are two rumours and two dropped records.
    const EventDate & read = world.GetEventsDate().front();
    EXPECT_EQ( read.resource.wood, 1 );
    EXPECT_EQ( read.resource.gold, 700 );
    EXPECT_TRUE( read.computer );
    EXPECT_EQ( read.first, 3u );
    EXPECT_EQ( read.subsequent, 7u );
    EXPECT_EQ( read.colors, Color::BLUE | Color::RED );
    EXPECT_EQ( read.message, "Rain" );
    // The marked rumour and the one with empty text are missing, and the two kept stand in file
    // order.
    EXPECT_EQ( mapRumours(), ( std::vector<std::string>{ "Wo", "End" } ) );
}

TEST_F( MapLoadFixture, ARecordOfLengthZeroIsEmptyAndTheRecordsAfterItStillRead )
{
    kit::Mp2Map map;
    map.addRecord( kit::mp2RumourRecord( "First" ) );
    map.addRecord( kit::mp2RumourRecord( "Lost" ) );
    // The stated length and the bytes are emptied together, so the file stays in step: the record
    // takes only its length word, and "Third" starts right behind it. Emptying just one of them
    // would shift every later record.
    map.records.back().statedLength = 0;
    map.records.back().bytes.clear();
    map.addRecord( kit::mp2RumourRecord( "Third" ) );
    ASSERT_TRUE( load( map ) );
    EXPECT_EQ( mapRumours(), ( std::vector<std::string>{ "First", "Third" } ) );
}

TEST_F( MapLoadFixture, AFileCutInsideItsRecordsLoadsWhatItHoldsAndSaysHowManyRecordsAreLost )
{
    const std::vector<std::string> texts = { "First", "Second", "Third", "Fourth" };
    kit::Mp2Map map;
    for ( const std::string & text : texts ) {
        map.addRecord( kit::mp2RumourRecord( text ) );
    }
    const std::vector<uint8_t> whole = map.bytes();
    const size_t table = kit::mp2RecordTableOffset( map );
    // The table {5, 0}, then each record's length word and bytes, then the 4-byte id trailer.
    std::vector<size_t> recordAt{ table + 4 };
    // Entry i is where record i starts, the 2 being its length word. The entry after the fourth
    // record is where the trailer starts, so the list holds five offsets.
    for ( const kit::Mp2ObjectRecord & record : map.records ) {
        recordAt.push_back( recordAt.back() + 2 + record.bytes.size() );
    }
    // Proves the offsets against the real file size before any cut is worked out from them; a
    // wrong offset would put a cut in another part than its name says.
    ASSERT_EQ( recordAt.back() + 4, whole.size() );

    struct Case
    {
        const char * what;
        size_t cut;
        bool loads;
        // The records the file holds whole, and the error line's count of the others.
        size_t rumours;
        size_t lost;
    };
    // The cuts move from the front of the file to its end. Everything up to the record table's
    // first value is needed for a map at all; after it, the first value 5 already announces 5 - 1
    // = 4 records, so the loader can load the rest and say how many are lost. The added 2 + 3
    // steps over a length word and three bytes into the record. A cut in the trailer loses no
    // record and is not reported.
    const Case cases[] = {
        { "inside the last tile", kit::mp2AddonCountOffset( map.side ) - 7, false, 0, 0 },
        { "inside the table's first value", table + 1, false, 0, 0 },
        { "before the table's end marker", table + 2, true, 0, 4 },
        { "inside the table's end marker", table + 3, true, 0, 4 },
        { "inside the first record's length", recordAt[0] + 1, true, 0, 4 },
        { "inside the second record", recordAt[1] + 2 + 3, true, 1, 3 },
        { "inside the last record", recordAt[3] + 2 + 3, true, 3, 1 },
        { "inside the trailer", recordAt[4] + 2, true, 4, 0 },
        { "nowhere", whole.size(), true, 4, 0 },
    };
    const kit::TempDir dir;
    // Loads the bytes from a file of that name; the error lines written meanwhile.
    const auto loadFile = [&dir]( const std::string & name, const std::vector<uint8_t> & bytes, bool & loaded ) {
        // Not a fatal check, because those need a function that returns nothing and this lambda
        // returns the error lines.
        EXPECT_TRUE( kit::writeFile( dir.file( name ), bytes ) );
        testing::internal::CaptureStderr();
        loaded = world.LoadMapMP2( dir.file( name ) );
        std::istringstream log( testing::internal::GetCapturedStderr() );
        std::vector<std::string> errors;
        for ( std::string line; std::getline( log, line ); ) {
            if ( line.find( "[ERROR]" ) != std::string::npos ) {
                errors.push_back( line );
            }
        }
        return errors;
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        // The cut's offset in the name gives each case its own file, so the path in the error line
        // belongs to this load.
        const std::string name = "cut" + std::to_string( c.cut ) + ".mp2";
        bool loaded = false;
        const std::vector<std::string> errors = loadFile( name, kit::mp2Truncated( whole, c.cut ), loaded );

        ASSERT_EQ( loaded, c.loads );
        if ( !loaded ) {
            expectEmptyWorld();
            EXPECT_EQ( errors.size(), 1u );
            continue;
        }
        EXPECT_EQ( mapRumours(), std::vector<std::string>( texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>( c.rumours ) ) );
        if ( c.lost == 0 ) {
            // The text after << is evaluated only when the check fails, and then there is a first
            // line to show.
            EXPECT_TRUE( errors.empty() ) << errors.front();
            continue;
        }
        ASSERT_EQ( errors.size(), 1u );
        EXPECT_NE( errors[0].find( dir.file( name ) ), std::string::npos ) << errors[0];
        // The space in front keeps a larger number that ends in the same digit from matching, as
        // 11 would for 1.
        EXPECT_NE( errors[0].find( " " + std::to_string( c.lost ) + " of its 4 records" ), std::string::npos ) << errors[0];
    }

    // A table without its end marker runs on into the id trailer and to the end of the file: the records its
    // last value announces lie past the end.
    kit::Mp2Map endless;
    // With no 0 in the table the loader reads on through the trailer, whose four bytes are two
    // more values of 5. The last value read is 5, so 5 - 1 = 4 records are announced and none of
    // them is in the file.
    endless.table = std::vector<uint16_t>{ 3, 3 };
    endless.uniq = 0x00050005;
    bool loaded = false;
    const std::vector<std::string> errors = loadFile( "endless.mp2", endless.bytes(), loaded );
    ASSERT_TRUE( loaded );
    ASSERT_EQ( errors.size(), 1u );
    EXPECT_NE( errors[0].find( dir.file( "endless.mp2" ) + ": the file ends inside its object records; 4 of its 4 records" ),
               std::string::npos )
        << errors[0];
}

TEST_F( MapLoadFixture, HeroRecordsChooseTheAskedHeroOrAFreeOneOfTheRace )
{
    kit::Mp2Map map;
    kit::Mp2HeroRecord asked;
    // A record with its own portrait asks for the hero of that number, here 5.
    asked.customPortrait = 1;
    asked.portrait = 5;
    // Sprite 0: a blue Knight.
    map.tieRecord( 100, MP2::OBJ_HEROES, kit::mp2HeroRecord( asked ), 0 );
    kit::Mp2HeroRecord beyond = asked;
    // 59 is a number the loader must not honour, so this record has to fall back to a free hero of
    // the race its sprite gives.
    beyond.portrait = 59;
    // Sprite 7 + 3: a green Warlock.
    map.tieRecord( 200, MP2::OBJ_HEROES, kit::mp2HeroRecord( beyond ), 10 );
    // Sprite 6: a blue hero of random race takes the blue player's race.
    map.tieRecord( 300, MP2::OBJ_HEROES, kit::mp2HeroRecord( {} ), 6 );

    ASSERT_TRUE( load( map ) );
    const Heroes * first = world.GetHeroes( 5 );
    ASSERT_NE( first, nullptr );
    EXPECT_EQ( first->GetIndex(), 100 );
    EXPECT_EQ( first->GetColor(), Color::BLUE );
    // The new-map pass put it on its tile and in its kingdom.
    EXPECT_EQ( world.GetTiles( 100 ).GetHeroes(), first );
    // The heroes of tiles 100 and 300 are both blue.
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetHeroes().size(), 2u );

    const Heroes * second = nullptr;
    const Heroes * third = nullptr;
    // The loader picks these two heroes itself, so they are found by the tile they stand on and
    // not by their number.
    for ( const Heroes * hero : world.GetAllHeroes() ) {
        second = hero->GetIndex() == 200 ? hero : second;
        third = hero->GetIndex() == 300 ? hero : third;
    }
    ASSERT_NE( second, nullptr );
    EXPECT_NE( second->GetID(), 59 );
    EXPECT_EQ( second->GetRace(), Race::WARLOCK );
    EXPECT_EQ( second->GetColor(), Color::GREEN );
    ASSERT_NE( third, nullptr );
    EXPECT_EQ( third->GetRace(), Race::KNIGHT );
}

TEST_F( MapLoadFixture, JailRecordsJailAFreeHeroOfTheRaceByte )
{
    struct Case
    {
        uint8_t raceByte;
        int race;
    };
    // 0 to 5 name a race directly, and 6 is beyond them and falls back to the Knight.
    const Case cases[] = { { 0, Race::KNIGHT }, { 6, Race::KNIGHT }, { 1, Race::BARBARIAN }, { 5, Race::NECROMANCER } };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( int{ c.raceByte } );
        kit::Mp2Map map;
        kit::Mp2HeroRecord prisoner;
        // In a jail record the byte that holds a hero's patrol radius holds the race instead, so
        // the test writes the race through that field.
        prisoner.patrolRadius = c.raceByte;
        map.tieRecord( 400, MP2::OBJ_JAIL, kit::mp2HeroRecord( prisoner ) );
        ASSERT_TRUE( load( map ) );
        const Heroes * hero = world.FromJailHeroes( 400 );
        ASSERT_NE( hero, nullptr );
        EXPECT_EQ( hero->GetRace(), c.race );
        EXPECT_EQ( hero->GetColor(), Color::NONE );
        EXPECT_TRUE( hero->Modes( Heroes::IN_JAIL ) );
        // Colour NONE alone would make this a free hero. The jail mode is what keeps a prisoner
        // from counting as one.
        EXPECT_FALSE( hero->isFreeman() );
    }
}

TEST_F( MapLoadFixture, UnnamedTownsGetDistinctNamesNoNamedTownUses )
{
    kit::Mp2Map map;
    std::set<std::string> defaultNames;
    for ( uint8_t i = 0; i < 6; ++i ) {
        // The towns stand at columns 3, 8, 13, 18, 23 and 28 of one row, all of one race and
        // without records, so each name is chosen by the loader.
        map.town( i, static_cast<uint8_t>( 3 + 5 * i ), 5, 0 );
        map.tile( 3 + 5 * i, 5 ).objectType = MP2::OBJ_CASTLE;
    }
    ASSERT_TRUE( load( map ) );
    for ( const Castle * town : towns() ) {
        defaultNames.insert( town->GetName() );
    }
    ASSERT_EQ( defaultNames.size(), 6u );

    // The same map with the first default name given to a town by its record.
    const std::string taken = *defaultNames.begin();
    kit::Mp2TownRecord named;
    named.name = taken;
    // Column 28 is the last of the six towns. The names chosen for the five before it must
    // therefore already avoid a name that is given only by this later record.
    map.tieRecord( 5 * 36 + 28, MP2::OBJ_CASTLE, kit::mp2TownRecord( named ) );
    ASSERT_TRUE( load( map ) );
    std::set<std::string> names;
    for ( const Castle * town : towns() ) {
        names.insert( town->GetName() );
    }
    // Six different names mean that no unnamed town took the given one, and the count below that
    // the record's name was kept.
    EXPECT_EQ( names.size(), 6u );
    EXPECT_EQ( names.count( taken ), 1u );
}

TEST_F( MapLoadFixture, TheUidCounterNeverFallsBelowAUidOfTheMap )
{
    struct Case
    {
        uint32_t trailer;
        uint32_t expected;
    };
    // The sample map's largest uid is an addon's, 902.
    const Case cases[] = { { 0, 902 }, { 902, 902 }, { 5000, 5000 } };
    // The counter becomes the larger of the trailer's value and the largest uid on the map: 0 is
    // raised to 902 and 5000 stays. A counter left lower could give a new object a uid that is
    // already in use.
    for ( const Case & c : cases ) {
        kit::Mp2Map map = kit::mp2SampleMap();
        map.uniq = c.trailer;
        ASSERT_TRUE( load( map ) );
        EXPECT_EQ( GameStatic::uniq, c.expected ) << c.trailer;
    }
}

TEST_F( MapLoadFixture, TheSampleMapLoadsEveryKindOfRecord )
{
    ASSERT_TRUE( load( kit::mp2SampleMap() ) );
    EXPECT_EQ( world.w(), 36 );
    ASSERT_EQ( world.GetAllCastles().size(), 3u );

    const Castle * westhold = world.getCastleEntrance( { 5, 5 } );
    ASSERT_NE( westhold, nullptr );
    EXPECT_EQ( westhold->GetName(), "Westhold" );
    EXPECT_EQ( westhold->GetColor(), Color::BLUE );
    // The town's owner and the captured object's owner are kept apart, so both must have been set
    // from the one town.
    EXPECT_EQ( world.ColorCapturedObject( 5 * 36 + 5 ), Color::BLUE );

    // The random town became a real town on its entrance.
    EXPECT_EQ( world.GetTiles( 25 * 36 + 10 ).GetObject(), MP2::OBJ_CASTLE );
    EXPECT_NE( world.getCastleEntrance( { 10, 25 } ), nullptr );

    // The test of damaged parts expects these same totals of towns, objects, captured entries and
    // rumours, so a change to the sample map has to be carried over there.
    EXPECT_EQ( world.GetMapObjects().size(), 4u );
    EXPECT_EQ( world.GetEventsDate().size(), 1u );
    EXPECT_EQ( mapRumours(), std::vector<std::string>{ "The sphinx likes fire." } );
    EXPECT_NE( world.FromJailHeroes( 30 * 36 + 30 ), nullptr );
    EXPECT_EQ( world.GetCapturedObjects().size(), 6u );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
}

TEST_F( MapLoadFixture, DamagedMapsLoadWhatIsSoundOrAreRefusedAndStayInsideTheMap )
{
    // The world is not reset between the maps, so each load also has to clear what the one before
    // it left. The invariants are checked after a refusal as well as after a load.
    for ( const kit::Mp2DamagedMap & damaged : kit::mp2DamagedMaps() ) {
        SCOPED_TRACE( damaged.what );
        EXPECT_EQ( load( damaged.bytes ), damaged.loads );
        if ( !damaged.loads ) {
            expectEmptyWorld();
        }
        EXPECT_TRUE( kit::checkWorldInvariants().empty() );
    }
}

TEST_F( MapLoadFixture, DamagedPartsAreDropped )
{
    const std::vector<kit::Mp2DamagedMap> damaged = kit::mp2DamagedMaps();
    // Picks a damaged map by its description, which must match the kit's text exactly. An unknown
    // description is recorded as a failure and gives no bytes, so the load that follows is refused
    // and stops the test.
    const auto find = [&damaged]( const std::string & what ) {
        for ( const kit::Mp2DamagedMap & map : damaged ) {
            if ( map.what == what ) {
                return map.bytes;
            }
        }
        ADD_FAILURE() << what;
        return std::vector<uint8_t>();
    };

    // The loop ends where it returns: both addons of the tile stay.
    ASSERT_TRUE( load( find( "an addon chain that loops" ) ) );
    EXPECT_EQ( world.GetTiles( 40 ).getLevel1Addons().size() + 1, 2u );

    ASSERT_TRUE( load( find( "towns and captured objects off the map" ) ) );
    // The same numbers as for the undamaged sample map: the entries off the map are left out and
    // push none of the good ones aside.
    EXPECT_EQ( world.GetAllCastles().size(), 3u );
    EXPECT_EQ( world.GetCapturedObjects().size(), 6u );

    // The third record (the hero's) is empty; the rest still read.
    ASSERT_TRUE( load( find( "a record of length 0" ) ) );
    EXPECT_EQ( world.GetMapObjects().size(), 4u );
    EXPECT_EQ( mapRumours(), std::vector<std::string>{ "The sphinx likes fire." } );

    // The last record takes what the file holds: the rumour and the trailer's bytes.
    ASSERT_TRUE( load( find( "a record longer than the file" ) ) );
    // The text is exactly the rumour's, so the trailer's bytes taken into the record do not end up
    // in it.
    EXPECT_EQ( mapRumours(), std::vector<std::string>{ "The sphinx likes fire." } );

    ASSERT_TRUE( load( find( "a record table without its end" ) ) );
    // Without a usable table the records are given up, but the map itself still loads.
    EXPECT_TRUE( mapRumours().empty() );
    EXPECT_EQ( world.GetMapObjects().size(), 0u );
}

// A map file cut short is told in one error line that names the file and the part it ends in, whichever part that
// is; a cut the map survives (inside its object records) is told the same way.
TEST_F( MapLoadFixture, EachCutNamesThePartItEndsInAndTheFile )
{
    const kit::Mp2Map sample = kit::mp2SampleMap();
    const std::vector<uint8_t> whole = sample.bytes();
    // The cuts below are placed by counting addons and records, so the sample map must really have
    // them; otherwise a cut would fall in a later part and the expected text would not fit.
    ASSERT_GE( sample.addons.size(), 3u );
    ASSERT_FALSE( sample.records.empty() );
    const size_t addonCount = kit::mp2AddonCountOffset( sample.side );
    const size_t towns = kit::mp2TownsOffset( sample );
    const size_t table = kit::mp2RecordTableOffset( sample );
    // The table {count + 1, 0}, then the first record's length word and bytes.
    const size_t firstRecord = table + 4;

    struct Case
    {
        const char * what;
        size_t size;
        bool loads;
        const char * said;
    };
    // The sizes are built from the layout. The header is 428 bytes and a tile 20, so 428 + 20 * 4
    // + 3 = 511 keeps four whole tiles, and a cut 7 bytes before the addon count keeps 36 * 36 - 1
    // = 1295. The count takes 4 bytes and an addon 15, so the cut 6 bytes further leaves one whole
    // addon. The town table is 216 bytes long.
    const Case cases[] = {
        { "inside the signature", 2, false, "ends inside its header, after 2 of its 428 bytes" },
        { "inside the header's texts", 300, false, "ends inside its header, after 300 of its 428 bytes" },
        { "inside the map size", 425, false, "ends inside its header" },
        { "inside the fifth tile", 428 + 20 * 4 + 3, false, "ends inside its tile records; it holds 4 of the map's 1296 tiles" },
        { "inside the last tile", addonCount - 7, false, "ends inside its tile records; it holds 1295 of the map's 1296 tiles" },
        { "inside the addon count", addonCount + 2, false, "ends inside its addon count" },
        { "inside the second addon", addonCount + 4 + 15 + 6, false, "ends inside its addon records; it holds 1 of the " },
        { "inside the town records", towns + 10, false, "ends inside its town records" },
        { "inside the captured object records", towns + 216 + 4, false, "ends inside its captured object records" },
        { "inside the record table", table + 1, false, "ends inside its object record table" },
        { "inside the first object record", firstRecord + 2 + 3, true, "ends inside its object records; " },
    };

    const kit::TempDir dir;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        // A size at or past the end would cut nothing, and the case would test an intact file.
        ASSERT_LT( c.size, whole.size() );
        const std::string path = dir.file( "cut" + std::to_string( c.size ) + ".mp2" );
        ASSERT_TRUE( kit::writeFile( path, kit::mp2Truncated( whole, c.size ) ) );

        // Starts as the opposite of the expected answer, so a result that was never written fails
        // the check below.
        bool loaded = !c.loads;
        const std::vector<std::string> lines = linesOfLoading( path, loaded );
        EXPECT_EQ( loaded, c.loads );
        ASSERT_EQ( lines.size(), 1u ) << kit::joinedLines( lines );
        // The line must hold the path and the part together in this order, so a message about
        // another file or part does not pass.
        EXPECT_TRUE( kit::contains( lines[0], "Map file " + path + ": the file " + c.said ) ) << lines[0];
        if ( !c.loads ) {
            EXPECT_EQ( world.getSize(), 0 );
            EXPECT_EQ( world.GetAllCastles().size(), 0u );
        }
        EXPECT_TRUE( kit::checkWorldInvariants().empty() );
    }
}

// An addon count whose records alone need more bytes than the whole file has is told as a count the file cannot
// hold, with the numbers: the file may well be whole. One record less fits the file's size and is told as the cut it
// may be. A file that starts with other bytes is no map, however short.
TEST_F( MapLoadFixture, AHugeAddonCountAndAForeignFileSayWhatTheyAre )
{
    const kit::Mp2Map sample = kit::mp2SampleMap();
    const size_t wholeSize = sample.bytes().size();
    const auto withCount = [&sample]( const uint64_t count ) {
        kit::Mp2Map map = sample;
        // The count is handled in 64 bits so that the expected byte total below cannot wrap, and
        // is narrowed only for the file's 32-bit word.
        map.addonCountWord = static_cast<uint32_t>( count );
        return map.bytes();
    };
    // The largest count whose records alone the file's size could hold.
    const uint64_t fitting = wholeSize / MP2::mp2addonRecordSize;
    // For the largest count the total is 4294967295 * 15 = 64424509425 bytes, far more than 32
    // bits can hold, so a total that wrapped in the loader would show up in the message.
    const auto tooMany = [wholeSize]( const uint64_t count ) {
        return ": its addon count " + std::to_string( count ) + " is more than the file can hold; their records alone would take " +
               std::to_string( count * MP2::mp2addonRecordSize ) + " bytes, and the whole file has " + std::to_string( wholeSize );
    };

    struct Case
    {
        const char * what;
        std::vector<uint8_t> bytes;
        std::string said;
    };
    // The count is first held against the size of the whole file, so the largest fitting count
    // passes that check. The header and tiles already use part of the file, so the records still
    // run out, and the message gives how many whole ones fit between the addon count's 4 bytes and
    // the end. The three foreign bytes are as short as a cut file but differ from the signature,
    // which makes them no map, whereas two right bytes are told as a cut.
    const Case cases[] = {
        { "the largest count", withCount( 0xFFFFFFFF ), tooMany( 0xFFFFFFFF ) },
        { "one record more than the file's size", withCount( fitting + 1 ), tooMany( fitting + 1 ) },
        { "as many records as the file's size holds", withCount( fitting ),
          ": the file ends inside its addon records; it holds " +
              std::to_string( ( wholeSize - kit::mp2AddonCountOffset( sample.side ) - 4 ) / MP2::mp2addonRecordSize ) + " of the " +
              std::to_string( fitting ) + " it counts" },
        { "three foreign bytes", { 'a', 'b', 'c' }, ": not a map (wrong signature)" },
    };
    const kit::TempDir dir;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        const std::string path = dir.file( "damaged.mp2" );
        ASSERT_TRUE( kit::writeFile( path, c.bytes ) );
        bool loaded = true;
        const std::vector<std::string> lines = linesOfLoading( path, loaded );
        EXPECT_FALSE( loaded );
        ASSERT_EQ( lines.size(), 1u ) << kit::joinedLines( lines );
        // The whole line to its end: nothing more is said of the file.
        const std::string said = "Map file " + path + c.said;
        // Checks that the line ends with the expected text. The sizes are compared first, because
        // the subtraction would wrap around on a line that is too short.
        EXPECT_TRUE( lines[0].size() >= said.size() && lines[0].compare( lines[0].size() - said.size(), said.size(), said ) == 0 )
            << lines[0];
        expectEmptyWorld();
    }
}
