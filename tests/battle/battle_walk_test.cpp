// A person's battle end to end, in a real window under SDL's dummy drivers: on the data
// set's map, read from its file, the Blue hero with Archers and Peasants attacks a
// monster stack through Battle::Loader, which opens the game's own battle screen. A
// script plays the person's turns through the screen's input loop (kit_battle_walk):
// the battle settings, a shot, a melee attack, a move, a wait and a skip, then the
// auto-battle button hands the rest to the computer. The battle must end with the
// screen closed, the display around the battle area and the cursor as before, the speed
// in the configuration file, and the same result as the recorded batches give to the
// same battle fought unshown.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "battle_command.h"
#include "battle_interface.h"
#include "battle_loader.h"
#include "color.h"
#include "cursor.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "image.h"
#include "kit_battle_walk.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_screen.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "players.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "troop.h"
#include "world.h"

namespace {
    constexpr int32_t walkDisplayWidth = 800;
    constexpr int32_t walkDisplayHeight = 600;
    // Colour 64 never occurs in a coded frame.
    constexpr uint8_t walkUntouchedColour = 64;
    constexpr int walkCursorTheme = Cursor::POINTER;
    constexpr uint32_t walkArchers = 6;
    constexpr uint32_t walkPeasants = 30;
    constexpr uint32_t walkMonsters = 60;
    constexpr uint32_t walkMapLoadSeed = 20261215;
    constexpr uint32_t walkMapSeed = 7177;

    // What a battle leaves that a replay must match.
    struct WalkOutcome
    {
        uint32_t army1{ 0 };
        uint32_t army2{ 0 };
        uint32_t exp1{ 0 };
        uint32_t exp2{ 0 };
        uint32_t killed{ 0 };
        std::vector<uint32_t> heroCounts;
        std::vector<uint32_t> monsterCounts;

        bool operator==( const WalkOutcome & other ) const
        {
            return army1 == other.army1 && army2 == other.army2 && exp1 == other.exp1 && exp2 == other.exp2 && killed == other.killed
                   && heroCounts == other.heroCounts && monsterCounts == other.monsterCounts;
        }
    };

    std::string describeOutcome( const WalkOutcome & outcome )
    {
        std::string text = "result " + std::to_string( outcome.army1 ) + "/" + std::to_string( outcome.army2 ) + ", experience "
                           + std::to_string( outcome.exp1 ) + "/" + std::to_string( outcome.exp2 ) + ", killed " + std::to_string( outcome.killed )
                           + ", hero";
        for ( const uint32_t count : outcome.heroCounts ) {
            text += " " + std::to_string( count );
        }
        text += ", monsters";
        for ( const uint32_t count : outcome.monsterCounts ) {
            text += " " + std::to_string( count );
        }
        return text;
    }

    std::vector<uint32_t> walkCounts( const Army & army )
    {
        std::vector<uint32_t> counts;
        for ( size_t slot = 0; slot < army.Size(); ++slot ) {
            counts.push_back( army.GetTroop( slot )->GetCount() );
        }
        return counts;
    }

    class BattleWalkTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            // The configuration folder exists, as after start-up.
            ASSERT_TRUE( kit::makeDirs( _roots.last() ) );

