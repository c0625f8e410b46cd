/*
 * Checks SmkDecoder, which turns the bytes of an SMK file into 8-bit pictures, palettes and
 * samples, and SMKVideoSequence, which opens a file by path, copies its pictures into an image and
 * returns its sound as WAV files. The input is spelled out byte by byte, assembled from
 * hand-written block codes, or encoded by kit::makeSmk; one test holds that encoder to the
 * spelled-out bytes, so the round trips rest on more than two sides agreeing. Damage tests alter
 * offsets of a good file. A decoder is opened, has its tracks switched on, then runs first() and
 * next() until End.
 */
#include "smk_decoder.h"
#include "smk_video.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_files.h"
#include "kit_smk.h"

using norvane::SmkDecoder;
using FrameResult = norvane::SmkDecoder::FrameResult;

namespace {
    // Lowest byte first: 804 is 0x0324 and goes out as 24 03 00 00. The cast drops the higher bits
    // left over after each shift.
    void appendLE32( std::vector<uint8_t> & out, const uint32_t value )
    {
        for ( int i = 0; i < 4; ++i ) {
            out.push_back( static_cast<uint8_t>( value >> ( 8 * i ) ) );
        }
    }

    // Overwrites four bytes in place, so the file keeps its size and later offsets stay valid.
    // There is no bounds check: offset + 3 must lie inside the vector.
    void setLE32( std::vector<uint8_t> & bytes, const size_t offset, const uint32_t value )
    {
        for ( int i = 0; i < 4; ++i ) {
            bytes[offset + i] = static_cast<uint8_t>( value >> ( 8 * i ) );
        }
    }

    uint32_t readLE32( const std::vector<uint8_t> & bytes, const size_t offset )
    {
        // The top byte is widened to unsigned before its shift. A plain uint8_t promotes to int,
        // and a value of 0x80 or more shifted by 24 would reach the sign bit; the lower three
        // bytes cannot.
        return bytes[offset] | ( bytes[offset + 1] << 8 ) | ( bytes[offset + 2] << 16 ) |
               ( static_cast<uint32_t>( bytes[offset + 3] ) << 24 );
    }

    // Copies the picture out, one byte per pixel and width * height bytes, so that it can still be
    // compared after the decoder has moved to another frame. The decoder must be open, since
    // frame() is null after a refused file.
    std::vector<uint8_t> picture( const SmkDecoder & decoder )
    {
        const uint8_t * frame = decoder.frame();
        return { frame, frame + static_cast<size_t>( decoder.width() ) * decoder.height() };
    }

    // Copies the samples the current frame holds for the track. A track that is switched off or
    // has no record in this frame has size 0.
    std::vector<uint8_t> audioOf( const SmkDecoder & decoder, const int track )
    {
        const uint8_t * data = decoder.audioData( track );
        return { data, data + decoder.audioSize( track ) };
    }

    // Opens the bytes and collects the picture of every frame; fails the test when a frame does not decode.
    std::vector<std::vector<uint8_t>> decodeAll( const std::vector<uint8_t> & file )
    {
        SmkDecoder decoder;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function has one to return. After a refused file first() gives End at once, so the loop
        // does not run and the caller compares against an empty list.
        EXPECT_TRUE( decoder.openMemory( file ) );
        std::vector<std::vector<uint8_t>> frames;
        for ( FrameResult result = decoder.first(); result != FrameResult::End; result = decoder.next() ) {
            // A damaged frame is reported here, yet its picture is still collected, so the indices
            // of the list keep matching the frame numbers.
            EXPECT_EQ( result, FrameResult::Decoded );
            frames.push_back( picture( decoder ) );
        }
        return frames;
    }

    // Pixels that change from pixel to pixel and from frame to frame, so that any misplaced row or column shows.
    std::vector<uint8_t> patternPixels( const uint32_t width, const uint32_t height, const uint32_t seed )
    {
        std::vector<uint8_t> pixels( static_cast<size_t>( width ) * height );
        for ( uint32_t y = 0; y < height; ++y ) {
            for ( uint32_t x = 0; x < width; ++x ) {
                // The steps of 1, 3 and 7 make a slip show in the values: one column off changes a
                // pixel by 1, one row off by 3, one frame off by 7, all modulo 256.
                pixels[y * width + x] = static_cast<uint8_t>( x + 3 * y + 7 * seed );
            }
        }
        return pixels;
    }

    // Pixels from a small generator: nearly every pair of neighbours differs, so the full-block tree grows deep.
    std::vector<uint8_t> noisePixels( const size_t count, uint32_t seed )
    {
        std::vector<uint8_t> pixels( count );
        for ( uint8_t & pixel : pixels ) {
            // The multiplication wraps modulo 2^32 by the rules of unsigned arithmetic, so a seed
            // gives the same pixels on each platform. The byte is taken from bits 16-23 because
            // the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245 + 12345;
            pixel = static_cast<uint8_t>( seed >> 16 );
        }
        return pixels;
    }

    std::vector<uint8_t> solidPixels( const uint32_t width, const uint32_t height, const uint8_t colour )
    {
        return std::vector<uint8_t>( static_cast<size_t>( width ) * height, colour );
    }

    // The trees of a file whose block data a test writes by hand.
    struct HandTrees
    {
        kit::SmkTree map;
        kit::SmkTree colours;
        kit::SmkTree full;
        kit::SmkTree type;
    };

    // The leaves of each tree. The default is the single value 0, so a test names only the trees
    // its blocks read; the others are still written, because the file holds four trees in any
    // case.
    struct HandTreeValues
    {
        std::vector<uint16_t> map{ 0 };
        std::vector<uint16_t> colours{ 0 };
        std::vector<uint16_t> full{ 0 };
        std::vector<uint16_t> type{ 0 };
    };

    using FrameBits = std::function<void( kit::SmkBitWriter &, const HandTrees & )>;

    // Builds a file from hand-written block codes instead of pixels, so that a test decides the
    // exact order of codes in the stream. It makes one frame per entry of frames, without a
    // palette or sound. With two entries, layout.frames is 2 and the two chunks follow in the same
    // order.
    std::vector<uint8_t> handMadeVideo( const std::string & signature, const uint32_t width, const uint32_t height,
                                        const HandTreeValues & values, const std::vector<FrameBits> & frames )
    {
        kit::SmkLayout layout;
        layout.signature = signature;
        layout.width = width;
        layout.height = height;
        layout.frames = static_cast<uint32_t>( frames.size() );

        // The trees come before the frames, because the code of a value is known only once its
        // tree is written. The four share one bit writer and so follow each other without a gap,
        // in the order map, colours, full, type; treeSizes must list them in that same order.
        kit::SmkBitWriter treeBits;
        HandTrees trees;
        trees.map = kit::writeSmkBigTree( treeBits, values.map );
        trees.colours = kit::writeSmkBigTree( treeBits, values.colours );
        trees.full = kit::writeSmkBigTree( treeBits, values.full );
        trees.type = kit::writeSmkBigTree( treeBits, values.type );
        layout.trees = treeBits.bytes();
        layout.treeSizes = { trees.map.allocationSize, trees.colours.allocationSize, trees.full.allocationSize, trees.type.allocationSize };

        for ( const FrameBits & frame : frames ) {
            // A fresh writer per frame: block data starts on a byte of its own and does not
            // continue the bits of the frame before.
            kit::SmkBitWriter bits;
            frame( bits, trees );
            kit::SmkChunk chunk;
            chunk.bytes = bits.bytes();
            chunk.bytes.push_back( 0 );
            // True for the first chunk only, since the list is still empty when it is built.
            chunk.key = layout.chunks.empty();
            layout.chunks.push_back( chunk );
        }
        return kit::assembleSmk( layout );
    }

    // Type values: kind in bits 0-1, run code in bits 2-7, colour of a solid block in bits 8-15.
    constexpr uint16_t blockType( const uint16_t kind, const uint16_t runCode, const uint16_t colour = 0 )
    {
        return static_cast<uint16_t>( kind | ( runCode << 2 ) | ( colour << 8 ) );
    }

