// SDL's key codes of the keys the milestone's scripts press.
#pragma once

#include <cstdint>

namespace {
    constexpr int32_t milestoneReturn = 13;
    constexpr int32_t milestoneEscape = 27;
    constexpr int32_t milestoneRight = 0x4000004F;
    constexpr int32_t milestoneDown = 0x40000051;
    constexpr int32_t milestoneUp = 0x40000052;
} // namespace
