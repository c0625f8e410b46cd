// A person's battle turn on the real battle screen: the battle runs, the screen's input
// loop reads scripted events under SDL's dummy drivers, and each test checks the exact
// commands the turn handed to the rules. The computer's units only skip, so the board
// stays as the test set it. The battles run outside a game unless a test says otherwise,
// so every script can end by closing the window, which there hands the side to the
// computer; afterwards the display and the cursor must be as before.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_dialogs.h"
#include "battle_scene.h"
#include "battle_status.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "kit_battle.h"
#include "kit_battle_dialog_sheets.h"
#include "kit_battle_turn.h"
#include "kit_commanded_battle.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_frm.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "localevent.h"
#include "maps.h"
#include "monster.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "world.h"

namespace {
    using Script = std::vector<std::vector<SDL_Event>>;
    using Commands = std::vector<std::string>;

    constexpr int32_t turnDisplayWidth = 800;
    constexpr int32_t turnDisplayHeight = 600;
    // Never part of a coded frame: what keeps it was never drawn over.
    constexpr uint8_t turnUntouchedColour = 64;
    // The theme before the battle; the battle itself never sets it over the field.
    constexpr int turnCursorBefore = 0x1000;

    // The default keys of the battle's hotkeys.
    constexpr int32_t keyCast = 'c';
    constexpr int32_t keyRetreat = 'r';
    constexpr int32_t keySurrender = 's';
    constexpr int32_t keyAuto = 'a';
    constexpr int32_t keyOptions = 'o';
    constexpr int32_t keyHardSkip = 'h';
    constexpr int32_t keySoftSkip = SDLK_SPACE;

    // Where the windows opened from the turn stand on the 800 x 600 display with the kit's pictures.
    constexpr norvane::Point turnHeroTopLeft{ ( turnDisplayWidth - kit::heroOptionsWidth - 15 ) / 2,
                                              ( turnDisplayHeight - kit::heroOptionsHeight - 15 ) / 2 };
    constexpr norvane::Point turnSettingsTopLeft{ ( turnDisplayWidth - kit::settingsPictureWidth ) / 2,
                                                  ( turnDisplayHeight - kit::settingsPictureHeight ) / 2 };
    // "SURDRBKG.ICN" of the data set is 176 x 176.
    constexpr norvane::Point turnSurrenderTopLeft{ ( turnDisplayWidth - 176 + 16 ) / 2, ( turnDisplayHeight - 176 + 16 ) / 2 };

    // 0 cast, 1 retreat, 2 surrender, 3 cancel.
    norvane::Point heroOptionsButton( const int button )
    {
        const int32_t xs[] = { 30, 89, 148, 207 };
        return { turnHeroTopLeft.x + xs[button] + kit::heroButtonWidth / 2, turnHeroTopLeft.y + 148 + kit::heroButtonHeight / 2 };
    }

    const norvane::Point surrenderAcceptButton{ turnSurrenderTopLeft.x + 91 + kit::surrenderButtonWidth / 2,
                                                turnSurrenderTopLeft.y + 152 + kit::surrenderButtonHeight / 2 };
    // The settings window's grid cell.
    const norvane::Point settingsGridCell{ turnSettingsTopLeft.x + 36 + kit::settingsIconSide / 2,
                                           turnSettingsTopLeft.y + 157 + kit::settingsIconSide / 2 };

    Script turnKey( const int32_t keyCode )
    {
        return { kit::keyStroke( keyCode ) };
    }

    Script point( const norvane::Point & at )
    {
        return { kit::pointAt( at ) };
    }

    const Script closeWindow{ kit::windowClose() };

    norvane::Point centreOf( const norvane::Rect & area )
    {
        return { area.x + area.width / 2, area.y + area.height / 2 };
    }

    Battle::BattleScreen & screen();

    // The middle of a commander's figure on the display.
    norvane::Point figureCentre( const Battle::OpponentSprite & figure )
    {
        const norvane::Rect & position = screen().screenPosition();
        const norvane::Rect & area = figure.GetArea();
        return { position.x + area.x + area.width / 2, position.y + area.y + area.height / 2 };
    }

    std::string uidOf( const Battle::Unit & unit )
    {
        return std::to_string( unit.GetUID() );
    }

    // A commander whose spell book answers with the spell the test chose, as if the player had clicked it.
    class SpellChoosingHero : public kit::HeroStub
    {
    public:
        explicit SpellChoosingHero( const std::vector<int> & spells )
        {
            SpellBookActivate();
            for ( const int spell : spells ) {
                spellBook.Append( Spell( spell ) );
            }
            spellPoints = 500;
            setPrimary( 0, 0, 2, 50 );
        }

        Spell OpenSpellBook( const int filter, const bool canSelect, const SpellBook::StatusCallback * statusCallback ) const override
        {
            kit::HeroStub::OpenSpellBook( filter, canSelect, statusCallback );
            return Spell( chosen );
        }

        int chosen{ Spell::NONE };
    };

    // The troop windows the turn asks for: the monster and the flags of each.
    class TroopWindowRecorder : public Dialog::Answerer
    {
    public:
        explicit TroopWindowRecorder( std::vector<std::pair<int, int>> & shown ) : _shown( shown ) {}
        int ArmyInfo( const Troop & troop, const int flags, const bool /* reflected */ ) override
        {
            _shown.emplace_back( troop.GetID(), flags );
            return 0;
        }

