// Sheets derived from the data set's own sheets in another colour, size,
// orientation or cut: the yellow, gray and large fonts, red route arrows, the list
// box of the evil interface, a recoloured troll missile, turned and mirrored
// arrows, town-icon marks, scenario-list icons and pieces of castle buildings, two
// of them read from the program's own container.
//
// Sources are taken through the sheet store, so they arrive corrected where a
// correction exists; only the troll missile is recoloured from the sheet as the
// archives hold it. A whole-sheet copy has the length of its source at the moment
// it is built; the font copies are emptied by the alphabet switch and rebuilt from
// the current letters at their next request. A missing source gives empty sprites,
// never a failure.
//
// Main thread only, inside the store's lazy loading.
#pragma once

namespace norvane::AGG {
    enum DerivedIcnId : int
    {
        // Route arrows in red.
        ROUTERED = 873,
        // The normal and the small font in yellow.
        YELLOW_FONT = 874,
        YELLOW_SMALLFONT = 875,
        // The mark drawn on town icons: plain, and in two other colours.
        TOWN_ICON_MARKS = 884,
        // The normal and the small font in gray.
        GRAY_FONT = 885,
        GRAY_SMALLFONT = 886,
        TROLL_MISSILE_RECOLOURED = 887,
        // List box pieces of the evil interface.
        EVIL_LISTBOX = 888,
        // Arrows of the recruit dialog turned a quarter anticlockwise: from its sprites 0 and 1, and 2 and 3.
        TURNED_RECRUIT_ARROWS_FIRST = 889,
        TURNED_RECRUIT_ARROWS_SECOND = 890,
        // The normal font at twice its size, white.
        LARGE_FONT = 901,
        // Swap arrows of the hero meeting dialog, and their mirror image.
        SWAP_ARROWS = 902,
        SWAP_ARROWS_MIRRORED = 903,
        // Pieces of castle building pictures.
        KNIGHT_CASTLE_WELL = 908,
        KNIGHT_CASTLE_LEFT_FARM = 909,
        NECROMANCER_CAPTAIN_RIGHT = 910,
        NECROMANCER_CAPTAIN_LEFT = 911,
        // Icons of the scenario list.
        SCENARIO_LIST_ICONS = 912,
        BARBARIAN_CAPTAIN_LEFT = 913
    };

    // Builds the list of a derived id and answers true; false, touching nothing, for every other id.
    bool generateDerivedSheet( int icnId );
} // namespace norvane::AGG
