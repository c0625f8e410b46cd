// Computer kingdoms playing whole games headless, day after day, the way the day loop
// plays them when no person takes part: nothing is shown, battles resolve from their
// own seed, and the world keeps its invariants after every kingdom's turn.
//
// The long game plays the kit's 72 x 72 map of seed 7 with four kingdoms for 60 days.
// On day 30 it writes the world's and the players' records; the game goes on, and a
// fresh world read back from the two records goes on too, both from the same reseeded
// generator. Both must end day 60 with the same world record, whose digest is committed
// ("ai_end_to_end_digest.txt"), and the committed summary ("ai_end_to_end_summary.txt")
// shows what each kingdom did. With NORVANE_REGENERATE_AI_GAME set (not empty) the test
// writes both files instead of comparing them; explain the change when committing them.
//
// The short game plays a 36 x 36 map of two kingdoms, the first of which loses its only
// town on day 5 to a hero it cannot stand against, and then lives by the rules of a
// kingdom without towns.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "ai_computer_game.h"
#include "battle_arena.h"
#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_ai_day.h"
#include "kit_files.h"
#include "kit_golden.h"
#include "kit_mp2_generator.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    constexpr uint32_t longMapSeed = 7;
    constexpr int32_t longMapSide = 72;
    constexpr int longMapKingdoms = 4;
    // The generator's seed when the map loads, and the one both copies start day 31 from.
    constexpr uint32_t longRunSeed = 33;
    constexpr uint32_t longReplaySeed = 3331;
    constexpr uint32_t longRecordDay = 30;
    constexpr uint32_t longLastDay = 60;

    constexpr const char * longDigestPath = NORVANE_TEST_DATA_DIR "/ai_end_to_end_digest.txt";
    constexpr const char * longSummaryName = "ai_end_to_end_summary.txt";

    bool regeneratingGame()
    {
        const char * value = std::getenv( "NORVANE_REGENERATE_AI_GAME" );
        return value != nullptr && value[0] != '\0';
    }

    bool isKingdomColor( const int color )
    {
        return ( color & Color::ALL ) != 0 && Color::Count( color ) == 1;
    }

    AI::Normal & opponent()
    {
        return dynamic_cast<AI::Normal &>( AI::Get() );
    }

    struct KingdomTally
    {
        uint32_t battles{ 0 };
        uint32_t townsTaken{ 0 };
        uint32_t heroesHired{ 0 };
        uint32_t buildingsBuilt{ 0 };

        KingdomTally & operator+=( const KingdomTally & other )
        {
            battles += other.battles;
            townsTaken += other.townsTaken;
            heroesHired += other.heroesHired;
            buildingsBuilt += other.buildingsBuilt;
            return *this;
        }

        bool operator==( const KingdomTally & other ) const
        {
            return battles == other.battles && townsTaken == other.townsTaken && heroesHired == other.heroesHired
                   && buildingsBuilt == other.buildingsBuilt;
        }
    };

    uint32_t countBits( uint32_t bits )
    {
        uint32_t count = 0;
        for ( ; bits != 0; bits &= bits - 1 ) {
            ++count;
        }
        return count;
    }

    // What each kingdom did: the battles it fought (either side), and, told apart between
    // one kingdom's turn and the next, the towns it took, the heroes that joined it and the
    // buildings that rose in its towns. Also how many full searches its computer made.
    class GameTally : public Battle::Arena::Observer
    {
    public:
        GameTally()
        {
            snapshot();
            _searches = opponent().GetPathfinder().getSearchCount();
            Battle::Arena::SetObserver( this );
        }

        ~GameTally() override { Battle::Arena::SetObserver( nullptr ); }

        GameTally( const GameTally & ) = delete;
        GameTally & operator=( const GameTally & ) = delete;

        void battleEnded( const Battle::Arena & arena ) override
        {
            for ( const int color : { arena.GetArmyColor1(), arena.GetArmyColor2() } ) {
                if ( isKingdomColor( color ) ) {
                    ++_tallies[color].battles;
                }
            }
        }

        // After the kingdom's turn: what changed since the last turn is its doing.
        void afterTurn( const Kingdom & kingdom )
        {
            const int color = kingdom.GetColor();
            KingdomTally & tally = _tallies[color];
            size_t town = 0;
            for ( const auto & castle : world.GetAllCastles() ) {
                const Town & before = _towns.at( town++ );
                if ( castle->GetColor() != color ) {
                    continue;
                }
                if ( before.color != color ) {
                    ++tally.townsTaken;
                }
                tally.buildingsBuilt += countBits( castle->GetBuildings() & ~before.buildings );
            }
            const std::set<int> & heroesBefore = _heroes[color];
            for ( const Heroes * hero : kingdom.GetHeroes() ) {
                if ( heroesBefore.count( hero->GetID() ) == 0 ) {
                    ++tally.heroesHired;
                }
            }

            const uint64_t searches = opponent().GetPathfinder().getSearchCount();
            const size_t heroes = std::max( heroesBefore.size(), kingdom.GetHeroes().size() );
            if ( heroes > 0 ) {
                _mostSearchesPerHero = std::max( _mostSearchesPerHero, static_cast<double>( searches - _searches ) / static_cast<double>( heroes ) );
                _searchesPerHeroTotal += static_cast<double>( searches - _searches ) / static_cast<double>( heroes );
                ++_heroTurns;
            }
            _searches = searches;
            snapshot();
        }

        const std::map<int, KingdomTally> & tallies() const { return _tallies; }
        double mostSearchesPerHero() const { return _mostSearchesPerHero; }
        double averageSearchesPerHero() const { return _heroTurns == 0 ? 0.0 : _searchesPerHeroTotal / _heroTurns; }

    private:
        struct Town
        {
            int color;
            uint32_t buildings;
        };

        void snapshot()
        {
            _towns.clear();
            for ( const auto & castle : world.GetAllCastles() ) {
                _towns.push_back( { castle->GetColor(), castle->GetBuildings() } );
            }
            _heroes.clear();
            for ( const int color : Colors( Color::ALL ) ) {
                for ( const Heroes * hero : world.GetKingdom( color ).GetHeroes() ) {
                    _heroes[color].insert( hero->GetID() );
                }
            }
        }

        std::map<int, KingdomTally> _tallies;
        std::vector<Town> _towns;
        std::map<int, std::set<int>> _heroes;
        uint64_t _searches{ 0 };
        double _mostSearchesPerHero{ 0 };
        double _searchesPerHeroTotal{ 0 };
        uint32_t _heroTurns{ 0 };
    };

    std::string summaryText( const std::map<int, KingdomTally> & tallies )
    {
        std::ostringstream text;
        text << "day " << world.CountDay() << "\n";
        for ( const int color : Colors( Settings::Get().GetPlayers().GetColors() ) ) {
            const auto found = tallies.find( color );
            const KingdomTally tally = found == tallies.end() ? KingdomTally() : found->second;
            const Kingdom & kingdom = world.GetKingdom( color );
            text << Color::String( color ) << ": " << tally.battles << " battles fought, " << tally.townsTaken << " towns taken, "
                 << tally.heroesHired << " heroes hired, " << tally.buildingsBuilt << " buildings built; holds " << kingdom.GetCastles().size()
                 << " towns and " << kingdom.GetHeroes().size() << " heroes, " << ( kingdom.isPlay() ? "in play" : "out of the game" )
                 << "\n";
        }
        return text.str();
    }

    class ComputerGameEndToEnd : public kit::ComputerGame
    {
    protected:
        // Whole days until the day has been played, the invariants after every kingdom's turn.
        void playUntil( const uint32_t lastDay, GameTally & tally, const std::string & where )
        {
            const auto afterTurn = [&tally, &where]( const Kingdom & kingdom ) {
                checkAfterTurn( kingdom, where );
                tally.afterTurn( kingdom );
            };
            while ( world.CountDay() < lastDay && !HasFailure() ) {
                kit::runComputerDay( afterTurn );
            }
        }

        // The first day has begun with the new game: only its turns are played.
        void playFirstDay( GameTally & tally, const std::string & where )
        {
            kit::runComputerTurns( [&tally, &where]( const Kingdom & kingdom ) {
                checkAfterTurn( kingdom, where );
                tally.afterTurn( kingdom );
            } );
        }
    };

    std::vector<uint8_t> playersRecordBytes()
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << Settings::Get().GetPlayers();
        return stream.getRaw();
    }

    uint32_t digestOf( const std::vector<uint8_t> & bytes )
    {
        return norvane::calculateCRC32( bytes.data(), bytes.size() );
    }

    double secondsSince( const std::chrono::steady_clock::time_point start )
    {
        return std::chrono::duration<double>( std::chrono::steady_clock::now() - start ).count();
    }
} // namespace

