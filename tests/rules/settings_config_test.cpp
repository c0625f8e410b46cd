// The configuration files of the settings, "norvane.cfg" and "norvane.bin", and the
// switch of the game language, in a home and roots of their own.
#include "settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_config.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_language.h"
#include "kit_mo.h"
#include "logging.h"
#include "system.h"
#include "translations.h"

namespace {
    using kit::contains;

    // The top four bits carry the number of the option set and the other 28 are its flags, all set
    // here, so one ExtResetModes call per entry clears a whole set.
    constexpr uint32_t allOptions[] = { 0x1FFFFFFF, 0x2FFFFFFF, 0x3FFFFFFF, 0x4FFFFFFF };

    // What Read and BinaryLoad can change, beside what the text file itself holds.
    struct Snapshot
    {
        // What Settings::String() gave; the destructor reads it back as a configuration file.
        std::string text;
        std::string language;
        int debug;
        bool logTextSupport;
        // One entry per id, in the order of everyOptionId(), which the destructor relies on to
        // match them up again.
        std::vector<bool> options;
        // Radar, buttons, icons, status. The order differs from that of the panels below.
        std::vector<norvane::Point> positions;
        // Control panel, radar, icons, buttons, status.
        bool panels[5];
    };

    // Every option id of the four sets, flag by flag.
    std::vector<uint32_t> everyOptionId()
    {
        std::vector<uint32_t> ids;
        for ( uint32_t set = 1; set <= 4; ++set ) {
            for ( uint32_t bit = 0; bit < 28; ++bit ) {
                // Set 2 with bit 3 gives 0x20000008. Four sets of 28 flags make 112 ids.
                ids.push_back( ( set << 28 ) | ( 1U << bit ) );
            }
        }
        return ids;
    }

    // The settings live for the whole test program: every test starts from the defaults of a fresh object (as far
    // as a file can restore them) and puts back what it found. The roots are temporary folders; the user's
    // configuration folder, the last root, exists as after start-up.
    class ConfigFiles : public testing::Test
    {
    protected:
        // The snapshot has to be taken before the first applyText, which overwrites the live
        // settings. _roots is declared before _before and is therefore already built when this
        // body runs, so the files go to the temporary folders.
        ConfigFiles()
        {
            Settings & c = conf();
            _before = { c.String(),
                        c.getGameLanguage(),
                        c.Debug(),
                        Logging::isTextSupportModeEnabled(),
                        {},
                        { c.PosRadar(), c.PosButtons(), c.PosIcons(), c.PosStatus() },
                        { c.ShowControlPanel(), c.ShowRadar(), c.ShowIcons(), c.ShowButtons(), c.ShowStatus() } };
            for ( const uint32_t id : everyOptionId() ) {
                _before.options.push_back( c.ExtModes( id ) );
            }
            kit::makeDirs( _roots.last() );
            applyText( defaultsText() );
            // The text file holds neither the options nor the positions, so they are cleared on
            // their own.
            clearBinaryPart();
            // An empty name is the way back to the English texts, so no catalogue of an earlier
            // test stays bound.
            c.setGameLanguage( "" );
        }

        // Runs before _roots is destroyed, so the files needed for restoring still have their
        // folders. The text goes first because reading it changes values that are then set one by
        // one.
        ~ConfigFiles() override
        {
            Settings & c = conf();
            applyText( _before.text );
            c.setGameLanguage( _before.language );
            // ExtSetModes only adds flags, so the sets must be empty before the saved ones are put
            // back.
            clearBinaryPart();
            const std::vector<uint32_t> ids = everyOptionId();
            for ( size_t i = 0; i < ids.size(); ++i ) {
                if ( _before.options[i] ) {
                    c.ExtSetModes( ids[i] );
                }
            }
            c.SetPosRadar( _before.positions[0] );
            c.SetPosButtons( _before.positions[1] );
            c.SetPosIcons( _before.positions[2] );
            c.SetPosStatus( _before.positions[3] );
            c.SetShowPanel( _before.panels[0] );
            c.SetShowRadar( _before.panels[1] );
            c.SetShowIcons( _before.panels[2] );
            c.SetShowButtons( _before.panels[3] );
            c.SetShowStatus( _before.panels[4] );
            // Set directly because reading a text turns some debug levels into masks: 0 would come
            // back as 5460.
            c.SetDebug( _before.debug );
            // Reading a text can switch this logging mode on but not off, so the saved state has
            // to be set by hand.
            Logging::setTextSupportMode( _before.logTextSupport );
        }

        static Settings & conf() { return Settings::Get(); }

        const kit::IsolatedRoots & roots() const { return _roots; }
        std::string userFile( const std::string & name ) const { return _roots.last() + "/" + name; }

        // The text a fresh object writes.
        static std::string defaultsText()
        {
            // The golden file is the reference for the defaults. A changed default or a new key in
            // the settings has to be entered there too.
            const std::vector<uint8_t> golden = kit::readFile( std::string( NORVANE_TEST_DATA_DIR ) + "/norvane_defaults.cfg" );
            return { golden.begin(), golden.end() };
        }

