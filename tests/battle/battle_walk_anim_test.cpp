// Whole battles on the animated battle screen, in a real window under SDL's dummy
// drivers, each opened by Battle::Loader on the data set's map and closed by its summary:
// a person's battle with shots, melee, a flight, a walk, a wait, a skip and the
// commander's damage spell, Teleport and Mirror Image; a siege of the Green town, whose
// catapult, towers and drawbridge animate; and an automatic battle fought again on the
// screen from the summary's restart button. Whatever the screen animates, the battle must
// end as its recorded batches end it without a screen. The animation delays run on a
// clock that moves each time it is read, so no wait depends on the machine's speed.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "ai.h"
#include "army.h"
#include "battle_command.h"
#include "battle_interface.h"
#include "battle_loader.h"
#include "castle.h"
#include "color.h"
#include "color_cycling.h"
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
#include "m82.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "players.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "troop.h"
#include "world.h"

namespace {
    using Step = kit::BattleWalk::Step;

    constexpr int32_t animWalkDisplayWidth = 800;
    constexpr int32_t animWalkDisplayHeight = 600;
    // Colour 64 never occurs in a coded frame.
    constexpr uint8_t animWalkUntouched = 64;
    constexpr int animWalkCursor = Cursor::POINTER;
    constexpr uint32_t animWalkMapLoadSeed = 20261215;
    constexpr uint32_t animWalkMapSeed = 7177;

    // Frames presented since the fixture began.
    size_t animWalkFrames = 0;

    void animWalkCountFrame()
    {
        ++animWalkFrames;
    }

    // What a battle leaves that a replay must match.
    struct AnimWalkOutcome
    {
        uint32_t army1{ 0 };
        uint32_t army2{ 0 };
        uint32_t exp1{ 0 };
        uint32_t exp2{ 0 };
        uint32_t killed{ 0 };
        std::vector<uint32_t> attackerCounts;
        std::vector<uint32_t> defenderCounts;
        uint32_t heroExperience{ 0 };

        bool operator==( const AnimWalkOutcome & other ) const
        {
            return army1 == other.army1 && army2 == other.army2 && exp1 == other.exp1 && exp2 == other.exp2 && killed == other.killed
                   && attackerCounts == other.attackerCounts && defenderCounts == other.defenderCounts && heroExperience == other.heroExperience;
        }
    };

    std::string describe( const std::vector<uint32_t> & counts )
    {
        std::string text;
        for ( const uint32_t count : counts ) {
            text += " " + std::to_string( count );
        }
        return text;
    }

    std::string describe( const AnimWalkOutcome & outcome )
    {
        return "result " + std::to_string( outcome.army1 ) + "/" + std::to_string( outcome.army2 ) + ", experience " + std::to_string( outcome.exp1 ) + "/"
               + std::to_string( outcome.exp2 ) + " (hero " + std::to_string( outcome.heroExperience ) + "), killed " + std::to_string( outcome.killed )
               + ", attacker" + describe( outcome.attackerCounts ) + ", defender" + describe( outcome.defenderCounts );
    }

    std::vector<uint32_t> countsOf( const Army & army )
    {
        std::vector<uint32_t> counts;
        for ( size_t slot = 0; slot < army.Size(); ++slot ) {
            counts.push_back( army.GetTroop( slot )->GetCount() );
        }
        return counts;
    }

    struct TroopCount
    {
        int monster;
        uint32_t count;
    };

    // Who fights: the Blue hero's army and spells, and the other side: the monsters, or with `siege` the Green town
    // garrisoned by them.
    struct BattleSetup
    {
        std::vector<TroopCount> hero;
        std::vector<int> spells;
        std::vector<TroopCount> monsters;
        bool siege{ false };
    };

    class BattleWalkAnimated : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            ASSERT_TRUE( kit::makeDirs( _roots.last() ) );

            norvane::Display & display = norvane::Display::instance();
            display.resize( animWalkDisplayWidth, animWalkDisplayHeight );
            display.fill( animWalkUntouched );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            norvane::pauseColorCycling();
            Cursor::Get().SetThemes( animWalkCursor, true );
            Game::setDelayClock( [this]() { return _clockMs += 7; } );
            Game::UpdateGameSpeed();

            animWalkFrames = 0;
            display.subscribe( nullptr, animWalkCountFrame );
            AGG::SetAudioRequestListener( [this]( const AGG::AudioRequest & request ) {
                if ( !request.music ) {
                    _sounds.push_back( request.id );
                }
            } );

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
            AGG::SetAudioRequestListener( nullptr );
            norvane::Display::instance().subscribe( nullptr, nullptr );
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