    // The four kinds fill the two low bits of a type value: two colours chosen by a bit map,
    // sixteen separate pixels, a block kept from the frame before, and a block of one colour.
    constexpr uint16_t monoBlock = 0;
    constexpr uint16_t fullBlock = 1;
    constexpr uint16_t voidBlock = 2;
    constexpr uint16_t solidBlock = 3;

    // The example file of the format's description: 16 x 16, two frames, one 8000 Hz track of 800 silent bytes
    // per frame; frame 0 paints every block white, frame 1 keeps them.
    std::vector<uint8_t> referenceExample()
    {
        std::vector<uint8_t> file = { 'S', 'M', 'K', '2' };
        // The header after the signature, from offset 4: width, height, frame count, 100 ms per
        // frame, flags, seven per-frame sound maxima, 40 bytes of trees, the four tree
        // allocations, seven track formats and a reserved word. The frame sizes start at offset
        // 104; bit 0 of 820 | 1 is a flag and not part of the size.
        for ( const uint32_t value : { 16u, 16u, 2u,  100u,        0u, 800u, 0u, 0u, 0u, 0u, 0u, 0u,        40u, 16u,
                                       16u, 16u, 24u, 0x40001F40u, 0u, 0u,   0u, 0u, 0u, 0u, 0u, 820u | 1u, 808u } ) {
            appendLE32( file, value );
        }
        // One byte per frame says what its chunk starts with: bit 0 a palette record, bit 1 a
        // record of track 0. Frame 0 has both (3), frame 1 only the sound (2).
        file.insert( file.end(), { 0x03, 0x02 } );
        // The 40 bytes of packed trees, as many as the header word at offset 52 announces.
        file.insert( file.end(), { 0x03, 0x10, 0x80, 0xff, 0x7f, 0xff, 0xff, 0xfe, 0x7f, 0x06, 0x20, 0x00, 0xff, 0xff,
                                   0xfe, 0xff, 0xfd, 0xff, 0x0c, 0x40, 0x00, 0xfe, 0xff, 0xfd, 0xff, 0xfb, 0xff, 0x39,
                                   0x1f, 0x3f, 0x06, 0x20, 0xc0, 0xff, 0xbf, 0xff, 0x7f, 0xff, 0x7f, 0x18 } );
        // The palette record of frame 0. Its length byte counts units of four bytes, so 3 means 12
        // bytes with the padding. Two colours are set, 0xFF skips 128 and 0xFD skips 126, which
        // makes 256.
        file.insert( file.end(), { 0x03, 0x00, 0x00, 0x00, 0x3F, 0x3F, 0x3F, 0xFF, 0xFD, 0x00, 0x00, 0x00 } );
        // A sound record counts its own length field: 4 + 800 = 804. Frame 0 is then 12 + 804 + 4
        // bytes of block data = 820, and frame 1 is 804 + 4 = 808, the two sizes in the header's
        // table.
        appendLE32( file, 804 );
        file.insert( file.end(), 800, 0x80 );
        appendLE32( file, 1 );
        appendLE32( file, 804 );
        file.insert( file.end(), 800, 0x80 );
        appendLE32( file, 0 );
        return file;
    }

    // The same video in the terms of the kit. Frame 1 is given no pixels, which the encoder takes
    // as keeping the picture of frame 0; the operations leave out the length byte and the padding,
    // which the kit adds.
    kit::SmkVideo referenceExampleVideo()
    {
        kit::SmkVideo video;
        video.width = 16;
        video.height = 16;
        video.tracks[0].sampleRate = 8000;
        video.frames.resize( 2 );
        video.frames[0].paletteOps = { 0x00, 0x00, 0x00, 0x3F, 0x3F, 0x3F, 0xFF, 0xFD };
        video.frames[0].pixels = solidPixels( 16, 16, 1 );
        for ( kit::SmkFrame & frame : video.frames ) {
            frame.audio[0].assign( 800, 0x80 );
        }
        return video;
    }

    // Holds back what is written to stderr while it lives, for tests that expect error lines.
    // GoogleTest allows one stderr capture at a time, so two of these must not overlap; in the
    // loops below each one ends with its pass before the next begins.
    class StderrCapture
    {
    public:
        StderrCapture() { testing::internal::CaptureStderr(); }
        // Ends the capture when no one took the text. Otherwise stderr would stay redirected after
        // the test, and the next capture would abort the run.
        ~StderrCapture()
        {
            if ( !_taken ) {
                testing::internal::GetCapturedStderr();
            }
        }
        // Ends the capture and returns the text, so it may be called once per object. The flag
        // keeps the destructor from ending the capture a second time.
        std::string take()
        {
            _taken = true;
            return testing::internal::GetCapturedStderr();
        }

    private:
        bool _taken{ false };
    };
} // namespace

// Ties the kit to bytes that it did not produce. The other tests use it as their encoder, and a
// mistake shared by encoder and decoder would cancel out there; when this test fails, look here
// before trusting their results.
TEST( SmkKit, WritesTheFormatsReferenceExampleByteForByte )
{
    EXPECT_EQ( kit::makeSmk( referenceExampleVideo() ), referenceExample() );
}

TEST( SmkDecoder, DecodesTheReferenceExample )
{
    SmkDecoder decoder;
    ASSERT_TRUE( decoder.openMemory( referenceExample() ) );
    EXPECT_EQ( decoder.width(), 16 );
    EXPECT_EQ( decoder.height(), 16 );
    EXPECT_EQ( decoder.frameCount(), 2u );
    // The header's frame rate of 100 means milliseconds, hence 100 * 1000 microseconds.
    EXPECT_DOUBLE_EQ( decoder.microsecondsPerFrame(), 100000.0 );
    // One bit per track: bit 0 alone is set, so the value 1 means track 0 and not a count.
    EXPECT_EQ( decoder.audioTrackMask(), 1 );
    const SmkDecoder::AudioTrackInfo info = decoder.audioTrackInfo( 0 );
    EXPECT_EQ( info.sampleRate, 8000u );
    EXPECT_EQ( info.channels, 1 );
    EXPECT_EQ( info.bitsPerSample, 8 );
    EXPECT_FALSE( info.compressed );

    // Must come before first(): a track that is off while a frame is decoded gives no samples for
    // that frame.
    decoder.enableAudio( 0, true );
    ASSERT_EQ( decoder.first(), FrameResult::Decoded );
    EXPECT_EQ( picture( decoder ), solidPixels( 16, 16, 1 ) );
    EXPECT_EQ( audioOf( decoder, 0 ), std::vector<uint8_t>( 800, 0x80 ) );
    std::array<uint8_t, 768> palette{};
    // Colour 1, at bytes 3 to 5, is stored as 0x3F in six bits and stretches to 255. The colours
    // the record skips stay black.
    palette[3] = palette[4] = palette[5] = 255;
    EXPECT_EQ( decoder.palette(), palette );

    ASSERT_EQ( decoder.next(), FrameResult::Decoded );
    EXPECT_EQ( decoder.currentFrame(), 1u );
    EXPECT_EQ( picture( decoder ), solidPixels( 16, 16, 1 ) );
    // Frame 1 has no palette record, so the palette of frame 0 stays in force.
    EXPECT_EQ( decoder.palette(), palette );
    EXPECT_EQ( decoder.next(), FrameResult::End );
    // Running into the end does not move the position: the last frame remains the current one.
    EXPECT_EQ( decoder.currentFrame(), 1u );
}

