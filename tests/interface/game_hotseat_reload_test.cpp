// A hot-seat game saved and loaded in the middle of a person's turn goes on as the same
// game never reloaded. Game::StartGame runs the kit's 72 x 72 map of seed 7 with Blue and
// Green played by people at one screen and Red and Yellow by the computer. The people
// only end their turns (the hand-over message and every box answered with Enter, level-ups
// and other choices by the default answerer), so that the computer's heroes walk into them
// and their towns; battles of a person's side are fought by the battle opponent, unshown.
//
// The game is played twice in one test from the same seed: once never reloaded, once saved
// at the start of Blue's turn on a few days, as a person would save from the file menu,
// ended, loaded from the file and started again, so that the loop resumes Blue's turn. Both
// must reach the same world record.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <gtest/gtest.h>

#include "ai.h"
#include "battle_arena.h"
#include "color.h"
#include "dialog_game.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "game_over.h"
#include "game_startgame.h"
#include "interface_basic.h"
#include "kit_battle.h"
#include "kit_computer_game.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_mp2_generator.h"
#include "kit_screen.h"
#include "kit_turn_keyboard.h"
#include "kit_world.h"
#include "localevent.h"
#include "players.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

// Named, so that the other test files of a unity batch keep their own helpers.
namespace hotseat_reload_test {
    namespace {
        constexpr uint32_t mapSeed = 7;
        constexpr int32_t mapSide = 72;
        constexpr int mapKingdoms = 4;
        constexpr uint32_t runSeed = 33;
        constexpr uint32_t lastDay = 20;
        // Blue saves at the start of its turn on these days, and the game is loaded back.
        const std::vector<uint32_t> reloadDays{ 4, 9, 15 };
        constexpr int people = Color::BLUE | Color::GREEN;

        int currentColor()
        {
            return Settings::Get().GetPlayers().getCurrentColor();
        }

        // Battles fought with a person's side, and all of them.
        class BattleCount : public Battle::Arena::Observer
        {
        public:
            BattleCount() { Battle::Arena::SetObserver( this ); }
            ~BattleCount() override { Battle::Arena::SetObserver( nullptr ); }
            BattleCount( const BattleCount & ) = delete;
            BattleCount & operator=( const BattleCount & ) = delete;

            void battleEnded( const Battle::Arena & arena ) override
            {
                ++all;
                if ( ( ( arena.GetArmyColor1() | arena.GetArmyColor2() ) & people ) != 0 ) {
                    ++withPeople;
                }
            }

            uint32_t all{ 0 };
            uint32_t withPeople{ 0 };
        };

        // The world after a computer's turn: what a person did in between does not depend on how many keys the
        // turn's messages took.
        struct AfterTurn
        {
            uint32_t day;
            int color;
            uint32_t digest;
        };

        struct Played
        {
            std::vector<AfterTurn> turns;
            std::vector<uint8_t> record;
            uint32_t battles{ 0 };
            uint32_t battlesWithPeople{ 0 };
        };

        class HotSeatReload : public kit::ComputerGame
        {
        protected:
            HotSeatReload() : _savedVideoMode( Settings::Get().VideoMode() ), _savedGameType( Settings::Get().GameType() )
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                Game::HotKeysDefaults();
                norvane::Display::instance().resize( 640, 480 );
                Settings & conf = Settings::Get();
                conf.SetVideoMode( { 640, 480 } );
                conf.SetHideInterface( false );
                // Every read of the delay clock moves it on: nothing waits on the machine's speed.
                Game::setDelayClock( [this]() { return _now += 50; } );
                Game::AnimateDelaysInitialize();
                Dialog::SetAnswerer( std::make_unique<Dialog::Answerer>() );
                LocalEvent::Get().PauseCycling();
            }

            ~HotSeatReload() override
            {
                GameOver::Result::Get().SetCheck( nullptr );
                Dialog::SetAnswerer( nullptr );
                Interface::Basic::Get().GetIconsPanel().ResetIcons( Interface::ICON_ANY );
                LocalEvent::Get().ResumeCycling();
                Game::setDelayClock( {} );
                Settings & conf = Settings::Get();
                conf.SetVideoMode( _savedVideoMode );
                conf.SetGameType( _savedGameType );
            }

            HotSeatReload( const HotSeatReload & ) = delete;
            HotSeatReload & operator=( const HotSeatReload & ) = delete;

