// The whole game headless with a person in it: Game::StartGame runs the kit's 72 x 72 map
// of seed 7 with Blue played through the adventure screen by a script and the three other
// kingdoms by the computer, for 8 days, at 640 x 480 and at 1024 x 768 in hidden mode. The
// script's input goes through the real event loop: clicks land on screen pixels computed
// from the layout as it stands when their poll comes, keys are the bound hotkeys. After
// each step the test checks what a person would see: the hero in focus, the route, the
// move points, the treasury and the redraw still pending.
//
// Every run must end in the same world record, whose digest is committed
// ("game_human_end_to_end_digest.txt"); with NORVANE_REGENERATE_LOOP_GAME set (not empty)
// the test writes it instead. Pictures of the screen at a few moments go to the gallery.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "battle_command.h"
#include "color.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_over.h"
#include "game_startgame.h"
#include "heroes.h"
#include "heroes_move.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "interface_icons.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_battle_screen.h"
#include "kit_box_answers.h"
#include "kit_computer_game.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_mp2_generator.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "route.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"
#include "world.h"

// Named, so that the other test files of a unity batch keep their own helpers.
namespace human_end_to_end_test {
    namespace {
        constexpr uint32_t mapSeed = 7;
        constexpr int32_t mapSide = 72;
        constexpr int mapKingdoms = 4;
        constexpr uint32_t runSeed = 33;
        constexpr uint32_t lastDay = 8;
        // A waiting step that outlasts this many polls has lost its way.
        constexpr int patience = 3000;

        constexpr const char * digestPath = NORVANE_TEST_DATA_DIR "/game_human_end_to_end_digest.txt";

        bool regenerating()
        {
            const char * value = std::getenv( "NORVANE_REGENERATE_LOOP_GAME" );
            return value != nullptr && value[0] != '\0';
        }

        void expectCommitted( const std::vector<uint8_t> & record, const bool mayRegenerate )
        {
            const uint32_t digest = norvane::calculateCRC32( record.data(), record.size() );
            if ( regenerating() ) {
                if ( mayRegenerate ) {
                    EXPECT_TRUE( kit::writeTextFile( digestPath, std::to_string( digest ) + "\n" ) );
                }
                return;
            }
            const std::vector<uint8_t> committed = kit::readFile( digestPath );
            EXPECT_EQ( std::string( committed.begin(), committed.end() ), std::to_string( digest ) + "\n" )
                << "the world on day " << lastDay << " is not the committed one";
        }

        struct ScreenMode
        {
            const char * name;
            int32_t width;
            int32_t height;
            bool hidden;
        };

        constexpr ScreenMode fixedSmall{ "640x480", 640, 480, false };
        constexpr ScreenMode hiddenLarge{ "1024x768_hidden", 1024, 768, true };

        Kingdom & blue()
        {
            return world.GetKingdom( Color::BLUE );
        }

        Interface::Basic & screen()
        {
            return Interface::Basic::Get();
        }

        bool bluesTurnOn( const uint32_t day )
        {
            return Settings::Get().GetPlayers().getCurrentColor() == Color::BLUE && world.CountDay() == day;
        }

        // The person keeps a chest's gold; every other question of the game dialogs is refused.
        class GoldKeeper : public Dialog::Answerer
        {
        public:
            explicit GoldKeeper( uint32_t & asked )
                : _asked( asked )
            {}

            bool SelectGoldOrExp( const std::string & /* header */, const std::string & /* text */, uint32_t /* gold */,
                                  uint32_t /* experience */, const Heroes & /* hero */ ) override
            {
                ++_asked;
                return true;
            }

        private:
            uint32_t & _asked;
        };

