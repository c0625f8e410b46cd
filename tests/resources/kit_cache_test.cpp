// The kit's kept lists of archive entries: what is read back is what was made,
// and a list that does not read back whole is made again rather than served.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit_agg.h"
#include "kit_cache.h"
#include "kit_files.h"

namespace {
    bool sameEntries( const std::vector<kit::AggEntry> & left, const std::vector<kit::AggEntry> & right )
    {
        if ( left.size() != right.size() ) {
            return false;
        }
        for ( size_t i = 0; i < left.size(); ++i ) {
            if ( left[i].name != right[i].name || left[i].data != right[i].data ) {
                return false;
            }
        }
        return true;
    }

    // A list of this process alone, removed afterwards.
    class KeptList
    {
    public:
        KeptList() : _name( "kit-cache-test-" + std::to_string( ::getpid() ) ), _path( kit::cachedListPath( _name ) ) {}
        KeptList( const KeptList & ) = delete;
        KeptList & operator=( const KeptList & ) = delete;
        ~KeptList()
        {
            if ( !_path.empty() ) {
                std::remove( _path.c_str() );
                std::remove( ( _path + ".lock" ).c_str() );
            }
        }

        const std::string & name() const { return _name; }
        const std::string & path() const { return _path; }

    private:
        std::string _name;
        std::string _path;
    };
} // namespace

TEST( KitCache, AListIsMadeOnceAndReadBackAsMadeAndADamagedOneIsMadeAgain )
{
    const KeptList list;
    ASSERT_FALSE( list.path().empty() ) << "the test build keeps its lists";

    const std::vector<kit::AggEntry> made{ { "EMPTY.ICN", {} }, { "KB.PAL", std::vector<uint8_t>( 768, 7 ) }, { "", { 1, 2, 3 } } };
    int makes = 0;
    const auto make = [&made, &makes]() {
        ++makes;
        return made;
    };

    EXPECT_TRUE( sameEntries( kit::cachedEntries( list.name(), make ), made ) );
    EXPECT_TRUE( sameEntries( kit::cachedEntries( list.name(), make ), made ) );
    EXPECT_EQ( makes, 1 );

    // Cut inside the last entry, then with a byte too many: neither is a whole list.
    std::vector<uint8_t> kept = kit::readFile( list.path() );
    ASSERT_GT( kept.size(), 2u );
    for ( std::vector<uint8_t> damaged : { std::vector<uint8_t>( kept.begin(), kept.end() - 2 ), kept } ) {
        if ( damaged.size() == kept.size() ) {
            damaged.push_back( 0 );
        }
        ASSERT_TRUE( kit::writeFile( list.path(), damaged ) );
        const int before = makes;
        EXPECT_TRUE( sameEntries( kit::cachedEntries( list.name(), make ), made ) );
        EXPECT_EQ( makes, before + 1 );
        EXPECT_EQ( kit::readFile( list.path() ), kept );
    }
}

TEST( KitCache, EntriesThatPlaceTheirDataElsewhereAndOddNamesAreNeverKept )
{
    const KeptList list;
    std::vector<kit::AggEntry> placed{ { "A.ICN", { 1 } } };
    placed[0].size = 100;
    int makes = 0;
    const auto make = [&placed, &makes]() {
        ++makes;
        return placed;
    };
    kit::cachedEntries( list.name(), make );
    kit::cachedEntries( list.name(), make );
    EXPECT_EQ( makes, 2 );

    EXPECT_EQ( kit::cachedListPath( "../escape" ), "" );
    EXPECT_EQ( kit::cachedListPath( "" ), "" );
    kit::cachedEntries( "../escape", make );
    EXPECT_EQ( makes, 3 );
}

namespace {
    // A file written with the given time of change (seconds since the epoch).
    void writeFileAt( const std::string & path, const long seconds, const char * content = "x" )
    {
        ASSERT_TRUE( kit::writeFile( path, std::vector<uint8_t>( content, content + std::strlen( content ) ) ) );
        const struct timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
        ASSERT_EQ( ::utimensat( AT_FDCWD, path.c_str(), times, 0 ), 0 );
    }
} // namespace

// Every program of one build reads the lists its libraries made; a program that the last build left out (older than
// a library) must not read what newer code made, and a rebuilt library starts a new folder.
TEST( KitCache, ProgramsLinkedAfterTheirLibrariesShareOneFolderAndAnOlderProgramKeepsItsOwn )
{
    const kit::TempDir dir;
    const std::string root = dir.file( "cache" );
    const std::string libraries = dir.file( "libkit.a" ) + ":" + dir.file( "libgame.a" );
    writeFileAt( dir.file( "libkit.a" ), 1000 );
    writeFileAt( dir.file( "libgame.a" ), 1000 );
    writeFileAt( dir.file( "first_tests" ), 2000 );
    writeFileAt( dir.file( "second_tests" ), 1000 );

    const std::string shared = kit::cacheFolderOf( root, dir.file( "first_tests" ), libraries );
    EXPECT_EQ( shared.rfind( root + "/shared/", 0 ), 0u ) << shared;
    EXPECT_EQ( kit::cacheFolderOf( root, dir.file( "second_tests" ), libraries ), shared ) << "linked in the same second";
    EXPECT_TRUE( std::filesystem::is_directory( shared ) );

    // A library rebuilt after the second program was linked: that program keeps a folder of its own.
    writeFileAt( dir.file( "libgame.a" ), 1500, "xy" );
    const std::string own = kit::cacheFolderOf( root, dir.file( "second_tests" ), libraries );
    EXPECT_EQ( own.rfind( root + "/second_tests/", 0 ), 0u ) << own;
    const std::string rebuilt = kit::cacheFolderOf( root, dir.file( "first_tests" ), libraries );
    EXPECT_NE( rebuilt, shared );
    EXPECT_EQ( rebuilt.rfind( root + "/shared/", 0 ), 0u ) << rebuilt;
    EXPECT_FALSE( std::filesystem::exists( shared ) ) << "an earlier build's folder is removed";

    // A library that is missing, no libraries at all, a missing program.
    EXPECT_EQ( kit::cacheFolderOf( root, dir.file( "first_tests" ), libraries + ":" + dir.file( "gone.a" ) ).rfind( root + "/first_tests/", 0 ), 0u );
    EXPECT_EQ( kit::cacheFolderOf( root, dir.file( "first_tests" ), "" ).rfind( root + "/first_tests/", 0 ), 0u );
    EXPECT_EQ( kit::cacheFolderOf( root, dir.file( "gone_tests" ), libraries ), "" );
}

TEST( KitCache, TheProgramsOfThisBuildShareTheirLists )
{
    EXPECT_NE( kit::cachedListPath( "any" ).find( "/kit-cache/shared/" ), std::string::npos ) << kit::cachedListPath( "any" );
}
