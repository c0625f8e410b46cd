// Saved-game records of the players, the map header and the settings, written
// byte by byte in the saved games' big-endian stream form (a text is a 32-bit
// length and its bytes), independently of the program's own writers. Fields carry
// any value, so a test or a fuzz seed can state a damaged record as easily as a
// sound one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    void appendBEString( std::vector<uint8_t> & bytes, const std::string & text );

    struct PlayerRecord
    {
        uint32_t modes = 0;
        uint32_t id = 0;
        int32_t control = 0;
        int32_t color = 1;
        int32_t race = 0;
        int32_t friends = 1;
        std::string name;
        int32_t focusType = 0;
        int32_t focusIndex = -1;
        int32_t personality = 1;
    };

    // The colours mask, the current colour, then the records as given (their number need not match the mask).
    std::vector<uint8_t> playersRecord( int32_t colors, int32_t current, const std::vector<PlayerRecord> & players );

    // Six slots of race 0 for the six colours. Built out of line: GCC 12 at -O3 takes the braced list's copy, inlined
    // into every test that makes a header, for a read of uninitialised memory.
    std::vector<std::array<uint8_t, 2>> sixColourSlots();

    struct MapHeaderRecord
    {
        std::string file;
        std::string name;
        std::string description;
        uint16_t width = 36;
        uint16_t height = 36;
        uint8_t difficulty = 1;
        // Race and side per slot; the slot count written is their number.
        std::vector<std::array<uint8_t, 2>> slots = sixColourSlots();
        uint8_t kingdomColors = 0;
        uint8_t humanColors = 0;
        uint8_t computerColors = 0;
        uint8_t randomRaceColors = 0;
        uint8_t victory = 0;
        bool computerAlsoWins = false;
        bool normalVictory = false;
        std::array<uint16_t, 2> victoryParams{};
        uint8_t loss = 0;
        std::array<uint16_t, 2> lossParams{};
        uint32_t timestamp = 0;
        bool startWithHero = false;
        int32_t version = 0;
    };

    std::vector<uint8_t> mapHeaderRecord( const MapHeaderRecord & header );

    struct SettingsRecord
    {
        std::string language;
        MapHeaderRecord map;
        int32_t difficulty = 1;
        int32_t gameType = 1;
        int32_t preferredPlayers = 0;
        int32_t debug = 0;
        // Sets 1, 2, 4 and 3, in the order the record keeps them.
        uint32_t gameOptions = 0;
        uint32_t worldOptions = 0;
        uint32_t battleOptions = 0;
        uint32_t addonOptions = 0;
        // A whole players record, as playersRecord() makes it.
        std::vector<uint8_t> players = playersRecord( 0, 0, {} );
    };

    std::vector<uint8_t> settingsRecord( const SettingsRecord & settings );
} // namespace kit