            // The game to the end of `lastDay`; reloaded on the reload days when `reload` is set.
            Played play( const bool reload )
            {
                Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
                setPersonality( AI::WARRIOR );
                EXPECT_TRUE( startGame( kit::generateMap( mapSeed, mapSide, mapKingdoms, 2 ), runSeed, people ) );

                const kit::TempDir dir;
                kit::makeDirs( Game::GetSaveDir() );
                const std::string path = dir.file( "hotseat.savh" );
                const kit::UnshownBattles unshown;
                const kit::TurnKeyboard keyboard;
                BattleCount battles;
                size_t reloads = 0;
                bool saved = false;
                norvane::GameMode checksAnswer = norvane::GAME_NONE;
                std::vector<AfterTurn> turns;
                GameOver::Result::Get().SetCheck( [&]() {
                    const int color = currentColor();
                    const uint32_t day = world.CountDay();
                    checksAnswer = norvane::GAME_NONE;
                    if ( color < 0 ) {
                        checksAnswer = day > lastDay ? norvane::GAME_MAIN_MENU : norvane::GAME_NONE;
                        return checksAnswer;
                    }
                    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() ) << "day " << day << ", colour " << color;
                    Interface::Basic::Get().clearRequests();
                    if ( ( color & people ) == 0 ) {
                        const std::vector<uint8_t> record = kit::worldRecordBytes();
                        turns.push_back( { day, color, norvane::calculateCRC32( record.data(), record.size() ) } );
                    }
                    if ( HasFailure() ) {
                        checksAnswer = norvane::GAME_MAIN_MENU;
                    }
                    else if ( reload && reloads < reloadDays.size() && day == reloadDays[reloads] && color == Color::BLUE ) {
                        // The turn has begun: Blue saves and leaves the game.
                        EXPECT_TRUE( Game::Save( path ) ) << "day " << day;
                        saved = true;
                        ++reloads;
                        checksAnswer = norvane::GAME_QUIT;
                    }
                    else if ( day == lastDay && color == Color::YELLOW ) {
                        checksAnswer = norvane::GAME_QUIT;
                    }
                    return checksAnswer;
                } );

                while ( true ) {
                    saved = false;
                    EXPECT_EQ( Game::StartGame(), norvane::GAME_QUIT );
                    if ( !saved || HasFailure() ) {
                        break;
                    }
                    // The record the file holds, against the one read back from it.
                    const std::vector<uint8_t> before = kit::worldRecordBytes();
                    const Rand::Generator generator = Rand::CurrentThreadRandomDevice();
                    const uint32_t counter = GameStatic::uniq;
                    EXPECT_EQ( Game::Load( path ), norvane::GAME_START_GAME );
                    EXPECT_EQ( GameStatic::uniq, counter ) << "the load moved the id counter on day " << world.CountDay();
                    EXPECT_TRUE( kit::worldRecordBytes() == before ) << "the world read back on day " << world.CountDay();
                    EXPECT_TRUE( Rand::CurrentThreadRandomDevice() == generator ) << "the load drew on day " << world.CountDay();
                    EXPECT_EQ( currentColor(), Color::BLUE );
                    if ( HasFailure() ) {
                        break;
                    }
                }
                GameOver::Result::Get().SetCheck( nullptr );
                EXPECT_EQ( checksAnswer, norvane::GAME_QUIT );
                EXPECT_EQ( world.CountDay(), lastDay );
                EXPECT_EQ( reloads, reload ? reloadDays.size() : 0u );
                Played played{ turns, kit::worldRecordBytes(), battles.all, battles.withPeople };
                return played;
            }

        private:
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            norvane::Size _savedVideoMode;
            int _savedGameType;
            uint64_t _now{ 0 };
        };
    } // namespace

    TEST_F( HotSeatReload, AGameSavedAndLoadedInAPersonsTurnEndsAsTheGameNeverReloaded )
    {
        const Played neverReloaded = play( false );
        ASSERT_FALSE( HasFailure() );
        world.Reset();
        AI::Get().Reset();
        const Played reloaded = play( true );
        ASSERT_FALSE( HasFailure() );
        // The first computer turn after which the two games differ, for the message.
        const size_t turns = std::min( neverReloaded.turns.size(), reloaded.turns.size() );
        for ( size_t i = 0; i < turns; ++i ) {
            const AfterTurn & a = neverReloaded.turns[i];
            const AfterTurn & b = reloaded.turns[i];
            if ( a.day != b.day || a.color != b.color || a.digest != b.digest ) {
                ADD_FAILURE() << "the reloaded game differs after the turn of colour " << b.color << " on day " << b.day;
                break;
            }
        }
        EXPECT_EQ( reloaded.turns.size(), neverReloaded.turns.size() );
        EXPECT_GT( neverReloaded.battlesWithPeople, 0u );
        EXPECT_EQ( reloaded.battles, neverReloaded.battles );
        EXPECT_EQ( reloaded.battlesWithPeople, neverReloaded.battlesWithPeople );
        EXPECT_EQ( norvane::calculateCRC32( reloaded.record.data(), reloaded.record.size() ),
                   norvane::calculateCRC32( neverReloaded.record.data(), neverReloaded.record.size() ) );
    }
} // namespace hotseat_reload_test
