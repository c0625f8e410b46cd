// The number every screen returns to name the screen that comes next. The game-mode
// loop runs the handler of each value; 0 means "none" inside a screen (stay, or the
// question was declined) and 22 never leaves the adventure screen's turn loop.
#pragma once

namespace norvane {
    using GameMode = int;

    enum : GameMode
    {
        GAME_NONE = 0,
        GAME_QUIT = 1,
        GAME_MAIN_MENU = 2,
        GAME_NEW_GAME = 3,
        GAME_LOAD_GAME = 4,
        GAME_HIGHSCORES = 5,
        GAME_CREDITS = 6,
        GAME_NEW_STANDARD = 7,
        GAME_NEW_CAMPAIGN_SELECTION = 8,
        GAME_NEW_CAIRNHOLT_CAMPAIGN = 9,
        GAME_NEW_BRANNOCK_CAMPAIGN = 10,
        GAME_NEW_MULTI = 11,
        GAME_NEW_HOT_SEAT = 12,
        GAME_NEW_BATTLE_ONLY = 13,
        GAME_LOAD_STANDARD = 14,
        GAME_LOAD_CAMPAIGN = 15,
        GAME_LOAD_MULTI = 16,
        GAME_LOAD_HOT_SEAT = 17,
        GAME_SCENARIO_INFO = 18,
        GAME_SELECT_SCENARIO = 19,
        GAME_START_GAME = 20,
        GAME_END_TURN = 22,
        GAME_SELECT_CAMPAIGN_SCENARIO = 23,
        GAME_COMPLETE_CAMPAIGN_SCENARIO = 24,
        GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD = 25
    };
} // namespace norvane
