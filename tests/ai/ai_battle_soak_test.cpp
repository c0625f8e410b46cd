// The planner's soak: the first 1,000 battles of the kit's corpus fought whole through
// Battle::Loader by the computer opponent (AI::Get) on both sides, with deterministic
// results. Besides the corpus' own checks (the invariants after every command, what the
// entry leaves behind) it holds the planner to what a player would expect of it:
// - every spell it names is applied, paid for and recorded by the handler;
// - a battle reaches the round cap only when both sides hold back (each living unit's
//   analysis says defensive tactics), or when besiegers without a commander (so without a
//   catapult) have neither flyers nor shots left to get past the walls; those battles are
//   listed with the reason;
// - a side more than ten times as strong as the other wins at least 95 % of its battles
//   (each exception is printed with its seed);
// - a hero retreats only when the retreat test holds at the moment the planner answers
//   (worked out here again from the battle, not from the planner's figures);
// - a battle fought again from its seed ends with the same battle digest (the planner
//   draws from the battle's generator, so its recorded commands alone would not replay it);
// - a digest of every result matches the committed one.
//
// The seeds run in ranges of 100, one test each, so that ctest runs them side by side.
// The committed file holds one line per range: "<first>-<last> <digest> <wins>/<sides>",
// the sides being the range's overwhelming ones and the wins theirs. With
// NORVANE_REGENERATE_SOAK set (not empty) each range writes its own line instead of
// comparing it; regenerate with the test program itself (not with a parallel ctest) and
// explain the change. Each range leaves its table of results in the working folder
// ("ai_battle_soak_<first>.actual").
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "ai_battle_planner.h"
#include "artifact_bag.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_command.h"
#include "battle_loader.h"
#include "battle_troop.h"
#include "difficulty.h"
#include "game.h"
#include "heroes.h"
#include "heroes_base.h"
#include "kit_battle_soak.h"
#include "kit_files.h"
#include "spell.h"
#include "tools.h"

namespace {
    constexpr const char * soakDigestPath = NORVANE_TEST_DATA_DIR "/ai_battle_soak_digest.txt";
    constexpr uint32_t soakBattles = 1000;
    constexpr uint32_t soakRange = 100;
    // A side this many times as strong as the other should win nearly every battle.
    constexpr double overwhelming = 10.0;

    bool regeneratingSoak()
    {
        const char * value = std::getenv( "NORVANE_REGENERATE_SOAK" );
        return value != nullptr && value[0] != '\0';
    }

    std::string rangeKey( const uint32_t first )
    {
        return std::to_string( first ) + "-" + std::to_string( first + soakRange - 1 );
    }

    // What the committed file says of a range: the digest of its results, and how many of
    // its overwhelming sides won of how many there were.
    struct Committed
    {
        std::string digest;
        uint32_t wins{ 0 };
        uint32_t battles{ 0 };
    };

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

    // Empty digest when the file holds no line for the range.
    Committed committedRange( const uint32_t first )
    {
        const std::string key = rangeKey( first ) + " ";
        Committed committed;
        for ( const std::string & line : committedLines() ) {
            if ( line.compare( 0, key.size(), key ) == 0 ) {
                std::istringstream rest( line.substr( key.size() ) );
                char slash = 0;
                rest >> committed.digest >> committed.wins >> slash >> committed.battles;
                if ( !rest || slash != '/' ) {
                    return {};
                }
            }
        }
        return committed;
    }

    std::string rangeLine( const uint32_t first, const Committed & range )
    {
        return rangeKey( first ) + " " + range.digest + " " + std::to_string( range.wins ) + "/" + std::to_string( range.battles ) + "\n";
    }

    bool writeRange( const uint32_t first, const Committed & fresh )
    {
        std::string text;
        for ( uint32_t range = 1; range <= soakBattles; range += soakRange ) {
            text += rangeLine( range, range == first ? fresh : committedRange( range ) );
        }
        return kit::writeTextFile( soakDigestPath, text );
    }

    // The first parameter a command was built with.
    int32_t firstParameter( const Battle::Command & command )
    {
        const std::vector<int32_t> & stored = command.GetParameters();
        return stored.empty() ? -1 : stored.back();
    }

    double forceStrength( const Battle::Force & force )
    {
        double strength = 0;
        for ( const Battle::Unit * unit : force ) {
            if ( unit != nullptr && unit->isValid() ) {
                strength += unit->GetStrength();
            }
        }
        return strength;
    }

