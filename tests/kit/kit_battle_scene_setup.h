// What the tests of the drawn battle share: the data set's entries the field is drawn
// from, and the real battle screen with the options every drawn scene starts from.
#pragma once

#include <vector>

#include "kit_agg.h"

namespace kit {
    // The widgets and the field's coded sheets, with the data set's own Peasant record: the program keeps the first
    // valid record it reads, so every test of the program serves the Peasant the same one, and the pictures do not
    // depend on which test ran first.
    std::vector<AggEntry> battleFieldEntries();

    // While it lives, a 640 x 480 display and every shown battle on the real battle screen, drawn without the grid,
    // the shadows and the turn-order strip. It puts the player's options back when it ends: the settings windows
    // of later tests show them.
    class BattleSceneOptions
    {
    public:
        BattleSceneOptions();
        BattleSceneOptions( const BattleSceneOptions & ) = delete;
        BattleSceneOptions & operator=( const BattleSceneOptions & ) = delete;
        ~BattleSceneOptions();

    private:
        bool _grid{ false };
        bool _mouseShaded{ false };
        bool _movementShaded{ false };
        bool _armyOrder{ false };
    };
} // namespace kit