    private:
        std::vector<std::pair<int, int>> & _shown;
    };

    Battle::BattleScreen & screen()
    {
        Battle::BattleScreen * shown = kit::TurnScreenInstaller::screen();
        EXPECT_NE( shown, nullptr );
        return *shown;
    }

    std::vector<kit::AggEntry> turnEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetBattleDialogEntries();
        entries.push_back( { Bin_Info::GetFilename( Monster::PEASANT ), kit::frmBytes( kit::datasetPeasantRecord() ) } );
        entries.push_back( { Bin_Info::GetFilename( Monster::ARCHER ), kit::frmBytes( kit::datasetArcherRecord() ) } );
        return entries;
    }

    class HumanTurnModal : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display & display = norvane::Display::instance();
            display.resize( turnDisplayWidth, turnDisplayHeight );
            display.fill( turnUntouchedColour );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Cursor::Get().SetThemes( turnCursorBefore, true );
            // Each reading of the delay clock moves it on: every timer of the scene falls due in a few passes, however
            // fast the machine runs.
            Game::setDelayClock( [this]() { return _now += 40; } );
            Game::AnimateDelaysInitialize();
            const Settings & conf = Settings::Get();
            _options = { conf.ExtBattleSoftWait(), conf.BattleShowArmyOrder(), conf.BattleShowGrid() };
            Settings::Get().setBattleShowArmyOrder( false );
            kit::makeDirs( _roots.last() );
        }

        void TearDown() override
        {
            Settings & conf = Settings::Get();
            if ( _options[0] ) {
                conf.ExtSetModes( Settings::BATTLE_SOFT_WAITING );
            }
            else {
                conf.ExtResetModes( Settings::BATTLE_SOFT_WAITING );
            }
            conf.setBattleShowArmyOrder( _options[1] );
            conf.SetBattleGrid( _options[2] );
            Dialog::SetAnswerer( nullptr );
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            LocalEvent::Get().ResumeCycling();
        }

        // Plays the script to the battle's first round; the script made once the screen exists.
        std::vector<kit::TurnScreenInstaller::Turn> play( kit::TestBattle & battle, const std::function<Script()> & script )
        {
            kit::BattleTurnEvents events( script() );
            kit::fightRounds( battle.arena(), 1 );
            EXPECT_EQ( events.overrun(), 0u ) << "the script ended before the turn did";
            return _installer.turns;
        }

        // Once the battle is gone: nothing it drew is left on the display (but in the area allowed), and the cursor is
        // the one from before.
        static void expectScreenPutBack( const norvane::Rect & allowed = {} )
        {
            norvane::Display & display = norvane::Display::instance();
            size_t touched = 0;
            int32_t left = display.width();
            int32_t top = display.height();
            int32_t right = -1;
            int32_t bottom = -1;
            for ( int32_t y = 0; y < display.height(); ++y ) {
                for ( int32_t x = 0; x < display.width(); ++x ) {
                    if ( display.image()[y * display.width() + x] != turnUntouchedColour && !allowed.contains( { x, y } ) ) {
                        left = std::min( left, x );
                        top = std::min( top, y );
                        right = std::max( right, x );
                        bottom = std::max( bottom, y );
                        ++touched;
                    }
                }
            }
            EXPECT_EQ( touched, 0u ) << "from " << left << ", " << top << " to " << right << ", " << bottom;
            EXPECT_EQ( Cursor::Get().Themes(), turnCursorBefore );
            // The next case begins on a clean display.
            display.fill( turnUntouchedColour );
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ turnEntries() };
        kit::TurnScreenInstaller _installer;
        // Sees each unit the computer plays before it skips.
        std::function<void( const Battle::Unit & unit )> _onComputerTurn;
        // The computer's units only skip.
        kit::FunctionOpponent _computer{ [this]( Battle::Arena &, const Battle::Unit & unit, Battle::Actions & actions ) {
            if ( _onComputerTurn ) {
                _onComputerTurn( unit );
            }
            actions.emplace_back( Battle::CommandType::SKIP, static_cast<int32_t>( unit.GetUID() ), 1, -1, -1 );
        } };
        kit::HeroStub _enemy;
        uint64_t _now{ 0 };
        std::vector<bool> _options;
    };

    // The player's side led by the hero, one stack at the cell; the computer's Peasants at 49 (or the cell given).
    std::unique_ptr<kit::TestBattle> turnBattle( kit::HeroStub & hero, kit::HeroStub & enemy, const int monster, const int32_t cell,
                                                 const int32_t enemyCell = 49 )
    {
        enemy.control = CONTROL_AI;
        return kit::BattleBuilder()
            .attacker( monster, 10, cell )
            .attackerCommander( hero )
            .defender( Monster::PEASANT, 20, enemyCell )
            .defenderCommander( enemy )
            .shown()
            .build();
    }
} // namespace

