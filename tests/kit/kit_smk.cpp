/*
 * Encodes pictures, palettes and sound into an SMK video held in memory. makeSmk chooses a coding
 * for each 4 x 4 block of all frames, cuts the blocks into runs, writes four code trees shared by
 * the whole video, and only then codes the frames. That order is needed because SmkTree::write
 * throws for a value its tree was not built with. Each frame is compared with the picture before
 * it, so frames are handled in playing order. assembleSmk finally lays out the header, tables,
 * trees and frame chunks.
 */
#include "kit_smk.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

#include "kit_bytes.h"

namespace {
    // The numbers are part of the format: they become the low two bits of a run's type value in
    // cutRuns.
    enum BlockKind : uint32_t
    {
        BlockMono = 0,
        BlockFull = 1,
        BlockVoid = 2,
        BlockSolid = 3
    };

    enum FullMode : int
    {
        FullNormal = 0,
        FullDouble = 1,
        FullHalf = 2
    };

    // Run lengths by run code; a run of n blocks is split greedily into the largest lengths that fit.
    constexpr uint32_t blockRuns[64] = { 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  17,  18,  19,   20,  21, 22,
                                         23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,  39,  40,  41,   42,  43, 44,
                                         45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 128, 256, 512, 1024, 2048 };

    // Writes a balanced tree over sorted distinct values in pre-order and records each value's code.
    template <typename WriteLeaf>
    void writeBalanced( kit::SmkBitWriter & out, const std::vector<uint32_t> & values, const size_t begin, const size_t end,
                        const kit::SmkCode code, kit::SmkTree & tree, uint32_t & nodes, const WriteLeaf & writeLeaf )
    {
        // The range must hold at least one value. A branch is written as bit 1 and a leaf as bit 0
        // followed by its value, so n values take 2n - 1 nodes. For the values 5, 7 and 9 the
        // middle is 1: 5 gets the one-bit code 0, 7 gets bits 1 then 0, and 9 gets 1 then 1, with
        // five nodes counted.
        ++nodes;
        if ( end - begin == 1 ) {
            out.put( 0, 1 );
            writeLeaf( values[begin] );
            // A tree of one value records a code of length 0, so writing that value later adds no
            // bits at all.
            tree.codes[values[begin]] = code;
            return;
        }
        out.put( 1, 1 );
        const size_t middle = begin + ( end - begin ) / 2;
        writeBalanced( out, values, begin, middle, kit::SmkCode{ code.bits, code.length + 1 }, tree, nodes, writeLeaf );
        // The new choice goes above the earlier ones. As put() sends the lowest bit first, the
        // choice at the root comes out first, which is the order a reader walks down the tree.
        writeBalanced( out, values, middle, end, kit::SmkCode{ code.bits | ( 1u << code.length ), code.length + 1 }, tree, nodes,
                       writeLeaf );
    }

    template <typename T>
    std::vector<uint32_t> sortedDistinct( const std::vector<T> & values )
    {
        // The set removes duplicates and sorts, so equal inputs in any order give the same tree.
        const std::set<uint32_t> distinct( values.begin(), values.end() );
        if ( distinct.empty() ) {
            throw std::invalid_argument( "a tree needs at least one value" );
        }
        return { distinct.begin(), distinct.end() };
    }

    // One 4 x 4 block of a frame as the encoder chose to code it.
    struct Block
    {
        uint32_t kind{ BlockVoid };
        uint32_t colour{ 0 };
        int mode{ FullNormal };
        uint16_t monoColours{ 0 };
        uint16_t monoMap{ 0 };
        std::vector<uint16_t> full;

        // Blocks with the same key share one run.
        bool sameRun( const Block & other ) const { return kind == other.kind && colour == other.colour && mode == other.mode; }
    };

    uint16_t pair( const uint8_t left, const uint8_t right )
    {
        // The left pixel is the low byte: pixels 1 and 2 give 0x0201.
        return static_cast<uint16_t>( left | ( right << 8 ) );
    }

