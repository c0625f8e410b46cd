/*
 * Writes compressed blocks to files, reads them back and checks what damaged, oversized or
 * misplaced ones leave behind. A block is a 12-byte big-endian header (raw size, compressed size,
 * reserved field) followed by zlib data. Bytes go into a ZStreamFile with <<, write packs the
 * unread ones into a block, and read or readBlock unpacks a block into a buffer. The last tests
 * turn bare zlib data, without that header, into images of one or two layers. Where an error line
 * matters, stderr is captured around the one call that may print it.
 */
#include "zzlib.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "kit_block.h"
#include "kit_files.h"
#include "kit_image.h"

namespace {
    // Takes the buffer as const, so a check neither consumes bytes nor moves the read position,
    // and the same buffer can be compared or written again afterwards.
    std::vector<uint8_t> unread( const StreamBuf & buf )
    {
        return std::vector<uint8_t>( buf.data(), buf.data() + buf.size() );
    }

    // Bytes that zlib cannot shrink, so that their block is as large as they are.
    std::vector<uint8_t> noise( const size_t count )
    {
        std::vector<uint8_t> bytes( count );
        // The fixed seed gives the same bytes on every run. uint32_t arithmetic wraps at 2^32 by
        // definition, and the top byte is taken because the low bits of such a generator repeat
        // after short periods, which zlib could exploit. The first state is 3554416254, so the
        // first byte is 211.
        uint32_t state = 12345;
        for ( uint8_t & byte : bytes ) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<uint8_t>( state >> 24 );
        }
        return bytes;
    }

    // The caller makes sure that at + 3 is inside the vector, since [] does not check. The bytes
    // are widened before the shift because a uint8_t is promoted to a signed int, which a byte of
    // 0x80 or more would overflow when moved up by 24 bits. Bytes 0, 0, 1, 2 give 258.
    uint32_t be32( const std::vector<uint8_t> & bytes, const size_t at )
    {
        return ( static_cast<uint32_t>( bytes[at] ) << 24 ) | ( static_cast<uint32_t>( bytes[at + 1] ) << 16 ) |
               ( static_cast<uint32_t>( bytes[at + 2] ) << 8 ) | bytes[at + 3];
    }

    // The bytes this process has read from files so far (every read call counts, from the page cache too); -1 where the
    // system does not tell.
    long long bytesReadSoFar()
    {
        std::ifstream io( "/proc/self/io" );
        std::string key;
        long long value = 0;
        // The file holds pairs of a name with its colon and a number, so one key and one value are
        // taken per round. If it cannot be opened, the first extraction fails and the loop body
        // does not run.
        while ( io >> key >> value ) {
            if ( key == "rchar:" ) {
                return value;
            }
        }
        return -1;
    }

    class ZStreamFileTest : public testing::Test
    {
    protected:
        // dir has to stay above path: members are initialised in the order of their declaration,
        // and the initialiser of path calls dir.file. googletest builds a new fixture for each
        // test, so no file name is carried over from one test to the next.
        kit::TempDir dir;
        std::string path = dir.file( "save.sav" );
    };

} // namespace

TEST_F( ZStreamFileTest, WritesOneBlockWithABigEndianHeader )
{
    ZStreamFile out;
    out << static_cast<uint8_t>( 1 ) << static_cast<uint8_t>( 2 ) << static_cast<uint8_t>( 3 );
    ASSERT_TRUE( out.write( path ) );
    // Writing does not consume the buffer: the three bytes still count as unread.
    EXPECT_EQ( out.size(), 3u );

    const std::vector<uint8_t> file = kit::readFile( path );
    // Stops the test here if the header is incomplete, because be32 below would index past the
    // end.
    ASSERT_GE( file.size(), 12u );
    EXPECT_EQ( be32( file, 0 ), 3u );
    // The second field counts the zlib data alone, without the 12 bytes of the header.
    EXPECT_EQ( be32( file, 4 ), file.size() - 12 );
    EXPECT_EQ( be32( file, 8 ), 0u );
    EXPECT_EQ( file, kit::blockBytes( { 1, 2, 3 } ) );
    // The finished file is all that may remain under this name; a helper file beside it would be a
    // leftover.
    EXPECT_FALSE( std::filesystem::exists( path + ".tmp" ) );

    ZStreamFile in;
    ASSERT_TRUE( in.read( path ) );
    EXPECT_EQ( in.size(), 3u );
    EXPECT_EQ( in.tellg(), 0u );
    EXPECT_EQ( unread( in ), ( std::vector<uint8_t>{ 1, 2, 3 } ) );
}