        class HumanEndToEnd : public kit::ComputerGame
        {
        protected:
            HumanEndToEnd()
                : _savedVideoMode( Settings::Get().VideoMode() )
                , _savedGameType( Settings::Get().GameType() )
                , _savedHeroSpeed( Settings::Get().HeroesMoveSpeed() )
            {
                EXPECT_TRUE( _video.isReady() );
                EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                Game::HotKeysDefaults();
                LocalEvent::GetClean();
                // The script plays the adventure screen, not battles: Blue's battle is shown on the kit's recording
                // screen, whose turns the computer plays as it plays a person's side in a battle nobody watches.
                _battleScreen.script.humanTurn = []( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
                    AI::GetBattleOpponent().BattleTurn( arena, unit, actions );
                };
                // Every read of the delay clock moves it on, so that each walk step and animation comes due within a
                // pass or two and the number of passes never depends on the machine.
                Game::setDelayClock( [this]() { return _now += 50; } );
                Game::AnimateDelaysInitialize();
                Settings & conf = Settings::Get();
                conf.SetGameType( Settings::TYPE_STANDARD );
                conf.SetHeroesMoveSpeed( 10 );
                Game::UpdateGameSpeed();
                LocalEvent::Get().PauseCycling();
            }

            ~HumanEndToEnd() override
            {
                GameOver::Result::Get().SetCheck( nullptr );
                HeroMovement::SetActionHandler( {} );
                Dialog::SetAnswerer( nullptr );
                screen().GetIconsPanel().ResetIcons( Interface::ICON_ANY );
                LocalEvent::Get().ResumeCycling();
                Game::setDelayClock( {} );
                Settings & conf = Settings::Get();
                conf.SetHideInterface( false );
                conf.SetVideoMode( _savedVideoMode );
                conf.SetGameType( _savedGameType );
                conf.SetHeroesMoveSpeed( _savedHeroSpeed );
                Game::UpdateGameSpeed();
            }

            HumanEndToEnd( const HumanEndToEnd & ) = delete;
            HumanEndToEnd & operator=( const HumanEndToEnd & ) = delete;

            void newGame( const ScreenMode & mode )
            {
                _mode = mode;
                norvane::Display::instance().resize( mode.width, mode.height );
                Settings & conf = Settings::Get();
                conf.SetVideoMode( { mode.width, mode.height } );
                conf.SetHideInterface( mode.hidden );
                conf.SetShowRadar( true );
                conf.SetShowIcons( true );
                conf.SetShowButtons( true );
                conf.SetShowStatus( true );
                setPersonality( AI::WARRIOR );
                ASSERT_TRUE( startGame( kit::generateMap( mapSeed, mapSide, mapKingdoms, 1 ), runSeed, Color::BLUE ) );
                ASSERT_EQ( blue().GetHeroes().size(), 2u );
                _first = blue().GetHeroes()[0];
                _second = blue().GetHeroes()[1];
                // Nothing the script may visit lies within a day's walk of Blue's heroes on this map: a chest and a
                // wandering monster are put on the road above them, in sight.
                const norvane::Point at = Maps::GetPoint( _first->GetIndex() );
                _chest = Maps::GetIndexFromAbsPoint( at.x + 3, at.y - 1 );
                _monster = Maps::GetIndexFromAbsPoint( at.x + 6, at.y - 1 );
                place( _chest, kit::objectTile( _chest, MP2::OBJ_TREASURE_CHEST, ICN::OBJNRSRC, 19 ) );
                place( _monster, kit::monsterTile( _monster, Monster::PEASANT ) );
                _chestGold = world.GetTiles( _chest ).QuantityGold();
                // The spell the script casts, and the points for it.
                _first->AppendSpellToBook( Spell( Spell::IDENTIFY_HERO ), true );
                _first->SetSpellPoints( 50 );
                _goldAsked = 0;
                Dialog::SetAnswerer( std::make_unique<GoldKeeper>( _goldAsked ) );
                // Boxes a visit shows are answered by keys while the hero stands at it: keep the gold.
                HeroMovement::SetActionHandler( [this]( Heroes & hero, const int32_t index, const bool isDestination ) {
                    if ( hero.GetColor() != Color::BLUE ) {
                        hero.Action( index, isDestination );
                        return;
                    }
                    kit::BoxAnswers answers( &_script );
                    answers.answer( { SDLK_RETURN } );
                    hero.Action( index, isDestination );
                } );
            }

