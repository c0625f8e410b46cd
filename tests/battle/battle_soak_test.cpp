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
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_battle_policy.h"
#include "kit_battle_soak.h"
#include "kit_files.h"
#include "tools.h"

namespace {
    constexpr const char * soakDigestPath = NORVANE_TEST_DATA_DIR "/battle_soak_digest.txt";
    constexpr uint32_t soakBattles = 5000;
    constexpr uint32_t soakRange = 500;

    bool regeneratingSoak()
    {
        const char * value = std::getenv( "NORVANE_REGENERATE_SOAK" );
        return value != nullptr && value[0] != '\0';
    }

    std::string rangeKey( const uint32_t first )
    {
        return std::to_string( first ) + "-" + std::to_string( first + soakRange - 1 );
    }

    std::vector<std::string> committedLines()
    {
        const std::vector<uint8_t> bytes = kit::readFile( soakDigestPath );
        std::istringstream text( std::string( bytes.begin(), bytes.end() ) );
        std::vector<std::string> lines;
        for ( std::string line; std::getline( text, line ); ) {
            if ( !line.empty() ) {
                lines.push_back( line );
            }
        }
        return lines;
    }

    // The committed digest of the range, empty when the file holds none.
    std::string committedDigest( const uint32_t first )
    {
        const std::string key = rangeKey( first ) + " ";
        for ( const std::string & line : committedLines() ) {
            if ( line.compare( 0, key.size(), key ) == 0 ) {
                return line.substr( key.size() );
            }
        }
        return {};
    }

    bool writeDigest( const uint32_t first, const uint32_t digest )
    {
        const std::string key = rangeKey( first ) + " ";
        std::vector<std::string> lines;
        for ( uint32_t range = 1; range <= soakBattles; range += soakRange ) {
            std::string line = rangeKey( range ) + " " + committedDigest( range );
            if ( range == first ) {
                line = key + std::to_string( digest );
            }
            lines.push_back( line );
        }
        std::string text;
        for ( const std::string & line : lines ) {
            text += line + "\n";
        }
        return kit::writeTextFile( soakDigestPath, text );
    }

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
    if ( regeneratingSoak() ) {
        ASSERT_TRUE( writeDigest( first, digest ) );
        return;
    }
    const std::string committed = committedDigest( first );
    ASSERT_FALSE( committed.empty() ) << soakDigestPath << " has no digest for seeds " << rangeKey( first )
                                      << ": run with NORVANE_REGENERATE_SOAK=1";
    EXPECT_EQ( std::to_string( digest ), committed )
        << "the battles ended otherwise; the results are in battle_soak_" << first << ".actual";
}

INSTANTIATE_TEST_SUITE_P( Seeds, BattleSoak, testing::Range( 1u, soakBattles + 1, soakRange ),
                          []( const testing::TestParamInfo<uint32_t> & info ) { return "From" + std::to_string( info.param ); } );