TEST_F( ZStreamFileTest, StoresOnlyTheUnreadBytes )
{
    ZStreamFile out;
    out << 1 << 2;
    // Each int takes four bytes, so this moves past the 1 and leaves the four bytes of the 2 to be
    // stored.
    out.get32();
    ASSERT_TRUE( out.write( path ) );
    // Still 4, where get32 left it: write neither rewinds the buffer nor moves it to the end.
    EXPECT_EQ( out.tellg(), 4u );

    ZStreamFile in;
    ASSERT_TRUE( in.read( path ) );
    EXPECT_EQ( in.size(), 4u );
    EXPECT_EQ( in.get32(), 2u );
}

TEST_F( ZStreamFileTest, NothingToWriteWritesNoBlockAndKeepsTheOldFile )
{
    ASSERT_TRUE( kit::writeFile( path, { 'o', 'l', 'd' } ) );
    ZStreamFile out;
    out << 7;
    // The buffer still holds four bytes, but all of them are read. What counts as nothing to write
    // is the unread part, not what was ever put in.
    out.get32();
    EXPECT_FALSE( out.write( path ) );
    EXPECT_FALSE( out.write( path, true ) );
    EXPECT_EQ( kit::readFile( path ), ( std::vector<uint8_t>{ 'o', 'l', 'd' } ) );

    const std::string fresh = dir.file( "fresh.sav" );
    // A buffer that was never filled is refused the same way, and the refusal comes without
    // creating an empty file.
    EXPECT_FALSE( ZStreamFile().write( fresh ) );
    EXPECT_FALSE( std::filesystem::exists( fresh ) );
}

TEST_F( ZStreamFileTest, AppendedBlocksAreReadFromTheirOffsets )
{
    // A caller's own header comes first, then two blocks of different byte orders.
    ASSERT_TRUE( kit::writeFile( path, { 'H', 'D', 'R', '1' } ) );

    ZStreamFile first;
    first << std::string( "first block" ) << 1;
    ASSERT_TRUE( first.write( path, true ) );
    // The length of a compressed block is not known in advance, so the offset of the second one is
    // taken from the file size between the two writes.
    const size_t secondOffset = kit::readFile( path ).size();

    ZStreamFile second;
    // Changes the order of the numbers inside the block. The header stays big-endian either way,
    // which is why one file can mix both kinds.
    second.setbigendian( true );
    second << std::vector<int>{ 4, 5, 6 };
    ASSERT_TRUE( second.write( path, true ) );

    const std::vector<uint8_t> file = kit::readFile( path );
    EXPECT_EQ( std::vector<uint8_t>( file.begin(), file.begin() + 4 ), ( std::vector<uint8_t>{ 'H', 'D', 'R', '1' } ) );

    ZStreamFile readFirst;
    // The offset skips the four bytes of HDR1; the block's own compressed size tells where its
    // data end, so the second block behind it does no harm.
    ASSERT_TRUE( readFirst.read( path, 4 ) );
    EXPECT_EQ( unread( readFirst ), unread( first ) );

    ZStreamFile readSecond;
    // The reader has to choose the same order as the writer. In the default order the bytes 0, 0,
    // 0, 4 would come out as 0x04000000 instead of 4.
    readSecond.setbigendian( true );
    ASSERT_TRUE( readSecond.read( path, secondOffset ) );
    std::vector<int> items;
    readSecond >> items;
    EXPECT_EQ( items, ( std::vector<int>{ 4, 5, 6 } ) );
    EXPECT_FALSE( readSecond.fail() );
}

