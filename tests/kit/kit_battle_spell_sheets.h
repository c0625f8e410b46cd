// The battle spells' effect sheets in the synthetic data set, as coded frames of the
// map sheets' decoder (kit_map_sheets), each sheet with a frame count of its own so
// that a test can tell how often a sheet was played:
//   - the sheets played over units and centred on cells: 30 x 36, x offset -15 + f mod 3,
//     y offset -30 + f mod 4;
//   - the ray sprites "COLDRAY" and "DISRRAY": 16 x 16 at (0, 0);
//   - "SPARKS": 24 x 20 at (0, 0); "BLIND": 12 x 8 at (0, 0);
//   - "COLDRING": 40 x 30, x offset 10 + f, y offset -15;
//   - "STORM": 54 x 54 at (0, 0), so that its tiles fill the field edge to edge.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    // The frames of a spell sheet of the data set, 0 for any other sheet.
    uint32_t battleSpellSheetFrames( int sheet );

    // Adds these sheets' frame counts to the decoder's table.
    void addBattleSpellSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool battleSpellSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
