// The headless duels: a fixed table of 200 seeded battles, every monster against three
// others in both formations, half of them with commanders casting spells, each fought by
// the kit's plain policy (towards the nearest enemy and strike, a new round for both
// forces every round) without the arena's round loop. The battle's invariants must hold
// after every spell and every unit's turn, and a digest of every unit's final count, hit
// points and losses in all 200 duels must match the committed one.
//
// With NORVANE_REGENERATE_DUELS set (not empty) the test writes the digest instead of
// comparing it; whoever changes a rule of the battle regenerates it and explains the
// change. The table of results is left in the working folder ("battle_duels.actual") for
// a diff against the previous run.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_troop.h"
#include "kit_battle.h"
#include "kit_battle_play.h"
#include "kit_files.h"
#include "kit_range_digest.h"
#include "monster.h"
#include "spell.h"
#include "tools.h"

namespace {
    constexpr const char * duelsDigestPath = NORVANE_TEST_DATA_DIR "/battle_duels_digest.txt";
    constexpr uint32_t duelCount = 200;
    constexpr uint32_t duelRounds = 50;

    // The spells the commanders draw from: every spell on units, and a few that strike the whole field.
    const std::vector<int> duelSpells = { Spell::LIGHTNING_BOLT,  Spell::MAGIC_ARROW,    Spell::COLD_RAY,      Spell::FIREBALL,
                                          Spell::CHAIN_LIGHTNING, Spell::CURE,           Spell::RESURRECT,     Spell::RESURRECT_TRUE,
                                          Spell::ANIMATE_DEAD,    Spell::HASTE,          Spell::SLOW,          Spell::BLIND,
                                          Spell::BLESS,           Spell::CURSE,          Spell::STONESKIN,     Spell::STEELSKIN,
                                          Spell::ANTI_MAGIC,      Spell::DISPEL_MAGIC,   Spell::BERSERKER,     Spell::PARALYZE,
                                          Spell::HYPNOTIZE,       Spell::DISRUPTING_RAY, Spell::DRAGON_SLAYER, Spell::BLOOD_LUST,
                                          Spell::SHIELD,          Spell::MASS_HASTE,     Spell::MASS_CURSE,    Spell::HOLY_WORD,
                                          Spell::DEATH_RIPPLE,    Spell::ARMAGEDDON };

    const std::vector<int> duelArtifacts = { Artifact::UNKNOWN, Artifact::WIZARDS_HAT, Artifact::ENCHANTED_HOURGLASS, Artifact::GOLD_WATCH,
                                             Artifact::EVERHOT_LAVA_ROCK };

    // Two stacks of the monster worth a few hundred hit points together.
    std::string duelStacks( const int monster, const uint32_t duel )
    {
        const uint32_t hitPoints = Monster( monster ).GetHitPoints();
        const uint32_t count = std::max<uint32_t>( 1, ( 150 + 70 * ( duel % 13 ) ) / hitPoints );
        const std::string name = Monster( monster ).GetMultiName();
        return std::to_string( count ) + " " + name + ", " + std::to_string( ( count + 1 ) / 2 ) + " " + name;
    }

    std::string duelCommander( const uint32_t duel, const uint32_t spellStep, const uint32_t spellOffset )
    {
        std::string text = ", commander attack " + std::to_string( duel % 4 ) + " defense " + std::to_string( duel / 4 % 4 ) + " power " +
                           std::to_string( 1 + duel % 5 ) + " knowledge 5";
        for ( const uint32_t step : { 0u, 3u } ) {
            text +=
                std::string( ", spell " ) + Spell( duelSpells[( duel * spellStep + spellOffset + step ) % duelSpells.size()] ).GetName();
        }
        const int artifact = duelArtifacts[( duel + spellOffset ) % duelArtifacts.size()];
        if ( artifact != Artifact::UNKNOWN ) {
            text += std::string( ", artifact " ) + Artifact( artifact ).GetName();
        }
        return text;
    }

