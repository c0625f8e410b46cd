// The adventure screen repaints itself whole at every turn start and whenever a dialog
// closes over it; with the interface hidden, every shown panel is repainted at each
// redraw. Redraw(REDRAW_ALL) is measured on the classic 640 x 480 screen (at most 3 ms)
// and on a 1920 x 1080 screen with the interface hidden and every panel shown (at most
// 10 ms). Beside each: blitting as many sprites as that redraw draws (the map's sprites,
// one picture per panel and, on the classic screen, the border's five strips), which the
// redraw may exceed by half at most, and copying the display's frame once.
#include <algorithm>
#include <cstdint>
#include <cstring>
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
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t redrawMapSide = 72;

    // The data set and a 72-tile map with heroes, monsters and fog, made once for the whole run.
    struct RedrawBenchScene
    {
        RedrawBenchScene()
        {
            opened = kit::openDatasetWithPalette( roots.first() );
            kit::buildMapViewScene( redrawMapSide, 10, 10 );
            Settings & conf = Settings::Get();
            conf.GetPlayers().setCurrentColor( Color::BLUE );
            conf.SetShowRadar( true );
            conf.SetShowIcons( true );
            conf.SetShowButtons( true );
            conf.SetShowStatus( true );
            conf.SetShowPanel( true );
        }

        kit::IsolatedRoots roots;
        bool opened{ false };
    };

    RedrawBenchScene & redrawScene()
    {
        static RedrawBenchScene scene;
        return scene;
    }

    // The screen of that size and layout, centred on the map's middle.
    bool layOutScreen( const int32_t width, const int32_t height, const bool hide )
    {
        if ( !redrawScene().opened ) {
            return false;
        }
        norvane::Display & display = norvane::Display::instance();
        // Without a window the display is a plain frame of any size.
        display.Image::resize( width, height );
        if ( display.width() != width || display.height() != height ) {
            return false;
        }
        Settings::Get().SetHideInterface( hide );
        Interface::Basic & basic = Interface::Basic::Get();
        basic.Reset();
        basic.GetRadar().Build();
        basic.getGameArea().SetCenter( { redrawMapSide / 2, redrawMapSide / 2 } );
        basic.Redraw( Interface::REDRAW_ALL );
        return true;
    }

    // What one full redraw blits on the map: one ground or border tile per visible position, then per map tile its
    // object, both sprites of a monster or a boat, a hero with its flag and shadow, and its fog.
    size_t mapSpriteCount()
    {
        const norvane::Rect roi = Interface::Basic::Get().getGameArea().GetVisibleTileROI();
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

    // The rectangles a full redraw paints besides the map: each panel's area and, on the classic screen, the border.
    std::vector<norvane::Rect> panelRects( const bool hide )
    {
        const Interface::Basic & basic = Interface::Basic::Get();
        std::vector<norvane::Rect> rects{ basic.GetRadar().GetArea(), basic.GetIconsPanel().GetArea(), basic.GetButtonsArea().GetArea(),
                                          basic.GetStatusWindow().GetArea() };
        const norvane::Display & display = norvane::Display::instance();
        const int32_t width = display.width();
        const int32_t height = display.height();
        if ( hide ) {
            rects.push_back( basic.GetControlPanel().GetArea() );
        }
        else {
            rects.push_back( { 0, 0, width, 16 } );
            rects.push_back( { 0, height - 16, width, 16 } );
            rects.push_back( { 0, 0, 16, height } );
            rects.push_back( { width - 176, 0, 16, height } );
            rects.push_back( { width - 16, 0, 16, height } );
        }
        return rects;
    }

    void redrawAll( benchmark::State & state, const int32_t width, const int32_t height, const bool hide )
    {
        if ( !layOutScreen( width, height, hide ) ) {
            state.SkipWithError( "the data set or the display could not be set up" );
            return;
        }
        Interface::Basic & basic = Interface::Basic::Get();
        for ( auto _ : state ) {
            basic.Redraw( Interface::REDRAW_ALL );
            benchmark::ClobberMemory();
        }
        basic.clearRequests();
        const norvane::Rect tiles = basic.getGameArea().GetVisibleTileROI();
        state.counters["tiles"] = static_cast<double>( tiles.width * tiles.height );
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    // The same sprites as plain blits: 32 x 32 sprites with transparent corners over the map, one opaque picture per
    // panel rectangle.
    void blitSameSprites( benchmark::State & state, const int32_t width, const int32_t height, const bool hide )
    {
        if ( !layOutScreen( width, height, hide ) ) {
            state.SkipWithError( "the data set or the display could not be set up" );
            return;
        }
        const size_t sprites = mapSpriteCount();
        const std::vector<norvane::Rect> rects = panelRects( hide );
        std::vector<norvane::Image> pictures;
        for ( const norvane::Rect & rect : rects ) {
            norvane::Image picture( std::max( rect.width, 1 ), std::max( rect.height, 1 ) );
            picture.fill( 11 );
            pictures.push_back( std::move( picture ) );
        }
        norvane::Image sprite( 32, 32 );
        sprite.fill( 9 );
        norvane::FillTransform( sprite, 0, 0, 6, 6, 1 );
        norvane::FillTransform( sprite, 26, 26, 6, 6, 1 );

        norvane::Display & display = norvane::Display::instance();
        const norvane::Rect map = Interface::Basic::Get().getGameArea().GetROI();
        const int32_t columns = std::max( 1, map.width / 32 );
        const int32_t rows = std::max( 1, map.height / 32 );
        for ( auto _ : state ) {
            for ( size_t i = 0; i < sprites; ++i ) {
                const int32_t cell = static_cast<int32_t>( i ) % ( columns * rows );
                norvane::Blit( sprite, display, map.x + ( cell % columns ) * 32, map.y + ( cell / columns ) * 32 );
            }
            for ( size_t i = 0; i < rects.size(); ++i ) {
                norvane::Blit( pictures[i], display, rects[i].x, rects[i].y );
            }
            benchmark::ClobberMemory();
        }
        state.counters["sprites"] = static_cast<double>( sprites + rects.size() );
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    void copyFrame( benchmark::State & state, const int32_t width, const int32_t height )
    {
        const size_t pixels = static_cast<size_t>( width ) * static_cast<size_t>( height );
        const std::vector<uint8_t> from( pixels, 7 );
        std::vector<uint8_t> to( pixels, 0 );
        for ( auto _ : state ) {
            std::memcpy( to.data(), from.data(), pixels );
            benchmark::DoNotOptimize( from.data() );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() ) * static_cast<int64_t>( pixels ) );
    }

    void BM_ScreenRedrawAll640( benchmark::State & state )
    {
        redrawAll( state, 640, 480, false );
    }
    void BM_ScreenRedrawAll640BaselineSameSprites( benchmark::State & state )
    {
        blitSameSprites( state, 640, 480, false );
    }
    void BM_ScreenRedrawAll640BaselineMemcpy( benchmark::State & state )
    {
        copyFrame( state, 640, 480 );
    }
    void BM_ScreenRedrawAll1920Hidden( benchmark::State & state )
    {
        redrawAll( state, 1920, 1080, true );
    }
    void BM_ScreenRedrawAll1920HiddenBaselineSameSprites( benchmark::State & state )
    {
        blitSameSprites( state, 1920, 1080, true );
    }
    void BM_ScreenRedrawAll1920HiddenBaselineMemcpy( benchmark::State & state )
    {
        copyFrame( state, 1920, 1080 );
    }

    BENCHMARK( BM_ScreenRedrawAll640 )->Unit( benchmark::kMicrosecond );
    BENCHMARK( BM_ScreenRedrawAll640BaselineSameSprites )->Unit( benchmark::kMicrosecond );
    BENCHMARK( BM_ScreenRedrawAll640BaselineMemcpy )->Unit( benchmark::kMicrosecond );
    BENCHMARK( BM_ScreenRedrawAll1920Hidden )->Unit( benchmark::kMicrosecond );
    BENCHMARK( BM_ScreenRedrawAll1920HiddenBaselineSameSprites )->Unit( benchmark::kMicrosecond );
    BENCHMARK( BM_ScreenRedrawAll1920HiddenBaselineMemcpy )->Unit( benchmark::kMicrosecond );
} // namespace