    // Tries the codings from the one that needs the least data to the one that needs the most:
    // unchanged, one colour, two colours, then full pixels. The fields a kind does not use keep
    // their defaults, which sameRun and the writing loop in makeSmk rely on.
    Block chooseBlock( const uint8_t px[4][4], const uint8_t before[4][4], const bool mayKeep, const bool fullModes )
    {
        Block block;
        // mayKeep is false for the first frame, which has no earlier picture to keep and must code
        // even blocks that are all zero.
        if ( mayKeep && std::memcmp( px, before, 16 ) == 0 ) {
            block.kind = BlockVoid;
            return block;
        }

        std::set<uint8_t> colours;
        for ( int r = 0; r < 4; ++r ) {
            colours.insert( px[r], px[r] + 4 );
        }
        if ( colours.size() == 1 ) {
            block.kind = BlockSolid;
            block.colour = px[0][0];
            return block;
        }
        if ( colours.size() == 2 ) {
            const uint8_t low = *colours.begin();
            const uint8_t high = *colours.rbegin();
            block.kind = BlockMono;
            block.monoColours = pair( low, high );
            for ( int k = 0; k < 16; ++k ) {
                // Bit k stands for row k / 4 and column k % 4, and a set bit selects the higher
                // colour. If only the top right pixel is high, k is 3 and the map is 8.
                if ( px[k >> 2][k & 3] == high ) {
                    block.monoMap = static_cast<uint16_t>( block.monoMap | ( 1 << k ) );
                }
            }
            return block;
        }

        block.kind = BlockFull;
        const auto squaresEven = [px]( const int r, const int c ) {
            return px[r][c] == px[r][c + 1] && px[r][c] == px[r + 1][c] && px[r][c] == px[r + 1][c + 1];
        };
        const bool rowPairs = std::memcmp( px[0], px[1], 4 ) == 0 && std::memcmp( px[2], px[3], 4 ) == 0;
        // This test comes before the row pairs because four even squares also make equal row
        // pairs; the other way round this shorter form would not be reached.
        if ( fullModes && squaresEven( 0, 0 ) && squaresEven( 0, 2 ) && squaresEven( 2, 0 ) && squaresEven( 2, 2 ) ) {
            block.mode = FullDouble;
            // One word serves two rows, each of its bytes filling a 2 x 2 square.
            block.full = { pair( px[0][0], px[0][2] ), pair( px[2][0], px[2][2] ) };
        }
        else if ( fullModes && rowPairs ) {
            block.mode = FullHalf;
            // Two words serve each pair of equal rows, the right half before the left, so the
            // block takes four words.
            block.full = { pair( px[0][2], px[0][3] ), pair( px[0][0], px[0][1] ), pair( px[2][2], px[2][3] ), pair( px[2][0], px[2][1] ) };
        }
        else {
            for ( int r = 0; r < 4; ++r ) {
                // Without a shorter mode the block takes eight words, and in each row the right
                // two pixels come before the left two.
                block.full.push_back( pair( px[r][2], px[r][3] ) );
                block.full.push_back( pair( px[r][0], px[r][1] ) );
            }
        }
        return block;
    }

    // Both pictures must hold width x height bytes; makeSmk checks this before calling. Blocks go
    // left to right, then top to bottom, and only whole ones are taken, so pixels past the last
    // multiple of 4 are not coded.
    std::vector<Block> chooseBlocks( const std::vector<uint8_t> & picture, const std::vector<uint8_t> & before, const uint32_t width,
                                     const uint32_t height, const bool mayKeep, const bool fullModes )
    {
        std::vector<Block> blocks;
        for ( uint32_t by = 0; by < height / 4; ++by ) {
            for ( uint32_t bx = 0; bx < width / 4; ++bx ) {
                uint8_t px[4][4];
                uint8_t old[4][4];
                for ( uint32_t r = 0; r < 4; ++r ) {
                    const size_t offset = ( by * 4 + r ) * width + bx * 4;
                    std::memcpy( px[r], picture.data() + offset, 4 );
                    std::memcpy( old[r], before.data() + offset, 4 );
                }
                blocks.push_back( chooseBlock( px, old, mayKeep, fullModes ) );
            }
        }
        return blocks;
    }

