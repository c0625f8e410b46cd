// The map view redraws the whole visible map for every frame of a walk or a scroll. A
// full redraw of a 640 x 480 view with every layer (ground, objects, monsters, a boat,
// ten heroes, fog along the map's edges) is measured beside copying the frame once
// (memcpy) and beside blitting as many 32 x 32 sprites as that redraw draws.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kit_dataset.h"
#include "kit_map_view.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

namespace {
    constexpr int32_t viewWidth = 640;
    constexpr int32_t viewHeight = 480;
    constexpr size_t viewPixels = static_cast<size_t>( viewWidth ) * viewHeight;

    // The data set and the scene, made once for the whole run.
    struct GameAreaBenchScene
    {
        GameAreaBenchScene()
        {
            opened = kit::openDatasetWithPalette( roots.first() );
            kit::buildMapViewScene( 36, 10, 10 );
            Interface::GameArea & area = Interface::Basic::Get().getGameArea();
            area.SetAreaPosition( 0, 0, viewWidth, viewHeight );
            // Near the top-left corner: the stone border and the fogged edge band are in view.
            area.SetCenter( { 9, 7 } );
        }

        // What the redraw blits: one ground or border tile per visible position, then per map tile its object,
        // both sprites of a monster, a hero with its flag and shadow, a boat with its shadow, and its fog.
        size_t spriteCount() const
        {
            const Interface::GameArea & area = Interface::Basic::Get().getGameArea();
            const norvane::Rect roi = area.GetVisibleTileROI();
            size_t count = static_cast<size_t>( roi.width ) * static_cast<size_t>( roi.height );
            for ( int32_t y = std::max( 0, roi.y ); y < std::min( world.h(), roi.y + roi.height ); ++y ) {
                for ( int32_t x = std::max( 0, roi.x ); x < std::min( world.w(), roi.x + roi.width ); ++x ) {
                    const Maps::Tiles & tile = world.GetTiles( x, y );
                    switch ( tile.GetObject( true ) ) {
                        case MP2::OBJ_NONE:
                            break;
                        case MP2::OBJ_MONSTER:
                        case MP2::OBJ_BOAT:
                            count += 2;
                            break;
                        case MP2::OBJ_HEROES:
                            count += 3;
                            break;
                        default:
                            ++count;
                            break;
                    }
                    if ( tile.isFog( Color::BLUE ) ) {
                        ++count;
                    }
                }
            }
            return count;
        }

        kit::IsolatedRoots roots;
        bool opened{ false };
    };

    GameAreaBenchScene & benchScene()
    {
        static GameAreaBenchScene scene;
        return scene;
    }

    void BM_GameAreaRedrawFullView( benchmark::State & state )
    {
        if ( !benchScene().opened ) {
            state.SkipWithError( "the data set could not be opened" );
            return;
        }
        const Interface::GameArea & area = Interface::Basic::Get().getGameArea();
        norvane::Image frame( viewWidth, viewHeight );
        frame._disableTransformLayer();
        frame.fill( 0 );
        for ( auto _ : state ) {
            area.Redraw( frame, Interface::LAYER_ALL );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }
    BENCHMARK( BM_GameAreaRedrawFullView )->Unit( benchmark::kMicrosecond );

    void BM_GameAreaFrameMemcpy( benchmark::State & state )
    {
        std::vector<uint8_t> from( viewPixels, 7 );
        std::vector<uint8_t> to( viewPixels, 0 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), viewPixels );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( viewPixels ) );
    }
    BENCHMARK( BM_GameAreaFrameMemcpy )->Unit( benchmark::kMicrosecond );

    // The same number of plain blits of a sprite with transparent corners, laid over the frame tile by tile.
    void BM_GameAreaPlainSpriteBlits( benchmark::State & state )
    {
        const size_t sprites = benchScene().spriteCount();
        norvane::Image sprite( 32, 32 );
        sprite.fill( 9 );
        norvane::FillTransform( sprite, 0, 0, 6, 6, 1 );
        norvane::FillTransform( sprite, 26, 26, 6, 6, 1 );
        norvane::Image frame( viewWidth, viewHeight );
        frame._disableTransformLayer();
        frame.fill( 0 );
        const int32_t columns = viewWidth / 32;
        const int32_t rows = viewHeight / 32;
        for ( auto _ : state ) {
            for ( size_t i = 0; i < sprites; ++i ) {
                const int32_t cell = static_cast<int32_t>( i ) % ( columns * rows );
                norvane::Blit( sprite, frame, ( cell % columns ) * 32, ( cell / columns ) * 32 );
            }
            benchmark::ClobberMemory();
        }
        state.counters["sprites"] = static_cast<double>( sprites );
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }
    BENCHMARK( BM_GameAreaPlainSpriteBlits )->Unit( benchmark::kMicrosecond );
} // namespace
