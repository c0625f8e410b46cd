/*
 * Decodes SMK2 and SMK4 videos, held whole in memory, into a picture of one byte per pixel, a
 * palette and audio samples, one frame at a time. openFile() loads the bytes and passes them to
 * openMemory(), which keeps a Video only if parse() accepts its header, frame tables and trees.
 * first() then starts at frame 0 and next() steps forward; each frame only changes the picture and
 * palette left by the one before, so frames must be decoded in order. BitReader feeds HuffmanTree,
 * and BigTree adds a value cache on top for the block data. The accessors return pointers into the
 * Video, which close() destroys.
 */
#include "smk_decoder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

#include "logging.h"

namespace {
    // The frame size table starts right after these bytes, so the offsets of the type table, the
    // trees and the frame chunks all build on this value.
    constexpr size_t smkHeaderSize = 104;

    // The four video trees, in the order the file stores them.
    enum TreeId : size_t
    {
        TreeMonoMap = 0,
        TreeMonoColours = 1,
        TreeFull = 2,
        TreeType = 3
    };

    // The kind is the low two bits of a block type value, so these four numbers cover every
    // possible case.
    enum BlockKind : uint32_t
    {
        BlockMono = 0,
        BlockFull = 1,
        BlockVoid = 2,
        BlockSolid = 3
    };

    // Run lengths a block type may carry, indexed by its 6-bit run code.
    constexpr uint16_t blockRuns[64] = { 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  17,  18,  19,   20,  21, 22,
                                         23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,  39,  40,  41,   42,  43, 44,
                                         45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 128, 256, 512, 1024, 2048 };

    // Audio rate field: the low 24 bits are the sample rate, the top bits describe the track.
    constexpr uint32_t audioRateMask = 0x00FFFFFF;
    // Either of these bits on a present track makes parse() refuse the whole file; on an absent
    // track they are ignored.
    constexpr uint32_t audioUnsupportedCodecs = 0x0C000000;
    constexpr uint32_t audioStereo = 0x10000000;
    constexpr uint32_t audio16Bit = 0x20000000;
    constexpr uint32_t audioPresent = 0x40000000;
    // When set, records of the track go through decodeCompressedAudio(); when clear, their bytes
    // are the samples themselves.
    constexpr uint32_t audioCompressed = 0x80000000;

    // A tree of the whole alphabet of 16-bit values has 131071 nodes; twice that is more than any encoder writes.
    constexpr uint64_t maxBigTreeNodes = 1 << 18;
    // 256 leaves of 8-bit values.
    constexpr uint64_t maxSmallTreeNodes = 511;

    // Builds the value byte by byte, so neither the alignment of data nor the byte order of the
    // machine matters. There is no bounds check: the caller must know that four bytes are there.
    uint32_t readLE32( const uint8_t * data )
    {
        return static_cast<uint32_t>( data[0] ) | ( static_cast<uint32_t>( data[1] ) << 8 ) | ( static_cast<uint32_t>( data[2] ) << 16 ) |
               ( static_cast<uint32_t>( data[3] ) << 24 );
    }

    // The 6-bit colour components of a palette record stretched to 0 .. 255 so that 63 becomes 255.
    uint8_t expandColour( const uint8_t value )
    {
        // Repeats the top two bits at the bottom: 63 gives 252 | 3 = 255 and 32 gives 128 | 2 =
        // 130. The value must be at most 63, or the shift loses its upper bits.
        return static_cast<uint8_t>( ( value << 2 ) | ( value >> 4 ) );
    }

    // Reads a bit stream whose first bit is bit 0 of its first byte. Bits past the end read as 0; overrun() tells
    // afterwards whether any of them was used, so a decoder checks once per step instead of once per bit.
    class BitReader
    {
    public:
        // Only pointers are kept, so the bytes must outlive the reader.
        BitReader( const uint8_t * data, const size_t size ) : _next( data ), _end( data + size ) {}

        // Up to 25 bits.
        uint32_t peek( const int count )
        {
            // Too few bits even after a refill is no error here: a table lookup may look further
            // ahead than the code it finds is long. Only skip() decides whether missing bits were
            // really used.
            if ( _available < count ) {
                refill();
            }
            // A count of 0 gives 0, which is how a tree of a single leaf finds entry 0 of its
            // one-entry table.
            return static_cast<uint32_t>( _buffer & ( ( uint64_t{ 1 } << count ) - 1 ) );
        }

        // Consumes bits and is the one place that notices the end of the data.
        void skip( const int count )
        {
            if ( _available < count ) {
                refill();
                if ( _available < count ) {
                    // The leftover bits are dropped too, so from here on every read gives 0 and
                    // the overrun flag stays set.
                    _overrun = true;
                    _buffer = 0;
                    _available = 0;
                    return;
                }
            }
            _buffer >>= count;
            _available -= count;
        }

        // The value already has zeros for missing bits when skip() records the overrun.
        uint32_t read( const int count )
        {
            const uint32_t value = peek( count );
            skip( count );
            return value;
        }

        bool overrun() const { return _overrun; }

    private:
        // Tops the buffer up to at least 57 bits while bytes remain.
        void refill()
        {
            // With eight bytes left a whole word can be merged at once; the loop below handles the
            // tail, where that would read past the end.
            if ( _end - _next >= 8 ) {
                uint64_t word = 0;
                for ( int i = 0; i < 8; ++i ) {
                    word |= static_cast<uint64_t>( _next[i] ) << ( 8 * i );
                }
                _buffer |= word << _available;
                // Only whole bytes that fit are counted: with 5 bits available, 58 >> 3 = 7 bytes
                // are taken and 61 bits become available. The top 3 bits of the buffer then hold
                // the start of the eighth byte, which _next still points at.
                const int bytes = ( 63 - _available ) >> 3;
                _next += bytes;
                _available += bytes * 8;
                return;
            }
            while ( _available <= 56 && _next < _end ) {
                // Bits of this byte that the fast path left above _available are the same ones, so
                // merging them a second time changes nothing.
                _buffer |= static_cast<uint64_t>( *_next++ ) << _available;
                _available += 8;
            }
        }