            norvane::Display & display = norvane::Display::instance();
            display.resize( walkDisplayWidth, walkDisplayHeight );
            display.fill( walkUntouchedColour );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Cursor::Get().SetThemes( walkCursorTheme, true );
            // Every reading of the delay clock moves it on a little: waits end after a fixed number of passes,
            // however fast the machine is.
            Game::setDelayClock( [this]() { return _clockMs += 7; } );
            Game::UpdateGameSpeed();

            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            _speed = conf.BattleSpeed();
            _autoResolve = conf.BattleAutoResolve();
            _softWait = conf.ExtBattleSoftWait();
            _deterministic = conf.ExtBattleDeterministicResult();
            conf.SetBattleSpeed( 4 );
            conf.setBattleAutoResolve( false );
            conf.ExtSetModes( Settings::BATTLE_SOFT_WAITING );
            conf.ExtSetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
        }

        void TearDown() override
        {
            Settings & conf = Settings::Get();
            conf.SetBattleSpeed( _speed );
            conf.setBattleAutoResolve( _autoResolve );
            _softWait ? conf.ExtSetModes( Settings::BATTLE_SOFT_WAITING ) : conf.ExtResetModes( Settings::BATTLE_SOFT_WAITING );
            _deterministic ? conf.ExtSetModes( Settings::BATTLE_DETERMINISTIC_RESULT ) : conf.ExtResetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
            conf.SetCurrentFileInfo( _savedInfo );
            Game::setDelayClock( {} );
            Game::UpdateGameSpeed();
            LocalEvent::Get().ResumeCycling();
        }

        // The data set's map as its file holds it, with Blue's hero leading the walk's army; the hero.
        Heroes & loadMap()
        {
            Settings & conf = Settings::Get();
            Maps::FileInfo info;
            info.width = kit::datasetMapSide;
            info.height = kit::datasetMapSide;
            conf.SetCurrentFileInfo( info );
            Players & players = conf.GetPlayers();
            players.Init( Color::BLUE | Color::GREEN );
            Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
            players.setCurrentColor( Color::BLUE );

            // The same map every time: its heroes as its free draws make them, and one seed for its battles.
            // The computer opponent draws its personality from the same generator when it is first
            // asked for, which the first load of a process would otherwise do halfway through, handing
            // Blue another hero than every later load.
            AI::Get();
            Rand::CurrentThreadRandomDevice().seed( walkMapLoadSeed );
            EXPECT_TRUE( world.LoadMapMP2( _roots.first() + "/maps/" + kit::datasetMapName ) );
            world.SetMapSeed( _mapSeed );
            Heroes * blueHero = nullptr;
            for ( Heroes * hero : world.GetAllHeroes() ) {
                if ( hero != nullptr && hero->GetColor() == Color::BLUE && hero->GetIndex() == kit::datasetBlueHero ) {
                    blueHero = hero;
                }
            }
            EXPECT_NE( blueHero, nullptr );
            Army & army = blueHero->GetArmy();
            army.Clean();
            army.JoinTroop( Monster( Monster::ARCHER ), walkArchers, true );
            army.JoinTroop( Monster( Monster::PEASANT ), walkPeasants, true );
            return *blueHero;
        }

        // The battle on the map's ghost tile against a stack of monsters; what it leaves.
        static WalkOutcome fight( Heroes & hero )
        {
            Army monsters;
            monsters.JoinTroop( Monster( Monster::PEASANT ), walkMonsters, true );
            const Battle::Result result = Battle::Loader( hero.GetArmy(), monsters, kit::datasetGhosts );
            WalkOutcome outcome{ result.army1, result.army2, result.exp1, result.exp2, result.killed, walkCounts( hero.GetArmy() ), walkCounts( monsters ) };
            return outcome;
        }

        // The battle fought unshown with the batches handed in, from a freshly loaded map.
        WalkOutcome replay( const std::deque<Battle::Actions> & batches )
        {
            Heroes & hero = loadMap();
            Settings::Get().setBattleAutoResolve( true );
            // The summary of a resolved battle gets no screen.
            Battle::Interface::SetMaker( []( Battle::Arena &, int32_t ) { return std::unique_ptr<Battle::Interface>(); } );
            kit::BatchReplayOpponent opponent( batches );
            const WalkOutcome outcome = fight( hero );
            Battle::Interface::SetMaker( {} );
            Settings::Get().setBattleAutoResolve( false );
            EXPECT_EQ( opponent.left(), 0u );
            EXPECT_EQ( opponent.overrun(), 0u );
            return outcome;
        }

        struct Shown
        {
            WalkOutcome outcome;
            std::deque<Battle::Actions> batches;
        };

        // The walk on the battle screen with the ordinary generator seeded as given, checking what a person sees
        // around it.
        Shown walk( const uint32_t ordinarySeed )
        {
            Heroes & hero = loadMap();
            Rand::CurrentThreadRandomDevice().seed( ordinarySeed );
            norvane::Display & display = norvane::Display::instance();
            display.fill( walkUntouchedColour );
            Cursor::Get().SetThemes( walkCursorTheme, true );

            kit::BattleWalk script;
            const WalkOutcome outcome = fight( hero );

            EXPECT_EQ( script.screensMade(), 1u );
            EXPECT_EQ( script.turnsForcedClosed(), 0u );
            std::vector<kit::BattleWalk::Step> expectedSteps{ kit::BattleWalk::Step::SETTINGS, kit::BattleWalk::Step::HERO_OPTIONS,
                                                              kit::BattleWalk::Step::SHOOT,
                                                              kit::BattleWalk::Step::ATTACK,   kit::BattleWalk::Step::MOVE,
                                                              kit::BattleWalk::Step::WAIT,     kit::BattleWalk::Step::SKIP };
            if ( _reachesAutoBattle ) {
                expectedSteps.push_back( kit::BattleWalk::Step::AUTO_BATTLE );
            }
            std::vector<kit::BattleWalk::Step> done = script.stepsDone();
            std::sort( done.begin(), done.end() );
            EXPECT_EQ( done, expectedSteps ) << script.humanTurns() << " turns";

            // The battle area was the only part of the display drawn on, and everything is back.
            const int32_t left = ( walkDisplayWidth - 640 ) / 2;
            const int32_t top = ( walkDisplayHeight - 480 ) / 2;
            int32_t touched = 0;
            for ( int32_t y = 0; y < display.height(); ++y ) {
                for ( int32_t x = 0; x < display.width(); ++x ) {
                    const bool inside = x >= left && x < left + 640 && y >= top && y < top + 480;
                    if ( !inside && display.image()[y * display.width() + x] != walkUntouchedColour ) {
                        ++touched;
                    }
                }
            }
            EXPECT_EQ( touched, 0 );
            EXPECT_EQ( Cursor::Get().Themes(), walkCursorTheme );
            return { outcome, script.replayBatches() };
        }

        // The seed of the map's battles.
        uint32_t _mapSeed{ walkMapSeed };
        // False where the steps by hand already win the battle.
        bool _reachesAutoBattle{ true };
        kit::IsolatedRoots _roots;
        kit::VideoSession _session;
        uint64_t _clockMs{ 0 };
        Maps::FileInfo _savedInfo;
        int _speed{ 4 };
        bool _autoResolve{ false };
        bool _softWait{ false };
        bool _deterministic{ false };
    };
} // namespace

