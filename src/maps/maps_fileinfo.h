// The header of a map: what a map is before its body is loaded (size, difficulty,
// name and description, the colours on it and who may play them, their races and
// sides, the victory and loss conditions). The settings keep the header of the map
// being played; saved games and the settings record carry it in its stream form.
//
// A plain value: copying copies every field. Colour masks and per-colour slots use
// the colour bits and slot indexes of color.h; races are the race bits of race.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "math_base.h"

class StreamBase;

namespace Maps {
    class FileInfo
    {
    public:
        // Victory condition codes.
        enum : uint8_t
        {
            VICTORY_DEFEAT_EVERYONE = 0,
            VICTORY_CAPTURE_TOWN = 1,
            VICTORY_KILL_HERO = 2,
            VICTORY_OBTAIN_ARTIFACT = 3,
            VICTORY_DEFEAT_OTHER_SIDE = 4,
            VICTORY_COLLECT_ENOUGH_GOLD = 5
        };

        // Loss condition codes.
        enum : uint8_t
        {
            LOSS_EVERYTHING = 0,
            LOSS_TOWN = 1,
            LOSS_HERO = 2,
            LOSS_OUT_OF_TIME = 3
        };

        // The condition bits of the game-over rules.
        enum : int
        {
            GAME_OVER_WINS_ALL = 0x0001,
            GAME_OVER_WINS_TOWN = 0x0002,
            GAME_OVER_WINS_HERO = 0x0004,
            GAME_OVER_WINS_ARTIFACT = 0x0008,
            GAME_OVER_WINS_SIDE = 0x0010,
            GAME_OVER_WINS_GOLD = 0x0020,
            GAME_OVER_LOSS_ALL = 0x0100,
            GAME_OVER_LOSS_TOWN = 0x0200,
            GAME_OVER_LOSS_HERO = 0x0400,
            GAME_OVER_LOSS_TIME = 0x0800
        };

        // The artifact id that stands for "no artifact"; as the wanted artifact it means the ultimate one.
        static constexpr int NO_ARTIFACT_ID = 103;

        FileInfo();

        // Empty texts, every number, mask and flag 0, each colour its own side.
        void Reset();

        // Fills the header from a map file. False when the file cannot be opened, its signature is wrong, or a
        // side-victory map names an impossible first side; the fields read before the refusal stay filled. A short
        // file reads as if padded with zero bytes.
        bool ReadMP2( const std::string & path );
        // The same from a map file held in memory; `path` is recorded as the file and its extension gives the edition.
        bool ReadMP2( const std::string & path, const std::vector<uint8_t> & data );
        // Fills the header from a saved game of the current game type.
        bool ReadSAV( const std::string & path );

        // The race of a colour's slot; 0 for anything but the six colour bits.
        int KingdomRace( int color ) const;

        int ConditionWins() const;
        int ConditionLoss() const;
        // Only the town and gold conditions can be won by a computer player.
        bool WinsCompAlsoWins() const;
        int WinsFindArtifactID() const;
        bool WinsFindUltimateArtifact() const;
        uint32_t WinsAccumulateGold() const;
        norvane::Point WinsMapsPositionObject() const;
        norvane::Point LossMapsPositionObject() const;
        uint32_t LossCountDays() const;

        int AllowHumanColors() const { return colorsAvailableForHumans; }
        // Colours either a human or the computer may play.
        int AllowCompHumanColors() const { return colorsAvailableForHumans | colorsAvailableForComp; }
        // Colours a human may play and the computer may not.
        int HumanOnlyColors() const { return colorsAvailableForHumans & ~colorsAvailableForComp; }
        // Colours the computer may play and a human may not.
        int ComputerOnlyColors() const { return colorsAvailableForComp & ~colorsAvailableForHumans; }

        // Whether `count` human players can play the map: every human-only colour needs a player, and the colours
        // either side may play can take the rest.
        bool isAllowCountPlayers( int count ) const;
        bool isMultiPlayerMap() const;

        // Each colour of side 1 gets side 1 as its alliance, each other colour of side 2 side 2, every other colour
        // itself alone.
        void FillUnions( int side1, int side2 );

        // One line for logs.
        std::string String() const;

        // "Less than" predicates for sorting lists: by name, and by file, without regard to letter case.
        static bool NameSorting( const FileInfo & first, const FileInfo & second );
        static bool FileSorting( const FileInfo & first, const FileInfo & second );

        std::string file;
        std::string name;
        std::string description;

        uint16_t width;
        uint16_t height;
        uint8_t difficulty;

        // Per colour slot: its race, and the colour mask of its side (itself included).
        std::array<uint8_t, 6> races;
        std::array<uint8_t, 6> unions;

        uint8_t kingdomColors;
        uint8_t colorsAvailableForHumans;
        uint8_t colorsAvailableForComp;
        uint8_t colorsOfRandomRaces;

        uint8_t victoryConditionType;
        bool compAlsoWins;
        bool allowNormalVictory;
        std::array<uint16_t, 2> victoryConditionParams;

        uint8_t lossConditionType;
        std::array<uint16_t, 2> lossConditionParams;

        // Seconds since the epoch: 0 for a map file, the time of saving for a saved game.
        uint32_t timestamp;

        bool startWithHeroInEachCastle;

        // 0 for a map of the base edition, 1 for one of the expansion.
        int32_t version;
    };

    using MapsFileInfoList = std::vector<FileInfo>;

    // The headers of the playable maps of every data root's "maps" folder, sorted by name. A map found under the same
    // file name in a later root replaces the earlier one. The multiplayer list keeps the maps that suit the preferred
    // number of players; the single-player list those with at most one colour only a human may play.
    MapsFileInfoList PrepareMapsFileInfoList( bool multiplayer );

    // The file is written as its base name only: a saved game must not carry the folders of the machine it came
    // from. A record that names more than six colour slots is damaged: the extra slots are skipped and the stream's
    // fail bit is set. Slots a shorter record does not name get their defaults (no race, the colour on its own side).
    StreamBase & operator<<( StreamBase & stream, const FileInfo & info );
    StreamBase & operator>>( StreamBase & stream, FileInfo & info );
} // namespace Maps