        const uint8_t * _next;
        const uint8_t * _end;
        // Bit 0 is the next unread bit. Bits from _available upwards are either 0 or an early part
        // of the byte at _next, never anything else; both paths of refill() rely on this.
        uint64_t _buffer{ 0 };
        int _available{ 0 };
        bool _overrun{ false };
    };

    // A Huffman tree sent as its shape in pre-order: bit 1 is an internal node (its left subtree follows, then its
    // right one), bit 0 a leaf followed by its value. Codes are read from the root, bit 0 taking the left child. A
    // tree of a single leaf decodes its value from no bits at all. Decoding goes through a table indexed by the next
    // few bits and walks bit by bit only below the table's depth.
    class HuffmanTree
    {
    public:
        // A tree that was never read is already valid and decodes 0.
        HuffmanTree() { setSingleLeaf( 0 ); }

        // The table has one entry of length 0, so decode() returns the value without consuming a
        // bit.
        void setSingleLeaf( const uint32_t value )
        {
            _nodes.assign( 1, leafFlag | value );
            _tableBits = 0;
            _table.assign( 1, packEntry( value, 0, true ) );
        }

        // readLeaf( bits, value ) reads one leaf's value and returns false on damage.
        template <typename ReadLeaf>
        bool build( BitReader & bits, const uint64_t nodeLimit, const int maxTableBits, ReadLeaf readLeaf )
        {
            // The old table stays until buildTable() runs, so a tree whose build failed must not
            // be used for decoding.
            _nodes.clear();

            // Internal nodes whose right child comes next once their left subtree is complete, with their depth.
            std::vector<std::pair<uint32_t, uint32_t>> pending;
            uint32_t depth = 0;
            uint32_t maxDepth = 0;
            for ( ;; ) {
                // Checked before each node, so damaged data can grow neither the node list nor the
                // pending stack beyond the limit. A limit of 0 refuses any tree.
                if ( _nodes.size() >= nodeLimit ) {
                    return false;
                }
                const uint32_t internal = bits.read( 1 );
                if ( bits.overrun() ) {
                    return false;
                }
                if ( internal != 0 ) {
                    // The right child's index is unknown until the whole left subtree is stored,
                    // so a placeholder 0 goes in and the node waits on the stack.
                    pending.emplace_back( static_cast<uint32_t>( _nodes.size() ), depth );
                    _nodes.push_back( 0 );
                    ++depth;
                    continue;
                }

                uint32_t value = 0;
                if ( !readLeaf( bits, value ) || bits.overrun() ) {
                    return false;
                }
                _nodes.push_back( leafFlag | value );
                maxDepth = std::max( maxDepth, depth );
                if ( pending.empty() ) {
                    break;
                }
                // A finished leaf completes the left subtree of the innermost waiting node, whose
                // right child is stored next. For the bits 1, 0 A, 0 B the nodes become { 2, A, B
                // }: node 0 waits, A lands at 1, node 0 then gets 2, and B ends the tree because
                // nothing waits any more.
                const auto [parent, parentDepth] = pending.back();
                pending.pop_back();
                _nodes[parent] = static_cast<uint32_t>( _nodes.size() );
                depth = parentDepth + 1;
            }

            // A table deeper than the longest code would only repeat entries, so shallow trees get
            // a smaller one.
            buildTable( static_cast<int>( std::min<uint32_t>( maxDepth, static_cast<uint32_t>( maxTableBits ) ) ) );
            return true;
        }

        // Takes the code found in the table and, if it is longer than the table is deep, follows
        // the remaining bits one at a time. It cannot fail; the caller checks overrun()
        // afterwards.
        uint32_t decode( BitReader & bits ) const
        {
            const uint32_t entry = _table[bits.peek( _tableBits )];
            // Only the real length of the code is consumed, not all the bits that were peeked.
            bits.skip( static_cast<int>( ( entry >> 24 ) & 0x1F ) );
            if ( ( entry & leafFlag ) != 0 ) {
                return entry & valueMask;
            }

            // Past the end the reader yields zeros, which always lead to a leaf.
            uint32_t node = entry & valueMask;
            while ( ( _nodes[node] & leafFlag ) == 0 ) {
                // The left child sits directly behind its parent, so only the right one needs a
                // stored index.
                node = bits.read( 1 ) != 0 ? _nodes[node] : node + 1;
            }
            return _nodes[node] & valueMask;
        }

    private:
        // A node is a leaf (flag and value) or an internal node (index of its right child; the left one follows it).
        // A table entry is a leaf value or the node reached after its length in bits, plus that length.
        static constexpr uint32_t leafFlag = 0x80000000;
        // Node indices stay below 2^18 and leaf values below 2^17, so both fit beneath the length
        // field, which starts at bit 24.
        static constexpr uint32_t valueMask = 0x00FFFFFF;

        static uint32_t packEntry( const uint32_t value, const int length, const bool leaf )
        {
            return ( value & valueMask ) | ( static_cast<uint32_t>( length ) << 24 ) | ( leaf ? leafFlag : 0 );
        }

