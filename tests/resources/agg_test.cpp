/*
 * Checks the search for the base and expansion archives, the look-up of entries in them, and the
 * start-up guard that shows a picture and waits when no data is found. The tests write archives
 * below temporary roots, call ReadDataDir and compare what the readers return with the bytes
 * written. Archive handles, settings, sound caches and the display are global, so the fixtures
 * reset them around a test, and the handles have to be closed before a second search within one
 * test. The no-data tests feed scripted polls or signals to the guard and expect it to throw.
 */
#include "agg.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "agg_nodata_picture.h"
#include "agg_sound.h"
#include "bin_info.h"
#include "core.h"
#include "end_signals.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_end_signals.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_frm.h"
#include "localevent.h"
#include "monster.h"
#include "screen.h"
#include "settings.h"
#include "zzlib.h"

namespace {
    // Every test starts with all four handles closed and the expansion switched off with
    // expansion music chosen, so that a call of EnableBrannockSupport shows in both.
    class DataArchives : public testing::Test
    {
    protected:
        DataArchives()
        {
            // The body runs after _closed and _roots are built, so the folder the handles are
            // pointed at already exists. The destructor can rely on it too, because members are
            // destroyed after its body.
            closeArchives();
            Settings::Get().EnableBrannockSupport( false );
            // Set after the switch, because switching the expansion off also changes the music
            // type. In the other order the tests would not start from expansion music.
            Settings::Get().SetMusicType( Settings::MUSIC_MIDI_EXPANSION );
        }

        ~DataArchives() override
        {
            closeArchives();
            Settings::Get().EnableBrannockSupport( false );
            Settings::Get().SetMusicType( Settings::MUSIC_EXTERNAL );
        }

        const kit::IsolatedRoots & roots() const { return _roots; }

        // A failed assertion here returns from this helper only; the calling test goes on with
        // whatever was written. The path needs a '/', since the part before its last one is the
        // folder that gets created.
        static void writeArchive( const std::string & path, const std::vector<kit::AggEntry> & entries )
        {
            ASSERT_TRUE( kit::makeDirs( path.substr( 0, path.rfind( '/' ) ) ) );
            ASSERT_TRUE( kit::writeAgg( path, entries ) );
        }

        // Empties the archive handles, so that the next search opens what the test served.
        void closeArchives() const { kit::closeArchives( _closed.path() ); }

    private:
        kit::TempDir _closed;
        kit::IsolatedRoots _roots;
    };

    // A test learns which archive answered by comparing bytes, so the two palettes must stay
    // different from each other.
    const std::vector<uint8_t> basePalette = kit::datasetPalette();
    const std::vector<uint8_t> expansionPalette = kit::datasetExpansionPalette();
} // namespace

TEST_F( DataArchives, BaseAndExpansionAreFoundAndTheExpansionEntryWins )
{
    ASSERT_TRUE( kit::makeDataset( roots().first(), { true } ) );

    EXPECT_TRUE( AGG::ReadDataDir() );
    EXPECT_TRUE( Settings::Get().isBrannockSupported() );
    EXPECT_EQ( Settings::Get().MusicType(), Settings::MUSIC_MIDI_EXPANSION );
    for ( const norvane::AGGFile * archive :
          { &AGG::valdrath_agg, &AGG::valdrathx_agg, &AGG::g_midiValdrathAGG, &AGG::g_midiValdrathxAGG } ) {
        EXPECT_TRUE( archive->isGood() );
    }

    // KB.PAL is in both archives with different bytes. The readers take the expansion's, and only
    // the true flag of ReadMusicChunk goes past it to the base.
    EXPECT_EQ( AGG::ReadChunk( "KB.PAL" ), expansionPalette );
    EXPECT_EQ( AGG::LoadBINFRM( "KB.PAL" ), expansionPalette );
    EXPECT_EQ( AGG::ReadMusicChunk( "KB.PAL", false ), expansionPalette );
    EXPECT_EQ( AGG::ReadMusicChunk( "KB.PAL", true ), basePalette );
}

