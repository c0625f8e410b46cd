/*
 * Checks the QXD container from both ends: what the reader accepts, skips or refuses, and what the
 * writer puts on disk. Damaged input is built byte by byte with kit::qxdContainer, whose optional
 * fields override the offset, size, name length or record count that would otherwise be right.
 * Writer output is read back or compared with such a container. Image records are a layer on top,
 * turning a sprite into one entry and back. The last tests cover the search for a container in the
 * data roots, whose outcome, found or not, is kept until forgetContainer is called.
 */
#include "qxd.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_bytes.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_image.h"
#include "kit_qxd.h"
#include "system.h"

namespace {
    // GoogleTest builds a new fixture object for each test, so the folder and the counter start
    // fresh and no test sees another's files.
    class QxdFiles : public testing::Test
    {
    protected:
        // Writes the bytes to a new file and opens a reader on it.
        bool open( norvane::QXRReader & reader, const std::vector<uint8_t> & bytes )
        {
            // The counter gives every call its own file, container1.qxd, then container2.qxd, so a
            // test can open the same reader twice on different content.
            const std::string path = _dir.file( "container" + std::to_string( ++_files ) + ".qxd" );
            return kit::writeFile( path, bytes ) && reader.open( path );
        }

        std::string path( const std::string & name ) const { return _dir.file( name ); }

    private:
        kit::TempDir _dir;
        int _files{ 0 };
    };

    const std::vector<uint8_t> threeBytes = { 1, 2, 3 };

    // Counts the tags in captured log text. Each search resumes one character after the last
    // match, so the loop moves on and ends when no tag is left.
    size_t errorLineCount( const std::string & text )
    {
        size_t count = 0;
        for ( size_t at = text.find( "[ERROR]" ); at != std::string::npos; at = text.find( "[ERROR]", at + 1 ) ) {
            ++count;
        }
        return count;
    }

    // A sprite of 3 x 2 at (-4, 9) with opaque, transparent and shadow pixels.
    norvane::Sprite smallSprite()
    {
        // The first list is the colour layer and the second the transform layer, where 0 is
        // opaque, 1 transparent and 7 a shadow. Unequal sides and a negative x make swapped
        // dimensions or a lost sign show up in the tests.
        norvane::Sprite sprite( kit::makeImage( 3, 2, { 1, 2, 3, 4, 0, 0 }, { 0, 0, 0, 0, 1, 7 } ), -4, 9 );
        return sprite;
    }
} // namespace

TEST_F( QxdFiles, OpenRefusesWhatIsNoContainer )
{
    struct Case
    {
        const char * what;
        std::vector<uint8_t> bytes;
    };

    std::vector<uint8_t> wrongMagic = kit::qxdContainer( { { "name", threeBytes } } );
    // Only the third byte changes, so the refusal can come from nothing but the magic.
    wrongMagic[2] = 'X';
    std::vector<uint8_t> under22 = kit::qxdContainer( { { "a", { 1 } } } );
    // The smallest container with a record takes 8 bytes of header, 12 of index fields, 1 of name
    // and 1 of data, 22 in all. Cutting to 21 leaves the header and index whole and removes only
    // the data byte.
    under22.resize( 21 );

    const std::vector<Case> cases = {
        { "under 22 bytes with magic and a record count", under22 },
        { "no records", kit::qxdContainer( {}, 0 ) },
        { "no records in a longer file", kit::qxdContainer( { { "name", threeBytes } }, 0 ) },
        { "another magic", wrongMagic },
        { "empty", {} },
    };

    for ( const Case & c : cases ) {
        norvane::QXRReader reader;
        EXPECT_FALSE( open( reader, c.bytes ) ) << c.what;
        EXPECT_TRUE( reader.getAllFileNames().empty() ) << c.what;
    }

    norvane::QXRReader reader;
    EXPECT_FALSE( reader.open( path( "missing.qxd" ) ) );
}