TEST_F( HumanTurnModal, AClickOnTheBoardMovesFliesShootsOrStrikesFromTheSideOfItsTriangle )
{
    // A flyer strikes from whichever side the triangle names; a walker next to its target strikes without moving.
    const int directions[] = {
        Battle::TOP_LEFT, Battle::TOP_RIGHT, Battle::RIGHT, Battle::BOTTOM_RIGHT, Battle::BOTTOM_LEFT, Battle::LEFT
    };
    for ( const int direction : directions ) {
        SCOPED_TRACE( "direction " + std::to_string( direction ) );
        _installer.turns.clear();
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, Monster::GARGOYLE, 44 );
        const std::string attacker = uidOf( battle->attacker( 0 ) );
        const std::string enemy = uidOf( battle->defender( 0 ) );
        const auto turns = play( *battle, [&]() { return kit::clickAt( kit::cellPoint( screen(), 49, direction ) ) + closeWindow; } );
        ASSERT_FALSE( turns.empty() );
        const int32_t stand = Battle::Board::GetIndexDirection( 49, direction );
        EXPECT_EQ( turns.front().commands, ( Commands{ "MOVE " + attacker + " " + std::to_string( stand ),
                                                       "ATTACK " + attacker + " " + enemy + " 49 " +
                                                           std::to_string( Battle::Board::GetReflectDirection( direction ) ),
                                                       "END_TURN " + attacker } ) );
        battle.reset();
        expectScreenPutBack();
    }

    struct Case
    {
        const char * name;
        int monster;
        int32_t cell;
        int32_t clicked;
        int direction;
        std::function<Commands( const std::string & attacker, const std::string & enemy )> expected;
    };
    const Case cases[] = {
        { "walk", Monster::GOBLIN, 44, 46, 0,
          []( const std::string & a, const std::string & ) {
              return Commands{ "MOVE " + a + " 46", "END_TURN " + a };
          } },
        { "fly", Monster::GARGOYLE, 44, 63, 0,
          []( const std::string & a, const std::string & ) {
              return Commands{ "MOVE " + a + " 63", "END_TURN " + a };
          } },
        { "shoot", Monster::ARCHER, 44, 49, 0,
          []( const std::string & a, const std::string & e ) {
              return Commands{ "ATTACK " + a + " " + e + " 49 0", "END_TURN " + a };
          } },
        { "strike from where it stands", Monster::GOBLIN, 48, 49, Battle::LEFT,
          []( const std::string & a, const std::string & e ) {
              return Commands{ "ATTACK " + a + " " + e + " 49 " + std::to_string( Battle::RIGHT ), "END_TURN " + a };
          } },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _installer.turns.clear();
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, c.monster, c.cell );
        const std::string attacker = uidOf( battle->attacker( 0 ) );
        const std::string enemy = uidOf( battle->defender( 0 ) );
        const auto turns =
            play( *battle, [&]() { return kit::clickAt( kit::cellPoint( screen(), c.clicked, c.direction ) ) + closeWindow; } );
        ASSERT_FALSE( turns.empty() );
        EXPECT_EQ( turns.front().commands, c.expected( attacker, enemy ) );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, WaitAndSkipFollowTheSoftWaitSettingByKeyAndByButton )
{
    struct Case
    {
        const char * name;
        bool softWait;
        // A key, or 0 for a button.
        int32_t keyCode;
        bool waitButton;
        int hard;
    };
    const Case cases[] = {
        { "hard skip key, soft wait off", false, keyHardSkip, false, 1 },
        { "soft skip key, soft wait off", false, keySoftSkip, false, 1 },
        { "skip button, soft wait off", false, 0, false, 1 },
        { "hard skip key, soft wait on", true, keyHardSkip, false, 1 },
        { "soft skip key, soft wait on", true, keySoftSkip, false, 0 },
        { "skip button, soft wait on", true, 0, false, 1 },
        { "wait button, soft wait on", true, 0, true, 0 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _installer.turns.clear();
        if ( c.softWait ) {
            Settings::Get().ExtSetModes( Settings::BATTLE_SOFT_WAITING );
        }
        else {
            Settings::Get().ExtResetModes( Settings::BATTLE_SOFT_WAITING );
        }
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        const std::string unit = uidOf( battle->attacker( 0 ) );
        const auto turns = play( *battle, [&]() {
            if ( c.keyCode != 0 ) {
                return turnKey( c.keyCode ) + closeWindow;
            }
            const Battle::BattleScreen & shown = screen();
            EXPECT_EQ( shown.hasWaitButton(), c.softWait );
            return kit::clickAt( centreOf( c.waitButton ? shown.buttonWait().area() : shown.buttonSkip().area() ) ) + closeWindow;
        } );
        ASSERT_FALSE( turns.empty() );
        EXPECT_EQ( turns.front().commands, ( Commands{ "SKIP " + unit + " " + std::to_string( c.hard ) } ) );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, AButtonLooksPressedOnlyWhileHeldOnItAndExplainsItselfToTheRightButton )
{
    kit::HeroStub hero;
    auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
    Battle::BattleScreen & shown = screen();
    const norvane::Point skip = centreOf( shown.buttonSkip().area() );
    const norvane::Point away = kit::cellPoint( shown, 60 );
    // Pressed on the button, dragged off and let go there: no click. Then the right button on it.
    const Script script = Script{ { kit::mouseMotion( skip.x, skip.y ), kit::mouseDown( SDL_BUTTON_LEFT, skip.x, skip.y ) },
                                  {},
                                  { kit::mouseMotion( away.x, away.y ) },
                                  { kit::mouseUp( SDL_BUTTON_LEFT, away.x, away.y ) } } +
                          kit::rightPressAt( skip ) + closeWindow;
    kit::BattleTurnEvents events( script );
    std::vector<bool> pressed;
    std::vector<int> cursors;
    events.onPoll = [&]() {
        pressed.push_back( shown.buttonSkip().isPressed() );
        cursors.push_back( Cursor::Get().Themes() );
    };
    kit::fightRounds( battle->arena(), 1 );
    EXPECT_EQ( events.overrun(), 0u );
    ASSERT_EQ( pressed.size(), 7u );
    EXPECT_EQ( pressed, ( std::vector<bool>{ false, true, true, false, false, false, false } ) );
    // The help waited, with the plain pointer, for the right button's release.
    EXPECT_EQ( cursors[5], Cursor::POINTER );
    ASSERT_FALSE( _installer.turns.empty() );
    EXPECT_EQ( _installer.turns.front().commands, ( Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } ) );
    battle.reset();
    expectScreenPutBack();
}

TEST_F( HumanTurnModal, TheAutoCombatKeyButtonAndClosingTheWindowHandTheSideToTheComputer )
{
    const std::vector<std::function<Script()>> scripts = {
        []() { return turnKey( keyAuto ); },
        []() { return kit::clickAt( centreOf( screen().buttonAuto().area() ) ); },
        []() { return closeWindow; },
    };
    for ( size_t i = 0; i < scripts.size(); ++i ) {
        SCOPED_TRACE( "script " + std::to_string( i ) );
        _installer.turns.clear();
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        const auto turns = play( *battle, scripts[i] );
        // One turn only: the computer plays the side from then on.
        ASSERT_EQ( turns.size(), 1u );
        EXPECT_EQ( turns.front().commands, ( Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } ) );
        battle.reset();
        expectScreenPutBack();
    }
}

