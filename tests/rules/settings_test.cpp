/*
 * Checks how the program's single Settings object limits and stores values, searches its root
 * folders for files, and reads and writes the record of a saved game. Settings::Get() hands the
 * tests the same object, so a change would leak into later tests; they note the old values and put
 * them back by hand, through the ProgramPath guard or through the GameSettings fixture.
 * SearchRoots supplies folders on disk for the file searches. For saved games, savedGame()
 * describes a record, the kit turns it into bytes, readInto() loads them and written() produces
 * bytes to compare with the expected ones.
 */
#include "settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "game.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_save_records.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "serialize.h"

namespace {
    // GetRootDirs() gives a list, while the expected roots are written as vectors; the copy keeps
    // order and duplicates, so both count in the comparison.
    std::vector<std::string> asVector( const std::list<std::string> & list )
    {
        return { list.begin(), list.end() };
    }

    // Drops the folder part, so a check can look at the name alone, in the upper and lower case it
    // has on disk.
    std::string fileName( const std::string & path )
    {
        return std::filesystem::path( path ).filename().string();
    }

    // Puts the program path back, since the settings live for the whole test program.
    class ProgramPath
    {
    public:
        // The initializer list runs before the body, so the old path is taken before it is
        // replaced. Swapping the two would save the new path and restore nothing.
        explicit ProgramPath( const char * path ) : _old( Settings::Get().GetProgramPath() ) { Settings::Get().SetProgramPath( path ); }
        ProgramPath( const ProgramPath & ) = delete;
        ProgramPath & operator=( const ProgramPath & ) = delete;
        // Runs on each way out of the scope, including the early return of a failed ASSERT, so a
        // failing test does not leave its path behind.
        ~ProgramPath() { Settings::Get().SetProgramPath( _old.c_str() ); }

    private:
        // A string of its own, not a reference, so that it still holds the old text after
        // SetProgramPath() has changed the stored one.
        std::string _old;
    };

    // Two roots that exist: NORVANE_DATA (first) and the user's folder under HOME (last).
    class SearchRoots : public testing::Test
    {
    protected:
        // The name may hold subfolders, as in "maps/Map.mp2"; it is joined with "/" and nothing is
        // created on disk until put() is called.
        std::string first( const std::string & name ) const { return _roots.first() + "/" + name; }
        std::string last( const std::string & name ) const { return _roots.last() + "/" + name; }

        // The parent folder is made before the file, since writing a file does not create its
        // folder. The text inside is arbitrary: the searches here are checked by names and
        // locations, not by content. A relative path lands in the working directory.
        static void put( const std::string & path )
        {
            kit::makeDirs( std::filesystem::path( path ).parent_path().string() );
            kit::writeTextFile( path, "content" );
        }

    private:
        // GoogleTest builds a new fixture object for each test, so this member is created before a
        // test body starts and destroyed after it ends.
        kit::IsolatedRoots _roots;
    };
} // namespace

// The whole word is compared for equality, so a default flag that is added as well as one that is
// dropped makes this fail.
TEST( Settings, DefaultOptionWordHoldsTheShownPanelsAndBattleDisplay )
{
    EXPECT_EQ( static_cast<uint32_t>( Settings::GLOBAL_DEFAULTS ),
               Settings::GLOBAL_FIRST_RUN | Settings::GLOBAL_SHOW_INTRO | Settings::GLOBAL_SHOW_RADAR | Settings::GLOBAL_SHOW_ICONS |
                   Settings::GLOBAL_SHOW_BUTTONS | Settings::GLOBAL_SHOW_STATUS | Settings::GLOBAL_BATTLE_SHOW_GRID |
                   Settings::GLOBAL_BATTLE_SHOW_MOUSE_SHADOW | Settings::GLOBAL_BATTLE_SHOW_MOVE_SHADOW |
                   Settings::GLOBAL_BATTLE_AUTO_SPELLCAST );
    // Two calls must give the same object. The save and restore steps in these tests depend on it,
    // because they reach the settings through separate calls.
    EXPECT_EQ( &Settings::Get(), &Settings::Get() );
}

TEST( Settings, SoundVolumeIsClampedToTen )
{
    Settings & conf = Settings::Get();
    // Noted before the loop and written back at the end. The checks in between are EXPECT, which
    // carries on after a failure, so the restoring line is still reached.
    const int old = conf.SoundVolume();

    // Pairs of the volume given and the volume kept. Both limits are tried together with values
    // outside them: -3 rises to 0, 11 and 1000 fall to 10, while 7 passes unchanged.
    const int cases[][2] = { { -3, 0 }, { 0, 0 }, { 7, 7 }, { 10, 10 }, { 11, 10 }, { 1000, 10 } };
    for ( const auto & c : cases ) {
        conf.SetSoundVolume( c[0] );
        EXPECT_EQ( conf.SoundVolume(), c[1] ) << "volume " << c[0];
    }
    conf.SetSoundVolume( old );
}

TEST( Settings, MusicTypeAboveExternalBecomesExternal )
{
    Settings & conf = Settings::Get();
    const int old = conf.MusicType();

    struct Case
    {
        int type;
        int stored;
        bool midi;
    };
    // The type is limited from above only: 3 and 99 are stored as 2, but -1 stays -1. Types 0 and
    // 1 count as MIDI, and the stored -1 does not, so a test for "less than 2" would be wrong in
    // MusicMIDI().
    const Case cases[] = { { 0, 0, true }, { 1, 1, true }, { 2, 2, false }, { 3, 2, false }, { 99, 2, false }, { -1, -1, false } };
    for ( const Case & c : cases ) {
        conf.SetMusicType( c.type );
        EXPECT_EQ( conf.MusicType(), c.stored ) << "type " << c.type;
        EXPECT_EQ( conf.MusicMIDI(), c.midi ) << "type " << c.type;
    }
    conf.SetMusicType( old );
}

