/*
 * Exercises the path, file system, option and time functions declared in system.h against the real
 * file system and process environment. The tests built on the folder fixture each get a fresh
 * temporary tree as the working directory, so their relative paths resolve inside it. Environment
 * variables are set through scoped objects whose lifetime bounds each group of checks. The option
 * and time tests also touch process-wide C library state, the getopt index and the time zone, and
 * set it again at their end.
 */
#include "system.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit_files.h"

namespace {
    // Directory entries come in no guaranteed order, so listings are compared only after sorting.
    // The order is by byte value, so capitals come before small letters.
    std::vector<std::string> sorted( const std::list<std::string> & list )
    {
        std::vector<std::string> result( list.begin(), list.end() );
        std::sort( result.begin(), result.end() );
        return result;
    }

    // A working directory holding data/sounds.dat, data/x.AGG, data/y.agg, data/agg, data/z.agg/
    // and bin/data/.
    class SystemFolder : public testing::Test
    {
    protected:
        // The directories come first because the files are written into data. The directory z.agg
        // has a name that fits the ".agg" filter, so a listing that forgot to check the entry type
        // would show it.
        SystemFolder()
        {
            kit::makeDirs( _dir.file( "data/z.agg" ) );
            kit::makeDirs( _dir.file( "bin/data" ) );
            for ( const char * name : { "data/sounds.dat", "data/x.AGG", "data/y.agg", "data/agg" } ) {
                kit::writeTextFile( _dir.file( name ), "content" );
            }
        }

        const std::string & path() const { return _dir.path(); }

    private:
        kit::TempDir _dir;
        // Must stay declared after _dir: it is initialised from that path, and members are
        // destroyed in reverse order, so it goes before the temporary directory does.
        kit::ScopedWorkingDir _workingDir{ _dir.path() };
    };
} // namespace

TEST( SystemPaths, ConcateJoinsWithoutNormalising )
{
    EXPECT_EQ( System::ConcatePath( "a", "b" ), "a/b" );
    EXPECT_EQ( System::ConcatePath( "a/", "b" ), "a//b" );
    // An empty first part still gets the separator, so the result is an absolute path.
    EXPECT_EQ( System::ConcatePath( "", "b" ), "/b" );
}

TEST( SystemPaths, DirnameAndBasename )
{
    struct Case
    {
        const char * path;
        const char * dirname;
        const char * basename;
    };
    // Trailing slashes are dropped before the split, so "a/b//" gives "a" and "b". A slash at the
    // very start does not split: "/x" stays whole as the basename, while "/usr/lib" divides at its
    // second slash.
    const Case cases[] = { { "", "", "" },       { "x", ".", "x" },     { "/x", "./", "/x" },         { "a/b", "a", "b" },
                           { "a/b/", "a", "b" }, { "a/b//", "a", "b" }, { "/usr/lib", "/usr", "lib" } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( System::GetDirname( c.path ), c.dirname ) << c.path;
        EXPECT_EQ( System::GetBasename( c.path ), c.basename ) << c.path;
    }
}

TEST( SystemPaths, UserFoldersFollowHomeThenAppData )
{
    {
        // HOME wins although APPDATA is set too. Only the folder under HOME gets a leading dot.
        kit::ScopedEnv home( "HOME", "/home/u" );
        kit::ScopedEnv appData( "APPDATA", "/appdata" );
        EXPECT_EQ( System::GetConfigDirectory( "norvane" ), "/home/u/.norvane" );
        EXPECT_EQ( System::GetDataDirectory( "norvane" ), "/home/u/.norvane" );
    }
    {
        kit::ScopedEnv home( "HOME", nullptr );
        kit::ScopedEnv appData( "APPDATA", "/appdata" );
        EXPECT_EQ( System::GetConfigDirectory( "norvane" ), "/appdata/norvane" );
        EXPECT_EQ( System::GetDataDirectory( "norvane" ), "/appdata/norvane" );
    }
}

TEST( SystemPaths, EmptyVariablesCountAsUnset )
{
    {
        // Taken at face value, an empty HOME would give "/.norvane", a folder at the root.
        kit::ScopedEnv home( "HOME", "" );
        kit::ScopedEnv appData( "APPDATA", "/appdata" );
        EXPECT_EQ( System::GetConfigDirectory( "norvane" ), "/appdata/norvane" );
    }
    {
        // With nothing usable left the folders are unknown rather than at the root.
        kit::ScopedEnv home( "HOME", "" );
        kit::ScopedEnv appData( "APPDATA", "" );
        kit::ScopedEnv xdg( "XDG_DATA_HOME", nullptr );
        EXPECT_EQ( System::GetConfigDirectory( "norvane" ), "" );
        EXPECT_EQ( System::GetDataDirectory( "norvane" ), "" );
    }
    {
        kit::ScopedEnv home( "HOME", nullptr );
        kit::ScopedEnv appData( "APPDATA", nullptr );
        kit::ScopedEnv xdg( "XDG_DATA_HOME", "" );
        EXPECT_EQ( System::GetConfigDirectory( "norvane" ), "" );
    }
}