        // The data set's map as its file holds it, the Blue hero leading the set-up's army with its spells.
        Heroes & loadMap( const BattleSetup & setup )
        {
            Settings & conf = Settings::Get();
            Maps::FileInfo info;
            info.width = kit::datasetMapSide;
            info.height = kit::datasetMapSide;
            conf.SetCurrentFileInfo( info );
            Players & players = conf.GetPlayers();
            players.Init( Color::BLUE | Color::GREEN );
            Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
            // Green's town defends itself.
            Players::Get( Color::GREEN )->SetControl( CONTROL_AI );
            players.setCurrentColor( Color::BLUE );

            // The computer opponent draws its personality when first asked for: ask before the seeded load, so that
            // every load hands Blue the same hero.
            AI::Get();
            Rand::CurrentThreadRandomDevice().seed( animWalkMapLoadSeed );
            EXPECT_TRUE( world.LoadMapMP2( _roots.first() + "/maps/" + kit::datasetMapName ) );
            world.SetMapSeed( animWalkMapSeed );
            Heroes * blueHero = nullptr;
            for ( Heroes * hero : world.GetAllHeroes() ) {
                if ( hero != nullptr && hero->GetColor() == Color::BLUE && hero->GetIndex() == kit::datasetBlueHero ) {
                    blueHero = hero;
                }
            }
            EXPECT_NE( blueHero, nullptr );
            Army & army = blueHero->GetArmy();
            army.Clean();
            for ( const TroopCount & troop : setup.hero ) {
                army.JoinTroop( Monster( troop.monster ), troop.count, true );
            }
            if ( !setup.spells.empty() ) {
                blueHero->SpellBookActivate();
                for ( const int spell : setup.spells ) {
                    blueHero->AppendSpellToBook( Spell( spell ), true );
                }
                blueHero->SetSpellPoints( 200 );
            }
            // The load draws the adventure map's lists; the battle starts from a display of one colour.
            norvane::Display::instance().fill( animWalkUntouched );
            return *blueHero;
        }

        // The battle through the loader; what it leaves.
        static AnimWalkOutcome fight( Heroes & hero, const BattleSetup & setup )
        {
            Army monsters;
            Army * defender = &monsters;
            int32_t tile = kit::datasetGhosts;
            if ( setup.siege ) {
                Castle * town = world.getCastleEntrance( Maps::GetPoint( kit::datasetGreenTown ) );
                EXPECT_NE( town, nullptr );
                EXPECT_TRUE( town != nullptr && town->isCastle() );
                if ( town != nullptr ) {
                    defender = &town->GetArmy();
                    defender->Clean();
                    for ( const TroopCount & troop : setup.monsters ) {
                        defender->JoinTroop( Monster( troop.monster ), troop.count, true );
                    }
                }
                tile = kit::datasetGreenTown;
            }
            else {
                for ( const TroopCount & troop : setup.monsters ) {
                    monsters.JoinTroop( Monster( troop.monster ), troop.count, true );
                }
            }
            const Battle::Result result = Battle::Loader( hero.GetArmy(), *defender, tile );
            return { result.army1,        result.army2, result.exp1, result.exp2, result.killed, countsOf( hero.GetArmy() ), countsOf( *defender ),
                     hero.GetExperience() };
        }

        // The battle fought unshown with the batches handed in, from a freshly loaded map.
        AnimWalkOutcome replay( const BattleSetup & setup, const std::deque<Battle::Actions> & batches )
        {
            Heroes & hero = loadMap( setup );
            Settings::Get().setBattleAutoResolve( true );
            // The summary of a resolved battle gets no screen.
            Battle::Interface::SetMaker( []( Battle::Arena &, int32_t ) { return std::unique_ptr<Battle::Interface>(); } );
            kit::BatchReplayOpponent opponent( batches );
            const AnimWalkOutcome outcome = fight( hero, setup );
            Battle::Interface::SetMaker( {} );
            Settings::Get().setBattleAutoResolve( false );
            EXPECT_EQ( opponent.left(), 0u );
            EXPECT_EQ( opponent.overrun(), 0u );
            return outcome;
        }

