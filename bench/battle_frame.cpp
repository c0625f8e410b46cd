// Every pass of a battle animation or of the human turn composes the whole field again.
// One frame of a siege with ten units, the grid, the move shadows and the Fireblast
// cursor shadow (RedrawPartialStart and RedrawPartialFinish, whose presentation shows
// nothing without a window) should take at most 1.5 ms and at most twice a plain loop
// that blits the same sprites at the same places and copies the frame once. The acting
// unit drawn with its outline should take at most 100 us, beside a plain blit of the
// same sprite. The frame includes the turn-order strip of all units along the top, and
// the baseline the strip's cell backgrounds, portraits and counts at the same places.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "battle_army.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_scene.h"
#include "battle_troop.h"
#include "bench_battle_scene.h"
#include "castle.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "kit_battle.h"
#include "monster.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"
#include "text.h"
#include "ui_text.h"

namespace {
    constexpr int32_t frameHoverCell = 49;

    // The siege with its screen, its strip and the Fireblast cursor over a cell, made once for the whole run.
    struct FrameBenchScene
    {
        FrameBenchScene()
        {
            Settings & settings = Settings::Get();
            settings.SetBattleMovementShaded( true );
            settings.SetBattleMouseShaded( true );
            settings.setBattleShowArmyOrder( true );
            if ( !scene.show( "attacker: 10 Archers, 5 Peasants, 3 Cavalries, 4 Wolves, 20 Goblins, commander; "
                              "defender: 10 Goblins, 5 Orcs, 3 Cyclopes, 8 Archers, 5 Peasants; castle: moat, towers" ) ) {
                return;
            }
            battle = &scene.battle();
            screen = &scene.screen();
            Battle::Unit & acting = battle->attacker( 0 );
            battle->board().SetScanPassability( acting );
            screen->focus().actingUnit = &acting;
            screen->focus().hoverCell = frameHoverCell;
            screen->focus().castSpell = Spell( Spell::FIREBLAST );
            // The strip as the arena orders it each turn: every unit of both sides.
            for ( const Battle::Force * force : { &battle->arena().GetForce1(), &battle->arena().GetForce2() } ) {
                for ( Battle::Unit * unit : *force ) {
                    order.push_back( unit );
                }
            }
            screen->SetArmiesOrder( &order );
            // Lays the strip out, so the baseline finds its cells.
            screen->Redraw();
        }

        bench::BattleScene scene;
        kit::TestBattle * battle{ nullptr };
        Battle::BattleScreen * screen{ nullptr };
        Battle::Units order;
    };

    FrameBenchScene & frameScene()
    {
        static FrameBenchScene scene;
        return scene;
    }

    struct PlacedSprite
    {
        const norvane::Image * image;
        int32_t x;
        int32_t y;
    };

    // What one frame draws, sprite by sprite, at the places the frame puts them.
    std::vector<PlacedSprite> frameSprites( FrameBenchScene & scene, const norvane::Image & hexagon, const norvane::Image & shadow )
    {
        std::vector<PlacedSprite> sprites;
        const auto sheet = []( const int icn, const uint32_t frame ) -> const norvane::Sprite & { return norvane::AGG::GetICN( icn, frame ); };
        const auto atOffset = [&sprites, &sheet]( const int icn, const uint32_t frame ) {
            const norvane::Sprite & sprite = sheet( icn, frame );
            sprites.push_back( { &sprite, sprite.x(), sprite.y() } );
        };
        const int castleSheet = ICN::Get4Castle( Battle::Arena::GetCastle()->GetRace() );
        atOffset( ICN::FRNG0012, 0 );
        atOffset( ICN::CASTBKGK, 1 );
        atOffset( ICN::MOATWHOL, 0 );
        atOffset( ICN::CASTBKGK, 3 );
        for ( const Battle::Cell & cell : scene.battle->board() ) {
            sprites.push_back( { &hexagon, cell.GetPos().x, cell.GetPos().y } );
            if ( cell.isReachableForHead() || cell.isReachableForTail() ) {
                sprites.push_back( { &shadow, cell.GetPos().x, cell.GetPos().y } );
            }
        }
        for ( const int32_t index :
              Battle::ShadedCursorCells( *scene.screen->focus().actingUnit, frameHoverCell, Battle::BATTLE_CURSOR_POINTER, Spell( Spell::FIREBLAST ), 1 ) ) {
            sprites.push_back( { &shadow, Battle::Board::GetCell( index )->GetPos().x, Battle::Board::GetCell( index )->GetPos().y } );
        }
        for ( const Battle::Force * force : { &scene.battle->arena().GetForce1(), &scene.battle->arena().GetForce2() } ) {
            for ( const Battle::Unit * unit : *force ) {
                const norvane::Sprite & sprite = sheet( unit->GetMonsterSprite(), static_cast<uint32_t>( unit->GetFrame() ) );
                const norvane::Point at = Battle::GetTroopPosition( *unit, sprite );
                sprites.push_back( { &sprite, at.x, at.y } );
                const norvane::Rect r = unit->GetRectPosition();
                sprites.push_back( { &sheet( ICN::TEXTBAR, 10 ), r.x + r.width - 13, r.y + r.height - 20 } );
            }
        }
        // The castle's pieces: four walls, two turrets, two empty places, the gate, the main tower and the catapult.
        for ( const uint32_t frame : { 5U, 6U, 7U, 8U, 4U, 20U } ) {
            atOffset( castleSheet, frame );
        }
        for ( int piece = 0; piece < 4; ++piece ) {
            sprites.push_back( { &sheet( castleSheet, 18 ), 443, 153 + piece * 84 } );
        }
        sprites.push_back( { &sheet( ICN::CATAPULT, 0 ), 22, 390 } );
        // The strip's portraits, centred at the foot of their cells.
        for ( const auto & cell : scene.screen->armiesOrder().cells() ) {
            const norvane::Sprite & portrait = sheet( ICN::MONS32, static_cast<uint32_t>( cell.first->GetSpriteIndex() ) );
            sprites.push_back( { &portrait, cell.second.x + ( cell.second.width - portrait.width() ) / 2,
                                 cell.second.y + cell.second.height - portrait.height() - 3 } );
        }
        return sprites;
    }