TEST( Settings, DisablingTheExpansionMovesExpansionMusicToTheOriginalTunes )
{
    Settings & conf = Settings::Get();
    const int oldType = conf.MusicType();
    const bool oldSupport = conf.isBrannockSupported();

    struct Case
    {
        bool enable;
        int typeBefore;
        int typeAfter;
    };
    // Only switching the expansion off touches the music, and only type 1, which becomes 0. Type 2
    // survives either switch, and switching on leaves type 1 as it was.
    const Case cases[] = { { false, 1, 0 }, { false, 2, 2 }, { false, 0, 0 }, { true, 1, 1 }, { true, 2, 2 } };
    for ( const Case & c : cases ) {
        // The opposite state is set first, so that the call under test is a real change and not a
        // repeat of the current state.
        conf.EnableBrannockSupport( !c.enable );
        // Must follow the first switch. In the case { true, 1, 1 } that switch turns support off,
        // which would already have changed a type 1 set earlier into 0.
        conf.SetMusicType( c.typeBefore );
        conf.EnableBrannockSupport( c.enable );
        EXPECT_EQ( conf.isBrannockSupported(), c.enable );
        EXPECT_EQ( conf.MusicType(), c.typeAfter ) << "enable " << c.enable << ", type " << c.typeBefore;
    }

    // Support goes back before the type. In the other order, restoring "off" would turn a restored
    // type 1 into 0.
    conf.EnableBrannockSupport( oldSupport );
    conf.SetMusicType( oldType );
}

TEST( Settings, NullProgramPathKeepsTheStoredOne )
{
    const ProgramPath path( "/opt/game/norvane" );
    // A null pointer has to be ignored rather than stored or turned into an empty string; the path
    // set by the guard is still there afterwards.
    Settings::Get().SetProgramPath( nullptr );
    EXPECT_EQ( Settings::Get().GetProgramPath(), "/opt/game/norvane" );
}

TEST( SettingsRootDirs, FollowTheSearchOrder )
{
    // HOME is fixed for the whole test, which makes the last root "/home/u/.norvane" in each case
    // whatever the account running the tests.
    const kit::ScopedEnv home( "HOME", "/home/u" );
    const kit::ScopedEnv appData( "APPDATA", nullptr );

    // One start of the program: the NORVANE_DATA value, where a null pointer means the variable is
    // not set, the program path, and the complete list of roots expected in search order.
    struct Case
    {
        const char * dataEnv;
        const char * programPath;
        std::vector<std::string> roots;
    };
    // The order is "./norvane", then NORVANE_DATA, then the program's folder, then the user's
    // folder. With "/srv/data" and "/opt/game/norvane" all four appear; a source that names no
    // folder drops out and the others close up.
    const Case cases[] = {
        // Without NORVANE_DATA the program's folder follows "./norvane"; the data folder equals the
        // configuration folder and is not listed again.
        { nullptr, "/opt/game/norvane", { "./norvane", "/opt/game", "/home/u/.norvane" } },
        { "/srv/data", "/opt/game/norvane", { "./norvane", "/srv/data", "/opt/game", "/home/u/.norvane" } },
        // Started from the configuration folder, that folder is listed twice.
        { nullptr, "/home/u/.norvane/norvane", { "./norvane", "/home/u/.norvane", "/home/u/.norvane" } },
        // A bare program name lives in the working directory.
        { nullptr, "norvane", { "./norvane", ".", "/home/u/.norvane" } },
        // An empty variable or program path names no folder: the search never turns to the
        // working directory or the file-system root for it.
        { "", "/opt/game/norvane", { "./norvane", "/opt/game", "/home/u/.norvane" } },
        { "/srv/data", "", { "./norvane", "/srv/data", "/home/u/.norvane" } },
    };
    for ( const Case & c : cases ) {
        // Both guards live for one turn of the loop, so a case starts from the original
        // environment and program path and not from those of the case before.
        const kit::ScopedEnv data( "NORVANE_DATA", c.dataEnv );
        const ProgramPath path( c.programPath );
        // Whole lists are compared, so a wrong order, an extra root or a lost duplicate fails. The
        // message replaces a null variable with a word because a null char pointer must not be
        // streamed.
        EXPECT_EQ( asVector( Settings::GetRootDirs() ), c.roots )
            << "NORVANE_DATA " << ( c.dataEnv ? c.dataEnv : "unset" ) << ", program " << c.programPath;
    }
}

TEST( SettingsRootDirs, UserFoldersComeFromAppDataWithoutHome )
{
    // With neither a data folder nor a program path, the roots left are "./norvane" and whatever
    // the user's folder contributes.
    const kit::ScopedEnv data( "NORVANE_DATA", nullptr );
    const ProgramPath path( "" );

    {
        const kit::ScopedEnv home( "HOME", nullptr );
        // Under APPDATA the folder is "norvane" without a leading dot, while under HOME it is
        // ".norvane".
        const kit::ScopedEnv appData( "APPDATA", "/appdata" );
        EXPECT_EQ( asVector( Settings::GetRootDirs() ), ( std::vector<std::string>{ "./norvane", "/appdata/norvane" } ) );
    }
    {
        // No usable user folder at all: nothing is added for it.
        const kit::ScopedEnv home( "HOME", "" );
        // An empty value counts as no value. Taken literally, it would give "/norvane" or
        // "/.norvane" at the root of the file system.
        const kit::ScopedEnv appData( "APPDATA", "" );
        // Unset for this block, so that a value in the environment of the test run cannot
        // influence the result.
        const kit::ScopedEnv xdg( "XDG_DATA_HOME", nullptr );
        EXPECT_EQ( asVector( Settings::GetRootDirs() ), ( std::vector<std::string>{ "./norvane" } ) );
    }
}