TEST_F( ZStreamFileTest, AppendToAMissingFileCreatesIt )
{
    ZStreamFile out;
    out << 9;
    ASSERT_TRUE( out.write( path, true ) );
    // The int 9 is stored low byte first, the default order of a buffer.
    EXPECT_EQ( kit::readFile( path ), kit::blockBytes( { 9, 0, 0, 0 } ) );
}

TEST_F( ZStreamFileTest, WriteWithoutAppendReplacesTheFile )
{
    // Far longer than the new block, so an overwrite that did not shorten the file would leave a
    // tail of x and fail the comparison.
    ASSERT_TRUE( kit::writeFile( path, std::vector<uint8_t>( 5000, 'x' ) ) );
    ZStreamFile out;
    out << 9;
    ASSERT_TRUE( out.write( path ) );
    EXPECT_EQ( kit::readFile( path ), kit::blockBytes( { 9, 0, 0, 0 } ) );
}

TEST_F( ZStreamFileTest, ReadAppendsToTheBufferAndRewindsIt )
{
    ASSERT_TRUE( kit::writeBlockFile( path, { kit::Block( { 3, 4 } ) } ) );
    ZStreamFile buf;
    buf << static_cast<uint8_t>( 1 ) << static_cast<uint8_t>( 2 );
    // Marks both bytes as read. They come back below because read adds 3 and 4 behind them and
    // then sets the position to 0, so old contents become unread again.
    buf.skip( 2 );
    ASSERT_TRUE( buf.read( path ) );
    EXPECT_EQ( buf.tellg(), 0u );
    EXPECT_EQ( unread( buf ), ( std::vector<uint8_t>{ 1, 2, 3, 4 } ) );
}

TEST_F( ZStreamFileTest, DamagedBlocksAreRefusedOrAddNothing )
{
    // Large enough, and hard enough to shrink, that a cut at byte 100 falls inside the zlib data
    // and taking 10 bytes off the compressed size still leaves most of them.
    const std::vector<uint8_t> raw = noise( 3000 );
    const size_t compressed = kit::zlibData( raw ).size();
    std::vector<uint8_t> corrupt = kit::zlibData( raw );
    corrupt[0] = 0x00; // not a zlib header

    // result is what the read returns, and true does not mean that data arrived: it is false when
    // one of the two sizes is 0 or missing, while a block that fails later gives true with empty
    // contents and an error line. Callers have to look at the contents as well.
    struct Case
    {
        const char * name;
        kit::Block block;
        bool result;
        std::vector<uint8_t> contents;
        const char * message; // part of the error line, or null for none
    };
    // The raw size is a hint: 1, 1000000 and 0xFFFFFFFF all yield the same 3000 bytes, and just 0
    // is refused. The compressed size is binding: one byte more than there is counts as cut short,
    // and ten fewer leave zlib an unfinished stream. The reserved field is ignored on reading, but
    // its bytes have to be there, as the cut at 10 shows.
    const std::vector<Case> cases = {
        { "well formed", kit::Block( raw ), true, raw, nullptr },
        { "raw size understated", kit::Block( raw ).withRawSize( 1 ), true, raw, nullptr },
        { "raw size overstated", kit::Block( raw ).withRawSize( 1000000 ), true, raw, nullptr },
        { "raw size absurd", kit::Block( raw ).withRawSize( 0xFFFFFFFF ), true, raw, nullptr },
        { "raw size 0", kit::Block( raw ).withRawSize( 0 ), false, {}, nullptr },
        { "compressed size 0", kit::Block( raw ).withCompressedSize( 0 ), false, {}, nullptr },
        { "compressed size too large",
          kit::Block( raw ).withCompressedSize( static_cast<uint32_t>( compressed + 1 ) ),
          true,
          {},
          "cut short" },
        { "compressed size huge", kit::Block( raw ).withCompressedSize( 0xFFFFFFF0 ), true, {}, "cut short" },
        { "compressed size too small",
          kit::Block( raw ).withCompressedSize( static_cast<uint32_t>( compressed - 10 ) ),
          true,
          {},
          "zlibDecompress:  zlib error: -" },
        { "reserved field set", kit::Block( raw ).withReserved( 0xDEADBEEF ), true, raw, nullptr },
        { "corrupt zlib data", kit::Block( raw ).withPayload( corrupt ), true, {}, "zlibDecompress:  zlib error: -3" },
        { "cut inside the raw size", kit::Block( raw ).cutAt( 2 ), false, {}, nullptr },
        { "cut inside the compressed size", kit::Block( raw ).cutAt( 6 ), false, {}, nullptr },
        { "cut inside the reserved field", kit::Block( raw ).cutAt( 10 ), true, {}, "cut short" },
        { "cut after the header", kit::Block( raw ).cutAt( 12 ), true, {}, "cut short" },
        { "cut inside the data", kit::Block( raw ).cutAt( 100 ), true, {}, "cut short" },
    };
    for ( const Case & c : cases ) {
        ASSERT_TRUE( kit::writeBlockFile( path, { c.block } ) ) << c.name;
        // The same bytes go through the file and the memory path, so both have to agree on result,
        // contents and error line.
        const std::vector<uint8_t> bytes = kit::blockBytes( c.block );

        ZStreamFile fromFile;
        testing::internal::CaptureStderr();
        EXPECT_EQ( fromFile.read( path ), c.result ) << c.name;
        const std::string fileLog = testing::internal::GetCapturedStderr();
        EXPECT_EQ( unread( fromFile ), c.contents ) << c.name;
        // A damaged block does not set the fail state of the buffer; that is no way to detect one.
        EXPECT_FALSE( fromFile.fail() ) << c.name;

        ZStreamFile fromMemory;
        testing::internal::CaptureStderr();
        EXPECT_EQ( fromMemory.readBlock( bytes.data(), bytes.size() ), c.result ) << c.name;
        const std::string memoryLog = testing::internal::GetCapturedStderr();
        EXPECT_EQ( unread( fromMemory ), c.contents ) << c.name;

        for ( const std::string & log : { fileLog, memoryLog } ) {
            // Silence is checked too: a size of 0 or a wrong raw size is not worth an error line.
            if ( c.message == nullptr ) {
                EXPECT_EQ( log, "" ) << c.name;
            }
            else {
                EXPECT_NE( log.find( c.message ), std::string::npos ) << c.name << ": " << log;
            }
        }
    }
}

