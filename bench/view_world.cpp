// The world view draws the whole map once when it opens, in 576-pixel blocks that it
// scales into three cached pictures, and then draws each frame from a cached picture.
// On a 144 x 144 map opening must stay within 300 ms and 10 times drawing the same blocks
// with the map view alone; one frame at the smallest zoom within 5 ms and 1.5 times
// blitting the same pictures (the cached part, the icons, the border, the radar and the
// panel) without the view's own logic.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "interface_border.h"
#include "interface_gamearea.h"
#include "interface_radar.h"
#include "kit_dataset.h"
#include "kit_map_view.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "screen.h"
#include "view_world.h"
#include "world.h"

namespace {
    constexpr int32_t viewWorldBenchSide = 144;
    constexpr int32_t viewWorldBenchBlock = 576;

    // The data set, a busy 144 x 144 map with blue's heroes and the adventure screen laid out at 640 x 480, made once.
    struct ViewWorldBenchScene
    {
        ViewWorldBenchScene()
        {
            opened = kit::openDatasetWithPalette( roots.first() );
            kit::buildMapViewScene( viewWorldBenchSide, 40, 400 );
            norvane::Display::instance().resize( 640, 480 );
            Interface::Basic & basic = Interface::Basic::Get();
            basic.getGameArea().generate( { 640, 480 }, false );
            basic.GetRadar().SetPos( 640 - 160, 16 );
            basic.GetRadar().SetHide( false );
            basic.GetRadar().Build();
        }

        kit::IsolatedRoots roots;
        bool opened{ false };
    };

    ViewWorldBenchScene & viewWorldScene()
    {
        static ViewWorldBenchScene scene;
        return scene;
    }

    bool isIconObject( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
            case MP2::OBJ_RESOURCE:
            case MP2::OBJ_CASTLE:
            case MP2::OBJ_ARTIFACT:
            case MP2::OBJ_HEROES:
                return true;
            default:
                return false;
        }
    }

    // The icons a frame of the mode that shows everything draws for the zoom state, letters included.
    int32_t iconsInView( const ViewWorld::ZoomROIs & zoom )
    {
        const norvane::Rect tiles = zoom.GetROIinTiles();
        const int32_t tileSize = ViewWorld::tileSizePerZoomLevel( zoom.GetZoomLevel() );
        int32_t count = 0;
        for ( int32_t y = std::max( 0, tiles.y - 2 ); y < std::min( world.h(), tiles.y + tiles.height + 2 ); ++y ) {
            for ( int32_t x = std::max( 0, tiles.x - 2 ); x < std::min( world.w(), tiles.x + tiles.width + 176 / tileSize + 3 ); ++x ) {
                const Maps::Tiles & tile = world.GetTiles( x, y );
                const MP2::MapObjectType under = tile.GetObject( false );
                const MP2::MapObjectType top = tile.GetObject( true );
                // Mines and resources carry a letter over their icon.
                const bool lettered =
                    under == MP2::OBJ_ALCHEMIST_LAB || under == MP2::OBJ_MINES || under == MP2::OBJ_SAWMILL || under == MP2::OBJ_RESOURCE;
                count += isIconObject( under ) ? ( lettered ? 2 : 1 ) : 0;
                count += top != under && isIconObject( top ) ? 1 : 0;
            }
        }
        return count;
    }

    ViewWorld::ZoomROIs smallestZoomAtTheMiddle()
    {
        return { ViewWorld::ZoomLevel0, { viewWorldBenchSide * 16, viewWorldBenchSide * 16 } };
    }
} // namespace

static void BM_ViewWorldOpenCache144( benchmark::State & state )
{
    if ( !viewWorldScene().opened ) {
        state.SkipWithError( "the data set could not be opened" );
        return;
    }
    for ( auto _ : state ) {
        const ViewWorld::CacheForMapWithResources cache( Interface::Basic::Get(), ONLY_VISIBLE );
        benchmark::DoNotOptimize( cache.cachedImage( ViewWorld::ZoomLevel0 ).image() );
        benchmark::ClobberMemory();
    }
}
BENCHMARK( BM_ViewWorldOpenCache144 )->Unit( benchmark::kMillisecond );

// The same blocks drawn by the map view with the same layers, nothing scaled.
static void BM_ViewWorldOpenCache144BaselineBlocksRedraw( benchmark::State & state )
{
    if ( !viewWorldScene().opened ) {
        state.SkipWithError( "the data set could not be opened" );
        return;
    }
    Interface::GameArea area( Interface::Basic::Get().getGameArea() );
    area.SetAreaPosition( 0, 0, viewWorldBenchBlock, viewWorldBenchBlock );
    norvane::Image block( viewWorldBenchBlock, viewWorldBenchBlock );
    block._disableTransformLayer();
    const int32_t mapPixels = viewWorldBenchSide * 32;
    for ( auto _ : state ) {
        for ( int32_t x = 0; x < mapPixels; x += viewWorldBenchBlock ) {
            for ( int32_t y = 0; y < mapPixels; y += viewWorldBenchBlock ) {
                area.SetCenterInPixels( { x + viewWorldBenchBlock / 2, y + viewWorldBenchBlock / 2 } );
                area.Redraw( block, 0xBB );
                benchmark::ClobberMemory();
            }
        }
    }
}
BENCHMARK( BM_ViewWorldOpenCache144BaselineBlocksRedraw )->Unit( benchmark::kMillisecond );