TEST_F( DataArchives, EmptyOrMissingExpansionEntriesFallBackToTheBase )
{
    // A.ICN is in both archives, B.ICN only in the base, X.ICN only in the expansion and C.ICN in
    // neither, while KB.PAL has no bytes in the expansion.
    writeArchive( roots().first() + "/data/valdrath.agg", { { "KB.PAL", basePalette }, { "A.ICN", { 1 } }, { "B.ICN", { 2 } } } );
    writeArchive( roots().first() + "/data/valdrathx.agg", { { "KB.PAL", {} }, { "A.ICN", { 9 } }, { "X.ICN", { 8 } } } );
    ASSERT_TRUE( AGG::ReadDataDir() );

    struct Case
    {
        const char * name;
        std::vector<uint8_t> chunk;
        // What ReadMusicChunk gives with its flag true. For X.ICN that is nothing although the
        // expansion holds { 8 }, so the flag does not merely change the order of the two archives.
        std::vector<uint8_t> baseOnly;
    };
    const Case cases[] = {
        { "KB.PAL", basePalette, basePalette }, // empty in the expansion
        { "A.ICN", { 9 }, { 1 } },
        { "B.ICN", { 2 }, { 2 } }, // missing in the expansion
        { "X.ICN", { 8 }, {} },
        { "C.ICN", {}, {} },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( AGG::ReadChunk( c.name ), c.chunk ) << c.name;
        EXPECT_EQ( AGG::LoadBINFRM( c.name ), c.chunk ) << c.name;
        EXPECT_EQ( AGG::ReadMusicChunk( c.name, false ), c.chunk ) << c.name;
        EXPECT_EQ( AGG::ReadMusicChunk( c.name, true ), c.baseOnly ) << c.name;
    }
    EXPECT_TRUE( AGG::LoadBINFRM( nullptr ).empty() );
}

TEST_F( DataArchives, DamagedExpansionIsSkippedAfterItsFirstBadRead )
{
    writeArchive( roots().first() + "/data/valdrath.agg", { { "KB.PAL", basePalette } } );
    // The third value of BAD.ICN places it far beyond the end of the file. The archive still opens
    // and its KB.PAL is readable, so the damage shows only when that entry is read.
    writeArchive( roots().first() + "/data/valdrathx.agg", { { "KB.PAL", expansionPalette }, { "BAD.ICN", { 1 }, 0x7FFFFFF0u, {} } } );
    ASSERT_TRUE( AGG::ReadDataDir() );
    // Read before the bad entry to prove that the expansion was in use; otherwise the base palette
    // below could just mean that it never opened.
    EXPECT_EQ( AGG::ReadChunk( "KB.PAL" ), expansionPalette );

    EXPECT_TRUE( AGG::ReadChunk( "BAD.ICN" ).empty() );
    EXPECT_FALSE( AGG::valdrathx_agg.isGood() );
    EXPECT_EQ( AGG::ReadChunk( "KB.PAL" ), basePalette );
    // The sound handles keep their own file and state.
    EXPECT_EQ( AGG::ReadMusicChunk( "KB.PAL", false ), expansionPalette );
}