TEST_F( QxdFiles, RecordsOutsideTheFileOrWithoutNameOrDataAreSkipped )
{
    // The fields after the data are offset, size and name length, where {} keeps the right value.
    // The index ends at 8 + 13 = 21, so one byte at offset 21 ends exactly at 22.
    const std::vector<uint8_t> fileOf22 = kit::qxdContainer( { { "a", { 1 }, 21, 1, {} } } );
    ASSERT_EQ( fileOf22.size(), 22U );

    // A record whose data end exactly at the end of the file is kept, one byte more is skipped.
    norvane::QXRReader exact;
    ASSERT_TRUE( open( exact, fileOf22 ) );
    EXPECT_EQ( exact.getAllFileNames(), std::set<std::string>( { "a" } ) );
    EXPECT_EQ( exact.getFile( "a" ), std::vector<uint8_t>( { 1 } ) );

    norvane::QXRReader beyond;
    // 21 + 2 = 23 is past the 22 bytes of the file. The record is dropped, yet opening succeeds,
    // because a bad record does not make the container invalid.
    ASSERT_TRUE( open( beyond, kit::qxdContainer( { { "a", { 1 }, 21, 2, {} } } ) ) );
    EXPECT_TRUE( beyond.getAllFileNames().empty() );

    // The only record has no data: the file opens with an empty index.
    norvane::QXRReader sizeZero;
    // Ten data bytes keep the file well above the minimum size, so the zero in the size field is
    // the only thing wrong.
    ASSERT_TRUE( open( sizeZero, kit::qxdContainer( { { "a", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, {}, 0, {} } } ) ) );
    EXPECT_TRUE( sizeZero.getAllFileNames().empty() );
    EXPECT_TRUE( sizeZero.getFile( "a" ).empty() );

    // Offset + size wraps past 2^32 to a value inside the file.
    norvane::QXRReader wrapping;
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which 32 bits cut to 16, a position inside this file. The
    // sum has to be made in a wider type, or the record would pass. The good record after it must
    // still be read.
    ASSERT_TRUE( open( wrapping, kit::qxdContainer( { { "w", threeBytes, 0xFFFFFFF0, 0x20, {} }, { "k", threeBytes } } ) ) );
    EXPECT_EQ( wrapping.getAllFileNames(), std::set<std::string>( { "k" } ) );
    EXPECT_EQ( wrapping.getFile( "k" ), threeBytes );

    norvane::QXRReader unnamed;
    ASSERT_TRUE( open( unnamed, kit::qxdContainer( { { "", threeBytes }, { "named", threeBytes } } ) ) );
    EXPECT_EQ( unnamed.getAllFileNames(), std::set<std::string>( { "named" } ) );
}

TEST_F( QxdFiles, ARepeatedNameKeepsItsFirstRecord )
{
    norvane::QXRReader reader;
    // The two entries differ in length and content, so the result shows which one was kept. An
    // unknown name gives an empty vector, not an error.
    ASSERT_TRUE( open( reader, kit::qxdContainer( { { "same", { 1, 1 } }, { "same", { 2, 2, 2 } } } ) ) );
    EXPECT_EQ( reader.getFile( "same" ), std::vector<uint8_t>( { 1, 1 } ) );
    EXPECT_TRUE( reader.getFile( "other" ).empty() );
}

