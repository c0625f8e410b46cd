// The town view of a fully built town with a boat at its shipyard, for each race: one
// composition of every building with its animation frame, the joining pieces and the boat
// must stay within 1 ms and 1.5 times blitting the same sprites to the same places, with
// the copy of the view's bytes as the physical floor beside them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "building_tables.h"
#include "castle.h"
#include "castle_view.h"
#include "color.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "kit_icn_modified.h"
#include "kit_town_sheets.h"
#include "kit_world.h"
#include "mp2.h"
#include "race.h"
#include "screen.h"
#include "world.h"

namespace {
    // The map is 8 x 8 tiles with the town in the middle at (4, 4), which leaves room for the row
    // two tiles below it, y = 6, where the scene lays water.
    constexpr int32_t viewBenchSide = 8;
    const norvane::Point viewBenchCenter{ 4, 4 };
    // A fixed tick makes every iteration draw the same frames, so the view and the blit baseline
    // do equal work. Where a frame is picked by tick % 5 + 1, tick 7 gives frame 3.
    constexpr uint32_t viewBenchTick = 7;
    constexpr size_t viewBenchBytes = static_cast<size_t>( kit::townViewWidth ) * kit::townViewHeight;

    // The position in this array is the benchmark argument and also the index into the scene's
    // towns, caches and layers. The background table in viewBenchBackground follows the same
    // order, so a change here must be made there too.
    const int viewBenchRaces[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };

    // Joins the flags of everything the race's drawing order lists, then clears the tent bit,
    // which fullTownLayers skips as well.
    uint32_t everyViewBuilding( const int race )
    {
        uint32_t buildings = 0;
        for ( const building_t building : norvane::getBuildingDrawingPriorities( race, GameVersion::CAIRNHOLT ) ) {
            buildings |= building;
        }
        return buildings & ~static_cast<uint32_t>( BUILD_TENT );
    }

    // The sprite is borrowed from AGG::GetICN, not owned, so it must stay loaded as long as the
    // layers are in use.
    struct BenchLayer
    {
        const norvane::Sprite * sprite;
        int32_t x;
        int32_t y;
    };

    void addFrame( std::vector<BenchLayer> & layers, const int sheet, const uint32_t frame )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, frame );
        layers.push_back( { &sprite, sprite.x(), sprite.y() } );
    }

    // Adds the still picture first and its animation frame after it, so the moving part is blitted
    // on top. An animation frame of 0 adds nothing.
    void addAnimated( std::vector<BenchLayer> & layers, const int sheet, const uint32_t frame )
    {
        addFrame( layers, sheet, frame );
        const uint32_t animation = ICN::AnimationFrame( sheet, frame, viewBenchTick, false );
        if ( animation != 0 ) {
            addFrame( layers, sheet, animation );
        }
    }

    // The sprites a full town of the race shows: each building's picture and animation frame (the top guild level
    // alone, dwellings as their highest upgrade), the boat, the Sorceress garden beside the statue and the pieces
    // that join neighbours.
    std::vector<BenchLayer> fullTownLayers( const Castle & town )
    {
        const int race = town.GetRace();
        std::vector<BenchLayer> layers;
        // These pieces go in before the loop, and since layers are blitted in list order they end
        // up beneath every building.
        if ( race == Race::BARBARIAN ) {
            addFrame( layers, ICN::TWNBEXT1, viewBenchTick % 5 + 1 );
        }
        if ( race == Race::WIZARD ) {
            addFrame( layers, ICN::TWNZEXT0, 0 );
            addFrame( layers, ICN::TWNZEXT0, viewBenchTick % 5 + 1 );
        }
        for ( const building_t entry : norvane::getBuildingDrawingPriorities( race, GameVersion::CAIRNHOLT ) ) {
            // A full town has all five guild levels built, so without the range test the four
            // lower ones would be added as well as the top one.
            if ( !town.isBuild( entry ) || entry == BUILD_TENT || ( entry >= BUILD_MAGEGUILD1 && entry < BUILD_MAGEGUILD5 ) ) {
                continue;
            }
            uint32_t building = entry;
            if ( building >= DWELLING_MONSTER2 && building <= DWELLING_MONSTER6 ) {
                building = town.GetActualDwelling( building );
            }
            uint32_t frame = 0;
            // The top guild level's picture is not the sheet's first: it is frame 24 for the
            // Necromancer and frame 4 for the other races. The same number is the base from which
            // the animation frame is worked out.
            if ( building == BUILD_MAGEGUILD5 ) {
                frame = race == Race::NECROMANCER ? 24 : 4;
            }
            addAnimated( layers, Castle::GetICNBuilding( building, race ), frame );
            // Each extra piece is added straight after the building it belongs to, so it covers
            // that building but is covered by those later in the drawing order.
            if ( building == BUILD_SHIPYARD ) {
                addAnimated( layers, Castle::GetICNBoat( race ), 0 );
            }
            else if ( building == BUILD_WEL2 && race == Race::SORCERESS ) {
                addAnimated( layers, ICN::TWNSEXT1, 0 );
            }
            else if ( building == BUILD_MAGEGUILD5 && race == Race::BARBARIAN ) {
                addFrame( layers, ICN::TWNBEXT2, 0 );
            }
            else if ( building == BUILD_THIEVESGUILD && race == Race::BARBARIAN ) {
                addFrame( layers, ICN::TWNBEXT3, 0 );
            }
            else if ( building == BUILD_CAPTAIN && race == Race::NECROMANCER ) {
                addFrame( layers, norvane::AGG::NECROMANCER_CAPTAIN_LEFT, 0 );
            }
        }
        return layers;
    }

    // The sheets are declared first, so they exist before anything is loaded and are destroyed
    // last. Towns are held by pointer, so references to them stay valid while the vector grows.
    struct ViewBenchScene
    {
        ViewBenchScene() : sheets( kit::datasetTownSheetEntries() )
        {
            norvane::Display::instance().Image::resize( 640, 480 );
            kit::serveTownContainerPictures();
            kit::WorldBuilder builder( viewBenchSide, viewBenchSide );
            // Tile indexes are y * side + x: with y = 6 the water covers tiles 51 to 53, and the
            // boat stands on the middle one, 52. Ground and object are set before build() is
            // called.
            for ( int32_t x = viewBenchCenter.x - 1; x <= viewBenchCenter.x + 1; ++x ) {
                builder.ground( ( viewBenchCenter.y + 2 ) * viewBenchSide + x, kit::groundWater );
            }
            builder.object( ( viewBenchCenter.y + 2 ) * viewBenchSide + viewBenchCenter.x, MP2::OBJ_BOAT );
            builder.build();
            for ( const int race : viewBenchRaces ) {
                // The town is added first because its cache and its layers are both made from it.
                // One push to each vector per race keeps the three in step.
                towns.push_back( std::make_unique<Castle>( race, Color::BLUE, "Bench", viewBenchCenter, everyViewBuilding( race ) ) );
                caches.emplace_back( *towns.back(), norvane::Point( 0, 0 ) );
                layers.push_back( fullTownLayers( *towns.back() ) );
            }
        }

        kit::SheetDataSet sheets;
        std::vector<std::unique_ptr<Castle>> towns;
        std::vector<CastleDialog::CacheBuildings> caches;
        std::vector<std::vector<BenchLayer>> layers;
    };

    // Built on the first call and then shared. The benchmarks call it ahead of their timed loops,
    // so the setup is not measured.
    ViewBenchScene & viewBenchScene()
    {
        static ViewBenchScene scene;
        return scene;
    }

    // Finds the race's position in viewBenchRaces and returns the sheet at the same position; a
    // race not listed there gives 0.
    int viewBenchBackground( const int race )
    {
        const int backgrounds[] = { ICN::TOWNBKG0, ICN::TOWNBKG1, ICN::TOWNBKG2, ICN::TOWNBKG3, ICN::TOWNBKG4, ICN::TOWNBKG5 };
        for ( size_t i = 0; i < 6; ++i ) {
            if ( viewBenchRaces[i] == race ) {
                return backgrounds[i];
            }
        }
        return 0;
    }
} // namespace

