// What a strike or a spell did to one unit, and the list of such records that the battle
// screen reads to show the results. A record names its unit and does not own it.
#pragma once

#include <cstdint>
#include <vector>

namespace Battle {
    class Unit;

    struct TargetInfo
    {
        TargetInfo() = default;
        explicit TargetInfo( Unit * unit_ ) : unit( unit_ ) {}

        Unit * unit{ nullptr };
        // The damage to apply or applied. Chain Lightning passes the target's place in the
        // chain, 0 to 3, here on the way in.
        uint64_t damage{ 0 };
        uint32_t killed{ 0 };
        bool resisted{ false };
    };

    // A unit appears in a list at most once.
    using TargetsInfo = std::vector<TargetInfo>;
} // namespace Battle
