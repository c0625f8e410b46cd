// Saved-game files: where they live and how they are named, writing the running game,
// reading a whole game back, and reading only the plain header at the start of a saved
// game (markers, format version, the map's header, the game type) for the file lists.
//
// A saved game is the plain header followed by one compressed block holding the format
// version, the world, the settings, the game-over state, the campaign progress (campaign
// games only) and an end marker. Every number is big-endian; a text is a 32-bit length
// and its bytes. A file is replaced whole or not at all: a failed save leaves the old
// file as it was.
//
// Main thread only: the game type a file must match is that of the settings, and
// loading replaces the world, the settings, the game-over state and the campaign
// progress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Maps {
    class FileInfo;
}

namespace Game {
    // The folder of the saved games: "files/save" in the per-user data folder (made at start-up); empty when no
    // per-user folder is known.
    std::string GetSaveDir();
    // The file extension of saved games of a game type: ".sav" for a standard game, else ".savc" for a campaign,
    // ".savh" for hot seat and ".savm" for any other type; the bits are tested in that order.
    std::string GetSaveFileExtension( int gameType );
    // The extension of the game type of the settings.
    std::string GetSaveFileExtension();

    // Writes the running game to `path`; true when the whole file was written. Unless the file is the autosave (told
    // by its last path component), `path` becomes the last saved game.
    bool Save( const std::string & path );
    // Saves as "AUTOSAVE" with the current extension in the save directory.
    bool AutoSave();
    // Saves the just-won campaign scenario as its map's name (white space as "_", "newgame" without a name) followed
    // by "_Complete" and the current extension in the save directory.
    bool SaveCompletedCampaignScenario();

    // Reads the saved game at `path` into the running game. The next game mode: 20 start the game, 25 complete the
    // campaign scenario the file was saved at winning, 0 when the file was refused. A refused file leaves the running
    // game as it was (its world, settings, game-over state, campaign progress, free random generator and unique-id
    // counter), gives one error line naming the file and what was wrong, and a message box: the game-type or
    // format-version message where one of those is the reason, else that the file could not be loaded. An expansion
    // game without the expansion and a game of another language are loaded after a warning box.
    int Load( const std::string & path );

    // The two bytes that open a saved game: we write the first, older games carry the second.
    constexpr uint16_t SAVE_FILE_MARKER = 0xFF03;
    constexpr uint16_t SAVE_FILE_MARKER_OLD = 0xFF02;
    // The oldest format version still read.
    constexpr uint16_t SAVE_FORMAT_VERSION_OLDEST = 9600;
    // The status bit of a game on a map of the expansion edition.
    constexpr uint16_t SAVE_STATUS_EXPANSION_MAP = 0x4000;

    // Reads only the header of the saved game at `path` into `info` for the saved-game lists. True when the markers,
    // the version and the header read and the game's type shares a bit with the current game type; `info` then holds
    // the map's header with `path` as its file. Otherwise false, and `info` is unchanged; a file that cannot be read
    // or whose header is damaged gives an error line naming it, a sound file of another game type none.
    bool LoadSAV2FileInfo( const std::string & path, Maps::FileInfo & info );
    // The same from the bytes of a saved game held in memory.
    bool LoadSAV2FileInfo( const std::string & path, const std::vector<uint8_t> & data, Maps::FileInfo & info );
} // namespace Game