static void BM_TownViewFullTown( benchmark::State & state )
{
    ViewBenchScene & scene = viewBenchScene();
    const size_t index = static_cast<size_t>( state.range( 0 ) );
    const Castle & town = *scene.towns[index];
    const CastleDialog::CacheBuildings & cache = scene.caches[index];
    const CastleDialog::FadeBuilding fade;
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        CastleDialog::RedrawAllBuilding( town, { 0, 0 }, cache, fade, viewBenchTick );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
    // Counts the layers of the baseline list, not the draws made by the view itself.
    state.counters["sprites"] = static_cast<double>( scene.layers[index].size() );
}

// The background copied and the same sprites blitted at the same places, without the view's clipping and lookups.
static void BM_TownViewFullTownBaselineBlits( benchmark::State & state )
{
    ViewBenchScene & scene = viewBenchScene();
    const size_t index = static_cast<size_t>( state.range( 0 ) );
    const norvane::Sprite & background = norvane::AGG::GetICN( viewBenchBackground( scene.towns[index]->GetRace() ), 0 );
    const std::vector<BenchLayer> & layers = scene.layers[index];
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        // The background has to come first, because it overwrites the previous iteration's
        // picture.
        norvane::Copy( background, 0, 0, display, 0, 0, background.width(), background.height() );
        for ( const BenchLayer & layer : layers ) {
            norvane::Blit( *layer.sprite, display, layer.x, layer.y );
        }
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = static_cast<double>( layers.size() );
}

// Copies one byte per pixel of the view. The calls after the copy keep the compiler from dropping
// it as unused.
static void BM_TownViewBaselineMemcpy( benchmark::State & state )
{
    const std::vector<uint8_t> source( viewBenchBytes, 99 );
    std::vector<uint8_t> view( viewBenchBytes );
    for ( auto _ : state ) {
        std::memcpy( view.data(), source.data(), view.size() );
        benchmark::DoNotOptimize( source.data() );
        benchmark::DoNotOptimize( view.data() );
        benchmark::ClobberMemory();
    }
}

// Arguments: the race's place in Knight, Barbarian, Sorceress, Warlock, Wizard, Necromancer.
BENCHMARK( BM_TownViewFullTown )->DenseRange( 0, 5 )->Unit( benchmark::kMicrosecond );
// DenseRange includes both ends, so 0 to 5 gives one run for each of the six races.
BENCHMARK( BM_TownViewFullTownBaselineBlits )->DenseRange( 0, 5 )->Unit( benchmark::kMicrosecond );
// Takes no argument, as the size of the view does not depend on the race.
BENCHMARK( BM_TownViewBaselineMemcpy )->Unit( benchmark::kMicrosecond );