    // A run of equal blocks cut to a length the run codes can express.
    struct Piece
    {
        uint32_t type;
        size_t first;
        size_t count;
    };

    std::vector<Piece> cutRuns( const std::vector<Block> & blocks )
    {
        std::vector<Piece> pieces;
        size_t start = 0;
        while ( start < blocks.size() ) {
            size_t end = start + 1;
            while ( end < blocks.size() && blocks[end].sameRun( blocks[start] ) ) {
                ++end;
            }
            size_t remaining = end - start;
            while ( remaining > 0 ) {
                uint32_t code = 63;
                // Code 0 has length 1, so the search ends and each pass takes at least one block.
                // A run of 100 solid blocks of colour 5 becomes 59 and 41 blocks, with codes 58
                // and 40 and types 0x5EB and 0x5A3.
                while ( blockRuns[code] > remaining ) {
                    --code;
                }
                pieces.push_back( { blocks[start].kind | ( code << 2 ) | ( blocks[start].colour << 8 ), start, blockRuns[code] } );
                start += blockRuns[code];
                remaining -= blockRuns[code];
            }
        }
        return pieces;
    }

    // Palette operations that turn the known colours into the wanted ones: skips over unchanged runs, new colours
    // elsewhere. Without known colours every entry is written.
    std::vector<uint8_t> paletteOperations( const std::vector<uint8_t> & wanted, const std::vector<uint8_t> * known )
    {
        if ( wanted.size() != 768 ) {
            throw std::invalid_argument( "a palette has 768 components" );
        }
        std::vector<uint8_t> operations;
        size_t entry = 0;
        while ( entry < 256 ) {
            size_t same = 0;
            // A skip holds its length less one in seven bits, hence the limit of 128. A palette
            // that did not change at all becomes two bytes, 0xFF and 0xFF.
            while ( known != nullptr && entry + same < 256 && same < 128 &&
                    std::memcmp( wanted.data() + ( entry + same ) * 3, known->data() + ( entry + same ) * 3, 3 ) == 0 ) {
                ++same;
            }
            if ( same > 0 ) {
                operations.push_back( static_cast<uint8_t>( 0x80 | ( same - 1 ) ) );
                entry += same;
                continue;
            }
            // The three components go in as they are. Their values must stay in 0 to 63, since a
            // first byte with a higher bit set would be read as another kind of operation.
            operations.insert( operations.end(), wanted.begin() + static_cast<ptrdiff_t>( entry * 3 ),
                               wanted.begin() + static_cast<ptrdiff_t>( entry * 3 + 3 ) );
            ++entry;
        }
        return operations;
    }
} // namespace

namespace kit {
    // Bits fill each byte from its lowest end, and calls follow on without alignment. Writing 1 in
    // one bit, 0 in one bit and 3 in two bits gives the byte 13. A count of 0 writes nothing.
    void SmkBitWriter::put( const uint32_t value, const int count )
    {
        for ( int i = 0; i < count; ++i ) {
            if ( _bitCount % 8 == 0 ) {
                _bytes.push_back( 0 );
            }
            if ( ( ( value >> i ) & 1 ) != 0 ) {
                _bytes.back() = static_cast<uint8_t>( _bytes.back() | ( 1 << ( _bitCount % 8 ) ) );
            }
            ++_bitCount;
        }
    }

    void SmkTree::write( SmkBitWriter & out, const uint32_t value ) const
    {
        const auto found = codes.find( value );
        // Reaching this means the tree was built from a set of values that lacked this one.
        if ( found == codes.end() ) {
            throw std::invalid_argument( "value without a code" );
        }
        out.put( found->second.bits, found->second.length );
    }

