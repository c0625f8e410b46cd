// The whole game headless, computer against computer: Game::StartGame runs the kit's 72 x 72
// map of seed 7 with four computer kingdoms on a 640 x 480 screen of the dummy video
// driver, and the game-over check, asked after every turn, checks the world's invariants
// and ends the game (quit) once the last kingdom in play has moved on day 60. Every battle
// is fought by the planner from its own seed and never shown.
//
// The loop runs the game twice, the second time after another game in the same process;
// both runs must end in the same world record. The kit's day driver plays the same map
// from the same seed for 60 days, and must reach that same record: the loop adds a screen
// and a game-over check to the days, nothing that may steer a kingdom. Each run is a test
// of its own, so that each stays well within the time CTest gives a test. The record's digest is committed ("game_end_to_end_digest.txt"),
// and so is the summary of what each kingdom did ("game_end_to_end_summary.txt"). With
// NORVANE_REGENERATE_LOOP_GAME set (not empty) the test writes both files instead of
// comparing them; explain the change when committing them.
#include <cstdint>
#include <cstdlib>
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
#include "game_over.h"
#include "game_startgame.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_ai_day.h"
#include "kit_computer_game.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_golden.h"
#include "kit_mp2_generator.h"
#include "kit_screen.h"
#include "localevent.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

// Named, so that the other test files of a unity batch keep their own helpers.
namespace loop_end_to_end_test {
    namespace {
        constexpr uint32_t mapSeed = 7;
        constexpr int32_t mapSide = 72;
        constexpr int mapKingdoms = 4;
        // The thread's generator is seeded with it right before the map loads.
        constexpr uint32_t runSeed = 33;
        constexpr uint32_t lastDay = 60;
        // The game before the game, in the test of a second run in one process.
        constexpr uint32_t shortGameLastDay = 7;

        constexpr const char * digestPath = NORVANE_TEST_DATA_DIR "/game_end_to_end_digest.txt";
        constexpr const char * summaryName = "game_end_to_end_summary.txt";

        bool regenerating()
        {
            const char * value = std::getenv( "NORVANE_REGENERATE_LOOP_GAME" );
            return value != nullptr && value[0] != '\0';
        }

        bool isKingdomColor( const int color )
        {
            return ( color & Color::ALL ) != 0 && Color::Count( color ) == 1;
        }

        uint32_t countBits( uint32_t bits )
        {
            uint32_t count = 0;
            for ( ; bits != 0; bits &= bits - 1 ) {
                ++count;
            }
            return count;
        }

        // What each kingdom did: the turns it took, the battles it fought (either side) and, told apart between one
        // turn and the next, the towns it took, the heroes that joined it and the buildings that
        // rose in its towns.
        class GameTally : public Battle::Arena::Observer
        {
        public:
            GameTally()
            {
                snapshot();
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

            void afterTurn( const Kingdom & kingdom )
            {
                const int color = kingdom.GetColor();
                Tally & tally = _tallies[color];
                ++tally.turns;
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
                snapshot();
            }

            std::string summary() const
            {
                std::ostringstream text;
                text << "day " << world.CountDay() << "\n";
                for ( const int color : Colors( Settings::Get().GetPlayers().GetColors() ) ) {
                    const auto found = _tallies.find( color );
                    const Tally tally = found == _tallies.end() ? Tally() : found->second;
                    const Kingdom & kingdom = world.GetKingdom( color );
                    text << Color::String( color ) << ": " << tally.turns << " turns, " << tally.battles << " battles fought, "
                         << tally.townsTaken << " towns taken, " << tally.heroesHired << " heroes hired, " << tally.buildingsBuilt
                         << " buildings built; holds " << kingdom.GetCastles().size() << " towns and " << kingdom.GetHeroes().size()
                         << " heroes, " << ( kingdom.isPlay() ? "in play" : "out of the game" ) << "\n";
                }
                return text.str();
            }

        private:
            struct Tally
            {
                uint32_t turns{ 0 };
                uint32_t battles{ 0 };
                uint32_t townsTaken{ 0 };
                uint32_t heroesHired{ 0 };
                uint32_t buildingsBuilt{ 0 };
            };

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

            std::map<int, Tally> _tallies;
            std::vector<Town> _towns;
            std::map<int, std::set<int>> _heroes;
        };