TEST_F( SearchRoots, SuffixSearchIgnoresCaseAndListsOnlyFiles )
{
    // Two names end in ".mp2" in some case. The others each miss for a different reason: another
    // ending, a name "mp2" without the dot, and a directory whose name would match.
    put( first( "maps/Map.mp2" ) );
    put( first( "maps/OTHER.MP2" ) );
    put( first( "maps/notes.txt" ) );
    put( first( "maps/mp2" ) );
    kit::makeDirs( first( "maps/folder.mp2" ) );

    std::vector<std::string> names;
    for ( const std::string & path : Settings::FindFiles( "maps", ".MP2", false ) ) {
        // equivalent() asks whether two paths lead to the same existing place, so differences in
        // spelling or separators between the returned path and the expected one do not matter.
        EXPECT_TRUE( std::filesystem::equivalent( std::filesystem::path( path ).parent_path(), first( "maps" ) ) ) << path;
        names.push_back( fileName( path ) );
    }
    // The order in which a directory lists its entries is not specified, so the names are sorted
    // before they are compared.
    std::sort( names.begin(), names.end() );
    EXPECT_EQ( names, ( std::vector<std::string>{ "Map.mp2", "OTHER.MP2" } ) );

    // An empty filter takes every file.
    EXPECT_EQ( Settings::FindFiles( "maps", "", false ).size(), 4u );
}

TEST_F( SearchRoots, ExactSearchTakesTheWholeNameInAnyCase )
{
    // This name ends in "norvane.cfg" without being equal to it, which is what separates the two
    // kinds of search.
    put( first( "old_norvane.cfg" ) );
    put( last( "NORVANE.CFG" ) );

    // The last argument selects the comparison: true asks for the whole name, false for an ending.
    // Either way case is ignored.
    const ListFiles exact = Settings::FindFiles( "", "norvane.cfg", true );
    // ASSERT stops the test here if the size is wrong, because front() on an empty list is
    // undefined.
    ASSERT_EQ( exact.size(), 1u );
    EXPECT_EQ( fileName( exact.front() ), "NORVANE.CFG" );

    // As an ending the same text matches both "old_norvane.cfg" and "NORVANE.CFG", one under each
    // root.
    EXPECT_EQ( Settings::FindFiles( "", "norvane.cfg", false ).size(), 2u );
}

TEST_F( SearchRoots, SubDirectoryIsFoundInAnyCase )
{
    put( first( "MUSIC/Track.ogg" ) );

    // The folder on disk is "MUSIC" but "music" is asked for, so the subfolder has to be matched
    // without regard to case too, and not just appended to the root.
    const ListFiles found = Settings::FindFiles( "music", ".ogg", false );
    ASSERT_EQ( found.size(), 1u );
    EXPECT_EQ( fileName( found.front() ), "Track.ogg" );
    // GetLastFile() is held to the same rule for folder and file name, and returns the path of the
    // file found, not one built from the names passed in.
    EXPECT_EQ( Settings::GetLastFile( "music", "track.ogg" ), found.front() );
}

TEST_F( SearchRoots, FileUnderTwoRootsIsListedTwiceAndTheLaterWins )
{
    put( first( "data/valdrath.agg" ) );
    put( last( "data/valdrath.agg" ) );

    const ListFiles found = Settings::FindFiles( "data", "valdrath.agg", true );
    // Duplicates under different roots are kept, in root order. Merging them by name would hide
    // the copy that is meant to win.
    ASSERT_EQ( found.size(), 2u );
    EXPECT_TRUE( std::filesystem::equivalent( found.front(), first( "data/valdrath.agg" ) ) );
    EXPECT_TRUE( std::filesystem::equivalent( found.back(), last( "data/valdrath.agg" ) ) );

    // Taking the last hit is what lets a file in the user's folder override one of the same name
    // in an earlier root.
    EXPECT_EQ( Settings::GetLastFile( "data", "valdrath.agg" ), found.back() );
}

TEST_F( SearchRoots, LastFileWithoutMatchIsTheNameItself )
{
    // Gives the folder "data" a file, so that the cases naming it fail to match within an existing
    // folder rather than for lack of one.
    put( first( "data/other.agg" ) );

    struct Case
    {
        const char * subDirectory;
        const char * name;
    };
    // Covers a name absent from an existing folder, no subfolder, a missing subfolder and an empty
    // name. The last gives back the empty name although "data" holds a file, unlike FindFiles(),
    // where an empty filter takes everything.
    const Case cases[] = { { "data", "valdrath.agg" }, { "", "norvane.key" }, { "missing", "x" }, { "data", "" } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Settings::GetLastFile( c.subDirectory, c.name ), c.name ) << c.subDirectory << "/" << c.name;
    }
}

TEST_F( SearchRoots, WorkingDirectoryFolderComesFirst )
{
    // A relative path, so this file belongs to the root "./norvane", which is searched ahead of
    // NORVANE_DATA.
    put( "norvane/data/a.agg" );
    put( first( "data/b.agg" ) );

    const ListFiles found = Settings::FindFiles( "data", ".agg", false );
    ASSERT_EQ( found.size(), 2u );
    EXPECT_TRUE( std::filesystem::equivalent( found.front(), "norvane/data/a.agg" ) ) << found.front();
    EXPECT_EQ( fileName( found.back() ), "b.agg" );
}

TEST_F( SearchRoots, NothingMatchingGivesAnEmptyList )
{
    // No root has a "data" folder yet; that has to give an empty list and not an error. The next
    // search has the folder but no fitting file.
    EXPECT_TRUE( Settings::FindFiles( "data", ".agg", false ).empty() );
    put( first( "data/readme.txt" ) );
    EXPECT_TRUE( Settings::FindFiles( "data", ".agg", false ).empty() );
    // An exact search includes the extension, so "readme" does not find "readme.txt".
    EXPECT_TRUE( Settings::FindFiles( "data", "readme", true ).empty() );
}

namespace {
    // Puts back what the game's part of the settings holds, since the settings live for the whole test program.
    class GameSettings : public testing::Test
    {
    protected:
        GameSettings()
        {
            // The settings are written out before reset() changes them; the other order would keep
            // only the reset values.
            _kept << conf();
            reset();
        }

        ~GameSettings() override
        {
            // A saved game's record is what sets the language of the loaded file: reading the one noted before the
            // test puts that language back with the rest.
            _kept >> conf();
            // Comes after the read, because the record also brings back a game type, difficulty,
            // map, players, debug value and options, and the next test should not inherit them.
            reset();
        }

        static Settings & conf() { return Settings::Get(); }