    // Values may repeat and come in any order, but there must be at least one. The tree is framed
    // by a bit 1 that says it is present and a closing bit 0, and each leaf holds its value in 8
    // bits.
    SmkTree writeSmkSmallTree( SmkBitWriter & out, const std::vector<uint8_t> & values )
    {
        const std::vector<uint32_t> sorted = sortedDistinct( values );
        SmkTree tree;
        uint32_t nodes = 0;
        out.put( 1, 1 );
        writeBalanced( out, sorted, 0, sorted.size(), SmkCode{}, tree, nodes, [&out]( const uint32_t value ) { out.put( value, 8 ); } );
        out.put( 0, 1 );
        return tree;
    }

    // Picks the three highest 16-bit numbers that do not occur among the values. A decoder takes
    // an escape as a reference to a recently decoded value, so a real value equal to one would be
    // misread. If 0xFFFE is in use, the escapes are 0xFFFF, 0xFFFD and 0xFFFC.
    SmkTree writeSmkBigTree( SmkBitWriter & out, const std::vector<uint16_t> & values )
    {
        std::array<uint16_t, 3> escapes{};
        size_t found = 0;
        for ( uint32_t candidate = 0xFFFF; found < escapes.size(); --candidate ) {
            if ( std::find( values.begin(), values.end(), candidate ) == values.end() ) {
                escapes[found++] = static_cast<uint16_t>( candidate );
            }
        }
        return writeSmkBigTree( out, values, escapes );
    }

    SmkTree writeSmkBigTree( SmkBitWriter & out, const std::vector<uint16_t> & values, const std::array<uint16_t, 3> & escapes )
    {
        const std::vector<uint32_t> sorted = sortedDistinct( values );
        std::vector<uint8_t> lowBytes;
        std::vector<uint8_t> highBytes;
        for ( const uint32_t value : sorted ) {
            lowBytes.push_back( static_cast<uint8_t>( value & 0xFF ) );
            highBytes.push_back( static_cast<uint8_t>( value >> 8 ) );
        }

        // The two byte trees must precede the main one, because its leaves are not stored plainly:
        // each is a low byte and a high byte coded with those trees.
        out.put( 1, 1 );
        const SmkTree low = writeSmkSmallTree( out, lowBytes );
        const SmkTree high = writeSmkSmallTree( out, highBytes );
        for ( const uint16_t escape : escapes ) {
            out.put( escape, 16 );
        }

        SmkTree tree;
        uint32_t nodes = 0;
        writeBalanced( out, sorted, 0, sorted.size(), SmkCode{}, tree, nodes, [&out, &low, &high]( const uint32_t value ) {
            low.write( out, value & 0xFF );
            high.write( out, value >> 8 );
        } );
        out.put( 0, 1 );
        // The size counts the nodes of the main tree only, not those of the byte trees. Three
        // distinct values make five nodes and so 4 * 5 + 12 = 32.
        tree.allocationSize = 4 * nodes + 12;
        return tree;
    }

    // The first byte holds the record's length in units of four bytes, itself and the zero padding
    // included. Two bytes of operations become a four-byte record starting with 1, and a full
    // palette of 768 bytes becomes 772 bytes starting with 193. One byte can count no more than
    // 255 units.
    std::vector<uint8_t> smkPaletteRecord( const std::vector<uint8_t> & operations )
    {
        std::vector<uint8_t> record( operations.size() + 1, 0 );
        std::copy( operations.begin(), operations.end(), record.begin() + 1 );
        while ( record.size() % 4 != 0 ) {
            record.push_back( 0 );
        }
        if ( record.size() / 4 > 255 ) {
            throw std::invalid_argument( "palette record too long" );
        }
        record[0] = static_cast<uint8_t>( record.size() / 4 );
        return record;
    }

