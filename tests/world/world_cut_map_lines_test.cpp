// A map file cut short is told in one error line that names the file and the part it ends in, whichever part that
// is; a cut the map survives (inside its object records) is told the same way.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "color.h"
#include "kit_files.h"
#include "kit_mp2.h"
#include "kit_picture_checks.h"
#include "kit_program_script.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace world_cut_map_lines_test {
    namespace {
        // The sample map's players: Blue and Green, both computer controlled.
        class CutMapLines : public testing::Test
        {
        protected:
            // The 36 by 36 file info matches the sample map, whose 1296 tiles the expected
            // messages count. Settings and players are shared by the whole process, so what is set
            // here has to be taken back in TearDown.
            void SetUp() override
            {
                Settings & conf = Settings::Get();
                conf.GetPlayers().Init( Color::BLUE | Color::GREEN );
                for ( const int color : { Color::BLUE, Color::GREEN } ) {
                    Players::SetPlayerControl( color, CONTROL_AI );
                    Players::SetPlayerInGame( color, true );
                }
                Players::SetPlayerRace( Color::BLUE, Race::KNIGHT );
                Players::SetPlayerRace( Color::GREEN, Race::WARLOCK );
                Maps::FileInfo info;
                info.width = 36;
                info.height = 36;
                conf.SetCurrentFileInfo( info );
            }

            // gtest runs this even when an ASSERT has ended the test body early, so a world left
            // half way through a table of cases does not reach the next test.
            void TearDown() override
            {
                world.Reset();
                Settings & conf = Settings::Get();
                conf.GetPlayers().clear();
                conf.SetCurrentFileInfo( _savedInfo );
            }

            // The error lines written while the file at `path` loads.
            static std::vector<std::string> linesOfLoading( const std::string & path, bool & loaded )
            {
                // Capturing starts right before the load and stops right after it, so the lines
                // come from the load alone. The two calls must stay paired, as gtest allows one
                // stderr capture at a time. The load's result goes out through `loaded` because
                // the return value carries the lines.
                testing::internal::CaptureStderr();
                loaded = world.LoadMapMP2( path );
                return kit::errorLinesSaid( testing::internal::GetCapturedStderr() );
            }

        private:
            // Filled while the fixture is constructed, which gtest does before SetUp, so it holds
            // the file info from before the test put in its own.
            const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
        };
    } // namespace

    TEST_F( CutMapLines, EachCutNamesThePartItEndsInAndTheFile )
    {
        const kit::Mp2Map sample = kit::mp2SampleMap();
        const std::vector<uint8_t> whole = sample.bytes();
        // The cuts need real records to end in: one case stops inside the second addon, another
        // inside the first object record.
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
            // Matched as a part of the line, so a text can stop short of a number that depends on
            // the sample, as "it holds 1 of the " does.
            const char * said;
        };
        // Each size is the start of a part plus some bytes into it. 428 + 20 * 4 + 3 = 511 leaves
        // the header, four whole 20-byte tiles and 3 bytes of the fifth, so 4 tiles are held.
        // addonCount + 4 + 15 + 6 passes the 4-byte count and one 15-byte addon, then stops 6
        // bytes into the second. The one cut that still loads stands last, so no refused load here
        // follows a map that loaded.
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
            // A size at or past the full length would cut nothing off, and the case would test a
            // whole map.
            ASSERT_LT( c.size, whole.size() );
            const std::string path = dir.file( "cut" + std::to_string( c.size ) + ".mp2" );
            ASSERT_TRUE( kit::writeFile( path, kit::mp2Truncated( whole, c.size ) ) );

            // Starts as the opposite of the expected result, so the check passes only if the
            // load's own answer was stored.
            bool loaded = !c.loads;
            const std::vector<std::string> lines = linesOfLoading( path, loaded );
            EXPECT_EQ( loaded, c.loads );
            // Must stop the test on failure, since lines[0] is read next.
            ASSERT_EQ( lines.size(), 1u ) << kit::joinedLines( lines );
            EXPECT_TRUE( kit::contains( lines[0], "Map file " + path + ": the file " + c.said ) ) << lines[0];
            // A refused file leaves no half-built world: no tiles and no castles.
            if ( !c.loads ) {
                EXPECT_EQ( world.getSize(), 0 );
                EXPECT_EQ( world.GetAllCastles().size(), 0u );
            }
            EXPECT_TRUE( kit::checkWorldInvariants().empty() );
        }
    }

    // A huge addon count in a file of full length reads as what it is: the addon records the count asks for are not
    // there. A file that starts with other bytes is no map, however short.
    TEST_F( CutMapLines, AHugeAddonCountAndAForeignFileSayWhatTheyAre )
    {
        kit::Mp2Map huge = kit::mp2SampleMap();
        // At 15 bytes a record this count asks for 64,424,509,425 bytes, more than 32 bits can
        // hold, so a size worked out in 32 bits would wrap.
        huge.addonCountWord = 0xFFFFFFFF;
        // Shorter than the header too, yet the signature is what gets reported; the 2-byte cut in
        // the test above starts with the right bytes and is told as a cut header.
        const std::vector<uint8_t> notAMap = { 'a', 'b', 'c' };

        struct Case
        {
            const char * what;
            std::vector<uint8_t> bytes;
            const char * said;
        };
        const Case cases[] = {
            { "a huge addon count", huge.bytes(), ": the file ends inside its addon records; it holds " },
            { "three foreign bytes", notAMap, ": not a map (wrong signature)" },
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
            EXPECT_TRUE( kit::contains( lines[0], "Map file " + path + c.said ) ) << lines[0];
        }
    }
} // namespace world_cut_map_lines_test
