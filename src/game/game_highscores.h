// The table of the ten best won games, kept in "norvane.hgs" in the save folder, and the
// screen that shows it with a creature per row that grows mightier with the rating.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game_mode.h"

class StreamBase;

// One won game.
struct hgs_t
{
    std::string player;
    std::string land;
    // Seconds since 1970 when it was registered.
    uint32_t time{ 0 };
    uint32_t days{ 0 };
    uint32_t rating{ 0 };

    // The same player won the same land in the same number of days; the time and the rating do not count.
    bool operator==( const hgs_t & other ) const { return player == other.player && land == other.land && days == other.days; }
};

// Orders the table by rating, highest first.
bool RatingSort( const hgs_t & first, const hgs_t & second );

StreamBase & operator<<( StreamBase & stream, const hgs_t & entry );
StreamBase & operator>>( StreamBase & stream, hgs_t & entry );

class HGSData
{
public:
    // The table keeps this many rows after every registration.
    static constexpr size_t rowCount = 10;
    // The last rating with a creature of its own; every higher one shows the mightiest.
    static constexpr uint32_t lastCreatureRating = 228;

    HGSData();

    // Writes the table as one compressed block, replacing the file; false when nothing was written.
    bool Save( const std::string & path ) const;

    // Reads the table. A missing, damaged or foreign file gives false: the table is left as it was for a missing file
    // and for a file that is not a score file, and emptied for one that breaks off, so that no half-read row is ever
    // shown or written back. A missing file is the empty table of a fresh install and says nothing; every refusal of
    // a file that is there gives one error line naming the file and what was wrong with it.
    bool Load( const std::string & path );

    // Adds a won game unless the same player already won that land in as many days; keeps the best ten.
    void ScoreRegistry( const std::string & player, const std::string & land, uint32_t days, uint32_t rating );

    // The ten games the table starts with.
    void populateHighScoresStandard();

    // Draws the background and the rows with their creatures at the given corner; every call moves the creatures on.
    void RedrawList( int32_t ox, int32_t oy );

    const std::vector<hgs_t> & entries() const { return _entries; }

    // The monster id a row with this rating shows.
    int creatureOfRating( uint32_t rating ) const;

private:
    uint32_t _animationCounter{ 0 };
    std::vector<hgs_t> _entries;
    std::array<uint8_t, lastCreatureRating + 1> _creatures{};
};

namespace Game {
    // The high-score screen; asks a winner's name first. Returns the main menu.
    norvane::GameMode HighScores();
} // namespace Game
