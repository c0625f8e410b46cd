// Drawing one walking hero on the map, as the map view does for every hero in view on
// every frame of a step: its shadow, then the hero and its flag, each placed, clipped
// to the view and blended. The baselines blit the same three sprites at the same spots
// directly, and copy their pixel bytes.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "color.h"
#include "direction.h"
#include "heroes.h"
#include "heroes_draw.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kit_hero.h"
#include "kit_map_sheets.h"
#include "kit_world.h"
#include "world.h"

namespace {
    constexpr int32_t heroBenchSide = 8;
    // The constructor fills these sheets and the destructor clears them from this one list, so a
    // sheet added here is both set up and cleaned away.
    const int heroBenchSheets[] = { ICN::KNGT32, ICN::B_FLAG32, ICN::SHADOW32 };

    // Each benchmark builds its own scene as a local, outside the timed loop. The sprite sheets
    // and the world it changes are global, so two scenes must not be alive at once.
    struct HeroDrawScene
    {
        HeroDrawScene()
        {
            for ( const int sheet : heroBenchSheets ) {
                // This is a reference to the sheet itself, so the generated sprites land where
                // later drawing looks them up.
                std::vector<norvane::Sprite> & sprites = norvane::AGG::icnSheet( sheet );
                sprites.resize( kit::mapSheetFrameCount( sheet ) );
                for ( uint32_t i = 0; i < sprites.size(); ++i ) {
                    sprites[i] = kit::mapSheetSprite( sheet, i );
                }
            }
            kit::WorldBuilder( heroBenchSide, heroBenchSide ).build();
            // Tile index 3 * 8 + 3 = 27 is column 3, row 3; at 32 pixels a tile its left edge is x
            // = 96, the x the benchmarks draw at.
            hero = static_cast<kit::HeroStub *>( kit::placeHero( 3 * heroBenchSide + 3, 1 ) );
            hero->color = Color::BLUE;
            hero->setDirection( Direction::LEFT );
            hero->SetModes( Heroes::MOVE_ENABLED );
            hero->SetSpriteIndex( 18 + 5 );
            area.SetAreaPosition( 0, 0, heroBenchSide * 32, heroBenchSide * 32 );
            screen.fill( 0 );
        }

        // Empties the global sheets and the world, so the next benchmark starts from its own
        // setup.
        ~HeroDrawScene()
        {
            for ( const int sheet : heroBenchSheets ) {
                norvane::AGG::icnSheet( sheet ).clear();
            }
            world.Reset();
        }

        // A copy's destructor would clear the global sheets and the world while the other scene
        // still used them.
        HeroDrawScene( const HeroDrawScene & ) = delete;
        HeroDrawScene & operator=( const HeroDrawScene & ) = delete;

        kit::HeroStub * hero{ nullptr };
        // A copy of the interface's area, so that setting its position leaves the shared one
        // alone.
        Interface::GameArea area{ Interface::Basic::Get().getGameArea() };
        norvane::Image screen{ heroBenchSide * 32, heroBenchSide * 32 };
    };

    void BM_HeroRedrawWithShadow( benchmark::State & state )
    {
        HeroDrawScene scene;
        const norvane::Rect tiles = scene.area.GetVisibleTileROI();
        for ( auto _ : state ) {
            // The shadow goes first because the hero and flag are drawn over it.
            scene.hero->RedrawShadow( scene.screen, 96, 95, tiles, scene.area );
            scene.hero->Redraw( scene.screen, 96, 95, tiles, scene.area );
            benchmark::ClobberMemory();
        }
    }

    void BM_BlitHeroSprites( benchmark::State & state )
    {
        HeroDrawScene scene;
        // Placements are worked out once, before the loop, so only the blits are timed and not the
        // choice of sprites or positions.
        const auto body = HeroesDraw::heroAndFlag( *scene.hero, 96, 95 );
        const auto shadow = HeroesDraw::frothAndShadow( *scene.hero, 96, 95 );
        // Same order as the full redraw: shadow below, then the two body pieces.
        const HeroesDraw::Placement pieces[] = { shadow[1], body[0], body[1] };
        for ( auto _ : state ) {
            for ( const HeroesDraw::Placement & piece : pieces ) {
                norvane::Blit( *piece.sprite, scene.screen, piece.position.x, piece.position.y, piece.mirror );
            }
            benchmark::ClobberMemory();
        }
    }

    void BM_MemcpyHeroSpriteBytes( benchmark::State & state )
    {
        HeroDrawScene scene;
        const auto body = HeroesDraw::heroAndFlag( *scene.hero, 96, 95 );
        const auto shadow = HeroesDraw::frothAndShadow( *scene.hero, 96, 95 );
        const norvane::Sprite * sprites[] = { shadow[1].sprite, body[0].sprite, body[1].sprite };
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( sprites );
            // Row by row into the screen, as a blit writes them.
            for ( const norvane::Sprite * sprite : sprites ) {
                for ( int32_t row = 0; row < sprite->height(); ++row ) {
                    // Nothing is clipped here: the first byte goes to 100 * 256 + 100 = 25700, so
                    // a sprite may be at most 156 pixels wide and high to stay inside the 256 x
                    // 256 screen. Only the image bytes are copied, without looking at
                    // transparency.
                    std::memcpy( scene.screen.image() + ( 100 + row ) * scene.screen.width() + 100, sprite->image() + row * sprite->width(),
                                 static_cast<size_t>( sprite->width() ) );
                }
            }
            benchmark::DoNotOptimize( scene.screen.image() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_HeroRedrawWithShadow );
BENCHMARK( BM_BlitHeroSprites );
BENCHMARK( BM_MemcpyHeroSpriteBytes );