TEST_F( ZStreamFileTest, SizeFieldOfZeroIsRefusedBeforeTheDataAreRead )
{
    if ( bytesReadSoFar() < 0 ) {
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    }
    // 8 MiB, eight times the reading allowed below, so a reader that fetched the data before
    // looking at the sizes would be caught.
    constexpr size_t dataSize = size_t{ 8 } << 20;
    const std::vector<uint8_t> raw = noise( 64 );

    struct Case
    {
        const char * name;
        uint32_t rawSize;
        uint32_t compressedSize;
    };
    const Case cases[] = {
        { "raw size 0", 0, static_cast<uint32_t>( dataSize ) },
        { "compressed size 0", 64, 0 },
    };
    for ( const Case & c : cases ) {
        std::vector<uint8_t> bytes = kit::blockBytes( kit::Block( raw ).withRawSize( c.rawSize ).withCompressedSize( c.compressedSize ) );
        // Keeps the header at the front and fills up with 0x5A, so that the file really holds the
        // 8388608 bytes the first case announces.
        bytes.resize( zlibBlockHeaderSize + dataSize, 0x5A );
        ASSERT_TRUE( kit::writeFile( path, bytes ) );

        ZStreamFile in;
        const long long before = bytesReadSoFar();
        EXPECT_FALSE( in.read( path ) ) << c.name;
        // The difference also contains a reading of the counter itself, which is why the limit is
        // 1 MiB and not the 12 bytes of the header.
        const long long read = bytesReadSoFar() - before;
        EXPECT_LT( read, 1 << 20 ) << c.name;
        EXPECT_EQ( in.size(), 0u ) << c.name;
    }
}

