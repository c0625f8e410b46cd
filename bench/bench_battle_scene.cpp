/*
 * Sets up a battle on the real battle screen, so that a bench can time whole frames of it. The
 * constructor opens the data and installs the maker that creates the screen, show() builds a
 * battle and keeps the screen found afterwards, and the frame loop redraws that screen. The steps
 * depend on each other in that order, and readyFor() has to succeed before screen() is
 * dereferenced.
 */
#include "bench_battle_scene.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_arena.h"
#include "battle_scene.h"
#include "screen.h"
#include "settings.h"

namespace bench {
    BattleScene::BattleScene()
    {
        _opened = kit::openDatasetWithPalette( _roots.first() );
        if ( !_opened ) {
            return;
        }
        norvane::Display::instance().Image::resize( 640, 480 );
        Settings::Get().SetBattleGrid( true );
        Battle::Interface::SetMaker(
            []( Battle::Arena & arena, const int32_t tileIndex ) { return std::make_unique<Battle::BattleScreen>( arena, tileIndex ); } );
    }

    BattleScene::~BattleScene()
    {
        // Runs before the members are destroyed, so the maker is already cleared when _battle
        // goes.
        Battle::Interface::SetMaker( {} );
    }

    bool BattleScene::show( const std::string & armies )
    {
        if ( !_opened ) {
            return false;
        }
        _battle = kit::BattleBuilder( armies ).shown().build();
        // A borrowed pointer: the cast gives null when there is no interface or it is of another
        // type.
        _screen = dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() );
        return _screen != nullptr;
    }

    bool BattleScene::readyFor( benchmark::State & state ) const
    {
        // Covers a failed opening too, as show() then returns before setting _screen.
        if ( _screen == nullptr ) {
            state.SkipWithError( "the data set or the battle could not be made" );
            return false;
        }
        return true;
    }

    void composeSceneFrames( benchmark::State & state, BattleScene & scene )
    {
        if ( !scene.readyFor( state ) ) {
            return;
        }
        for ( auto _ : state ) {
            scene.screen().RedrawPartialStart();
            scene.screen().RedrawPartialFinish();
            benchmark::DoNotOptimize( norvane::Display::instance().image() );
        }
    }

    void copyFrames( benchmark::State & state )
    {
        std::vector<uint8_t> source( static_cast<size_t>( 640 ) * 480, 7 );
        std::vector<uint8_t> target( source.size() );
        for ( auto _ : state ) {
            std::memcpy( target.data(), source.data(), source.size() );
            benchmark::DoNotOptimize( source.data() );
            benchmark::DoNotOptimize( target.data() );
        }
    }
} // namespace bench