    std::vector<uint8_t> smkAudioRecord( const std::vector<uint8_t> & payload )
    {
        std::vector<uint8_t> record;
        // The stored length includes its own four bytes: 100 bytes of sound are announced as 104.
        kit::appendLE32( record, static_cast<uint32_t>( payload.size() + 4 ) );
        record.insert( record.end(), payload.begin(), payload.end() );
        return record;
    }

    // Codes each sample as the difference from the one before it in the same channel, with one
    // tree per channel and byte of the sample. The payload starts with the unpacked size in bytes.
    // Any bit depth but 16 is treated as 8, and any channel count but 2 as one channel.
    std::vector<uint8_t> smkCompressedAudio( const std::vector<uint8_t> & samples, const int channels, const int bitsPerSample )
    {
        const size_t sampleBytes = bitsPerSample == 16 ? 2 : 1;
        const size_t channelCount = channels == 2 ? 2 : 1;
        // Whole sample frames also guarantee that a non-empty input has a first sample for each
        // channel, which the code below reads without checking.
        if ( samples.size() % ( sampleBytes * channelCount ) != 0 ) {
            throw std::invalid_argument( "partial sample frame" );
        }

        std::vector<uint8_t> payload;
        kit::appendLE32( payload, static_cast<uint32_t>( samples.size() ) );
        SmkBitWriter bits;
        if ( samples.empty() ) {
            // A single 0 bit says that no sound follows, so an empty input gives five bytes.
            bits.put( 0, 1 );
            payload.insert( payload.end(), bits.bytes().begin(), bits.bytes().end() );
            return payload;
        }

        // Sample values and the deltas between neighbours of one channel.
        const size_t count = samples.size() / sampleBytes;
        std::vector<uint16_t> values( count );
        for ( size_t i = 0; i < count; ++i ) {
            values[i] = sampleBytes == 2 ? static_cast<uint16_t>( samples[i * 2] | ( samples[i * 2 + 1] << 8 ) ) : samples[i];
        }
        std::vector<uint16_t> deltas( count, 0 );
        std::array<std::vector<uint8_t>, 4> treeValues;
        for ( size_t i = channelCount; i < count; ++i ) {
            const size_t channel = i % channelCount;
            // The difference wraps and only the bits of the sample's width matter: in 8 bits,
            // going from 250 to 4 gives the low byte 10, and 250 + 10 wraps back to 4.
            deltas[i] = static_cast<uint16_t>( values[i] - values[i - channelCount] );
            treeValues[channel * sampleBytes].push_back( static_cast<uint8_t>( deltas[i] & 0xFF ) );
            if ( sampleBytes == 2 ) {
                treeValues[channel * 2 + 1].push_back( static_cast<uint8_t>( deltas[i] >> 8 ) );
            }
        }

        bits.put( 1, 1 );
        bits.put( channelCount == 2 ? 1 : 0, 1 );
        bits.put( sampleBytes == 2 ? 1 : 0, 1 );
        std::array<SmkTree, 4> trees;
        for ( size_t tree = 0; tree < channelCount * sampleBytes; ++tree ) {
            // A channel with just one sample has no differences, yet its trees still have to be
            // written; a lone 0 keeps them valid.
            if ( treeValues[tree].empty() ) {
                treeValues[tree].push_back( 0 );
            }
            trees[tree] = writeSmkSmallTree( bits, treeValues[tree] );
        }

        // First samples whole, right channel first; 16-bit ones high byte first.
        for ( size_t channel = channelCount; channel-- > 0; ) {
            if ( sampleBytes == 2 ) {
                bits.put( values[channel] >> 8, 8 );
                bits.put( values[channel] & 0xFF, 8 );
            }
            else {
                bits.put( values[channel], 8 );
            }
        }
        for ( size_t i = channelCount; i < count; ++i ) {
            const size_t channel = i % channelCount;
            // The low byte goes before the high one, matching the tree numbers: in 16-bit stereo,
            // trees 0 and 1 serve the first channel and 2 and 3 the second.
            trees[channel * sampleBytes].write( bits, deltas[i] & 0xFF );
            if ( sampleBytes == 2 ) {
                trees[channel * 2 + 1].write( bits, deltas[i] >> 8 );
            }
        }
        payload.insert( payload.end(), bits.bytes().begin(), bits.bytes().end() );
        return payload;
    }

