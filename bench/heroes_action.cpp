// Hot paths of object visits, each beside its physical baseline in the same run:
// - whether a kingdom has visited an object, asked by every visit of a kingdom-marked
//   object and by the computer player for every object it considers, on a list of 1000
//   visits, beside std::find over the same entries;
// - whether a hero has visited an object, on a hero list of 1000 visits, beside the same;
//   both baselines walk the very lists the searches walk, so that node placement in
//   memory weighs the same on both sides;
// - a whole visit of a loose resource through the dispatcher (pick-up, status window,
//   fade removal), with every animation delay 0 and no box to answer.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "color.h"
#include "game_delays.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    constexpr int32_t benchVisits = 1000;
    constexpr int32_t actionMapSide = 36;

    // A world whose first 1000 tiles hold a gazebo each, all of them visited by the Blue
    // kingdom and by hero 3, newest first as the lists keep them.
    Heroes & benchVisitedWorld()
    {
        world.NewMaps( actionMapSide, actionMapSide );
        Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        Heroes & hero = *world.GetHeroes( 3 );
        for ( int32_t index = 0; index < benchVisits; ++index ) {
            world.GetTiles( index ).SetObject( MP2::OBJ_GAZEBO );
            kingdom.SetVisited( index, MP2::OBJ_GAZEBO );
            hero.SetVisited( index, Visit::LOCAL );
        }
        return hero;
    }

    // What is asked: the oldest entry (the last of the list) and a tile never visited,
    // the two searches that walk the whole list.
    const std::vector<int32_t> benchQueries = { 0, benchVisits + 5 };

    void BM_KingdomIsVisited( benchmark::State & state )
    {
        benchVisitedWorld();
        const Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        for ( auto _ : state ) {
            for ( const int32_t index : benchQueries ) {
                benchmark::DoNotOptimize( kingdom.isVisited( index, MP2::OBJ_GAZEBO ) );
            }
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() * benchQueries.size() ) );
        world.Reset();
    }

    void BM_HeroIsVisited( benchmark::State & state )
    {
        const Heroes & hero = benchVisitedWorld();
        std::vector<const Maps::Tiles *> tiles;
        for ( const int32_t index : benchQueries ) {
            tiles.push_back( &world.GetTiles( index ) );
        }
        for ( auto _ : state ) {
            for ( const Maps::Tiles * tile : tiles ) {
                benchmark::DoNotOptimize( hero.isVisited( *tile, Visit::LOCAL ) );
            }
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() * benchQueries.size() ) );
        world.Reset();
    }

    // The baselines: std::find over the very lists the two searches walk.
    void BM_KingdomVisitsBaselineFind( benchmark::State & state )
    {
        benchVisitedWorld();
        const std::list<IndexObject> & visits = world.GetKingdom( Color::BLUE ).GetVisitedObjects();
        for ( auto _ : state ) {
            for ( const int32_t index : benchQueries ) {
                benchmark::DoNotOptimize( std::find( visits.begin(), visits.end(), IndexObject( index, MP2::OBJ_GAZEBO ) ) !=
                                          visits.end() );
            }
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() * benchQueries.size() ) );
        world.Reset();
    }

    void BM_HeroVisitsBaselineFind( benchmark::State & state )
    {
        const std::list<IndexObject> & visits = benchVisitedWorld().getVisitedObjects();
        for ( auto _ : state ) {
            for ( const int32_t index : benchQueries ) {
                benchmark::DoNotOptimize( std::find( visits.begin(), visits.end(), IndexObject( index, MP2::OBJ_GAZEBO ) ) !=
                                          visits.end() );
            }
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() * benchQueries.size() ) );
        world.Reset();
    }

    // A loose pile of wood beside a Blue human's hero, put back before every visit. With
    // argument 1 the fade is presented on a 640 x 480 window (the dummy driver), with 0
    // there is no window and presenting costs nothing.
    void BM_HeroActionPickup( benchmark::State & state )
    {
        std::unique_ptr<kit::VideoSession> video;
        if ( state.range( 0 ) != 0 ) {
            video = std::make_unique<kit::VideoSession>();
            norvane::Display::instance().resize( 640, 480 );
        }
        kit::setBlueHumanRedComputerPlayers();
        world.NewMaps( actionMapSide, actionMapSide );
        world.InitKingdoms();
        // Every animation slot lasts 0 until the table is initialised.
        Game::setDelayClock( [] { return uint64_t{ 0 }; } );

        constexpr int32_t heroIndex = 5 * actionMapSide + 5;
        constexpr int32_t pileIndex = heroIndex + 1;
        Heroes & hero = *world.GetHeroes( 3 );
        hero.SetColor( Color::BLUE );
        world.GetKingdom( Color::BLUE ).AddHeroes( &hero );
        hero.Move2Dest( heroIndex );

        Maps::Tiles & pile = world.GetTiles( pileIndex );
        for ( auto _ : state ) {
            state.PauseTiming();
            pile.SetObject( MP2::OBJ_RESOURCE );
            pile.QuantitySetResource( Resource::WOOD, 5 );
            state.ResumeTiming();
            hero.Action( pileIndex, true );
        }

        Game::setDelayClock( {} );
        world.Reset();
        Settings::Get().GetPlayers().clear();
    }

    // The physical baseline of a visit: copying the 640 x 480 screen once.
    void BM_ScreenCopyBaseline( benchmark::State & state )
    {
        const std::vector<uint8_t> from( 640 * 480, 7 );
        std::vector<uint8_t> to( from.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::copy( from.begin(), from.end(), to.begin() );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed( static_cast<int64_t>( state.iterations() * from.size() ) );
    }
} // namespace

BENCHMARK( BM_KingdomIsVisited );
BENCHMARK( BM_HeroIsVisited );
BENCHMARK( BM_KingdomVisitsBaselineFind );
BENCHMARK( BM_HeroVisitsBaselineFind );
BENCHMARK( BM_HeroActionPickup )->Arg( 0 )->Arg( 1 )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_ScreenCopyBaseline )->Unit( benchmark::kMicrosecond );
