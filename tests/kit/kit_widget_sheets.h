// The interface sheets of the synthetic data set: the message frame in both
// interface skins, the window texture in both, the standard buttons in both, and
// the three cursor sheets. Every picture is plain geometry in a few colours of the
// data set's palette, so that a drawn frame, window, button or cursor can be told
// apart on a screen shot; parts that must never be drawn (the frame pieces' first
// ten rows, the spacer piece, the texture's left columns and bottom rows) are in
// the marker colour.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "kit_agg.h"

namespace kit {
    // The colour of everything the program must never draw of these sheets.
    constexpr uint8_t widgetMarkerColour = 59;

    // Sprites 0 to 6 of "BUYBUILD.ICN" (or "BUYBUILE.ICN"): top, middle and bottom right, a spacer 146 wide, top,
    // middle and bottom left; the side pieces are 140 wide, the middle ones 50 high.
    std::vector<norvane::Sprite> datasetMessageFrame( bool evil );

    // Sprite 0 of "SURDRBKG.ICN" (or "SURDRBKE.ICN"): 176 x 176, its used part from column 16 to row 159 a bordered
    // stone pattern.
    norvane::Sprite datasetWindowTexture( bool evil );

    // Sprites 0 to 12 of "SYSTEM.ICN" (or "SYSTEME.ICN"): 96 x 25 buttons; 1 / 2 OKAY, 3 / 4 CANCEL, 5 / 6 YES, 7 / 8 NO
    // released / pressed, the others blank.
    std::vector<norvane::Sprite> datasetSystemButtons( bool evil );

    // "ADVMCO.ICN" (41 sprites, 0 the arrow pointer, 38 with the offset 2, -4), "CMSECO.ICN" (16, a frame per battle
    // cursor) and "SPELCO.ICN" (39, a frame per spell cursor); frame i of the last two is drawn in its own colour.
    std::vector<norvane::Sprite> datasetAdventureCursors();
    std::vector<norvane::Sprite> datasetBattleCursors();
    std::vector<norvane::Sprite> datasetSpellCursors();

    // All of the above as archive entries.
    std::vector<AggEntry> datasetWidgetEntries();
} // namespace kit