    private:
        // Sets a known state for the game's part only. Panels, speeds and volumes are not touched
        // here, so a test that changes those has to put them back itself.
        static void reset()
        {
            Settings & conf = Settings::Get();
            conf.SetGameType( Settings::TYPE_MENU );
            conf.SetGameDifficulty( 1 );
            conf.SetCurrentFileInfo( Maps::FileInfo() );
            // Cleared after the map is set, since setting a map also sets up players for its
            // kingdoms.
            conf.GetPlayers().clear();
            conf.SetDebug( 0 );
            // Every flag of the four option sets.
            for ( const uint32_t set : { 0x1FFFFFFFU, 0x2FFFFFFFU, 0x3FFFFFFFU, 0x4FFFFFFFU } ) {
                // The top four bits name the set and the lower 28 are its flags. 0x1FFFFFFF
                // therefore clears set 1 completely, and four calls are needed because one id
                // reaches one set.
                conf.ExtResetModes( set );
            }
        }

        StreamBuf _kept;
    };

    // Returns the settings as saved-game bytes, copied into a vector because the stream's buffer
    // is gone once the function returns.
    std::vector<uint8_t> written( const Settings & conf )
    {
        StreamBuf stream;
        // The byte order has to be chosen before the first value is written, and readInto()
        // chooses the same, or multi-byte numbers would come back with their bytes swapped.
        stream.setbigendian( true );
        stream << conf;
        const uint8_t * data = stream.data();
        return { data, data + stream.size() };
    }

    // Reports whether the whole record was accepted. A false result says nothing about the state
    // of conf, so callers check that separately.
    bool readInto( Settings & conf, const std::vector<uint8_t> & bytes )
    {
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        stream >> conf;
        return !stream.fail();
    }

    // Describes a valid two-player game whose values differ from those left by reset(), so that a
    // field the reader skips is noticed. Tests change single fields of the result before turning
    // it into bytes.
    kit::SettingsRecord savedGame()
    {
        kit::PlayerRecord blue;
        blue.modes = Player::PLAYER_IN_GAME;
        blue.id = 5;
        blue.control = CONTROL_HUMAN;
        blue.color = Color::BLUE;
        blue.race = Race::SORCERESS;
        blue.friends = Color::BLUE;
        blue.name = "Lady Wren";
        blue.personality = 3;
        // Starts as a copy, so red keeps blue's in-game mode; what has to differ between the two
        // is replaced below.
        kit::PlayerRecord red = blue;
        red.id = 6;
        red.control = CONTROL_AI;
        red.color = Color::RED;
        red.race = Race::WARLOCK;
        red.friends = Color::RED;
        red.name.clear();
        red.personality = 1;

        kit::SettingsRecord record;
        record.language = "fr";
        record.map.file = "twin.mp2";
        record.map.name = "Twin Rivers";
        record.map.description = "Two kingdoms, one ford.";
        record.map.width = 72;
        record.map.height = 72;
        record.map.difficulty = 2;
        record.map.kingdomColors = Color::BLUE | Color::RED;
        record.map.humanColors = Color::BLUE | Color::RED;
        record.map.computerColors = Color::RED;
        record.map.version = 1;
        record.difficulty = 3;
        record.gameType = Settings::TYPE_STANDARD;
        record.preferredPlayers = 2;
        record.debug = 0x30;
        // The record has a separate field for each option set and stores the flags alone. The mask
        // removes the set number: an id such as 0x20000008 goes in as 0x8.
        record.gameOptions = Settings::GAME_EVIL_INTERFACE & 0x0FFFFFFF;
        record.worldOptions = Settings::WORLD_ALLOW_SET_GUARDIAN & 0x0FFFFFFF;
        record.battleOptions = Settings::BATTLE_SOFT_WAITING & 0x0FFFFFFF;
        record.addonOptions = Settings::WORLD_DISABLE_BARROW_MOUNDS & 0x0FFFFFFF;
        // The second argument is the colour whose turn it is. Red is the computer player here, so
        // the current colour cannot be confused with the human one.
        record.players = kit::playersRecord( Color::BLUE | Color::RED, Color::RED, { blue, red } );
        return record;
    }
} // namespace

TEST_F( GameSettings, AFreshObjectShowsThePanelsAndTheBattleDisplay )
{
    // The fixture resets only the game's part, so the panels, speeds and volumes checked here are
    // those the object started with. That holds only while other tests running earlier in the same
    // program restore what they change.
    const Settings & c = conf();
    EXPECT_TRUE( c.ShowRadar() && c.ShowIcons() && c.ShowButtons() && c.ShowStatus() );
    EXPECT_FALSE( c.ShowControlPanel() );
    EXPECT_TRUE( c.BattleShowGrid() && c.BattleShowMouseShadow() && c.BattleShowMoveShadow() && c.BattleAutoSpellcast() );
    EXPECT_FALSE( c.BattleAutoResolve() || c.BattleShowArmyOrder() );
    EXPECT_TRUE( c.isFirstGameRun() && c.isShowIntro() );
    EXPECT_FALSE( c.FullScreen() || c.isVSyncEnabled() );
    EXPECT_EQ( c.VideoMode(), norvane::Size( 640, 480 ) );
    EXPECT_EQ( c.HeroesMoveSpeed(), 5 );
    EXPECT_EQ( c.AIMoveSpeed(), 5 );
    EXPECT_EQ( c.ScrollSpeed(), 2 );
    EXPECT_EQ( c.BattleSpeed(), 4 );
    EXPECT_EQ( c.controllerPointerSpeed(), 10 );
    EXPECT_EQ( c.MusicVolume(), 6 );
    EXPECT_EQ( c.GameDifficulty(), 1 );
    EXPECT_EQ( c.getGameLanguage(), "" );
    EXPECT_EQ( c.PosRadar(), norvane::Point() );
    EXPECT_EQ( Settings::GetVersion(), "0.9.13" );
}