        // Reads a text through a file of the working folder; true when it was taken.
        static bool readText( const std::string & text, const std::string & path = "given.cfg" )
        {
            // Read also takes in norvane.bin when it finds one, so a test that wrote a binary file
            // gets its options and positions along with this text.
            kit::writeTextFile( path, text );
            return conf().Read( path );
        }

        // Reads a text without the binary file (moved away for the moment).
        void applyText( const std::string & text ) const
        {
            const std::string binary = userFile( "norvane.bin" );
            // The bytes are held in memory while the file is gone, so that Read cannot pick up its
            // options. They are put back only if there were any.
            const std::vector<uint8_t> kept = kit::readFile( binary );
            std::remove( binary.c_str() );
            kit::writeTextFile( "restore.cfg", text );
            conf().Read( "restore.cfg" );
            if ( !kept.empty() ) {
                kit::writeFile( binary, kept );
            }
        }

        static void clearBinaryPart()
        {
            // Clears what norvane.bin carries: the four option sets and the four positions. The
            // panel switches are not touched.
            for ( const uint32_t set : allOptions ) {
                conf().ExtResetModes( set );
            }
            conf().SetPosRadar( {} );
            conf().SetPosButtons( {} );
            conf().SetPosIcons( {} );
            conf().SetPosStatus( {} );
        }

    private:
        kit::IsolatedRoots _roots;
        Snapshot _before;
    };

    std::string withLine( std::string text, const std::string & key, const std::string & value )
    {
        // The leading line break and the " = " make sure that a whole key is found: "speed" does
        // not match the line of "ai speed". The key must be present and not on the first line,
        // because a failed search gives npos and npos + 1 is 0, the start of the text.
        const size_t start = text.find( "\n" + key + " = " ) + 1;
        const size_t end = text.find( '\n', start );
        // Only the line itself is replaced and its line break stays: "debug = 0" becomes "debug =
        // 5460".
        return text.replace( start, end - start, key + " = " + value );
    }

    std::string withoutLine( std::string text, const std::string & key )
    {
        // The same search as in withLine, with the same need for a key that is present.
        const size_t start = text.find( "\n" + key + " = " ) + 1;
        const size_t end = text.find( '\n', start );
        // The extra 1 takes the line break along, so no empty line is left behind.
        return text.erase( start, end - start + 1 );
    }

    // Runs `work` and returns what it wrote on standard error.
    template <typename Work>
    std::string errorsOf( Work && work )
    {
        // GoogleTest allows one capture of standard error at a time, so `work` must not call
        // errorsOf itself.
        testing::internal::CaptureStderr();
        work();
        return testing::internal::GetCapturedStderr();
    }
} // namespace

TEST_F( ConfigFiles, AFreshObjectWritesTheGoldenText )
{
    // The fixture read the golden text into the settings: writing gives it back, but for the debug level 0, which
    // reads as its mask.
    EXPECT_EQ( conf().String(), withLine( defaultsText(), "debug", "5460" ) );
    // Save gets a bare name and puts the file into the user's folder, where the next line looks
    // for it.
    ASSERT_TRUE( conf().Save( "norvane.cfg" ) );
    const std::vector<uint8_t> written = kit::readFile( userFile( "norvane.cfg" ) );
    EXPECT_EQ( std::string( written.begin(), written.end() ), conf().String() );
}