    // Writes the layout's fields as they stand, without checking them against each other: the
    // frame count, for one, is not taken from the number of chunks.
    std::vector<uint8_t> assembleSmk( const SmkLayout & layout )
    {
        std::vector<uint8_t> file( layout.signature.begin(), layout.signature.end() );
        file.resize( 4, 0 );
        kit::appendLE32( file, layout.width );
        kit::appendLE32( file, layout.height );
        kit::appendLE32( file, layout.frames );
        kit::appendLE32( file, static_cast<uint32_t>( layout.frameRate ) );
        kit::appendLE32( file, layout.flags );
        for ( const uint32_t size : layout.audioSize ) {
            kit::appendLE32( file, size );
        }
        kit::appendLE32( file, static_cast<uint32_t>( layout.trees.size() ) );
        for ( const uint32_t size : layout.treeSizes ) {
            kit::appendLE32( file, size );
        }
        for ( const uint32_t rate : layout.audioRate ) {
            kit::appendLE32( file, rate );
        }
        kit::appendLE32( file, 0 );

        const auto padded = []( const size_t size ) { return ( size + 3 ) & ~size_t{ 3 }; };
        for ( const SmkChunk & chunk : layout.chunks ) {
            // Padded sizes are multiples of 4, which frees the low bit for the key frame mark: a
            // key chunk of 5 bytes is padded to 8 and listed as 9.
            kit::appendLE32( file, static_cast<uint32_t>( padded( chunk.bytes.size() ) ) | ( chunk.key ? 1 : 0 ) );
        }
        for ( const SmkChunk & chunk : layout.chunks ) {
            file.push_back( chunk.types );
        }
        file.insert( file.end(), layout.trees.begin(), layout.trees.end() );
        for ( const SmkChunk & chunk : layout.chunks ) {
            file.insert( file.end(), chunk.bytes.begin(), chunk.bytes.end() );
            // The zeros bring the chunk to the size given in the table; otherwise the next chunk
            // would not start where a reader looks for it.
            file.resize( file.size() + padded( chunk.bytes.size() ) - chunk.bytes.size(), 0 );
        }
        return file;
    }

