// Hot paths of heroes and towns, each beside its physical baseline in the same run:
// - the level of an experience, asked for every hero shown and every experience gain,
//   beside a plain binary search over the same thresholds;
// - a hero's maximum move points, asked on every step and every new day;
// - the town at a point, asked on every hero step and town lookup;
// - the build status of all 32 building bits of a town, which the town screen and the
//   computer player ask often.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "race.h"
#include "world.h"

namespace {
    constexpr int benchLevels = 80;
    constexpr size_t benchExperienceCount = 1024;

    std::vector<uint32_t> benchExperiences()
    {
        std::vector<uint32_t> values( benchExperienceCount );
        uint32_t value = 12345;
        for ( uint32_t & experience : values ) {
            // A spread over the whole 32-bit range, low levels as often as high ones.
            value = value * 1664525u + 1013904223u;
            experience = value >> ( value % 24 );
        }
        return values;
    }

    void BM_HeroLevelFromExperience( benchmark::State & state )
    {
        const std::vector<uint32_t> values = benchExperiences();
        for ( auto _ : state ) {
            int sum = 0;
            for ( const uint32_t experience : values ) {
                sum += Heroes::GetLevelFromExperience( experience );
            }
            benchmark::DoNotOptimize( sum );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() * values.size() ) );
    }

    // The baseline: std::upper_bound over the same thresholds.
    void BM_HeroLevelBaselineUpperBound( benchmark::State & state )
    {
        const std::vector<uint32_t> values = benchExperiences();
        std::array<uint32_t, benchLevels> thresholds{};
        for ( int level = 0; level < benchLevels; ++level ) {
            thresholds[static_cast<size_t>( level )] = Heroes::GetExperienceFromLevel( level );
        }
        for ( auto _ : state ) {
            int sum = 0;
            for ( const uint32_t experience : values ) {
                sum += static_cast<int>( std::upper_bound( thresholds.begin(), thresholds.end(), experience ) - thresholds.begin() );
            }
            benchmark::DoNotOptimize( sum );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() * values.size() ) );
    }

    void BM_HeroMaxMovePoints( benchmark::State & state )
    {
        world.NewMaps( 36, 36 );
        Heroes * hero = world.GetHeroes( 3 );
        hero->SetCenter( { 10, 10 } );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( hero->GetMaxMovePoints() );
        }
        world.Reset();
    }

    // The baseline for a single answer: copying a hero-sized block of 512 bytes.
    void BM_HeroMaxMovePointsBaselineMemcpy( benchmark::State & state )
    {
        std::array<uint8_t, 512> from{};
        std::array<uint8_t, 512> to{};
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), to.size() );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
    }

    // A large map with 48 towns; the lookups walk entrances and empty ground alike.
    void BM_AllCastlesGet( benchmark::State & state )
    {
        world.NewMaps( 144, 144 );
        AllCastles & castles = world.GetAllCastles();
        for ( int32_t number = 0; number < 48; ++number ) {
            castles.AddCastle( std::make_unique<Castle>(
                Race::KNIGHT, Color::BLUE, "Town", norvane::Point( 6 + ( number % 8 ) * 16, 6 + ( number / 8 ) * 20 ), BUILD_CASTLE ) );
        }
        std::vector<norvane::Point> points;
        for ( int32_t y = 0; y < 144; y += 3 ) {
            for ( int32_t x = 0; x < 144; x += 5 ) {
                points.emplace_back( x, y );
            }
        }
        for ( auto _ : state ) {
            size_t found = 0;
            for ( const norvane::Point & point : points ) {
                found += castles.Get( point ) != nullptr ? 1 : 0;
            }
            benchmark::DoNotOptimize( found );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() * points.size() ) );
        world.Reset();
    }

    void BM_CastleCheckBuyBuildingAllBitsNotToday( benchmark::State & state )
    {
        world.NewMaps( 36, 36 );
        Castle castle( Race::WARLOCK, Color::RED, "Emberhold", { 10, 10 }, BUILD_CASTLE | BUILD_TAVERN | DWELLING_MONSTER1 );
        for ( auto _ : state ) {
            int sum = 0;
            for ( uint32_t bit = 1; bit != 0; bit <<= 1 ) {
                sum += castle.CheckBuyBuilding( bit );
            }
            benchmark::DoNotOptimize( sum );
        }
        world.Reset();
    }

    // The baseline of the lookups and build checks: clearing 4 KiB.
    void BM_HeroesTownsBaselineMemset( benchmark::State & state )
    {
        std::vector<uint8_t> block( 4096 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( block.data() );
            std::memset( block.data(), 0, block.size() );
            benchmark::DoNotOptimize( block.data() );
            benchmark::ClobberMemory();
        }
    }
} // namespace

BENCHMARK( BM_HeroLevelFromExperience );
BENCHMARK( BM_HeroLevelBaselineUpperBound );
BENCHMARK( BM_HeroMaxMovePoints );
BENCHMARK( BM_HeroMaxMovePointsBaselineMemcpy );
BENCHMARK( BM_AllCastlesGet );
BENCHMARK( BM_CastleCheckBuyBuildingAllBitsNotToday );
BENCHMARK( BM_HeroesTownsBaselineMemset );