TEST_F( ConfigFiles, BothFilesReadBackToTheSameSettings )
{
    Settings & c = conf();
    c.SetVideoMode( { 1024, 768 } );
    c.SetMusicType( Settings::MUSIC_MIDI_EXPANSION );
    c.SetSoundVolume( 3 );
    c.SetMusicVolume( 9 );
    c.setFullScreen( true );
    c.SetDebug( 0x30 );
    c.SetHeroesMoveSpeed( 8 );
    c.SetAIMoveSpeed( 0 );
    c.SetBattleSpeed( 10 );
    c.SetScrollSpeed( 4 );
    c.SetBattleGrid( false );
    c.SetBattleMovementShaded( false );
    c.SetBattleMouseShaded( false );
    c.setBattleAutoResolve( true );
    c.setBattleAutoSpellcast( false );
    c.setBattleShowArmyOrder( true );
    c.setControllerPointerSpeed( 55 );
    c.setShowIntro( false );
    c.setVSync( true );
    c.setTextSupportMode( true );
    // One option from each of the four sets, so that each option word of the binary file has a
    // flag to carry.
    c.ExtSetModes( Settings::GAME_EVIL_INTERFACE );
    c.ExtSetModes( Settings::WORLD_SCOUTING_EXTENDED );
    c.ExtSetModes( Settings::BATTLE_SOFT_WAITING );
    c.ExtSetModes( Settings::WORLD_DISABLE_BARROW_MOUNDS );
    // Negative and very large coordinates show that positions keep their sign and all 32 bits.
    c.SetPosRadar( { -5, 7 } );
    c.SetPosButtons( { 100, 2000000000 } );
    c.SetPosIcons( { 3, -2000000000 } );
    c.SetPosStatus( { 640, 480 } );

    const std::string text = c.String();
    ASSERT_TRUE( c.Save( "norvane.cfg" ) );
    ASSERT_TRUE( c.BinarySave() );

    const std::vector<uint8_t> binary = kit::readFile( userFile( "norvane.bin" ) );
    kit::SettingsBinary expected;
    // The file stores the flags without the set number, which the position of the word already
    // gives; the mask strips the top four bits.
    expected.options = { Settings::GAME_EVIL_INTERFACE & 0x0FFFFFFF, Settings::WORLD_SCOUTING_EXTENDED & 0x0FFFFFFF,
                         Settings::BATTLE_SOFT_WAITING & 0x0FFFFFFF, Settings::WORLD_DISABLE_BARROW_MOUNDS & 0x0FFFFFFF };
    expected.points = { -5, 7, 100, 2000000000, 3, -2000000000, 640, 480 };
    EXPECT_EQ( binary, kit::settingsBinary( expected ) );
    // Two bytes of format number, four option words of 4 bytes and eight coordinates of 4 bytes: 2
    // + 16 + 32 = 50.
    ASSERT_EQ( binary.size(), 50U );
    // The first two bytes are checked as plain numbers as well, so that a change made alike in the
    // program and in kit::settingsBinary still shows.
    EXPECT_EQ( binary[0], 0x26 );
    EXPECT_EQ( binary[1], 0x4B );

    // Everything else first, so that the reading shows.
    applyText( defaultsText() );
    clearBinaryPart();
    // Without a real difference at this point, the comparison after reading would prove nothing.
    ASSERT_NE( c.String(), text );

    // Only the text file is named, yet the options and positions checked below must return too,
    // because Read loads norvane.bin as well.
    ASSERT_TRUE( c.Read( userFile( "norvane.cfg" ) ) );
    EXPECT_EQ( c.String(), text );
    // 0x30 is not one of the short levels that reading turns into a mask, so it returns unchanged.
    EXPECT_EQ( c.Debug(), 0x30 );
    EXPECT_TRUE( c.ExtGameEvilInterface() && c.ExtWorldScouteExtended() && c.ExtBattleSoftWait() && c.ExtWorldDisableBarrowMounds() );
    EXPECT_FALSE( c.ExtGameHideInterface() || c.ExtWorldAllowSetGuardian() );
    EXPECT_EQ( c.PosRadar(), norvane::Point( -5, 7 ) );
    EXPECT_EQ( c.PosButtons(), norvane::Point( 100, 2000000000 ) );
    EXPECT_EQ( c.PosIcons(), norvane::Point( 3, -2000000000 ) );
    EXPECT_EQ( c.PosStatus(), norvane::Point( 640, 480 ) );
    EXPECT_TRUE( Logging::isTextSupportModeEnabled() );
}