TEST_F( QxdFiles, AnIndexCutByTheEndOfTheFileKeepsTheRecordsBeforeTheCut )
{
    struct Case
    {
        const char * what;
        std::vector<uint8_t> bytes;
        std::set<std::string> kept;
    };

    // In each row the first record is intact and must survive. The announced count or name length
    // cannot be trusted as a size to read or allocate; the bytes left in the file set the limit.
    const std::vector<Case> cases = {
        // Four billion records announced: the reading ends with the file, not after four billion reads.
        { "count far beyond the file",
          kit::qxdContainer( { { "first", threeBytes }, { "second", threeBytes } }, 0xFFFFFFFF ),
          { "first", "second" } },
        { "name length far beyond the file",
          kit::qxdContainer( { { "first", threeBytes }, { "second", threeBytes, {}, {}, 0xFFFFFFF0 } } ),
          { "first" } },
        // The second name and the data after it are the last 9 bytes.
        { "name length one beyond the file", kit::qxdContainer( { { "first", threeBytes }, { "second", {}, {}, 3, 10 } } ), { "first" } },
    };

    for ( const Case & c : cases ) {
        norvane::QXRReader reader;
        // GoogleTest allows one stderr capture at a time, so each turn must fetch the text before
        // the next begins.
        testing::internal::CaptureStderr();
        // A cut index still counts as opened, since the records before the cut can be used. The
        // log tells of the cut once, not once for each record that is missing.
        EXPECT_TRUE( open( reader, c.bytes ) ) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ( errorLineCount( log ), 1U ) << c.what << ": " << log;
        EXPECT_EQ( reader.getAllFileNames(), c.kept ) << c.what;
        EXPECT_EQ( reader.getFile( "first" ), threeBytes ) << c.what;
    }
}

TEST_F( QxdFiles, OpeningAgainDropsTheEarlierIndex )
{
    norvane::QXRReader reader;
    ASSERT_TRUE( open( reader, kit::qxdContainer( { { "old", threeBytes } } ) ) );
    ASSERT_TRUE( open( reader, kit::qxdContainer( { { "new", threeBytes } } ) ) );
    EXPECT_EQ( reader.getAllFileNames(), std::set<std::string>( { "new" } ) );

    // A refused open also empties the index, so a reader never goes on serving names from the file
    // it held before.
    EXPECT_FALSE( open( reader, kit::qxdContainer( {}, 0 ) ) );
    EXPECT_TRUE( reader.getAllFileNames().empty() );
    EXPECT_TRUE( reader.getFile( "new" ).empty() );
}

TEST_F( QxdFiles, AddKeepsTheFirstDataOfANameAndRefusesEmptyOnes )
{
    norvane::QXWriter writer;
    EXPECT_FALSE( writer.add( "", threeBytes ) );
    EXPECT_FALSE( writer.add( "empty", {} ) );
    EXPECT_TRUE( writer.add( "name", threeBytes ) );
    // A repeated name is refused and the first data stay; the contents read back below confirm
    // that 9 did not replace them.
    EXPECT_FALSE( writer.add( "name", { 9 } ) );

    ASSERT_TRUE( writer.write( path( "out.qxd" ) ) );
    norvane::QXRReader reader;
    ASSERT_TRUE( reader.open( path( "out.qxd" ) ) );
    EXPECT_EQ( reader.getAllFileNames(), std::set<std::string>( { "name" } ) );
    EXPECT_EQ( reader.getFile( "name" ), threeBytes );
}

TEST_F( QxdFiles, WriteSortsByNameAndPacksTheDataAfterTheIndex )
{
    // Lengths of 3, 5 and 4 give each order of the entries different offsets, and the entries are
    // added as b, a, c so that the sorting has work to do.
    const std::vector<uint8_t> a = { 'a', 'a', 'a' };
    const std::vector<uint8_t> b = { 'b', 'b', 'b', 'b', 'b' };
    const std::vector<uint8_t> c = { 'c', 'c', 'c', 'c' };
    norvane::QXWriter writer;
    ASSERT_TRUE( writer.add( "b", b ) );
    ASSERT_TRUE( writer.add( "a", a ) );
    ASSERT_TRUE( writer.add( "c", c ) );
    ASSERT_TRUE( writer.write( path( "abc.qxd" ) ) );

    // 8 + 3 x 13 = 47.
    const std::vector<uint8_t> expected = kit::qxdContainer( { { "a", a, 47, {}, {} }, { "b", b, 50, {}, {} }, { "c", c, 55, {}, {} } } );
    // Comparing whole files pins the layout down to the byte. The data follow each other without
    // padding: 47 + 3 = 50 and 50 + 5 = 55.
    EXPECT_EQ( kit::readFile( path( "abc.qxd" ) ), expected );

    norvane::QXRReader reader;
    ASSERT_TRUE( reader.open( path( "abc.qxd" ) ) );
    EXPECT_EQ( reader.getFile( "a" ), a );
    EXPECT_EQ( reader.getFile( "b" ), b );
    EXPECT_EQ( reader.getFile( "c" ), c );

    // A copy of everything a reader holds writes the same container.
    norvane::QXWriter copy;
    // Names from a reader come as a sorted set and the writer sorts as well, so the copy matches
    // byte for byte.
    ASSERT_TRUE( copy.add( reader ) );
    ASSERT_TRUE( copy.write( path( "copy.qxd" ) ) );
    EXPECT_EQ( kit::readFile( path( "copy.qxd" ) ), expected );
}

