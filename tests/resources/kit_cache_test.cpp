// The kit's kept lists of archive entries: what is read back is what was made,
// and a list that does not read back whole is made again rather than served.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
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