        // Walks the tree from the root with an explicit stack instead of recursion, and fills in
        // every table slot that begins with the code of a leaf or of a node at the table's depth.
        void buildTable( const int tableBits )
        {
            _tableBits = tableBits;
            const size_t tableSize = size_t{ 1 } << tableBits;
            _table.assign( tableSize, 0 );

            struct Step
            {
                uint32_t node;
                uint32_t code;
                int length;
            };
            std::vector<Step> steps{ { 0, 0, 0 } };
            while ( !steps.empty() ) {
                const Step step = steps.back();
                steps.pop_back();

                const uint32_t node = _nodes[step.node];
                const bool leaf = ( node & leafFlag ) != 0;
                // A node at full table depth is stored by its index, from which decode() continues
                // the walk.
                if ( leaf || step.length == tableBits ) {
                    const uint32_t entry = packEntry( leaf ? node : step.node, step.length, leaf );
                    // The first bit read is bit 0 of the index, so a code fixes the low bits and
                    // the higher ones are free. With 3 table bits, code 01 of length 2 fills slots
                    // 1 and 5.
                    for ( size_t index = step.code; index < tableSize; index += size_t{ 1 } << step.length ) {
                        _table[index] = entry;
                    }
                    continue;
                }
                steps.push_back( { step.node + 1, step.code, step.length + 1 } );
                // Going right sets the bit at the current length; going left above leaves it 0.
                steps.push_back( { node, step.code | ( uint32_t{ 1 } << step.length ), step.length + 1 } );
            }
        }

        std::vector<uint32_t> _nodes;
        std::vector<uint32_t> _table;
        int _tableBits{ 0 };
    };

    // A tree of 8-bit values: presence bit, shape, closing bit. An absent tree takes one bit and decodes 0.
    bool readSmallTree( BitReader & bits, HuffmanTree & tree )
    {
        const uint32_t present = bits.read( 1 );
        if ( bits.overrun() ) {
            return false;
        }
        if ( present == 0 ) {
            tree.setSingleLeaf( 0 );
            return true;
        }
        // Codes longer than 8 bits finish with the bitwise walk in decode(). The node limit of 511
        // is 256 leaves plus the 255 internal nodes that join them.
        const bool built = tree.build( bits, maxSmallTreeNodes, 8, []( BitReader & leafBits, uint32_t & value ) {
            value = leafBits.read( 8 );
            return true;
        } );
        // The closing bit has to be consumed, or whatever follows the tree would be read one bit
        // off.
        bits.skip( 1 );
        return built && !bits.overrun();
    }

    // A tree of 16-bit values whose leaves are coded through two small trees (low and high byte). Three escape values
    // turn leaves into references to a cache of the last three distinct values the tree returned.
    class BigTree
    {
    public:
        // Reads the presence bit, the two byte trees, the three escape values, the tree itself and
        // a closing bit, in that order. On false the tree is unusable and parse() gives up the
        // whole video.
        bool read( BitReader & bits, const uint64_t nodeLimit )
        {
            const uint32_t present = bits.read( 1 );
            if ( bits.overrun() ) {
                return false;
            }
            if ( present == 0 ) {
                _tree.setSingleLeaf( 0 );
                return true;
            }

            // These two are needed only to read the leaves; after the build each leaf holds its
            // full 16-bit value.
            HuffmanTree low;
            HuffmanTree high;
            if ( !readSmallTree( bits, low ) || !readSmallTree( bits, high ) ) {
                return false;
            }
            uint32_t escapes[3];
            for ( uint32_t & escape : escapes ) {
                escape = bits.read( 16 );
            }

            const bool built = _tree.build( bits, nodeLimit, 16, [&low, &high, &escapes]( BitReader & leafBits, uint32_t & value ) {
                // The low byte is decoded in a statement of its own because both calls advance the
                // same reader and the operands of | have no fixed order.
                const uint32_t lowByte = low.decode( leafBits );
                value = lowByte | ( high.decode( leafBits ) << 8 );
                for ( uint32_t slot = 0; slot < 3; ++slot ) {
                    // The leaf is stored as a reference instead of its value: if it equals
                    // escapes[1], it becomes 0x10001. When two escapes are equal, the lower slot
                    // wins.
                    if ( value == escapes[slot] ) {
                        value = cacheReference | slot;
                        break;
                    }
                }
                return true;
            } );
            bits.skip( 1 );
            return built && !bits.overrun();
        }

        // The cache must start at zeros for every frame, since references resolve to whatever was
        // looked up before them.
        void resetCache() { _cache = { 0, 0, 0 }; }

        // Each call changes the cache, so the number and order of lookups must match the data
        // exactly; one lookup too many or too few spoils all later references.
        uint16_t lookup( BitReader & bits )
        {
            const uint32_t leaf = _tree.decode( bits );
            const uint16_t value = ( leaf & cacheReference ) != 0 ? _cache[leaf & 3] : static_cast<uint16_t>( leaf );
            // A repeat of the newest value leaves the cache alone. Otherwise everything moves down
            // a slot, even if the value came from the cache: with { 5, 7, 9 }, a reference to slot
            // 1 returns 7 and leaves { 7, 5, 7 }.
            if ( value != _cache[0] ) {
                _cache[2] = _cache[1];
                _cache[1] = _cache[0];
                _cache[0] = value;
            }
            return value;
        }

    private:
        // One bit above the 16-bit range, so a reference can never be mistaken for a plain value.
        static constexpr uint32_t cacheReference = 0x10000;

        HuffmanTree _tree;
        std::array<uint16_t, 3> _cache{ 0, 0, 0 };
    };
} // namespace

namespace norvane {
    // All state of one open video. parse() sets up the file's layout and trees once; afterwards
    // decoding changes only the picture, the palette, the audio buffers, the position and the tree
    // caches.
    struct SmkDecoder::Video
    {
        bool parse();

        AudioTrackInfo trackInfo( int track ) const;

        FrameResult decodeFrame();
        bool decodeChunk();
        bool decodePalette( const uint8_t * data, size_t size );
        bool decodeAudio( int track, const uint8_t * data, size_t size );
        bool decodeCompressedAudio( int track, const uint8_t * data, size_t size );
        bool decodeVideo( const uint8_t * data, size_t size );

        // The two lowest bits of a table entry are not part of the size, so chunk sizes are
        // multiples of 4. The index must be below the entry count that parse() checked.
        size_t chunkSize( const uint32_t index ) const
        {
            return readLE32( bytes.data() + smkHeaderSize + size_t{ 4 } * index ) & ~uint32_t{ 3 };
        }