TEST_F( GameSettings, EachGlobalSetterDrivesItsOwnSwitch )
{
    // Plain function pointers, filled from lambdas that capture nothing, give setters and getters
    // with unrelated names one common shape for the loop.
    struct Case
    {
        bool ( *get )( const Settings & );
        void ( *set )( Settings &, bool );
    };
    const Case cases[] = {
        { []( const Settings & c ) { return c.ShowControlPanel(); }, []( Settings & c, bool on ) { c.SetShowPanel( on ); } },
        { []( const Settings & c ) { return c.ShowRadar(); }, []( Settings & c, bool on ) { c.SetShowRadar( on ); } },
        { []( const Settings & c ) { return c.ShowIcons(); }, []( Settings & c, bool on ) { c.SetShowIcons( on ); } },
        { []( const Settings & c ) { return c.ShowButtons(); }, []( Settings & c, bool on ) { c.SetShowButtons( on ); } },
        { []( const Settings & c ) { return c.ShowStatus(); }, []( Settings & c, bool on ) { c.SetShowStatus( on ); } },
        { []( const Settings & c ) { return c.FullScreen(); }, []( Settings & c, bool on ) { c.setFullScreen( on ); } },
        { []( const Settings & c ) { return c.BattleShowArmyOrder(); }, []( Settings & c, bool on ) { c.setBattleShowArmyOrder( on ); } },
        { []( const Settings & c ) { return c.BattleShowGrid(); }, []( Settings & c, bool on ) { c.SetBattleGrid( on ); } },
        { []( const Settings & c ) { return c.BattleShowMouseShadow(); }, []( Settings & c, bool on ) { c.SetBattleMouseShaded( on ); } },
        { []( const Settings & c ) { return c.BattleShowMoveShadow(); }, []( Settings & c, bool on ) { c.SetBattleMovementShaded( on ); } },
        { []( const Settings & c ) { return c.BattleAutoResolve(); }, []( Settings & c, bool on ) { c.setBattleAutoResolve( on ); } },
        { []( const Settings & c ) { return c.BattleAutoSpellcast(); }, []( Settings & c, bool on ) { c.setBattleAutoSpellcast( on ); } },
    };

    Settings & c = conf();
    for ( size_t i = 0; i < std::size( cases ); ++i ) {
        const bool old = cases[i].get( c );
        // A snapshot of all switches, taken anew for each setter, against which the neighbours are
        // compared after the change.
        std::vector<bool> others;
        for ( const Case & other : cases ) {
            others.push_back( other.get( c ) );
        }

        // Set to the opposite of the current value, so the setter must really act whether the
        // switch starts on or off.
        cases[i].set( c, !old );
        EXPECT_EQ( cases[i].get( c ), !old ) << i;
        for ( size_t j = 0; j < std::size( cases ); ++j ) {
            if ( j != i ) {
                // Catches a setter that writes a neighbour's flag or the whole word; looking only
                // at its own getter would miss that.
                EXPECT_EQ( cases[j].get( c ), others[j] ) << i << " changed " << j;
            }
        }
        // Restoring through the same setter also tests the other direction, so each switch is
        // moved both ways.
        cases[i].set( c, old );
        EXPECT_EQ( cases[i].get( c ), old ) << i;
    }

    // Nothing sets the flag again in this program, so the clearing happens in a child process.
    const kit::ChildTempRoot childTempRoot;

    // The statement runs in a child process whose memory is separate, so the flag stays set here.
    // The exit code carries the result: 0 only if the flag was on before and off afterwards.
    // _Exit() ends the child without running static destructors or exit handlers.
    EXPECT_EXIT(
        {
            const bool was = conf().isFirstGameRun();
            conf().resetFirstGameRun();
            std::_Exit( was && !conf().isFirstGameRun() ? 0 : 1 );
        },
        testing::ExitedWithCode( 0 ), "" );
}

TEST_F( GameSettings, SpeedsVolumesAndCountsAreKeptInTheirRanges )
{
    using Getter = int ( Settings::* )() const;
    using Setter = void ( Settings::* )( int );
    struct Case
    {
        const char * what;
        Getter get;
        Setter set;
        int value;
        int stored;
    };
    // The lower limits are not alike: scroll, hero and battle speed start at 1, AI speed and music
    // volume at 0. So 0 becomes 1 for heroes, while -3 becomes 0 for the AI. Upper limits are 4
    // for scrolling, 6 for players and 10 for the rest.
    static const Case cases[] = {
        { "scroll", &Settings::ScrollSpeed, &Settings::SetScrollSpeed, 0, 1 },
        { "scroll", &Settings::ScrollSpeed, &Settings::SetScrollSpeed, 9, 4 },
        { "scroll", &Settings::ScrollSpeed, &Settings::SetScrollSpeed, 3, 3 },
        { "ai", &Settings::AIMoveSpeed, &Settings::SetAIMoveSpeed, -3, 0 },
        { "ai", &Settings::AIMoveSpeed, &Settings::SetAIMoveSpeed, 11, 10 },
        { "heroes", &Settings::HeroesMoveSpeed, &Settings::SetHeroesMoveSpeed, 0, 1 },
        { "heroes", &Settings::HeroesMoveSpeed, &Settings::SetHeroesMoveSpeed, 10, 10 },
        { "battle", &Settings::BattleSpeed, &Settings::SetBattleSpeed, 0, 1 },
        { "battle", &Settings::BattleSpeed, &Settings::SetBattleSpeed, 12, 10 },
        { "music volume", &Settings::MusicVolume, &Settings::SetMusicVolume, -1, 0 },
        { "music volume", &Settings::MusicVolume, &Settings::SetMusicVolume, 11, 10 },
        { "players", &Settings::PreferablyCountPlayers, &Settings::SetPreferablyCountPlayers, 9, 6 },
        { "players", &Settings::PreferablyCountPlayers, &Settings::SetPreferablyCountPlayers, 4, 4 },
        // Callers pass only 0 to 6; a negative count is kept as it is.
        { "players", &Settings::PreferablyCountPlayers, &Settings::SetPreferablyCountPlayers, -1, -1 },
    };

    Settings & c = conf();
    for ( const Case & entry : cases ) {
        // Read through the getter and later passed to the setter again, which works because a
        // value already in range is stored unchanged.
        const int old = ( c.*entry.get )();
        ( c.*entry.set )( entry.value );
        EXPECT_EQ( ( c.*entry.get )(), entry.stored ) << entry.what << " " << entry.value;
        ( c.*entry.set )( old );
    }
}

