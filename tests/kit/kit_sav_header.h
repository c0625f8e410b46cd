// The plain header at the start of a saved game, written byte by byte in its
// big-endian form (markers, the version as text and as a number, the status bits,
// the map's header record, the game type), independently of the program's writer.
// Fields carry any value, so damaged headers are as easy to state as sound ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit_save_records.h"

namespace kit {
    struct SavHeader
    {
        uint16_t marker = 0xFF03;
        std::string versionText = "9803";
        uint16_t version = 9803;
        // 0x4000: the game is played on a map of the expansion edition.
        uint16_t status = 0;
        MapHeaderRecord map;
        // The game type bits: 1 standard, 2 campaign, 4 hot seat, 0x80 loaded.
        int32_t gameType = 1;
    };

    std::vector<uint8_t> savHeader( const SavHeader & header );

    // A whole saved game taken apart: the plain header as it lies in the file and the game's bytes inflated from the
    // block behind it.
    struct SavedGameParts
    {
        std::vector<uint8_t> header;
        std::vector<uint8_t> game;
    };

    // Finds the block as the first offset whose compressed size reaches exactly to the end of the file, whose
    // reserved field is 0 and whose data inflate to the raw size given; false when there is none.
    bool splitSavedGame( const std::vector<uint8_t> & file, SavedGameParts & parts );

    // The header followed by a well-formed block of the game's bytes.
    std::vector<uint8_t> joinSavedGame( const SavedGameParts & parts );
} // namespace kit
