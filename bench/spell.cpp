// The spell look-ups that the battle rules and the computer opponent repeat for every
// target and spell they weigh: the resistance of each creature to each spell and the
// casting cost, beside a memcpy of as many 32-bit results (their physical floor).
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "monster_info.h"
#include "spell.h"

namespace {
    constexpr int monsterRows = 72;
    constexpr int spellRows = 73;
    constexpr size_t results = static_cast<size_t>( monsterRows ) * spellRows;

    void BM_MemcpyResults( benchmark::State & state )
    {
        std::vector<uint32_t> from( results, 7 );
        std::vector<uint32_t> to( results, 0 );
        for ( auto _ : state ) {
            benchmark::DoNotOptimize( from.data() );
            std::memcpy( to.data(), from.data(), results * sizeof( uint32_t ) );
            benchmark::DoNotOptimize( to.data() );
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * results );
    }
    BENCHMARK( BM_MemcpyResults );

    void BM_SpellResistanceOfEveryCreature( benchmark::State & state )
    {
        std::vector<uint32_t> to( results, 0 );
        for ( auto _ : state ) {
            size_t i = 0;
            for ( int monster = 0; monster < monsterRows; ++monster ) {
                for ( int spell = 0; spell < spellRows; ++spell ) {
                    to[i++] = norvane::getSpellResistance( monster, spell );
                }
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * results );
    }
    BENCHMARK( BM_SpellResistanceOfEveryCreature );

    void BM_SpellPointOfEverySpell( benchmark::State & state )
    {
        std::vector<uint32_t> to( results, 0 );
        for ( auto _ : state ) {
            for ( size_t i = 0; i < results; ++i ) {
                to[i] = Spell( static_cast<int>( i % spellRows ) ).SpellPoint( nullptr );
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed( static_cast<int64_t>( state.iterations() ) * results );
    }
    BENCHMARK( BM_SpellPointOfEverySpell );
} // namespace