TEST_F( DataArchives, EntriesLongerThanTheirReaderUsesGiveTheBytesItUses )
{
    const std::vector<uint8_t> record = kit::frmBytes( kit::datasetPeasantRecord() );
    std::vector<uint8_t> longRecord = record;
    longRecord.push_back( 0xEE );
    std::vector<uint8_t> longPalette = expansionPalette;
    longPalette.insert( longPalette.end(), 100, 0xEE );
    // Longer than an 821-byte animation record and stored in the base alone, so it shows that
    // LoadBINFRM does not cut an entry to the length of a record.
    const std::vector<uint8_t> unicorn( 2000, 3 );

    writeArchive( roots().first() + "/data/valdrath.agg",
                  { { "KB.PAL", basePalette }, { "PEAS_FRM.BIN", record }, { "UNICOFRM.BIN", unicorn } } );
    writeArchive( roots().first() + "/data/valdrathx.agg", { { "KB.PAL", longPalette }, { "PEAS_FRM.BIN", longRecord } } );
    ASSERT_TRUE( AGG::ReadDataDir() );

    struct Case
    {
        const char * name;
        std::vector<uint8_t> read;
        std::vector<uint8_t> expected;
    };
    // Capturing starts before the array because the reads happen while its initialisers run; a
    // capture started afterwards would miss their messages.
    testing::internal::CaptureStderr();
    const Case cases[] = {
        // The palette is its first 768 bytes, from the expansion that replaces the base's.
        { "KB.PAL", AGG::ReadChunk( "KB.PAL", AGG::paletteEntrySize ), expansionPalette },
        { "KB.PAL", AGG::ReadChunk( "KB.PAL" ), longPalette },
        // Animation records come whole; their parser takes its bytes from the front.
        { "PEAS_FRM.BIN", AGG::LoadBINFRM( "PEAS_FRM.BIN" ), longRecord },
        { "UNICOFRM.BIN", AGG::LoadBINFRM( "UNICOFRM.BIN" ), unicorn },
        { "KB.PAL", AGG::LoadBINFRM( "KB.PAL" ), longPalette },
    };
    const std::string log = testing::internal::GetCapturedStderr();

    for ( const Case & c : cases ) {
        EXPECT_EQ( c.read, c.expected ) << c.name;
    }
    EXPECT_EQ( log, "" );
    EXPECT_TRUE( AGG::valdrathx_agg.isGood() );

    // Built straight from the bytes instead of through GetMonsterInfo, whose cache would keep this
    // record for later tests in the process. The extra last byte does not disturb the parse.
    const Bin_Info::MonsterAnimInfo peasant( Monster::PEASANT, AGG::LoadBINFRM( "PEAS_FRM.BIN" ) );
    EXPECT_TRUE( peasant.isValid() );
    EXPECT_EQ( peasant.moveSpeed, kit::datasetPeasantRecord().moveSpeed );
}

TEST_F( DataArchives, DamagedExpansionEntriesAreReportedAndTheBaseIsRead )
{
    constexpr uint32_t mebibyte = 1024 * 1024;
    struct Case
    {
        const char * what;
        kit::AggEntry entry;
        // The expansion is still read after the failure.
        bool expansionGood;
    };
    // The two entries fail in different ways. The first makes the read itself fail, which costs
    // the handle. The second claims 16777217 bytes, which the 33554432-byte file does contain, so
    // its size alone must rule it out, and the handle stays good.
    const Case cases[] = {
        { "past the end", { "KB.PAL", expansionPalette, 0x7FFFFFF0u, {} }, false },
        { "larger than any entry", { "KB.PAL", expansionPalette, {}, 16 * mebibyte + 1 }, true },
    };
    for ( const Case & c : cases ) {
        closeArchives();
        writeArchive( roots().first() + "/data/valdrath.agg", { { "KB.PAL", basePalette } } );
        // Stretched by a hole, so that the oversized entry lies inside the file.
        ASSERT_TRUE(
            kit::writeSparseAgg( roots().first() + "/data/valdrathx.agg", { c.entry, { "A.ICN", { 9 } } }, uint64_t{ 32 } * mebibyte ) );
        ASSERT_TRUE( AGG::ReadDataDir() ) << c.what;

        testing::internal::CaptureStderr();
        EXPECT_EQ( AGG::ReadChunk( "KB.PAL", AGG::paletteEntrySize ), basePalette ) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();

        // Counting line ends checks that one failure gives one message, which must name the entry
        // and the archive it came from.
        EXPECT_EQ( std::count( log.begin(), log.end(), '\n' ), 1 ) << c.what << "\n" << log;
        EXPECT_NE( log.find( "[ERROR]" ), std::string::npos ) << log;
        EXPECT_NE( log.find( "KB.PAL" ), std::string::npos ) << log;
        EXPECT_NE( log.find( "valdrathx.agg" ), std::string::npos ) << log;
        EXPECT_EQ( AGG::valdrathx_agg.isGood(), c.expansionGood ) << c.what;
        // A.ICN exists only in the expansion, so it tells whether the failure cost one entry or
        // the whole archive: { 9 } after the oversized entry, nothing after the one past the end.
        EXPECT_EQ( AGG::ReadChunk( "A.ICN" ), ( c.expansionGood ? std::vector<uint8_t>{ 9 } : std::vector<uint8_t>{} ) ) << c.what;
    }
}

