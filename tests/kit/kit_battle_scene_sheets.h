// The battle field's sheets in the synthetic data set, as coded frames of the map
// sheets' decoder (kit_map_sheets), shaped so that a test can tell every piece of a
// battle frame from the others:
//   - the ground backdrops ("CBKG...") are 640 x 480 at (0, 0); their frames
//     ("FRNG0002" to "FRNG0013") a 640 x 16 band along the top;
//   - the covers "COVR0001" to "COVR0024" and obstacles "COBJ0000" to "COBJ0031": one
//     small frame each, as the map sheets shape sprites;
//   - the town backdrops ("CASTBKG..."), frames 0 to 4: frame 1 a 100 x 440 column at
//     (540, 20), frames 3 and 4 a 40 x 400 column at (470, 40); "MOATWHOL" a 20 x 400
//     column at (440, 40);
//   - the castle sheets of the six races, frames 0 to 43, each 24 x 40: frames 17 to 19
//     (the turrets and their empty places, drawn at fixed points) at offset (0, 0), every
//     other frame f at its own place (offset 100 + (f mod 8) * 60, 20 + (f / 8) * 70);
//   - "CATAPULT", frames 0 to 5, 30 x 40 at (0, 0);
//   - "TEXTBAR", frames 0 to 14: the skip button (0, 1) 48 x 36, the auto and settings
//     buttons (4 to 7) and frames 2, 3, 8, 9 48 x 18, the count boxes (10 to 14) 20 x 11;
//   - the battle sheets of a few monsters (battleSceneMonsterSheets), 240 frames each, so
//     that every list the kit's numbered record names has its frame: 28 x 44 with an
//     x offset of -14 to -12 and a y offset of -44 to -40 that differ from frame to frame.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace kit {
    constexpr uint32_t battleSceneMonsterFrames = 240;
    constexpr int32_t battleSceneMonsterWidth = 28;
    constexpr int32_t battleSceneMonsterHeight = 44;

    // The monster battle sheets the data set holds.
    const std::vector<int> & battleSceneMonsterSheets();

    // Adds these sheets' frame counts to the decoder's table.
    void addBattleSceneSheetCounts( std::map<int, uint32_t> & counts );

    // Writes a frame's size and offsets in one call; the battle sheets of the kit share it.
    void setBattleSheetShape( int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY, int32_t w, int32_t h, int32_t x, int32_t y );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool battleSceneSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