TEST_F( ZStreamFileTest, BlockThatInflatesBeyondTheLimitIsRefused )
{
    // One byte past the limit. The sum is formed in 64 bits, and zeros shrink about a
    // thousandfold, so a quarter of a GiB comes from a small input, as the next line makes sure.
    const std::vector<uint8_t> bomb = kit::zlibZeros( uint64_t{ zlibMaxRawSize } + 1 );
    ASSERT_LT( bomb.size(), 1u << 20 );

    // Both a truthful and a modest raw size: neither may get past the limit.
    for ( const uint32_t rawSize : { static_cast<uint32_t>( zlibMaxRawSize + 1 ), 1024u } ) {
        const kit::Block block = kit::Block().withRawSize( rawSize ).withPayload( bomb );
        const std::vector<uint8_t> bytes = kit::blockBytes( block );

        ZStreamFile buf;
        testing::internal::CaptureStderr();
        // True as for other damaged data: the sizes were acceptable, and the failure shows in the
        // empty buffer and the log.
        EXPECT_TRUE( buf.readBlock( bytes.data(), bytes.size() ) );
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ( buf.size(), 0u );
        // Capacity, not just size: the room used for the attempt must not stay with the buffer.
        EXPECT_EQ( buf.capacity(), 0u );
        // The limit stands here in digits, so this text has to follow when zlibMaxRawSize changes.
        EXPECT_NE( log.find( "zlibDecompress:  the data inflate beyond 268435456 bytes" ), std::string::npos ) << log;
    }
}

TEST_F( ZStreamFileTest, BlockJustInsideTheLimitDecodes )
{
    // An understated raw size doubles its way up to the real size.
    const size_t size = 3u << 20;
    // Doubling from 100, fourteen steps reach 1638400, which is too little for 3145728 bytes; the
    // fifteenth reaches 3276800 and holds them.
    const kit::Block block = kit::Block().withRawSize( 100 ).withPayload( kit::zlibZeros( size ) );
    const std::vector<uint8_t> bytes = kit::blockBytes( block );

    ZStreamFile buf;
    ASSERT_TRUE( buf.readBlock( bytes.data(), bytes.size() ) );
    EXPECT_EQ( buf.size(), size );
}

TEST_F( ZStreamFileTest, OffsetsAndMissingFilesAreRefused )
{
    ZStreamFile buf;
    testing::internal::CaptureStderr();
    EXPECT_FALSE( buf.read( dir.file( "missing.sav" ) ) );
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE( log.find( "open:  " + dir.file( "missing.sav" ) ), std::string::npos ) << log;

    ASSERT_TRUE( kit::writeBlockFile( path, { kit::Block( { 1, 2 } ) } ) );
    // Also the first offset behind the block, which makes it the boundary between the two cases
    // below: the end itself is refused silently, one byte further with an error line.
    const size_t size = kit::readFile( path ).size();

    // At the very end there is no header: a raw size of 0.
    testing::internal::CaptureStderr();
    EXPECT_FALSE( buf.read( path, size ) );
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ( log, "" );

    testing::internal::CaptureStderr();
    EXPECT_FALSE( buf.read( path, size + 1 ) );
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE( log.find( "beyond the end" ), std::string::npos ) << log;
    // None of the three refusals has reserved memory in the buffer.
    EXPECT_EQ( buf.capacity(), 0u );
}

TEST_F( ZStreamFileTest, FailedWriteLeavesTheOldFileWhole )
{
    const std::vector<uint8_t> old = kit::blockBytes( { 1, 2, 3 } );
    ASSERT_TRUE( kit::writeFile( path, old ) );

    ZStreamFile out;
    // Has to be data that zlib cannot shrink: 256 KiB of zeros would fit under the 64 KiB limit
    // below and the write would succeed.
    const std::vector<uint8_t> raw = noise( 256 * 1024 );
    out.putRaw( reinterpret_cast<const char *>( raw.data() ), raw.size() );

    for ( const bool append : { false, true } ) {
        // Lives for one round of the loop, so the limit is in force for this write and lifted
        // before the last one.
        kit::FileSizeLimit full( 64 * 1024 );
        testing::internal::CaptureStderr();
        const bool written = out.write( path, append );
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE( written ) << append;
        EXPECT_NE( log.find( "is left as it was" ), std::string::npos ) << log;
        EXPECT_EQ( kit::readFile( path ), old ) << append;
        // The folder is compared as a whole, so a half-written helper file of whatever name would
        // show.
        EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ "save.sav" } ) << append;
    }

    // The same buffer goes through once the disk has room again.
    ASSERT_TRUE( out.write( path, true ) );
    ZStreamFile in;
    // The old block still occupies the front, so the appended one begins at old.size(). That all
    // of raw comes back also shows that the failed writes consumed nothing.
    ASSERT_TRUE( in.read( path, old.size() ) );
    EXPECT_EQ( unread( in ), raw );
}

