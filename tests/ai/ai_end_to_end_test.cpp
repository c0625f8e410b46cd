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
#include <cmath>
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
#include "battle_arena.h"
#include "castle.h"
#include "color.h"
#include "game.h"
#include "game_io.h"
#include "game_mode.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_ai_day.h"
#include "kit_computer_game.h"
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
            // A computer hero attacking in its own turn walked a route the pathfinder found
            // at the multiplier of that moment: relaxed only as far as the rules allow, to
            // 1.5 and 1.3 while the kingdom holds a town, straight to 0.8 when it holds none.
            const int attacker = arena.GetArmyColor1();
            if ( isKingdomColor( attacker ) && attacker == Settings::Get().GetPlayers().getCurrentColor() ) {
                const double multiplier = opponent().GetPathfinder().getArmyStrengthMultiplier();
                const bool townless = _townless.count( attacker ) != 0;
                const std::vector<double> allowed = townless ? std::vector<double>{ 1.8, 0.8 } : std::vector<double>{ 1.8, 1.5, 1.3 };
                const bool known = std::any_of( allowed.begin(), allowed.end(), [multiplier]( const double value ) {
                    return std::abs( value - multiplier ) < 0.001;
                } );
                EXPECT_TRUE( known ) << "colour " << attacker << ( townless ? " without" : " with" ) << " towns attacked at multiplier "
                                     << multiplier << " on day " << world.CountDay();
                ++_attacksAtMultiplier[std::lround( multiplier * 10 )];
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
        // Attacks by a computer hero in its turn, by the pathfinder's multiplier times 10.
        const std::map<long, uint32_t> & attacksAtMultiplier() const { return _attacksAtMultiplier; }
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
            _townless.clear();
            for ( const int color : Colors( Color::ALL ) ) {
                if ( world.GetKingdom( color ).GetCastles().empty() ) {
                    _townless.insert( color );
                }
                for ( const Heroes * hero : world.GetKingdom( color ).GetHeroes() ) {
                    _heroes[color].insert( hero->GetID() );
                }
            }
        }

        std::map<int, KingdomTally> _tallies;
        std::vector<Town> _towns;
        std::map<int, std::set<int>> _heroes;
        // Kingdoms that held no town when the last turn ended.
        std::set<int> _townless;
        std::map<long, uint32_t> _attacksAtMultiplier;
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
        // The kit's 72 x 72 game to day 60, a fresh copy read back from the records of day 30
        // beside it.
        void playTheLongGame();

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

void ComputerGameEndToEnd::playTheLongGame()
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
    GameTally secondHalf;
    playUntil( longLastDay, secondHalf, "the game" );
    ASSERT_FALSE( HasFailure() );
    const std::map<int, KingdomTally> playedOn = secondHalf.tallies();
    const std::vector<uint8_t> played = kit::worldRecordBytes();
    const std::string summaryOfSecondHalf = summaryText( playedOn );
    for ( const auto & [color, tally] : playedOn ) {
        whole[color] += tally;
    }
    const std::string summary = summaryText( whole );
    const double mostSearches = secondHalf.mostSearchesPerHero();
    const double averageSearches = secondHalf.averageSearchesPerHero();

    // A fresh world reads both records back and goes on from the same seed, with the id
    // counter of a program that starts with the records.
    world.Reset();
    AI::Get().Reset();
    Settings::Get().GetPlayers().clear();
    GameStatic::uniq = 0;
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

// Nothing a running world holds beside its record (the regions, the id counter) may
// steer the computer otherwise than a world read back from that record.
TEST_F( ComputerGameEndToEnd, ARunningGameAndItsCopyReadBackOnDayThirtyEndTheSame )
{
    playTheLongGame();
}

namespace {
    // Saved and loaded at the end of these days, in the same process and at once, as a
    // person would from the file menu.
    const std::vector<uint32_t> reloadDays{ 10, 25, 40 };
} // namespace

