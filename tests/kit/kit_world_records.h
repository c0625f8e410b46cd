// The world record of a saved game, written byte by byte in the saved games' big-endian
// form in the layout of any format version: saves of 9801 and older carry two week
// records after the month, their kingdoms and ultimate artifact follow their own
// version rules (kit_kingdom_records, kit_artifact). The tiles, the hero pool and the
// towns, whose records no version changed, are given as the bytes of their records.
// Counts are written as given (unset: the number of entries), so a test or a fuzz seed
// states a damaged record as easily as a sound one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit_artifact.h"
#include "kit_kingdom_records.h"

namespace kit {
    struct CapturedObjectRecord
    {
        int32_t index = 0;
        int32_t objectType = 0;
        int32_t color = 0;
        int32_t monster = 0;
        uint32_t count = 0;
        int32_t split = 1;
    };

    struct EventDateRecord
    {
        // Wood, mercury, ore, sulfur, crystal, gems, gold.
        std::array<int32_t, 7> funds{};
        bool computer = false;
        uint32_t first = 0;
        uint32_t subsequent = 0;
        int32_t colors = 0;
        std::string message;
        std::string title;
    };

    struct WorldRecord
    {
        uint16_t width = 0;
        uint16_t height = 0;
        // Unset: width x height.
        std::optional<uint32_t> tileCount;
        // The tile records, one after another, in index order.
        std::vector<uint8_t> tiles;
        // The whole pool record (its count and 73 heroes) and the whole town list record.
        std::vector<uint8_t> heroPool;
        std::vector<uint8_t> castles;
        // Seven empty slots unless set.
        std::vector<KingdomRecord> kingdoms = std::vector<KingdomRecord>( 7 );
        std::optional<uint32_t> rumorCount;
        std::vector<std::string> rumors;
        std::optional<uint32_t> eventCount;
        std::vector<EventDateRecord> events;
        std::optional<uint32_t> capturedCount;
        std::vector<CapturedObjectRecord> captured;
        UltimateArtifactRecord ultimate;
        uint32_t day = 0;
        uint32_t week = 0;
        uint32_t month = 0;
        // Written only for versions of 9801 and older: the current and the next week,
        // each its week type and monster.
        std::array<std::array<int32_t, 2>, 2> oldWeeks{};
        int32_t winHero = 72;
        int32_t lossHero = 72;
        // The count, then the bytes of the (index, list) pairs.
        uint32_t actionListCount = 0;
        std::vector<uint8_t> actionLists;
        // The count, then the bytes of the entries.
        uint32_t mapObjectCount = 0;
        std::vector<uint8_t> mapObjects;
        uint32_t mapSeed = 0;
    };

    std::vector<uint8_t> worldRecord( const WorldRecord & record, uint16_t version );
} // namespace kit