TEST_F( ZStreamFileTest, AFileOfATemporaryLookingNameIsLeftAlone )
{
    ASSERT_TRUE( kit::writeFile( path, { 'o', 'l', 'd' } ) );
    // Stands for a file of the user's own. A write that used this fixed name for its helper file
    // would overwrite or remove it.
    ASSERT_TRUE( kit::writeFile( path + ".tmp", { 'm', 'i', 'n', 'e' } ) );
    ZStreamFile out;
    out << 1;

    for ( const bool append : { false, true } ) {
        ASSERT_TRUE( out.write( path, append ) ) << append;
        EXPECT_EQ( kit::readFile( path + ".tmp" ), ( std::vector<uint8_t>{ 'm', 'i', 'n', 'e' } ) ) << append;
        EXPECT_EQ( kit::listFolder( dir.path() ), ( std::vector<std::string>{ "save.sav", "save.sav.tmp" } ) ) << append;
    }
}

TEST_F( ZStreamFileTest, WriteIntoAMissingFolderFailsWithTheReason )
{
    const std::string missing = dir.file( "missing/save.sav" );
    ZStreamFile out;
    out << 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE( out.write( missing ) );
    const std::string log = testing::internal::GetCapturedStderr();
    // The reason is the system's text for a missing path component, and it follows the full path.
    EXPECT_NE( log.find( missing + ": No such file or directory" ), std::string::npos ) << log;
    EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{} );
}

TEST_F( ZStreamFileTest, ByteOrderOfTheContentsIsTheCallers )
{
    ZStreamFile out;
    out.setbigendian( true );
    out << 0x01020304;
    ASSERT_TRUE( out.write( path ) );

    ZStreamFile in;
    ASSERT_TRUE( in.read( path ) );
    // The block does not record the byte order of its contents, so the reader stays at its default
    // and gets the bytes as written. Reading them as one number here would give 0x04030201.
    EXPECT_FALSE( in.bigendian() );
    EXPECT_EQ( unread( in ), ( std::vector<uint8_t>{ 1, 2, 3, 4 } ) );
}

TEST( CreateImageFromZlib, BuildsBothLayers )
{
    // Six values for 3 x 2 pixels. The second layer follows the first without a gap, so the stream
    // inflates to 12 bytes.
    const std::vector<uint8_t> colours = { 1, 2, 3, 4, 5, 6 };
    const std::vector<uint8_t> transforms = { 0, 1, 2, 0, 1, 2 };
    // Copied into place rather than appended: GCC 12 at -O3 warns, wrongly, of an append this small.
    std::vector<uint8_t> layers( colours.size() + transforms.size() );
    // The inner copy returns the position behind the colours, and the outer one goes on from
    // there.
    std::copy( transforms.begin(), transforms.end(), std::copy( colours.begin(), colours.end(), layers.begin() ) );
    const std::vector<uint8_t> zipped = kit::zlibData( layers );

    const norvane::Image image = CreateImageFromZlib( 3, 2, zipped.data(), zipped.size(), true );
    ASSERT_EQ( image.width(), 3 );
    ASSERT_EQ( image.height(), 2 );
    EXPECT_FALSE( image.singleLayer() );
    EXPECT_EQ( kit::imageLayer( image ), colours );
    EXPECT_EQ( kit::transformLayer( image ), transforms );
}

