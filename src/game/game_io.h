// Saved-game files as the file lists see them: the plain header at the start of a
// saved game (markers, format version, the map's header, the game type), read
// without touching the compressed game behind it.
//
// Every number of the header is big-endian; a text is a 32-bit length and its bytes.
// Main thread only: the game type the header must match is that of the settings.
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

    // The two bytes that open a saved game: we write the first, older games carry the second.
    constexpr uint16_t SAVE_FILE_MARKER = 0xFF03;
    constexpr uint16_t SAVE_FILE_MARKER_OLD = 0xFF02;
    // The oldest format version still read.
    constexpr uint16_t SAVE_FORMAT_VERSION_OLDEST = 9600;
    // The status bit of a game on a map of the expansion edition.
    constexpr uint16_t SAVE_STATUS_EXPANSION_MAP = 0x4000;

    // Reads only the header of the saved game at `path` into `info` for the saved-game lists. True when the markers,
    // the version and the header read and the game's type shares a bit with the current game type; `info` then holds
    // the map's header with `path` as its file. Otherwise false, and `info` is unchanged.
    bool LoadSAV2FileInfo( const std::string & path, Maps::FileInfo & info );
    // The same from the bytes of a saved game held in memory.
    bool LoadSAV2FileInfo( const std::string & path, const std::vector<uint8_t> & data, Maps::FileInfo & info );
} // namespace Game