TEST_F( QxdFiles, AddingAReaderStopsAtANameAlreadyPresent )
{
    norvane::QXRReader reader;
    ASSERT_TRUE( open( reader, kit::qxdContainer( { { "a", threeBytes }, { "b", threeBytes }, { "c", threeBytes } } ) ) );

    norvane::QXWriter writer;
    ASSERT_TRUE( writer.add( "b", { 7 } ) );
    // The reader's names are added in order: a goes in, b is already there and ends the copying,
    // and c is never reached. What was added before the stop stays, so a caller that gets false
    // may hold a partly filled writer.
    EXPECT_FALSE( writer.add( reader ) );
    ASSERT_TRUE( writer.write( path( "partial.qxd" ) ) );

    norvane::QXRReader written;
    ASSERT_TRUE( written.open( path( "partial.qxd" ) ) );
    EXPECT_EQ( written.getAllFileNames(), std::set<std::string>( { "a", "b" } ) );
    EXPECT_EQ( written.getFile( "b" ), std::vector<uint8_t>( { 7 } ) );

    norvane::QXRReader none;
    norvane::QXWriter fromNothing;
    // A reader that was never opened has no names, so there is nothing to refuse and the result is
    // true.
    EXPECT_TRUE( fromNothing.add( none ) );
}

TEST_F( QxdFiles, AWriteThatCannotCompleteReportsFailure )
{
    norvane::QXWriter empty;
    // A writer without entries fails before it leaves a file behind, which fits the reader's
    // refusal of a container with no records.
    EXPECT_FALSE( empty.write( path( "nothing.qxd" ) ) );
    EXPECT_FALSE( System::IsFile( path( "nothing.qxd" ) ) );

    norvane::QXWriter writer;
    ASSERT_TRUE( writer.add( "name", threeBytes ) );
    // Captured only to keep the expected errors out of the test output; the text itself is not
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_FALSE( writer.write( path( "no-such-folder/out.qxd" ) ) );
    // A folder in the way cannot be replaced by the finished file.
    ASSERT_TRUE( kit::makeDirs( path( "folder.qxd/inside" ) ) );
    EXPECT_FALSE( writer.write( path( "folder.qxd" ) ) );
    testing::internal::GetCapturedStderr();
    // The failed write must not have removed the folder or what is in it.
    EXPECT_TRUE( System::IsDirectory( path( "folder.qxd/inside" ) ) );
}