TEST( CreateImageFromZlib, WithoutTransformLayerEveryPixelIsDrawn )
{
    const std::vector<uint8_t> colours = { 9, 8, 7, 6 };
    const std::vector<uint8_t> zipped = kit::zlibData( colours );

    const norvane::Image image = CreateImageFromZlib( 2, 2, zipped.data(), zipped.size(), false );
    ASSERT_EQ( image.width(), 2 );
    EXPECT_EQ( kit::imageLayer( image ), colours );
    // The stream holds four bytes and no second layer; a transform value of 0 means that the pixel
    // is drawn.
    EXPECT_EQ( kit::transformLayer( image ), std::vector<uint8_t>( 4, 0 ) );
}

TEST( CreateImageFromZlib, DataThatDoNotMatchTheSizeGiveAnEmptyImage )
{
    // Twelve bytes fit two shapes, 4 x 3 with one layer and 3 x 2 with two, so the flag alone
    // decides which size is right.
    const std::vector<uint8_t> twelve = kit::zlibData( std::vector<uint8_t>( 12, 1 ) );
    const std::vector<uint8_t> eleven = kit::zlibData( std::vector<uint8_t>( 11, 1 ) );
    const std::vector<uint8_t> thirteen = kit::zlibData( std::vector<uint8_t>( 13, 1 ) );
    std::vector<uint8_t> corrupt = twelve;
    corrupt[0] = 0;

    // The size is kept apart from the data so that a null pointer can come with a length and real
    // data with a length of 0.
    struct Case
    {
        const char * name;
        int32_t width;
        int32_t height;
        const std::vector<uint8_t> * data;
        size_t size;
        bool hasTransformLayer;
        bool empty;
    };
    // The inflated length has to be exactly width x height, or twice that with transforms: 11 x 1
    // with transforms needs 22 bytes and 11 are refused, 3 x 2 without them needs 6 and 12 are
    // refused. 100000 x 100000 is 10000000000, which would wrap to 1410065408 in 32 bits.
    const std::vector<Case> cases = {
        { "12 bytes, 4 x 3", 4, 3, &twelve, twelve.size(), false, false },
        { "12 bytes, 3 x 2 with transforms", 3, 2, &twelve, twelve.size(), true, false },
        { "width 0", 0, 3, &twelve, twelve.size(), false, true },
        { "negative height", 4, -3, &twelve, twelve.size(), false, true },
        { "null data", 4, 3, nullptr, twelve.size(), false, true },
        { "size 0", 4, 3, &twelve, 0, false, true },
        { "one byte short", 4, 3, &eleven, eleven.size(), false, true },
        { "one byte over", 4, 3, &thirteen, thirteen.size(), false, true },
        { "odd length with transforms", 11, 1, &eleven, eleven.size(), true, true },
        { "transforms missing", 4, 3, &twelve, twelve.size(), true, true },
        { "second layer not expected", 3, 2, &twelve, twelve.size(), false, true },
        { "size beyond any picture", 100000, 100000, &twelve, twelve.size(), false, true },
        { "corrupt data", 4, 3, &corrupt, corrupt.size(), false, true },
    };
    for ( const Case & c : cases ) {
        testing::internal::CaptureStderr();
        const norvane::Image image =
            CreateImageFromZlib( c.width, c.height, c.data ? c.data->data() : nullptr, c.size, c.hasTransformLayer );
        testing::internal::GetCapturedStderr();
        EXPECT_EQ( image.empty(), c.empty ) << c.name;
        if ( c.empty ) {
            // A refused image has no size at all, rather than the requested one with blank pixels.
            EXPECT_EQ( image.width(), 0 ) << c.name;
            EXPECT_EQ( image.height(), 0 ) << c.name;
        }
    }
}

TEST( CreateImageFromZlib, CorruptDataLogTheZlibError )
{
    std::vector<uint8_t> corrupt = kit::zlibData( std::vector<uint8_t>( 4, 1 ) );
    corrupt[0] = 0;
    testing::internal::CaptureStderr();
    // Four bytes would fit 2 x 2, so the damaged first byte is the one reason for the refusal.
    // zlib reports it as -3, its data error.
    EXPECT_TRUE( CreateImageFromZlib( 2, 2, corrupt.data(), corrupt.size(), false ).empty() );
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE( log.find( "zlibDecompress:  zlib error: -3" ), std::string::npos ) << log;
}