TEST( SmkDecoder, MonoBlockTakesColoursBeforeItsBitMap )
{
    // Colours 0x0905: low byte 5 where a bit of the map is clear, high byte 9 where it is set; bit 0 is the top-left.
    HandTreeValues values;
    // The colour and map trees each get a second leaf that the block does not use. The decoder
    // must then follow the written code to the right leaf, and cannot come out right by taking the
    // first one it finds.
    values.type = { blockType( monoBlock, 0 ) };
    values.colours = { 0x0905, 0x0A0B };
    values.map = { 0x000F, 0x8423 };
    const std::vector<uint8_t> file = handMadeVideo( "SMK2", 4, 4, values, { []( kit::SmkBitWriter & bits, const HandTrees & trees ) {
                                                         trees.type.write( bits, blockType( monoBlock, 0 ) );
                                                         trees.colours.write( bits, 0x0905 );
                                                         // Row by row from the lowest four bits: 3 gives 9 9
                                                         // 5 5, 2 gives 5 9 5 5, 4 gives 5 5 9 5 and 8 gives
                                                         // 5 5 5 9. No two rows are alike, so a mirrored or
                                                         // turned map would show.
                                                         trees.map.write( bits, 0x8423 );
                                                     } } );

    const std::vector<uint8_t> expected = { 9, 9, 5, 5, 5, 9, 5, 5, 5, 5, 9, 5, 5, 5, 5, 9 };
    EXPECT_EQ( decodeAll( file ), std::vector<std::vector<uint8_t>>{ expected } );
}

// A full block takes eight values of two pixels each, two per row. The first value of a row fills
// columns 2 and 3, the second columns 0 and 1, and within a value the low byte is the left pixel.
TEST( SmkDecoder, FullBlockRowsComeRightHalfFirst )
{
    HandTreeValues values;
    values.type = { blockType( fullBlock, 0 ) };
    values.full = { 0x0201, 0x0403, 0x1211, 0x1413, 0x2221, 0x2423, 0x3231, 0x3433 };
    const std::vector<uint8_t> file = handMadeVideo( "SMK2", 4, 4, values, { []( kit::SmkBitWriter & bits, const HandTrees & trees ) {
                                                         trees.type.write( bits, blockType( fullBlock, 0 ) );
                                                         for ( const uint16_t row : { 0x00, 0x10, 0x20, 0x30 } ) {
                                                             // Multiplying by 0x101 adds the row's offset to both
                                                             // bytes at once: for row 0x10, 0x0403 + 0x1010 =
                                                             // 0x1413, which is pixels 0x13 and 0x14.
                                                             trees.full.write( bits, static_cast<uint16_t>( 0x0403 + row * 0x101 ) );
                                                             trees.full.write( bits, static_cast<uint16_t>( 0x0201 + row * 0x101 ) );
                                                         }
                                                     } } );

    const std::vector<uint8_t> expected = { 1, 2, 3, 4, 0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x31, 0x32, 0x33, 0x34 };
    EXPECT_EQ( decodeAll( file ), std::vector<std::vector<uint8_t>>{ expected } );
}

TEST( SmkDecoder, LaterVariantFullBlocksHaveDoubledAndHalvedLayouts )
{
    // Three blocks side by side, each one type code with its own layout bits: "1" doubled pixels, "01" doubled
    // rows, "00" the plain layout.
    HandTreeValues values;
    // One type value serves all three blocks; what tells them apart are the extra bits after each
    // type code, which the SMK4 signature brings in. The same type code in an SMK2 file is
    // followed directly by pixel values.
    values.type = { blockType( fullBlock, 0 ) };
    values.full = { 0x0201, 0x0403, 0x0605, 0x0807, 0x1211, 0x1413, 0x2221, 0x2423, 0x3231, 0x3433 };
    const std::vector<uint8_t> file = handMadeVideo( "SMK4", 12, 4, values, { []( kit::SmkBitWriter & bits, const HandTrees & trees ) {
                                                         const uint16_t type = blockType( fullBlock, 0 );
                                                         trees.type.write( bits, type );
                                                         // Doubled pixels need two values for a whole block.
                                                         // 0x0201 becomes 1 1 2 2 on the two upper rows and
                                                         // 0x0403 becomes 3 3 4 4 on the two lower ones, with
                                                         // no right-half-first order here.
                                                         bits.put( 1, 1 );
                                                         trees.full.write( bits, 0x0201 );
                                                         trees.full.write( bits, 0x0403 );

                                                         trees.type.write( bits, type );
                                                         // Doubled rows need four values, again the right
                                                         // half first: 0x0403 and then 0x0201 give 1 2 3 4,
                                                         // which is drawn on two rows.
                                                         bits.put( 0, 1 );
                                                         bits.put( 1, 1 );
                                                         trees.full.write( bits, 0x0403 );
                                                         trees.full.write( bits, 0x0201 );
                                                         trees.full.write( bits, 0x0807 );
                                                         trees.full.write( bits, 0x0605 );

                                                         trees.type.write( bits, type );
                                                         // Both layout bits are clear, so eight values
                                                         // follow, just as in the earlier variant.
                                                         bits.put( 0, 2 );
                                                         for ( const uint16_t row : { 0x00, 0x10, 0x20, 0x30 } ) {
                                                             trees.full.write( bits, static_cast<uint16_t>( 0x0403 + row * 0x101 ) );
                                                             trees.full.write( bits, static_cast<uint16_t>( 0x0201 + row * 0x101 ) );
                                                         }
                                                     } } );

    const std::vector<uint8_t> expected = {
        1, 1, 2, 2, /**/ 1, 2, 3, 4, /**/ 0x01, 0x02, 0x03, 0x04, //
        1, 1, 2, 2, /**/ 1, 2, 3, 4, /**/ 0x11, 0x12, 0x13, 0x14, //
        3, 3, 4, 4, /**/ 5, 6, 7, 8, /**/ 0x21, 0x22, 0x23, 0x24, //
        3, 3, 4, 4, /**/ 5, 6, 7, 8, /**/ 0x31, 0x32, 0x33, 0x34,
    };
    EXPECT_EQ( decodeAll( file ), std::vector<std::vector<uint8_t>>{ expected } );
}

TEST( SmkDecoder, SolidAndVoidRunsCrossBlockRowsAndStopAtTheLastBlock )
{
    // 8 x 8 is four blocks. Frame 0: one solid run of 2048 blocks, cut at the fourth. Frame 1: keep, paint 9, keep 2.
    HandTreeValues values;
    // Each distinct type value needs a leaf of its own, because kind, run code and colour are
    // packed into one value: the solid blocks of colour 7 and colour 9 are two leaves.
    values.type = { blockType( solidBlock, 63, 7 ), blockType( voidBlock, 0 ), blockType( solidBlock, 0, 9 ), blockType( voidBlock, 1 ) };
    const std::vector<uint8_t> file = handMadeVideo(
        "SMK2", 8, 8, values,
        { []( kit::SmkBitWriter & bits, const HandTrees & trees ) { trees.type.write( bits, blockType( solidBlock, 63, 7 ) ); },
          []( kit::SmkBitWriter & bits, const HandTrees & trees ) {
              trees.type.write( bits, blockType( voidBlock, 0 ) );
              trees.type.write( bits, blockType( solidBlock, 0, 9 ) );
              trees.type.write( bits, blockType( voidBlock, 1 ) );
          } } );

    std::vector<uint8_t> second = solidPixels( 8, 8, 7 );
    // Blocks are counted left to right, then down. Block 1 is the upper right one, so colour 9
    // covers columns 4 to 7 of rows 0 to 3, and the other three blocks keep the 7 of frame 0.
    for ( int row = 0; row < 4; ++row ) {
        std::memset( second.data() + row * 8 + 4, 9, 4 );
    }
    EXPECT_EQ( decodeAll( file ), ( std::vector<std::vector<uint8_t>>{ solidPixels( 8, 8, 7 ), second } ) );
}

