// A computer hero weighs every object its kingdom knows of each time the hero queue picks
// the next move. One choice for a hero with 500 known objects on the largest map (144 x
// 144) must stay within 10 ms and 3 times one full computer search from the hero's tile,
// the search included (the first choice of a hero after any move searches anew). Beside
// them: the full search alone, and a fill and a copy of the node array.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "ai.h"
#include "color.h"
#include "heroes.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "players.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    constexpr int32_t benchTargetMapSize = 144;
    constexpr int benchKnownObjects = 500;
    constexpr int32_t benchHeroIndex = 72 * benchTargetMapSize + 72;

    // Grass with desert bands, roads every 24 rows and columns, a sea with fords across
    // the upper third, woods, monsters, and chests scattered over the land; the kingdom
    // knows 500 of the chests.
    std::vector<int32_t> buildTargetBenchMap()
    {
        kit::WorldBuilder builder( benchTargetMapSize, benchTargetMapSize );
        uint32_t uid = 1;
        std::vector<int32_t> chests;
        for ( int32_t y = 0; y < benchTargetMapSize; ++y ) {
            for ( int32_t x = 0; x < benchTargetMapSize; ++x ) {
                const int32_t index = y * benchTargetMapSize + x;
                if ( y >= 40 && y < 52 && x % 40 != 20 ) {
                    builder.ground( index, kit::groundWater );
                    continue;
                }
                if ( ( x / 16 ) % 3 == 1 ) {
                    builder.ground( index, kit::groundDesert );
                }
                if ( x % 24 == 3 || y % 24 == 3 ) {
                    builder.sprite( index, ICN::ROAD, 2, ++uid, 2 );
                    continue;
                }
                const uint32_t mix = static_cast<uint32_t>( x * 7 + y * 13 );
                if ( mix % 17 == 0 ) {
                    builder.object( index, MP2::OBJ_TREES ).sprite( index, ICN::OBJNGRAS, 1, ++uid );
                }
                else if ( mix % 31 == 5 && index != benchHeroIndex ) {
                    builder.record( index ) = kit::objectRecord( MP2::OBJ_TREASURE_CHEST, 0, ++uid );
                    chests.push_back( index );
                }
                else if ( mix % 131 == 7 ) {
                    builder.object( index, MP2::OBJ_MONSTER )
                        .sprite( index, ICN::MONS32, Monster::PEASANT - 1, ++uid )
                        .quantities( index, 0, 30 );
                }
            }
        }
        builder.buildWithPassability();
        for ( int32_t i = 0; i < world.getSize(); ++i ) {
            world.GetTiles( i ).ClearFog( Color::ALL );
        }
        kit::setBlueHumanRedComputerPlayers();
        world.InitKingdoms();

        // Every n-th chest, so that the known ones lie all over the map.
        std::vector<int32_t> known;
        const size_t stride = chests.size() / benchKnownObjects;
        for ( size_t i = 0; i < chests.size() && known.size() < static_cast<size_t>( benchKnownObjects ); i += stride ) {
            known.push_back( chests[i] );
        }
        return known;
    }

    kit::HeroStub & placeBenchHero()
    {
        kit::HeroStub & hero = static_cast<kit::HeroStub &>( *kit::placeHero( benchHeroIndex, 5 ) );
        hero.color = Color::RED;
        hero.SetColor( Color::RED );
        hero.control = CONTROL_AI;
        hero.army.JoinTroop( Monster( Monster::PIKEMAN ), 40, true );
        hero.IncreaseMovePoints( 1500 );
        world.GetKingdom( Color::RED ).AddHeroes( &hero );
        return hero;
    }

    void BM_PriorityTarget500KnownObjects( benchmark::State & state )
    {
        const std::vector<int32_t> known = buildTargetBenchMap();
        const kit::HeroStub & hero = placeBenchHero();
        AI::Normal ai;
        for ( const int32_t index : known ) {
            ai.revealFog( world.GetTiles( index ) );
        }

        int target = -1;
        double priority = 0;
        for ( auto _ : state ) {
            ai.resetPathfinder();
            target = ai.getPriorityTarget( hero, priority, -1, 0 );
            benchmark::DoNotOptimize( target );
            benchmark::DoNotOptimize( priority );
        }
        state.counters["known"] = static_cast<double>( ai.GetMapObjects().size() );
        state.counters["target"] = target;
        world.Reset();
    }

    // One full computer search from the hero's tile, as the choice makes it.
    void BM_PriorityTarget500BaselineFullSearch( benchmark::State & state )
    {
        buildTargetBenchMap();
        const kit::HeroStub & hero = placeBenchHero();
        AIWorldPathfinder pathfinder;
        for ( auto _ : state ) {
            pathfinder.reset();
            pathfinder.reEvaluateIfNeeded( hero );
            benchmark::ClobberMemory();
        }
        state.counters["reached"] = pathfinder.getDistance( 10 * benchTargetMapSize + 10 );
        world.Reset();
    }

    void BM_PriorityTarget500BaselineMemset( benchmark::State & state )
    {
        const size_t bytes = static_cast<size_t>( benchTargetMapSize ) * benchTargetMapSize * sizeof( WorldNode );
        std::vector<uint8_t> target( bytes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( target.data() );
            std::memset( target.data(), 0xff, bytes );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
    }

    void BM_PriorityTarget500BaselineMemcpy( benchmark::State & state )
    {
        const size_t bytes = static_cast<size_t>( benchTargetMapSize ) * benchTargetMapSize * sizeof( WorldNode );
        std::vector<uint8_t> source( bytes, 1 );
        std::vector<uint8_t> target( bytes );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source.data() );
            std::memcpy( target.data(), source.data(), bytes );
            benchmark::DoNotOptimize( target.data() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_PriorityTarget500KnownObjects )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_PriorityTarget500BaselineFullSearch )->Unit( benchmark::kMillisecond );
BENCHMARK( BM_PriorityTarget500BaselineMemset )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_PriorityTarget500BaselineMemcpy )->Unit( benchmark::kMicrosecond );