            static void place( const int32_t index, const Maps::Tiles & object )
            {
                Maps::Tiles & tile = world.GetTiles( index );
                tile = object;
                tile.QuantityUpdate( true );
                tile.ClearFog( Color::BLUE );
                tile.setInitialPassability();
                for ( const int32_t around : Maps::getAroundIndexes( index ) ) {
                    world.GetTiles( around ).updatePassability();
                }
                tile.updatePassability();
            }

            // The game until the last kingdom has moved on the last day; the world's record.
            std::vector<uint8_t> play()
            {
                norvane::GameMode checksAnswer = norvane::GAME_NONE;
                GameOver::Result::Get().SetCheck( [&checksAnswer]() {
                    const int color = Settings::Get().GetPlayers().getCurrentColor();
                    if ( color < 0 ) {
                        checksAnswer = world.CountDay() > lastDay ? norvane::GAME_MAIN_MENU : norvane::GAME_NONE;
                        return checksAnswer;
                    }
                    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() )
                        << "day " << world.CountDay() << ", after the turn of colour " << color;
                    if ( HasFailure() ) {
                        checksAnswer = norvane::GAME_MAIN_MENU;
                    }
                    else if ( world.CountDay() == lastDay && color == Color::YELLOW ) {
                        checksAnswer = norvane::GAME_QUIT;
                    }
                    return checksAnswer;
                } );
                EXPECT_EQ( Game::StartGame(), norvane::GAME_QUIT );
                EXPECT_EQ( checksAnswer, norvane::GAME_QUIT );
                GameOver::Result::Get().SetCheck( nullptr );
                EXPECT_EQ( world.CountDay(), lastDay );
                EXPECT_TRUE( _script.finished() ) << _script.stepsLeft() << " steps not played";
                return kit::worldRecordBytes();
            }

            // Waits for the poll where `done` holds; a wait that never ends fails the test and quits the game.
            void waitFor( const std::string & what, std::function<bool()> done )
            {
                auto polls = std::make_shared<int>( 0 );
                _script.waitUntil( [done = std::move( done ), polls, what]() {
                    if ( done() ) {
                        return true;
                    }
                    if ( ++*polls > patience ) {
                        ADD_FAILURE() << "still waiting for " << what;
                        return true;
                    }
                    return false;
                } );
            }

            // A step of its own that checks what the previous steps left.
            void check( std::function<void()> checks )
            {
                _script.add( [checks = std::move( checks )]() {
                    checks();
                    return std::vector<SDL_Event>();
                } );
            }

            void step( const std::string & name )
            {
                ASSERT_TRUE( _script.play( name ) ) << name;
            }

            void shoot( const std::string & name )
            {
                check( [this, name]() {
                    std::filesystem::create_directories( NORVANE_GALLERY_DIR );
                    EXPECT_TRUE( norvane::Save( norvane::Display::instance(),
                                                std::string( NORVANE_GALLERY_DIR ) + "/human_" + _mode.name + "_" + name + ".png" ) );
                } );
            }

            // The turn ends by the button or the key; the question that comes while a hero may still move is answered yes.
            void endTurn( const bool byButton )
            {
                step( byButton ? "click the end-turn button" : "press end turn" );
                _script.add( []() {
                    return blue().HeroesMayStillMove() ? kit::hotKeyPress( Game::EVENT_DEFAULT_READY ) : std::vector<SDL_Event>();
                } );
            }

            void clickTile( const int32_t * tile )
            {
                _script.add( [tile]() { return kit::leftClickAt( kit::adventureTilePoint( *tile ) ); } );
            }

