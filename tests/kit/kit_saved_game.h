// A whole saved game, written byte by byte independently of the program's writer: the
// plain header (kit_sav_header), then one compressed block holding a format version of
// any value, a world record (kit_world_records, in the layout of the block's version),
// the settings record, the game-over record, the campaign progress in either of its
// layouts, and the end marker. Every part is free, so a damaged file is stated as
// easily as a sound one; damagedSavedGames() lists the files a loader must refuse.
//
// smallSavedGame() is a sound game of every game type on a 6 x 6 world: Blue, a person
// with one hero, against Red, the computer. Its tiles, hero pool and towns, whose
// records no format version changed, are the bytes of a world built in memory (as the
// world record writer expects them): the first call builds it in the running world and
// leaves that world empty. Everything else is the kit's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit_campaign.h"
#include "kit_sav_header.h"
#include "kit_save_records.h"
#include "kit_world_records.h"

namespace kit {
    struct GameOverRecord
    {
        int32_t colors = 0;
        uint32_t result = 0;
        bool continueAfterVictory = false;
    };

    std::vector<uint8_t> gameOverRecord( const GameOverRecord & record );

    struct SavedGameRecord
    {
        SavHeader header;
        // The version at the start of the block; it also chooses the layout of the world record, and, at 9802 and
        // below, the older campaign progress layout unless `oldCampaignLayout` says otherwise.
        uint16_t version = 9803;
        WorldRecord world;
        SettingsRecord settings;
        GameOverRecord gameOver;
        // Written whenever set, whatever the game type says.
        std::optional<CampaignProgressRecord> campaign;
        std::optional<bool> oldCampaignLayout;
        uint16_t endMarker = 0xFF03;
    };

    // The block's data before compression, and where each record ends in it: after the version, the world, the
    // settings, the game-over state, the campaign progress (when written) and the end marker.
    struct SavedGameData
    {
        std::vector<uint8_t> bytes;
        std::vector<size_t> recordEnds;
    };

    SavedGameData savedGameData( const SavedGameRecord & record );

    // The whole file: the header and the block.
    std::vector<uint8_t> savedGameFile( const SavedGameRecord & record );

    // The file with its block cut two bytes into the game-over state: a loader has read the settings, and with them
    // the game's rule sets, before it refuses the file.
    std::vector<uint8_t> savedGameCutInGameOver( const SavedGameRecord & record );

    // A sound game of the game type (1 standard, 2 campaign, 4 hot seat; the header and the settings agree) with the
    // version given to the header and the block. A campaign game stands in scenario (0, 1) with (0, 0) won; with
    // `justWon` (0, 1) is won too, as in the file saved at winning it.
    SavedGameRecord smallSavedGame( int32_t gameType, uint16_t version, bool justWon = false );

    // The sound game of the game type at version 9803 that the real program plays on: Red has a hero too (on
    // smallSavedGameRedHeroTile) and both players are in the game, so that nobody is out the moment it is loaded.
    SavedGameRecord smallSavedGameToPlay( int32_t gameType );

    // The tile of Blue's hero on the small world, Red's in the game to play, and the world's day.
    constexpr int32_t smallSavedGameHeroTile = 14;
    constexpr int32_t smallSavedGameRedHeroTile = 33;
    constexpr uint32_t smallSavedGameDay = 15;

    struct DamagedSavedGame
    {
        std::string what;
        // The game type in force while the file is loaded.
        int32_t gameType;
        std::vector<uint8_t> file;
        // The text of the box that gives the reason for the refusal; empty where the box says only that the file could
        // not be loaded.
        std::string said;
    };

    // Files made from the sound record (which should be a campaign game, so that its campaign record can be damaged
    // too) that must be refused: the file and the block cut at every record boundary, wrong markers, versions 9599 and
    // 9804 in the header and in the block, a file of another game type, a campaign game without its progress, a bad
    // end marker and a campaign progress that names scenario (9, 0).
    std::vector<DamagedSavedGame> damagedSavedGames( const SavedGameRecord & sound );
} // namespace kit