    // Duels 0 to 197 set every monster against three others (1, 22 and 45 places further in
    // the table); the last two are the feuds the damage rules single out.
    std::string duelText( const uint32_t duel )
    {
        int attacker = Monster::BONE_DRAGON;
        int defender = Monster::CRUSADER;
        if ( duel < 198 ) {
            const int offsets[3] = { 1, 22, 45 };
            attacker = static_cast<int>( duel / 3 ) + 1;
            defender = ( attacker - 1 + offsets[duel % 3] ) % Monster::WATER_ELEMENTAL + 1;
        }
        else if ( duel == 199 ) {
            attacker = Monster::WATER_ELEMENTAL;
            defender = Monster::FIRE_ELEMENTAL;
        }

        const std::string formation = duel % 2 == 0 ? " spread" : " grouped";
        const bool withSpells = duel / 2 % 2 == 1;
        std::string text = "attacker: " + duelStacks( attacker, duel ) + formation;
        if ( withSpells ) {
            text += duelCommander( duel, 7, 0 );
        }
        text += "; defender: " + duelStacks( defender, duel ) + formation;
        if ( withSpells ) {
            text += duelCommander( duel, 11, 5 );
        }
        return text;
    }

    void appendValue( std::vector<uint8_t> & bytes, uint64_t value, const size_t size )
    {
        for ( size_t i = 0; i < size; ++i ) {
            bytes.push_back( static_cast<uint8_t>( value & 0xFF ) );
            value >>= 8;
        }
    }

    struct DuelOutcome
    {
        std::vector<uint8_t> bytes;
        std::string row;
        std::vector<std::string> errors;
    };

    DuelOutcome playDuel( const uint32_t duel )
    {
        DuelOutcome outcome;
        const std::string text = duelText( duel );
        auto battle = kit::BattleBuilder( text ).seed( 1000 + duel ).build();
        const uint32_t rounds = kit::playBattle( battle->arena(), duelRounds, outcome.errors );

        appendValue( outcome.bytes, rounds, 4 );
        outcome.row = std::to_string( duel ) + " | " + text + " | rounds " + std::to_string( rounds );
        for ( const Battle::Force * force : { &battle->arena().GetForce1(), &battle->arena().GetForce2() } ) {
            outcome.row += force == &battle->arena().GetForce1() ? " | attacker" : " | defender";
            for ( const Battle::Unit * unit : *force ) {
                appendValue( outcome.bytes, unit->GetCount(), 4 );
                appendValue( outcome.bytes, unit->GetHitPoints(), 8 );
                appendValue( outcome.bytes, unit->GetDead(), 4 );
                outcome.row += " " + std::to_string( unit->GetCount() ) + "/" + std::to_string( unit->GetHitPoints() ) + "/" +
                               std::to_string( unit->GetDead() );
            }
        }
        return outcome;
    }
} // namespace

TEST( BattleDuels, TwoHundredSeededDuelsKeepTheInvariantsAndEndAsCommitted )
{
    std::vector<uint8_t> all;
    std::string table;
    uint32_t decided = 0;
    for ( uint32_t duel = 0; duel < duelCount; ++duel ) {
        DuelOutcome outcome = playDuel( duel );
        for ( const std::string & error : outcome.errors ) {
            ADD_FAILURE() << "duel " << duel << ": " << duelText( duel ) << "\n" << error;
        }
        all.insert( all.end(), outcome.bytes.begin(), outcome.bytes.end() );
        table += outcome.row + "\n";
        if ( outcome.row.find( "rounds " + std::to_string( duelRounds ) + " " ) == std::string::npos ) {
            ++decided;
        }
    }
    EXPECT_TRUE( kit::writeTextFile( "battle_duels.actual", table ) );
    // Nearly every duel ends with a side unable to fight: the policy does fight.
    EXPECT_GE( decided, duelCount * 9 / 10 );

    const uint32_t digest = norvane::calculateCRC32( all.data(), all.size() );
    if ( kit::regenerating( "NORVANE_REGENERATE_DUELS" ) ) {
        ASSERT_TRUE( kit::writeTextFile( duelsDigestPath, std::to_string( digest ) + "\n" ) );
        return;
    }
    const std::vector<uint8_t> committed = kit::readFile( duelsDigestPath );
    ASSERT_FALSE( committed.empty() ) << duelsDigestPath << " is missing: run with NORVANE_REGENERATE_DUELS=1";
    EXPECT_EQ( std::to_string( digest ), std::string( committed.begin(), committed.end() - 1 ) )
        << "the duels ended otherwise; the results are in battle_duels.actual";
}

TEST( BattleDuels, ADuelReplayedFromItsSeedEndsTheSame )
{
    for ( const uint32_t duel : { 2u, 3u, 7u, 150u } ) {
        EXPECT_EQ( playDuel( duel ).bytes, playDuel( duel ).bytes ) << duelText( duel );
    }
}
