// The soak: the kit's 5,000 seeded battles (open fields and one in five a siege) fought
// whole through Battle::Loader by the kit policy on both sides. After every command the
// battle's invariants hold; no open-field battle reaches the round cap (sieges that do are
// listed); what the entry leaves behind is checked against how the battle ended; each
// battle replayed from its seed and its recorded batches ends with the same battle digest;
// and a digest of every result matches the committed one.
//
// The seeds run in ranges of 500, one test each, so that ctest runs them side by side.
// The committed file holds one line per range: "<first>-<last> <digest>". With
// NORVANE_REGENERATE_SOAK set (not empty) each range writes its own line instead of
// comparing it; regenerate with the test program itself, which runs the ranges one after
// another in one process (not with a parallel ctest), and explain the change. Each range
// leaves its table of results in the working folder ("battle_soak_<first>.actual") for a
// diff against the previous run.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_battle_policy.h"
#include "kit_battle_soak.h"
#include "kit_files.h"
#include "kit_range_digest.h"
#include "tools.h"

namespace {
    constexpr const char * soakDigestPath = NORVANE_TEST_DATA_DIR "/battle_soak_digest.txt";
    constexpr uint32_t soakBattles = 5000;
    constexpr uint32_t soakRange = 500;

    class BattleSoak : public testing::TestWithParam<uint32_t>
    {};
} // namespace

TEST_P( BattleSoak, EveryBattleKeepsTheRulesReplaysAndEndsAsCommitted )
{
    const uint32_t first = GetParam();
    std::vector<uint8_t> all;
    std::string table;
    std::string cappedSieges;
    kit::PolicyOpponent policy;
    for ( uint32_t seed = first; seed < first + soakRange; ++seed ) {
        kit::RecordingOpponent recording( policy );
        const kit::SoakFacts facts = kit::fightSoakBattle( seed, recording );
        for ( const std::string & error : facts.errors ) {
            ADD_FAILURE() << facts.description << "\n" << error;
        }
        if ( facts.siege && facts.rounds >= kit::battleRoundCap ) {
            cappedSieges += "  " + facts.description + "\n";
        }

        // The policy draws nothing, so its recorded batches alone replay the battle.
        kit::ReplayOpponent replay( recording.batches() );
        const kit::SoakFacts replayed = kit::fightSoakBattle( seed, replay, false );
        EXPECT_EQ( replayed.digest, facts.digest ) << "the replay ended otherwise: " << facts.description;
        EXPECT_TRUE( replay.errors().empty() ) << facts.description << "\n" << ( replay.errors().empty() ? "" : replay.errors().front() );
        EXPECT_EQ( replay.remaining(), 0u ) << facts.description;

        kit::appendSoakBytes( facts, all );
        table += kit::soakRow( facts ) + "\n";
    }
    EXPECT_TRUE( kit::writeTextFile( "battle_soak_" + std::to_string( first ) + ".actual", table ) );
    if ( !cappedSieges.empty() ) {
        std::cout << "Sieges still undecided at the round cap:\n" << cappedSieges;
    }

    const uint32_t digest = norvane::calculateCRC32( all.data(), all.size() );
    const kit::RangeDigestFile soakDigests( soakDigestPath, soakBattles, soakRange );
    if ( kit::regenerating( "NORVANE_REGENERATE_SOAK" ) ) {
        ASSERT_TRUE( soakDigests.write( first, std::to_string( digest ) ) );
        return;
    }
    const std::string committed = soakDigests.committed( first );
    ASSERT_FALSE( committed.empty() ) << soakDigestPath << " has no digest for seeds " << soakDigests.key( first )
                                      << ": run with NORVANE_REGENERATE_SOAK=1";
    EXPECT_EQ( std::to_string( digest ), committed )
        << "the battles ended otherwise; the results are in battle_soak_" << first << ".actual";
}

INSTANTIATE_TEST_SUITE_P( Seeds, BattleSoak, testing::Range( 1u, soakBattles + 1, soakRange ),
                          []( const testing::TestParamInfo<uint32_t> & info ) { return "From" + std::to_string( info.param ); } );