        // Bit 0 announces a palette record and bit track + 1 an audio record for that track.
        uint8_t chunkTypes( const uint32_t index ) const { return bytes[frameTypesOffset + index]; }

        std::vector<uint8_t> bytes;
        // True for SMK4, where a run of full blocks starts with one or two extra bits that choose
        // its layout.
        bool fullBlockModes{ false };
        int32_t width{ 0 };
        int32_t height{ 0 };
        uint32_t frames{ 0 };
        double usPerFrame{ 0 };
        std::array<uint32_t, audioTrackCount> audioRates{};
        // Upper bound for the unpacked size that a compressed record may claim.
        std::array<uint32_t, audioTrackCount> audioMaxSizes{};
        size_t frameTypesOffset{ 0 };
        size_t firstChunkOffset{ 0 };
        std::array<BigTree, 4> trees;

        // width * height bytes, row by row. It carries over from frame to frame because void
        // blocks leave their pixels as they were.
        std::vector<uint8_t> picture;
        std::array<uint8_t, paletteSize> palette{};
        std::array<std::vector<uint8_t>, audioTrackCount> audio;

        bool videoEnabled{ true };
        // One bit per track, all off at first, so no sound is decoded until enableAudio() is
        // called.
        uint8_t audioEnabled{ 0 };
        uint32_t current{ 0 };
        // Always the offset of the chunk of frame `current`; the two must change together.
        size_t currentOffset{ 0 };
    };

    // Checks everything that later code indexes without checks: the frame size, the tables, each
    // chunk's extent and the trees. On false the object is half filled and must be thrown away, as
    // openMemory() does.
    bool SmkDecoder::Video::parse()
    {
        const size_t size = bytes.size();
        if ( size < smkHeaderSize ) {
            ERROR_LOG( "SMK video refused: " << size << " bytes are too few for the header" );
            return false;
        }
        const uint8_t * data = bytes.data();
        if ( std::memcmp( data, "SMK2", 4 ) != 0 && std::memcmp( data, "SMK4", 4 ) != 0 ) {
            ERROR_LOG( "SMK video refused: unknown signature" );
            return false;
        }
        fullBlockModes = data[3] == '4';

        const uint32_t fileWidth = readLE32( data + 4 );
        const uint32_t fileHeight = readLE32( data + 8 );
        if ( fileWidth == 0 || fileHeight == 0 || fileWidth > static_cast<uint32_t>( maxFrameSide ) ||
             fileHeight > static_cast<uint32_t>( maxFrameSide ) ) {
            ERROR_LOG( "SMK video refused: frame size " << fileWidth << " x " << fileHeight << " is out of range" );
            return false;
        }
        width = static_cast<int32_t>( fileWidth );
        height = static_cast<int32_t>( fileHeight );

        frames = readLE32( data + 12 );
        if ( frames == 0 ) {
            ERROR_LOG( "SMK video refused: it has no frames" );
            return false;
        }

        // Positive: milliseconds per frame; negative: tens of microseconds; 0: the customary 10 frames per second.
        const int32_t frameRate = static_cast<int32_t>( readLE32( data + 16 ) );
        // 40 gives 40000 microseconds per frame and -3333 gives 33330. The conversion to double
        // comes before the negation, so even the smallest 32-bit value can be negated.
        if ( frameRate > 0 ) {
            usPerFrame = static_cast<double>( frameRate ) * 1000.0;
        }
        else if ( frameRate < 0 ) {
            usPerFrame = -static_cast<double>( frameRate ) * 10.0;
        }
        else {
            usPerFrame = 100000.0;
        }

        const uint32_t flags = readLE32( data + 20 );
        for ( int track = 0; track < audioTrackCount; ++track ) {
            audioMaxSizes[track] = readLE32( data + 24 + 4 * track );
            audioRates[track] = readLE32( data + 72 + 4 * track );
            if ( ( audioRates[track] & audioPresent ) != 0 && ( audioRates[track] & audioUnsupportedCodecs ) != 0 ) {
                ERROR_LOG( "SMK video refused: audio track " << track << " uses an unsupported codec" );
                return false;
            }
        }

        // A ring frame (flag bit 0) adds one table entry after the last frame; it is never played.
        const uint64_t entries = uint64_t{ frames } + ( flags & 1 );
        // Each entry takes 4 bytes in the size table and 1 in the type table. With 10 frames and a
        // ring frame there are 11 entries: the types start at 104 + 44 = 148 and the trees at 104
        // + 55 = 159. The 64-bit sum cannot wrap even for the largest frame count.
        const uint64_t tablesEnd = smkHeaderSize + entries * 5;
        const uint64_t treesSize = readLE32( data + 52 );
        if ( tablesEnd + treesSize > size ) {
            ERROR_LOG( "SMK video refused: its frame tables and trees need more than the " << size << " bytes of the file" );
            return false;
        }
        frameTypesOffset = static_cast<size_t>( smkHeaderSize + entries * 4 );
        firstChunkOffset = static_cast<size_t>( tablesEnd + treesSize );

        uint64_t chunksEnd = firstChunkOffset;
        // Runs only after the tables are known to lie inside the file. It adds up all chunk sizes
        // once, so that stepping through the frames later can never leave the buffer.
        for ( uint32_t index = 0; index < entries; ++index ) {
            chunksEnd += chunkSize( index );
            if ( chunksEnd > size ) {
                ERROR_LOG( "SMK video refused: frame " << index << " runs past the end of the file" );
                return false;
            }
        }

        // The four trees follow one another in a single bit stream without alignment, so one
        // reader must serve them all.
        BitReader treeBits( data + tablesEnd, static_cast<size_t>( treesSize ) );
        static const char * const treeNames[4] = { "mono block map", "mono block colour", "full block", "block type" };
        for ( size_t tree = 0; tree < trees.size(); ++tree ) {
            const uint64_t allocation = readLE32( data + 56 + 4 * tree );
            // The header gives each tree's size in bytes, turned here into 4-byte nodes and
            // rounded up: 10 bytes allow 3 nodes. The cap keeps a damaged header from permitting a
            // huge tree.
            const uint64_t nodeLimit = std::min( ( allocation + 3 ) / 4, maxBigTreeNodes );
            if ( !trees[tree].read( treeBits, nodeLimit ) ) {
                ERROR_LOG( "SMK video refused: the " << treeNames[tree] << " tree is damaged" );
                return false;
            }
        }

        picture.assign( static_cast<size_t>( width ) * static_cast<size_t>( height ), 0 );
        // No frame is decoded yet. first() has to come before next(), which would otherwise go
        // straight to frame 1 with an empty picture.
        currentOffset = firstChunkOffset;
        return true;
    }

