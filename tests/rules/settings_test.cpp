#include "settings.h"

#include <algorithm>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_dataset.h"
#include "kit_files.h"

namespace {
    std::vector<std::string> asVector( const std::list<std::string> & list )
    {
        return { list.begin(), list.end() };
    }

    std::string fileName( const std::string & path )
    {
        return std::filesystem::path( path ).filename().string();
    }

    // Puts the program path back, since the settings live for the whole test program.
    class ProgramPath
    {
    public:
        explicit ProgramPath( const char * path ) : _old( Settings::Get().GetProgramPath() ) { Settings::Get().SetProgramPath( path ); }
        ProgramPath( const ProgramPath & ) = delete;
        ProgramPath & operator=( const ProgramPath & ) = delete;
        ~ProgramPath() { Settings::Get().SetProgramPath( _old.c_str() ); }

    private:
        std::string _old;
    };

    // Two roots that exist: NORVANE_DATA (first) and the user's folder under HOME (last).
    class SearchRoots : public testing::Test
    {
    protected:
        std::string first( const std::string & name ) const { return _roots.first() + "/" + name; }
        std::string last( const std::string & name ) const { return _roots.last() + "/" + name; }

        static void put( const std::string & path )
        {
            kit::makeDirs( std::filesystem::path( path ).parent_path().string() );
            kit::writeTextFile( path, "content" );
        }

    private:
        kit::IsolatedRoots _roots;
    };
} // namespace

TEST( Settings, DefaultOptionWordHoldsTheShownPanelsAndBattleDisplay )
{
    EXPECT_EQ( static_cast<uint32_t>( Settings::GLOBAL_DEFAULTS ),
               Settings::GLOBAL_FIRST_RUN | Settings::GLOBAL_SHOW_INTRO | Settings::GLOBAL_SHOW_RADAR | Settings::GLOBAL_SHOW_ICONS |
                   Settings::GLOBAL_SHOW_BUTTONS | Settings::GLOBAL_SHOW_STATUS | Settings::GLOBAL_BATTLE_SHOW_GRID |
                   Settings::GLOBAL_BATTLE_SHOW_MOUSE_SHADOW | Settings::GLOBAL_BATTLE_SHOW_MOVE_SHADOW |
                   Settings::GLOBAL_BATTLE_AUTO_SPELLCAST );
    EXPECT_EQ( &Settings::Get(), &Settings::Get() );
}

TEST( Settings, SoundVolumeIsClampedToTen )
{
    Settings & conf = Settings::Get();
    const int old = conf.SoundVolume();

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
    const Case cases[] = { { false, 1, 0 }, { false, 2, 2 }, { false, 0, 0 }, { true, 1, 1 }, { true, 2, 2 } };
    for ( const Case & c : cases ) {
        conf.EnableBrannockSupport( !c.enable );
        conf.SetMusicType( c.typeBefore );
        conf.EnableBrannockSupport( c.enable );
        EXPECT_EQ( conf.isBrannockSupported(), c.enable );
        EXPECT_EQ( conf.MusicType(), c.typeAfter ) << "enable " << c.enable << ", type " << c.typeBefore;
    }

    conf.EnableBrannockSupport( oldSupport );
    conf.SetMusicType( oldType );
}

TEST( Settings, NullProgramPathKeepsTheStoredOne )
{
    const ProgramPath path( "/opt/game/norvane" );
    Settings::Get().SetProgramPath( nullptr );
    EXPECT_EQ( Settings::Get().GetProgramPath(), "/opt/game/norvane" );
}

TEST( SettingsRootDirs, FollowTheSearchOrder )
{
    const kit::ScopedEnv home( "HOME", "/home/u" );
    const kit::ScopedEnv appData( "APPDATA", nullptr );

    struct Case
    {
        const char * dataEnv;
        const char * programPath;
        std::vector<std::string> roots;
    };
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
        const kit::ScopedEnv data( "NORVANE_DATA", c.dataEnv );
        const ProgramPath path( c.programPath );
        EXPECT_EQ( asVector( Settings::GetRootDirs() ), c.roots )
            << "NORVANE_DATA " << ( c.dataEnv ? c.dataEnv : "unset" ) << ", program " << c.programPath;
    }
}