TEST_F( GameSettings, ExtendedOptionsAreFlagsOfFourSets )
{
    Settings & c = conf();

    c.ExtSetModes( Settings::GAME_REMEMBER_LAST_FOCUS );
    // The mask asks for two flags of set 1, 0x10 and 0x20, and only 0x20 is on. The answer is
    // true, so one matching flag is enough.
    EXPECT_TRUE( c.ExtModes( 0x10000030 ) );
    EXPECT_TRUE( c.ExtGameRememberLastFocus() );
    EXPECT_FALSE( c.ExtGameAutosaveBeginOfDay() );
    // The same flag in another set is another option.
    EXPECT_FALSE( c.ExtModes( 0x20000020 ) );
    EXPECT_FALSE( c.ExtWorldArtifactCrystalBall() );
    c.ExtResetModes( Settings::GAME_REMEMBER_LAST_FOCUS );
    EXPECT_FALSE( c.ExtModes( 0x10000030 ) );

    // Ids of no set are never on and change nothing.
    for ( const uint32_t id : { 0x50000010U, 0x00000010U, 0xF0000010U } ) {
        // These ids carry the flag 0x10, which in set 1 is the autosave option. Checking that
        // option as well shows that an unknown set number does not fall through to set 1.
        c.ExtSetModes( id );
        EXPECT_FALSE( c.ExtModes( id ) ) << std::hex << id;
        EXPECT_FALSE( c.ExtGameAutosaveBeginOfDay() ) << std::hex << id;
    }

    using Accessor = bool ( Settings::* )() const;
    struct Case
    {
        uint32_t id;
        Accessor accessor;
        const char * label;
    };
    // Ties each id to its accessor and to its label. The labels are compared letter for letter, so
    // a change of wording has to be made here too.
    static const Case cases[] = {
        { 0x10000010, &Settings::ExtGameAutosaveBeginOfDay, "game: autosave will be made at the beginning of the day" },
        { 0x10000020, &Settings::ExtGameRememberLastFocus, "game: remember last focus" },
        { 0x10000040, &Settings::ExtGameRewriteConfirm, "game: always confirm for rewrite savefile" },
        { 0x10000100, &Settings::ExtGameShowSystemInfo, "game: show system info" },
        { 0x10000400, &Settings::ExtGameUseFade, "game: use fade" },
        { 0x10001000, &Settings::ExtGameEvilInterface, "game: use evil interface" },
        { 0x10002000, &Settings::ExtGameHideInterface, "game: hide interface" },
        { 0x10100000, &Settings::ExtBattleShowDamage, "battle: show damage info" },
        { 0x10200000, &Settings::ExtGameContinueAfterVictory, "game: offer to continue the game afer victory condition" },
        { 0x20000008, &Settings::ExtWorldAllowSetGuardian, "world: allow to set guardian to objects" },
        { 0x20000020, &Settings::ExtWorldArtifactCrystalBall, "world: Crystal Ball gives Identify Hero and Visions spells" },
        { 0x20000040, &Settings::ExtWorldScouteExtended, "world: Scouting skill shows extended content info" },
        { 0x20000200, &Settings::ExtHeroBuySpellBookFromShrine, "heroes: allow buy a spellbook from Shrines" },
        { 0x20004000, &Settings::ExtWorldShowTerrainPenalty, "world: show terrain penalty" },
        { 0x20020000, &Settings::ExtHeroAllowTranscribingScroll, "heroes: allow transcribing scrolls (needs: Eye Eagle skill)" },
        { 0x20080000, &Settings::ExtCastleAllowGuardians, "castle: allow guardians" },
        { 0x20800000, &Settings::ExtHeroRecruitCostDependedFromLevel, "heroes: recruit cost depends on hero level" },
        { 0x21000000, &Settings::ExtHeroRememberPointsForRetreating, "heroes: remember move points for retreat/surrender result" },
        { 0x30000001, &Settings::ExtCastleGuildRestorePointsTurn,
          "castle: higher mage guilds regenerate more spell points/turn (20/40/60/80/100%)" },
        { 0x30000020, &Settings::ExtWorldNeutralArmyDifficultyScaling, "world: Neutral armies scale with game difficulty" },
        { 0x30000080, &Settings::ExtHeroArenaCanChoiseAnySkills, "heroes: allow to choose any primary skill in Arena" },
        { 0x30000200, &Settings::ExtWorldUseUniqueArtifactsRS, "world: use unique artifacts providing resources" },
        { 0x30000400, &Settings::ExtWorldUseUniqueArtifactsPS, "world: use unique artifacts affecting primary skills" },
        { 0x30000800, &Settings::ExtWorldUseUniqueArtifactsSS, "world: use unique artifacts affecting secondary skills" },
        { 0x30001000, &Settings::ExtWorldDisableBarrowMounds, "world: disable Barrow Mounds" },
        { 0x30004000, &Settings::ExtWorldExtObjectsCaptured, "world: Windmills, Water Wheels and Magic Gardens can be captured" },
        { 0x40008000, &Settings::ExtBattleDeterministicResult, "battle: deterministic events" },
        { 0x40010000, &Settings::ExtBattleSoftWait, "battle: allow soft wait for troops" },
        { 0x40020000, &Settings::ExtBattleReverseWaitOrder, "battle: reverse wait order (fast, average, slow)" },
    };

    for ( const Case & entry : cases ) {
        EXPECT_EQ( Settings::ExtName( entry.id ), entry.label ) << std::hex << entry.id;
        // The set number alone decides: 0x10100000 >> 28 is 1, so that option can be changed
        // during a game although its label begins with "battle".
        EXPECT_EQ( Settings::CanChangeInGame( entry.id ), ( entry.id >> 28 ) == 1 ) << std::hex << entry.id;

        c.ExtSetModes( entry.id );
        // Counts the accessors that answer true. Together with the check of the entry's own
        // accessor, a count of 1 proves that no other accessor reads the same flag.
        size_t on = 0;
        for ( const Case & other : cases ) {
            on += ( c.*other.accessor )() ? 1 : 0;
        }
        EXPECT_TRUE( ( c.*entry.accessor )() ) << std::hex << entry.id;
        EXPECT_EQ( on, 1u ) << std::hex << entry.id;
        // Leaves the sets empty for the next entry; a flag left on would raise its count to 2.
        c.ExtResetModes( entry.id );
        EXPECT_FALSE( ( c.*entry.accessor )() ) << std::hex << entry.id;
    }

    // Two flags at once are not the id of one option, so no label is found even though 0x10000010
    // has one.
    EXPECT_EQ( Settings::ExtName( 0x10000011 ), "" );
    EXPECT_EQ( Settings::ExtName( 0 ), "" );
    EXPECT_FALSE( Settings::CanChangeInGame( 0x50000010 ) );
}