TEST( SmkDecoder, EscapeLeavesRepeatRecentValuesOfTheSameFrame )
{
    // The type tree's leaves 0xFFFF and 0xFFFE are its first two escapes: the last distinct value the tree returned
    // and the one before. The memory starts at 0 in every frame, and type 0 is a two-colour block of colour 0.
    kit::SmkLayout layout;
    // 16 x 4 pixels are four blocks side by side, one for each code of a sequence. No
    // handMadeVideo() here, because the type tree needs escape values of its own.
    layout.width = 16;
    layout.height = 4;
    layout.frames = 2;
    const uint16_t first = blockType( solidBlock, 0, 4 );
    const uint16_t second = blockType( solidBlock, 0, 6 );
    kit::SmkBitWriter treeBits;
    std::array<kit::SmkTree, 4> trees;
    for ( size_t i = 0; i < 3; ++i ) {
        // The first three trees hold only 0. A type value of 0 therefore draws a two-colour block
        // whose two colours are both 0, which is what the first escape of the second frame leads
        // to.
        trees[i] = kit::writeSmkBigTree( treeBits, { 0 } );
    }
    // The second list names the three escape values. Only the first two are leaves of this tree;
    // 0xFFFD is named but not reachable by a code.
    trees[3] = kit::writeSmkBigTree( treeBits, { first, second, 0xFFFF, 0xFFFE }, { 0xFFFF, 0xFFFE, 0xFFFD } );
    layout.trees = treeBits.bytes();
    for ( size_t i = 0; i < 4; ++i ) {
        layout.treeSizes[i] = trees[i].allocationSize;
    }
    // Frame 0: 4, the last value again (4), 6, the last again (6). Frame 1: the memory is back at
    // 0, so the first escape gives colour 0; then 4 and 6, and the second escape reaches behind
    // the 6 to the 4. The repeat in frame 0 does not count as a new distinct value.
    for ( const std::vector<uint16_t> & sequence :
          { std::vector<uint16_t>{ first, 0xFFFF, second, 0xFFFF }, std::vector<uint16_t>{ 0xFFFF, first, second, 0xFFFE } } ) {
        kit::SmkBitWriter bits;
        for ( const uint16_t leaf : sequence ) {
            trees[3].write( bits, leaf );
        }
        layout.chunks.push_back( { bits.bytes(), 0, layout.chunks.empty() } );
    }

    // Expands one colour per block to pixels: four pixels of each colour per row, and the row four
    // times.
    const auto blocks = []( const std::vector<uint8_t> & colours ) {
        std::vector<uint8_t> pixels;
        for ( int row = 0; row < 4; ++row ) {
            for ( const uint8_t colour : colours ) {
                pixels.insert( pixels.end(), 4, colour );
            }
        }
        return pixels;
    };
    EXPECT_EQ( decodeAll( kit::assembleSmk( layout ) ),
               ( std::vector<std::vector<uint8_t>>{ blocks( { 4, 4, 6, 6 } ), blocks( { 0, 4, 6, 4 } ) } ) );
}

TEST( SmkDecoder, RoundTripsEveryBlockKindThroughTheKit )
{
    // Noise gives full blocks and a full-block tree deeper than the decoder's lookup table; the rest gives
    // two-colour, one-colour and kept blocks, and in the later variant the doubled layouts.
    const uint32_t width = 128;
    const uint32_t height = 64;
    std::vector<uint8_t> shapes = solidPixels( width, height, 3 );
    // Four vertical bands of 32 columns: two colours mixed in each block, squares of 2 x 2 equal
    // pixels for the doubled layout, equal pairs of rows for the doubled-rows layout, and a last
    // band that stays at colour 3 for solid blocks.
    for ( uint32_t y = 0; y < height; ++y ) {
        for ( uint32_t x = 0; x < width; ++x ) {
            uint8_t & pixel = shapes[y * width + x];
            if ( x < 32 ) {
                pixel = ( x + y ) % 3 == 0 ? 200 : 17;
            }
            else if ( x < 64 ) {
                pixel = static_cast<uint8_t>( ( x / 2 ) * 5 + ( y / 2 ) * 11 );
            }
            else if ( x < 96 ) {
                pixel = static_cast<uint8_t>( x * 3 + ( y / 2 ) * 7 );
            }
        }
    }
    std::vector<uint8_t> partly = shapes;
    // Repaints the top four rows, which is exactly one row of blocks. The rest equals the frame
    // before, so the encoder can keep it.
    std::memset( partly.data(), 250, width * 4 );

    for ( const bool fullBlockModes : { false, true } ) {
        kit::SmkVideo video;
        video.fullBlockModes = fullBlockModes;
        video.width = width;
        video.height = height;
        // Frame 2 is left without pixels on purpose; the decoder must then show frame 1 again,
        // hence shapes twice in the expected list.
        video.frames.resize( 4 );
        video.frames[0].palette = kit::smkTestPalette();
        video.frames[0].pixels = noisePixels( width * height, 1 );
        video.frames[1].pixels = shapes;
        video.frames[3].pixels = partly;

        const std::vector<std::vector<uint8_t>> expected = { video.frames[0].pixels, shapes, shapes, partly };
        EXPECT_EQ( decodeAll( kit::makeSmk( video ) ), expected ) << "later variant: " << fullBlockModes;
    }
}

TEST( SmkDecoder, PaletteRecordsChangeOnlyWhatTheyName )
{
    // Frame 0 sets every colour; frame 1 changes two; frame 2 sets colour 0, then copies from the palette as it was
    // before the record: colour 1 gets the old colour 0, colours 2 .. 5 the old colours 10 .. 13.
    kit::SmkVideo video;
    video.width = 4;
    video.height = 4;
    video.frames.resize( 3 );
    video.frames[0].palette = kit::smkTestPalette();
    video.frames[1].palette = kit::smkTestPalette();
    video.frames[1].palette[5 * 3] = 63;
    // Byte 200 * 3 + 2 is the third component of colour 200, and the 5 * 3 above is the first
    // component of colour 5. Both values are six-bit ones and come out as 255 and 130.
    video.frames[1].palette[200 * 3 + 2] = 32;
    // Three plain bytes set a colour. 0x40 copies one colour and 0x43 copies four, each followed
    // by the index to copy from; bytes with bit 7 set skip. 1 + 1 + 4 + 128 + 122 = 256, and a
    // record has to cover exactly that many.
    video.frames[2].paletteOps = { 0x01, 0x02, 0x03, 0x40, 0x00, 0x43, 0x0A, 0x80 | 127, 0x80 | 121 };

    SmkDecoder decoder;
    ASSERT_TRUE( decoder.openMemory( kit::makeSmk( video ) ) );
    // Six bits to eight: shift up by two and fill the low bits with the two highest, so 0 stays 0
    // and 63 becomes 252 | 3 = 255.
    const auto expand = []( const uint8_t value ) { return static_cast<uint8_t>( ( value << 2 ) | ( value >> 4 ) ); };
    std::array<uint8_t, 768> expected{};
    for ( size_t i = 0; i < 768; ++i ) {
        expected[i] = expand( kit::smkTestPalette()[i] );
    }

    ASSERT_EQ( decoder.first(), FrameResult::Decoded );
    EXPECT_EQ( decoder.palette(), expected );

    ASSERT_EQ( decoder.next(), FrameResult::Decoded );
    expected[5 * 3] = 255;
    expected[200 * 3 + 2] = 130;
    EXPECT_EQ( decoder.palette(), expected );

    ASSERT_EQ( decoder.next(), FrameResult::Decoded );
    std::array<uint8_t, 768> copied = expected;
    copied[0] = 4;
    copied[1] = 8;
    copied[2] = 12;
    // Both copies read from expected, the palette before the record, and not from copied. Colour 1
    // thus gets the old colour 0 and not the 4, 8, 12 just stored there. Bytes 30 to 41 are
    // colours 10 to 13.
    std::copy( expected.begin(), expected.begin() + 3, copied.begin() + 3 );
    std::copy( expected.begin() + 30, expected.begin() + 42, copied.begin() + 6 );
    EXPECT_EQ( decoder.palette(), copied );
}