TEST_F( DataArchives, ExpansionAloneCannotStartButIsAnnounced )
{
    writeArchive( roots().first() + "/data/valdrathx.agg", kit::datasetExpansionEntries() );

    // The result speaks for the base, while the expansion switch follows the expansion's own
    // archive. A caller can therefore get false with the expansion already marked as supported.
    EXPECT_FALSE( AGG::ReadDataDir() );
    EXPECT_TRUE( Settings::Get().isBrannockSupported() );
    EXPECT_TRUE( AGG::valdrathx_agg.isGood() );
}

TEST_F( DataArchives, BaseAloneSwitchesTheExpansionOff )
{
    Settings::Get().EnableBrannockSupport( true );
    ASSERT_TRUE( kit::makeDataset( roots().first() ) );

    EXPECT_TRUE( AGG::ReadDataDir() );
    EXPECT_FALSE( Settings::Get().isBrannockSupported() );
    EXPECT_EQ( Settings::Get().MusicType(), Settings::MUSIC_MIDI_ORIGINAL );
    EXPECT_EQ( AGG::ReadChunk( "KB.PAL" ), basePalette );
}

TEST_F( DataArchives, WithoutAnyArchiveTheExpansionSwitchIsLeftAlone )
{
    Settings::Get().EnableBrannockSupport( true );
    ASSERT_TRUE( kit::makeDirs( roots().first() + "/data" ) );
    // Two decoys: a file of another type inside the data folder and a rightly named one outside
    // it. Had either counted as a base without an expansion, the switch would have been turned
    // off, as in BaseAloneSwitchesTheExpansionOff.
    ASSERT_TRUE( kit::writeTextFile( roots().first() + "/data/readme.txt", "no archives here" ) );
    ASSERT_TRUE( kit::writeTextFile( roots().first() + "/valdrath.agg", "not in the data folder" ) );

    EXPECT_FALSE( AGG::ReadDataDir() );
    EXPECT_TRUE( Settings::Get().isBrannockSupported() );
    EXPECT_EQ( Settings::Get().MusicType(), Settings::MUSIC_MIDI_EXPANSION );
}

TEST_F( DataArchives, ArchiveNamesAreFoundInAnyLetterCase )
{
    struct Case
    {
        const char * folder;
        const char * base;
        const char * expansion;
    };
    const Case cases[] = {
        { "data", "VALDRATH.AGG", "VALDRATHX.AGG" },
        { "Data", "Valdrath.Agg", "ValdrathX.agg" },
        { "DATA", "valdrath.AGG", "valdrathx.AgG" },
    };
    for ( const Case & c : cases ) {
        const kit::TempDir root;
        const kit::ScopedEnv dataEnv( "NORVANE_DATA", root.path().c_str() );
        writeArchive( root.file( c.folder ) + "/" + c.base, kit::datasetBaseEntries() );
        writeArchive( root.file( c.folder ) + "/" + c.expansion, kit::datasetExpansionEntries() );

        // Without this the reads below could be answered by the archives of the previous pass.
        closeArchives();
        EXPECT_TRUE( AGG::ReadDataDir() ) << c.folder << "/" << c.base;
        EXPECT_TRUE( AGG::valdrathx_agg.isGood() ) << c.folder << "/" << c.expansion;
        EXPECT_EQ( AGG::ReadChunk( "KB.PAL" ), expansionPalette ) << c.folder;
    }
}

TEST_F( DataArchives, AnyArchiveInAFolderNamedLikeTheBaseCounts )
{
    // The name test looks at the whole path, folders included.
    const std::string root = roots().first() + "/games/Valdrath.agg";
    const kit::ScopedEnv dataEnv( "NORVANE_DATA", root.c_str() );
    // other.agg does not carry the base's name itself; the folder Valdrath.agg above it puts that
    // name into the path.
    writeArchive( root + "/data/other.agg", kit::datasetBaseEntries() );

    EXPECT_TRUE( AGG::ReadDataDir() );
    EXPECT_EQ( AGG::ReadChunk( "KB.PAL" ), basePalette );
}