            // The hero's icon in row `row` of the icons panel.
            void clickHeroIcon( const int32_t row )
            {
                _script.add( [row]() {
                    const norvane::Rect & area = screen().GetIconsPanel().GetArea();
                    return kit::leftClickAt( { area.x + 28, area.y + row * 32 + 16 } );
                } );
            }

            // The first spell of the book's left page, the book's two pages centred on the screen.
            void clickFirstSpell()
            {
                _script.add( []() {
                    const norvane::Display & display = norvane::Display::instance();
                    const norvane::Point corner{ ( display.width() - 440 ) / 2, ( display.height() - 270 ) / 2 };
                    return kit::leftClickAt( { corner.x + 84, corner.y + 70 } );
                } );
            }

            void waitForTheWalk( Heroes * const * hero )
            {
                waitFor( "the walk's end", [hero]() { return !( *hero )->isMoveEnabled(); } );
            }

            // What a person sees after every step: everything drawn, the hero in focus.
            void expectSettled( Heroes * const * focus, const std::string & where )
            {
                check( [focus, where]() {
                    EXPECT_EQ( screen().GetFocusHeroes(), *focus ) << where;
                    EXPECT_EQ( screen().GetRedrawMask(), 0 ) << where;
                } );
            }

            void scriptTheDays()
            {
                waitFor( "blue's first turn", []() { return bluesTurnOn( 1 ) && screen().GetFocusHeroes() != nullptr; } );
                check( [this]() {
                    _gold = blue().GetFunds().gold;
                } );
                expectSettled( &_first, "at the turn's start" );
                shoot( "turn_start" );

                // The second hero by its icon; it digs where nothing lies and goes to sleep.
                clickHeroIcon( 1 );
                expectSettled( &_second, "the second hero's icon" );
                step( "press dig artifact" );
                step( "answer YES" );
                check( [this]() { EXPECT_EQ( _second->GetMovePoints(), 0u ); } );
                expectSettled( &_second, "the dig" );
                step( "press sleep hero" );
                check( [this]() { EXPECT_TRUE( _second->Modes( Heroes::SLEEPING ) ); } );
                expectSettled( &_second, "the sleep" );

                // The next hero skips the sleeper.
                step( "press next hero" );
                expectSettled( &_first, "the next hero" );

                // One step by the arrow key up: the first press shows the step, the second takes it.
                check( [this]() {
                    _index = _first->GetIndex();
                    _points = _first->GetMovePoints();
                } );
                step( "press move top" );
                check( [this]() {
                    EXPECT_EQ( _first->GetPath().GetDestinationIndex(), _index - mapSide );
                    EXPECT_EQ( _first->GetIndex(), _index );
                } );
                step( "press move top" );
                waitForTheWalk( &_first );
                check( [this]() {
                    EXPECT_EQ( _first->GetIndex(), _index - mapSide );
                    EXPECT_LT( _first->GetMovePoints(), _points );
                } );
                expectSettled( &_first, "the arrow key" );

                // A click plans the route to the chest, a second walks it; the chest's gold is kept.
                clickTile( &_chest );
                check( [this]() {
                    EXPECT_TRUE( _first->GetPath().isValid() );
                    EXPECT_EQ( _first->GetPath().GetDestinationIndex(), _chest );
                    EXPECT_TRUE( _first->GetPath().isShow() );
                    EXPECT_FALSE( _first->isMoveEnabled() );
                } );
                expectSettled( &_first, "the planned route" );
                shoot( "route_to_chest" );
                clickTile( &_chest );
                waitForTheWalk( &_first );
                check( [this]() {
                    EXPECT_NE( world.GetTiles( _chest ).GetObject(), MP2::OBJ_TREASURE_CHEST );
                    EXPECT_EQ( _goldAsked, 1u );
                    EXPECT_EQ( blue().GetFunds().gold, _gold + static_cast<int32_t>( _chestGold ) );
                    EXPECT_FALSE( _first->GetPath().isValid() );
                } );
                expectSettled( &_first, "the chest" );
                shoot( "after_chest" );

                // The peasants further down the road: the battle is fought by the computer for Blue, the road is free again.
                clickTile( &_monster );
                check( [this]() { EXPECT_EQ( _first->GetPath().GetDestinationIndex(), _monster ); } );
                clickTile( &_monster );
                waitForTheWalk( &_first );
                check( [this]() {
                    EXPECT_NE( world.GetTiles( _monster ).GetObject(), MP2::OBJ_MONSTER );
                    EXPECT_EQ( _first->GetColor(), Color::BLUE );
                    EXPECT_EQ( blue().GetHeroes().size(), 2u );
                    EXPECT_EQ( blue().GetFunds().gold, _gold + static_cast<int32_t>( _chestGold ) );
                } );
                expectSettled( &_first, "the battle" );
                shoot( "after_battle" );

                // An adventure spell from the book.
                check( [this]() { _points = _first->GetSpellPoints(); } );
                step( "press cast spell" );
                clickFirstSpell();
                step( "answer YES" );
                check( [this]() {
                    EXPECT_TRUE( blue().Modes( Kingdom::IDENTIFYHERO ) );
                    EXPECT_LT( _first->GetSpellPoints(), _points );
                } );
                expectSettled( &_first, "the spell" );

                endTurn( true );
                for ( uint32_t day = 2; day <= lastDay; ++day ) {
                    waitFor( "blue's turn", [day]() { return bluesTurnOn( day ) && screen().GetFocusHeroes() != nullptr; } );
                    if ( day == 8 ) {
                        // The new week's message comes first.
                        step( "answer YES" );
                    }
                    // The sleeper keeps out of the focus; the walker has a new day's points.
                    expectSettled( &_first, "the turn's start" );
                    check( [this]() {
                        EXPECT_TRUE( _second->Modes( Heroes::SLEEPING ) );
                        EXPECT_EQ( _first->GetMovePoints(), _first->GetMaxMovePoints() );
                    } );
                    shoot( "day" + std::to_string( day ) );
                    endTurn( day % 2 == 1 );
                }
            }

            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            kit::RecordingScreenInstaller _battleScreen;
            kit::AdventureScript _script;
            int32_t _gold{ 0 };
            int32_t _chest{ -1 };
            uint32_t _chestGold{ 0 };
            uint32_t _goldAsked{ 0 };
            int32_t _monster{ -1 };
            int32_t _index{ -1 };
            uint32_t _points{ 0 };
            uint64_t _now{ 1000 };
            ScreenMode _mode{ fixedSmall };
            Heroes * _first{ nullptr };
            Heroes * _second{ nullptr };

        private:
            norvane::Size _savedVideoMode;
            int _savedGameType;
            int _savedHeroSpeed;
        };
    } // namespace

    // Each resolution in a test of its own, and both again after each other in one process, so that nothing a
    // finished game leaves behind may steer the next one: every run reaches the committed world.
    TEST_F( HumanEndToEnd, BlueScriptedAt640x480ReachesTheCommittedWorld )
    {
        newGame( fixedSmall );
        scriptTheDays();
        expectCommitted( play(), true );
    }

    TEST_F( HumanEndToEnd, BlueScriptedAt1024x768InHiddenModeReachesTheSameWorld )
    {
        newGame( hiddenLarge );
        scriptTheDays();
        expectCommitted( play(), false );
    }

    TEST_F( HumanEndToEnd, BothRunsAgainInOneProcessReachTheSameWorld )
    {
        for ( const ScreenMode & mode : { hiddenLarge, fixedSmall } ) {
            newGame( mode );
            scriptTheDays();
            expectCommitted( play(), false );
            ASSERT_FALSE( HasFailure() ) << mode.name;
        }
    }
} // namespace human_end_to_end_test