TEST_F( GameSettings, TheSkinAndTheHiddenInterfaceAreGameOptions )
{
    Settings & c = conf();
    c.SetEvilInterface( true );
    EXPECT_TRUE( c.ExtGameEvilInterface() );
    c.SetEvilInterface( false );
    EXPECT_FALSE( c.ExtGameEvilInterface() );

    // Without the hidden interface a load changes no panel.
    c.PostLoad();
    EXPECT_TRUE( c.ShowRadar() );
    EXPECT_FALSE( c.ShowControlPanel() );

    // Sets the option; PostLoad() is what then turns it into hidden panels and a shown control
    // panel.
    c.SetHideInterface( true );
    EXPECT_TRUE( c.ExtModes( Settings::GAME_HIDE_INTERFACE ) );
    c.PostLoad();
    EXPECT_FALSE( c.ShowRadar() || c.ShowIcons() || c.ShowButtons() || c.ShowStatus() );
    EXPECT_TRUE( c.ShowControlPanel() );

    c.SetHideInterface( false );
    // The four panels are switched on again by hand because reset() clears only the option, and
    // other tests expect the panels to be shown.
    for ( const auto setter : { &Settings::SetShowRadar, &Settings::SetShowIcons, &Settings::SetShowButtons, &Settings::SetShowStatus } ) {
        ( c.*setter )( true );
    }
    c.SetShowPanel( false );

    // Fading belongs to the original screen size, which a fresh object has.
    c.ExtSetModes( Settings::GAME_USE_FADE );
    EXPECT_TRUE( c.ExtGameUseFade() );
}

TEST_F( GameSettings, TheChosenMapAnswersForTheGame )
{
    Maps::FileInfo info;
    info.file = "/maps/twin.mx2";
    info.name = "Twin Rivers";
    info.description = "Two kingdoms, one ford.";
    info.width = 72;
    info.height = 36;
    info.difficulty = 3;
    info.kingdomColors = Color::BLUE | Color::RED;
    info.colorsAvailableForHumans = Color::BLUE;
    info.colorsOfRandomRaces = Color::RED;
    info.startWithHeroInEachCastle = true;
    info.victoryConditionType = Maps::FileInfo::VICTORY_COLLECT_ENOUGH_GOLD;
    info.allowNormalVictory = true;
    info.compAlsoWins = true;
    // The first number is in thousands for a gold goal, so 25 is reported as 25000. For the time
    // limit below, 90 is the number of days as it stands.
    info.victoryConditionParams = { 25, 0 };
    info.lossConditionType = Maps::FileInfo::LOSS_OUT_OF_TIME;
    info.lossConditionParams = { 90, 0 };
    info.version = 1;

    Settings & c = conf();
    c.SetCurrentFileInfo( info );
    EXPECT_EQ( c.MapsFile(), "/maps/twin.mx2" );
    EXPECT_EQ( c.MapsName(), "Twin Rivers" );
    EXPECT_EQ( c.MapsDescription(), "Two kingdoms, one ford." );
    EXPECT_EQ( c.MapsDifficulty(), 3 );
    EXPECT_EQ( c.MapsSize(), norvane::Size( 72, 36 ) );
    EXPECT_TRUE( c.GameStartWithHeroes() );
    // Decided by the random-race colours: red is among them and may change race, blue is not.
    EXPECT_TRUE( c.AllowChangeRace( Color::RED ) );
    EXPECT_FALSE( c.AllowChangeRace( Color::BLUE ) );
    EXPECT_TRUE( c.isCurrentMapBrannock() );
    // Both results appear because normal victory is allowed beside the special goal.
    EXPECT_EQ( c.ConditionWins(), Maps::FileInfo::GAME_OVER_WINS_GOLD | Maps::FileInfo::GAME_OVER_WINS_ALL );
    EXPECT_EQ( c.ConditionLoss(), Maps::FileInfo::GAME_OVER_LOSS_TIME );
    EXPECT_TRUE( c.WinsCompAlsoWins() );
    EXPECT_EQ( c.WinsAccumulateGold(), 25000u );
    EXPECT_EQ( c.LossCountDays(), 90u );
    // Choosing a map also fills the players, one for each kingdom colour, without a separate call.
    EXPECT_EQ( c.GetPlayers().GetColors(), Color::BLUE | Color::RED );

    // Replaces the path alone; the name and the rest of the map information stay.
    c.SetMapsFile( "/elsewhere/twin.mx2" );
    EXPECT_EQ( c.MapsFile(), "/elsewhere/twin.mx2" );
    EXPECT_EQ( c.MapsName(), "Twin Rivers" );
}

TEST_F( GameSettings, DifficultyInForceIsTheCampaignMapsInACampaign )
{
    Maps::FileInfo info;
    // The map says 3 and the player's choice below is 0, so the result shows which of the two was
    // used.
    info.difficulty = 3;
    conf().SetCurrentFileInfo( info );
    conf().SetGameDifficulty( 0 );

    conf().SetGameType( Settings::TYPE_STANDARD );
    EXPECT_EQ( Game::getDifficulty(), 0 );
    conf().SetGameType( Settings::TYPE_CAMPAIGN );
    EXPECT_TRUE( conf().isCampaignGameType() );
    EXPECT_EQ( Game::getDifficulty(), 3 );
}

