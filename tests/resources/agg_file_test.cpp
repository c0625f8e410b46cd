/*
 * Builds small archives on disk, opens them through `norvane::AGGFile` and checks what its reads
 * return and what state the handle is left in. The fixture writes the crafted bytes to a temporary
 * file, and each test then looks entries up by name, where an empty vector stands for every kind
 * of failure. Because that result is ambiguous, the tests also look at `isGood()` and, for refused
 * reads, at the error line captured from standard error. Together they separate a missing name,
 * which leaves the handle good, from an entry reaching past the end of the file, which does not.
 * Opening again replaces both the index and that state.
 */
#include "agg_file.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_agg.h"
#include "kit_files.h"

namespace {
    // Owns the directory that the archives are written to and remembers the path of the newest
    // one, so that a test can look for that path in an error line.
    class ArchiveFile : public testing::Test
    {
    protected:
        // Writes the bytes as a file and opens it in `archive`.
        bool open( norvane::AGGFile & archive, const std::vector<uint8_t> & bytes )
        {
            // The counter gives every call its own file, archive0.agg, then archive1.agg, so a
            // second archive in one test does not overwrite a file that is still open.
            // `openSparse` draws on the same counter.
            const std::string path = _dir.file( "archive" + std::to_string( _written++ ) + ".agg" );
            // A failed write is reported without ending the test, since the fatal ASSERT macros
            // need a function returning void and this one returns the result of the open.
            EXPECT_TRUE( kit::writeFile( path, bytes ) );
            _lastPath = path;
            return archive.open( path );
        }

        // The same for an archive stretched to `fileSize` bytes by a hole.
        bool openSparse( norvane::AGGFile & archive, const std::vector<kit::AggEntry> & entries, const uint64_t fileSize )
        {
            const std::string path = _dir.file( "archive" + std::to_string( _written++ ) + ".agg" );
            EXPECT_TRUE( kit::writeSparseAgg( path, entries, fileSize ) );
            _lastPath = path;
            return archive.open( path );
        }

        // The file last opened.
        const std::string & lastPath() const { return _lastPath; }

    private:
        std::string _lastPath;
        kit::TempDir _dir;
        int _written{ 0 };
    };

    const std::vector<uint8_t> palette( 768, 7 );

    // The error lines of what `action` writes to standard error.
    template <typename Action>
    std::vector<std::string> errorLinesOf( const Action & action )
    {
        // Captures of standard error cannot be nested, so `action` must not start one itself or
        // call this function.
        testing::internal::CaptureStderr();
        action();
        std::istringstream text( testing::internal::GetCapturedStderr() );
        std::vector<std::string> lines;
        for ( std::string line; std::getline( text, line ); ) {
            // Lines without the marker are dropped, so other output does not disturb the tests
            // that expect exactly one error.
            if ( line.find( "[ERROR]" ) != std::string::npos ) {
                lines.push_back( line );
            }
        }
        return lines;
    }

    // Both texts must stand in the same line. An empty string is found in any line, so
    // `lastPath()` is a meaningful argument only after the fixture has opened something.
    bool mentions( const std::string & line, const std::string & entry, const std::string & archive )
    {
        return line.find( entry ) != std::string::npos && line.find( archive ) != std::string::npos;
    }
} // namespace