TEST( SmkDecoder, ColourComponentsStretchFromSixToEightBits )
{
    struct Case
    {
        uint8_t stored;
        uint8_t expanded;
    };
    // 15 and 16 lie on either side of the first carry into the low bits: 15 gives 60 | 0, while 16
    // gives 64 | 1 = 65. A plain multiplication by four would pass the first three cases and stop
    // at 16.
    const Case cases[] = { { 0, 0 }, { 1, 4 }, { 15, 60 }, { 16, 65 }, { 32, 130 }, { 62, 251 }, { 63, 255 } };
    for ( const Case & c : cases ) {
        kit::SmkVideo video;
        video.width = 4;
        video.height = 4;
        video.frames.resize( 1 );
        // One colour set, then skips of 128 and 127, which fill up the 256.
        video.frames[0].paletteOps = { c.stored, 0, 0, 0x80 | 127, 0x80 | 126 };
        SmkDecoder decoder;
        ASSERT_TRUE( decoder.openMemory( kit::makeSmk( video ) ) );
        ASSERT_EQ( decoder.first(), FrameResult::Decoded );
        EXPECT_EQ( decoder.palette()[0], c.expanded ) << int{ c.stored };
    }
}

TEST( SmkDecoder, RingFrameIsCountedOutAndNeverPlayed )
{
    kit::SmkVideo video;
    video.width = 16;
    video.height = 8;
    video.ringFrame = true;
    video.frames.resize( 3 );
    for ( uint32_t i = 0; i < 3; ++i ) {
        video.frames[i].pixels = patternPixels( 16, 8, i );
    }

    const std::vector<uint8_t> file = kit::makeSmk( video );
    // Bit 0 of the flags at offset 0x14 announces the ring frame. Checking it first makes sure
    // that the file really has one, since the counts below would also hold for a file without it.
    EXPECT_EQ( readLE32( file, 0x14 ) & 1, 1u );
    SmkDecoder decoder;
    ASSERT_TRUE( decoder.openMemory( file ) );
    EXPECT_EQ( decoder.frameCount(), 3u );
    EXPECT_EQ( decodeAll( file ),
               ( std::vector<std::vector<uint8_t>>{ video.frames[0].pixels, video.frames[1].pixels, video.frames[2].pixels } ) );
}

TEST( SmkDecoder, AudioTracksDecodeRawAndCompressedSamples )
{
    struct Case
    {
        int channels;
        int bits;
        bool compressed;
    };
    // Channels, bits and compression are varied together because a compressed record is read
    // differently for each combination; the two raw cases cover the smallest and the largest
    // sample size.
    const Case cases[] = { { 1, 8, false }, { 2, 16, false }, { 1, 8, true }, { 2, 8, true }, { 1, 16, true }, { 2, 16, true } };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.channels ) + " channels, " + std::to_string( c.bits ) + " bits, compressed " +
                      std::to_string( c.compressed ) );
        kit::SmkVideo video;
        video.width = 4;
        video.height = 4;
        video.tracks[3] = { 22050, c.channels, c.bits, c.compressed };
        video.frames.resize( 3 );
        // Bytes of one sample across all channels: 1 for 8-bit mono, 4 for 16-bit stereo. The
        // sound of a frame has to be a multiple of this, so the sizes below are built from it.
        const size_t frameBytes = static_cast<size_t>( c.channels ) * c.bits / 8;
        video.frames[0].audio[3] = noisePixels( frameBytes * 300, 5 );
        // Equal bytes after noise: a run without any change goes through the same path as samples
        // that nearly all differ.
        video.frames[1].audio[3] = std::vector<uint8_t>( frameBytes * 2, 0x80 );
        // Frame 2 carries an empty record.

        SmkDecoder decoder;
        ASSERT_TRUE( decoder.openMemory( kit::makeSmk( video ) ) );
        EXPECT_EQ( decoder.audioTrackMask(), 1 << 3 );
        EXPECT_EQ( decoder.audioTrackInfo( 3 ).channels, c.channels );
        EXPECT_EQ( decoder.audioTrackInfo( 3 ).bitsPerSample, c.bits );
        EXPECT_EQ( decoder.audioTrackInfo( 3 ).compressed, c.compressed );

        ASSERT_EQ( decoder.first(), FrameResult::Decoded );
        // Switching a track on does not bring back sound of a frame already decoded. That is why
        // first() is called again below, which starts over at frame 0.
        EXPECT_EQ( decoder.audioSize( 3 ), 0u ) << "tracks start switched off";

        decoder.enableAudio( 3, true );
        ASSERT_EQ( decoder.first(), FrameResult::Decoded );
        EXPECT_EQ( audioOf( decoder, 3 ), video.frames[0].audio[3] );
        ASSERT_EQ( decoder.next(), FrameResult::Decoded );
        EXPECT_EQ( audioOf( decoder, 3 ), video.frames[1].audio[3] );
        ASSERT_EQ( decoder.next(), FrameResult::Decoded );
        // The empty record must clear the samples of frame 1, or a player would hear them twice.
        EXPECT_EQ( decoder.audioSize( 3 ), 0u );
    }
}

TEST( SmkDecoder, DamagedHeadersAndTablesAreRefused )
{
    kit::SmkVideo video;
    video.width = 16;
    video.height = 16;
    video.tracks[0] = { 11025, 1, 8, false };
    video.frames.resize( 2 );
    video.frames[0].pixels = patternPixels( 16, 16, 0 );
    video.frames[1].pixels = patternPixels( 16, 16, 1 );
    const std::vector<uint8_t> good = kit::makeSmk( video );

    struct Case
    {
        const char * name;
        std::function<void( std::vector<uint8_t> & )> damage;
    };
    // The offsets are those of the header: 4 width, 8 height, 12 frame count, 52 size of all
    // trees, 64 allocation of the third tree, 72 format of track 0 with its flags in the top byte,
    // and 0x68 the first frame size, so 0x68 + 4 is the second. The header alone takes 104 bytes,
    // so 100 cut it short. Huge values such as 0xFFFFFFF0 also catch sums that wrap around in 32
    // bits.
    const Case cases[] = {
        { "header cut short", []( std::vector<uint8_t> & b ) { b.resize( 100 ); } },
        { "unknown signature", []( std::vector<uint8_t> & b ) { b[3] = '3'; } },
        { "no width", []( std::vector<uint8_t> & b ) { setLE32( b, 4, 0 ); } },
        { "height beyond the limit", []( std::vector<uint8_t> & b ) { setLE32( b, 8, SmkDecoder::maxFrameSide + 1 ); } },
        { "no frames", []( std::vector<uint8_t> & b ) { setLE32( b, 12, 0 ); } },
        { "more frames than the tables hold", []( std::vector<uint8_t> & b ) { setLE32( b, 12, 0xFFFFFFFF ); } },
        { "trees past the end", []( std::vector<uint8_t> & b ) { setLE32( b, 52, 0xFFFFFFF0 ); } },
        { "trees cut short", []( std::vector<uint8_t> & b ) { setLE32( b, 52, 3 ); } },
        { "tree larger than its allocation", []( std::vector<uint8_t> & b ) { setLE32( b, 64, 8 ); } },
        { "frame past the end", []( std::vector<uint8_t> & b ) { setLE32( b, 0x68 + 4, 0xFFFFFFF0 ); } },
        { "audio codec the decoder lacks", []( std::vector<uint8_t> & b ) { b[72 + 3] |= 0x08; } },
    };

    for ( const Case & c : cases ) {
        // A new copy for each case, so that the damages do not add up.
        std::vector<uint8_t> bytes = good;
        c.damage( bytes );
        StderrCapture capture;
        SmkDecoder decoder;
        EXPECT_FALSE( decoder.openMemory( bytes ) ) << c.name;
        EXPECT_NE( capture.take().find( "SMK video refused" ), std::string::npos ) << c.name;
        // A refused file leaves the decoder in the state of one that was never opened: not open,
        // no picture, and stepping ends at once. SMKVideoSequence's empty video shows the same
        // from outside.
        EXPECT_FALSE( decoder.isOpen() );
        EXPECT_EQ( decoder.frame(), nullptr );
        EXPECT_EQ( decoder.first(), FrameResult::End );
    }
}