// In a game the close is kept for the adventure screen, which asks it after the battle, and the turn goes on in the
// player's hands; a close that reaches the turn (a battle of its own, outside a game) hands the side to the computer.
TEST_F( HumanTurnModal, AKeptCloseLeavesTheTurnInThePlayersHandsAndOneThatReachesItHandsTheSideOver )
{
    norvane::Display::instance().fill( turnUntouchedColour );
    LocalEvent & le = LocalEvent::Get();
    for ( const bool kept : { true, false } ) {
        SCOPED_TRACE( kept ? "kept, as in a game" : "not kept, as in a battle of its own" );
        _installer.turns.clear();
        const KeepCloseScope inAGame( kept );
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        const std::string unit = uidOf( battle->attacker( 0 ) );
        // The skip after the close ends the turn only when the close did not. Kept, the kit's closes that follow a spent
        // script would never end the turn: they reach it from then on, so that a turn that ignored the skip fails here
        // instead of waiting for ever.
        kit::BattleTurnEvents events( closeWindow + turnKey( keyHardSkip ) );
        events.onPoll = [&]() {
            if ( events.overrun() > 0 ) {
                le.setKeepClose( false );
            }
        };
        kit::fightRounds( battle->arena(), 1 );
        EXPECT_EQ( events.overrun(), 0u );
        const auto & turns = _installer.turns;
        ASSERT_EQ( turns.size(), 1u );
        EXPECT_EQ( turns.front().commands,
                   kept ? Commands{ "SKIP " + unit + " 1" } : Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } );
        EXPECT_EQ( le.takeKeptClose(), kept );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, RetreatAndSurrenderAreSentOnlyWhenConfirmed )
{
    struct Case
    {
        const char * name;
        std::function<Script()> script;
        bool sent;
        const char * command;
    };
    const Case cases[] = {
        { "retreat, yes", []() { return turnKey( keyRetreat ) + turnKey( SDLK_RETURN ); }, true, "RETREAT" },
        { "retreat, no", []() { return turnKey( keyRetreat ) + turnKey( SDLK_ESCAPE ) + closeWindow; }, false, "RETREAT" },
        { "surrender, accepted", []() { return turnKey( keySurrender ) + kit::clickAt( surrenderAcceptButton ); }, true, "SURRENDER" },
        { "surrender, declined", []() { return turnKey( keySurrender ) + turnKey( SDLK_ESCAPE ) + closeWindow; }, false, "SURRENDER" },
        // The hero options window's retreat button does the same as the key.
        { "retreat from the figure",
          []() {
              return kit::clickAt( figureCentre( *screen().attackerFigure() ) ) + kit::clickAt( heroOptionsButton( 1 ) ) +
                     turnKey( SDLK_RETURN );
          },
          true, "RETREAT" },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _installer.turns.clear();
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        // Surrendering needs a town to return to and the price in gold.
        world.GetAllCastles().AddCastle(
            std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Ardel", Maps::GetPoint( 0 ), BUILD_CASTLE ) );
        Kingdom & blue = world.GetKingdom( Color::BLUE );
        blue.AddCastle( world.getCastle( Maps::GetPoint( 0 ) ) );
        blue.AddFundsResource( Funds( Resource::GOLD, 100000 ) );
        ASSERT_TRUE( battle->arena().CanSurrenderOpponent( Color::BLUE ) );

        const std::string unit = uidOf( battle->attacker( 0 ) );
        const auto turns = play( *battle, c.script );
        ASSERT_FALSE( turns.empty() );
        const Commands expected =
            c.sent ? Commands{ c.command, "END_TURN " + unit } : Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) };
        EXPECT_EQ( turns.front().commands, expected );
        battle.reset();
        // The data set's surrender picture is narrower than the texts the window writes, which run on past the battle
        // area on the right; nothing else may stay.
        const bool surrenderShown = std::string( c.name ).find( "surrender" ) != std::string::npos;
        expectScreenPutBack( surrenderShown ? norvane::Rect{ 720, turnSurrenderTopLeft.y, 80, 200 } : norvane::Rect{} );
    }
}