    SmkDecoder::AudioTrackInfo SmkDecoder::Video::trackInfo( const int track ) const
    {
        AudioTrackInfo info;
        const uint32_t rate = audioRates[track];
        // An absent track keeps the default values of AudioTrackInfo, whatever else its rate field
        // contains.
        if ( ( rate & audioPresent ) == 0 ) {
            return info;
        }
        info.sampleRate = rate & audioRateMask;
        info.channels = ( rate & audioStereo ) != 0 ? 2 : 1;
        info.bitsPerSample = ( rate & audio16Bit ) != 0 ? 16 : 8;
        info.compressed = ( rate & audioCompressed ) != 0;
        return info;
    }

    // Decodes the chunk at the current position. After damage the picture may be partly painted,
    // but the caller can go on with next(), because the next chunk's place comes from the size
    // table and not from what was decoded.
    SmkDecoder::FrameResult SmkDecoder::Video::decodeFrame()
    {
        // Samples belong to one frame only; a track without a record in this frame must end up
        // empty, not with the previous sound.
        for ( std::vector<uint8_t> & samples : audio ) {
            samples.clear();
        }
        if ( decodeChunk() ) {
            return FrameResult::Decoded;
        }

        // A damaged frame gives no sound at all rather than part of it.
        for ( std::vector<uint8_t> & samples : audio ) {
            samples.clear();
        }
        return FrameResult::Damaged;
    }

    // Walks the chunk in its fixed order: palette record, audio records by rising track number,
    // then block data up to the end. Records of disabled parts are still measured and stepped
    // over, since each one's start depends on the lengths before it.
    bool SmkDecoder::Video::decodeChunk()
    {
        const uint8_t * data = bytes.data() + currentOffset;
        size_t size = chunkSize( current );
        const uint8_t types = chunkTypes( current );

        if ( ( types & 1 ) != 0 ) {
            // The record's first byte is its length in units of 4 bytes, itself included.
            const size_t recordSize = size > 0 ? size_t{ 4 } * data[0] : 0;
            if ( recordSize == 0 || recordSize > size ) {
                ERROR_LOG( "SMK frame " << current << " is damaged: its palette record does not fit the frame" );
                return false;
            }
            // The length byte is left out of the operations: a first byte of 3 means 12 bytes in
            // all, of which 11 are passed on.
            if ( videoEnabled && !decodePalette( data + 1, recordSize - 1 ) ) {
                ERROR_LOG( "SMK frame " << current << " is damaged: bad palette record" );
                return false;
            }
            data += recordSize;
            size -= recordSize;
        }

        for ( int track = 0; track < audioTrackCount; ++track ) {
            if ( ( types & ( 2 << track ) ) == 0 ) {
                continue;
            }
            // The length includes its own four bytes, so anything below 4 is damaged and would
            // make the subtraction below wrap around.
            const size_t recordSize = size >= 4 ? readLE32( data ) : 0;
            if ( recordSize < 4 || recordSize > size ) {
                ERROR_LOG( "SMK frame " << current << " is damaged: the record of audio track " << track << " does not fit the frame" );
                return false;
            }
            if ( ( audioEnabled & ( 1 << track ) ) != 0 && !decodeAudio( track, data + 4, recordSize - 4 ) ) {
                ERROR_LOG( "SMK frame " << current << " is damaged: bad record of audio track " << track );
                return false;
            }
            data += recordSize;
            size -= recordSize;
        }

        // Whatever the records left over is block data; it has no length of its own.
        if ( videoEnabled && !decodeVideo( data, size ) ) {
            ERROR_LOG( "SMK frame " << current << " is damaged: its block data ends early" );
            return false;
        }
        return true;
    }

    // Runs operations until all 256 entries are accounted for; bytes left after that are ignored.
    // Nothing reaches the palette unless the whole record is good.
    bool SmkDecoder::Video::decodePalette( const uint8_t * data, const size_t size )
    {
        // Copies read the palette as it was before this record, never entries the record changed already.
        const std::array<uint8_t, paletteSize> previous = palette;
        std::array<uint8_t, paletteSize> updated = palette;

        size_t position = 0;
        size_t entry = 0;
        while ( entry < 256 ) {
            if ( position >= size ) {
                return false;
            }
            const uint8_t operation = data[position++];
            if ( ( operation & 0x80 ) != 0 ) {
                // Keeps a run of entries unchanged: 0x83 passes over 4 of them.
                const size_t count = ( operation & 0x7F ) + size_t{ 1 };
                if ( entry + count > 256 ) {
                    return false;
                }
                entry += count;
            }
            else if ( ( operation & 0x40 ) != 0 ) {
                const size_t count = ( operation & 0x3F ) + size_t{ 1 };
                if ( position >= size ) {
                    return false;
                }
                const size_t source = data[position++];
                // Both ranges must stay within 256 entries. The bytes 0x41 0x10 copy 2 entries,
                // starting at old entry 16.
                if ( entry + count > 256 || source + count > 256 ) {
                    return false;
                }
                std::memcpy( updated.data() + entry * 3, previous.data() + source * 3, count * 3 );
                entry += count;
            }
            else {
                if ( position + 2 > size ) {
                    return false;
                }
                // The operation byte is itself the first component; its two top bits are known to
                // be 0 here, so it needs no mask.
                updated[entry * 3] = expandColour( operation );
                updated[entry * 3 + 1] = expandColour( data[position] & 0x3F );
                updated[entry * 3 + 2] = expandColour( data[position + 1] & 0x3F );
                position += 2;
                ++entry;
            }
        }

        palette = updated;
        return true;
    }

