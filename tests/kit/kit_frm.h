// Monster animation records ("FRM.BIN") for tests: every field of the 821-byte
// little-endian record settable, counts included, so that a test can write a
// record the game accepts or one with any damage it likes. The writer writes the
// fields as they are and never clamps a count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {
    struct FrmPoint
    {
        int16_t x{ 0 };
        int16_t y{ 0 };
    };

    struct FrmRecord
    {
        uint8_t firstByte{ 0 };
        FrmPoint blindOffset;
        std::array<std::array<int8_t, 16>, 7> frameXOffsets{};
        uint8_t idleCount{ 0 };
        std::array<float, 5> idlePriorities{};
        std::array<uint32_t, 5> idleSecondValues{};
        uint32_t idleDelay{ 0 };
        uint32_t moveSpeed{ 0 };
        uint32_t shootingSpeed{ 0 };
        uint32_t flightSpeed{ 0 };
        std::array<FrmPoint, 3> projectileOffsets{};
        uint8_t projectileAngleCount{ 0 };
        std::array<float, 12> projectileAngles{};
        int32_t troopCountOffsetNormal{ 0 };
        int32_t troopCountOffsetMirrored{ 0 };
        std::array<uint8_t, 34> frameCounts{};
        std::array<std::array<uint8_t, 16>, 34> frames{};

        // Sets the frames of a sequence (at most 16) and its count.
        FrmRecord & withFrames( size_t sequence, const std::vector<uint8_t> & sequenceFrames );
        // Sets the x offsets of a list (at most 16); the rest of the list is zero.
        FrmRecord & withXOffsets( size_t list, const std::vector<int8_t> & offsets );
        // Sets the idle count and the first priorities and second values.
        FrmRecord & withIdles( const std::vector<float> & priorities, const std::vector<uint32_t> & secondValues );
        // Sets the angle count and the first angles.
        FrmRecord & withAngles( const std::vector<float> & angles );
    };

    // A record the game accepts: frames in the sequences a monster cannot do without
    // (2, 7, 13, 14, 16, 20, 24), one idle animation, speeds of a walking monster.
    FrmRecord validFrmRecord();

    // The 821 bytes of a record.
    std::vector<uint8_t> frmBytes( const FrmRecord & record );

    // The input of the fuzz targets that read a record: the monster id (signed, so that ids outside the table come too),
    // a control byte, then the record's bytes. With bit 0 of the control byte set, a record shorter than 821 bytes is
    // padded with zeros to that size, so that mutations reach the fields instead of dying at the size check; a longer
    // one is kept whole.
    struct FrmFuzzInput
    {
        int monsterId{ 0 };
        uint8_t control{ 0 };
        std::vector<uint8_t> record;
    };

    // False, reading nothing, for an input without its two leading bytes.
    bool readFrmFuzzInput( const uint8_t * data, size_t size, FrmFuzzInput & input );
    // An input of that form, with `tail` bytes 0xFF after the record.
    std::vector<uint8_t> frmFuzzSeed( int monsterId, uint8_t control, const FrmRecord & record, size_t tail = 0 );
} // namespace kit