TEST_F( ComputerGameEndToEnd, FourKingdomsPlaySixtyDaysAndAWorldReadBackOnDayThirtyEndsTheSame )
{
    const auto started = std::chrono::steady_clock::now();
    setPersonality( AI::WARRIOR );
    ASSERT_TRUE( startGame( kit::generateMap( longMapSeed, longMapSide, longMapKingdoms ), longRunSeed ) );
    ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
    ASSERT_EQ( world.GetKingdoms().GetNotLossColors(), Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW );

    std::map<int, KingdomTally> whole;
    {
        GameTally firstHalf;
        playFirstDay( firstHalf, "the game" );
        playUntil( longRecordDay, firstHalf, "the game" );
        ASSERT_FALSE( HasFailure() );
        whole = firstHalf.tallies();
    }
    ASSERT_EQ( world.CountDay(), longRecordDay );
    const std::vector<uint8_t> worldRecord = kit::worldRecordBytes();
    const std::vector<uint8_t> playersRecord = playersRecordBytes();

    // The game goes on.
    Rand::CurrentThreadRandomDevice().seed( longReplaySeed );
    setPersonality( AI::WARRIOR );
    std::map<int, KingdomTally> playedOn;
    GameTally secondHalf;
    playUntil( longLastDay, secondHalf, "the game" );
    ASSERT_FALSE( HasFailure() );
    playedOn = secondHalf.tallies();
    const std::vector<uint8_t> played = kit::worldRecordBytes();
    const std::string summaryOfSecondHalf = summaryText( playedOn );
    for ( const auto & [color, tally] : playedOn ) {
        whole[color] += tally;
    }
    const std::string summary = summaryText( whole );
    const double mostSearches = std::max( 0.0, secondHalf.mostSearchesPerHero() );
    const double averageSearches = secondHalf.averageSearchesPerHero();

    // A fresh world reads both records back and goes on from the same seed.
    world.Reset();
    AI::Get().Reset();
    Settings::Get().GetPlayers().clear();
    StreamBuf playersStream( playersRecord );
    playersStream.setbigendian( true );
    playersStream >> Settings::Get().GetPlayers();
    ASSERT_FALSE( playersStream.fail() );
    StreamBuf worldStream( worldRecord );
    worldStream.setbigendian( true );
    worldStream >> world;
    ASSERT_FALSE( worldStream.fail() );
    ASSERT_EQ( kit::worldRecordBytes(), worldRecord );
    Rand::CurrentThreadRandomDevice().seed( longReplaySeed );
    setPersonality( AI::WARRIOR );
    GameTally replayed;
    playUntil( longLastDay, replayed, "the copy read back" );
    ASSERT_FALSE( HasFailure() );
    const std::vector<uint8_t> copy = kit::worldRecordBytes();
    EXPECT_TRUE( copy == played ) << "the copy read back on day " << longRecordDay << " ends day " << longLastDay << " otherwise";
    EXPECT_EQ( summaryText( replayed.tallies() ), summaryOfSecondHalf );

    const uint32_t digest = digestOf( played );
    std::cout << "[ computer game ] " << secondsSince( started ) << " s for both copies; full searches per hero and turn on days 31-60: "
              << averageSearches << " on average, " << mostSearches << " at most\n";
    RecordProperty( "seconds", std::to_string( secondsSince( started ) ) );

    if ( regeneratingGame() ) {
        EXPECT_TRUE( kit::writeTextFile( longDigestPath, std::to_string( digest ) + "\n" ) );
        EXPECT_TRUE( kit::writeTextFile( std::string( NORVANE_TEST_DATA_DIR ) + "/" + longSummaryName, summary ) );
        return;
    }
    const std::vector<uint8_t> committed = kit::readFile( longDigestPath );
    EXPECT_EQ( std::string( committed.begin(), committed.end() ), std::to_string( digest ) + "\n" )
        << "the world on day " << longLastDay << " is not the committed one";
    kit::expectGoldenText( summary, NORVANE_TEST_DATA_DIR, longSummaryName );
}
