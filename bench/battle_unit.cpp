// The planner and the castle towers value every pair of units they might strike with
// (`GetScoreQuality`), many times a turn. One valuation makes two damage calculations,
// the striker's and the answer's, and a few reach tests around them; it should cost a
// small multiple of those two calculations alone on the same pair, measured beside it,
// and stay within a few hundred nanoseconds. A copy of a unit's worth of bytes is the
// physical baseline.
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle_troop.h"
#include "kit_battle.h"
#include "kit_hero.h"
#include "monster.h"

namespace {
    // The pairs measured: a shooter at a distant melee stack (hand-fighting scans, the
    // archery bonus, no answer weighed) and two melee stacks side by side that strike twice
    // and cast with their strike (reach, the answer, a resistance look-up).
    enum Pair : int
    {
        SHOOTER_AT_MELEE = 0,
        MELEE_SIDE_BY_SIDE = 1
    };

    struct BenchBattle
    {
        kit::HeroStub attacking;
        kit::HeroStub defending;
        std::unique_ptr<kit::TestBattle> battle;
    };

    std::unique_ptr<BenchBattle> makeBattle( const int pair )
    {
        auto made = std::make_unique<BenchBattle>();
        made->attacking.attack = 3;
        made->attacking.skillValues[2] = 25;
        made->defending.defense = 2;
        kit::BattleBuilder builder;
        builder.attackerCommander( made->attacking ).defenderCommander( made->defending );
        if ( pair == SHOOTER_AT_MELEE ) {
            builder.attacker( Monster::RANGER, 40, 22 ).defender( Monster::SWORDSMAN, 60, 52 );
        }
        else {
            builder.attacker( Monster::CYCLOPS, 12, 47 ).defender( Monster::CRUSADER, 15, 48 );
        }
        made->battle = builder.build();
        return made;
    }

    void BM_UnitScoreQuality( benchmark::State & state )
    {
        const auto made = makeBattle( static_cast<int>( state.range( 0 ) ) );
        const Battle::Unit & attacker = made->battle->attacker( 0 );
        const Battle::Unit & defender = made->battle->defender( 0 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( attacker.GetScoreQuality( defender ) );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    // The two damage calculations of one valuation, as it makes them.
    void BM_UnitTwoDamageCalculations( benchmark::State & state )
    {
        const auto made = makeBattle( static_cast<int>( state.range( 0 ) ) );
        const Battle::Unit & attacker = made->battle->attacker( 0 );
        const Battle::Unit & defender = made->battle->defender( 0 );
        const double answerBase = static_cast<double>( defender.GetDamageMin() + defender.GetDamageMax() ) * 0.5;
        const double strikeBase = static_cast<double>( attacker.GetDamageMin() + attacker.GetDamageMax() ) * 0.5;
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( defender.CalculateDamageUnit( attacker, answerBase ) );
            benchmark::DoNotOptimize( attacker.CalculateDamageUnit( defender, strikeBase ) );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    void BM_UnitMemcpyBaseline( benchmark::State & state )
    {
        const std::vector<uint8_t> unit( sizeof( Battle::Unit ), 7 );
        std::vector<uint8_t> copy( unit.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( copy.data() );
            std::memcpy( copy.data(), unit.data(), unit.size() );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }
} // namespace

BENCHMARK( BM_UnitScoreQuality )->Arg( SHOOTER_AT_MELEE )->Arg( MELEE_SIDE_BY_SIDE );
BENCHMARK( BM_UnitTwoDamageCalculations )->Arg( SHOOTER_AT_MELEE )->Arg( MELEE_SIDE_BY_SIDE );
BENCHMARK( BM_UnitMemcpyBaseline );
