// Writer and reader of the high-score file "norvane.hgs", apart from the program's own
// code: one compressed block of a big-endian marker, a row count and the rows. The
// writer's fields are free, so that a test builds the damaged files the loader refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {
    struct HighScoreRow
    {
        std::string player;
        std::string land;
        uint32_t time{ 0 };
        uint32_t days{ 0 };
        uint32_t rating{ 0 };

        bool operator==( const HighScoreRow & other ) const
        {
            return player == other.player && land == other.land && time == other.time && days == other.days && rating == other.rating;
        }
    };

    struct HighScoreFile
    {
        uint16_t marker{ 0xF1F3 };
        std::vector<HighScoreRow> rows;
        // The count written instead of the true one.
        std::optional<uint32_t> count;
        // Keeps only the first bytes of the uncompressed body.
        std::optional<size_t> cutAt;
    };

    // The uncompressed body.
    std::vector<uint8_t> highScoreBody( const HighScoreFile & file );

    // Writes the file as one compressed block; false when it cannot be written.
    bool writeHighScoreFile( const std::string & path, const HighScoreFile & file );

    // Reads a file back; false unless it is one well-formed block whose body holds the marker, the count and exactly
    // that many rows.
    bool readHighScoreFile( const std::string & path, HighScoreFile & file );
} // namespace kit
