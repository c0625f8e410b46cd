// Whole battles through Battle::Loader, fought by the kit policy on both sides (the
// automatic resolution of a computer battle): the soak corpus' first 1,000 open-field
// battles, and separately every siege of its 5,000 seeds. Each battle is timed on its
// own, so the figure is the median battle; the world each one needs is built outside the
// clock. Beside each battle, in the same run, its baseline: as many draws as the battle
// made from its generator, made the plain way, each seeding a Mersenne Twister and drawing
// once, which is the least work the battle generator's rule allows. A battle should cost a
// small multiple of its draws.
//
// Counters: the median battle and the median baseline in microseconds, their ratio, the
// draws per battle (mean), and the longest battle in rounds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle_loader.h"
#include "bench_timing.h"
#include "kit_battle_policy.h"
#include "kit_battle_soak.h"
#include "rand.h"

namespace {
    constexpr uint32_t corpusSeeds = 5000;
    constexpr size_t fieldBattles = 1000;

    struct CorpusBattle
    {
        uint32_t seed;
        uint64_t draws;
        uint32_t rounds;
    };

    // The seeds measured, with the draws and rounds each battle takes (fought once, untimed).
    std::vector<CorpusBattle> corpus( const bool sieges )
    {
        std::vector<CorpusBattle> battles;
        kit::PolicyOpponent policy;
        for ( uint32_t seed = 1; seed <= corpusSeeds && ( sieges || battles.size() < fieldBattles ); ++seed ) {
            if ( kit::soakBattle( seed ).siege != sieges ) {
                continue;
            }
            const kit::SoakFacts facts = kit::fightSoakBattle( seed, policy, false );
            battles.push_back( { seed, facts.draws, facts.rounds } );
        }
        return battles;
    }

    void BM_BattleLoader( benchmark::State & state )
    {
        const std::vector<CorpusBattle> battles = corpus( state.range( 0 ) != 0 );
        kit::PolicyOpponent policy;
        const kit::ScopedBattleOpponent scopedOpponent( policy );
        const kit::DeterministicBattleResults deterministic;

        std::vector<double> battleTimes;
        std::vector<double> baselineTimes;
        for ( auto _ : state ) {
            double total = 0;
            for ( const CorpusBattle & corpusBattle : battles ) {
                kit::SoakBattle battle = kit::soakBattle( corpusBattle.seed );
                const auto start = std::chrono::steady_clock::now();
                const Battle::Result result = Battle::Loader( *battle.attacker, *battle.defender, battle.tile );
                const double elapsed = bench::microsecondsSince( start );
                benchmark::DoNotOptimize( result );
                battleTimes.push_back( elapsed );
                total += elapsed;

                const auto baselineStart = std::chrono::steady_clock::now();
                for ( uint64_t draw = 0; draw < corpusBattle.draws; ++draw ) {
                    benchmark::DoNotOptimize( Rand::GetWithSeed( 1, 100, corpusBattle.seed + static_cast<uint32_t>( draw ) ) );
                }
                baselineTimes.push_back( bench::microsecondsSince( baselineStart ) );
            }
            state.SetIterationTime( total / 1e6 );
        }

        uint64_t draws = 0;
        uint32_t longest = 0;
        for ( const CorpusBattle & battle : battles ) {
            draws += battle.draws;
            longest = std::max( longest, battle.rounds );
        }
        const double battleMedian = bench::median( battleTimes );
        const double baselineMedian = bench::median( baselineTimes );
        state.counters["battles"] = static_cast<double>( battles.size() );
        state.counters["median_us"] = battleMedian;
        state.counters["baseline_median_us"] = baselineMedian;
        state.counters["ratio"] = baselineMedian > 0 ? battleMedian / baselineMedian : 0;
        state.counters["draws_per_battle"] = battles.empty() ? 0 : static_cast<double>( draws ) / static_cast<double>( battles.size() );
        state.counters["longest_rounds"] = longest;
    }
} // namespace

// 0: the first 1,000 open-field battles; 1: every siege of the corpus.
BENCHMARK( BM_BattleLoader )->Arg( 0 )->Arg( 1 )->Iterations( 1 )->UseManualTime()->Unit( benchmark::kMillisecond );
