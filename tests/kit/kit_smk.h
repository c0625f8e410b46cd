// A writer of small SMK videos for tests, in two layers.
//
// makeSmk() turns frames given as plain pictures, palettes and PCM samples into a
// valid file: it picks each 4 x 4 block's kind (unchanged, one colour, two
// colours, full, and in the later variant the full layouts with doubled pixels or
// doubled rows), groups blocks into runs and codes everything with balanced
// Huffman trees, so every leaf of a tree has a code of about the same length.
//
// The lower layer (bit writer, tree writers, records, assembleSmk) lets a test
// build a file bit by bit when it must pin down one detail of the format
// independently of the automatic choices above, or damage one field.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit {
    // Bits in the order the video reads them: the first bit written is bit 0 of the first byte.
    class SmkBitWriter
    {
    public:
        // The low `count` bits of value, bit 0 first.
        void put( uint32_t value, int count );

        size_t bitCount() const { return _bitCount; }

        // The bits so far, the last byte padded with zero bits.
        const std::vector<uint8_t> & bytes() const { return _bytes; }

    private:
        std::vector<uint8_t> _bytes;
        size_t _bitCount{ 0 };
    };

    struct SmkCode
    {
        uint32_t bits{ 0 };
        int length{ 0 };
    };

    // The codes of a tree written by one of the tree writers below.
    struct SmkTree
    {
        std::map<uint32_t, SmkCode> codes;
        // For a 16-bit tree: the allocation size the header must carry, 4 x nodes + 12.
        uint32_t allocationSize{ 0 };

        // Writes the code of a value of the tree (throws for a value it does not hold).
        void write( SmkBitWriter & out, uint32_t value ) const;
    };

    // A tree over a non-empty set of 8-bit values: presence bit, shape, closing bit.
    SmkTree writeSmkSmallTree( SmkBitWriter & out, const std::vector<uint8_t> & values );

    // A tree over a non-empty set of 16-bit values, with its low and high byte trees and three escape values. By
    // default the escapes match none of the leaves (the largest 16-bit values outside the set), so the decoder's
    // cache of recent values never changes what a code means; a test of that cache passes escapes of its own.
    SmkTree writeSmkBigTree( SmkBitWriter & out, const std::vector<uint16_t> & values );
    SmkTree writeSmkBigTree( SmkBitWriter & out, const std::vector<uint16_t> & values, const std::array<uint16_t, 3> & escapes );

    // The palette record for the given operations: length byte, operations, zero padding to a multiple of 4.
    std::vector<uint8_t> smkPaletteRecord( const std::vector<uint8_t> & operations );

    // An audio record: its length (4 + payload) and the payload.
    std::vector<uint8_t> smkAudioRecord( const std::vector<uint8_t> & payload );

    // The payload of a delta-compressed audio record for the given PCM bytes (8-bit unsigned or 16-bit signed
    // little-endian, stereo interleaved left, right). No samples give a record that says it holds none.
    std::vector<uint8_t> smkCompressedAudio( const std::vector<uint8_t> & samples, int channels, int bitsPerSample );

    // One frame's data as it is stored in the file.
    struct SmkChunk
    {
        std::vector<uint8_t> bytes;
        // Bit 0: palette record; bit 1 + t: audio record of track t.
        uint8_t types{ 0 };
        bool key{ false };
    };

    // A file given field by field; chunks are zero-padded to a multiple of 4.
    struct SmkLayout
    {
        std::string signature{ "SMK2" };
        uint32_t width{ 0 };
        uint32_t height{ 0 };
        // The frame count of the header; chunks holds one more entry when flags has the ring frame bit.
        uint32_t frames{ 0 };
        int32_t frameRate{ 100 };
        uint32_t flags{ 0 };
        std::array<uint32_t, 7> audioSize{};
        std::array<uint32_t, 7> audioRate{};
        // Allocation sizes of the four video trees in file order: mono map, mono colours, full, type.
        std::array<uint32_t, 4> treeSizes{};
        std::vector<uint8_t> trees;
        std::vector<SmkChunk> chunks;
    };

    std::vector<uint8_t> assembleSmk( const SmkLayout & layout );

    struct SmkAudioTrack
    {
        // 0: the track does not exist.
        uint32_t sampleRate{ 0 };
        int channels{ 1 };
        int bitsPerSample{ 8 };
        bool compressed{ false };
    };

    struct SmkFrame
    {
        // 768 colour components of 0 .. 63 (red, green, blue per colour); empty: the colours stay as they are.
        std::vector<uint8_t> palette;
        // When not empty: these palette operations are written as the record instead of palette.
        std::vector<uint8_t> paletteOps;
        // width x height colour indices; empty: the picture stays as it is.
        std::vector<uint8_t> pixels;
        // PCM bytes of each track in that track's format; a record is written for every existing track.
        std::array<std::vector<uint8_t>, 7> audio;
    };

    struct SmkVideo
    {
        // The later variant ("SMK4"), whose full blocks have three layouts.
        bool fullBlockModes{ false };
        uint32_t width{ 0 };
        uint32_t height{ 0 };
        int32_t frameRate{ 100 };
        // Adds the frame that leads from the last frame back to the first one.
        bool ringFrame{ false };
        std::array<SmkAudioTrack, 7> tracks;
        std::vector<SmkFrame> frames;
    };

    std::vector<uint8_t> makeSmk( const SmkVideo & video );

    // A palette of 256 distinct colours in 6-bit components.
    std::vector<uint8_t> smkTestPalette();
} // namespace kit