TEST_F( ConfigFiles, EveryValueIsCheckedOnReading )
{
    struct Case
    {
        const char * what;
        std::string text;
        // A plain function pointer is enough since the lambdas capture nothing. They get the live
        // settings after the reading.
        bool ( *holds )( const Settings & c );
    };
    const std::string defaults = defaultsText();
    // Each row changes as little of the defaults as it can. Debug 0, 1 and 11 are short levels
    // that become masks, while 12 and 5460 (0x1554) are taken as they are; 49152 has only bits 14
    // and 15 set and leaves 0. A missing key has a rule of its own: heroes speed keeps its value,
    // scroll speed falls to 1 and music becomes 2. Switches follow the word "on", so "yes" does
    // not turn fullscreen on.
    const Case cases[] = {
        { "no scroll speed gives 1, not the default", withoutLine( defaults, "scroll speed" ),
          []( const Settings & c ) { return c.ScrollSpeed() == 1; } },
        { "no heroes speed keeps it", withoutLine( withLine( defaults, "battle speed", "9" ), "heroes speed" ),
          []( const Settings & c ) { return c.HeroesMoveSpeed() == 5 && c.BattleSpeed() == 9; } },
        { "speeds and volumes are clamped",
          withLine( withLine( withLine( defaults, "ai speed", "-3" ), "heroes speed", "0" ), "music volume", "99" ),
          []( const Settings & c ) { return c.AIMoveSpeed() == 0 && c.HeroesMoveSpeed() == 1 && c.MusicVolume() == 10; } },
        { "controller pointer speed is clamped", withLine( defaults, "controller pointer speed", "1000" ),
          []( const Settings & c ) { return c.controllerPointerSpeed() == 100; } },
        { "MIDI is no music type", withLine( defaults, "music", "MIDI" ), []( const Settings & c ) { return c.MusicType() == 2; } },
        { "original music", withLine( defaults, "music", "original" ), []( const Settings & c ) { return c.MusicType() == 0; } },
        { "no music key gives external music", withoutLine( withLine( defaults, "music", "original" ), "music" ),
          []( const Settings & c ) { return c.MusicType() == 2; } },
        { "1024X768", withLine( defaults, "videomode", "1024X768" ),
          []( const Settings & c ) { return c.VideoMode() == norvane::Size( 1024, 768 ); } },
        { "800", withLine( defaults, "videomode", "800" ),
          []( const Settings & c ) { return c.VideoMode() == norvane::Size( 640, 480 ); } },
        { "0x0 from a first run", withLine( defaults, "videomode", "0x0" ),
          []( const Settings & c ) { return c.VideoMode() == norvane::Size( 0, 0 ); } },
        { "debug 0", withLine( defaults, "debug", "0" ),
          []( const Settings & c ) { return c.Debug() == 0x1554 && Logging::GetDebugLevel() == 0x1554; } },
        { "debug 1", withLine( defaults, "debug", "1" ), []( const Settings & c ) { return c.Debug() == 0x2AA8; } },
        { "debug 11", withLine( defaults, "debug", "11" ), []( const Settings & c ) { return c.Debug() == 0x03E0; } },
        { "debug 12", withLine( defaults, "debug", "12" ), []( const Settings & c ) { return c.Debug() == 12; } },
        { "debug 49152", withLine( defaults, "debug", "49152" ), []( const Settings & c ) { return c.Debug() == 0; } },
        { "a written mask reads back", withLine( defaults, "debug", "5460" ), []( const Settings & c ) { return c.Debug() == 0x1554; } },
        { "fullscreen yes", withLine( defaults, "fullscreen", "yes" ), []( const Settings & c ) { return !c.FullScreen(); } },
        { "fullscreen on", withLine( defaults, "fullscreen", "on" ), []( const Settings & c ) { return c.FullScreen(); } },
        { "battle switches", withLine( withLine( defaults, "battle grid", "off" ), "battle army order", "on" ),
          []( const Settings & c ) { return !c.BattleShowGrid() && c.BattleShowArmyOrder(); } },
        { "intro and v-sync", withLine( withLine( defaults, "show game intro", "off" ), "v-sync", "on" ),
          []( const Settings & c ) { return !c.isShowIntro() && c.isVSyncEnabled(); } },
        { "a language is stored as written", withLine( defaults, "lang", "German" ),
          []( const Settings & c ) { return c.getGameLanguage() == "German"; } },
        { "keys in any case and spacing", "# hand-written\n  Sound   VOLUME=2\nBATTLE SPEED = 7\n",
          []( const Settings & c ) { return c.SoundVolume() == 2 && c.BattleSpeed() == 7 && c.ScrollSpeed() == 1; } },
    };
    for ( const Case & c : cases ) {
        // Each case starts from the defaults, so a value kept by a missing key cannot come from
        // the case before.
        applyText( defaults );
        // A size that differs from the 640 x 480 fallback, so the row "800" shows that reading
        // really set the fallback.
        conf().SetVideoMode( { 800, 600 } );
        ASSERT_TRUE( readText( c.text ) ) << c.what;
        EXPECT_TRUE( c.holds( conf() ) ) << c.what << "\n" << conf().String();
    }

    // An empty mode leaves the previous one.
    applyText( defaults );
    // Set to 800 x 600 again because applyText has just replaced the mode. Unlike "800", an empty
    // value does not lead to the fallback size.
    conf().SetVideoMode( { 800, 600 } );
    ASSERT_TRUE( readText( withLine( defaults, "videomode", "" ) ) );
    EXPECT_EQ( conf().VideoMode(), norvane::Size( 800, 600 ) );
}

TEST_F( ConfigFiles, TextSupportModeOffLeavesTheLoggingAlone )
{
    // Starts from off, so that the switch below can only come from the reading.
    Logging::setTextSupportMode( false );
    ASSERT_TRUE( readText( withLine( defaultsText(), "text support mode", "on" ) ) );
    EXPECT_TRUE( conf().isTextSupportModeEnabled() );
    EXPECT_TRUE( Logging::isTextSupportModeEnabled() );

    // The setting itself follows the file, but the logging mode stays on: reading can only switch
    // it on.
    ASSERT_TRUE( readText( defaultsText() ) );
    EXPECT_FALSE( conf().isTextSupportModeEnabled() );
    EXPECT_TRUE( Logging::isTextSupportModeEnabled() );
}

TEST_F( ConfigFiles, FirstRunFlagIsNeverSetAgainFromTheFile )
{
    // Nothing sets the flag again in this program, so the clearing happens in a child process.
    const kit::ChildTempRoot childTempRoot;

    // The child reports through its exit code, because a failed expectation inside it would not
    // reach the parent. All four observations have to hold: on at first, kept by "on", cleared by
    // "off", and still off after another "on". The first needs the flag untouched when the child
    // starts, so no test may clear it in the parent process.
    EXPECT_EXIT(
        {
            const bool was = conf().isFirstGameRun();
            readText( withLine( defaultsText(), "first time game run", "on" ) );
            const bool keptOn = conf().isFirstGameRun();
            readText( withLine( defaultsText(), "first time game run", "off" ) );
            const bool cleared = !conf().isFirstGameRun();
            readText( withLine( defaultsText(), "first time game run", "on" ) );
            const bool stayedOff = !conf().isFirstGameRun();
            std::_Exit( was && keptOn && cleared && stayedOff ? 0 : 1 );
        },
        testing::ExitedWithCode( 0 ), "" );
}