// The long game played to day 60 twice from the same seed: once never reloaded, once
// saved to a file and loaded back on the days above. Nothing the reading does (the id
// counter, the generator, the players' opponents) and nothing a running game holds
// beside its file may make the second end otherwise.
TEST_F( ComputerGameEndToEnd, TheLongGameSavedAndLoadedThreeTimesEndsAsTheGameNeverReloaded )
{
    const kit::TempDir dir;
    const std::string path = dir.file( "long.sav" );
    const int savedGameType = Settings::Get().GameType();
    Settings::Get().SetGameType( Settings::TYPE_STANDARD );

    const auto playToTheLastDay = [this, &path]( const bool reload ) {
        setPersonality( AI::WARRIOR );
        EXPECT_TRUE( startGame( kit::generateMap( longMapSeed, longMapSide, longMapKingdoms ), longRunSeed ) );
        GameTally tally;
        playFirstDay( tally, "the game" );
        for ( const uint32_t day : reloadDays ) {
            playUntil( day, tally, reload ? "the game reloaded" : "the game" );
            if ( !reload || HasFailure() ) {
                continue;
            }
            const std::vector<uint8_t> before = kit::worldRecordBytes();
            const uint32_t counter = GameStatic::uniq;
            const Rand::Generator generator = Rand::CurrentThreadRandomDevice();
            EXPECT_TRUE( Game::Save( path ) ) << "day " << day;
            EXPECT_EQ( Game::Load( path ), norvane::GAME_START_GAME ) << "day " << day;
            EXPECT_TRUE( kit::worldRecordBytes() == before ) << "the world read back on day " << day << " is not the one saved";
            EXPECT_EQ( GameStatic::uniq, counter ) << "day " << day;
            EXPECT_TRUE( Rand::CurrentThreadRandomDevice() == generator ) << "the load drew from the generator on day " << day;
        }
        playUntil( longLastDay, tally, reload ? "the game reloaded" : "the game" );
        EXPECT_EQ( world.CountDay(), longLastDay );
        return std::make_pair( kit::worldRecordBytes(), summaryText( tally.tallies() ) );
    };

    const auto neverReloaded = playToTheLastDay( false );
    ASSERT_FALSE( HasFailure() );
    world.Reset();
    AI::Get().Reset();
    const auto reloaded = playToTheLastDay( true );
    Settings::Get().SetGameType( savedGameType );
    ASSERT_FALSE( HasFailure() );
    EXPECT_EQ( digestOf( reloaded.first ), digestOf( neverReloaded.first ) );
    EXPECT_EQ( reloaded.second, neverReloaded.second );
}

namespace {
    constexpr uint32_t shortMapSeed = 5;
    constexpr int32_t shortMapSide = 36;
    constexpr uint32_t shortRunSeed = 17;
    constexpr uint32_t shortLossDay = 5;

    // An empty land tile without a hero, for a hero to stand on.
    bool isFreeLand( const int32_t index )
    {
        const Maps::Tiles & tile = world.GetTiles( index );
        return !tile.isWater() && tile.GetObject() == MP2::OBJ_NONE && tile.GetHeroes() == nullptr;
    }

    // The kingdom's next hero on offer stands on the tile with the army given.
    Heroes * hireOnTile( const int color, const int32_t index, const int monster, const uint32_t count )
    {
        Heroes * hero = world.GetKingdom( color ).GetRecruits().GetHero1();
        if ( hero == nullptr || !hero->Recruit( color, Maps::GetPoint( index ) ) ) {
            return nullptr;
        }
        if ( count > 0 ) {
            for ( size_t slot = 0; slot < 5; ++slot ) {
                hero->GetArmy().GetTroop( slot )->Set( Monster( monster ), count );
            }
        }
        return hero;
    }

    // On the day of the loss, between blue's turn and green's: green gets a hero of a
    // thousand Black Dragons right before blue's only town, and blue a hero on the free tile
    // farthest from it, so that blue goes on without a town.
    void arrangeTheLoss()
    {
        const Kingdom & blue = world.GetKingdom( Color::BLUE );
        ASSERT_EQ( blue.GetCastles().size(), 1u );
        const Castle & town = *blue.GetCastles().front();
        const norvane::Point entrance = town.GetCenter();
        int32_t before = -1;
        for ( const int32_t dx : { 0, -1, 1 } ) {
            const int32_t index = Maps::GetIndexFromAbsPoint( entrance.x + dx, entrance.y + 1 );
            if ( before < 0 && index >= 0 && isFreeLand( index ) ) {
                before = index;
            }
        }
        ASSERT_GE( before, 0 ) << "no free tile before blue's town";
        ASSERT_NE( hireOnTile( Color::GREEN, before, Monster::BLACK_DRAGON, 200 ), nullptr );

        const uint32_t region = world.GetTiles( before ).GetRegion();
        int32_t farthest = -1;
        uint32_t farthestDistance = 0;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            if ( world.GetTiles( index ).GetRegion() != region || !isFreeLand( index ) ) {
                continue;
            }
            const uint32_t distance = Maps::GetApproximateDistance( index, town.GetIndex() );
            if ( distance > farthestDistance ) {
                farthest = index;
                farthestDistance = distance;
            }
        }
        ASSERT_GE( farthest, 0 );
        ASSERT_NE( hireOnTile( Color::BLUE, farthest, Monster::UNKNOWN, 0 ), nullptr );
    }
} // namespace