    // Fills the track's buffer for this frame, by plain copy or by unpacking.
    bool SmkDecoder::Video::decodeAudio( const int track, const uint8_t * data, const size_t size )
    {
        if ( ( audioRates[track] & audioCompressed ) == 0 ) {
            audio[track].assign( data, data + size );
            return true;
        }
        return decodeCompressedAudio( track, data, size );
    }

    // Unpacks sound stored as differences between successive samples of a channel, each coded by
    // Huffman trees that the record brings along. The samples of two channels alternate in the
    // output, left first.
    bool SmkDecoder::Video::decodeCompressedAudio( const int track, const uint8_t * data, const size_t size )
    {
        if ( size < 4 ) {
            return false;
        }
        const uint32_t unpackedSize = readLE32( data );
        // The size comes from the data, so it is checked before any memory is allocated for it.
        if ( unpackedSize > audioMaxSizes[track] || unpackedSize > maxAudioBytesPerFrame ) {
            return false;
        }

        BitReader bits( data + 4, size - 4 );
        if ( bits.read( 1 ) == 0 ) {
            // A record that says it holds no sound.
            return !bits.overrun();
        }
        const bool stereo = bits.read( 1 ) != 0;
        const bool wide = bits.read( 1 ) != 0;
        // Callers learn the format from the track info, so a record in another format cannot be
        // accepted.
        if ( stereo != ( ( audioRates[track] & audioStereo ) != 0 ) || wide != ( ( audioRates[track] & audio16Bit ) != 0 ) ) {
            return false;
        }

        const size_t channels = stereo ? 2 : 1;
        const size_t sampleBytes = wide ? 2 : 1;
        // Only whole sample groups are allowed. Together with the check for 0 below, this
        // guarantees room for the first sample of every channel.
        if ( unpackedSize % ( channels * sampleBytes ) != 0 ) {
            return false;
        }

        // Mono 8-bit: one tree; stereo: left then right; 16-bit: low then high byte of each channel.
        std::array<HuffmanTree, 4> deltaTrees;
        const size_t treeCount = channels * sampleBytes;
        for ( size_t tree = 0; tree < treeCount; ++tree ) {
            if ( !readSmallTree( bits, deltaTrees[tree] ) ) {
                return false;
            }
        }
        if ( unpackedSize == 0 ) {
            return !bits.overrun();
        }

        std::vector<uint8_t> & samples = audio[track];
        samples.resize( unpackedSize );
        uint8_t * out = samples.data();

        if ( !wide ) {
            // The first sample of each channel is sent whole, the right channel's first.
            uint8_t value[2] = { 0, 0 };
            if ( stereo ) {
                value[1] = static_cast<uint8_t>( bits.read( 8 ) );
            }
            value[0] = static_cast<uint8_t>( bits.read( 8 ) );
            for ( size_t i = 0; i < channels; ++i ) {
                out[i] = value[i];
            }
            for ( size_t i = channels; i < unpackedSize; ++i ) {
                const size_t channel = stereo ? ( i & 1 ) : 0;
                // The sum wraps at 8 bits, as the differences expect: 250 plus 10 gives 4.
                value[channel] = static_cast<uint8_t>( value[channel] + deltaTrees[channel].decode( bits ) );
                out[i] = value[channel];
            }
        }
        else {
            // Whole first samples come high byte first.
            uint16_t value[2] = { 0, 0 };
            // Counts down so that the right channel is read first, as in the 8-bit case.
            for ( size_t i = channels; i-- > 0; ) {
                const uint32_t high = bits.read( 8 );
                value[i] = static_cast<uint16_t>( ( high << 8 ) | bits.read( 8 ) );
            }
            const size_t sampleCount = unpackedSize / 2;
            for ( size_t i = 0; i < sampleCount; ++i ) {
                const size_t channel = stereo ? ( i & 1 ) : 0;
                if ( i >= channels ) {
                    // Each channel owns two trees: 0 and 1 serve the left one, 2 and 3 the right
                    // one. The low byte must be decoded before the high byte.
                    const uint32_t low = deltaTrees[channel * 2].decode( bits );
                    const uint32_t delta = low | ( deltaTrees[channel * 2 + 1].decode( bits ) << 8 );
                    value[channel] = static_cast<uint16_t>( value[channel] + delta );
                }
                // 16-bit samples are written low byte first on every machine.
                out[i * 2] = static_cast<uint8_t>( value[channel] & 0xFF );
                out[i * 2 + 1] = static_cast<uint8_t>( value[channel] >> 8 );
            }
        }

        // The loops above are bounded by unpackedSize, so one check at the end is enough; samples
        // made from missing bits are thrown away.
        if ( bits.overrun() ) {
            samples.clear();
            return false;
        }
        return true;
    }