        // The battle area was the only part of the display drawn on, and the cursor is as it was.
        static void expectDisplayPutBack( const norvane::Image & display )
        {
            const int32_t left = ( animWalkDisplayWidth - 640 ) / 2;
            const int32_t top = ( animWalkDisplayHeight - 480 ) / 2;
            int32_t touched = 0;
            norvane::Rect bounds{ display.width(), display.height(), 0, 0 };
            for ( int32_t y = 0; y < display.height(); ++y ) {
                for ( int32_t x = 0; x < display.width(); ++x ) {
                    const bool inside = x >= left && x < left + 640 && y >= top && y < top + 480;
                    if ( !inside && display.image()[y * display.width() + x] != animWalkUntouched ) {
                        ++touched;
                        bounds.x = std::min( bounds.x, x );
                        bounds.y = std::min( bounds.y, y );
                        bounds.width = std::max( bounds.width, x + 1 );
                        bounds.height = std::max( bounds.height, y + 1 );
                    }
                }
            }
            EXPECT_EQ( touched, 0 ) << "from " << bounds.x << ", " << bounds.y << " to " << bounds.width << ", " << bounds.height;
            EXPECT_EQ( Cursor::Get().Themes(), animWalkCursor );
        }

        size_t heard( const int m82 ) const
        {
            return static_cast<size_t>( std::count( _sounds.begin(), _sounds.end(), m82 ) );
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _session;
        uint64_t _clockMs{ 0 };
        std::vector<int> _sounds;
        Maps::FileInfo _savedInfo;
        int _speed{ 4 };
        bool _autoResolve{ false };
        bool _softWait{ false };
        bool _deterministic{ false };
    };

    bool logHas( const std::vector<std::string> & log, const std::string & part )
    {
        return std::any_of( log.begin(), log.end(), [&part]( const std::string & line ) { return line.find( part ) != std::string::npos; } );
    }

    std::string describe( const std::vector<std::string> & log )
    {
        std::string text;
        for ( const std::string & line : log ) {
            text += line + "\n";
        }
        return text;
    }
} // namespace

TEST_F( BattleWalkAnimated, AHeroWithSpellsFightsByHandAndEndsAsTheSameBatchesEndItUnshown )
{
    const BattleSetup setup{ { { Monster::ARCHER, 6 }, { Monster::GRIFFIN, 3 }, { Monster::PEASANT, 20 } },
                           { Spell::LIGHTNING_BOLT, Spell::TELEPORT, Spell::MIRROR_IMAGE },
                           { { Monster::PEASANT, 40 }, { Monster::GOBLIN, 12 }, { Monster::ORC, 6 } },
                           false };
    const std::vector<Step> steps{ Step::SHOOT, Step::ATTACK,      Step::FLY,           Step::MOVE,
                                   Step::WAIT,  Step::SKIP,        Step::CAST_DAMAGE,   Step::CAST_TELEPORT,
                                   Step::CAST_MIRROR_IMAGE };

    Heroes & hero = loadMap( setup );
    Rand::CurrentThreadRandomDevice().seed( 1 );
    kit::BattleWalk script( steps, Spell::LIGHTNING_BOLT );
    const AnimWalkOutcome shown = fight( hero, setup );

    EXPECT_EQ( script.screensMade(), 1u );
    EXPECT_EQ( script.turnsForcedClosed(), 0u );
    std::vector<Step> done = script.stepsDone();
    done.erase( std::remove( done.begin(), done.end(), Step::AUTO_BATTLE ), done.end() );
    std::vector<Step> expected = steps;
    std::sort( done.begin(), done.end() );
    std::sort( expected.begin(), expected.end() );
    EXPECT_EQ( done, expected ) << script.humanTurns() << " turns";

    // Someone won, the hero's side earned experience, and the summary was shown once, without the restart offer.
    EXPECT_NE( shown.army1 | shown.army2, 0u );
    EXPECT_GT( shown.exp1, 0u );
    ASSERT_EQ( script.summaries().size(), 1u );
    const kit::BattleWalk::Summary & summary = script.summaries().front();
    EXPECT_FALSE( summary.restartOffered );
    EXPECT_FALSE( summary.answeredRestart );
    EXPECT_EQ( summary.army1, shown.army1 );
    EXPECT_EQ( summary.exp1, shown.exp1 );

    // The log told every kind of action the script took.
    const std::string heroName = hero.GetName();
    for ( const std::string & line : { heroName + " casts " + Spell( Spell::LIGHTNING_BOLT ).GetName(), heroName + " casts " + Spell( Spell::TELEPORT ).GetName(),
                                       heroName + " casts " + Spell( Spell::MIRROR_IMAGE ).GetName(), std::string( "The mirror image is created." ),
                                       std::string( " damage." ), std::string( "wait their turn." ), std::string( "skip their turn." ) } ) {
        EXPECT_TRUE( logHas( summary.log, line ) ) << line << " not in\n" << describe( summary.log );
    }

    // The actions were animated: many frames for every turn of the person's, and each spell with its sounds.
    EXPECT_GT( animWalkFrames, 10 * script.humanTurns() );
    for ( const int sound : { M82::LIGHTBLT, M82::TELPTOUT, M82::TELPTIN, M82::MIRRORIM } ) {
        EXPECT_EQ( heard( sound ), 1u ) << sound;
    }
    expectDisplayPutBack( norvane::Display::instance() );

    const AnimWalkOutcome replayed = replay( setup, script.replayBatches() );
    EXPECT_TRUE( replayed == shown ) << "shown: " << describe( shown ) << "\nreplayed: " << describe( replayed );
}

