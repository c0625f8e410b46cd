// Generated table of the fog pieces: one row per step, in the order they are tried.
// Masks are Direction bits (centre 256).
#pragma once

#include <array>
#include <cstdint>

namespace Maps::FogTable {
    enum class StepKind : uint8_t
    {
        FullTile,  // the full fog tile of "CLOF32.TIL"
        Edge,      // a fog edge sprite of "CLOP32.ICN"
        ExactMasks // the mask must be one of exactMasks
    };

    struct Step
    {
        StepKind kind;
        uint16_t fogged;       // every one of these must be fogged
        uint16_t clear;        // none of these may be
        uint8_t spriteOddTile; // edge sprite on a tile of odd index
        uint8_t spriteEvenTile;
        bool mirrored;
    };

    // Tried in order; the first that matches draws. The last matches anything.
    constexpr std::array<Step, 39> steps{ {
        { StepKind::FullTile, 511, 0, 0, 0, false }, { StepKind::Edge, 256, 170, 10, 10, false },
        { StepKind::Edge, 258, 168, 6, 6, false },   { StepKind::Edge, 264, 162, 7, 7, false },
        { StepKind::Edge, 384, 42, 7, 7, true },     { StepKind::Edge, 288, 138, 8, 8, false },
        { StepKind::Edge, 290, 136, 9, 9, false },   { StepKind::Edge, 392, 34, 29, 29, false },
        { StepKind::ExactMasks, 0, 0, 0, 0, false }, { StepKind::Edge, 480, 10, 11, 11, false },
        { StepKind::Edge, 312, 130, 11, 11, true },  { StepKind::Edge, 387, 40, 12, 12, false },
        { StepKind::Edge, 270, 160, 12, 12, true },  { StepKind::Edge, 427, 84, 19, 19, false },
        { StepKind::Edge, 430, 81, 19, 19, true },   { StepKind::Edge, 490, 21, 20, 20, false },
        { StepKind::Edge, 442, 69, 20, 20, true },   { StepKind::Edge, 426, 85, 22, 22, false },
        { StepKind::Edge, 488, 18, 24, 24, false },  { StepKind::Edge, 440, 66, 24, 24, true },
        { StepKind::Edge, 419, 72, 25, 25, false },  { StepKind::Edge, 302, 144, 25, 25, true },
        { StepKind::Edge, 482, 9, 26, 26, false },   { StepKind::Edge, 314, 132, 26, 26, true },
        { StepKind::Edge, 395, 36, 30, 30, false },  { StepKind::Edge, 398, 33, 30, 30, true },
        { StepKind::Edge, 416, 74, 27, 27, false },  { StepKind::Edge, 296, 147, 27, 27, true },
        { StepKind::Edge, 386, 57, 28, 28, false },  { StepKind::Edge, 266, 228, 28, 28, true },
        { StepKind::Edge, 394, 37, 31, 31, false },  { StepKind::Edge, 298, 148, 32, 32, false },
        { StepKind::Edge, 418, 73, 32, 32, true },   { StepKind::Edge, 424, 82, 33, 33, false },
        { StepKind::Edge, 504, 2, 0, 1, false },     { StepKind::Edge, 399, 32, 4, 5, false },
        { StepKind::Edge, 483, 8, 2, 3, false },     { StepKind::Edge, 318, 128, 2, 3, true },
        { StepKind::FullTile, 0, 0, 0, 0, false },
    } };

    struct ExactMask
    {
        uint16_t mask;
        uint8_t sprite;
        bool mirrored;
    };

    constexpr std::array<ExactMask, 14> exactMasks{ {
        { 287, 14, true },
        { 380, 13, true },
        { 431, 23, false },
        { 443, 17, false },
        { 446, 16, true },
        { 447, 22, true },
        { 455, 14, false },
        { 491, 16, false },
        { 494, 17, true },
        { 497, 13, false },
        { 506, 18, false },
        { 507, 15, false },
        { 510, 15, true },
        { 495, 22, false },
    } };
} // namespace Maps::FogTable