    // Paints the picture in 4 x 4 blocks, left to right and top to bottom, in runs of the same
    // kind. Returning false leaves the blocks painted so far in the picture.
    bool SmkDecoder::Video::decodeVideo( const uint8_t * data, const size_t size )
    {
        for ( BigTree & tree : trees ) {
            tree.resetCache();
        }

        BitReader bits( data, size );
        const size_t stride = static_cast<size_t>( width );
        // Only whole blocks are coded, so columns or rows beyond a multiple of 4 stay 0. A side
        // below 4 gives no blocks at all, and the divisions by blocksWide are never reached.
        const uint32_t blocksWide = static_cast<uint32_t>( width ) / 4;
        const uint32_t blockCount = blocksWide * ( static_cast<uint32_t>( height ) / 4 );

        uint32_t block = 0;
        while ( block < blockCount ) {
            // Bits 0-1 are the kind, bits 2-7 the run code and the high byte the colour of solid
            // blocks. 0x1A07 means kind 3, run code 1, so 2 solid blocks of colour 0x1A.
            const uint32_t type = trees[TreeType].lookup( bits );
            const uint32_t kind = type & 3;
            // A run may claim more blocks than are left; cutting it here keeps all writes inside
            // the picture.
            const uint32_t runEnd = std::min<uint32_t>( block + blockRuns[( type >> 2 ) & 63], blockCount );

            // Full blocks of the later variant name one of three layouts, once for the whole run.
            enum class FullMode
            {
                Normal,
                Double,
                Half
            } mode = FullMode::Normal;
            if ( kind == BlockFull && fullBlockModes ) {
                // Bit 1 selects Double, bits 0 1 select Half and bits 0 0 keep Normal.
                if ( bits.read( 1 ) != 0 ) {
                    mode = FullMode::Double;
                }
                else if ( bits.read( 1 ) != 0 ) {
                    mode = FullMode::Half;
                }
            }

            for ( ; block < runEnd; ++block ) {
                // At width 320 there are 80 blocks per row, so block 85 is in block row 1, column
                // 5, and starts at byte 4 * 320 + 20 = 1300.
                uint8_t * out = picture.data() + ( block / blocksWide ) * 4 * stride + ( block % blocksWide ) * 4;
                switch ( kind ) {
                    case BlockMono: {
                        // The colours come before the map in the data, so these two lookups must
                        // not be swapped.
                        const uint32_t colours = trees[TreeMonoColours].lookup( bits );
                        const uint32_t map = trees[TreeMonoMap].lookup( bits );
                        const uint8_t low = static_cast<uint8_t>( colours & 0xFF );
                        const uint8_t high = static_cast<uint8_t>( colours >> 8 );
                        for ( uint32_t row = 0; row < 4; ++row, out += stride ) {
                            for ( uint32_t column = 0; column < 4; ++column ) {
                                // Map bit 0 is the top left pixel and bit 15 the bottom right one;
                                // a map of 1 paints only the top left pixel in the high colour.
                                out[column] = ( ( map >> ( row * 4 + column ) ) & 1 ) != 0 ? high : low;
                            }
                        }
                        break;
                    }
                    case BlockFull:
                        if ( mode == FullMode::Double ) {
                            // Each byte paints a 2 x 2 square.
                            for ( int half = 0; half < 2; ++half ) {
                                // A block in this layout takes two lookups, against four for Half
                                // and eight for Normal.
                                const uint32_t value = trees[TreeFull].lookup( bits );
                                const uint8_t left = static_cast<uint8_t>( value & 0xFF );
                                const uint8_t right = static_cast<uint8_t>( value >> 8 );
                                for ( int row = 0; row < 2; ++row, out += stride ) {
                                    out[0] = left;
                                    out[1] = left;
                                    out[2] = right;
                                    out[3] = right;
                                }
                            }
                        }
                        else if ( mode == FullMode::Half ) {
                            // Each row pair is coded once, right half first.
                            for ( int half = 0; half < 2; ++half ) {
                                const uint32_t right = trees[TreeFull].lookup( bits );
                                const uint32_t left = trees[TreeFull].lookup( bits );
                                for ( int row = 0; row < 2; ++row, out += stride ) {
                                    out[0] = static_cast<uint8_t>( left & 0xFF );
                                    out[1] = static_cast<uint8_t>( left >> 8 );
                                    out[2] = static_cast<uint8_t>( right & 0xFF );
                                    out[3] = static_cast<uint8_t>( right >> 8 );
                                }
                            }
                        }
                        else {
                            // Each row is coded right half first.
                            for ( int row = 0; row < 4; ++row, out += stride ) {
                                const uint32_t right = trees[TreeFull].lookup( bits );
                                const uint32_t left = trees[TreeFull].lookup( bits );
                                out[0] = static_cast<uint8_t>( left & 0xFF );
                                out[1] = static_cast<uint8_t>( left >> 8 );
                                out[2] = static_cast<uint8_t>( right & 0xFF );
                                out[3] = static_cast<uint8_t>( right >> 8 );
                            }
                        }
                        break;
                    // Keeps the pixels of the previous frame and reads nothing from the data.
                    case BlockVoid:
                        break;
                    default: {
                        // The colour came with the type value, so the whole run needs no further
                        // bits.
                        const uint8_t colour = static_cast<uint8_t>( type >> 8 );
                        for ( int row = 0; row < 4; ++row, out += stride ) {
                            std::memset( out, colour, 4 );
                        }
                        break;
                    }
                }
            }

            // A run decodes at most 2048 blocks from zeros past the end before this check stops it.
            if ( bits.overrun() ) {
                return false;
            }
        }
        return true;
    }

    SmkDecoder::SmkDecoder() = default;

    SmkDecoder::~SmkDecoder() = default;