TEST_F( ConfigFiles, HiddenInterfaceFromTheBinaryFileShowsTheControlPanel )
{
    kit::SettingsBinary file;
    // The first option word belongs to the set with the GAME options; the mask removes the set
    // number as in a written file.
    file.options[0] = Settings::GAME_HIDE_INTERFACE & 0x0FFFFFFF;
    ASSERT_TRUE( kit::writeFile( userFile( "norvane.bin" ), kit::settingsBinary( file ) ) );

    // Skipped while the mode has no size, as in a file written before any display existed.
    ASSERT_TRUE( readText( withLine( defaultsText(), "videomode", "0x0" ) ) );
    // The option has arrived from the binary file, but the panels have not been switched yet. This
    // half must come first, since the second reading changes the panels for good.
    EXPECT_TRUE( conf().ExtGameHideInterface() );
    EXPECT_TRUE( conf().ShowRadar() && conf().ShowIcons() && conf().ShowButtons() && conf().ShowStatus() );
    EXPECT_FALSE( conf().ShowControlPanel() );

    // The same binary file again, now with the size from the golden text: the four panels go off
    // and the control panel comes on.
    ASSERT_TRUE( readText( defaultsText() ) );
    EXPECT_FALSE( conf().ShowRadar() || conf().ShowIcons() || conf().ShowButtons() || conf().ShowStatus() );
    EXPECT_TRUE( conf().ShowControlPanel() );
}

TEST_F( ConfigFiles, ShortOrMissingBinaryFileLeavesOptionsAndPositions )
{
    kit::SettingsBinary file;
    // An unusual format number, to show that it does not stop the reading.
    file.format = 1234;
    // The word 0x1001 holds the flags 0x1 and 0x1000 of the first set, which are asked for below
    // as 0x10000001 and 0x10001000.
    file.options = { 0x1001, 0x8, 0x10000, 0x200 };
    file.points = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const std::vector<uint8_t> whole = kit::settingsBinary( file );

    // Another format number is read all the same, and bytes past the 50 are not looked at.
    std::vector<uint8_t> longer = whole;
    longer.resize( 80, 0xFF );
    for ( const std::vector<uint8_t> & bytes : { whole, longer } ) {
        // Cleared for each round, so the longer file cannot pass on what the first one left
        // behind.
        clearBinaryPart();
        ASSERT_TRUE( kit::writeFile( userFile( "norvane.bin" ), bytes ) );
        EXPECT_TRUE( conf().BinaryLoad() ) << bytes.size();
        EXPECT_TRUE( conf().ExtModes( 0x10000001 ) && conf().ExtModes( 0x10001000 ) ) << bytes.size();
        EXPECT_TRUE( conf().ExtModes( Settings::WORLD_ALLOW_SET_GUARDIAN ) );
        EXPECT_TRUE( conf().ExtModes( Settings::BATTLE_SOFT_WAITING ) );
        EXPECT_TRUE( conf().ExtModes( Settings::WORLD_USE_UNIQUE_ARTIFACTS_RS ) );
        // The last two coordinates of the file, so all eight have been read at their right places.
        EXPECT_EQ( conf().PosStatus(), norvane::Point( 7, 8 ) );
    }

    conf().SetPosIcons( { 11, 12 } );
    // 49 lacks only the last byte, 10 ends after the second option word, and 1 ends inside the
    // format number.
    for ( const size_t size : { size_t{ 49 }, size_t{ 10 }, size_t{ 1 } } ) {
        ASSERT_TRUE( kit::writeFile( userFile( "norvane.bin" ), std::vector<uint8_t>( whole.begin(), whole.begin() + size ) ) );
        clearBinaryPart();
        // A flag and a position that the file does not hold. Both must survive, so a short file
        // may not clear or replace anything before it is known to be complete.
        conf().ExtSetModes( Settings::GAME_USE_FADE );
        conf().SetPosIcons( { 11, 12 } );
        const std::string errors = errorsOf( [] { EXPECT_FALSE( conf().BinaryLoad() ); } );
        EXPECT_TRUE( contains( errors, "norvane.bin" ) ) << size << ": " << errors;
        EXPECT_TRUE( conf().ExtModes( Settings::GAME_USE_FADE ) ) << size;
        // With 49 or 10 bytes the first option word is complete in the file, and still its flag
        // must not be taken: the file counts as a whole or not at all.
        EXPECT_FALSE( conf().ExtModes( 0x10000001 ) ) << size;
        EXPECT_EQ( conf().PosIcons(), norvane::Point( 11, 12 ) ) << size;
    }

    // An empty file counts as one that cannot be read; no file at all changes nothing either.
    ASSERT_TRUE( kit::writeFile( userFile( "norvane.bin" ), {} ) );
    EXPECT_FALSE( conf().BinaryLoad() );
    std::remove( userFile( "norvane.bin" ).c_str() );
    // Unlike a short file, a missing one gives no message, since it is the normal state before the
    // first save.
    EXPECT_EQ( errorsOf( [] { EXPECT_FALSE( conf().BinaryLoad() ); } ), "" );
    EXPECT_TRUE( conf().ExtModes( Settings::GAME_USE_FADE ) );
}

