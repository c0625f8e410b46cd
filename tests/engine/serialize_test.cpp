/*
 * Checks the exact bytes, positions, capacities and fail bits of two streams that share the << and
 * >> operators of StreamBase: StreamBuf in memory and StreamFile on disk. Table tests run each
 * case on a fresh stream and print the case's name on a mismatch. The encoding holds no type
 * marks, so a reader must ask for the same types in the same order and with the same byte order as
 * the writer. The streams differ on short input: StreamBuf hands out what is left, filled up with
 * zeros within a limit, and sets the fail bit, while StreamFile drops the partial value. A
 * StreamBuf made from a vector is a read-only view until its first write.
 */
#include "serialize.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"

namespace {
    // Copies the size() bytes from data() on. data() starts at the read position, so bytes already
    // read are left out and a test that wants the full contents must call this before it reads.
    std::vector<uint8_t> written( const StreamBuf & buf )
    {
        return std::vector<uint8_t>( buf.data(), buf.data() + buf.size() );
    }

    // Fills a buffer by single-byte writes, the reference for every other writer.
    void putBytes( StreamBuf & buf, size_t count, uint8_t value = 0x5A )
    {
        for ( size_t i = 0; i < count; ++i ) {
            buf.put8( value );
        }
    }
} // namespace

TEST( StreamBuf, EmptyBufferHasNoArrayAndReadsZero )
{
    // Size 0 is the one size that allocates nothing, so get8 has no array to read from and must
    // answer 0 by itself.
    StreamBuf buf( 0 );
    EXPECT_EQ( buf.capacity(), 0u );
    EXPECT_EQ( buf.get8(), 0u );
    EXPECT_EQ( buf.sizeg(), 0u );
    EXPECT_EQ( buf.tellg(), 0u );
}

TEST( StreamBuf, GrowsByHalfFromAMinimumOf1024 )
{
    StreamBuf buf( 0 );
    buf.put8( 1 );
    EXPECT_EQ( buf.capacity(), 1024u );

    // Each step adds half of the one before: 1024 + 512 = 1536, 1536 + 768 = 2304, 2304 + 1152 =
    // 3456, 3456 + 1728 = 5184.
    const std::vector<size_t> steps = { 1024, 1536, 2304, 3456, 5184 };
    for ( size_t i = 1; i < steps.size(); ++i ) {
        // Fills the array to its last byte. The first round adds 1024 - 1 = 1023 bytes, the second
        // 1536 - 1025 = 511, because the byte that forced the growth is already counted in tellp.
        putBytes( buf, steps[i - 1] - buf.tellp() );
        EXPECT_EQ( buf.capacity(), steps[i - 1] ) << "full buffer must not grow yet";
        buf.put8( 2 );
        EXPECT_EQ( buf.capacity(), steps[i] );
    }
}

// A size below the minimum is raised to it, so 10 gives 1024, and a larger one such as 5000 is
// taken as it is, without rounding to a growth step. sizep is the room left for writing, hence the
// full capacity before the first write.
TEST( StreamBuf, ConstructorAllocatesAtLeast1024ZeroBytes )
{
    struct Case
    {
        size_t size;
        size_t capacity;
    };
    for ( const Case c : { Case{ 10, 1024 }, Case{ 1024, 1024 }, Case{ 5000, 5000 } } ) {
        StreamBuf buf( c.size );
        EXPECT_EQ( buf.capacity(), c.capacity ) << c.size;
        EXPECT_EQ( buf.sizeg(), 0u );
        EXPECT_EQ( buf.sizep(), c.capacity );
        EXPECT_FALSE( buf.bigendian() );
    }
}

