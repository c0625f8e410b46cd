// Writer of sprite sheets (ICN entries): run coding of pictures with every
// instruction the decoder knows, sheets of such sprites with their header table,
// a sample picture that needs every kind of run, and damaged sheets.
//
// The sheet writer checks nothing, so that a test can write headers and offsets
// that point anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace kit {
    // The run bytes of one sprite, one instruction at a time, written exactly as asked (counts out of an instruction's
    // range included).
    class IcnRuns
    {
    public:
        // 0x01 - 0x7F: the colours drawn opaque.
        IcnRuns & literal( const std::vector<uint8_t> & colours );
        // 0x81 - 0xBF: count 1 - 63 pixels left transparent.
        IcnRuns & skip( uint8_t count );
        // 0xC2 - 0xFF: count 2 - 63 pixels of one colour.
        IcnRuns & shortFill( uint8_t count, uint8_t colour );
        // 0xC1: count 0 - 255 pixels of one colour.
        IcnRuns & longFill( uint8_t count, uint8_t colour );
        // 0xC0: count pixels of transform value 2 - 17; counts 1 - 3 are stored in the instruction's operand, any other
        // count in one more byte. Without `draw` the operand's draw bit is clear.
        IcnRuns & transform( uint8_t count, uint8_t value, bool draw = true );
        // 0xC0 with the operand as given (and no count byte).
        IcnRuns & transformOperand( uint8_t operand );
        IcnRuns & nextRow();
        IcnRuns & end();
        IcnRuns & raw( const std::vector<uint8_t> & bytes );

        const std::vector<uint8_t> & bytes() const { return _bytes; }

    private:
        std::vector<uint8_t> _bytes;
    };

    // The runs that decode back to a two-layer picture: skips for transparent pixels, transform runs for values 2 - 15,
    // short and long fills for repeated colours, literals for the rest, a next-row byte after each row and an end byte
    // after the last. Transparent pixels at the end of a row are not coded. Colours under pixels that are not opaque,
    // and transform values above 15, are not kept.
    std::vector<uint8_t> encodeIcnSprite( const norvane::Image & image );

    struct IcnSprite
    {
        int16_t x{ 0 };
        int16_t y{ 0 };
        uint16_t width{ 0 };
        uint16_t height{ 0 };
        uint8_t type{ 0 };
        std::vector<uint8_t> runs;
        // Where the header says the runs are (from entry byte 6), instead of where they were written.
        std::optional<uint32_t> dataOffset{};
    };

    // The header and runs of a picture.
    IcnSprite icnSprite( const norvane::Sprite & sprite );

    struct IcnSheetOptions
    {
        // Instead of the number of sprites, and of the bytes from entry byte 6 to the end of the last runs.
        std::optional<uint16_t> count{};
        std::optional<uint32_t> bodySize{};
    };

    // Count, body size, the headers of all sprites, then their runs back to back in the same order.
    std::vector<uint8_t> icnSheet( const std::vector<IcnSprite> & sprites, const IcnSheetOptions & options = {} );

    // A sheet of the pictures, coded by encodeIcnSprite.
    std::vector<uint8_t> icnSheetOf( const std::vector<norvane::Sprite> & sprites );

    // A picture whose rows mix every kind of run: noise, short and long single-colour runs, short and long gaps,
    // shadows of every transform value, transparent row ends. The same seed gives the same picture.
    norvane::Sprite icnSamplePicture( int32_t width, int32_t height, uint32_t seed = 0 );

    // Two small sprites: 4 x 2 at offset (1, -2), rows 1 2 3 4 and 9 9 9 9, all opaque; 3 x 3 at (0, 0), row 0 a
    // transparent pixel and two of transform value 5, row 1 colour 7 and two transparent pixels, row 2 transparent.
    std::vector<IcnSprite> icnSmallSprites();

    enum class IcnDamage
    {
        // Five bytes: not even the count and the body size.
        ShortEntry,
        // Three sprites announced, the entry ends inside the second header.
        HeaderTableCut,
        // The second sprite's runs start far beyond the entry.
        RunsBeyondEntry,
        // The body size reaches 1000 bytes past the entry.
        BodyBeyondEntry,
        // The body size ends before the second (last) sprite's runs start.
        BodyBeforeLastSprite,
        // The second sprite's runs are stored before the first's.
        OffsetsDescending,
        // A 65535 x 65535 sprite.
        HugeSprite,
        // 300 sprites of 16384 x 4096: each as large as a picture may be, 40 gigabytes together.
        HugeSheet,
        // The runs end inside a fill and inside a literal.
        RunsCutInOperand,
        // Runs that pass the end of the row and the last row, and a count byte that announces more than the row holds.
        RunsPastSprite
    };

    // The sheet of icnSmallSprites with that damage (HugeSheet: of its own sprites).
    std::vector<uint8_t> damagedIcnSheet( IcnDamage damage );
} // namespace kit
