#include "agg_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_agg.h"
#include "kit_files.h"

namespace {
    class ArchiveFile : public testing::Test
    {
    protected:
        // Writes the bytes as a file and opens it in `archive`.
        bool open( norvane::AGGFile & archive, const std::vector<uint8_t> & bytes )
        {
            const std::string path = _dir.file( "archive" + std::to_string( _written++ ) + ".agg" );
            EXPECT_TRUE( kit::writeFile( path, bytes ) );
            return archive.open( path );
        }

    private:
        kit::TempDir _dir;
        int _written{ 0 };
    };

    const std::vector<uint8_t> palette( 768, 7 );
} // namespace

TEST_F( ArchiveFile, ReadsEntriesByExactName )
{
    norvane::AGGFile archive;
    ASSERT_TRUE( open( archive, kit::aggArchive( { { "KB.PAL", palette }, { "MIDI0002.XMI", kit::bytes( "tune" ) } } ) ) );
    EXPECT_TRUE( archive.isGood() );

    EXPECT_EQ( archive.read( "KB.PAL" ), palette );
    EXPECT_EQ( archive.read( "MIDI0002.XMI" ), kit::bytes( "tune" ) );
    EXPECT_TRUE( archive.read( "kb.pal" ).empty() );
    EXPECT_TRUE( archive.read( "KB" ).empty() );
    EXPECT_TRUE( archive.read( "" ).empty() );
    // Reads seek afresh each time.
    EXPECT_EQ( archive.read( "KB.PAL" ), palette );
    EXPECT_TRUE( archive.isGood() );
}

TEST_F( ArchiveFile, MustBeLargerThanItsRecordsAndNames )
{
    struct Case
    {
        uint16_t count;
        size_t fileSize;
        std::vector<std::string> names;
        bool accepted;
    };
    const Case cases[] = {
        // 27 bytes per entry: equality rejects, one byte more passes.
        { 1, 27, { "KB.PAL" }, false },
        { 1, 28, { "KB.PAL" }, true },
        { 2, 54, { "A.ICN", "B.ICN" }, false },
        { 2, 55, { "A.ICN", "B.ICN" }, true },
        // The count claims far more entries than the file could hold.
        { 65535, 1000, {}, false },
        { 0, 0, {}, false },
    };
    for ( const Case & c : cases ) {
        norvane::AGGFile archive;
        EXPECT_EQ( open( archive, kit::aggShell( c.count, c.fileSize, c.names ) ), c.accepted ) << c.count << " entries in " << c.fileSize;
        EXPECT_EQ( archive.isGood(), c.accepted ) << c.count << " entries in " << c.fileSize;
    }
}

TEST_F( ArchiveFile, WithoutEntriesOpensButIsNotGood )
{
    for ( const size_t fileSize : { 2, 40 } ) {
        norvane::AGGFile archive;
        EXPECT_TRUE( open( archive, kit::aggShell( 0, fileSize ) ) ) << fileSize;
        EXPECT_FALSE( archive.isGood() ) << fileSize;
        EXPECT_TRUE( archive.read( "KB.PAL" ).empty() );
    }
}

TEST_F( ArchiveFile, RepeatedNameRejectsTheWholeArchive )
{
    norvane::AGGFile archive;
    EXPECT_FALSE( open( archive, kit::aggArchive( { { "KB.PAL", palette }, { "A.ICN", { 1 } }, { "KB.PAL", { 2 } } } ) ) );
    EXPECT_FALSE( archive.isGood() );
    EXPECT_TRUE( archive.read( "KB.PAL" ).empty() );
    EXPECT_TRUE( archive.read( "A.ICN" ).empty() );
}

TEST_F( ArchiveFile, NamesDifferingInCaseAreDistinctEntries )
{
    norvane::AGGFile archive;
    ASSERT_TRUE( open( archive, kit::aggArchive( { { "KB.PAL", { 1 } }, { "kb.pal", { 2 } } } ) ) );
    EXPECT_EQ( archive.read( "KB.PAL" ), std::vector<uint8_t>{ 1 } );
    EXPECT_EQ( archive.read( "kb.pal" ), std::vector<uint8_t>{ 2 } );
    EXPECT_TRUE( archive.read( "Kb.Pal" ).empty() );
}