// Battle seeds on which the replay once went its own way (its map load had handed Blue another
// hero, whose higher morale gave a unit a second move) or a patch stayed beside the battle area.
struct WalkSeedCase
{
    uint32_t mapSeed;
    bool reachesAutoBattle;
};

class BattleWalkSeedTest
    : public BattleWalkTest
    , public testing::WithParamInterface<WalkSeedCase>
{};

INSTANTIATE_TEST_SUITE_P( MapSeeds, BattleWalkSeedTest,
                          testing::Values( WalkSeedCase{ 2, true }, WalkSeedCase{ 3, false }, WalkSeedCase{ 4, true }, WalkSeedCase{ 5, true },
                                           WalkSeedCase{ walkMapSeed, true } ),
                          []( const testing::TestParamInfo<WalkSeedCase> & info ) { return "seed" + std::to_string( info.param.mapSeed ); } );

TEST_P( BattleWalkSeedTest, AShownBattlePlayedByHandEndsAsItsBatchesDoUnshownAndKeepsTheSpeedSet )
{
    _mapSeed = GetParam().mapSeed;
    _reachesAutoBattle = GetParam().reachesAutoBattle;
    const std::string configuration = _roots.last() + "/norvane.cfg";
    ASSERT_FALSE( std::filesystem::exists( configuration ) );

    const Shown shown = walk( 1 );
    EXPECT_NE( shown.outcome.army1 | shown.outcome.army2, 0u );

    // The settings window wrote the configuration once, with the speed the wheel set.
    EXPECT_EQ( Settings::Get().BattleSpeed(), 7 );
    const std::vector<uint8_t> bytes = kit::readFile( configuration );
    const std::string text( bytes.begin(), bytes.end() );
    EXPECT_NE( text.find( "battle speed = 7\n" ), std::string::npos ) << text;

    const WalkOutcome replayed = replay( shown.batches );
    EXPECT_TRUE( replayed == shown.outcome ) << "shown: " << describeOutcome( shown.outcome ) << "\nreplayed: " << describeOutcome( replayed );
}

TEST_F( BattleWalkTest, TheOrdinaryGeneratorDoesNotChangeTheShownBattle )
{
    const Shown first = walk( 11 );
    Settings::Get().SetBattleSpeed( 4 );
    const Shown second = walk( 29051 );
    EXPECT_TRUE( first.outcome == second.outcome ) << "first: " << describeOutcome( first.outcome ) << "\nsecond: " << describeOutcome( second.outcome );
}