TEST_F( HumanTurnModal, RetreatAndSurrenderOfACaptainAreRefusedWithAMessage )
{
    for ( const int32_t keyCode : { keyRetreat, keySurrender } ) {
        _installer.turns.clear();
        kit::HeroStub captain;
        captain.type = HeroBase::CAPTAIN;
        auto battle = turnBattle( captain, _enemy, Monster::GOBLIN, 44 );
        // The message's OK takes the return key; the turn goes on until the window closes.
        const auto turns = play( *battle, [&]() { return turnKey( keyCode ) + turnKey( SDLK_RETURN ) + closeWindow; } );
        ASSERT_FALSE( turns.empty() );
        EXPECT_EQ( turns.front().commands, ( Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } ) );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, SpellsAreChosenInTheBookAndCastOnTheirTargetOrAtOnce )
{
    struct Case
    {
        const char * name;
        int spell;
        // Made once the screen exists: what follows the book's opening.
        std::function<Script()> targeting;
        std::function<Commands( const std::string & unit )> expected;
        // Whether the book is opened from the hero options window instead of by the key.
        bool fromFigure;
    };
    const Case cases[] = {
        { "without target", Spell::MASS_BLESS, []() { return closeWindow; },
          []( const std::string & ) { return Commands{ "SPELLCAST " + std::to_string( Spell::MASS_BLESS ) + " -1" }; }, false },
        { "without target, from the figure", Spell::MASS_BLESS, []() { return closeWindow; },
          []( const std::string & ) { return Commands{ "SPELLCAST " + std::to_string( Spell::MASS_BLESS ) + " -1" }; }, true },
        // A cast leaves the unit its own action: the window closes in its next turn.
        { "on a unit", Spell::BLESS, []() { return kit::clickAt( kit::cellPoint( screen(), 44 ) ) + closeWindow; },
          []( const std::string & ) { return Commands{ "SPELLCAST " + std::to_string( Spell::BLESS ) + " 44" }; }, false },
        { "cancelled by a right press, then cast", Spell::BLESS,
          []() {
              return kit::rightPressAt( kit::cellPoint( screen(), 44 ) ) + kit::clickAt( kit::cellPoint( screen(), 44 ) ) + closeWindow;
          },
          // After cancelling, the click on the own unit opens its troop window and the turn goes on.
          []( const std::string & ) { return Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) }; }, false },
        { "teleport", Spell::TELEPORT,
          // A unit's cell is no destination: the click there is ignored.
          []() {
              return kit::clickAt( kit::cellPoint( screen(), 44 ) ) + kit::clickAt( kit::cellPoint( screen(), 49 ) ) +
                     kit::clickAt( kit::cellPoint( screen(), 60 ) ) + closeWindow;
          },
          []( const std::string & ) { return Commands{ "SPELLCAST " + std::to_string( Spell::TELEPORT ) + " 44 60" }; }, false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _installer.turns.clear();
        std::vector<std::pair<int, int>> troopWindows;
        Dialog::SetAnswerer( std::make_unique<TroopWindowRecorder>( troopWindows ) );
        SpellChoosingHero hero( { c.spell } );
        hero.chosen = c.spell;
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        const std::string unit = uidOf( battle->attacker( 0 ) );
        const auto turns = play( *battle, [&]() {
            const Script opening = c.fromFigure
                                       ? kit::clickAt( figureCentre( *screen().attackerFigure() ) ) + kit::clickAt( heroOptionsButton( 0 ) )
                                       : turnKey( keyCast );
            return opening + c.targeting();
        } );
        ASSERT_FALSE( turns.empty() );
        EXPECT_EQ( turns.front().commands, c.expected( unit ) );
        // The combat spells, a choice allowed, the hover texts to the status line.
        ASSERT_EQ( hero.bookOpenings.size(), 1u );
        EXPECT_EQ( hero.bookOpenings.front().filter, 2 );
        EXPECT_TRUE( hero.bookOpenings.front().canSelect );
        EXPECT_TRUE( hero.bookOpenings.front().withStatus );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, ACastThatCannotBeMadeIsExplainedAndSendsNothing )
{
    struct Case
    {
        const char * name;
        bool book;
        // The Sphere of Negation bars every spell of the battle.
        bool negation;
        uint32_t spellPoints;
        size_t bookOpenings;
    };
    const Case cases[] = {
        { "no spell book", false, false, 500, 0 },
        { "spells barred in this battle", true, true, 500, 0 },
        { "too costly for the commander", true, false, 0, 1 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _installer.turns.clear();
        SpellChoosingHero hero( { Spell::BLESS } );
        hero.chosen = Spell::BLESS;
        hero.spellPoints = c.spellPoints;
        if ( !c.book ) {
            hero.bag.RemoveArtifact( Artifact( Artifact::MAGIC_BOOK ) );
        }
        if ( c.negation ) {
            hero.artifacts[Artifact::SPHERE_OF_NEGATION] = 1;
        }
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        // The explanation closes on the return key; the turn goes on.
        kit::BattleTurnEvents events( turnKey( keyCast ) + turnKey( SDLK_RETURN ) + closeWindow );
        std::vector<int> cursors;
        events.onPoll = [&cursors]() { cursors.push_back( Cursor::Get().Themes() ); };
        kit::fightRounds( battle->arena(), 1 );
        EXPECT_EQ( events.overrun(), 0u );
        // The message switched to the plain pointer while it waited.
        ASSERT_EQ( cursors.size(), 3u );
        EXPECT_EQ( cursors[1], Cursor::POINTER );
        EXPECT_EQ( hero.bookOpenings.size(), c.bookOpenings );
        ASSERT_FALSE( _installer.turns.empty() );
        EXPECT_EQ( _installer.turns.front().commands, ( Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } ) );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, TheBallistaOfASiegeTellsAboutItselfOnAClickAndWhileTheRightButtonIsHeld )
{
    kit::HeroStub hero;
    _enemy.control = CONTROL_AI;
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::GOBLIN, 10, 44 )
                      .attackerCommander( hero )
                      .defender( Monster::PEASANT, 20, 49 )
                      .defenderCommander( _enemy )
                      .siege( kit::SiegeSpec{ BUILD_MOAT, false, false } )
                      .shown()
                      .build();
    ASSERT_NE( Battle::Arena::GetTower( 2 ), nullptr );
    const Battle::BattleScreen & shown = screen();
    const norvane::Rect & tower = shown.castleTowerArea();
    const norvane::Point at{ shown.screenPosition().x + tower.x + tower.width / 2, shown.screenPosition().y + tower.y + tower.height / 2 };

    // The click's message waits for its OK (the return key); the held one closes when the button is let go.
    kit::BattleTurnEvents events( point( at ) + kit::clickAt( at ) + turnKey( SDLK_RETURN ) + kit::rightPressAt( at ) + closeWindow );
    std::vector<int> cursors;
    std::vector<std::string> texts;
    Battle::BattleScreen & running = screen();
    events.onPoll = [&]() {
        cursors.push_back( Cursor::Get().Themes() );
        texts.push_back( running.status().GetMessage() );
    };
    kit::fightRounds( battle->arena(), 1 );
    EXPECT_EQ( events.overrun(), 0u );
    // Polls: the move, the press, the release (the message opens), the return key, the right press (the held
    // message opens), its release, the close.
    ASSERT_EQ( cursors.size(), 7u );
    EXPECT_EQ( cursors[1], Battle::BATTLE_CURSOR_INFO );
    EXPECT_EQ( texts[1], "View Ballista info" );
    EXPECT_EQ( cursors[3], Cursor::POINTER );
    EXPECT_EQ( cursors[4], Battle::BATTLE_CURSOR_INFO );
    EXPECT_EQ( cursors[5], Cursor::POINTER );
    EXPECT_EQ( cursors[6], Battle::BATTLE_CURSOR_INFO );
    battle.reset();
    expectScreenPutBack();
}