        struct Played
        {
            std::vector<uint8_t> record;
            std::string summary;
        };

        // Whether a kingdom still in play moves after this colour in a day of computers only.
        bool anyoneMovesAfter( const int color )
        {
            for ( const int other : Colors( Settings::Get().GetPlayers().GetColors() ) ) {
                if ( other > color && world.GetKingdom( other ).isPlay() ) {
                    return true;
                }
            }
            return false;
        }

        class LoopEndToEnd : public kit::ComputerGame
        {
        protected:
            LoopEndToEnd()
                : _savedVideoMode( Settings::Get().VideoMode() )
                , _savedGameType( Settings::Get().GameType() )
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                norvane::Display::instance().resize( 640, 480 );
                Settings & conf = Settings::Get();
                conf.SetVideoMode( { 640, 480 } );
                conf.SetHideInterface( false );
                conf.SetGameType( Settings::TYPE_STANDARD );
                // The palette's idle steps would present whole frames while the computer walks: nothing to look at
                // here, and under the sanitizers a third of the run.
                LocalEvent::Get().PauseCycling();
            }

            ~LoopEndToEnd() override
            {
                GameOver::Result::Get().SetCheck( nullptr );
                Interface::Basic::Get().GetIconsPanel().ResetIcons( Interface::ICON_ANY );
                LocalEvent::Get().ResumeCycling();
                Settings & conf = Settings::Get();
                conf.SetVideoMode( _savedVideoMode );
                conf.SetGameType( _savedGameType );
            }

            LoopEndToEnd( const LoopEndToEnd & ) = delete;
            LoopEndToEnd & operator=( const LoopEndToEnd & ) = delete;

            static bool newGame()
            {
                setPersonality( AI::WARRIOR );
                return startGame( kit::generateMap( mapSeed, mapSide, mapKingdoms ), runSeed );
            }

            // Game::StartGame until the last kingdom in play has moved on the day.
            static Played playByTheLoop( const uint32_t untilDay )
            {
                Played played;
                GameTally tally;
                norvane::GameMode checksAnswer = norvane::GAME_NONE;
                GameOver::Result::Get().SetCheck( [&tally, &checksAnswer, untilDay]() {
                    const int color = Settings::Get().GetPlayers().getCurrentColor();
                    if ( !isKingdomColor( color ) ) {
                        // After the calendar step (no current player, or none yet on the first day): only a loop that
                        // missed its end gets past the last day.
                        checksAnswer = world.CountDay() > untilDay ? norvane::GAME_MAIN_MENU : norvane::GAME_NONE;
                        return checksAnswer;
                    }
                    const Kingdom & kingdom = world.GetKingdom( color );
                    checkAfterTurn( kingdom, "the loop" );
                    tally.afterTurn( kingdom );
                    if ( HasFailure() ) {
                        checksAnswer = norvane::GAME_MAIN_MENU;
                    }
                    else if ( world.CountDay() == untilDay && !anyoneMovesAfter( color ) ) {
                        checksAnswer = norvane::GAME_QUIT;
                    }
                    return checksAnswer;
                } );
                EXPECT_EQ( Game::StartGame(), norvane::GAME_QUIT );
                EXPECT_EQ( checksAnswer, norvane::GAME_QUIT );
                GameOver::Result::Get().SetCheck( nullptr );
                EXPECT_EQ( world.CountDay(), untilDay );
                EXPECT_EQ( Settings::Get().GetPlayers().getCurrentColor(), -1 );
                played.record = kit::worldRecordBytes();
                played.summary = tally.summary();
                return played;
            }

            // The kit's day driver for the same days.
            static Played playByTheDayDriver()
            {
                Played played;
                GameTally tally;
                while ( world.CountDay() < lastDay && !HasFailure() ) {
                    kit::runComputerDay( [&tally]( const Kingdom & kingdom ) {
                        checkAfterTurn( kingdom, "the day driver" );
                        tally.afterTurn( kingdom );
                    } );
                }
                played.record = kit::worldRecordBytes();
                played.summary = tally.summary();
                return played;
            }

