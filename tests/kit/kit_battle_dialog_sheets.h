// The sheets of the battle's settings, hero options and surrender windows as coded
// frames of the map sheets' decoder (kit_map_sheets), at sizes that give each window
// room for what it places: the settings picture and its shadow ("CSPANBKG.ICN",
// evil "CSPANBKE.ICN"), its OK button ("CSPANBTN.ICN" / "CSPANBTE.ICN"), the fourteen
// option icons ("CSPANEL.ICN"), the hero options picture ("VGENBKG.ICN" /
// "VGENBKGE.ICN"), its flags and buttons ("VIEWGEN.ICN"), the surrender buttons and
// portrait frame ("SURRENDR.ICN" / "SURRENDE.ICN"), and the big portraits of the six
// captains ("PORT0090.ICN" to "PORT0095.ICN"), as large as the heroes' of the meeting
// screen's sheets. Frames have no offsets.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit_agg.h"
#include "kit_meeting_sheets.h"

namespace kit {
    constexpr int32_t settingsPictureWidth = 320;
    constexpr int32_t settingsPictureHeight = 290;
    constexpr int32_t settingsButtonWidth = 96;
    constexpr int32_t settingsButtonHeight = 24;
    constexpr int32_t settingsIconSide = 64;
    constexpr int32_t heroOptionsWidth = 320;
    constexpr int32_t heroOptionsHeight = 200;
    // "VIEWGEN.ICN": frames 1 to 7 the flags, 9 to 16 the four buttons released and pressed.
    constexpr int32_t heroFlagWidth = 24;
    constexpr int32_t heroFlagHeight = 28;
    constexpr int32_t heroButtonWidth = 54;
    constexpr int32_t heroButtonHeight = 36;
    // "SURRENDR.ICN": frames 0 to 3 accept and decline released and pressed, 4 the portrait frame.
    constexpr int32_t surrenderButtonWidth = 80;
    constexpr int32_t surrenderButtonHeight = 32;
    constexpr int32_t surrenderPortraitFrameWidth = 111;
    constexpr int32_t surrenderPortraitFrameHeight = 103;
    constexpr int32_t bigPortraitWidth = meetingPortraitWidth;
    constexpr int32_t bigPortraitHeight = meetingPortraitHeight;

    // Adds these sheets' frame counts to the decoder's table.
    void addBattleDialogSheetCounts( std::map<int, uint32_t> & counts );

    // The size of a frame of these sheets (no offsets); false, touching nothing, for other sheets.
    bool battleDialogSheetShape( int sheet, uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY );

    // The map sheets of the data set, and the dialog entries of kit_dialogs (fonts,
    // message frames, cursors) for the help messages.
    std::vector<AggEntry> datasetBattleDialogEntries();
} // namespace kit