TEST_F( HumanTurnModal, TheOpposingHerosWindowOpensButItsAnswerIsIgnored )
{
    SpellChoosingHero hero( { Spell::MASS_BLESS } );
    hero.chosen = Spell::MASS_BLESS;
    _enemy.SpellBookActivate();
    auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
    const auto turns = play( *battle, []() {
        // The cast key answers even in the enemy's window; the turn takes no notice.
        return kit::clickAt( figureCentre( *screen().defenderFigure() ) ) + turnKey( keyCast ) + closeWindow;
    } );
    ASSERT_FALSE( turns.empty() );
    EXPECT_EQ( turns.front().commands, ( Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } ) );
    EXPECT_TRUE( hero.bookOpenings.empty() );
    battle.reset();
    expectScreenPutBack();
}

TEST_F( HumanTurnModal, TheSettingsWindowOpensByKeyAndByButtonAndTheTurnGoesOn )
{
    for ( const bool byKey : { true, false } ) {
        SCOPED_TRACE( byKey ? "key" : "button" );
        _installer.turns.clear();
        Settings::Get().SetBattleGrid( false );
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        const auto turns = play( *battle, [&]() {
            const Script opening = byKey ? turnKey( keyOptions ) : kit::clickAt( centreOf( screen().buttonSettings().area() ) );
            return opening + kit::clickAt( settingsGridCell ) + turnKey( SDLK_ESCAPE ) + closeWindow;
        } );
        EXPECT_TRUE( Settings::Get().BattleShowGrid() );
        ASSERT_FALSE( turns.empty() );
        EXPECT_EQ( turns.front().commands, ( Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } ) );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, TroopWindowsShowTheLivingTheDeadAndNothingForAnEmptyCell )
{
    std::vector<std::pair<int, int>> troopWindows;
    Dialog::SetAnswerer( std::make_unique<TroopWindowRecorder>( troopWindows ) );
    kit::HeroStub hero;
    _enemy.control = CONTROL_AI;
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::GOBLIN, 10, 44 )
                      .attacker( Monster::ARCHER, 10, 22 )
                      .attackerCommander( hero )
                      .defender( Monster::PEASANT, 20, 49 )
                      .defenderCommander( _enemy )
                      .shown()
                      .build();
    // The Archers die where they stand.
    Battle::Unit & fallen = battle->attacker( 1 );
    fallen.ApplyDamage( battle->defender( 0 ), 1000000 );
    fallen.PostKilledAction();
    ASSERT_EQ( battle->arena().GraveyardLastTroop( 22 ), &fallen );

    const auto turns = play( *battle, []() {
        return kit::rightPressAt( kit::cellPoint( screen(), 22 ) ) + kit::rightPressAt( kit::cellPoint( screen(), 60 ) ) +
               kit::rightPressAt( kit::cellPoint( screen(), 49 ) ) + kit::clickAt( kit::cellPoint( screen(), 44 ) ) + closeWindow;
    } );
    EXPECT_EQ( troopWindows, ( std::vector<std::pair<int, int>>{
                                 { Monster::ARCHER, 0x2000 }, { Monster::PEASANT, 0x2000 }, { Monster::GOBLIN, 0x200f } } ) );
    ASSERT_FALSE( turns.empty() );
    EXPECT_EQ( turns.front().commands, ( Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } ) );
    battle.reset();
    expectScreenPutBack();
}