        private:
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            norvane::Size _savedVideoMode;
            int _savedGameType;
        };

        uint32_t digestOf( const std::vector<uint8_t> & bytes )
        {
            return norvane::calculateCRC32( bytes.data(), bytes.size() );
        }

        // The committed digest and summary; `mayRegenerate` marks the run whose result they are.
        void expectCommitted( const Played & played, const bool mayRegenerate )
        {
            const uint32_t digest = digestOf( played.record );
            if ( regenerating() ) {
                if ( mayRegenerate ) {
                    EXPECT_TRUE( kit::writeTextFile( digestPath, std::to_string( digest ) + "\n" ) );
                    EXPECT_TRUE( kit::writeTextFile( std::string( NORVANE_TEST_DATA_DIR ) + "/" + summaryName, played.summary ) );
                }
                return;
            }
            const std::vector<uint8_t> committed = kit::readFile( digestPath );
            EXPECT_EQ( std::string( committed.begin(), committed.end() ), std::to_string( digest ) + "\n" )
                << "the world on day " << lastDay << " is not the committed one";
            kit::expectGoldenText( played.summary, NORVANE_TEST_DATA_DIR, summaryName );
        }
    } // namespace

    // The game is played twice, each run in a test of its own, as a run takes long under the sanitizers: the first in
    // a fresh process, the second after a short game in the same process, so that nothing a finished game leaves
    // behind may steer the next one. Both must reach the committed world.
    TEST_F( LoopEndToEnd, FourComputersPlaySixtyDaysThroughTheLoopToTheCommittedWorld )
    {
        ASSERT_TRUE( newGame() );
        ASSERT_EQ( world.GetKingdoms().GetNotLossColors(), Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW );
        const Played played = playByTheLoop( lastDay );
        ASSERT_FALSE( HasFailure() );
        expectCommitted( played, true );
    }

    TEST_F( LoopEndToEnd, ASecondGameInTheSameProcessReachesTheSameWorld )
    {
        ASSERT_TRUE( newGame() );
        const Played before = playByTheLoop( shortGameLastDay );
        ASSERT_FALSE( HasFailure() );
        ASSERT_EQ( world.CountDay(), shortGameLastDay );

        ASSERT_TRUE( newGame() );
        const Played played = playByTheLoop( lastDay );
        ASSERT_FALSE( HasFailure() );
        expectCommitted( played, false );
    }

    // The program keeps nothing of what its loop asks of the screen (a long game must not grow with its redraws);
    // only a test program that keeps the requests sees them.
    TEST_F( LoopEndToEnd, TheLoopKeepsItsScreenRequestsOnlyWhenAskedTo )
    {
        const bool keptBefore = Interface::Basic::isKeepingRequests();
        for ( const bool keep : { true, false } ) {
            SCOPED_TRACE( keep ? "kept" : "not kept" );
            ASSERT_TRUE( newGame() );
            Interface::Basic & basic = Interface::Basic::Get();
            Interface::Basic::KeepRequests( keep );
            basic.clearRequests();
            size_t requests = 0;
            GameOver::Result::Get().SetCheck( [&basic, &requests]() {
                requests += basic.requests().size();
                basic.clearRequests();
                return world.CountDay() > 2 ? norvane::GAME_QUIT : norvane::GAME_NONE;
            } );
            EXPECT_EQ( Game::StartGame(), norvane::GAME_QUIT );
            GameOver::Result::Get().SetCheck( nullptr );
            Interface::Basic::KeepRequests( keptBefore );
            if ( keep ) {
                EXPECT_GT( requests, 0u );
            }
            else {
                EXPECT_EQ( requests, 0u );
            }
        }
    }

    // The day driver in a test of its own, as both take long under the sanitizers: the committed world is the loop's.
    TEST_F( LoopEndToEnd, TheDayDriverPlaysTheSameSixtyDaysToTheSameWorld )
    {
        ASSERT_TRUE( newGame() );
        const Played driven = playByTheDayDriver();
        ASSERT_FALSE( HasFailure() );
        expectCommitted( driven, false );
    }
} // namespace loop_end_to_end_test