TEST_F( QxdFiles, ImagesKeepBothLayersAndTheirOffset )
{
    const norvane::Sprite sprite = smallSprite();
    norvane::QXWriter writer;
    ASSERT_TRUE( norvane::writeImageToQXD( writer, "sprite.image", sprite ) );
    // The second call fails because the writer refuses a name it already has.
    EXPECT_FALSE( norvane::writeImageToQXD( writer, "sprite.image", sprite ) );
    ASSERT_TRUE( writer.write( path( "images.qxd" ) ) );

    norvane::QXRReader reader;
    ASSERT_TRUE( reader.open( path( "images.qxd" ) ) );
    // The record holds width, height, x and y, then the colour layer and the transform layer.
    // Comparing bytes here catches a mistake that writing and reading would make alike, which the
    // round trip below cannot show.
    EXPECT_EQ( reader.getFile( "sprite.image" ), kit::qxdImageRecord( 3, 2, -4, 9, { 1, 2, 3, 4, 0, 0 }, { 0, 0, 0, 0, 1, 7 } ) );

    norvane::Sprite read;
    ASSERT_TRUE( norvane::readImageFromQXD( reader, "sprite.image", read ) );
    EXPECT_EQ( read.width(), 3 );
    EXPECT_EQ( read.height(), 2 );
    EXPECT_EQ( read.x(), -4 );
    EXPECT_EQ( read.y(), 9 );
    EXPECT_EQ( kit::imageLayer( read ), kit::imageLayer( sprite ) );
    EXPECT_EQ( kit::transformLayer( read ), kit::transformLayer( sprite ) );
}

TEST_F( QxdFiles, ImageEntriesOfAnyOtherShapeLeaveTheSpriteUntouched )
{
    const std::vector<uint8_t> colours = { 1, 2, 3, 4 };
    const std::vector<uint8_t> opaque = { 0, 0, 0, 0 };
    // A valid 2 x 2 record has 16 bytes of header and 2 x 4 of pixels, 24 in all. With 25 or 23
    // bytes, only the length can be the reason for the refusal.
    std::vector<uint8_t> longer = kit::qxdImageRecord( 2, 2, 0, 0, colours, opaque );
    longer.push_back( 0 );
    std::vector<uint8_t> shorter = kit::qxdImageRecord( 2, 2, 0, 0, colours, opaque );
    shorter.pop_back();

    struct Case
    {
        const char * what;
        std::vector<uint8_t> record;
    };

    // Each record breaks one rule and is otherwise consistent. The one of 20000 x 1 carries all
    // 40000 pixel bytes, so its length is right and only the dimensions can be refused.
    const std::vector<Case> cases = {
        { "one byte longer", longer },
        { "one byte shorter", shorter },
        { "header only", kit::qxdImageRecord( 0, 0, 0, 0, {}, {} ) },
        { "a transform value above 15", kit::qxdImageRecord( 2, 2, 0, 0, colours, { 0, 16, 0, 0 } ) },
        // 2 x w x h = 2^33 + 4: cut to 32 bits it would match a record of 20 bytes.
        { "a size wrapping 32 bits", kit::qxdImageRecord( 2, 0x80000001, 0, 0, { 1, 2 }, { 0, 0 } ) },
        { "a size no picture may have",
          kit::qxdImageRecord( 20000, 1, 0, 0, std::vector<uint8_t>( 20000 ), std::vector<uint8_t>( 20000 ) ) },
    };

    std::vector<kit::QxdRecord> records;
    for ( const Case & c : cases ) {
        // The description doubles as the record's name, so descriptions must be unique: a reader
        // keeps just the first record of a repeated name.
        records.push_back( { c.what, c.record } );
    }
    norvane::QXRReader reader;
    ASSERT_TRUE( open( reader, kit::qxdContainer( records ) ) );

    for ( const Case & c : cases ) {
        // Starts from a filled sprite on each turn, so a reader that resized it or moved it before
        // finding the fault would be noticed.
        norvane::Sprite sprite = smallSprite();
        testing::internal::CaptureStderr();
        EXPECT_FALSE( norvane::readImageFromQXD( reader, c.what, sprite ) ) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ( errorLineCount( log ), 1U ) << c.what << ": " << log;
        EXPECT_EQ( sprite.width(), 3 ) << c.what;
        EXPECT_EQ( sprite.x(), -4 ) << c.what;
        EXPECT_EQ( kit::imageLayer( sprite ), kit::imageLayer( smallSprite() ) ) << c.what;
    }

    norvane::Sprite sprite = smallSprite();
    EXPECT_FALSE( norvane::readImageFromQXD( reader, "missing", sprite ) );
    EXPECT_EQ( sprite.width(), 3 );
}

