// What the battle-screen benches share: a shown battle on the real battle screen over the
// data set's pictures, the frame composed again as every animation pass does, and the
// physical baseline every battle frame is reported beside.
#pragma once

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "kit_battle.h"
#include "kit_dataset.h"

namespace Battle {
    class BattleScreen;
}

namespace bench {
    // The data set with its palette, a 640 x 480 frame and the grid drawn, with battles
    // shown on the real battle screen while it lives. A bench sets any further options
    // of its own before show(); the battle is made once for the whole run.
    class BattleScene
    {
    public:
        BattleScene();
        BattleScene( const BattleScene & ) = delete;
        BattleScene & operator=( const BattleScene & ) = delete;
        ~BattleScene();

        // Builds and shows the battle the armies describe (kit::BattleBuilder's text); false
        // when the data set could not be opened or no battle screen was made.
        bool show( const std::string & armies );

        // Skips the benchmark, with the reason, when the scene could not be made.
        bool readyFor( benchmark::State & state ) const;

        kit::TestBattle & battle() { return *_battle; }
        Battle::BattleScreen & screen() { return *_screen; }

    private:
        kit::IsolatedRoots _roots;
        bool _opened{ false };
        std::unique_ptr<kit::TestBattle> _battle;
        Battle::BattleScreen * _screen{ nullptr };
    };

    // The whole field composed and presented once per iteration.
    void composeSceneFrames( benchmark::State & state, BattleScene & scene );

    // The physical baseline: a memcpy of one 640 x 480 frame per iteration.
    void copyFrames( benchmark::State & state );
} // namespace bench
