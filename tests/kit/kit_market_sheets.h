// The trading window's and the arena's sheets in the synthetic data set, as coded
// frames of the map sheets' decoder (kit_map_sheets), none with offsets:
// "TRADPOST.ICN" and "TRADPOSE.ICN", 20 frames each: 0 the exchange picture, 1 the
// slider track, 2 the slider, 3 / 4 and 5 / 6 the left and right arrows released /
// pressed, 7 to 13 the resource cells in icon order, 14 the selection frame, 15 / 16
// the trade button, 17 / 18 the exit button (which the gift button is made from) and
// 19 a spare frame nothing draws (the store rebuilds frames 16 and 18 of the evil sheet);
// "XPRIMARY.ICN", 8 frames: the four primary skills unselected, then selected.
#pragma once

#include <cstdint>
#include <map>

namespace kit {
    constexpr int32_t marketCellSide = 34;
    constexpr int32_t marketSelectionSide = 38;
    constexpr int32_t marketTrackWidth = 232;
    constexpr int32_t marketTrackHeight = 17;
    constexpr int32_t marketSliderWidth = 12;
    constexpr int32_t marketSliderHeight = 9;
    constexpr int32_t marketArrowSide = 16;
    constexpr int32_t marketTradeButtonWidth = 64;
    constexpr int32_t marketTradeButtonHeight = 22;
    constexpr int32_t marketExitButtonWidth = 60;
    constexpr int32_t marketExitButtonHeight = 24;
    constexpr int32_t marketExchangeWidth = 60;
    constexpr int32_t marketExchangeHeight = 22;
    constexpr int32_t arenaPictureWidth = 52;
    constexpr int32_t arenaPictureHeight = 54;

    // Adds these sheets' frame counts to the decoder's table.
    void addMarketSheetCounts( std::map<int, uint32_t> & counts );

    // The size and offsets of a frame of these sheets; false, touching nothing, for other sheets.
    bool marketSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );
} // namespace kit