// Pins the stored format. Integers follow the stream's byte order, and strings and containers
// start with a 32-bit count in that same order, so "abc" is 3, 0, 0, 0 or 0, 0, 0, 3 before its
// letters. A null text pointer is stored like an empty string, as a count of 0.
TEST( StreamBuf, ValuesAreEncodedByteForByte )
{
    struct Case
    {
        const char * name;
        bool bigEndian;
        // Takes the base class, so a case can use only what StreamBase offers and not the members
        // of StreamBuf.
        std::function<void( StreamBase & )> write;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        { "int 1 LE", false, []( StreamBase & s ) { s << 1; }, { 1, 0, 0, 0 } },
        { "int 1 BE", true, []( StreamBase & s ) { s << 1; }, { 0, 0, 0, 1 } },
        { "uint LE", false, []( StreamBase & s ) { s << 0x01020304u; }, { 4, 3, 2, 1 } },
        { "uint BE", true, []( StreamBase & s ) { s << 0x01020304u; }, { 1, 2, 3, 4 } },
        { "short -2 LE", false, []( StreamBase & s ) { s << static_cast<short>( -2 ); }, { 0xFE, 0xFF } },
        { "ushort BE", true, []( StreamBase & s ) { s << static_cast<unsigned short>( 0x1234 ); }, { 0x12, 0x34 } },
        { "string abc LE", false, []( StreamBase & s ) { s << std::string( "abc" ); }, { 3, 0, 0, 0, 'a', 'b', 'c' } },
        { "string abc BE", true, []( StreamBase & s ) { s << std::string( "abc" ); }, { 0, 0, 0, 3, 'a', 'b', 'c' } },
        { "literal", false, []( StreamBase & s ) { s << "ab"; }, { 2, 0, 0, 0, 'a', 'b' } },
        { "empty string", false, []( StreamBase & s ) { s << std::string(); }, { 0, 0, 0, 0 } },
        { "null text", false, []( StreamBase & s ) { s << static_cast<const char *>( nullptr ); }, { 0, 0, 0, 0 } },
        { "point (2, -1)", false, []( StreamBase & s ) { s << norvane::Point( 2, -1 ); }, { 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "true", false, []( StreamBase & s ) { s << true; }, { 1 } },
        { "false", false, []( StreamBase & s ) { s << false; }, { 0 } },
        { "chars",
          false,
          []( StreamBase & s ) { s << 'x' << static_cast<unsigned char>( 200 ) << static_cast<signed char>( -1 ); },
          { 'x', 200, 0xFF } },
        { "vector<int> LE",
          false,
          []( StreamBase & s ) {
              s << std::vector<int>{ 7, -1 };
          },
          { 2, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "list<uint8_t> BE",
          true,
          []( StreamBase & s ) {
              // One-byte items are the same in both byte orders; only the count in front of them
              // shows the big-endian setting.
              s << std::list<uint8_t>{ 9, 8, 7 };
          },
          { 0, 0, 0, 3, 9, 8, 7 } },
        { "map in key order",
          false,
          []( StreamBase & s ) {
              // The keys are given as 5, 2 but stored as 2, 5, since std::map iterates in key
              // order. Each entry is the key followed directly by its value.
              s << std::map<uint8_t, bool>{ { 5, true }, { 2, false } };
          },
          { 2, 0, 0, 0, 2, 0, 5, 1 } },
        { "pair",
          true,
          []( StreamBase & s ) { s << std::make_pair( static_cast<short>( 1 ), std::string( "z" ) ); },
          { 0, 1, 0, 0, 0, 1, 'z' } },
        { "empty vector", false, []( StreamBase & s ) { s << std::vector<int>(); }, { 0, 0, 0, 0 } },
    };
    for ( const Case & c : cases ) {
        StreamBuf buf;
        // The byte order applies to values as they are written, so it has to be set before the
        // case runs.
        buf.setbigendian( c.bigEndian );
        c.write( buf );
        EXPECT_EQ( written( buf ), c.bytes ) << c.name;
        EXPECT_FALSE( buf.fail() ) << c.name;
    }
}

TEST( StreamBuf, EveryValueTypeRoundTripsInBothByteOrders )
{
    for ( const bool bigEndian : { false, true } ) {
        StreamBuf buf;
        buf.setbigendian( bigEndian );
        // The empty name here and the empty list below put zero counts in the middle of the data,
        // where a reader that took a byte too many or too few would spoil the values after them.
        const std::vector<std::pair<int, std::string>> heroes = { { 1, "Lady Maren" }, { -7, "" } };
        const std::map<std::string, std::list<short>> towns = { { "Greywater", { 1, -2 } }, { "Sorrow", {} } };
        // The numbers are picked near the limits of their types: 65000 does not fit a signed short
        // and 4000000000 does not fit a signed int, so a reader that mixed up signedness would
        // return something else.
        buf << true << 'c' << static_cast<uint8_t>( 255 ) << static_cast<short>( -300 ) << static_cast<unsigned short>( 65000 )
            << -123456789 << 4000000000u << std::string( "text\0with zero", 14 ) << norvane::Point( -5, 9 ) << heroes << towns;

        bool b = false;
        char c = 0;
        uint8_t u8 = 0;
        short s = 0;
        unsigned short us = 0;
        int i = 0;
        unsigned int u = 0;
        std::string text;
        norvane::Point point;
        std::vector<std::pair<int, std::string>> heroesBack;
        std::map<std::string, std::list<short>> townsBack;
        // Must name the types in exactly the order of the writes above, as nothing in the data
        // would reveal a swap.
        buf >> b >> c >> u8 >> s >> us >> i >> u >> text >> point >> heroesBack >> townsBack;

        EXPECT_TRUE( b );
        EXPECT_EQ( c, 'c' );
        EXPECT_EQ( u8, 255 );
        EXPECT_EQ( s, -300 );
        EXPECT_EQ( us, 65000 );
        EXPECT_EQ( i, -123456789 );
        EXPECT_EQ( u, 4000000000u );
        // The explicit length 14 keeps the zero byte inside the text; without it std::string would
        // stop after "text".
        EXPECT_EQ( text, std::string( "text\0with zero", 14 ) );
        EXPECT_EQ( point, norvane::Point( -5, 9 ) );
        EXPECT_EQ( heroesBack, heroes );
        EXPECT_EQ( townsBack, towns );
        // Nothing left over means the readers took exactly as many bytes as the writers produced.
        EXPECT_EQ( buf.sizeg(), 0u );
        EXPECT_FALSE( buf.fail() ) << bigEndian;
    }
}

TEST( StreamBuf, AnyNonZeroByteReadsAsTrue )
{
    const std::vector<uint8_t> bytes = { 2, 0, 0xFF };
    StreamBuf buf( bytes );
    // Each variable starts with the opposite of its expected value, so a read that leaves it
    // untouched is noticed.
    bool a = false;
    bool b = true;
    bool c = false;
    buf >> a >> b >> c;
    EXPECT_TRUE( a );
    EXPECT_FALSE( b );
    EXPECT_TRUE( c );
}

// Missing bytes count as zeros at the place they would have had, so what remains depends on the
// byte order: the single byte 1 reads as 0x0001 in little-endian and as 0x0100 in big-endian. The
// fail bit is what tells such a value from a real one.
TEST( StreamBuf, ReadsPastTheDataGiveZerosAndSetTheFailBit )
{
    struct Case
    {
        const char * name;
        std::vector<uint8_t> bytes;
        std::function<uint32_t( StreamBuf & )> read;
        uint32_t value;
        bool fail;
    };
    const std::vector<Case> cases = {
        { "get8 one byte", { 7 }, []( StreamBuf & s ) { return s.get8(); }, 7, false },
        { "get8 empty", {}, []( StreamBuf & s ) { return s.get8(); }, 0, true },
        { "LE16 whole", { 1, 2 }, []( StreamBuf & s ) { return s.getLE16(); }, 0x0201, false },
        { "LE16 one byte", { 1 }, []( StreamBuf & s ) { return s.getLE16(); }, 0x0001, true },
        { "BE16 whole", { 1, 2 }, []( StreamBuf & s ) { return s.getBE16(); }, 0x0102, false },
        { "BE16 one byte", { 1 }, []( StreamBuf & s ) { return s.getBE16(); }, 0x0100, true },
        { "LE32 whole", { 1, 2, 3, 4 }, []( StreamBuf & s ) { return s.getLE32(); }, 0x04030201, false },
        { "LE32 three bytes", { 1, 2, 3 }, []( StreamBuf & s ) { return s.getLE32(); }, 0x030201, true },
        { "BE32 whole", { 1, 2, 3, 4 }, []( StreamBuf & s ) { return s.getBE32(); }, 0x01020304, false },
        { "BE32 three bytes", { 1, 2, 3 }, []( StreamBuf & s ) { return s.getBE32(); }, 0x01020300, true },
        { "get32 empty", {}, []( StreamBuf & s ) { return s.get32(); }, 0, true },
        { "get16 BE",
          { 0xAB, 0xCD },
          []( StreamBuf & s ) {
              // get16 follows the stream's setting, unlike getLE16 and getBE16, so the order is
              // switched before the read: AB CD gives 0xABCD.
              s.setbigendian( true );
              return s.get16();
          },
          0xABCD,
          false },
    };
    for ( const Case & c : cases ) {
        StreamBuf buf( c.bytes );
        EXPECT_EQ( c.read( buf ), c.value ) << c.name;
        EXPECT_EQ( buf.fail(), c.fail ) << c.name;
        // A short read uses up the bytes that were there; they cannot be read again without
        // seeking back.
        EXPECT_EQ( buf.sizeg(), 0u ) << c.name;
    }
}

TEST( StreamBuf, FailBitStaysUntilCleared )
{
    const std::vector<uint8_t> bytes = { 1 };
    StreamBuf buf( bytes );
    buf.get32();
    ASSERT_TRUE( buf.fail() );
    // Neither a write nor a seek clears the bit. The write also turns the view into an own array
    // that still holds the byte already read, which is why seek( 0 ) finds the 1 again further
    // down.
    buf.put8( 3 );
    buf.seek( 0 );
    EXPECT_TRUE( buf.fail() );
    buf.setfail( false );
    EXPECT_FALSE( buf.fail() );
    EXPECT_EQ( buf.get8(), 1u );
    EXPECT_FALSE( buf.fail() );
}

// The stored length wins over the data: 5 is announced and 2 letters follow, so the text has 5
// characters, the last three of them zero. This holds for small gaps; the next test has a large
// one.
TEST( StreamBuf, StringLongerThanTheDataIsFilledWithZeros )
{
    const std::vector<uint8_t> bytes = { 5, 0, 0, 0, 'h', 'i' };
    StreamBuf buf( bytes );
    std::string text;
    buf >> text;
    EXPECT_EQ( text, std::string( "hi\0\0\0", 5 ) );
    EXPECT_EQ( buf.tellg(), bytes.size() );
    EXPECT_TRUE( buf.fail() );
}

TEST( StreamBuf, HugeStringLengthAllocatesNothing )
{
    // The length reads as 0x7FFFFFFF with two bytes behind it. So large a gap is not filled: the
    // text becomes empty, its old value is dropped, and the two bytes are used up.
    const std::vector<uint8_t> bytes = { 0xFF, 0xFF, 0xFF, 0x7F, 'h', 'i' };
    StreamBuf buf( bytes );
    std::string text = "old";
    buf >> text;
    EXPECT_TRUE( text.empty() );
    EXPECT_LT( text.capacity(), 1024u );
    EXPECT_TRUE( buf.fail() );
    EXPECT_EQ( buf.sizeg(), 0u );
}

// Two lengths are at work: toString( 4 ) takes a, b, 0, c and moves the position by 4, but the
// text ends at the first zero and is "ab". The c is lost to the next call, which returns "d".
TEST( StreamBuf, ToStringStopsAtZeroButConsumesEverythingTaken )
{
    const std::vector<uint8_t> bytes = { 'a', 'b', 0, 'c', 'd' };
    StreamBuf buf( bytes );
    EXPECT_EQ( buf.toString( 4 ), "ab" );
    EXPECT_EQ( buf.tellg(), 4u );
    EXPECT_EQ( buf.toString(), "d" );
    EXPECT_FALSE( buf.fail() );

    StreamBuf empty;
    EXPECT_EQ( empty.toString( 0 ), "" );
    EXPECT_FALSE( empty.fail() );

    StreamBuf shortBuf( bytes );
    shortBuf.skip( 3 );
    // Only two of the ten bytes exist. The result has no padding to show for it, so the fail bit
    // is the only sign of the short read.
    EXPECT_EQ( shortBuf.toString( 10 ), "cd" );
    EXPECT_EQ( shortBuf.sizeg(), 0u );
    EXPECT_TRUE( shortBuf.fail() );
}

// A count of 0 means the rest of the data and does not fail even when nothing is left. A larger
// count that runs past the end is filled with zeros, so skipping 2 of 4 bytes and asking for 5
// gives 3, 4, 0, 0, 0. Once more than overrunAllowance bytes are missing, the result is empty
// instead, yet the position still goes to the end.
TEST( StreamBuf, GetRawPadsShortReadsWithZeros )
{
    struct Case
    {
        const char * name;
        size_t skip;
        size_t n;
        std::vector<uint8_t> result;
        size_t tellg;
        bool fail;
    };
    const std::vector<uint8_t> bytes = { 1, 2, 3, 4 };
    // The last two cases sit on either side of the limit. Reading 4 + allowance + 1 bytes from the
    // start lacks one more than allowed, while reading exactly the allowance from the end lacks
    // just as many as allowed.
    const std::vector<Case> cases = {
        { "all", 0, 0, { 1, 2, 3, 4 }, 4, false },
        { "rest", 1, 0, { 2, 3, 4 }, 4, false },
        { "nothing left", 4, 0, {}, 4, false },
        { "part", 1, 2, { 2, 3 }, 3, false },
        { "past the end", 2, 5, { 3, 4, 0, 0, 0 }, 4, true },
        { "at the end", 4, 3, { 0, 0, 0 }, 4, true },
        { "beyond the allowance", 0, 4 + StreamBase::overrunAllowance + 1, {}, 4, true },
        { "at the allowance", 4, StreamBase::overrunAllowance, std::vector<uint8_t>( StreamBase::overrunAllowance, 0 ), 4, true },
    };
    for ( const Case & c : cases ) {
        StreamBuf buf( bytes );
        buf.skip( c.skip );
        EXPECT_EQ( buf.getRaw( c.n ), c.result ) << c.name;
        EXPECT_EQ( buf.tellg(), c.tellg ) << c.name;
        EXPECT_EQ( buf.fail(), c.fail ) << c.name;
    }
}

// Two ints make 8 written bytes, and the read position is held at that mark, not at the capacity
// of 1024. Being held back is not an error, so the fail bit stays clear.
TEST( StreamBuf, SkipAndSeekStopAtTheWritePosition )
{
    StreamBuf buf;
    buf << 1 << 2;
    buf.skip( 100 );
    EXPECT_EQ( buf.tellg(), 8u );
    buf.seek( 3 );
    EXPECT_EQ( buf.tellg(), 3u );
    EXPECT_EQ( buf.tellp(), 8u );
    buf.seek( 1000 );
    EXPECT_EQ( buf.tellg(), 8u );
    EXPECT_FALSE( buf.fail() );
}

TEST( StreamBuf, ResetRewindsBothPositions )
{
    StreamBuf buf;
    buf << 1 << 2;
    buf.get8();
    buf.reset();
    EXPECT_EQ( buf.tellg(), 0u );
    EXPECT_EQ( buf.tellp(), 0u );
    // The array is kept for the next use; only the positions go back.
    EXPECT_EQ( buf.capacity(), 1024u );
}

TEST( StreamBuf, ReadOnlyViewIsCopiedAtItsFirstWrite )
{
    std::vector<uint8_t> memory( 100 );
    // Gives each byte its own value, so a copy shifted by one place would differ from the expected
    // bytes.
    for ( size_t i = 0; i < memory.size(); ++i ) {
        memory[i] = static_cast<uint8_t>( i );
    }
    const std::vector<uint8_t> original = memory;

    StreamBuf view( memory );
    EXPECT_TRUE( view.isconstbuf() );
    EXPECT_EQ( view.sizeg(), 100u );
    EXPECT_EQ( view.sizep(), 0u );
    // The view points straight into the vector, so the vector must outlive it and must not
    // reallocate while it is in use.
    EXPECT_EQ( view.data(), memory.data() );

    // Reading a byte first shows that the copy keeps the positions: tellg stays 1, and tellp goes
    // from 100 to 101 instead of starting over.
    view.get8();
    view.put8( 0xEE );
    EXPECT_FALSE( view.isconstbuf() );
    // Half again of 100 would be 150, so the minimum of 1024 applies.
    EXPECT_EQ( view.capacity(), 1024u );
    EXPECT_EQ( view.tellg(), 1u );
    EXPECT_EQ( view.tellp(), 101u );
    // data() is at read position 1, so it would be exactly this address if the view still used the
    // vector's memory.
    EXPECT_NE( view.data(), memory.data() + 1 );
    EXPECT_EQ( memory, original );

    std::vector<uint8_t> expected( original.begin() + 1, original.end() );
    expected.push_back( 0xEE );
    EXPECT_EQ( written( view ), expected );
}

// After reset the single byte would fit into 2000, but a view has no array of its own to write to.
// The new one is sized from the length of the view, 2000 + 1000 = 3000, although no bytes are left
// to keep.
TEST( StreamBuf, ViewGrowsToHalfAgainItsLengthEvenWithRoomAfterReset )
{
    const std::vector<uint8_t> memory( 2000, 7 );
    StreamBuf view( memory.data(), memory.size() );
    view.reset();
    view.put8( 1 );
    EXPECT_EQ( view.capacity(), 3000u );
    EXPECT_EQ( view.tellp(), 1u );
    EXPECT_EQ( memory, std::vector<uint8_t>( 2000, 7 ) );
}

// The capacity after a block write must be the one that single-byte writes reach, not the exact
// size needed. For 1000 + 5000 bytes that means stepping from 1024 through 1536, 2304, 3456 and
// 5184 to 7776.
TEST( StreamBuf, WideWritesAndPutRawGrowExactlyAsSingleBytes )
{
    struct Case
    {
        const char * name;
        size_t before;
        size_t count;
    };
    // Starting points just before and at each growth step, and writes that cross several steps.
    const std::vector<Case> cases = {
        { "empty, 1", 0, 1 },   { "empty, 1024", 0, 1024 },   { "empty, 1025", 0, 1025 },   { "1022, 4", 1022, 4 },
        { "1023, 2", 1023, 2 }, { "1024, 4", 1024, 4 },       { "1000, 5000", 1000, 5000 }, { "3455, 1", 3455, 1 },
        { "3456, 1", 3456, 1 }, { "10, 100000", 10, 100000 },
    };
    for ( const Case & c : cases ) {
        StreamBuf reference;
        putBytes( reference, c.before );
        putBytes( reference, c.count, 0x11 );

        StreamBuf raw;
        putBytes( raw, c.before );
        const std::vector<char> data( c.count, 0x11 );
        raw.putRaw( data.data(), data.size() );

        EXPECT_EQ( raw.capacity(), reference.capacity() ) << c.name;
        EXPECT_EQ( written( raw ), written( reference ) ) << c.name;

        // Only cases of 2 or 4 bytes match a fixed-size write. The value repeats 0x11 in each
        // byte, so its byte order has no effect on the comparison.
        if ( c.count == 4 || c.count == 2 ) {
            StreamBuf wide;
            putBytes( wide, c.before );
            if ( c.count == 4 ) {
                wide.putBE32( 0x11111111 );
            }
            else {
                wide.putLE16( 0x1111 );
            }
            EXPECT_EQ( wide.capacity(), reference.capacity() ) << c.name;
            EXPECT_EQ( written( wide ), written( reference ) ) << c.name;
        }
    }
}

// 1022 + 4 = 1026, so two bytes of the value fit below the old limit of 1024 and two lie beyond
// it. Four different bytes would expose a loss or a swap at that border.
TEST( StreamBuf, ValueStraddlingAGrowthKeepsItsBytes )
{
    StreamBuf buf;
    putBytes( buf, 1022 );
    buf.putBE32( 0xA1B2C3D4 );
    EXPECT_EQ( buf.capacity(), 1536u );
    buf.skip( 1022 );
    EXPECT_EQ( buf.getBE32(), 0xA1B2C3D4u );
}

TEST( StreamBuf, PutRawIntoAViewCopiesItFirst )
{
    const std::vector<uint8_t> memory = { 1, 2, 3 };
    StreamBuf view( memory );
    view.putRaw( "\x04\x05", 2 );
    EXPECT_EQ( view.capacity(), 1024u );
    EXPECT_EQ( written( view ), ( std::vector<uint8_t>{ 1, 2, 3, 4, 5 } ) );
    EXPECT_EQ( memory, ( std::vector<uint8_t>{ 1, 2, 3 } ) );
}

// The copy gets its own array and its own positions, so reading from it leaves the source at 0.
// The fail bit is deliberately checked as not carried over: the source has it set and the copy
// starts without it.
TEST( StreamBuf, CopyHoldsTheBytesPositionsAndByteOrder )
{
    StreamBuf source;
    source.setbigendian( true );
    source << 0x01020304 << std::string( "xy" );
    source.setfail( true );

    StreamBuf copy( source );
    EXPECT_EQ( written( copy ), written( source ) );
    EXPECT_NE( copy.data(), source.data() );
    EXPECT_EQ( copy.tellg(), source.tellg() );
    EXPECT_EQ( copy.tellp(), source.tellp() );
    EXPECT_TRUE( copy.bigendian() );
    EXPECT_FALSE( copy.fail() );
    EXPECT_EQ( copy.get32(), 0x01020304u );
    EXPECT_EQ( source.tellg(), 0u );
}

// Copying a view ends the sharing at once, not at the first write as with the view itself, so the
// copy does not depend on the vector's lifetime.
TEST( StreamBuf, CopyOfAViewOwnsItsBytes )
{
    const std::vector<uint8_t> memory = { 9, 8, 7 };
    StreamBuf view( memory );
    StreamBuf copy( view );
    EXPECT_FALSE( copy.isconstbuf() );
    EXPECT_EQ( copy.capacity(), 1024u );
    EXPECT_EQ( written( copy ), memory );
    copy.put8( 6 );
    EXPECT_EQ( memory, ( std::vector<uint8_t>{ 9, 8, 7 } ) );
}

TEST( StreamBuf, AssignmentKeepsAnArrayWithRoomAndReplacesAView )
{
    StreamBuf source;
    source << 42;

    StreamBuf roomy( 5000 );
    roomy << 1 << 2 << 3;
    roomy = source;
    // The target's array has room for the 4 bytes, so it is reused and the capacity stays at 5000
    // instead of following the source.
    EXPECT_EQ( roomy.capacity(), 5000u );
    EXPECT_EQ( written( roomy ), written( source ) );

    const std::vector<uint8_t> memory( 10, 1 );
    StreamBuf view( memory );
    view = source;
    EXPECT_FALSE( view.isconstbuf() );
    EXPECT_EQ( view.capacity(), 1024u );
    EXPECT_EQ( written( view ), written( source ) );
    EXPECT_EQ( memory, std::vector<uint8_t>( 10, 1 ) );

    StreamBuf big;
    putBytes( big, 3000 );
    StreamBuf small;
    small << 1;
    small = big;
    // The new array fits the 3000 bytes held, not the capacity of the source, which had grown in
    // steps to 3456.
    EXPECT_EQ( small.capacity(), 3000u );
    EXPECT_EQ( written( small ), written( big ) );

    StreamBuf & alias = big;
    // Assigns the buffer to itself; its contents must survive, which would not be so if the old
    // array were released before copying.
    big = alias;
    EXPECT_EQ( big.tellp(), 3000u );
}

TEST( StreamBuf, MoveTakesTheArray )
{
    StreamBuf source;
    source.setbigendian( true );
    source << 5;
    const uint8_t * bytes = source.data();

    StreamBuf moved( std::move( source ) );
    // The same address proves that the array changed hands without a copy.
    EXPECT_EQ( moved.data(), bytes );
    EXPECT_TRUE( moved.bigendian() );
    EXPECT_EQ( moved.get32(), 5u );

    StreamBuf target;
    target << 1;
    target = std::move( moved );
    EXPECT_EQ( target.tellp(), 4u );
    // The read position moves along as well: get32 above had advanced it to 4, so the target has
    // nothing left to read.
    EXPECT_EQ( target.tellg(), 4u );
}

// A count larger than the number of bytes left is refused and leaves the container empty. The
// check is on bytes, not on whole items: 3 ints with 5 bytes left pass it, then the second item is
// cut short but kept, and the third is not added. With only half a count present, no bytes remain
// for items, so the result is empty too.
TEST( StreamBuf, SequenceCountBeyondTheDataLeavesItEmpty )
{
    struct Case
    {
        const char * name;
        std::vector<uint8_t> bytes;
        size_t items;
        bool fail;
    };
    const std::vector<Case> cases = {
        { "exact", { 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0 }, 2, false },
        { "count beyond the bytes", { 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0 }, 0, true },
        { "missing count", { 1, 0 }, 0, true },
        { "last item cut short", { 2, 0, 0, 0, 1, 0, 0, 0, 2, 0 }, 2, true },
        { "items missing", { 3, 0, 0, 0, 1, 0, 0, 0, 2 }, 2, true },
    };
    for ( const Case & c : cases ) {
        StreamBuf vectorBuf( c.bytes );
        // The old item must be gone in each case, including those that fail.
        std::vector<int> vectorItems = { 99 };
        vectorBuf >> vectorItems;
        EXPECT_EQ( vectorItems.size(), c.items ) << c.name;
        EXPECT_EQ( vectorBuf.fail(), c.fail ) << c.name;

        StreamBuf listBuf( c.bytes );
        std::list<int> listItems = { 99 };
        listBuf >> listItems;
        EXPECT_EQ( listItems.size(), c.items ) << c.name;
        EXPECT_EQ( listBuf.fail(), c.fail ) << c.name;
    }
}

TEST( StreamBuf, HugeMapCountAllocatesNothing )
{
    // The count is 0x0FFFFFFF, about 268 million entries, against 8 bytes of data.
    const std::vector<uint8_t> bytes = { 0xFF, 0xFF, 0xFF, 0x0F, 1, 2, 3, 4, 5, 6, 7, 8 };
    StreamBuf buf( bytes );
    std::map<int, std::string> items = { { 1, "x" } };
    buf >> items;
    EXPECT_TRUE( items.empty() );
    EXPECT_TRUE( buf.fail() );
}

TEST( StreamBuf, NestedSequenceWithDamagedInnerLengthFails )
{
    StreamBuf buf;
    buf << std::vector<std::string>{ "one", "two" };
    // The second string's length starts at offset 11: 4 bytes of outer count, 4 bytes for the
    // length of "one" and its 3 letters.
    std::vector<uint8_t> bytes = written( buf );
    // The second string claims four gigabytes.
    bytes[4 + 4 + 3] = 0xFF;
    bytes[4 + 4 + 3 + 1] = 0xFF;
    bytes[4 + 4 + 3 + 2] = 0xFF;
    bytes[4 + 4 + 3 + 3] = 0xFF;

    StreamBuf damaged( bytes );
    std::vector<std::string> items;
    damaged >> items;
    EXPECT_TRUE( damaged.fail() );
    // The outer count of 2 is sound, so the items read so far are kept and the damaged one is
    // added as an empty string.
    ASSERT_EQ( items.size(), 2u );
    EXPECT_EQ( items[0], "one" );
    EXPECT_TRUE( items[1].empty() );
}

namespace {
    // Gives each test its own directory and file path. dir has to stay declared before path,
    // because members are initialized in that order and path is built from dir.
    class StreamFileTest : public testing::Test
    {
    protected:
        kit::TempDir dir;
        std::string path = dir.file( "data.bin" );
    };
} // namespace

TEST_F( StreamFileTest, WritesAndReadsEveryValueType )
{
    {
        StreamFile file;
        ASSERT_TRUE( file.open( path, "wb" ) );
        file.setbigendian( true );
        file << 0x01020304 << std::string( "hero" ) << static_cast<short>( -2 ) << norvane::Point( 3, 4 ) << std::vector<uint8_t>{ 5, 6 };
        // putLE32 ignores the big-endian setting, so this value ends the file as 0D 0C 0B 0A.
        file.putLE32( 0x0A0B0C0D );
        // Closing comes before the file is read back, so that no written bytes are still waiting
        // in a buffer.
        EXPECT_TRUE( file.close() );
        EXPECT_FALSE( file.fail() );
    }
    const std::vector<uint8_t> expected = { 1, 2, 3, 4, 0, 0, 0, 4, 'h', 'e', 'r', 'o', 0xFF, 0xFE, 0,    0,
                                            0, 3, 0, 0, 0, 4, 0, 0, 0,   2,   5,   6,   0x0D, 0x0C, 0x0B, 0x0A };
    EXPECT_EQ( kit::readFile( path ), expected );

    StreamFile file;
    ASSERT_TRUE( file.open( path, "rb" ) );
    // The byte order belongs to the stream object and is not stored in the file, so the reader has
    // to set it again.
    file.setbigendian( true );
    int i = 0;
    std::string text;
    short s = 0;
    norvane::Point point;
    std::vector<uint8_t> items;
    file >> i >> text >> s >> point >> items;
    EXPECT_EQ( i, 0x01020304 );
    EXPECT_EQ( text, "hero" );
    EXPECT_EQ( s, -2 );
    EXPECT_EQ( point, norvane::Point( 3, 4 ) );
    EXPECT_EQ( items, ( std::vector<uint8_t>{ 5, 6 } ) );
    EXPECT_EQ( file.getLE32(), 0x0A0B0C0Du );
    EXPECT_EQ( file.sizeg(), 0u );
    EXPECT_FALSE( file.fail() );
}

// Unlike StreamBuf, a file does not fill a short block with zeros: with 4 bytes left, asking for
// 10 returns nothing and sets the fail bit. A count of 0 takes the rest and is no error at the end
// of the file either.
TEST_F( StreamFileTest, ShortGetRawFailsAndGivesNothing )
{
    ASSERT_TRUE( kit::writeFile( path, { 1, 2, 3, 4, 5, 6 } ) );
    StreamFile file;
    ASSERT_TRUE( file.open( path, "rb" ) );
    file.skip( 2 );
    EXPECT_TRUE( file.getRaw( 10 ).empty() );
    EXPECT_TRUE( file.fail() );

    file.setfail( false );
    // Seeks back so that the next read does not depend on where the failed one left the position.
    file.seek( 2 );
    EXPECT_EQ( file.getRaw( 0 ), ( std::vector<uint8_t>{ 3, 4, 5, 6 } ) );
    EXPECT_TRUE( file.getRaw( 0 ).empty() );
    EXPECT_FALSE( file.fail() );
}

// A value that is not wholly there reads as 0, and its partial bytes are dropped: getBE32 on 1, 2,
// 3 gives 0, where StreamBuf gives 0x01020300. As the fail bit stays clear, a caller that must
// tell a stored 0 from the end has to compare sizeg first.
TEST_F( StreamFileTest, FixedSizeGettersGiveZeroAtTheEndWithoutFailing )
{
    ASSERT_TRUE( kit::writeFile( path, { 1, 2, 3 } ) );
    struct Case
    {
        const char * name;
        std::function<uint32_t( StreamFile & )> read;
    };
    const std::vector<Case> cases = {
        { "get8",
          []( StreamFile & f ) {
              f.seek( 3 );
              return f.get8();
          } },
        { "getLE16",
          []( StreamFile & f ) {
              f.seek( 2 );
              return f.getLE16();
          } },
        { "getBE16",
          []( StreamFile & f ) {
              f.seek( 2 );
              return f.getBE16();
          } },
        { "getLE32", []( StreamFile & f ) { return f.getLE32(); } },
        { "getBE32", []( StreamFile & f ) { return f.getBE32(); } },
    };
    for ( const Case & c : cases ) {
        StreamFile file;
        ASSERT_TRUE( file.open( path, "rb" ) );
        EXPECT_EQ( c.read( file ), 0u ) << c.name;
        EXPECT_FALSE( file.fail() ) << c.name;
    }
}

TEST_F( StreamFileTest, HugeStringLengthFailsWithoutAllocating )
{
    // The length reads as 0xFFFFFFFF with two bytes behind it.
    ASSERT_TRUE( kit::writeFile( path, { 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b' } ) );
    StreamFile file;
    ASSERT_TRUE( file.open( path, "rb" ) );
    std::string text;
    file >> text;
    EXPECT_TRUE( text.empty() );
    EXPECT_TRUE( file.fail() );
}

TEST_F( StreamFileTest, HugeSequenceCountFails )
{
    // In little-endian order the count is 0x40000000, over a billion items, with 4 bytes left.
    ASSERT_TRUE( kit::writeFile( path, { 0, 0, 0, 0x40, 1, 2, 3, 4 } ) );
    StreamFile file;
    ASSERT_TRUE( file.open( path, "rb" ) );
    std::vector<int> items;
    file >> items;
    EXPECT_TRUE( items.empty() );
    EXPECT_TRUE( file.fail() );
}

TEST_F( StreamFileTest, SizeDoesNotMoveThePosition )
{
    ASSERT_TRUE( kit::writeFile( path, { 1, 2, 3, 4, 5 } ) );
    StreamFile file;
    // Before open there is no file to ask, and the size and position queries answer 0.
    EXPECT_EQ( file.tell(), 0u );
    EXPECT_EQ( file.size(), 0u );
    EXPECT_EQ( file.sizeg(), 0u );
    ASSERT_TRUE( file.open( path, "rb" ) );
    file.seek( 2 );
    EXPECT_EQ( file.size(), 5u );
    EXPECT_EQ( file.tell(), 2u );
    // A file has a single position for reading and writing, so tellp equals tell, and sizep equals
    // sizeg: 5 - 2 = 3.
    EXPECT_EQ( file.tellp(), 2u );
    EXPECT_EQ( file.sizeg(), 3u );
    EXPECT_EQ( file.sizep(), 3u );
    // Reads the byte at offset 2, which shows that the real position was unharmed and not just the
    // reported one.
    EXPECT_EQ( file.get8(), 3u );
}

TEST_F( StreamFileTest, ToStreamBufAndToStringTakeTheNextBytes )
{
    ASSERT_TRUE( kit::writeFile( path, { 'a', 'b', 0, 'c', 1, 2, 3 } ) );
    StreamFile file;
    ASSERT_TRUE( file.open( path, "rb" ) );
    EXPECT_EQ( file.toString( 4 ), "ab" );
    // Takes the 3 bytes after the four used by toString. The new buffer counts from its own start,
    // and the file is left at its end, so the last toString is empty.
    StreamBuf rest = file.toStreamBuf();
    EXPECT_EQ( rest.size(), 3u );
    EXPECT_EQ( rest.tellg(), 0u );
    EXPECT_FALSE( rest.bigendian() );
    EXPECT_EQ( rest.getLE16(), 0x0201u );
    EXPECT_EQ( file.toString(), "" );
}

TEST_F( StreamFileTest, OpenFailureWritesOneErrorLineNamingThePathAndTheReason )
{
    const std::string missing = dir.file( "missing/none.bin" );
    StreamFile file;
    testing::internal::CaptureStderr();
    EXPECT_FALSE( file.open( missing, "rb" ) );
    const std::string line = testing::internal::GetCapturedStderr();
    // Searches instead of comparing the whole line, so text before the tag is allowed. The reason
    // is the system's own message for a missing path.
    EXPECT_NE( line.find( "[ERROR]\topen:  " + missing + ": No such file or directory\n" ), std::string::npos ) << line;
    EXPECT_EQ( std::count( line.begin(), line.end(), '\n' ), 1 ) << line;
    // From here on the stream has no open file. Reads give zero or nothing, a write has no effect
    // that is checked, and close still reports success.
    EXPECT_EQ( file.get8(), 0u );
    EXPECT_TRUE( file.getRaw( 4 ).empty() );
    file.put8( 1 );
    EXPECT_TRUE( file.close() );
}

TEST_F( StreamFileTest, WriteErrorsAreReportedByCloseAndTheFailBit )
{
    StreamFile file;
    // On Linux this device can be opened for writing, but writes to it fail as on a full disk.
    ASSERT_TRUE( file.open( "/dev/full", "wb" ) );
    const std::vector<char> bytes( 64 * 1024, 'x' );
    file.putRaw( bytes.data(), bytes.size() );
    file << 1;
    // Written bytes may wait in a buffer, so an error can surface as late as the close. Its result
    // and the fail bit are therefore checked only after it.
    EXPECT_FALSE( file.close() );
    EXPECT_TRUE( file.fail() );
}

TEST_F( StreamFileTest, AppendAddsAtTheEnd )
{
    ASSERT_TRUE( kit::writeFile( path, { 1, 2 } ) );
    StreamFile file;
    ASSERT_TRUE( file.open( path, "ab" ) );
    file.put8( 3 );
    EXPECT_TRUE( file.close() );
    EXPECT_EQ( kit::readFile( path ), ( std::vector<uint8_t>{ 1, 2, 3 } ) );
}