// The container search happens once per run, so each of these runs in a process of its own.
TEST( QxdContainer, TheFirstRootsContainerThatOpensServesImages )
{
    // Declared outside the child's block on purpose. The child ends with std::exit, which skips
    // the destructors of its local objects, while this one belongs to the parent and is destroyed
    // normally after the child has ended.
    const kit::ChildTempRoot childTempRoot;

    // The block runs in a child process, where a failed EXPECT would not reach the parent, so all
    // results are folded into the exit code. The valid container lies in the last root and the
    // broken one in the first, so success proves that the search went on past the broken file.
    EXPECT_EXIT(
        {
            const kit::IsolatedRoots roots;
            norvane::QXWriter writer;
            norvane::writeImageToQXD( writer, "knight_castle_left_farm.image", smallSprite() );
            kit::makeDirs( roots.first() + "/files/data" );
            kit::makeDirs( roots.last() + "/files/data" );
            // Not a container: passed over for the next candidate.
            kit::writeFile( roots.first() + "/files/data/broken.QXD", { 'Q', 'X', 'D', 0 } );
            writer.write( roots.last() + "/files/data/program.qxd" );

            norvane::Sprite sprite;
            const bool read = norvane::qxd::readImage( "knight_castle_left_farm.image", sprite );
            const bool missing = norvane::qxd::readImage( "missing.image", sprite );
            std::exit( read && !missing && sprite.width() == 3 && sprite.y() == 9 ? 0 : 1 );
        },
        testing::ExitedWithCode( 0 ), "" );
}

TEST( QxdContainer, WithoutAContainerNoLaterCallSearchesAgain )
{
    const kit::ChildTempRoot childTempRoot;

    // The first call finds nothing, and then a valid container is put in the first root. The
    // second call must still fail, which shows that an unsuccessful search is remembered as well
    // as a successful one.
    EXPECT_EXIT(
        {
            const kit::IsolatedRoots roots;
            norvane::Sprite sprite;
            const bool first = norvane::qxd::readImage( "knight_castle_left_farm.image", sprite );

            norvane::QXWriter writer;
            norvane::writeImageToQXD( writer, "knight_castle_left_farm.image", smallSprite() );
            kit::makeDirs( roots.first() + "/files/data" );
            writer.write( roots.first() + "/files/data/program.qxd" );
            const bool second = norvane::qxd::readImage( "knight_castle_left_farm.image", sprite );

            std::exit( !first && !second && sprite.empty() ? 0 : 1 );
        },
        testing::ExitedWithCode( 0 ), "" );
}

TEST( QxdContainer, AForgottenContainerIsSearchedForAgain )
{
    const kit::IsolatedRoots roots;
    norvane::Sprite sprite;
    // This call makes the search in the test's own process and must find nothing. The two tests
    // above search only inside child processes, so they leave no remembered result here.
    EXPECT_FALSE( norvane::qxd::readImage( "knight_castle_left_farm.image", sprite ) );

    norvane::QXWriter writer;
    norvane::writeImageToQXD( writer, "knight_castle_left_farm.image", smallSprite() );
    kit::makeDirs( roots.first() + "/files/data" );
    writer.write( roots.first() + "/files/data/program.qxd" );
    // The container is on disk by now, but the earlier empty result still holds.
    EXPECT_FALSE( norvane::qxd::readImage( "knight_castle_left_farm.image", sprite ) );

    // Drops the remembered result, so the next read searches the roots again and finds the file
    // written above.
    norvane::qxd::forgetContainer();
    EXPECT_TRUE( norvane::qxd::readImage( "knight_castle_left_farm.image", sprite ) );
    EXPECT_EQ( sprite.width(), 3 );
}
