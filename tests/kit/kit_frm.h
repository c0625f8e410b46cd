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
} // namespace kit
