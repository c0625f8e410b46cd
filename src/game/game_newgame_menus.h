// The menus between the main menu and the choice of a map share one column of
// buttons on a panel over the main menu's picture. This header gives the column's
// geometry, which the campaign menus and the tests place things by, and the
// new-game menu with the campaign's availability passed in, so that both of its
// looks can be shown whatever campaigns the data set holds.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game_mode.h"
#include "math_base.h"

namespace norvane {
    // The number of button slots of the column.
    constexpr int32_t newGameMenuSlots = 6;

    // Where the panel stands and the x of its button column on the current display. The background is as wide as
    // the display, the panel keeps its size: its right and bottom margins are equal, measured on a 480-high screen.
    struct NewGameMenuLayout
    {
        Point panel;
        int32_t columnX{ 0 };
    };

    NewGameMenuLayout newGameMenuLayout();

    // The y of slot 0 to 5. The slots stay where they are on any display size: the panel is not scaled either.
    int32_t newGameMenuSlotY( int32_t slot );

    // Draws the main menu's picture with the empty panel on it. Presents nothing.
    void drawNewGameMenuBackground();

    // The new-game menu with the Campaign Game button enabled or disabled: the body of Game::NewGame.
    GameMode runNewGameMenu( bool isCampaignAvailable );
} // namespace norvane