TEST( SmkDecoder, DamagedFramesStopWithAnErrorLine )
{
    // Frame 0: palette record of 8 bytes (colour 0, skips of 128 and 127), an audio record of 4 + 16 bytes, blocks.
    kit::SmkVideo video;
    video.width = 16;
    video.height = 16;
    video.tracks[0] = { 11025, 1, 8, false };
    video.frames.resize( 1 );
    video.frames[0].paletteOps = { 0x3F, 0x3F, 0x3F, 0xFF, 0xFE };
    video.frames[0].pixels = noisePixels( 16 * 16, 3 );
    video.frames[0].audio[0].assign( 16, 0x80 );
    const std::vector<uint8_t> good = kit::makeSmk( video );
    // The only chunk is the last thing in the file, so its start is the file size less the frame
    // size. The two low bits of the table entry are flags and are masked out first.
    const size_t chunk = good.size() - ( readLE32( good, 0x68 ) & ~3u );

    struct Case
    {
        const char * name;
        std::function<void( std::vector<uint8_t> & )> damage;
    };
    // Relative to the chunk: byte 0 is the palette length in units of four, bytes 1 to 3 set
    // colour 0, bytes 4 and 5 skip, and the sound record starts at 8. With 0xFD the second skip is
    // 126 and the sum 255; with 0xFF it is 128 and the sum 257. 0x41 copies two colours from index
    // 255, the second of which would be 256. A sound record of length 3 cannot hold its own 4-byte
    // length.
    const Case cases[] = {
        { "palette record of no length", [chunk]( std::vector<uint8_t> & b ) { b[chunk] = 0; } },
        { "palette record past its frame", [chunk]( std::vector<uint8_t> & b ) { b[chunk] = 255; } },
        { "palette short of 256 colours", [chunk]( std::vector<uint8_t> & b ) { b[chunk + 5] = 0xFD; } },
        { "palette past 256 colours", [chunk]( std::vector<uint8_t> & b ) { b[chunk + 5] = 0xFF; } },
        { "palette copy from beyond the palette",
          [chunk]( std::vector<uint8_t> & b ) {
              b[chunk + 4] = 0x41;
              b[chunk + 5] = 0xFF;
          } },
        { "audio record past its frame", [chunk]( std::vector<uint8_t> & b ) { setLE32( b, chunk + 8, 0x10000 ); } },
        { "audio record shorter than its length field", [chunk]( std::vector<uint8_t> & b ) { setLE32( b, chunk + 8, 3 ); } },
        { "block data cut short", []( std::vector<uint8_t> & b ) { setLE32( b, 0x68, ( readLE32( b, 0x68 ) & ~3u ) - 40 ); } },
    };

    for ( const Case & c : cases ) {
        std::vector<uint8_t> bytes = good;
        c.damage( bytes );
        StderrCapture capture;
        SmkDecoder decoder;
        // Opening succeeds in all these cases: it looks at the header, tables and trees, while the
        // contents of a frame are checked when that frame is decoded.
        ASSERT_TRUE( decoder.openMemory( bytes ) ) << c.name;
        decoder.enableAudio( 0, true );
        EXPECT_EQ( decoder.first(), FrameResult::Damaged ) << c.name;
        EXPECT_NE( capture.take().find( "SMK frame 0 is damaged" ), std::string::npos ) << c.name;
        // Holds for the cut block data as well, where the sound record before it is intact: a
        // damaged frame gives out no samples at all.
        EXPECT_EQ( decoder.audioSize( 0 ), 0u ) << c.name;
    }
}

TEST( SmkDecoder, CompressedAudioBeyondItsLimitsIsRefused )
{
    // A compressed record names the size it expands to; a run of equal samples expands from almost no bits, so the
    // size is held to the header's per-frame maximum and to a fixed limit.
    struct Case
    {
        const char * name;
        size_t samples;
        uint32_t declaredMaximum;
    };
    // The samples field counts bytes, and both sizes are multiples of the four bytes of a 16-bit
    // stereo sample. In the second case the header allows the size, so only the fixed limit can
    // turn it down; the first stays far below that limit and tests the header's maximum.
    const Case cases[] = {
        { "more than the header's maximum", 400, 396 },
        { "more than any frame holds", SmkDecoder::maxAudioBytesPerFrame + 4, SmkDecoder::maxAudioBytesPerFrame + 4 },
    };
    for ( const Case & c : cases ) {
        kit::SmkVideo video;
        video.width = 4;
        video.height = 4;
        video.tracks[0] = { 22050, 2, 16, true };
        video.frames.resize( 1 );
        video.frames[0].audio[0] = std::vector<uint8_t>( c.samples, 0x40 );
        std::vector<uint8_t> bytes = kit::makeSmk( video );
        // Offset 24 is the per-frame maximum of track 0. It is overwritten after encoding so that
        // the kit's own value does not decide the outcome.
        setLE32( bytes, 24, c.declaredMaximum );

        StderrCapture capture;
        SmkDecoder decoder;
        ASSERT_TRUE( decoder.openMemory( bytes ) ) << c.name;
        decoder.enableAudio( 0, true );
        EXPECT_EQ( decoder.first(), FrameResult::Damaged ) << c.name;
        EXPECT_EQ( decoder.audioSize( 0 ), 0u ) << c.name;
        EXPECT_NE( capture.take().find( "bad record of audio track 0" ), std::string::npos ) << c.name;
    }
}

TEST( SmkDecoder, EveryCutOrChangedByteIsRefusedOrDecodedSafely )
{
    // Each prefix of a file with a palette, compressed sound and full blocks, and each copy with one byte inverted,
    // decoded to the end.
    kit::SmkVideo video;
    video.fullBlockModes = true;
    video.width = 16;
    video.height = 8;
    video.tracks[0] = { 22050, 2, 16, true };
    video.tracks[1] = { 22050, 1, 8, true };
    video.frames.resize( 2 );
    video.frames[0].palette = kit::smkTestPalette();
    video.frames[0].pixels = noisePixels( 16 * 8, 2 );
    video.frames[1].pixels = patternPixels( 16, 8, 1 );
    for ( kit::SmkFrame & frame : video.frames ) {
        frame.audio[0] = noisePixels( 64, 4 );
        frame.audio[1] = noisePixels( 33, 6 );
    }
    const std::vector<uint8_t> file = kit::makeSmk( video );

    // Takes its bytes by value so that it can move them into the decoder. The result tells whether
    // the file opened. Damaged frames do not stop the loop, which depends on next() reaching End
    // even after them.
    const auto decodeToTheEnd = []( std::vector<uint8_t> bytes ) {
        SmkDecoder decoder;
        if ( !decoder.openMemory( std::move( bytes ) ) ) {
            return false;
        }
        decoder.enableAudio( 0, true );
        decoder.enableAudio( 1, true );
        for ( FrameResult result = decoder.first(); result != FrameResult::End; result = decoder.next() ) {
        }
        return true;
    };

    // Holds back the error lines of several hundred attempts. The text is not looked at, so the
    // destructor drops it.
    StderrCapture capture;
    size_t opened = 0;
    // Runs up to and including the full size, which is the one attempt expected to open; size 0 is
    // tried too.
    for ( size_t size = 0; size <= file.size(); ++size ) {
        opened += decodeToTheEnd( std::vector<uint8_t>( file.begin(), file.begin() + static_cast<ptrdiff_t>( size ) ) ) ? 1 : 0;
    }
    // Only the whole file has room for every frame.
    EXPECT_EQ( opened, 1u );

    for ( size_t i = 0; i < file.size(); ++i ) {
        std::vector<uint8_t> bytes = file;
        bytes[i] = static_cast<uint8_t>( ~bytes[i] );
        // The result is not checked, since some inverted bytes, a pixel code for one, may leave a
        // file that still opens. What counts is that each attempt comes to an end without a crash.
        decodeToTheEnd( std::move( bytes ) );
    }
}

TEST( SmkDecoder, OpensFilesFromDisk )
{
    kit::TempDir dir;
    ASSERT_TRUE( kit::writeFile( dir.file( "intro.smk" ), referenceExample() ) );

    SmkDecoder decoder;
    EXPECT_TRUE( decoder.openFile( dir.file( "intro.smk" ) ) );
    EXPECT_EQ( decoder.frameCount(), 2u );

    StderrCapture capture;
    // The decoder still has the first file open at this point. A failed openFile() closes it, as
    // the next line shows, instead of leaving the old video playing.
    EXPECT_FALSE( decoder.openFile( dir.file( "missing.smk" ) ) );
    EXPECT_FALSE( decoder.isOpen() );
    // A file that cannot be opened is not an error worth a line; the line is for files that were
    // read and then refused.
    EXPECT_EQ( capture.take(), "" );
}