    // The retreat test worked out from the battle itself: a computer hero of a kingdom that
    // still has a chance, worth saving (above level 2 or carrying an artifact), whose side
    // lost a whole stack or fights with fewer than four, against an enemy more than the
    // difficulty's ratio times stronger. Empty when it holds, else why not.
    std::string whyNoRetreat( const Battle::Arena & arena, const Battle::Unit & unit )
    {
        const int color = unit.GetCurrentColor();
        const HeroBase * commander = arena.getCommander( color );
        if ( commander == nullptr || !commander->isHeroes() ) {
            return "no hero leads the side";
        }
        if ( !arena.CanRetreatOpponent( color ) ) {
            return "the arena allows no retreat";
        }
        const Heroes & hero = static_cast<const Heroes &>( *commander );
        if ( hero.isControlHuman() ) {
            return "the hero is played by a human";
        }
        if ( hero.isLosingGame() ) {
            return "the hero's kingdom is losing the game";
        }
        if ( hero.GetLevel() <= 2 && hero.GetBagArtifacts().CountArtifacts() == 0 ) {
            return "the hero is not worth saving";
        }
        uint32_t counted = 0;
        bool lostAStack = false;
        double own = 0;
        for ( const Battle::Unit * friendUnit : arena.getForce( color ) ) {
            if ( friendUnit->GetCount() == 0 && friendUnit->GetDead() == 0 ) {
                continue;
            }
            ++counted;
            if ( friendUnit->GetCount() == 0 ) {
                lostAStack = true;
                continue;
            }
            own += friendUnit->GetStrength();
        }
        if ( !lostAStack && counted >= 4 ) {
            return "the side lost no stack and fights with four or more";
        }
        const double enemy = forceStrength( arena.getEnemyForce( color ) );
        const double ratio = Difficulty::GetAIRetreatRatio( Game::getDifficulty() );
        if ( !( enemy > ratio * own ) ) {
            return "the enemy (" + std::to_string( enemy ) + ") is not " + std::to_string( ratio ) + " times the side (" +
                   std::to_string( own ) + ")";
        }
        return {};
    }

    // Whether every living unit of the side would hold back, by the planner's own analysis.
    bool sideHoldsBack( const Battle::Arena & arena, const Battle::Force & force )
    {
        bool any = false;
        for ( const Battle::Unit * unit : force ) {
            if ( unit == nullptr || !unit->isValid() ) {
                continue;
            }
            AI::BattlePlanner planner;
            planner.analyzeBattleState( arena, *unit );
            if ( !planner.defensiveTactics() ) {
                return false;
            }
            any = true;
        }
        return any;
    }

    // Without a commander the besiegers have no catapult, so the walls stand for good; a
    // side that can neither fly over them nor shoot across them has nothing to strike.
    bool wallsKeepTheAttackersOut( const Battle::Arena & arena )
    {
        if ( Battle::Arena::GetCastle() == nullptr || arena.GetForce1().GetCommander() != nullptr ) {
            return false;
        }
        for ( const Battle::Unit * unit : arena.GetForce1() ) {
            if ( unit != nullptr && unit->isValid() && ( unit->isFlying() || unit->isArchers() ) ) {
                return false;
            }
        }
        return true;
    }

    // Stands between the soak and the computer opponent: notes what the planner answers and
    // checks, as the arena applies it, that every spell it named was cast.
    class PlannerWatch : public AI::Base, public Battle::Arena::Observer
    {
    public:
        explicit PlannerWatch( AI::Base & planner ) : _planner( planner ) {}

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            noteStrengths( arena );
            if ( !_pendingSpells.empty() ) {
                errors.push_back( "a spell the planner named was never applied" );
                _pendingSpells.clear();
            }
            Battle::Actions planned;
            _planner.BattleTurn( arena, unit, planned );
            ++turns;
            for ( const Battle::Command & command : planned ) {
                if ( command.GetType() == Battle::CommandType::SPELLCAST ) {
                    const HeroBase * commander = arena.getCommander( unit.GetCurrentColor() );
                    const int spellId = firstParameter( command );
                    _pendingSpells.push_back(
                        { spellId, commander, commander != nullptr ? commander->GetSpellPoints() : 0, arena.GetCurrentTurn() } );
                }
                else if ( command.GetType() == Battle::CommandType::RETREAT ) {
                    ++retreats;
                    const std::string why = whyNoRetreat( arena, unit );
                    if ( !why.empty() ) {
                        errors.push_back( "round " + std::to_string( arena.GetCurrentTurn() ) + ": the hero retreats though " + why );
                    }
                }
            }
            actions.splice( actions.end(), planned );
        }
        void resetPathfinder() override {}