TEST_F( ConfigFiles, BinaryFileOutsideTheUserFolderComesFromTheLastRoot )
{
    // Without one in any root, the working folder's own.
    kit::SettingsBinary working;
    // The x of the radar position serves as the mark of each file: 4 in the working folder, 1 and
    // 2 in two of the roots, 3 in the user's folder.
    working.points[0] = 4;
    ASSERT_TRUE( kit::writeFile( "norvane.bin", kit::settingsBinary( working ) ) );
    ASSERT_TRUE( conf().BinaryLoad() );
    EXPECT_EQ( conf().PosRadar(), norvane::Point( 4, 0 ) );

    kit::SettingsBinary first;
    first.points[0] = 1;
    kit::SettingsBinary later;
    later.points[0] = 2;
    ASSERT_TRUE( kit::makeDirs( "norvane" ) );
    ASSERT_TRUE( kit::writeFile( "norvane/norvane.bin", kit::settingsBinary( first ) ) );
    ASSERT_TRUE( kit::writeFile( roots().first() + "/norvane.bin", kit::settingsBinary( later ) ) );

    ASSERT_TRUE( conf().BinaryLoad() );
    // Both roots and the working folder have a file now. The 2 shows that the later root wins over
    // the earlier one and over the working folder.
    EXPECT_EQ( conf().PosRadar(), norvane::Point( 2, 0 ) );

    // The user's own file wins over every root.
    kit::SettingsBinary own;
    own.points[0] = 3;
    // The user's folder is the last root, so its file is preferred while the other three still
    // exist.
    ASSERT_TRUE( kit::writeFile( userFile( "norvane.bin" ), kit::settingsBinary( own ) ) );
    ASSERT_TRUE( conf().BinaryLoad() );
    EXPECT_EQ( conf().PosRadar(), norvane::Point( 3, 0 ) );
}

TEST_F( ConfigFiles, AFileThatIsNoConfigurationChangesNothing )
{
    // A volume other than the default, so that falling back to the defaults would show in the
    // comparison as well.
    applyText( withLine( defaultsText(), "sound volume", "2" ) );
    const std::string before = conf().String();

    std::string random;
    uint32_t seed = 12345;
    for ( int i = 0; i < 4000; ++i ) {
        // The fixed seed gives the same 4000 bytes in every run, and unsigned arithmetic wraps
        // without harm. The top byte is used because the low bits of such a generator repeat
        // quickly.
        seed = seed * 1103515245 + 12345;
        random.push_back( static_cast<char>( seed >> 24 ) );
    }
    struct Case
    {
        const char * what;
        std::string text;
    };
    const Case cases[] = {
        { "random bytes", random },
        { "an empty file", "" },
        { "only comments and unknown keys", "# norvane\ncolour = blue\nno separator here\n" },
    };
    // The three texts have no usable key in common: the call must return false, name the file in
    // its message and leave every value as it was.
    for ( const Case & c : cases ) {
        kit::writeTextFile( "odd.cfg", c.text );
        const std::string errors = errorsOf( [] { EXPECT_FALSE( conf().Read( "odd.cfg" ) ); } );
        EXPECT_TRUE( contains( errors, "odd.cfg" ) ) << c.what << ": " << errors;
        EXPECT_EQ( conf().String(), before ) << c.what;
    }

    const std::string errors = errorsOf( [] { EXPECT_FALSE( conf().Read( "missing.cfg" ) ); } );
    EXPECT_TRUE( contains( errors, "missing.cfg" ) ) << errors;
    EXPECT_EQ( conf().String(), before );
}

TEST_F( ConfigFiles, AFailedWriteIsReportedAndKeepsTheOldFile )
{
    // Both files have to exist first, as the point is what remains of them after the failed write.
    ASSERT_TRUE( conf().Save( "norvane.cfg" ) );
    ASSERT_TRUE( conf().BinarySave() );
    const std::vector<uint8_t> oldText = kit::readFile( userFile( "norvane.cfg" ) );
    const std::vector<uint8_t> oldBinary = kit::readFile( userFile( "norvane.bin" ) );

    // Changed values make the new files differ from the old ones, so an unnoticed overwrite would
    // show.
    conf().SetSoundVolume( 1 );
    conf().SetPosRadar( { 9, 9 } );
    {
        // A disk that takes no more than 20 bytes per file (the error lines too, so they are not looked at here).
        const kit::FileSizeLimit limit( 20 );
        // Both files are longer than 20 bytes, the binary one having 50, so neither write can be
        // finished.
        EXPECT_FALSE( conf().Save( "norvane.cfg" ) );
        EXPECT_FALSE( conf().BinarySave() );
    }
    // Read after the block, when the limit is gone. A write that had cut the old file short before
    // failing would be caught here.
    EXPECT_EQ( kit::readFile( userFile( "norvane.cfg" ) ), oldText );
    EXPECT_EQ( kit::readFile( userFile( "norvane.bin" ) ), oldBinary );

    // A folder in the way of the file.
    ASSERT_TRUE( kit::makeDirs( userFile( "taken.cfg/inside" ) ) );
    // The folder has another one inside, so it cannot simply be removed or replaced by a file.
    const std::string errors = errorsOf( [] { EXPECT_FALSE( conf().Save( "taken.cfg" ) ); } );
    EXPECT_TRUE( contains( errors, "taken.cfg" ) ) << errors;
    EXPECT_TRUE( System::IsDirectory( userFile( "taken.cfg/inside" ) ) );

    // An empty name must fail with a message too, instead of writing somewhere.
    EXPECT_EQ( errorsOf( [] { EXPECT_FALSE( conf().Save( "" ) ); } ).empty(), false );
}

