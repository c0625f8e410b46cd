// Armies are arranged and rated wherever the computer player weighs a target: every
// wandering stack it considers is turned into an army, arranged for battle and rated,
// and every stack a hero walks into asks whether it joins. One call of each should cost
// a small multiple of copying the army's five slots (the memcpy baseline copies the
// bytes of five troop records).
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "army.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps_tiles.h"

namespace {
    void fillFullArmy( Army & army )
    {
        const int monsters[] = { Monster::PALADIN, Monster::ARCHER, Monster::SKELETON, Monster::PHOENIX, Monster::BLACK_DRAGON };
        for ( size_t i = 0; i < army.Size(); ++i ) {
            army.GetTroop( i )->Set( Monster( monsters[i] ), static_cast<uint32_t>( 10 + 7 * i ) );
        }
    }

    void BM_ArmyArrangeForBattle( benchmark::State & state )
    {
        Army army;
        for ( auto _ : state ) {
            fillFullArmy( army );
            army.ArrangeForBattle( true );
            benchmark::DoNotOptimize( army.GetTroop( 2 )->GetCount() );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    void BM_ArmyArrangeSingleStack( benchmark::State & state )
    {
        Army army;
        for ( auto _ : state ) {
            army.GetTroop( 0 )->Set( Monster( Monster::ARCHER ), 53 );
            army.ArrangeForBattle( true );
            benchmark::DoNotOptimize( army.GetTroop( 2 )->GetCount() );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    void BM_ArmyStrength( benchmark::State & state )
    {
        kit::HeroStub hero;
        hero.attack = 3;
        hero.defense = 2;
        hero.morale = 1;
        hero.luck = 1;
        hero.skillValues[2] = 25;
        fillFullArmy( hero.army );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( hero.army.GetStrength() );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    void BM_ArmyJoinSolution( benchmark::State & state )
    {
        kit::HeroStub hero;
        hero.control = CONTROL_HUMAN;
        fillFullArmy( hero.army );
        Maps::Tiles tile = kit::monsterTile( 0, Monster::GOBLIN );
        tile.MonsterSetCount( 30 );
        tile.MonsterSetJoinCondition( Maps::Tiles::JOIN_CONDITION_MONEY );
        const Troop stack( Monster( Monster::GOBLIN ), 30 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( Army::GetJoinSolution( hero, tile, stack ) );
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }

    // The physical baseline: copying five troop records (id and count) per call.
    void BM_ArmyMemcpyBaseline( benchmark::State & state )
    {
        const std::vector<uint8_t> slots( 5 * 8, 7 );
        std::vector<uint8_t> copy( slots.size() );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( slots.data() );
            std::memcpy( copy.data(), slots.data(), slots.size() );
            benchmark::DoNotOptimize( copy.data() );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) );
    }
} // namespace

BENCHMARK( BM_ArmyArrangeForBattle );
BENCHMARK( BM_ArmyArrangeSingleStack );
BENCHMARK( BM_ArmyStrength );
BENCHMARK( BM_ArmyJoinSolution );
BENCHMARK( BM_ArmyMemcpyBaseline );