TEST( SystemPaths, PreferencePathIsTheLastResort )
{
    kit::TempDir dir;
    kit::ScopedEnv home( "HOME", nullptr );
    kit::ScopedEnv appData( "APPDATA", "" );
    kit::ScopedEnv xdg( "XDG_DATA_HOME", dir.path().c_str() );
    const std::string folder = System::GetDataDirectory( "norvane" );
    ASSERT_FALSE( folder.empty() );
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The added slash keeps a sibling whose name merely begins with the same text from passing.
    EXPECT_EQ( folder.rfind( dir.path() + "/", 0 ), 0u ) << folder;
    EXPECT_NE( folder.find( "norvane" ), std::string::npos ) << folder;
}

TEST( SystemPaths, NoOperatingSystemFoldersOnThisPlatform )
{
    EXPECT_TRUE( System::GetOSSpecificDirectories().empty() );
    EXPECT_FALSE( System::isEmbededDevice() );
    EXPECT_EQ( System::FileNameToUTF8( "n\xC3\xA4me" ), "n\xC3\xA4me" );
}

TEST_F( SystemFolder, CaseInsensitivePathUsesTheStoredSpelling )
{
    struct Case
    {
        const char * path;
        bool found;
        const char * corrected;
    };
    // Relative paths come back with "./" in front, even when they already have it, and doubled
    // slashes collapse. On failure the result ends at the part that could not be entered: for
    // "data/Missing/x" it keeps "Missing" as typed and drops "x".
    const Case cases[] = { { "./DATA", true, "././data" },
                           { "bin/Data", true, "./bin/data" },
                           { "Data/Sounds.DAT", true, "./data/sounds.dat" },
                           { "DATA//SOUNDS.DAT", true, "./data/sounds.dat" },
                           { "data/Missing/x", false, "./data/Missing" },
                           { "data/sounds.dat/x", false, "./data/sounds.dat" },
                           { "", false, "" } };
    for ( const Case & c : cases ) {
        // The old content shows that the output is overwritten in each case, even for the empty
        // path, which must clear it.
        std::string corrected = "stale";
        EXPECT_EQ( System::GetCaseInsensitivePath( c.path, corrected ), c.found ) << c.path;
        EXPECT_EQ( corrected, c.corrected ) << c.path;
    }

    std::string corrected;
    EXPECT_TRUE( System::GetCaseInsensitivePath( path() + "/DATA/X.agg", corrected ) );
    EXPECT_EQ( corrected, path() + "/data/x.AGG" );
}

TEST_F( SystemFolder, FileAndDirectoryTests )
{
    EXPECT_TRUE( System::IsFile( "DATA/SOUNDS.DAT" ) );
    EXPECT_FALSE( System::IsFile( "data" ) );
    EXPECT_FALSE( System::IsFile( "data/none" ) );
    EXPECT_FALSE( System::IsFile( "" ) );
    EXPECT_TRUE( System::IsDirectory( "Bin/DATA" ) );
    EXPECT_TRUE( System::IsDirectory( "bin", true ) );
    EXPECT_FALSE( System::IsDirectory( "data/agg" ) );

    // Without the owner-read bit a file is not listed as readable, though it may be writable.
    ASSERT_EQ( chmod( "data/agg", S_IWUSR ), 0 );
    EXPECT_FALSE( System::IsFile( "data/agg" ) );
    EXPECT_TRUE( System::IsFile( "data/agg", true ) );
}

