// The town screen and the computer player ask the build status of all 32 buildings of
// a town many times a turn, and every hero step and town lookup asks which town covers
// a map point: both must stay within a small multiple of copying the data they answer.
#include <cstdint>
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>

#include "castle.h"
#include "color.h"
#include "kingdom.h"
#include "race.h"
#include "world.h"

namespace {
    constexpr int32_t townMapSide = 144;

    void BM_CastleCheckBuyBuildingAllBits( benchmark::State & state )
    {
        world.NewMaps( 36, 36 );
        Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        kingdom.SetColor( Color::BLUE );
        kingdom.AddFundsResource( Funds( 20, 20, 20, 20, 20, 20, 20000 ) );
        Castle town( Race::WARLOCK, Color::BLUE, "Spire", norvane::Point( 10, 10 ),
                     BUILD_CASTLE | BUILD_TAVERN | BUILD_MAGEGUILD1 | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 );
        town.SetModes( Castle::ALLOWBUILD );
        for ( auto _ : state ) {
            int sum = 0;
            for ( uint32_t bit = 1; bit != 0; bit <<= 1 ) {
                sum += town.CheckBuyBuilding( bit );
            }
            benchmark::DoNotOptimize( sum );
        }
        world.Reset();
    }

    // The baseline: copying the 32 status codes the loop answers.
    void BM_CastleCheckBuyBuildingBaselineMemcpy( benchmark::State & state )
    {
        int32_t source[32] = {};
        int32_t target[32];
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source );
            std::memcpy( target, source, sizeof( target ) );
            benchmark::DoNotOptimize( target );
            benchmark::ClobberMemory();
        }
    }

    void BM_AllCastlesGetPoint( benchmark::State & state )
    {
        world.NewMaps( townMapSide, townMapSide );
        AllCastles & castles = world.GetAllCastles();
        // 72 towns, the most a map holds, spread over the map.
        for ( int32_t i = 0; i < 72; ++i ) {
            const norvane::Point center( 4 + ( i % 9 ) * 15, 4 + ( i / 9 ) * 17 );
            castles.AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::NONE, "Town", center, BUILD_CASTLE ) );
        }
        int32_t x = 0;
        int32_t y = 0;
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( castles.Get( norvane::Point( x, y ) ) );
            // A walk that hits towns and the open map alike.
            x = ( x + 7 ) % townMapSide;
            y = ( y + ( x < 7 ? 3 : 0 ) ) % townMapSide;
        }
        world.Reset();
    }

    // The baseline: copying the point asked and the pointer answered.
    void BM_AllCastlesGetPointBaselineMemcpy( benchmark::State & state )
    {
        uint8_t source[16] = {};
        uint8_t target[16];
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( source );
            std::memcpy( target, source, sizeof( target ) );
            benchmark::DoNotOptimize( target );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_CastleCheckBuyBuildingAllBits );
BENCHMARK( BM_CastleCheckBuyBuildingBaselineMemcpy );
BENCHMARK( BM_AllCastlesGetPoint );
BENCHMARK( BM_AllCastlesGetPointBaselineMemcpy );