TEST_F( DataArchives, FirstAcceptableArchiveInRootOrderWins )
{
    const std::vector<uint8_t> lastPalette = kit::datasetPalette( 5 );
    writeArchive( roots().last() + "/data/valdrath.agg", { { "KB.PAL", lastPalette } } );

    struct Case
    {
        const char * what;
        std::vector<uint8_t> firstArchive;
        std::vector<uint8_t> expected;
    };
    // Only the first file is acceptable. After turning down one of the others the search goes on
    // to the last root, which is why they expect lastPalette rather than a failed start.
    const Case cases[] = {
        { "good", kit::aggArchive( kit::datasetBaseEntries() ), basePalette },
        { "no entries", kit::aggShell( 0, 40 ), lastPalette },
        { "repeated name", kit::aggArchive( { { "KB.PAL", basePalette }, { "KB.PAL", basePalette } } ), lastPalette },
        { "27 bytes for one entry", kit::aggShell( 1, 27, { "KB.PAL" } ), lastPalette },
        { "empty file", {}, lastPalette },
    };
    for ( const Case & c : cases ) {
        ASSERT_TRUE( kit::makeDirs( roots().first() + "/data" ) );
        ASSERT_TRUE( kit::writeFile( roots().first() + "/data/valdrath.agg", c.firstArchive ) );

        closeArchives();
        EXPECT_TRUE( AGG::ReadDataDir() ) << c.what;
        EXPECT_EQ( AGG::ReadChunk( "KB.PAL" ), c.expected ) << c.what;
        EXPECT_EQ( AGG::ReadMusicChunk( "KB.PAL", true ), c.expected ) << c.what;
    }
}