TEST_F( GameSettings, ASavedGameKeepsThePlayersOwnGameOptionsAndLanguage )
{
    Settings & c = conf();
    // One option from the game set and one from a world set. After the load the first must still
    // be on and the second gone, as the record does not contain it.
    c.ExtSetModes( Settings::GAME_USE_FADE );
    c.ExtSetModes( Settings::WORLD_SHOW_TERRAIN_PENALTY );
    // Noted because the record carries a debug value of its own: it is to arrive in Debug()
    // without changing how much the running program logs.
    const int debugLevel = Logging::GetDebugLevel();
    const std::string language = c.getGameLanguage();

    kit::SettingsRecord record = savedGame();
    ASSERT_TRUE( readInto( c, kit::settingsRecord( record ) ) );

    EXPECT_EQ( c.loadedFileLanguage(), "fr" );
    EXPECT_EQ( c.getGameLanguage(), language );
    EXPECT_EQ( c.MapsName(), "Twin Rivers" );
    EXPECT_EQ( c.MapsFile(), "twin.mp2" );
    // The file name ends in ".mp2", so this answer does not come from the ending of the name.
    EXPECT_TRUE( c.isCurrentMapBrannock() );
    EXPECT_EQ( c.GameDifficulty(), 3 );
    EXPECT_EQ( c.GameType(), Settings::TYPE_STANDARD );
    EXPECT_EQ( c.PreferablyCountPlayers(), 2 );
    EXPECT_EQ( c.Debug(), 0x30 );
    EXPECT_EQ( Logging::GetDebugLevel(), debugLevel );

    // The game options stay the player's; the other three sets are the saved game's.
    EXPECT_TRUE( c.ExtGameUseFade() );
    // The record has this option on, but it belongs to the game set and is therefore not taken
    // over.
    EXPECT_FALSE( c.ExtGameEvilInterface() );
    EXPECT_TRUE( c.ExtWorldAllowSetGuardian() );
    EXPECT_FALSE( c.ExtWorldShowTerrainPenalty() );
    EXPECT_TRUE( c.ExtBattleSoftWait() );
    EXPECT_TRUE( c.ExtWorldDisableBarrowMounds() );

    EXPECT_EQ( c.GetPlayers().getCurrentColor(), Color::RED );
    ASSERT_NE( Players::Get( Color::BLUE ), nullptr );
    EXPECT_EQ( Players::Get( Color::BLUE )->GetName(), "Lady Wren" );
    // Red is in the game too but is controlled by the computer, so only blue is counted.
    EXPECT_EQ( Players::HumanColors(), Color::BLUE );

    // Written back it is the same record, with the player's own game options and language in it.
    record.gameOptions = Settings::GAME_USE_FADE & 0x0FFFFFFF;
    record.language = language;
    EXPECT_EQ( written( c ), kit::settingsRecord( record ) );
}

TEST_F( GameSettings, ADamagedSavedGameChangesNothing )
{
    Settings & c = conf();
    // Puts one player in place, so that a failed load has something to lose. Green is not in the
    // saved game and cannot be mistaken for one of its players.
    c.GetPlayers().Init( Color::GREEN );
    // The address is kept, not the content: comparing it later shows that the same object is still
    // there and was not rebuilt.
    const Player * green = Players::Get( Color::GREEN );
    const std::string loadedLanguage = c.loadedFileLanguage();
    // A language that no earlier read left behind, so that a record taken by mistake shows.
    kit::SettingsRecord record = savedGame();
    record.language = "de";
    const std::vector<uint8_t> sound = kit::settingsRecord( record );

    // Both damaged copies are taken after the language was changed, so they too would reveal
    // themselves by "de".
    kit::SettingsRecord badPlayers = record;
    // The colour set contains a bit, 128, that belongs to no player.
    badPlayers.players = kit::playersRecord( Color::BLUE | 128, 0, {} );
    kit::SettingsRecord tooManySlots = record;
    tooManySlots.map.slots.resize( 7, { 0, 64 } );

    struct Case
    {
        const char * what;
        std::vector<uint8_t> bytes;
    };
    // Damage at different depths, from an empty stream to one missing byte. The second cut removes
    // the players' block and two bytes more, which relies on that block being last in the record.
    // The two entries after the cuts are complete in length but hold values that must be refused.
    const Case cases[] = {
        { "cut in the map header", std::vector<uint8_t>( sound.begin(), sound.begin() + 40 ) },
        { "cut in the options",
          std::vector<uint8_t>( sound.begin(), sound.end() - static_cast<std::ptrdiff_t>( record.players.size() ) - 2 ) },
        { "cut in the players", std::vector<uint8_t>( sound.begin(), sound.end() - 1 ) },
        { "players of no colour", kit::settingsRecord( badPlayers ) },
        { "seven colour slots", kit::settingsRecord( tooManySlots ) },
        { "nothing", {} },
    };

    // The cases run on the same object with no reset between them, so anything one of them leaves
    // behind also fails those that follow.
    for ( const Case & entry : cases ) {
        EXPECT_FALSE( readInto( c, entry.bytes ) ) << entry.what;
        // Nothing may be stored before the entire record has been read and checked. With a single
        // byte missing at the end, the language, map and options have already been read, yet none
        // of them may show.
        EXPECT_EQ( c.loadedFileLanguage(), loadedLanguage ) << entry.what;
        EXPECT_EQ( c.MapsName(), "" ) << entry.what;
        EXPECT_EQ( c.GameDifficulty(), 1 ) << entry.what;
        EXPECT_EQ( c.GameType(), Settings::TYPE_MENU ) << entry.what;
        EXPECT_EQ( c.Debug(), 0 ) << entry.what;
        EXPECT_FALSE( c.ExtWorldAllowSetGuardian() ) << entry.what;
        EXPECT_EQ( Players::Get( Color::GREEN ), green ) << entry.what;
        EXPECT_EQ( c.GetPlayers().getVector().size(), 1u ) << entry.what;
    }

    // The undamaged bytes load, which shows that the cases above were refused for their damage and
    // not because the base record was unreadable.
    EXPECT_TRUE( readInto( c, sound ) );
    EXPECT_EQ( c.loadedFileLanguage(), "de" );
}