TEST_F( ArchiveFile, ReadsEntriesByExactName )
{
    norvane::AGGFile archive;
    ASSERT_TRUE( open( archive, kit::aggArchive( { { "KB.PAL", palette }, { "MIDI0002.XMI", kit::bytes( "tune" ) } } ) ) );
    EXPECT_TRUE( archive.isGood() );

    EXPECT_EQ( archive.read( "KB.PAL" ), palette );
    EXPECT_EQ( archive.read( "MIDI0002.XMI" ), kit::bytes( "tune" ) );
    // Neither another case, a leading part of a name nor an empty name finds an entry, and none of
    // these misses spoils the handle.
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
    // The file size must exceed count * 27. Two entries need more than 54 bytes, and 65535 entries
    // would need more than 1769445, so 1000 is refused. With no entries the bound is 0, which an
    // empty file does not exceed.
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
    // The unrelated A.ICN becomes unreadable too: no part of the index survives the rejection.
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
    // This name has exactly 15 characters and so fills the field, while KB.PAL ends at a zero
    // byte.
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
    // The last two values of an entry override its recorded offset and size; empty braces leave
    // them unset. In the third case the size also exceeds the limit on entry sizes, yet the handle
    // is spoiled as for any entry past the end, whereas an entry that is merely too large leaves
    // it good.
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

        const std::vector<std::string> errors =
            errorLinesOf( [&archive, &c]() { EXPECT_TRUE( archive.read( "BAD.ICN" ).empty() ) << c.what; } );
        ASSERT_EQ( errors.size(), 1U ) << c.what;
        EXPECT_TRUE( mentions( errors[0], "BAD.ICN", lastPath() ) ) << errors[0];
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
    // Confirms that the handle really is spoiled; otherwise the next open would not show that the
    // state is reset.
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

TEST_F( ArchiveFile, EntriesLargerThanAnyDataSetHoldsAreRefusedBeforeAnythingIsRead )
{
    // Sizes are counted in 64 bits because the largest case plus its margin, 4294967295 + 4096,
    // does not fit in 32.
    constexpr uint64_t mebibyte = 1024 * 1024;
    constexpr uint64_t gibibyte = 1024 * mebibyte;

    struct Case
    {
        const char * what;
        // The declared size; the data lie inside a file stretched by a hole to hold them.
        uint64_t size;
        // What the reader uses.
        uint32_t usedSize;
        // The bytes read, or nothing for a refusal.
        std::optional<uint64_t> read;
    };
    // An entry of up to 16777216 bytes yields the smaller of its size and the used size, so 769
    // with 768 used gives 768. One byte more is refused whatever the reader uses: a small use does
    // not excuse the entry, and a huge one does not raise the limit.
    const Case cases[] = {
        { "palette of its size", 768, 768, 768 },
        { "palette one byte larger", 769, 768, 768 },
        { "record of a megabyte, whole", mebibyte, norvane::maxAggEntrySize, mebibyte },
        { "palette of a gigabyte", gibibyte, 768, std::nullopt },
        { "largest entry of any data set", 16 * mebibyte, norvane::maxAggEntrySize, 16 * mebibyte },
        { "one byte past the largest entry", 16 * mebibyte + 1, norvane::maxAggEntrySize, std::nullopt },
        { "one byte past the largest entry, of which a reader uses little", 16 * mebibyte + 1, 768, std::nullopt },
        { "entry of 4 gigabytes", 0xFFFFFFFFu, norvane::maxAggEntrySize, std::nullopt },
        { "a reader using more than any entry", 16 * mebibyte + 1, 0xFFFFFFFFu, std::nullopt },
    };
    for ( const Case & c : cases ) {
        norvane::AGGFile archive;
        const kit::AggEntry entry{ "ENTRY.BIN", { 1, 2, 3 }, {}, static_cast<uint32_t>( c.size ) };
        // The extra 4096 bytes leave room for the records and the palette, so the entry ends
        // inside the file and a refusal can only come from its size.
        ASSERT_TRUE( openSparse( archive, { { "KB.PAL", palette }, entry }, c.size + 4096 ) ) << c.what;

        std::vector<uint8_t> bytes;
        const std::vector<std::string> errors = errorLinesOf( [&]() { bytes = archive.read( "ENTRY.BIN", c.usedSize ); } );
        if ( c.read ) {
            EXPECT_EQ( bytes.size(), *c.read ) << c.what;
            // Just these three bytes were supplied as data; the rest of the entry comes from the
            // hole.
            EXPECT_EQ( std::vector<uint8_t>( bytes.begin(), bytes.begin() + 3 ), ( std::vector<uint8_t>{ 1, 2, 3 } ) ) << c.what;
            EXPECT_TRUE( errors.empty() ) << c.what;
        }
        else {
            EXPECT_TRUE( bytes.empty() ) << c.what;
            ASSERT_EQ( errors.size(), 1U ) << c.what;
            EXPECT_TRUE( mentions( errors[0], "ENTRY.BIN", lastPath() ) ) << errors[0];
        }
        // An entry too large to read is no damage to the rest of the archive.
        EXPECT_TRUE( archive.isGood() ) << c.what;
        EXPECT_EQ( archive.read( "KB.PAL" ), palette ) << c.what;
    }
}

TEST_F( ArchiveFile, AReaderUsingFewerBytesGetsTheFrontOfTheEntry )
{
    std::vector<uint8_t> longPalette( 900 );
    for ( size_t i = 0; i < longPalette.size(); ++i ) {
        // The values wrap at 256, so byte 37 holds 259 - 256 = 3. The pattern repeats only every
        // 256 bytes, which exposes most reads from a wrong position, as the uniform `palette`
        // could not.
        longPalette[i] = static_cast<uint8_t>( i * 7 );
    }
    norvane::AGGFile archive;
    ASSERT_TRUE( open( archive, kit::aggArchive( { { "KB.PAL", longPalette }, { "A.ICN", { 5, 6 } } } ) ) );

    EXPECT_EQ( archive.read( "KB.PAL", 768 ), std::vector<uint8_t>( longPalette.begin(), longPalette.begin() + 768 ) );
    // An entry shorter than the used size comes back at its own length, without padding.
    EXPECT_EQ( archive.read( "A.ICN", 768 ), ( std::vector<uint8_t>{ 5, 6 } ) );
    // The limit belongs to the single call: a later read without one returns all 900 bytes.
    EXPECT_EQ( archive.read( "KB.PAL" ), longPalette );
    EXPECT_TRUE( archive.isGood() );
}