static void BM_ViewWorldFrameSmallestZoom( benchmark::State & state )
{
    if ( !viewWorldScene().opened ) {
        state.SkipWithError( "the data set could not be opened" );
        return;
    }
    Interface::Basic & basic = Interface::Basic::Get();
    const ViewWorld::CacheForMapWithResources cache( basic, VIEW_ALL );
    Interface::Radar radar = Interface::Radar::MakeRadarViewWorld( basic.GetRadar() );
    const ViewWorld::ZoomROIs zoom = smallestZoomAtTheMiddle();
    const norvane::Sprite & panel = norvane::AGG::GetICN( ICN::VIEW_ALL, 0 );
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        ViewWorld::DrawWorld( zoom, cache );
        ViewWorld::DrawObjectsIcons( 1, VIEW_ALL, zoom );
        Interface::GameBorderRedraw( true );
        radar.RedrawForViewWorld( zoom, VIEW_ALL );
        ViewWorld::drawViewWorldSprite( panel, display, false );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
    state.counters["icons"] = static_cast<double>( iconsInView( zoom ) );
}
BENCHMARK( BM_ViewWorldFrameSmallestZoom )->Unit( benchmark::kMicrosecond );

// The same pictures blitted plainly: the visible part of the cached picture, one icon per drawn icon and letter, the
// border, the radar's picture and the panel.
static void BM_ViewWorldFrameSmallestZoomBaselineBlits( benchmark::State & state )
{
    if ( !viewWorldScene().opened ) {
        state.SkipWithError( "the data set could not be opened" );
        return;
    }
    Interface::Basic & basic = Interface::Basic::Get();
    const ViewWorld::CacheForMapWithResources cache( basic, VIEW_ALL );
    const norvane::Image & cached = cache.cachedImage( ViewWorld::ZoomLevel0 );
    const ViewWorld::ZoomROIs zoom = smallestZoomAtTheMiddle();
    const int32_t sx = zoom.GetROIinPixels().x * 4 / 32;
    const int32_t sy = zoom.GetROIinPixels().y * 4 / 32;
    const int32_t icons = iconsInView( zoom );
    const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::MISC4, 7 );
    const norvane::Sprite & border = norvane::AGG::GetICN( ICN::ADVBORD, 0 );
    const norvane::Sprite & panel = norvane::AGG::GetICN( ICN::VIEW_ALL, 0 );
    const norvane::Image & radarPicture = basic.GetRadar().picture();
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        norvane::Copy( cached, sx, sy, display, 16, 16, std::min( 624, cached.width() - sx ), std::min( 448, cached.height() - sy ) );
        for ( int32_t i = 0; i < icons; ++i ) {
            norvane::Blit( icon, display, 16 + ( i * 4 ) % 440, 16 + ( i * 28 ) % 440 );
        }
        norvane::Blit( border, display, 0, 0 );
        norvane::Blit( radarPicture, display, 480, 16 );
        norvane::Copy( panel, 0, 0, display, 480, 176, panel.width(), panel.height() );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}
BENCHMARK( BM_ViewWorldFrameSmallestZoomBaselineBlits )->Unit( benchmark::kMicrosecond );

// The physical floor: one frame's bytes copied and set.
static void BM_ViewWorldFrameMemcpy( benchmark::State & state )
{
    norvane::Image from( 640, 480 );
    from.fill( 7 );
    norvane::Image to( 640, 480 );
    const size_t bytes = static_cast<size_t>( 640 ) * 480;
    for ( auto _ : state ) {
        benchmark::DoNotOptimize( from.image() );
        std::memcpy( to.image(), from.image(), bytes );
        benchmark::DoNotOptimize( to.image() );
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes ) );
}
BENCHMARK( BM_ViewWorldFrameMemcpy )->Unit( benchmark::kMicrosecond );

static void BM_ViewWorldFrameMemset( benchmark::State & state )
{
    norvane::Image to( 640, 480 );
    const size_t bytes = static_cast<size_t>( 640 ) * 480;
    for ( auto _ : state ) {
        std::memset( to.image(), 3, bytes );
        benchmark::DoNotOptimize( to.image() );
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( bytes ) );
}
BENCHMARK( BM_ViewWorldFrameMemset )->Unit( benchmark::kMicrosecond );
