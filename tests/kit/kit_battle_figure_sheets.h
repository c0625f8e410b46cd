// The commanders' figures and flags beside the battle field, as coded frames of the
// map sheets' decoder (kit_map_sheets), sized so that a test can tell a figure from a
// captain and read where each was placed:
//   - the hero figures ("CMBTHROK", "CMBTHROB", "CMBTHROS", "CMBTHROW", "CMBTHROZ",
//     "CMBTHRON"), frames 0 to 19: 40 x 80, x offset 2 + f mod 4, y offset f mod 5;
//   - the captains ("CMBTCAP" of the six races), frames 0 to 10: 30 x 50, x offset
//     1 + f mod 3, y offset f mod 4;
//   - the flags "HEROFL00" to "HEROFL06", frames 0 to 4: 12 x 20, x offset 50 + f,
//     y offset 10, so a flag stands clear of its figure.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t battleFigureWidth = 40;
    constexpr int32_t battleFigureHeight = 80;
    constexpr int32_t battleCaptainWidth = 30;
    constexpr int32_t battleCaptainHeight = 50;
    constexpr int32_t battleFlagWidth = 12;
    constexpr int32_t battleFlagHeight = 20;

    // Adds these sheets' frame counts to the decoder's table.
    void addBattleFigureSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool battleFigureSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