TEST_F( HumanTurnModal, TheStatusBarTogglesTheLogWhichScrollsByWheelKeysAndDrag )
{
    kit::HeroStub hero;
    auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
    Battle::BattleScreen & shown = screen();
    for ( int line = 0; line < 12; ++line ) {
        shown.statusLog().AddMessage( "line " + std::to_string( line ) );
    }
    const Battle::StatusListBox & log = shown.statusLog();

    const norvane::Point bar = centreOf( shown.status().area() );
    const norvane::Point items = centreOf( log.innerArea() );
    const norvane::Rect & track = log.getScrollbar().getArea();
    const norvane::Point trackEnd{ track.x + track.width / 2, track.y + track.height - 1 };
    const Script script = kit::clickAt( bar ) + point( items ) + Script{ { kit::mouseWheel( 0, 1 ) } } +
                          Script{ { kit::mouseWheel( 0, 1 ) } } + turnKey( SDLK_PAGEDOWN ) + turnKey( SDLK_PAGEUP ) +
                          Script{ { kit::mouseMotion( trackEnd.x, trackEnd.y ), kit::mouseDown( SDL_BUTTON_LEFT, trackEnd.x, trackEnd.y ) },
                                  { kit::mouseUp( SDL_BUTTON_LEFT, trackEnd.x, trackEnd.y ) } } +
                          point( bar ) + kit::clickAt( bar ) + closeWindow;

    // What each pass left, repeats dropped: open or not, and the first line shown; and how many lines the log held
    // then (the actions after the turn write more).
    std::vector<std::pair<bool, int32_t>> states;
    std::vector<size_t> lineCounts;
    std::vector<std::string> texts;
    kit::BattleTurnEvents events( script );
    events.onPoll = [&]() {
        const std::pair<bool, int32_t> state{ log.isOpenLog(), log.getTopId() };
        if ( states.empty() || states.back() != state ) {
            states.push_back( state );
            lineCounts.push_back( log.messages().size() );
        }
        const std::string & text = shown.status().GetMessage();
        if ( texts.empty() || texts.back() != text ) {
            texts.push_back( text );
        }
    };
    kit::fightRounds( battle->arena(), 1 );
    EXPECT_EQ( events.overrun(), 0u );

    ASSERT_GE( states.size(), 2u );
    // The newest six lines show when the log opens.
    const int32_t newest = states[1].second;
    EXPECT_EQ( newest, static_cast<int32_t>( lineCounts[1] ) - Battle::StatusListBox::visibleLines );
    const std::vector<std::pair<bool, int32_t>> expected = { { false, newest },    { true, newest }, { true, newest - 1 },
                                                             { true, newest - 2 }, { true, newest }, { true, newest - 6 },
                                                             { true, newest },     { false, newest } };
    EXPECT_EQ( states, expected );
    // The bar names what a click on it does.
    EXPECT_NE( std::find( texts.begin(), texts.end(), "Show logs" ), texts.end() );
    EXPECT_NE( std::find( texts.begin(), texts.end(), "Hide logs" ), texts.end() );
    battle.reset();
    expectScreenPutBack();
}