namespace {
    // Writes a kit-made video into a temporary folder for the sequence to open.
    class VideoFile
    {
    public:
        explicit VideoFile( const kit::SmkVideo & video ) : VideoFile( kit::makeSmk( video ) ) {}

        // path() needs _dir, which is ready here because members are initialised before the
        // constructor body runs. The other constructor delegates to this one, so both write the
        // same way.
        explicit VideoFile( const std::vector<uint8_t> & bytes ) { EXPECT_TRUE( kit::writeFile( path(), bytes ) ); }

        std::string path() const { return _dir.file( "video.smk" ); }

    private:
        kit::TempDir _dir;
    };

    norvane::Image singleLayerImage( const int width, const int height, const uint8_t colour )
    {
        norvane::Image image( width, height );
        // getNextFrame() draws only into images of a single layer and refuses the two-layer
        // default, which a test below relies on.
        image._disableTransformLayer();
        image.fill( colour );
        return image;
    }

    // Three frames whose pixels all differ: frame k holds patternPixels( .., k ).
    kit::SmkVideo patternVideo( const uint32_t width, const uint32_t height )
    {
        kit::SmkVideo video;
        video.width = width;
        video.height = height;
        video.frames.resize( 3 );
        for ( uint32_t k = 0; k < 3; ++k ) {
            video.frames[k].pixels = patternPixels( width, height, k );
        }
        video.frames[0].palette = kit::smkTestPalette();
        return video;
    }