        void commandApplied( const Battle::Arena & arena, const Battle::Command & command ) override
        {
            noteStrengths( arena );
            if ( command.GetType() != Battle::CommandType::SPELLCAST ) {
                return;
            }
            if ( _pendingSpells.empty() ) {
                errors.push_back( "a spell was cast that the planner never named" );
                return;
            }
            const PlannedSpell planned = _pendingSpells.front();
            _pendingSpells.pop_front();
            ++spellsCast;
            const Spell spell( planned.spellId );
            const std::string what = "round " + std::to_string( planned.round ) + ": spell " + std::to_string( planned.spellId ) + " ";
            if ( planned.commander == nullptr ) {
                errors.push_back( what + "named by a side without a commander" );
                return;
            }
            const uint32_t cost = spell.SpellPoint( planned.commander );
            // Every cast joins the end of the record, a repeated spell included.
            const std::vector<Spell> & usage = arena.GetUsageSpells();
            const bool recorded = !usage.empty() && usage.back() == spell;
            const bool paid = planned.commander->GetSpellPoints() + cost == planned.pointsBefore;
            if ( !recorded || !paid || !planned.commander->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) ) {
                errors.push_back( what + "was refused by the handler (points " + std::to_string( planned.pointsBefore ) + " -> " +
                                  std::to_string( planned.commander->GetSpellPoints() ) + ", cost " + std::to_string( cost ) + ")" );
            }
        }

        void battleEnded( const Battle::Arena & arena ) override
        {
            if ( arena.GetCurrentTurn() < kit::battleRoundCap ) {
                return;
            }
            reachedCap = true;
            if ( sideHoldsBack( arena, arena.GetForce1() ) && sideHoldsBack( arena, arena.GetForce2() ) ) {
                capReason = "both sides hold back (defensive tactics)";
            }
            else if ( wallsKeepTheAttackersOut( arena ) ) {
                capReason = "the walls stand: the attackers have no catapult, no flyer and no shots left";
            }
        }

        std::vector<std::string> errors;
        uint64_t turns{ 0 };
        uint64_t spellsCast{ 0 };
        uint64_t retreats{ 0 };
        double strength[2]{ 0, 0 };
        bool reachedCap{ false };
        // Why a battle at the round cap could not end otherwise; empty when it could have.
        std::string capReason;

    private:
        struct PlannedSpell
        {
            int spellId;
            const HeroBase * commander;
            uint32_t pointsBefore;
            uint32_t round;
        };

        // The armies as the battle began, before any command changed them.
        void noteStrengths( const Battle::Arena & arena )
        {
            if ( _strengthsNoted ) {
                return;
            }
            _strengthsNoted = true;
            strength[0] = forceStrength( arena.GetForce1() );
            strength[1] = forceStrength( arena.GetForce2() );
        }

        AI::Base & _planner;
        std::deque<PlannedSpell> _pendingSpells;
        bool _strengthsNoted{ false };
    };

    class PlannerSoak : public testing::TestWithParam<uint32_t>
    {};
} // namespace