TEST_F( SystemFolder, ReadDirListsRegularFilesEndingWithTheFilter )
{
    ListFiles insensitive;
    // The directory name is matched without regard to case, and results carry its stored spelling.
    // The file "agg" is left out because it lacks the dot of the filter.
    insensitive.ReadDir( "Data", ".agg", false );
    EXPECT_EQ( sorted( insensitive ), ( std::vector<std::string>{ "./data/x.AGG", "./data/y.agg" } ) );

    ListFiles sensitive;
    sensitive.ReadDir( "data", ".agg", true );
    EXPECT_EQ( sorted( sensitive ), std::vector<std::string>{ "./data/y.agg" } );

    ListFiles all;
    all.ReadDir( "data" );
    EXPECT_EQ( sorted( all ), ( std::vector<std::string>{ "./data/agg", "./data/sounds.dat", "./data/x.AGG", "./data/y.agg" } ) );

    ListFiles missing;
    missing.ReadDir( "nothing", "" );
    EXPECT_TRUE( missing.empty() );

    EXPECT_FALSE( ListFiles::IsEmpty( "data", ".AGG", true ) );
    EXPECT_TRUE( ListFiles::IsEmpty( "data", ".mp2", false ) );
    // bin holds only a subdirectory, which does not count as content.
    EXPECT_TRUE( ListFiles::IsEmpty( "bin" ) );
}

TEST_F( SystemFolder, FindFileInDirMatchesTheWholeName )
{
    ListFiles found;
    found.FindFileInDir( "data", "X.agg", false );
    EXPECT_EQ( sorted( found ), std::vector<std::string>{ "./data/x.AGG" } );

    ListFiles exact;
    // Both calls share one list, which must stay empty: the first name differs in case, the second
    // is one character longer than the stored "agg".
    exact.FindFileInDir( "data", "X.agg", true );
    exact.FindFileInDir( "data", "agg.", false );
    EXPECT_TRUE( exact.empty() );

    // Appending keeps what is there and adds copies in order.
    ListFiles more;
    more.push_back( "first" );
    more.Append( found );
    EXPECT_EQ( std::vector<std::string>( more.begin(), more.end() ), ( std::vector<std::string>{ "first", "./data/x.AGG" } ) );

    ListDirs dirs;
    dirs.Append( { "a", "b" } );
    dirs.Append( { "c" } );
    EXPECT_EQ( std::vector<std::string>( dirs.begin(), dirs.end() ), ( std::vector<std::string>{ "a", "b", "c" } ) );
}

TEST_F( SystemFolder, MakeDirectoryAndUnlinkReportTheSystemResult )
{
    EXPECT_EQ( System::MakeDirectory( "made" ), 0 );
    struct stat status
    {};
    ASSERT_EQ( stat( "made", &status ), 0 );
    // The new directory must grant nothing to group or others.
    EXPECT_EQ( status.st_mode & ( S_IRWXG | S_IRWXO ), 0u );
    EXPECT_NE( System::MakeDirectory( "made" ), 0 );
    // Missing parents are not created.
    EXPECT_NE( System::MakeDirectory( "no/parent" ), 0 );

    EXPECT_EQ( System::Unlink( "data/agg" ), 0 );
    EXPECT_FALSE( System::IsFile( "data/agg" ) );
    EXPECT_NE( System::Unlink( "data/agg" ), 0 );
}

TEST( SystemOptions, CommandOptionsFollowGetopt )
{
    char program[] = "norvane";
    char debug[] = "-d";
    char value[] = "3";
    char help[] = "-h";
    char * argv[] = { program, debug, value, help, nullptr };

    // getopt keeps its scan position in this global, so it is set to 1, just past the program
    // name, before the scan and again after it.
    optind = 1;
    EXPECT_EQ( System::GetCommandOptions( 4, argv, "hd:" ), 'd' );
    // Read before the next call, since getopt may change the argument each time. The colon in
    // "hd:" is what makes "3" belong to -d.
    EXPECT_STREQ( System::GetOptionsArgument(), "3" );
    EXPECT_EQ( System::GetCommandOptions( 4, argv, "hd:" ), 'h' );
    EXPECT_EQ( System::GetCommandOptions( 4, argv, "hd:" ), -1 );
    optind = 1;
}

TEST( SystemTime, CalendarTimeIsLocal )
{
    {
        kit::ScopedEnv zone( "TZ", "UTC" );
        tzset();
        // The sum is one day, one hour, one minute and one second after the epoch: 2 January 1970,
        // 01:01:01. Years count from 1900 and months from 0, hence 70 and 0.
        const tm time = System::GetTM( 86400 + 3600 + 61 );
        EXPECT_EQ( time.tm_year, 70 );
        EXPECT_EQ( time.tm_mon, 0 );
        EXPECT_EQ( time.tm_mday, 2 );
        EXPECT_EQ( time.tm_hour, 1 );
        EXPECT_EQ( time.tm_min, 1 );
        EXPECT_EQ( time.tm_sec, 1 );
    }
    // Stands outside the block so that it runs after zone is destroyed and the C library reads TZ
    // afresh.
    tzset();
}
