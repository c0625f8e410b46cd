// One frame of the town screen for a fully built town of each race, with a guest hero and a
// full garrison: the animated view, the lower panel (both army rows, the town's name and the
// treasury) and the status line, without presenting the display. A frame must stay within
// 2 ms; the view alone, drawn the same way for the same town, is measured beside it.
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "army.h"
#include "bench_floor.h"
#include "building_tables.h"
#include "castle.h"
#include "castle_dialog_screen.h"
#include "castle_view.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_human_turn.h"
#include "kit_screen.h"
#include "localevent.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "race.h"
#include "screen.h"
#include "world.h"

namespace {
    constexpr int32_t screenBenchSide = 32;
    constexpr uint32_t screenBenchTick = 7;

    const int screenBenchRaces[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };

    uint32_t everyTownBuilding( const int race )
    {
        uint32_t buildings = 0;
        for ( const building_t building : norvane::getBuildingDrawingPriorities( race, GameVersion::CAIRNHOLT ) ) {
            buildings |= building;
        }
        return buildings & ~static_cast<uint32_t>( BUILD_TENT );
    }

    void fillArmy( Army & army )
    {
        army.Clean();
        const int monsters[] = { Monster::PEASANT, Monster::ARCHER, Monster::PIKEMAN, Monster::SWORDSMAN, Monster::CAVALRY };
        for ( const int monster : monsters ) {
            army.JoinTroop( Monster( monster ), 10, false );
        }
    }

    // Blue, a person on its turn, on an explored map with the data set's every sheet, holding a fully built town of
    // each race on one row, each with a garrison and a guest hero of five troops.
    struct ScreenBenchScene
    {
        ScreenBenchScene()
        {
            kit::openDatasetWithPalette( roots.first() );
            kit::startHumanTurn( [this]() { return now; } );
            LocalEvent::Get().PauseCycling();
            kit::buildExploredWorld( screenBenchSide );
            world.SetCalendar( 2, 3, 4 );
            Kingdom & blue = world.GetKingdom( Color::BLUE );
            for ( size_t i = 0; i < std::size( screenBenchRaces ); ++i ) {
                const int race = screenBenchRaces[i];
                const norvane::Point place{ static_cast<int32_t>( 3 + 5 * i ), 6 };
                world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, Color::BLUE, "Bench", place, everyTownBuilding( race ) ) );
                Castle * town = world.getCastle( place );
                world.GetTiles( place.x, place.y ).SetObject( MP2::OBJ_CASTLE );
                blue.AddCastle( town );
                fillArmy( town->GetGarrison() );

                Heroes * guest = world.GetHeroes( static_cast<int>( i ) + 1 );
                guest->SetColor( Color::BLUE );
                blue.AddHeroes( guest );
                guest->SetCenter( place );
                world.GetTiles( place.x, place.y ).SetHeroes( guest );
                fillArmy( guest->GetArmy() );
                towns.push_back( town );
            }
        }

        ScreenBenchScene( const ScreenBenchScene & ) = delete;
        ScreenBenchScene & operator=( const ScreenBenchScene & ) = delete;

        ~ScreenBenchScene()
        {
            LocalEvent::Get().ResumeCycling();
            kit::endHumanTurn();
        }

        kit::VideoSession video;
        kit::IsolatedRoots roots;
        uint64_t now{ 1000 };
        std::vector<Castle *> towns;
    };

    ScreenBenchScene & screenBenchScene()
    {
        static ScreenBenchScene scene;
        return scene;
    }
} // namespace

static void BM_TownScreenFrame( benchmark::State & state )
{
    Castle & town = *screenBenchScene().towns[static_cast<size_t>( state.range( 0 ) )];
    castleAnimationIndex() = screenBenchTick;
    norvane::Display & display = norvane::Display::instance();
    CastleDialog::TownScreen screen( town, false );
    // The first frame loads what the screen shows, as the screen's opening does in the game.
    screen.drawFrame();
    for ( auto _ : state ) {
        screen.drawFrame();
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

// The view alone of the same town at the screen's place, as the frame draws it.
static void BM_TownScreenFrameViewOnly( benchmark::State & state )
{
    const Castle & town = *screenBenchScene().towns[static_cast<size_t>( state.range( 0 ) )];
    const CastleDialog::CacheBuildings cache( town, { 0, 0 } );
    const CastleDialog::FadeBuilding fade;
    norvane::Display & display = norvane::Display::instance();
    CastleDialog::RedrawAllBuilding( town, { 0, 0 }, cache, fade, screenBenchTick );
    for ( auto _ : state ) {
        CastleDialog::RedrawAllBuilding( town, { 0, 0 }, cache, fade, screenBenchTick );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

// Arguments: the race's place in Knight, Barbarian, Sorceress, Warlock, Wizard, Necromancer.
BENCHMARK( BM_TownScreenFrame )->DenseRange( 0, 5 )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_TownScreenFrameViewOnly )->DenseRange( 0, 5 )->Unit( benchmark::kMicrosecond );

// The physical floor of a frame: copying the 640 x 480 bytes of the screen the town fills.
static void BM_TownScreenFrameMemcpy( benchmark::State & state )
{
    bench::copyBytesEachIteration( state, std::vector<uint8_t>( static_cast<size_t>( 640 * 480 ), 7 ) );
}

BENCHMARK( BM_TownScreenFrameMemcpy )->Unit( benchmark::kMicrosecond );