TEST_P( PlannerSoak, EveryBattleKeepsTheRulesEndsPlausiblyReplaysAndEndsAsCommitted )
{
    const uint32_t first = GetParam();
    std::vector<uint8_t> all;
    std::string table;
    std::string capped;
    std::string upsets;
    uint32_t overwhelmingBattles = 0;
    uint32_t overwhelmingWins = 0;
    uint64_t turns = 0;
    uint64_t spells = 0;
    uint64_t retreats = 0;
    for ( uint32_t seed = first; seed < first + soakRange; ++seed ) {
        PlannerWatch watch( AI::Get() );
        const kit::SoakFacts facts = kit::fightSoakBattle( seed, watch, true, &watch );
        for ( const std::string & error : facts.errors ) {
            // Whether a battle may reach the round cap is judged below, for fields and sieges alike.
            if ( error != "an open-field battle reached the round cap" ) {
                ADD_FAILURE() << facts.description << "\n" << error;
            }
        }
        for ( const std::string & error : watch.errors ) {
            ADD_FAILURE() << facts.description << "\n" << error;
        }
        if ( watch.reachedCap ) {
            if ( !watch.capReason.empty() ) {
                capped += "  seed " + std::to_string( seed ) + ": " + watch.capReason + "\n";
            }
            else {
                ADD_FAILURE() << facts.description << "\nreached the round cap though a side could still strike and did not hold back";
            }
        }
        for ( int side = 0; side < 2; ++side ) {
            const double own = watch.strength[side];
            const double other = watch.strength[1 - side];
            if ( !( own > overwhelming * other ) ) {
                continue;
            }
            ++overwhelmingBattles;
            const uint32_t flags = side == 0 ? facts.result.army1 : facts.result.army2;
            if ( flags & Battle::RESULT_WINS ) {
                ++overwhelmingWins;
            }
            else {
                upsets += "  seed " + std::to_string( seed ) + ": the " + ( side == 0 ? "attacker" : "defender" ) + " (" +
                          std::to_string( own ) + " against " + std::to_string( other ) + ") ended with flags " + std::to_string( flags ) +
                          "\n";
            }
        }
        turns += watch.turns;
        spells += watch.spellsCast;
        retreats += watch.retreats;

        PlannerWatch again( AI::Get() );
        const kit::SoakFacts replayed = kit::fightSoakBattle( seed, again, false );
        EXPECT_EQ( replayed.digest, facts.digest ) << "fought again, the battle ended otherwise: " << facts.description;

        kit::appendSoakBytes( facts, all );
        table += kit::soakRow( facts ) + "\n";
    }
    EXPECT_TRUE( kit::writeTextFile( "ai_battle_soak_" + std::to_string( first ) + ".actual", table ) );
    std::cout << "Seeds " << rangeKey( first ) << ": " << turns << " planner turns, " << spells << " spells cast, " << retreats
              << " retreats\n";
    if ( !capped.empty() ) {
        std::cout << "Battles at the round cap:\n" << capped;
    }
    if ( !upsets.empty() ) {
        std::cout << "Overwhelming sides that did not win:\n" << upsets;
    }

    Committed fresh;
    fresh.digest = std::to_string( norvane::calculateCRC32( all.data(), all.size() ) );
    fresh.wins = overwhelmingWins;
    fresh.battles = overwhelmingBattles;
    if ( regeneratingSoak() ) {
        ASSERT_TRUE( writeRange( first, fresh ) );
        return;
    }
    const Committed committed = committedRange( first );
    ASSERT_FALSE( committed.digest.empty() ) << soakDigestPath << " has no line for seeds " << rangeKey( first )
                                             << ": run with NORVANE_REGENERATE_SOAK=1";
    EXPECT_EQ( fresh.digest, committed.digest ) << "the battles ended otherwise; the results are in ai_battle_soak_" << first << ".actual";
    // The share of wins is held over the whole corpus (OverwhelmingSidesWin), from the committed counts this range confirms.
    EXPECT_EQ( rangeLine( first, fresh ), rangeLine( first, committed ) );
}

// A range holds too few overwhelming sides for a share of its own; the committed counts,
// each confirmed by its range's soak, add up to the corpus' share.
TEST( PlannerSoakTotals, OverwhelmingSidesWinAtLeast95PercentOfTheirBattles )
{
    uint32_t wins = 0;
    uint32_t battles = 0;
    for ( uint32_t range = 1; range <= soakBattles; range += soakRange ) {
        const Committed committed = committedRange( range );
        ASSERT_FALSE( committed.digest.empty() ) << soakDigestPath << " has no line for seeds " << rangeKey( range );
        wins += committed.wins;
        battles += committed.battles;
    }
    EXPECT_GT( battles, 0U );
    EXPECT_GE( wins * 100, battles * 95 ) << wins << " of " << battles << " overwhelming sides won";
}

INSTANTIATE_TEST_SUITE_P( Seeds, PlannerSoak, testing::Range( 1u, soakBattles + 1, soakRange ),
                          []( const testing::TestParamInfo<uint32_t> & info ) { return "From" + std::to_string( info.param ); } );