    // A strip cell's backdrop and count, drawn as the strip draws them but without its outlines.
    struct PlacedStripCell
    {
        norvane::Rect cell;
        Text count;
    };

    std::vector<PlacedStripCell> frameStripCells( FrameBenchScene & scene )
    {
        std::vector<PlacedStripCell> cells;
        for ( const auto & cell : scene.screen->armiesOrder().cells() ) {
            cells.push_back( { cell.second, Text( GetStringShort( static_cast<int>( cell.first->GetCount() ) ), LegacyFont::SMALL ) } );
        }
        return cells;
    }

    void BM_BattleFrame( benchmark::State & state )
    {
        bench::composeSceneFrames( state, frameScene().scene );
    }
    BENCHMARK( BM_BattleFrame )->Unit( benchmark::kMicrosecond );

    void BM_BattleFramePlainBlits( benchmark::State & state )
    {
        FrameBenchScene & scene = frameScene();
        if ( !scene.scene.readyFor( state ) ) {
            return;
        }
        const norvane::Image hexagon = Battle::DrawHexagon( 100 );
        const norvane::Image shadow = Battle::DrawHexagonShadow( 4 );
        const std::vector<PlacedSprite> sprites = frameSprites( scene, hexagon, shadow );
        const std::vector<PlacedStripCell> stripCells = frameStripCells( scene );
        const norvane::Sprite & stripBackdrop = norvane::AGG::GetICN( ICN::SWAPWIN, 0 );
        norvane::Image surface( 640, 480 );
        const norvane::Sprite & backdrop = norvane::AGG::GetICN( ICN::CBKGGRMT, 0 );
        norvane::Display & display = norvane::Display::instance();
        const size_t frameBytes = static_cast<size_t>( 640 ) * 480;
        for ( auto _ : state ) {
            norvane::Copy( backdrop, surface );
            for ( const PlacedSprite & sprite : sprites ) {
                norvane::Blit( *sprite.image, surface, sprite.x, sprite.y );
            }
            for ( const PlacedStripCell & cell : stripCells ) {
                norvane::Copy( stripBackdrop, 37, 268, surface, cell.cell.x + 1, cell.cell.y + 1, 41, 41 );
                cell.count.Blit( cell.cell.x + 2, cell.cell.y + 2, surface );
            }
            std::memcpy( display.image(), surface.image(), frameBytes );
            benchmark::DoNotOptimize( surface.image() );
            benchmark::DoNotOptimize( display.image() );
        }
        state.counters["sprites"] = static_cast<double>( sprites.size() );
        state.counters["strip"] = static_cast<double>( stripCells.size() );
    }
    BENCHMARK( BM_BattleFramePlainBlits )->Unit( benchmark::kMicrosecond );

    void BM_BattleFrameMemcpy( benchmark::State & state )
    {
        bench::copyFrames( state );
    }
    BENCHMARK( BM_BattleFrameMemcpy )->Unit( benchmark::kMicrosecond );

    void BM_ActingUnitWithOutline( benchmark::State & state )
    {
        FrameBenchScene & scene = frameScene();
        if ( !scene.scene.readyFor( state ) ) {
            return;
        }
        const Battle::Unit & acting = *scene.screen->focus().actingUnit;
        for ( auto _ : state ) {
            scene.screen->RedrawTroopSprite( acting );
            benchmark::DoNotOptimize( scene.screen->battleSurface().image() );
        }
    }
    BENCHMARK( BM_ActingUnitWithOutline )->Unit( benchmark::kMicrosecond );

    void BM_ActingUnitPlainBlit( benchmark::State & state )
    {
        FrameBenchScene & scene = frameScene();
        if ( !scene.scene.readyFor( state ) ) {
            return;
        }
        const Battle::Unit & acting = *scene.screen->focus().actingUnit;
        const norvane::Sprite & sprite = norvane::AGG::GetICN( acting.GetMonsterSprite(), static_cast<uint32_t>( acting.GetFrame() ) );
        const norvane::Point at = Battle::GetTroopPosition( acting, sprite );
        norvane::Image surface( 640, 480 );
        surface.reset();
        for ( auto _ : state ) {
            norvane::Blit( sprite, surface, at.x, at.y, acting.isReflect() );
            benchmark::DoNotOptimize( surface.image() );
        }
    }
    BENCHMARK( BM_ActingUnitPlainBlit )->Unit( benchmark::kMicrosecond );
} // namespace
