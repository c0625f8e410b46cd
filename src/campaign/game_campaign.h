// The campaign screens as the adventure screen reaches them. The scenario screen comes
// with the campaign wave; until then it returns the mode it was given, as a cancelled
// screen does.
#pragma once

#include "game_mode.h"

namespace Game {
    // The campaign scenario screen; `cancelMode` is returned when the player leaves it, and `allowToRestart` offers
    // a restart of the current scenario instead of a start.
    norvane::GameMode SelectCampaignScenario( norvane::GameMode cancelMode, bool allowToRestart );
} // namespace Game

namespace Game {
    // The two editions' campaigns can be offered: every map file of their scenarios is in the data set (the
    // expansion's also needs its chooser pictures).
    bool isCairnholtCampaignPresent();
    bool isBrannockCampaignPresent();
} // namespace Game