TEST_F( HumanTurnModal, BreakingAnAutoBattleAsksFirstAndNoLeavesItRunning )
{
    struct Case
    {
        const char * name;
        Script script;
        size_t polls;
        bool queued;
    };
    const Case cases[] = {
        { "escape, then no", turnKey( SDLK_ESCAPE ) + turnKey( SDLK_ESCAPE ), 2, false },
        { "escape, then yes", turnKey( SDLK_ESCAPE ) + turnKey( SDLK_RETURN ), 2, true },
        { "auto key", turnKey( keyAuto ), 1, true },
        { "auto button", {}, 1, true },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        _installer.turns.clear();
        kit::HeroStub hero;
        auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
        // The player hands the side to the computer; while the computer plays its unit, the player takes it back.
        bool asked = false;
        Battle::Actions pending;
        _onComputerTurn = [&]( const Battle::Unit & unit ) {
            if ( asked || unit.GetCurrentColor() != Color::BLUE ) {
                return;
            }
            asked = true;
            ASSERT_TRUE( battle->arena().AutoBattleInProgress() );
            const Script script = c.script.empty() ? kit::clickAt( centreOf( screen().buttonAuto().area() ) ) : c.script;
            kit::DialogEvents events( script );
            LocalEvent & le = LocalEvent::Get();
            for ( size_t pass = 0; pass < script.size() - c.polls + 1; ++pass ) {
                le.HandleEvents( false, false );
                screen().CheckGlobalEvents( le );
            }
            EXPECT_EQ( events.overrun(), 0u );
            EXPECT_EQ( events.polls(), script.size() );
            // Taken here, so that the battle goes on as the computer's.
            screen().getPendingActions( pending );
        };
        const auto turns = play( *battle, []() { return turnKey( keyAuto ); } );
        _onComputerTurn = nullptr;
        EXPECT_TRUE( asked );
        ASSERT_EQ( turns.size(), 1u );
        std::vector<std::string> queued;
        for ( const Battle::Command & command : pending ) {
            queued.push_back( kit::describeCommand( command ) );
        }
        EXPECT_EQ( queued, c.queued ? Commands{ "AUTO_BATTLE " + std::to_string( Color::BLUE ) } : Commands{} );
        battle.reset();
        expectScreenPutBack();
    }
}

TEST_F( HumanTurnModal, StatusLinesWiderThanTheBarAreCutAtItsEdges )
{
    Battle::Status status;
    status.SetPosition( 200, 500 );
    const std::string wide( 200, 'W' );
    status.SetMessage( wide, true );
    status.SetMessage( wide, false );
    ASSERT_GT( status.upperLine().w(), status.area().width );

    norvane::Display & display = norvane::Display::instance();
    display.fill( turnUntouchedColour );
    status.Redraw();
    size_t outside = 0;
    size_t inside = 0;
    for ( int32_t y = 0; y < display.height(); ++y ) {
        for ( int32_t x = 0; x < display.width(); ++x ) {
            if ( display.image()[y * display.width() + x] != turnUntouchedColour ) {
                ++( status.area().contains( { x, y } ) ? inside : outside );
            }
        }
    }
    EXPECT_GT( inside, 0u );
    EXPECT_EQ( outside, 0u );
    display.fill( turnUntouchedColour );
}

namespace {
    size_t turnFramesPresented = 0;

    void turnCountPresentedFrame()
    {
        ++turnFramesPresented;
    }
} // namespace

TEST_F( HumanTurnModal, AStatusLineSetWhileTheTurnWaitsIsShownInTheNextPass )
{
    kit::HeroStub hero;
    auto battle = turnBattle( hero, _enemy, Monster::GOBLIN, 44 );
    Battle::BattleScreen & shown = screen();

    // Once the turn waits, time stands still: no tick of the scene asks for a frame, so each frame presented comes
    // from what the test changed.
    bool frozen = false;
    Game::setDelayClock( [this, &frozen]() { return frozen ? _now : _now += 40; } );
    turnFramesPresented = 0;
    norvane::Display::instance().subscribe( nullptr, &turnCountPresentedFrame );

    struct Pass
    {
        // Set at the start of the pass; empty: nothing.
        std::string text;
        bool top;
    };
    const std::vector<Pass> passes = {
        { "", false }, { "", false }, { "The dead rise.", true }, { "", false }, { "Move Goblins here", false },
        { "", false }, { "", false }
    };
    std::vector<size_t> framesOfPass;
    std::vector<bool> redrawAsked;
    size_t framesBefore = 0;
    size_t poll = 0;
    Script script( passes.size(), std::vector<SDL_Event>{} );
    script.push_back( kit::windowClose() );
    kit::BattleTurnEvents events( script );
    events.onPoll = [&]() {
        if ( poll > 0 && poll <= passes.size() ) {
            // What the pass before presented.
            framesOfPass.push_back( turnFramesPresented - framesBefore );
        }
        framesBefore = turnFramesPresented;
        if ( poll < passes.size() ) {
            frozen = true;
            const Pass & pass = passes[poll];
            if ( !pass.text.empty() ) {
                EXPECT_FALSE( shown.needRedraw() ) << poll;
                shown.SetStatus( pass.text, pass.top );
                redrawAsked.push_back( shown.needRedraw() );
            }
        }
        else {
            frozen = false;
        }
        ++poll;
    };
    kit::fightRounds( battle->arena(), 1 );
    norvane::Display::instance().subscribe( nullptr, nullptr );
    EXPECT_EQ( events.overrun(), 0u );

    EXPECT_EQ( redrawAsked, ( std::vector<bool>{ true, true } ) );
    // The first pass draws its turn's scene; later only the passes that set a line present one frame each.
    ASSERT_EQ( framesOfPass.size(), passes.size() );
    EXPECT_EQ( std::vector<size_t>( framesOfPass.begin() + 1, framesOfPass.end() ), ( std::vector<size_t>{ 0, 1, 0, 1, 0, 0 } ) );
    battle.reset();
    expectScreenPutBack();
}
