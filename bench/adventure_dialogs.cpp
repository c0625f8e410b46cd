// The player rankings of a thieves' guild or an oracle, computed each time the window
// opens, for a full game: six kingdoms of 12 towns and 8 heroes each (72 towns, 48
// heroes with armies), all ten rankings and the best-hero list. The baseline is one
// plain pass over the same heroes and towns that reads a field of each. The income and
// the armies, which read every hero's artifacts and troops, are also timed alone.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "castle.h"
#include "color.h"
#include "dialog_thieves_guild.h"
#include "heroes.h"
#include "kingdom.h"
#include "monster.h"
#include "race.h"
#include "resource.h"
#include "world.h"

namespace {
    constexpr int rankingsKingdoms = Color::ALL;
    constexpr int rankingsTownsPerKingdom = 12;
    constexpr int rankingsHeroesPerKingdom = 8;

    // The world and kingdoms of the bench; the towns live as long as the bench runs.
    class RankingsWorld
    {
    public:
        RankingsWorld()
        {
            world.NewMaps( 144, 144 );
            int heroId = 0;
            int townIndex = 0;
            for ( const int color : Colors( rankingsKingdoms ) ) {
                Kingdom & kingdom = world.GetKingdom( color );
                kingdom.AddFundsResource( Funds( 10 * color, 20, 3, 4, 5 * color, 6, 1000 * color ) );
                for ( int i = 0; i < rankingsTownsPerKingdom; ++i, ++townIndex ) {
                    uint32_t buildings = i % 3 == 0 ? BUILD_CASTLE : BUILD_TENT;
                    if ( i % 4 == 0 ) {
                        buildings |= BUILD_THIEVESGUILD;
                    }
                    _towns.push_back( std::make_unique<Castle>( Race::KNIGHT + ( townIndex % 6 ), color, "Town",
                                                                norvane::Point( 4 + 2 * ( townIndex % 60 ), 4 + 4 * ( townIndex / 60 ) ),
                                                                buildings ) );
                    kingdom.AddCastle( _towns.back().get() );
                }
                for ( int i = 0; i < rankingsHeroesPerKingdom; ++i, ++heroId ) {
                    Heroes * hero = world.GetHeroes( heroId );
                    hero->SetColor( color );
                    hero->GetArmy().Reset();
                    hero->GetArmy().JoinTroop( Monster( Monster::PEASANT + ( heroId % 60 ) ), static_cast<uint32_t>( 10 + heroId * 7 ),
                                               true );
                    hero->GetArmy().JoinTroop( Monster( Monster::PEASANT + ( heroId * 3 % 60 ) ), static_cast<uint32_t>( 5 + heroId ),
                                               true );
                    kingdom.AddHeroes( hero );
                }
            }
        }

        RankingsWorld( const RankingsWorld & ) = delete;
        RankingsWorld & operator=( const RankingsWorld & ) = delete;

        ~RankingsWorld()
        {
            for ( const int color : Colors( rankingsKingdoms ) ) {
                Kingdom & kingdom = world.GetKingdom( color );
                kingdom.OddFundsResource( kingdom.GetFunds() );
            }
            world.Reset();
        }

    private:
        std::vector<std::unique_ptr<Castle>> _towns;
    };

    void BM_PlayerRankingsSixKingdoms( benchmark::State & state )
    {
        const RankingsWorld rankingsWorld;
        const Colors colors( rankingsKingdoms );
        for ( auto _ : state ) {
            const Rankings::Table table = Rankings::Compute( colors );
            benchmark::DoNotOptimize( table.rankings.data() );
            benchmark::DoNotOptimize( table.bestHeroes.data() );
        }
    }

    // The two rankings that read every hero's artifacts and armies, to tell where the time goes.
    void BM_PlayerRankingsIncomeOnly( benchmark::State & state )
    {
        const RankingsWorld rankingsWorld;
        const Colors colors( rankingsKingdoms );
        std::vector<ValueColors> ranking;
        for ( auto _ : state ) {
            Rankings::GetIncomesInfo( ranking, colors );
            benchmark::DoNotOptimize( ranking.data() );
        }
    }

    void BM_PlayerRankingsArmiesAndBestHeroesOnly( benchmark::State & state )
    {
        const RankingsWorld rankingsWorld;
        const Colors colors( rankingsKingdoms );
        std::vector<ValueColors> ranking;
        std::vector<ValueColors> heroes;
        for ( auto _ : state ) {
            Rankings::GetArmyInfo( ranking, colors );
            Rankings::GetBestHeroArmyInfo( heroes, colors );
            benchmark::DoNotOptimize( ranking.data() );
            benchmark::DoNotOptimize( heroes.data() );
        }
    }

    // The baseline: one pass over the same kingdoms' heroes and towns, reading one field of each.
    void BM_PlayerRankingsBaselineOnePass( benchmark::State & state )
    {
        const RankingsWorld rankingsWorld;
        const Colors colors( rankingsKingdoms );
        for ( auto _ : state ) {
            int64_t sum = 0;
            for ( const int color : colors ) {
                const Kingdom & kingdom = world.GetKingdom( color );
                for ( const Heroes * hero : kingdom.GetHeroes() ) {
                    sum += hero->GetID();
                }
                for ( const Castle * town : kingdom.GetCastles() ) {
                    sum += town->GetIndex();
                }
            }
            benchmark::DoNotOptimize( sum );
        }
    }
} // namespace

BENCHMARK( BM_PlayerRankingsSixKingdoms );
BENCHMARK( BM_PlayerRankingsIncomeOnly );
BENCHMARK( BM_PlayerRankingsArmiesAndBestHeroesOnly );
BENCHMARK( BM_PlayerRankingsBaselineOnePass );