    // Any video already open is closed first, so a failure leaves the decoder empty. A file that
    // cannot be opened returns false without a log line, unlike the later failures.
    bool SmkDecoder::openFile( const std::string & path )
    {
        close();

        // Opening at the end makes tellg() return the file's length.
        std::ifstream file( path, std::ios::binary | std::ios::ate );
        if ( !file ) {
            return false;
        }
        const std::streamoff length = file.tellg();
        if ( length < 0 ) {
            return false;
        }
        if ( static_cast<uint64_t>( length ) > maxFileSize ) {
            ERROR_LOG( "SMK video refused: " << path << " is " << length << " bytes long" );
            return false;
        }

        std::vector<uint8_t> bytes( static_cast<size_t>( length ) );
        file.seekg( 0 );
        // An empty file skips the read and is then refused by parse() as too short for a header.
        if ( !bytes.empty() && !file.read( reinterpret_cast<char *>( bytes.data() ), static_cast<std::streamsize>( bytes.size() ) ) ) {
            ERROR_LOG( "Cannot read the SMK video " << path );
            return false;
        }
        return openMemory( std::move( bytes ) );
    }

    // Takes over the bytes, which stay in memory while the video is open because each frame is
    // decoded straight from them.
    bool SmkDecoder::openMemory( std::vector<uint8_t> bytes )
    {
        close();
        if ( bytes.size() > maxFileSize ) {
            ERROR_LOG( "SMK video refused: " << bytes.size() << " bytes" );
            return false;
        }

        auto video = std::make_unique<Video>();
        video->bytes = std::move( bytes );
        if ( !video->parse() ) {
            return false;
        }
        // Stored only after parse() succeeded, so every other method may treat a non-null _video
        // as fully checked.
        _video = std::move( video );
        return true;
    }

    // Pointers and references obtained from an open video through frame(), audioData() or
    // palette() are invalid after this.
    void SmkDecoder::close()
    {
        _video.reset();
    }

    int32_t SmkDecoder::width() const
    {
        return _video ? _video->width : 0;
    }

    int32_t SmkDecoder::height() const
    {
        return _video ? _video->height : 0;
    }

    uint32_t SmkDecoder::frameCount() const
    {
        return _video ? _video->frames : 0;
    }

    double SmkDecoder::microsecondsPerFrame() const
    {
        return _video ? _video->usPerFrame : 0.0;
    }

    // Bit n is set when track n exists in the file, whether or not it is enabled.
    uint8_t SmkDecoder::audioTrackMask() const
    {
        uint8_t mask = 0;
        if ( _video ) {
            for ( int track = 0; track < audioTrackCount; ++track ) {
                if ( ( _video->audioRates[track] & audioPresent ) != 0 ) {
                    mask = static_cast<uint8_t>( mask | ( 1 << track ) );
                }
            }
        }
        return mask;
    }

    SmkDecoder::AudioTrackInfo SmkDecoder::audioTrackInfo( const int track ) const
    {
        if ( !_video || track < 0 || track >= audioTrackCount ) {
            return {};
        }
        return _video->trackInfo( track );
    }

    // Takes effect from the next decoded frame and does nothing without a video. While off,
    // palette and picture stand still, so frames decoded after switching it on again build on an
    // outdated picture.
    void SmkDecoder::enableVideo( const bool enable )
    {
        if ( _video ) {
            _video->videoEnabled = enable;
        }
    }

    // Unknown or absent tracks are ignored. Switching a track off also discards its samples of the
    // current frame; switching it on brings sound only with the next decoded frame.
    void SmkDecoder::enableAudio( const int track, const bool enable )
    {
        if ( !_video || track < 0 || track >= audioTrackCount || ( audioTrackMask() & ( 1 << track ) ) == 0 ) {
            return;
        }
        if ( enable ) {
            _video->audioEnabled = static_cast<uint8_t>( _video->audioEnabled | ( 1 << track ) );
        }
        else {
            _video->audioEnabled = static_cast<uint8_t>( _video->audioEnabled & ~( 1 << track ) );
            _video->audio[track].clear();
        }
    }

    // Can be called again at any time to restart. The video and audio switches keep their
    // settings.
    SmkDecoder::FrameResult SmkDecoder::first()
    {
        if ( !_video ) {
            return FrameResult::End;
        }
        Video & video = *_video;
        // Frame 0 must start from an empty picture and a black palette, or its unchanged blocks
        // and entries would show leftovers from earlier playback.
        std::fill( video.picture.begin(), video.picture.end(), uint8_t{ 0 } );
        video.palette.fill( 0 );
        video.current = 0;
        video.currentOffset = video.firstChunkOffset;
        return video.decodeFrame();
    }

    // After the last frame this returns End and changes nothing, so the last picture and its sound
    // remain available.
    SmkDecoder::FrameResult SmkDecoder::next()
    {
        if ( !_video || _video->current + 1 >= _video->frames ) {
            return FrameResult::End;
        }
        Video & video = *_video;
        // Must come before the frame number changes, because the step is the size of the chunk
        // being left behind.
        video.currentOffset += video.chunkSize( video.current );
        ++video.current;
        return video.decodeFrame();
    }

    uint32_t SmkDecoder::currentFrame() const
    {
        return _video ? _video->current : 0;
    }

    // Without a video the reference is to a constant all-black palette, so callers need no special
    // case. With one, its contents change as frames are decoded.
    const std::array<uint8_t, SmkDecoder::paletteSize> & SmkDecoder::palette() const
    {
        static const std::array<uint8_t, paletteSize> black{};
        return _video ? _video->palette : black;
    }

    // The picture is allocated once by parse(), so the pointer stays the same across frames until
    // the video is closed; null without a video.
    const uint8_t * SmkDecoder::frame() const
    {
        return _video ? _video->picture.data() : nullptr;
    }

    // Valid only until the next frame is decoded, since that refills the buffer and may move it.
    // Use audioSize() to see whether there are samples.
    const uint8_t * SmkDecoder::audioData( const int track ) const
    {
        if ( !_video || track < 0 || track >= audioTrackCount ) {
            return nullptr;
        }
        return _video->audio[track].data();
    }

    size_t SmkDecoder::audioSize( const int track ) const
    {
        if ( !_video || track < 0 || track >= audioTrackCount ) {
            return 0;
        }
        return _video->audio[track].size();
    }
} // namespace norvane