    std::vector<uint8_t> makeSmk( const SmkVideo & video )
    {
        const size_t pixelCount = static_cast<size_t>( video.width ) * video.height;
        std::vector<SmkFrame> frames = video.frames;
        if ( video.ringFrame && !frames.empty() ) {
            // The extra frame leads from the last picture back to the first when the video loops.
            // It carries no sound and is coded as a change from the last frame, like any later
            // one.
            SmkFrame ring;
            ring.palette = frames.front().palette;
            ring.pixels = frames.front().pixels;
            frames.push_back( ring );
        }

        // Choose every frame's blocks first: the trees hold the values of all frames.
        std::vector<std::vector<Block>> frameBlocks;
        std::vector<uint8_t> picture( pixelCount, 0 );
        for ( size_t index = 0; index < frames.size(); ++index ) {
            // A frame without pixels repeats the picture before it; for the first frame that is a
            // picture of zeros.
            const std::vector<uint8_t> & wanted = frames[index].pixels.empty() ? picture : frames[index].pixels;
            if ( wanted.size() != pixelCount ) {
                throw std::invalid_argument( "a frame has width x height pixels" );
            }
            frameBlocks.push_back( chooseBlocks( wanted, picture, video.width, video.height, index > 0, video.fullBlockModes ) );
            picture = wanted;
        }

        std::vector<uint16_t> typeValues;
        // The starting 0 keeps each of these sets from being empty, since a tree cannot be built
        // from nothing. withoutSpareZero takes it out again when real values follow.
        std::vector<uint16_t> fullValues{ 0 };
        std::vector<uint16_t> mapValues{ 0 };
        std::vector<uint16_t> colourValues{ 0 };
        std::vector<std::vector<Piece>> framePieces;
        for ( const std::vector<Block> & blocks : frameBlocks ) {
            framePieces.push_back( cutRuns( blocks ) );
            for ( const Piece & piece : framePieces.back() ) {
                typeValues.push_back( static_cast<uint16_t>( piece.type ) );
            }
            for ( const Block & block : blocks ) {
                fullValues.insert( fullValues.end(), block.full.begin(), block.full.end() );
                if ( block.kind == BlockMono ) {
                    mapValues.push_back( block.monoMap );
                    colourValues.push_back( block.monoColours );
                }
            }
        }
        // This happens when no frame has a block, for example in a video without frames.
        if ( typeValues.empty() ) {
            typeValues.push_back( 0 );
        }

        // A value 0 joins a set only when nothing else is in it, so that unused trees are one leaf.
        const auto withoutSpareZero = []( std::vector<uint16_t> values ) {
            if ( values.size() > 1 ) {
                // Only the first element goes. A 0 that the pictures really use, such as two
                // neighbouring pixels of colour 0, was added later and stays.
                values.erase( values.begin() );
            }
            return values;
        };

        SmkLayout layout;
        layout.signature = video.fullBlockModes ? "SMK4" : "SMK2";
        layout.width = video.width;
        layout.height = video.height;
        // The ring frame is left out of this count and announced by the flag, although it has its
        // own chunk.
        layout.frames = static_cast<uint32_t>( video.frames.size() );
        layout.frameRate = video.frameRate;
        layout.flags = video.ringFrame ? 1 : 0;

        SmkBitWriter treeBits;
        // The order of maps, colours, full pixels and types is fixed by the format, and the sizes
        // below must follow it.
        const SmkTree mapTree = writeSmkBigTree( treeBits, withoutSpareZero( mapValues ) );
        const SmkTree colourTree = writeSmkBigTree( treeBits, withoutSpareZero( colourValues ) );
        const SmkTree fullTree = writeSmkBigTree( treeBits, withoutSpareZero( fullValues ) );
        const SmkTree typeTree = writeSmkBigTree( treeBits, typeValues );
        layout.trees = treeBits.bytes();
        layout.treeSizes = { mapTree.allocationSize, colourTree.allocationSize, fullTree.allocationSize, typeTree.allocationSize };

        for ( size_t track = 0; track < video.tracks.size(); ++track ) {
            const SmkAudioTrack & info = video.tracks[track];
            if ( info.sampleRate == 0 ) {
                continue;
            }
            // The high bits describe the track and the low ones hold the rate: 22050 in 8-bit
            // mono, uncompressed, gives 0x40005622. A rate of 0 marks an unused track, which keeps
            // its default header fields.
            layout.audioRate[track] = info.sampleRate | 0x40000000 | ( info.channels == 2 ? 0x10000000 : 0 ) |
                                      ( info.bitsPerSample == 16 ? 0x20000000 : 0 ) | ( info.compressed ? 0x80000000 : 0 );
            for ( const SmkFrame & frame : frames ) {
                // The header gets the largest amount of sound in one frame, measured before
                // compression.
                layout.audioSize[track] = std::max( layout.audioSize[track], static_cast<uint32_t>( frame.audio[track].size() ) );
            }
        }

        // The known colours start out black, so the first palette can already skip its black
        // entries.
        std::vector<uint8_t> colours( 768, 0 );
        bool coloursKnown = true;
        for ( size_t index = 0; index < frames.size(); ++index ) {
            const SmkFrame & frame = frames[index];
            SmkChunk chunk;
            chunk.key = index == 0;

            if ( !frame.paletteOps.empty() ) {
                chunk.bytes = smkPaletteRecord( frame.paletteOps );
                chunk.types |= 1;
                // The colours that hand-made operations lead to are not worked out here, so the
                // next ordinary palette is written in full.
                coloursKnown = false;
            }
            else if ( !frame.palette.empty() ) {
                chunk.bytes = smkPaletteRecord( paletteOperations( frame.palette, coloursKnown ? &colours : nullptr ) );
                chunk.types |= 1;
                colours = frame.palette;
                coloursKnown = true;
            }

            // Within a chunk the palette comes first, then the tracks in order, then the picture.
            // A track in use gets a record in each frame, even with no sound in it. Bit 0 of the
            // types marks a palette and bit track + 1 a track, so track 2 sets 8.
            for ( size_t track = 0; track < video.tracks.size(); ++track ) {
                const SmkAudioTrack & info = video.tracks[track];
                if ( info.sampleRate == 0 ) {
                    continue;
                }
                const std::vector<uint8_t> record = smkAudioRecord(
                    info.compressed ? smkCompressedAudio( frame.audio[track], info.channels, info.bitsPerSample ) : frame.audio[track] );
                chunk.bytes.insert( chunk.bytes.end(), record.begin(), record.end() );
                chunk.types = static_cast<uint8_t>( chunk.types | ( 2 << track ) );
            }

            SmkBitWriter bits;
            for ( const Piece & piece : framePieces[index] ) {
                typeTree.write( bits, piece.type );
                const std::vector<Block> & blocks = frameBlocks[index];
                // The mode bits exist only in the variant with full block modes and come once,
                // right after the run's type: 1 for doubled squares, 0 then 1 for paired rows, 0
                // then 0 for plain pixels.
                if ( video.fullBlockModes && blocks[piece.first].kind == BlockFull ) {
                    const int mode = blocks[piece.first].mode;
                    if ( mode == FullDouble ) {
                        bits.put( 1, 1 );
                    }
                    else {
                        bits.put( 0, 1 );
                        bits.put( mode == FullHalf ? 1 : 0, 1 );
                    }
                }
                // Unchanged and solid blocks add nothing here, as the run's type already says all
                // about them. Mono blocks add their colours before their map.
                for ( size_t i = piece.first; i < piece.first + piece.count; ++i ) {
                    if ( blocks[i].kind == BlockMono ) {
                        colourTree.write( bits, blocks[i].monoColours );
                        mapTree.write( bits, blocks[i].monoMap );
                    }
                    for ( const uint16_t value : blocks[i].full ) {
                        fullTree.write( bits, value );
                    }
                }
            }
            std::vector<uint8_t> videoBytes = bits.bytes();
            // A frame can come out with no bits at all, for instance when the whole video uses one
            // type value, whose code has length 0. The extra byte keeps the picture part from
            // being empty.
            if ( videoBytes.empty() ) {
                videoBytes.push_back( 0 );
            }
            chunk.bytes.insert( chunk.bytes.end(), videoBytes.begin(), videoBytes.end() );
            layout.chunks.push_back( std::move( chunk ) );
        }
        return assembleSmk( layout );
    }

    // Components stay in 0 to 63, as palette records need. Red repeats every 64 entries and green
    // steps through 0, 21, 42 and 63, so no two entries are equal; entry 100 is 36, 21, 60.
    std::vector<uint8_t> smkTestPalette()
    {
        std::vector<uint8_t> palette;
        for ( uint32_t i = 0; i < 256; ++i ) {
            palette.push_back( static_cast<uint8_t>( i & 63 ) );
            palette.push_back( static_cast<uint8_t>( ( i >> 6 ) * 21 ) );
            palette.push_back( static_cast<uint8_t>( ( i * 7 ) & 63 ) );
        }
        return palette;
    }
} // namespace kit