TEST( SettingsRootDirs, UserFoldersComeFromAppDataWithoutHome )
{
    const kit::ScopedEnv data( "NORVANE_DATA", nullptr );
    const ProgramPath path( "" );

    {
        const kit::ScopedEnv home( "HOME", nullptr );
        const kit::ScopedEnv appData( "APPDATA", "/appdata" );
        EXPECT_EQ( asVector( Settings::GetRootDirs() ), ( std::vector<std::string>{ "./norvane", "/appdata/norvane" } ) );
    }
    {
        // No usable user folder at all: nothing is added for it.
        const kit::ScopedEnv home( "HOME", "" );
        const kit::ScopedEnv appData( "APPDATA", "" );
        const kit::ScopedEnv xdg( "XDG_DATA_HOME", nullptr );
        EXPECT_EQ( asVector( Settings::GetRootDirs() ), ( std::vector<std::string>{ "./norvane" } ) );
    }
}

TEST_F( SearchRoots, SuffixSearchIgnoresCaseAndListsOnlyFiles )
{
    put( first( "maps/Map.mp2" ) );
    put( first( "maps/OTHER.MP2" ) );
    put( first( "maps/notes.txt" ) );
    put( first( "maps/mp2" ) );
    kit::makeDirs( first( "maps/folder.mp2" ) );

    std::vector<std::string> names;
    for ( const std::string & path : Settings::FindFiles( "maps", ".MP2", false ) ) {
        EXPECT_TRUE( std::filesystem::equivalent( std::filesystem::path( path ).parent_path(), first( "maps" ) ) ) << path;
        names.push_back( fileName( path ) );
    }
    std::sort( names.begin(), names.end() );
    EXPECT_EQ( names, ( std::vector<std::string>{ "Map.mp2", "OTHER.MP2" } ) );

    // An empty filter takes every file.
    EXPECT_EQ( Settings::FindFiles( "maps", "", false ).size(), 4u );
}

TEST_F( SearchRoots, ExactSearchTakesTheWholeNameInAnyCase )
{
    put( first( "old_norvane.cfg" ) );
    put( last( "NORVANE.CFG" ) );

    const ListFiles exact = Settings::FindFiles( "", "norvane.cfg", true );
    ASSERT_EQ( exact.size(), 1u );
    EXPECT_EQ( fileName( exact.front() ), "NORVANE.CFG" );

    EXPECT_EQ( Settings::FindFiles( "", "norvane.cfg", false ).size(), 2u );
}

TEST_F( SearchRoots, SubDirectoryIsFoundInAnyCase )
{
    put( first( "MUSIC/Track.ogg" ) );

    const ListFiles found = Settings::FindFiles( "music", ".ogg", false );
    ASSERT_EQ( found.size(), 1u );
    EXPECT_EQ( fileName( found.front() ), "Track.ogg" );
    EXPECT_EQ( Settings::GetLastFile( "music", "track.ogg" ), found.front() );
}

TEST_F( SearchRoots, FileUnderTwoRootsIsListedTwiceAndTheLaterWins )
{
    put( first( "data/valdrath.agg" ) );
    put( last( "data/valdrath.agg" ) );

    const ListFiles found = Settings::FindFiles( "data", "valdrath.agg", true );
    ASSERT_EQ( found.size(), 2u );
    EXPECT_TRUE( std::filesystem::equivalent( found.front(), first( "data/valdrath.agg" ) ) );
    EXPECT_TRUE( std::filesystem::equivalent( found.back(), last( "data/valdrath.agg" ) ) );

    EXPECT_EQ( Settings::GetLastFile( "data", "valdrath.agg" ), found.back() );
}

TEST_F( SearchRoots, LastFileWithoutMatchIsTheNameItself )
{
    put( first( "data/other.agg" ) );

    struct Case
    {
        const char * subDirectory;
        const char * name;
    };
    const Case cases[] = { { "data", "valdrath.agg" }, { "", "norvane.key" }, { "missing", "x" }, { "data", "" } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Settings::GetLastFile( c.subDirectory, c.name ), c.name ) << c.subDirectory << "/" << c.name;
    }
}

TEST_F( SearchRoots, WorkingDirectoryFolderComesFirst )
{
    put( "norvane/data/a.agg" );
    put( first( "data/b.agg" ) );

    const ListFiles found = Settings::FindFiles( "data", ".agg", false );
    ASSERT_EQ( found.size(), 2u );
    EXPECT_TRUE( std::filesystem::equivalent( found.front(), "norvane/data/a.agg" ) ) << found.front();
    EXPECT_EQ( fileName( found.back() ), "b.agg" );
}

TEST_F( SearchRoots, NothingMatchingGivesAnEmptyList )
{
    EXPECT_TRUE( Settings::FindFiles( "data", ".agg", false ).empty() );
    put( first( "data/readme.txt" ) );
    EXPECT_TRUE( Settings::FindFiles( "data", ".agg", false ).empty() );
    EXPECT_TRUE( Settings::FindFiles( "data", "readme", true ).empty() );
}