TEST_F( DataArchives, ArchiveThatCannotBeOpenedIsReportedOnceWithTheReason )
{
    const std::string unreadable = roots().first() + "/data/valdrath.agg";
    writeArchive( unreadable, kit::datasetBaseEntries() );
    // Readable to its owner, who is somebody else: the search lists it, opening it fails.
    ASSERT_EQ( chmod( unreadable.c_str(), 0400 ), 0 );
    if ( chown( unreadable.c_str(), 65534, 65534 ) != 0 ) {
        GTEST_SKIP() << "only the superuser can give a file away";
    }
    writeArchive( roots().last() + "/data/valdrath.agg", kit::datasetBaseEntries() );

    std::string log;
    {
        // The superuser can open files regardless of their mode, so the open would succeed without
        // this object. Its block ends right after the capture, before an entry is read from the
        // archive found in the last root.
        const kit::ScopedPermissionChecks checks;
        testing::internal::CaptureStderr();
        EXPECT_TRUE( AGG::ReadDataDir() );
        log = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ( AGG::ReadMusicChunk( "KB.PAL", true ), basePalette );
    EXPECT_EQ( std::count( log.begin(), log.end(), '\n' ), 1 ) << log;
    EXPECT_NE( log.find( "open:  " + unreadable + ": Permission denied\n" ), std::string::npos ) << log;
}

TEST_F( DataArchives, InitializerWithDataGoesOnAtOnce )
{
    ASSERT_TRUE( kit::makeDataset( roots().first() ) );
    // The temporary guard is destroyed at the end of this statement, so the good handle below also
    // shows that its destructor leaves the archive open.
    EXPECT_NO_THROW( AGG::AGGInitializer() );
    EXPECT_TRUE( AGG::valdrath_agg.isGood() );
}

TEST_F( DataArchives, InitializerEndsTheSoundWorkerAndEmptiesTheSoundCaches )
{
    ASSERT_TRUE( kit::makeDataset( roots().first() ) );
    {
        // Leaving this block runs the destructor, which must stop the worker and clear the three
        // global containers filled below.
        const AGG::AGGInitializer guard;
        AGG::wav_cache[1] = { 1, 2, 3 };
        AGG::mid_cache[2] = { 4, 5 };
        AGG::loop_sounds.push_back( AGG::loop_sound_t{} );
        // An asynchronous request starts the worker; the data set has no such sound, so nothing plays.
        AGG::PlaySound( 1, true );
        EXPECT_TRUE( AGG::g_asyncSoundManager.hasWorker() );
    }
    EXPECT_FALSE( AGG::g_asyncSoundManager.hasWorker() );
    EXPECT_TRUE( AGG::wav_cache.empty() );
    EXPECT_TRUE( AGG::mid_cache.empty() );
    EXPECT_TRUE( AGG::loop_sounds.empty() );
}

TEST( NoDataPicture, IsAPictureOfTheStatedSize )
{
    const norvane::Image picture =
        CreateImageFromZlib( AGG::noDataPictureWidth, AGG::noDataPictureHeight, AGG::noDataPicture, sizeof( AGG::noDataPicture ), false );
    EXPECT_EQ( picture.width(), 290 );
    EXPECT_EQ( picture.height(), 190 );
    // Fatal, because the pointer ranges below cover 290 * 190 = 55100 values and an empty picture
    // would have nothing behind them.
    ASSERT_FALSE( picture.empty() );
    // Every pixel is drawn, and the picture is not one flat colour.
    const size_t pixelCount = 290 * 190;
    const uint8_t * transform = picture.transform();
    EXPECT_TRUE( std::all_of( transform, transform + pixelCount, []( const uint8_t value ) { return value == 0; } ) );
    const uint8_t * pixels = picture.image();
    EXPECT_GT( std::set<uint8_t>( pixels, pixels + pixelCount ).size(), 2u );
}

namespace {
    // The screen and the input of the no-data wait, on SDL's dummy drivers.
    class NoDataWait : public DataArchives
    {
    protected:
        // _core is initialised before this body, so SDL's video is ready when the display is
        // sized. The destructor releases the display in its body for the same reason: _core is
        // destroyed after it.
        NoDataWait() { norvane::Display::instance().resize( 640, 480 ); }
        ~NoDataWait() override { norvane::Display::instance().release(); }

        // Runs the start-up guard with the scripted polls; true when it threw the no-data error.
        static bool runGuard( std::vector<std::vector<SDL_Event>> polls, bool & allPlayed )
        {
            // The roots hold no archive, so the guard's constructor reaches the wait. The events
            // must be in place before the guard, since that constructor does the polling.
            kit::ScriptedEvents events( std::move( polls ) );
            try {
                AGG::AGGInitializer guard;
            }
            catch ( const std::logic_error & error ) {
                // Taken on both ways out, so the caller can tell a wait that used the whole script
                // from one that stopped early. A logic_error with another text makes the result
                // false.
                allPlayed = events.finished();
                return std::string( error.what() ) == "No data files found.";
            }
            allPlayed = events.finished();
            return false;
        }

    private:
        norvane::CoreInitializer _core{ { norvane::SystemInitializationComponent::Video } };
    };
} // namespace

TEST_F( NoDataWait, KeyPressLeftClickOrQuitRequestEndsTheWaitWithTheError )
{
    struct Case
    {
        const char * what;
        // One inner list is what a single poll delivers; an empty one is a poll without input,
        // which must keep the wait going.
        std::vector<std::vector<SDL_Event>> polls;
        bool allPlayed;
    };
    const Case cases[] = {
        { "key press", { {}, { kit::keyDown( SDLK_RETURN ) } }, true },
        { "left click", { {}, { kit::mouseDown( SDL_BUTTON_LEFT, 10, 10 ), kit::mouseUp( SDL_BUTTON_LEFT, 10, 10 ) } }, true },
        // Closing the window answers it too, since the program ends either way: the key behind it is never played.
        { "quit request", { {}, { kit::quitEvent() }, {}, { kit::keyDown( SDLK_a ) } }, false },
        // Moving the mouse or clicking the right button is no answer.
        { "right click, then a key",
          { { kit::mouseDown( SDL_BUTTON_RIGHT, 5, 5 ), kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) },
            { kit::mouseMotion( 3, 4 ) },
            { kit::keyDown( SDLK_a ) } },
          true },
    };
    for ( const Case & c : cases ) {
        bool allPlayed = false;
        EXPECT_TRUE( runGuard( c.polls, allPlayed ) ) << c.what;
        EXPECT_EQ( allPlayed, c.allPlayed ) << c.what;
    }
}