TEST_F( ComputerGameEndToEnd, AKingdomThatLosesItsLastTownPlaysOnWithoutOneUntilItsDaysRunOut )
{
    setPersonality( AI::WARRIOR );
    ASSERT_TRUE( startGame( kit::generateMap( shortMapSeed, shortMapSide, 2 ), shortRunSeed ) );
    ASSERT_EQ( world.GetKingdoms().GetNotLossColors(), Color::BLUE | Color::GREEN );
    Kingdom & blue = world.GetKingdom( Color::BLUE );

    GameTally tally;
    playFirstDay( tally, "the short game" );
    playUntil( shortLossDay - 1, tally, "the short game" );
    ASSERT_FALSE( HasFailure() );
    ASSERT_EQ( blue.GetCastles().size(), 1u ) << "blue lost its town before the day arranged";

    world.NewDay();
    kit::runComputerTurns( [&tally]( const Kingdom & kingdom ) {
        checkAfterTurn( kingdom, "the short game" );
        if ( kingdom.GetColor() == Color::BLUE ) {
            arrangeTheLoss();
            ASSERT_FALSE( HasFatalFailure() );
            ASSERT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        }
        tally.afterTurn( kingdom );
    } );
    ASSERT_FALSE( HasFailure() );

    // The town fell on the day; blue plays on with the heroes it has, each of them losing the game.
    ASSERT_TRUE( blue.GetCastles().empty() ) << "green did not take blue's town on day " << shortLossDay;
    ASSERT_TRUE( blue.isPlay() );
    ASSERT_FALSE( blue.GetHeroes().empty() );
    EXPECT_EQ( blue.GetLostTownDays(), 8u );
    for ( const Heroes * hero : blue.GetHeroes() ) {
        EXPECT_TRUE( hero->isLosingGame() ) << hero->GetName();
    }

    // Every new day without a town takes one of its days; the last one ends its game: its
    // heroes are set free, its captured objects and towns left to nobody. A town taken
    // back gives it its whole week again.
    uint32_t days = blue.GetLostTownDays();
    bool out = false;
    for ( uint32_t day = shortLossDay + 1; day <= shortLossDay + 9 && !out; ++day ) {
        SCOPED_TRACE( "day " + std::to_string( day ) );
        const bool townless = blue.GetCastles().empty();
        world.NewDay();
        if ( !blue.isPlay() ) {
            out = true;
            EXPECT_TRUE( townless );
            EXPECT_TRUE( days == 1 || blue.GetHeroes().empty() ) << days << " days were left";
            EXPECT_TRUE( blue.GetHeroes().empty() );
            EXPECT_TRUE( blue.GetCastles().empty() );
            for ( const Heroes * hero : world.GetAllHeroes() ) {
                EXPECT_NE( hero->GetColor(), Color::BLUE ) << hero->GetName();
            }
            EXPECT_EQ( world.GetKingdoms().GetNotLossColors() & Color::BLUE, 0 );
        }
        else {
            EXPECT_EQ( blue.GetLostTownDays(), townless ? days - 1 : 8u );
            for ( const Heroes * hero : blue.GetHeroes() ) {
                EXPECT_EQ( hero->isLosingGame(), blue.GetCastles().empty() );
            }
        }
        days = blue.GetLostTownDays();
        std::vector<int> turns;
        kit::runComputerTurns( [&tally, &turns]( const Kingdom & kingdom ) {
            turns.push_back( kingdom.GetColor() );
            checkAfterTurn( kingdom, "the short game" );
            tally.afterTurn( kingdom );
        } );
        EXPECT_EQ( std::count( turns.begin(), turns.end(), Color::BLUE ), out ? 0 : 1 );
    }
    EXPECT_TRUE( out || !blue.GetCastles().empty() ) << "blue is still in play without a town";

    std::cout << "[ computer game ] attacks in the short game by the pathfinder's multiplier:";
    for ( const auto & [multiplier, count] : tally.attacksAtMultiplier() ) {
        std::cout << " " << multiplier / 10.0 << ": " << count;
    }
    std::cout << "\n";
}