TEST_F( ArchiveFile, NameFieldEndsAtItsFirstZeroOrAfterFifteenBytes )
{
    norvane::AGGFile archive;
    // The 16-character name is cut to its first 15 when written.
    ASSERT_TRUE( open( archive, kit::aggArchive( { { "ABCDEFGHIJK.ICN", { 1 } }, { "KB.PAL", { 2 } }, { "LONGLONGNAME.BIN", { 3 } } } ) ) );
    EXPECT_EQ( archive.read( "ABCDEFGHIJK.ICN" ), std::vector<uint8_t>{ 1 } );
    EXPECT_EQ( archive.read( "KB.PAL" ), std::vector<uint8_t>{ 2 } );
    EXPECT_EQ( archive.read( "LONGLONGNAME.BI" ), std::vector<uint8_t>{ 3 } );
    EXPECT_TRUE( archive.read( "LONGLONGNAME.BIN" ).empty() );
}

TEST_F( ArchiveFile, EntriesOfSizeZeroReadAsMissing )
{
    norvane::AGGFile archive;
    ASSERT_TRUE( open( archive, kit::aggArchive( { { "EMPTY.ICN", {} }, { "KB.PAL", palette } } ) ) );
    EXPECT_TRUE( archive.read( "EMPTY.ICN" ).empty() );
    EXPECT_TRUE( archive.isGood() );
}

TEST_F( ArchiveFile, EntryBeyondTheEndIsRefusedAndSpoilsTheHandle )
{
    struct Case
    {
        const char * what;
        kit::AggEntry entry;
    };
    const Case cases[] = {
        { "offset past the end", { "BAD.ICN", { 1, 2, 3 }, 0x7FFFFFF0u, {} } },
        { "size past the end", { "BAD.ICN", { 1, 2, 3 }, {}, 100000u } },
        { "both at their maximum", { "BAD.ICN", { 1, 2, 3 }, 0xFFFFFFFFu, 0xFFFFFFFFu } },
    };
    for ( const Case & c : cases ) {
        norvane::AGGFile archive;
        // Offsets and sizes are not checked when the archive opens.
        ASSERT_TRUE( open( archive, kit::aggArchive( { { "KB.PAL", palette }, c.entry } ) ) ) << c.what;
        EXPECT_TRUE( archive.isGood() ) << c.what;

        EXPECT_TRUE( archive.read( "BAD.ICN" ).empty() ) << c.what;
        EXPECT_FALSE( archive.isGood() ) << c.what;
        // The base archive is still read after such a failure: its other entries stay readable.
        EXPECT_EQ( archive.read( "KB.PAL" ), palette ) << c.what;
    }
}

TEST_F( ArchiveFile, OpeningAnotherFileStartsAfresh )
{
    norvane::AGGFile archive;
    ASSERT_TRUE( open( archive, kit::aggArchive( { { "KB.PAL", palette }, { "BAD.ICN", { 1 }, 0x7FFFFFF0u, {} } } ) ) );
    EXPECT_TRUE( archive.read( "BAD.ICN" ).empty() );
    ASSERT_FALSE( archive.isGood() );

    ASSERT_TRUE( open( archive, kit::aggArchive( { { "A.ICN", { 5 } } } ) ) );
    EXPECT_TRUE( archive.isGood() );
    EXPECT_EQ( archive.read( "A.ICN" ), std::vector<uint8_t>{ 5 } );
    EXPECT_TRUE( archive.read( "KB.PAL" ).empty() );

    // A file that is not there empties the index.
    EXPECT_FALSE( archive.open( "/nonexistent/valdrath.agg" ) );
    EXPECT_FALSE( archive.isGood() );
    EXPECT_TRUE( archive.read( "A.ICN" ).empty() );
}
