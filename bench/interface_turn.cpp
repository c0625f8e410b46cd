// The human turn polls input hundreds of times a second while the player thinks. A pass
// with nothing to do (no key, the mouse resting on the map, no hero walking, no scroll, no
// animation due) must stay within 100 us and within 5 times a bare input poll with
// nothing queued, which is the work no pass can avoid.
//
// The pass's own clock: the hero movement slot is made due before every pass so that the
// poll never sleeps (a pass sleeps only while neither that slot nor the map animation is
// due), and without a hero in focus nothing moves; the clock itself stands still, so the
// map animation never comes due. The palette cycling is paused for both.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "castle.h"
#include "color.h"
#include "color_cycling.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "interface_basic.h"
#include "interface_turn.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_events.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t turnBenchSide = 36;

    // Blue, a person, with a town and nothing in focus on a grass map at 640 x 480, the mouse on the map.
    struct TurnBenchScene
    {
        TurnBenchScene()
        {
            norvane::Display::instance().resize( 640, 480 );
            // The palette's cycling repaints the screen on its own clock, in every loop alike; it is not the pass's work.
            norvane::pauseColorCycling();
            Game::HotKeysDefaults();
            Game::setDelayClock( []() { return uint64_t{ 1000 }; } );
            Game::AnimateDelaysInitialize();

            Settings & settings = Settings::Get();
            settings.SetHideInterface( false );
            kit::setBlueHumanAgainstRedComputer();

            kit::WorldBuilder( turnBenchSide, turnBenchSide ).buildWithPassability();
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Town", norvane::Point( 4, 4 ) ) );
            world.GetKingdom( Color::BLUE ).AddCastle( world.getCastle( norvane::Point( 4, 4 ) ) );

            Interface::Basic & basic = Interface::Basic::Get();
            basic.Reset();
            basic.getGameArea().generate( { 640, 480 }, false );

            kit::pushEvents( { kit::mouseMotion( 200, 200 ) } );
            LocalEvent::Get().HandleEvents( false, false );
            basic.Redraw( 0 );
        }

        kit::VideoSession video;
    };

    TurnBenchScene & turnBenchScene()
    {
        static TurnBenchScene scene;
        return scene;
    }
} // namespace

static void BM_HumanTurnIdlePass( benchmark::State & state )
{
    turnBenchScene();
    Interface::Basic & basic = Interface::Basic::Get();
    Interface::HumanTurnLoop turn( basic, world.GetKingdom( Color::BLUE ) );
    // The first pass settles the cursor over the tile the mouse rests on.
    Game::passAnimationDelay( Game::DELAY_HUMAN_HERO_MOVE );
    turn.pass();
    basic.clearRequests();

    for ( auto _ : state ) {
        Game::passAnimationDelay( Game::DELAY_HUMAN_HERO_MOVE );
        benchmark::DoNotOptimize( turn.pass() );
    }
    if ( !basic.requests().empty() ) {
        state.SkipWithError( "an idle pass asked the screen for something" );
    }
}
BENCHMARK( BM_HumanTurnIdlePass );

static void BM_HumanTurnIdlePassBaselinePoll( benchmark::State & state )
{
    turnBenchScene();
    LocalEvent & le = LocalEvent::Get();
    for ( auto _ : state ) {
        benchmark::DoNotOptimize( le.HandleEvents( false, true ) );
    }
}
BENCHMARK( BM_HumanTurnIdlePassBaselinePoll );