namespace {
    // The configuration's language bound through the file search, with catalogues made by msgfmt. Catalogues stay
    // cached by language for the whole run, so these tests keep to languages no other test of the program binds.
    class GameLanguage : public ConfigFiles
    {
    protected:
        // A skip in SetUp also keeps the test body from running, so the tests below can count on
        // msgfmt.
        void SetUp() override
        {
            if ( kit::msgfmtPath().empty() ) {
                GTEST_SKIP() << "msgfmt was not found at build time";
            }
        }

        // One text is enough to tell which catalogue is bound: "Castle" itself means English, and
        // kit::castleIn gives the word for a language.
        static std::string castle() { return Translation::gettext( "Castle" ); }
    };
} // namespace

TEST_F( GameLanguage, CatalogueIsTheLastMatchOfTheLangFolders )
{
    // A file of the first root that only ends like the language's catalogue loses to the user's own catalogue.
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/lang/pl.mo", "pl" ) );
    // The folders and the name are in other letter case, which must not keep the catalogue from
    // being found.
    ASSERT_TRUE( kit::writeLanguageCatalogue( userFile( "Files/LANG/PL.MO" ), "pl" ) );

    EXPECT_TRUE( conf().setGameLanguage( "pl" ) );
    EXPECT_EQ( conf().getGameLanguage(), "pl" );
    EXPECT_EQ( castle(), kit::castleIn( "pl" ) );

    // Any name that ends with the language and ".mo" serves.
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/lang/physics.mo", "cs" ) );
    // "physics.mo" ends with "cs.mo", which is all the search asks for.
    EXPECT_TRUE( conf().setGameLanguage( "cs" ) );
    EXPECT_EQ( castle(), kit::castleIn( "cs" ) );

    // The empty name succeeds without a catalogue and brings the English texts back.
    EXPECT_TRUE( conf().setGameLanguage( "" ) );
    EXPECT_EQ( castle(), "Castle" );
}

TEST_F( GameLanguage, WithoutCatalogueTheTextsAreEnglishEvenAfterAnotherLanguage )
{
    // Polish is bound first, so that a text left over from it would show after the failed switch.
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/lang/pl.mo", "pl" ) );
    ASSERT_TRUE( conf().setGameLanguage( "pl" ) );
    ASSERT_EQ( castle(), kit::castleIn( "pl" ) );

    const std::string errors = errorsOf( [] { EXPECT_FALSE( conf().setGameLanguage( "fr" ) ); } );
    EXPECT_TRUE( contains( errors, "Translation file fr.mo is not found." ) ) << errors;
    // French is a known language, so its name is kept even though no catalogue was found; only the
    // texts go back to English.
    EXPECT_EQ( conf().getGameLanguage(), "fr" );
    EXPECT_EQ( castle(), "Castle" );
}

TEST_F( GameLanguage, AValueOutsideTheLanguagesIsEnglishAndNeverAPath )
{
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/lang/pl.mo", "pl" ) );
    // Catalogues where a path in the value would lead.
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/x.mo", "x" ) );
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/lang/sub/pl.mo", "pl" ) );
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/lang/es.mo", "es" ) );

    // "es" has a catalogue in the right folder and is still refused, so the list of languages
    // decides and not the files present. "pl " shows that a trailing space is not trimmed.
    for ( const char * value : { "../x", "sub/pl", "/pl", "es", "en", "english", "pl ", "\xFF" } ) {
        // Bound again in every round, so the English text below must come from the refusal and not
        // from the round before.
        ASSERT_TRUE( conf().setGameLanguage( "pl" ) ) << value;
        const std::string errors = errorsOf( [value] { EXPECT_FALSE( conf().setGameLanguage( value ) ) << value; } );
        EXPECT_TRUE( contains( errors, "Unknown language" ) ) << value << ": " << errors;
        // A refused value is dropped altogether, unlike "fr" above, which is kept without a
        // catalogue.
        EXPECT_EQ( conf().getGameLanguage(), "" ) << value;
        EXPECT_EQ( castle(), "Castle" ) << value;
    }
}