TEST_F( NoDataWait, AnEndSignalEndsTheWaitWithTheError )
{
    struct Case
    {
        const char * what;
        int signal;
        // The poll of the wait that the signal lands in; 0 for one that came before the wait.
        size_t signalPoll;
    };
    const Case cases[] = {
        { "interrupt during the wait", SIGINT, 3 },
        { "termination during the wait", SIGTERM, 3 },
        // Taken by a poll of start-up that allows no exit: the wait ends before it asks for input.
        { "termination before the wait", SIGTERM, 0 },
    };
    for ( const Case & c : cases ) {
        // Has to exist before the signal is raised, because SIGINT and SIGTERM end a process by
        // default.
        const norvane::EndSignals watch;
        if ( c.signalPoll == 0 ) {
            ASSERT_EQ( raise( c.signal ), 0 );
            EXPECT_TRUE( LocalEvent::Get().HandleEvents( false, false ) );
        }

        // A key long after, so that a wait which misses the signal still ends, at the wrong poll.
        std::vector<std::vector<SDL_Event>> polls( 40 );
        // This is poll 41, after 40 empty ones. A wait that ignored the signal would end here with
        // the same error text, and only the poll count checked below would give it away.
        polls.push_back( { kit::keyDown( SDLK_RETURN ) } );
        kit::ScriptedEvents events( std::move( polls ) );
        const kit::SignalAtPoll signal( events, c.signalPoll, c.signal );

        std::string error;
        try {
            const AGG::AGGInitializer guard;
        }
        catch ( const std::logic_error & thrown ) {
            error = thrown.what();
        }
        EXPECT_EQ( error, "No data files found." ) << c.what;
        // The wait must stop in the very poll that saw the signal: 3 for a signal in the third,
        // and 0 when it came before, meaning that no input was asked for.
        EXPECT_EQ( signal.polls(), c.signalPoll ) << c.what;
    }
}

TEST_F( NoDataWait, PictureIsCentredOnABlackScreen )
{
    bool allPlayed = false;
    // A colour other than black, so that a border pixel the guard leaves uncleared counts as a
    // mismatch.
    norvane::Display::instance().fill( 77 );
    ASSERT_TRUE( runGuard( { { kit::keyDown( SDLK_SPACE ) } }, allPlayed ) );

    const norvane::Image picture =
        CreateImageFromZlib( AGG::noDataPictureWidth, AGG::noDataPictureHeight, AGG::noDataPicture, sizeof( AGG::noDataPicture ), false );
    const norvane::Display & display = norvane::Display::instance();
    ASSERT_EQ( display.width(), 640 );
    ASSERT_EQ( display.height(), 480 );

    // Left is 175 and top is 145, so the picture covers columns 175 to 464 and rows 145 to 334.
    const int32_t left = ( 640 - 290 ) / 2;
    const int32_t top = ( 480 - 190 ) / 2;
    int32_t mismatches = 0;
    for ( int32_t y = 0; y < 480; ++y ) {
        for ( int32_t x = 0; x < 640; ++x ) {
            const bool inside = x >= left && x < left + 290 && y >= top && y < top + 190;
            // Taking off the corner turns screen coordinates into picture coordinates: x = 177, y
            // = 146 is offset 1 * 290 + 2 = 292. Outside the picture the expected colour index is
            // 0.
            const uint8_t expected = inside ? picture.image()[( y - top ) * 290 + ( x - left )] : 0;
            mismatches += display.image()[y * 640 + x] != expected ? 1 : 0;
        }
    }
    EXPECT_EQ( mismatches, 0 );
}