TEST_F( BattleWalkAnimated, ASiegeAnimatesItsMachinesAndEndsAsTheSameBatchesEndItUnshown )
{
    const BattleSetup setup{ { { Monster::ARCHER, 8 }, { Monster::PEASANT, 40 } }, {}, { { Monster::PEASANT, 50 }, { Monster::GOBLIN, 15 } }, true };

    Heroes & hero = loadMap( setup );
    Rand::CurrentThreadRandomDevice().seed( 1 );
    kit::BattleWalk script( { Step::SHOOT, Step::SKIP } );
    const AnimWalkOutcome shown = fight( hero, setup );

    EXPECT_EQ( script.screensMade(), 1u );
    EXPECT_EQ( script.turnsForcedClosed(), 0u );
    EXPECT_NE( shown.army1 | shown.army2, 0u );
    ASSERT_EQ( script.summaries().size(), 1u );
    EXPECT_FALSE( script.summaries().front().restartOffered );

    // The catapult swung and struck, the keep shot, the drawbridge moved.
    EXPECT_GT( heard( M82::CATSND00 ), 0u );
    EXPECT_EQ( heard( M82::CATSND00 ), heard( M82::CATSND02 ) );
    EXPECT_GT( heard( M82::KEEPSHOT ), 0u );
    EXPECT_GT( heard( M82::DRAWBRG ), 0u );
    expectDisplayPutBack( norvane::Display::instance() );

    const AnimWalkOutcome replayed = replay( setup, script.replayBatches() );
    EXPECT_TRUE( replayed == shown ) << "shown: " << describe( shown ) << "\nreplayed: " << describe( replayed );
}

TEST_F( BattleWalkAnimated, AnAutomaticBattleRestartedFromItsSummaryIsFoughtAgainOnTheScreenToTheSameEnd )
{
    const BattleSetup setup{ { { Monster::ARCHER, 6 }, { Monster::PEASANT, 20 } }, {}, { { Monster::PEASANT, 30 }, { Monster::GOBLIN, 8 } }, false };

    Heroes & hero = loadMap( setup );
    Settings::Get().setBattleAutoResolve( true );
    Rand::CurrentThreadRandomDevice().seed( 1 );
    // The fight on the screen is handed to the computer in its first turn, as the resolved one was.
    const std::vector<Step> nothingByHand;
    kit::BattleWalk script( nothingByHand );
    script.answerSummaries( { kit::BattleWalk::SummaryAnswer::RESTART, kit::BattleWalk::SummaryAnswer::OK } );
    const AnimWalkOutcome outcome = fight( hero, setup );

    // One screen for the first summary, one for the battle shown and its summary.
    EXPECT_EQ( script.screensMade(), 2u );
    ASSERT_EQ( script.summaries().size(), 2u );
    const kit::BattleWalk::Summary & resolved = script.summaries()[0];
    const kit::BattleWalk::Summary & shown = script.summaries()[1];
    EXPECT_TRUE( resolved.restartOffered );
    EXPECT_TRUE( resolved.answeredRestart );
    EXPECT_FALSE( shown.restartOffered );
    EXPECT_FALSE( shown.answeredRestart );
    // The resolved battle's summary, with a screen of its own, left nothing behind before the battle was shown.
    expectDisplayPutBack( resolved.displayAfter );
    EXPECT_GT( script.humanTurns(), 0u );
    EXPECT_EQ( script.turnsForcedClosed(), 0u );

    EXPECT_EQ( shown.army1, resolved.army1 );
    EXPECT_EQ( shown.army2, resolved.army2 );
    EXPECT_EQ( shown.exp1, resolved.exp1 );
    EXPECT_EQ( shown.exp2, resolved.exp2 );
    EXPECT_EQ( shown.killed, resolved.killed );
    EXPECT_EQ( shown.digest, resolved.digest );
    EXPECT_EQ( outcome.army1, shown.army1 );
    EXPECT_NE( outcome.army1 | outcome.army2, 0u );
    expectDisplayPutBack( norvane::Display::instance() );
}