TEST_F( GameLanguage, ConfiguredNameOrCodeInAnyCaseFindsItsCatalogue )
{
    // "italian.mo" does not end with "it.mo", so here the file is found by the full name, in spite
    // of the capital letter.
    ASSERT_TRUE( kit::writeLanguageCatalogue( roots().first() + "/files/lang/italian.mo", "it" ) );
    EXPECT_TRUE( conf().setGameLanguage( "Italian" ) );
    // The name is kept in the player's spelling, not as a code.
    EXPECT_EQ( conf().getGameLanguage(), "Italian" );
    EXPECT_EQ( castle(), kit::castleIn( "it" ) );
}

// While a game read from a saved file plays by its own rule sets, the file is written with the player's own, a file
// read meanwhile replaces the player's own only, and leaving the game puts the player's own back in force.
TEST_F( ConfigFiles, ALoadedGamesRuleSetsNeverReachTheFile )
{
    Settings & c = conf();
    c.ExtSetModes( Settings::GAME_USE_FADE );
    c.ExtSetModes( Settings::WORLD_SHOW_TERRAIN_PENALTY );
    c.ExtSetModes( Settings::BATTLE_SOFT_WAITING );
    c.SetPosRadar( { 3, 4 } );
    // The expected file of the player, kept up by hand beside the settings: each change that
    // belongs to the player is entered here as well.
    kit::SettingsBinary players;
    players.options = { Settings::GAME_USE_FADE & 0x0FFFFFFF, Settings::WORLD_SHOW_TERRAIN_PENALTY & 0x0FFFFFFF,
                        Settings::BATTLE_SOFT_WAITING & 0x0FFFFFFF, 0 };
    players.points = { 3, 4, 0, 0, 0, 0, 0, 0 };

    // The loader marks the game once the file's sets are in force: here one option of each set other than the game's.
    c.SetGameType( Settings::TYPE_STANDARD );
    // Has to be taken before the sets are changed below, because SetLoadedGame is given this copy
    // as the player's own.
    const Settings::RuleSets own = c.playerRuleSets();
    c.ExtResetModes( Settings::WORLD_SHOW_TERRAIN_PENALTY );
    c.ExtResetModes( Settings::BATTLE_SOFT_WAITING );
    c.ExtSetModes( Settings::WORLD_ALLOW_SET_GUARDIAN );
    c.SetLoadedGame( own );
    EXPECT_TRUE( c.LoadedGameVersion() );
    EXPECT_TRUE( c.ExtWorldAllowSetGuardian() );
    // Reads the player's stored set and not the one in force, which has the guardian option
    // instead.
    EXPECT_EQ( c.playerRuleSets().world.GetModes(), Settings::WORLD_SHOW_TERRAIN_PENALTY & 0x0FFFFFFF );

    // A game option changed in the game is the player's; the panels too.
    c.ExtSetModes( Settings::GAME_EVIL_INTERFACE );
    c.SetPosIcons( { 5, 6 } );
    // Game options are not part of the loaded game's rule sets, so this one goes straight into the
    // expected file.
    players.options[0] |= Settings::GAME_EVIL_INTERFACE & 0x0FFFFFFF;
    players.points[4] = 5;
    players.points[5] = 6;
    ASSERT_TRUE( c.BinarySave() );
    // The world and battle words still hold the player's options and nothing of the guardian
    // option in force.
    EXPECT_EQ( kit::readFile( userFile( "norvane.bin" ) ), kit::settingsBinary( players ) );

    // Another file read in the game is the player's too: the game's sets stay in force.
    kit::SettingsBinary other = players;
    // The fourth word is changed, so the reading has something new to bring that the game in
    // progress does not have.
    other.options[3] = Settings::WORLD_DISABLE_BARROW_MOUNDS & 0x0FFFFFFF;
    ASSERT_TRUE( kit::writeFile( userFile( "norvane.bin" ), kit::settingsBinary( other ) ) );
    ASSERT_TRUE( c.BinaryLoad() );
    EXPECT_TRUE( c.ExtWorldAllowSetGuardian() );
    // Read from the file but not in force yet; it must appear only once the game is left.
    EXPECT_FALSE( c.ExtWorldDisableBarrowMounds() );

    // A type that keeps the mark stays in the game; one without it leaves the game with the player's sets.
    c.SetGameType( Settings::TYPE_CAMPAIGN | Settings::TYPE_LOADFILE );
    EXPECT_TRUE( c.ExtWorldAllowSetGuardian() );
    c.SetGameType( Settings::TYPE_MENU );
    // Leaving drops the game's option and brings back the player's. The last one below comes from
    // the file read during the game, so that file replaced the set kept for the player.
    EXPECT_FALSE( c.ExtWorldAllowSetGuardian() );
    EXPECT_TRUE( c.ExtWorldShowTerrainPenalty() );
    EXPECT_TRUE( c.ExtBattleSoftWait() );
    EXPECT_TRUE( c.ExtWorldDisableBarrowMounds() );
    ASSERT_TRUE( c.BinarySave() );
    // Saving after the game gives the same bytes that were read during it, so nothing was lost or
    // mixed in on the way back.
    EXPECT_EQ( kit::readFile( userFile( "norvane.bin" ) ), kit::settingsBinary( other ) );
}
