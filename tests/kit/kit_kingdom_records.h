// Saved-game records of a kingdom, its hire slots and its obelisk puzzle, written
// byte by byte in the saved games' big-endian form, independently of the program's
// own writers, in the layout of any format version, the old ones included (the old
// hire record, slots without surrender days, no overview position), which the program
// never writes. Fields carry any value, so a test or a fuzz seed can state a damaged
// record as easily as a sound one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {
    // The four zones of a whole puzzle, outermost first. Built out of line: GCC 12 at -O3 takes the braced lists'
    // copies, inlined into every test that makes a record, for reads of uninitialised memory.
    std::array<std::vector<uint8_t>, 4> puzzleZones();

    struct PuzzleRecord
    {
        // The opened pieces, the first character piece 47.
        std::string opened = std::string( 48, '0' );
        std::array<std::vector<uint8_t>, 4> zones = puzzleZones();
    };

    std::vector<uint8_t> puzzleRecord( const PuzzleRecord & puzzle );

    struct RecruitRecord
    {
        uint32_t id = 72;
        uint32_t surrenderDay = 0;
    };

    // The day only when the version is above 9800.
    std::vector<uint8_t> recruitRecord( const RecruitRecord & recruit, uint16_t version );

    struct KingdomRecord
    {
        uint32_t modes = 0;
        int32_t color = 0;
        // Wood, mercury, ore, sulfur, crystal, gems, gold.
        std::array<int32_t, 7> funds{};
        uint32_t lostTownDays = 8;
        // Map indexes of the towns' points, -1 for an empty entry.
        std::vector<int32_t> castles;
        // Hero ids, 72 for an empty entry.
        std::vector<int32_t> heroes;
        RecruitRecord recruit1;
        RecruitRecord recruit2;
        // Written only for versions of 9800 and older.
        int32_t oldHireHero = 72;
        uint32_t oldHireDay = 0;
        // Tile index and object code of each visit, newest first.
        std::vector<std::array<int32_t, 2>> visits;
        PuzzleRecord puzzle;
        uint32_t visitedTents = 0;
        std::vector<int32_t> heroesCondLoss;
        int32_t lastBattleWinner = 72;
        // Written only for versions above 9700.
        int32_t overviewPosition = -1;
    };

    std::vector<uint8_t> kingdomRecord( const KingdomRecord & kingdom, uint16_t version );

    // What is wrong with the world's kingdoms (checkWorldInvariants includes it): lists hold
    // heroes and towns of their colour, hire-slot ids lie in 0..72, puzzle zones share out
    // 0..47, treasuries are not negative. Empty when all hold.
    std::vector<std::string> checkKingdomInvariants();

    // The count, then the kingdoms as given.
    std::vector<uint8_t> kingdomsRecord( uint32_t count, const std::vector<KingdomRecord> & kingdoms, uint16_t version );
} // namespace kit