    // Whether the image holds the frame's top-left width x height pixels at (x, y) and the colour everywhere else.
    ::testing::AssertionResult holdsFrame( const norvane::Image & image, const std::vector<uint8_t> & frame, const int frameWidth,
                                           const int x, const int y, const int width, const int height, const uint8_t background )
    {
        for ( int row = 0; row < image.height(); ++row ) {
            for ( int column = 0; column < image.width(); ++column ) {
                // With a width and height of 0 no pixel is inside, so frame is never indexed and
                // may be empty; the refusal test uses that to check that an image kept its colour.
                const bool inside = column >= x && column < x + width && row >= y && row < y + height;
                // Rows are stepped by the width of the frame and not by the width copied, which is
                // smaller when the picture was clipped at the right edge.
                const uint8_t expected = inside ? frame[( row - y ) * frameWidth + ( column - x )] : background;
                const uint8_t actual = image.image()[row * image.width() + column];
                if ( actual != expected ) {
                    return ::testing::AssertionFailure()
                           << "pixel " << column << ", " << row << " is " << int{ actual } << ", not " << int{ expected };
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
} // namespace

TEST( SMKVideoSequence, CopiesFramesIntoSingleLayerImagesClippedAtTheEdges )
{
    const kit::SmkVideo video = patternVideo( 640, 480 );
    const VideoFile file( video );

    struct Case
    {
        int imageWidth;
        int imageHeight;
        int x;
        int y;
        int copiedWidth;
        int copiedHeight;
    };
    // The copied size is the smaller of the frame size and the room from (x, y) to the edge: 800 -
    // 300 = 500 and 600 - 200 = 400. At 799, 599 a single pixel is left.
    const Case cases[] = {
        { 640, 480, 0, 0, 640, 480 },
        { 800, 600, 80, 60, 640, 480 },
        { 800, 600, 300, 200, 500, 400 },
        { 800, 600, 799, 599, 1, 1 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.imageWidth ) + " x " + std::to_string( c.imageHeight ) + " at " + std::to_string( c.x ) + ", " +
                      std::to_string( c.y ) );
        // A new sequence for each case, because getNextFrame() moves on and the comparison is
        // always with frame 0.
        SMKVideoSequence sequence( file.path() );
        norvane::Image image = singleLayerImage( c.imageWidth, c.imageHeight, 251 );
        // Starts at -1, a size that is no valid answer, so that a call which leaves the outputs
        // alone is noticed.
        int width = -1;
        int height = -1;
        std::vector<uint8_t> palette;
        sequence.getNextFrame( image, c.x, c.y, width, height, palette );
        EXPECT_EQ( width, c.copiedWidth );
        EXPECT_EQ( height, c.copiedHeight );
        EXPECT_TRUE( holdsFrame( image, video.frames[0].pixels, 640, c.x, c.y, width, height, 251 ) );
        EXPECT_EQ( palette.size(), 768u );
        EXPECT_EQ( palette, sequence.getCurrentPalette() );
    }
}

TEST( SMKVideoSequence, RefusesTargetsItCannotDrawInWithoutMovingOn )
{
    const kit::SmkVideo video = patternVideo( 64, 48 );
    const VideoFile file( video );
    SMKVideoSequence sequence( file.path() );

    struct Case
    {
        const char * name;
        bool singleLayer;
        int x;
        int y;
    };
    // The image is 80 x 60, so x = 80 and y = 60 are the first positions outside it, one step past
    // what the clipping test still accepts.
    const Case cases[] = {
        { "two layers", false, 0, 0 },        { "left of the image", true, -1, 0 },  { "above the image", true, 0, -1 },
        { "at the right edge", true, 80, 0 }, { "at the bottom edge", true, 0, 60 }, { "far outside", true, 1000, 1000 },
    };
    for ( const Case & c : cases ) {
        norvane::Image image( 80, 60 );
        image.fill( 9 );
        if ( c.singleLayer ) {
            image._disableTransformLayer();
        }
        int width = -1;
        int height = -1;
        // A recognisable palette: a refused call sets the size to 0 but must leave the caller's
        // palette as it was.
        std::vector<uint8_t> palette{ 1, 2, 3 };
        sequence.getNextFrame( image, c.x, c.y, width, height, palette );
        EXPECT_EQ( width, 0 ) << c.name;
        EXPECT_EQ( height, 0 ) << c.name;
        EXPECT_EQ( palette, ( std::vector<uint8_t>{ 1, 2, 3 } ) ) << c.name;
        EXPECT_TRUE( holdsFrame( image, {}, 0, 0, 0, 0, 0, 9 ) ) << c.name;
    }

    // An image without pixels is refused like the others, although it has only one layer.
    norvane::Image empty;
    empty._disableTransformLayer();
    int width = -1;
    int height = -1;
    std::vector<uint8_t> palette;
    sequence.getNextFrame( empty, 0, 0, width, height, palette );
    EXPECT_EQ( width, 0 );

    // None of the refusals moved the sequence on.
    norvane::Image image = singleLayerImage( 64, 48, 0 );
    sequence.getNextFrame( image, 0, 0, width, height, palette );
    EXPECT_TRUE( holdsFrame( image, video.frames[0].pixels, 64, 0, 0, 64, 48, 0 ) );
}

TEST( SMKVideoSequence, RepeatsTheLastFrameUntilReset )
{
    const kit::SmkVideo video = patternVideo( 16, 8 );
    const VideoFile file( video );
    SMKVideoSequence sequence( file.path() );
    ASSERT_EQ( sequence.frameCount(), 3u );

    norvane::Image image = singleLayerImage( 16, 8, 0 );
    int width = 0;
    int height = 0;
    std::vector<uint8_t> palette;
    // Once past the last frame the sequence neither wraps around nor empties the image; it hands
    // out frame 2 again for as long as it is asked.
    const size_t expectedFrames[] = { 0, 1, 2, 2, 2 };
    for ( const size_t frame : expectedFrames ) {
        sequence.getNextFrame( image, 0, 0, width, height, palette );
        EXPECT_TRUE( holdsFrame( image, video.frames[frame].pixels, 16, 0, 0, 16, 8, 0 ) ) << "expected frame " << frame;
    }

    sequence.resetFrame();
    sequence.getNextFrame( image, 0, 0, width, height, palette );
    EXPECT_TRUE( holdsFrame( image, video.frames[0].pixels, 16, 0, 0, 16, 8, 0 ) );
    // A second step after the reset shows that playing really goes on from the start, and that the
    // sequence is not stuck on one frame.
    sequence.getNextFrame( image, 0, 0, width, height, palette );
    EXPECT_TRUE( holdsFrame( image, video.frames[1].pixels, 16, 0, 0, 16, 8, 0 ) );
}

TEST( SMKVideoSequence, FrameRateFollowsTheTimePerFrame )
{
    struct Case
    {
        int32_t frameRate;
        double fps;
    };
    // Positive: milliseconds; negative: tens of microseconds; 0: 100 milliseconds.
    const Case cases[] = { { 100, 10.0 }, { -10000, 10.0 }, { 0, 10.0 }, { 33, 1000.0 / 33 }, { -6667, 100000.0 / 6667 } };
    for ( const Case & c : cases ) {
        kit::SmkVideo video;
        video.width = 4;
        video.height = 4;
        video.frameRate = c.frameRate;
        video.frames.resize( 1 );
        const VideoFile file( video );
        SMKVideoSequence sequence( file.path() );
        EXPECT_DOUBLE_EQ( sequence.fps(), c.fps ) << c.frameRate;
    }
}

TEST( SMKVideoSequence, EachTrackWithSoundBecomesOneWavFile )
{
    // Track 0: 8-bit mono, raw; track 1 declared but silent; track 4: 16-bit stereo, compressed.
    kit::SmkVideo video;
    video.width = 4;
    video.height = 4;
    video.tracks[0] = { 22050, 1, 8, false };
    video.tracks[1] = { 11025, 1, 8, false };
    video.tracks[4] = { 44100, 2, 16, true };
    video.frames.resize( 3 );
    std::vector<uint8_t> mono;
    std::vector<uint8_t> stereo;
    for ( uint32_t k = 0; k < 3; ++k ) {
        // The length differs from frame to frame, so samples dropped or repeated at a join would
        // shift everything after it. For the 16-bit stereo track the length grows by 4 to stay
        // whole samples.
        video.frames[k].audio[0] = noisePixels( 100 + k, k );
        video.frames[k].audio[4] = noisePixels( 400 + 4 * k, 10 + k );
        mono.insert( mono.end(), video.frames[k].audio[0].begin(), video.frames[k].audio[0].end() );
        stereo.insert( stereo.end(), video.frames[k].audio[4].begin(), video.frames[k].audio[4].end() );
    }
    const VideoFile file( video );
    SMKVideoSequence sequence( file.path() );

    // Builds the expected file: a 44-byte header and the samples. The RIFF size counts everything
    // after its own field, hence samples + 36. The mono track has 100 + 101 + 102 = 303 bytes, an
    // odd number, and no padding byte is expected after them.
    const auto wav = []( const std::vector<uint8_t> & samples, const uint16_t channels, const uint32_t rate, const uint16_t bits ) {
        std::vector<uint8_t> out = { 'R', 'I', 'F', 'F' };
        appendLE32( out, static_cast<uint32_t>( samples.size() ) + 36 );
        out.insert( out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0 } );
        out.insert( out.end(), { static_cast<uint8_t>( channels ), 0 } );
        appendLE32( out, rate );
        appendLE32( out, rate * channels * bits / 8 );
        out.insert( out.end(), { static_cast<uint8_t>( channels * bits / 8 ), 0, static_cast<uint8_t>( bits ), 0, 'd', 'a', 't', 'a' } );
        appendLE32( out, static_cast<uint32_t>( samples.size() ) );
        out.insert( out.end(), samples.begin(), samples.end() );
        return out;
    };
    const std::vector<std::vector<uint8_t>> expected = { wav( mono, 1, 22050, 8 ), wav( stereo, 2, 44100, 16 ) };
    // Positions in the list are not track numbers: track 1 is declared but has no samples and is
    // left out, so track 4 comes at index 1.
    ASSERT_EQ( sequence.getAudioChannels().size(), 2u );
    EXPECT_EQ( sequence.getAudioChannels(), expected );

    // Spelled out once: 1 channel, rate 22050, byte rate 22050, block alignment 1, 8 bits; 2 channels, 44100,
    // 176400, 4, 16.
    const std::vector<uint8_t> & first = sequence.getAudioChannels()[0];
    // The channel count is 16 bits wide at offset 22 and the sample rate follows at 24, so the
    // upper half of the word is masked off.
    EXPECT_EQ( readLE32( first, 22 ) & 0xFFFF, 1u );
    EXPECT_EQ( readLE32( first, 28 ), 22050u );
    // One word holds two fields: the block alignment in the low half, the bits per sample in the
    // high half.
    EXPECT_EQ( readLE32( first, 32 ), 1u | ( 8u << 16 ) );
    const std::vector<uint8_t> & second = sequence.getAudioChannels()[1];
    EXPECT_EQ( readLE32( second, 24 ), 44100u );
    EXPECT_EQ( readLE32( second, 28 ), 176400u );
    EXPECT_EQ( readLE32( second, 32 ), 4u | ( 16u << 16 ) );

    // The sound pass leaves the pictures at the start.
    norvane::Image image = singleLayerImage( 4, 4, 0 );
    int width = 0;
    int height = 0;
    std::vector<uint8_t> palette;
    sequence.getNextFrame( image, 0, 0, width, height, palette );
    EXPECT_EQ( width, 4 );
}

TEST( SMKVideoSequence, VideosWithoutSoundHaveNoAudioTracks )
{
    kit::SmkVideo silent;
    silent.width = 4;
    silent.height = 4;
    silent.frames.resize( 2 );
    kit::SmkVideo emptyTracks = silent;
    emptyTracks.tracks[0] = { 22050, 1, 8, false };
    emptyTracks.tracks[2] = { 22050, 2, 16, true };

    // Two ways to be silent: no track declared at all, and tracks declared in the header whose
    // frames bring no samples. Both give an empty list, and not WAV files without data.
    for ( const kit::SmkVideo & video : { silent, emptyTracks } ) {
        const VideoFile file( video );
        SMKVideoSequence sequence( file.path() );
        EXPECT_EQ( sequence.frameCount(), 2u );
        EXPECT_TRUE( sequence.getAudioChannels().empty() );
    }
}

TEST( SMKVideoSequence, AMissingOrDamagedFileIsAnEmptyVideo )
{
    kit::TempDir dir;
    std::vector<uint8_t> damaged = kit::makeSmk( patternVideo( 16, 8 ) );
    // Without its last four bytes the file no longer has room for its last frame, so it is refused
    // on opening and not merely while playing.
    damaged.resize( damaged.size() - 4 );
    ASSERT_TRUE( kit::writeFile( dir.file( "damaged.smk" ), damaged ) );

    for ( const std::string & path : { dir.file( "missing.smk" ), dir.file( "damaged.smk" ) } ) {
        StderrCapture capture;
        SMKVideoSequence sequence( path );
        EXPECT_EQ( sequence.width(), 0 );
        EXPECT_EQ( sequence.height(), 0 );
        EXPECT_EQ( sequence.frameCount(), 0u );
        EXPECT_TRUE( sequence.getAudioChannels().empty() );
        // The palette keeps its full 768 bytes, all zero, so that a caller can read 256 colours
        // without asking first whether the video opened.
        EXPECT_EQ( sequence.getCurrentPalette(), std::vector<uint8_t>( 768, 0 ) );

        norvane::Image image = singleLayerImage( 16, 8, 5 );
        int width = -1;
        int height = -1;
        std::vector<uint8_t> palette;
        // Playing an empty video is allowed: the call reports a size of 0 x 0, and resetFrame()
        // below may be called as well.
        sequence.getNextFrame( image, 0, 0, width, height, palette );
        EXPECT_EQ( width, 0 );
        EXPECT_EQ( height, 0 );
        sequence.resetFrame();
    }
}
