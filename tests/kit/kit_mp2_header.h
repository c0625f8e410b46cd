// The fixed 420-byte header that opens a map file, written byte by byte in the
// file's little-endian layout, independently of the program's reader. Every field
// carries any value (raw bytes where the file keeps a byte per colour), so a test
// or a fuzz seed can state a damaged header as easily as a sound one. The map body
// (size words, tiles, addons, records) is written on top of it by the map writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // The length of the header: the map body starts here.
    constexpr size_t mp2HeaderSize = 420;

    // Offsets of the header's fields within the file.
    namespace mp2offset {
        constexpr size_t signature = 0;
        constexpr size_t difficulty = 4;
        constexpr size_t width = 6;
        constexpr size_t height = 7;
        constexpr size_t kingdomColors = 8;
        constexpr size_t humanColors = 14;
        constexpr size_t computerColors = 20;
        constexpr size_t victory = 29;
        constexpr size_t computerAlsoWins = 30;
        constexpr size_t normalVictory = 31;
        constexpr size_t victoryParam1 = 32;
        constexpr size_t loss = 34;
        constexpr size_t lossParam1 = 35;
        constexpr size_t startWithHero = 37;
        constexpr size_t races = 38;
        constexpr size_t victoryParam2 = 44;
        constexpr size_t lossParam2 = 46;
        constexpr size_t name = 58;
        constexpr size_t description = 118;
        constexpr size_t body = 420;
        // The first tile record; each takes 20 bytes.
        constexpr size_t tiles = 428;
    } // namespace mp2offset

    constexpr size_t mp2NameSize = 16;
    constexpr size_t mp2DescriptionSize = 200;

    // Colour rows and races are in the file's colour order: Blue, Green, Red, Yellow, Orange, Purple.
    struct Mp2Header
    {
        std::array<uint8_t, 4> signature = { 0x5C, 0x00, 0x00, 0x00 };
        uint16_t difficulty = 1;
        uint8_t width = 36;
        uint8_t height = 36;
        // Non-zero: the colour is on the map / a human may play it / the computer may play it.
        std::array<uint8_t, 6> kingdomColors{};
        std::array<uint8_t, 6> humanColors{};
        std::array<uint8_t, 6> computerColors{};
        uint8_t victory = 0;
        uint8_t computerAlsoWins = 0;
        uint8_t normalVictory = 0;
        uint16_t victoryParam1 = 0;
        uint16_t victoryParam2 = 0;
        uint8_t loss = 0;
        uint16_t lossParam1 = 0;
        uint16_t lossParam2 = 0;
        // 0 means every town starts with a hero.
        uint8_t startWithHero = 1;
        // 0 Knight .. 5 Necromancer, 6 Multi, 7 Random; 8 and above no race.
        std::array<uint8_t, 6> races = { 0, 0, 0, 0, 0, 0 };
        // Written as is, cut to its field; a text that fills its field has no terminating zero.
        std::string name;
        std::string description;

        // Sets the three colour rows from colour masks (Blue 1 .. Purple 32).
        void setColors( int kingdoms, int humans, int computers );
    };

    // Exactly mp2HeaderSize bytes; bytes the header does not define are 0.
    std::vector<uint8_t> mp2Header( const Mp2Header & header );
} // namespace kit
