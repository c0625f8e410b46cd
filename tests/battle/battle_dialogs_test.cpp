// The battle's settings, hero options and surrender windows, each run through the real
// input loop on a 640 x 480 display under SDL's dummy drivers and fed by the kit's
// dialog events. The windows draw from coded sheets, so a test reads back which frame
// lies where; what they covered and the cursor must be as before once they close.
// The hero options window asks the arena whose turn it is, so it opens from inside a
// unit's turn of a running battle.
#include "battle_dialogs.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "army.h"
#include "battle_arena.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kingdom.h"
#include "kit_battle.h"
#include "kit_battle_dialog_sheets.h"
#include "kit_commanded_battle.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "maps.h"
#include "monster.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    using Script = std::vector<std::vector<SDL_Event>>;

    // Colour 64 never occurs in a coded frame: what is left of it was never drawn over.
    constexpr uint8_t dialogsUntouchedColour = 64;
    // All window positions below are worked out from this size, and SetUp gives the display the
    // same one.
    constexpr int32_t dialogsScreenWidth = 640;
    constexpr int32_t dialogsScreenHeight = 480;
    // Where the windows stand on a 640 x 480 display with the kit's pictures.
    constexpr norvane::Point settingsTopLeft{ ( dialogsScreenWidth - kit::settingsPictureWidth ) / 2,
                                              ( dialogsScreenHeight - kit::settingsPictureHeight ) / 2 };
    // The 15 is taken off before halving, so the window stands about 7 pixels further left and up
    // than its bare picture would when centred.
    constexpr norvane::Point heroTopLeft{ ( dialogsScreenWidth - kit::heroOptionsWidth - 15 ) / 2,
                                          ( dialogsScreenHeight - kit::heroOptionsHeight - 15 ) / 2 };
    // "SURDRBKG.ICN" of the data set is 176 x 176.
    constexpr int32_t surrenderWindowSide = 176;
    // The 16 is added back because a part 160 pixels wide and high is what gets centred: ( 640 -
    // 176 + 16 ) / 2 = 240 and ( 480 - 176 + 16 ) / 2 = 160.
    constexpr norvane::Point surrenderTopLeft{ ( dialogsScreenWidth - surrenderWindowSide + 16 ) / 2,
                                               ( dialogsScreenHeight - surrenderWindowSide + 16 ) / 2 };

    // Offsets from the window's corner, in two rows of three. Index 0 is the speed cell and 1 to 5
    // are the on/off options; the tests address the cells by these indexes.
    constexpr norvane::Point settingsCells[] = { { 36, 47 }, { 128, 47 }, { 220, 47 }, { 36, 157 }, { 128, 157 }, { 220, 157 } };

    // The centre keeps a click well inside the cell. The index is not checked and must be below 6.
    norvane::Point settingsCellCentre( const size_t cell )
    {
        return { settingsTopLeft.x + settingsCells[cell].x + kit::settingsIconSide / 2,
                 settingsTopLeft.y + settingsCells[cell].y + kit::settingsIconSide / 2 };
    }

    // The centre of a hero options button: 0 cast, 1 retreat, 2 surrender, 3 cancel.
    norvane::Point heroButtonCentre( const int button )
    {
        // The buttons stand in one row 59 pixels apart, so only x depends on the index, which must
        // be 0 to 3.
        const int32_t xs[] = { 30, 89, 148, 207 };
        return { heroTopLeft.x + xs[button] + kit::heroButtonWidth / 2, heroTopLeft.y + 148 + kit::heroButtonHeight / 2 };
    }

    // The offsets are the portrait's corner plus half its size, measured from the window's corner.
    const norvane::Point heroPortraitCentre{ heroTopLeft.x + 22 + 56, heroTopLeft.y + 35 + 54 };


    // A click takes two polls, one key stroke takes one. The poll counts expected by the tests
    // below are sums of these.
    Script click( const norvane::Point & at )
    {
        return kit::leftClick( at.x, at.y );
    }

    Script key( const int32_t keyCode )
    {
        return { kit::keyStroke( keyCode ) };
    }

    // A right press held for one poll, then released.
    Script rightHold( const norvane::Point & at )
    {
        // The empty middle poll gives the window a turn with the button down and no new event, so
        // what it shows while held has to survive that.
        return { { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) },
                 {},
                 { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } };
    }

    // Only a motion, in a poll of its own, so that the window reacts to each stop of a path
    // separately.
    Script hover( const norvane::Point & at )
    {
        return { { kit::mouseMotion( at.x, at.y ) } };
    }

    // Most scripts end with this, because a window that is not closed by the script would go on
    // polling after its end, which the overrun checks report.
    const Script closeWithEscape = key( SDLK_ESCAPE );

    // The status line of a battle screen, as the hero options window sees it.
    class RecordingStatusLine : public Battle::StatusLine
    {
    public:
        const std::string & GetMessage() const override { return _message; }
        void ShowHoverText( const std::string & text ) override
        {
            // GetMessage gives only the latest text, while the list keeps each text passed in, in
            // order, so a test can also see texts that were replaced and texts reported twice.
            _message = text;
            shown.push_back( text );
        }

        std::vector<std::string> shown;

    private:
        std::string _message;
    };

    // Runs the battle; in the first turn of a unit of the colour, `during` sees the arena with that colour's turn, and
    // that side retreats or, when it may not, the battle's units skip until the round cap ends it.
    void duringTurnOf( kit::TestBattle & battle, const int color, const std::function<void( Battle::Arena & arena )> & during )
    {
        // The opponent is asked again for later units, so this flag keeps the window from being
        // opened a second time.
        bool seen = false;
        kit::FunctionOpponent opponent( [&]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            if ( !seen && unit.GetCurrentColor() == color ) {
                seen = true;
                during( arena );
            }
            // Whether a side may retreat is asked of the arena at each turn, and a side that may
            // does so, whatever its colour. END_TURN follows in either case, so that each call
            // hands the arena something to carry out.
            if ( arena.CanRetreatOpponent( unit.GetCurrentColor() ) ) {
                actions.emplace_back( Battle::CommandType::RETREAT, -1, -1, -1, -1 );
            }
            actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        } );
        Battle::Arena & arena = battle.arena();
        while ( arena.BattleValid() ) {
            arena.Turns();
        }
        // If the colour never had its turn, `during` was not called and the caller would be
        // checking untouched defaults.
        EXPECT_TRUE( seen );
    }

    // Ownership goes to the world's castles. The pointer is then looked up by the same position,
    // because the unique pointer is given away, and it is also entered in the kingdom, which is
    // where the kingdom counts its towns and marketplaces.
    Castle * addDialogsTown( const int color, const uint32_t buildings, const int32_t index )
    {
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, color, "Ardel", Maps::GetPoint( index ), buildings ) );
        Castle * town = world.getCastle( Maps::GetPoint( index ) );
        world.GetKingdom( color ).AddCastle( town );
        return town;
    }

    // Emptying the funds first makes the result exactly this amount, whatever an earlier case
    // left.
    void setGold( Kingdom & kingdom, const uint32_t gold )
    {
        kingdom.OddFundsResource( kingdom.GetFunds() );
        kingdom.AddFundsResource( Funds( Resource::GOLD, gold ) );
    }

    // The marketplace sells the kingdom the gold the test names, and remembers how it was opened.
    class MarketAnswerer : public Dialog::Answerer
    {
    public:
        // The list is held by reference, so it must outlive each window that can still open the
        // marketplace. The test keeps it, since the answerer itself is handed over to Dialog.
        MarketAnswerer( const uint32_t gold, std::vector<bool> & openings ) : _gold( gold ), _openings( openings ) {}
        void Marketplace( Kingdom & kingdom, const bool tradingPost ) override
        {
            // One entry for each visit, so the list's length also tells how often the marketplace
            // was opened.
            _openings.push_back( tradingPost );
            kingdom.AddFundsResource( Funds( Resource::GOLD, _gold ) );
        }

    private:
        uint32_t _gold;
        std::vector<bool> & _openings;
    };

    // A fresh display and configuration folder, the windows' sheets, the default hotkeys, and the battle options put
    // back afterwards.
    class BattleDialogs : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display & display = norvane::Display::instance();
            display.resize( dialogsScreenWidth, dialogsScreenHeight );
            // Done after the resize, so the whole display starts in the colour that
            // expectUntouchedOutside looks for.
            display.fill( dialogsUntouchedColour );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            // A window changes the cursor while it is open. Setting a known theme here gives
            // expectCursorBack something to compare with.
            Cursor::Get().SetThemes( 0x2005, true );
            const Settings & conf = Settings::Get();
            _speed = conf.BattleSpeed();
            // Kept by position, and TearDown reads them by the same index: army order, automatic
            // spell casting, grid, move shadow, mouse shadow, evil interface.
            _options = { conf.BattleShowArmyOrder(),  conf.BattleAutoSpellcast(),   conf.BattleShowGrid(),
                         conf.BattleShowMoveShadow(), conf.BattleShowMouseShadow(), conf.ExtGameEvilInterface() };
            // Tests that do not choose an interface expect the sheets of the good one.
            Settings::Get().SetEvilInterface( false );
            // The configuration folder exists, as after start-up.
            kit::makeDirs( _roots.last() );
        }

        void TearDown() override
        {
            Settings & conf = Settings::Get();
            conf.SetBattleSpeed( _speed );
            conf.setBattleShowArmyOrder( _options[0] );
            conf.setBattleAutoSpellcast( _options[1] );
            conf.SetBattleGrid( _options[2] );
            conf.SetBattleMovementShaded( _options[3] );
            conf.SetBattleMouseShaded( _options[4] );
            conf.SetEvilInterface( _options[5] );
            // The delays are derived from the battle speed, so they are worked out again once the
            // speed is put back.
            Game::UpdateGameSpeed();
            // The answerers refer to local variables of the test that set them. They must be gone
            // before another test opens a window.
            Heroes::SetOpenDialogAnswerer( nullptr );
            Dialog::SetAnswerer( nullptr );
            LocalEvent::Get().ResumeCycling();
        }

        // The path below the isolated folder, so the tests read and write a file of their own.
        std::string configurationFile() const { return _roots.last() + "/norvane.cfg"; }

        // Every pixel outside the rectangle is still the colour the test began with.
        static void expectUntouchedOutside( const norvane::Rect & area )
        {
            // An empty rectangle contains no point, so passing {} checks the whole display: the
            // window must have put back everything it covered.
            const norvane::Display & display = norvane::Display::instance();
            // The pixels are counted and checked once, as a failure for each of the 307200 pixels
            // would bury the result.
            int32_t touched = 0;
            for ( int32_t y = 0; y < display.height(); ++y ) {
                for ( int32_t x = 0; x < display.width(); ++x ) {
                    if ( !area.contains( { x, y } ) && display.image()[y * display.width() + x] != dialogsUntouchedColour ) {
                        ++touched;
                    }
                }
            }
            EXPECT_EQ( touched, 0 );
        }

        // Compares with the theme SetUp chose.
        static void expectCursorBack() { EXPECT_EQ( Cursor::Get().Themes(), 0x2005 ); }

        kit::IsolatedRoots _roots;
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetBattleDialogEntries() };
        int _speed{ 4 };
        std::vector<bool> _options;
    };

    // Runs the settings window with the script; the picture as its first poll began.
    norvane::Image runSettings( const Script & script )
    {
        // The events object must be made before the window opens and live until its frames have
        // been read, as it both feeds the loop and records the picture.
        kit::DialogEvents events( script );
        Battle::DialogBattleSettings();
        // No poll may be left unanswered: the script itself must have closed the window.
        EXPECT_EQ( events.overrun(), 0u );
        // A window that never polled leaves no frame, and an empty image is returned instead of
        // reading one that is not there.
        return events.frames().empty() ? norvane::Image() : events.frames().front();
    }
} // namespace

// A click and the wheel treat the top speed differently: from 10 a click goes round to 1, while
// the wheel stays at 10 and, going down, at 1.
TEST_F( BattleDialogs, TheSpeedCellCyclesOnAClickAndTheWheelStopsAtTheEnds )
{
    struct Case
    {
        const char * name;
        int speed;
        Script action;
        int expected;
    };
    const norvane::Point speedCell = settingsCellCentre( 0 );
    // The last row turns the wheel with the pointer at 5, 5, outside the cell, and the speed must
    // stay at 5.
    const Case cases[] = {
        { "click at 4", 4, click( speedCell ), 5 },
        { "click at 10 wraps", 10, click( speedCell ), 1 },
        { "wheel up at 5", 5, { { kit::mouseMotion( speedCell.x, speedCell.y ), kit::mouseWheel( 0, 1 ) } }, 6 },
        { "wheel up at 10", 10, { { kit::mouseMotion( speedCell.x, speedCell.y ), kit::mouseWheel( 0, 1 ) } }, 10 },
        { "wheel down at 5", 5, { { kit::mouseMotion( speedCell.x, speedCell.y ), kit::mouseWheel( 0, -1 ) } }, 4 },
        { "wheel down at 1", 1, { { kit::mouseMotion( speedCell.x, speedCell.y ), kit::mouseWheel( 0, -1 ) } }, 1 },
        { "wheel away from the cell", 5, { { kit::mouseMotion( 5, 5 ), kit::mouseWheel( 0, 1 ) } }, 5 },
    };
    for ( const Case & c : cases ) {
        // Each row sets its own starting speed, so the rows do not depend on each other. The delay
        // for 600 is checked as 600 * ( 10 - speed ) / 6 with a tolerance of 1 for rounding: speed
        // 5 gives 500, speed 1 gives 900 and speed 10 gives 0.
        Settings::Get().SetBattleSpeed( c.speed );
        runSettings( c.action + closeWithEscape );
        EXPECT_EQ( Settings::Get().BattleSpeed(), c.expected ) << c.name;
        // The delays follow the new speed at once.
        EXPECT_NEAR( Game::ApplyBattleSpeed( 600 ), 600 * ( 10 - c.expected ) / 6, 1 ) << c.name;
    }
}

TEST_F( BattleDialogs, EachCellShowsItsIconForTheOptionsValue )
{
    struct Case
    {
        int speed;
        uint32_t speedIcon;
    };
    // The speeds lie at the edges of the three icons: 1 to 4 show the first, 5 to 7 the second, 8
    // to 10 the third.
    const Case cases[] = { { 1, 0 }, { 4, 0 }, { 5, 1 }, { 7, 1 }, { 8, 2 }, { 10, 2 } };
    // The cells are given in display coordinates, since they are drawn without the window around
    // them.
    std::vector<norvane::Rect> cells;
    for ( const norvane::Point & offset : settingsCells ) {
        cells.emplace_back( settingsTopLeft.x + offset.x, settingsTopLeft.y + offset.y, kit::settingsIconSide, kit::settingsIconSide );
    }
    norvane::Display & display = norvane::Display::instance();
    for ( const bool on : { false, true } ) {
        Settings & conf = Settings::Get();
        conf.setBattleShowArmyOrder( on );
        conf.setBattleAutoSpellcast( on );
        conf.SetBattleGrid( on );
        conf.SetBattleMovementShaded( on );
        conf.SetBattleMouseShaded( on );
        for ( const Case & c : cases ) {
            conf.SetBattleSpeed( c.speed );
            // Without this fill an icon left by the previous round could pass for one drawn now.
            display.fill( dialogsUntouchedColour );
            // The drawing is called directly, so no script or event loop takes part in this test.
            Battle::RedrawBattleSettings( cells );
            const kit::DecodedPicture picture( display );
            EXPECT_TRUE( picture.at( cells[0].x + 30, cells[0].y + 30 ).is( ICN::CSPANEL, c.speedIcon ) ) << c.speed;
            // The frame for an option that is off; the one for on follows it. The first toggle
            // cell, for example, shows 3 when off and 4 when on.
            const uint32_t offIcons[] = { 3, 6, 8, 10, 12 };
            for ( size_t i = 0; i < 5; ++i ) {
                EXPECT_TRUE( picture.at( cells[i + 1].x + 30, cells[i + 1].y + 30 ).is( ICN::CSPANEL, offIcons[i] + ( on ? 1 : 0 ) ) )
                    << i << on;
            }
        }
    }
}

TEST_F( BattleDialogs, EachToggleCellSwitchesItsOptionAndTheChangeIsSavedOnClosing )
{
    Settings & conf = Settings::Get();
    // The starting values alternate, so the clicks have to switch some options on and others off.
    conf.setBattleShowArmyOrder( false );
    conf.setBattleAutoSpellcast( true );
    conf.SetBattleGrid( false );
    conf.SetBattleMovementShaded( true );
    conf.SetBattleMouseShaded( false );
    // All five clicks go to one window, so changing one option must not close it or undo another.
    Script script;
    for ( size_t cell = 1; cell < 6; ++cell ) {
        script = script + click( settingsCellCentre( cell ) );
    }
    // The last click is on the OK button, 10 pixels in from its corner.
    runSettings( script + click( { settingsTopLeft.x + 112 + 10, settingsTopLeft.y + 252 + 10 } ) );

    EXPECT_TRUE( conf.BattleShowArmyOrder() );
    EXPECT_FALSE( conf.BattleAutoSpellcast() );
    EXPECT_TRUE( conf.BattleShowGrid() );
    EXPECT_FALSE( conf.BattleShowMoveShadow() );
    EXPECT_TRUE( conf.BattleShowMouseShadow() );
    // The file must hold exactly what the settings write out now, which also shows that it was
    // saved after the last change.
    const std::vector<uint8_t> written = kit::readFile( configurationFile() );
    EXPECT_EQ( std::string( written.begin(), written.end() ), conf.String() );
    expectUntouchedOutside( {} );
    expectCursorBack();
}

TEST_F( BattleDialogs, LookingWithoutAChangeWritesNoConfiguration )
{
    // An old file with a time in the past: neither its bytes nor its time may change.
    ASSERT_TRUE( kit::writeTextFile( configurationFile(), "# an older configuration\n" ) );
    // Two days back, so that any rewrite would show in the file's time even if it wrote the same
    // bytes. The time is read from the file first, which keeps it in the file system's own clock.
    const auto past = std::filesystem::last_write_time( configurationFile() ) - std::chrono::hours( 48 );
    std::filesystem::last_write_time( configurationFile(), past );

    const norvane::Point speedCell = settingsCellCentre( 0 );
    // At the top speed turning the wheel up leaves the value as it is, which the last closer
    // relies on.
    Settings::Get().SetBattleSpeed( 10 );
    const Script closers[] = { closeWithEscape, key( SDLK_RETURN ), click( { settingsTopLeft.x + 130, settingsTopLeft.y + 262 } ),
                               // The wheel at the top speed changes nothing.
                               Script{ { kit::mouseMotion( speedCell.x, speedCell.y ), kit::mouseWheel( 0, 1 ) } } + closeWithEscape };
    // The file is written once before the loop, so a save by any of the closers would also be
    // noticed in the rounds after it.
    for ( const Script & closer : closers ) {
        runSettings( closer );
        const std::vector<uint8_t> bytes = kit::readFile( configurationFile() );
        EXPECT_EQ( std::string( bytes.begin(), bytes.end() ), "# an older configuration\n" );
        EXPECT_EQ( std::filesystem::last_write_time( configurationFile() ), past );
        expectUntouchedOutside( {} );
        expectCursorBack();
    }
}

TEST_F( BattleDialogs, TheSettingsWindowDrawsFromTheSheetsOfItsInterface )
{
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        // The picture is taken while the window is open; the display itself is checked afterwards,
        // when the window must have gone again.
        const norvane::Image first = runSettings( closeWithEscape );
        const kit::DecodedPicture picture( first );
        const int background = evil ? ICN::CSPANBKE : ICN::CSPANBKG;
        // The picture, its shadow peeping out on the left and below, and the OK button.
        EXPECT_TRUE( picture.at( settingsTopLeft.x + 5, settingsTopLeft.y + 5 ).is( background, 0 ) ) << evil;
        // This point lies 8 pixels left of the picture's edge, where only the shadow can be seen.
        EXPECT_TRUE( picture.at( settingsTopLeft.x - 8, settingsTopLeft.y + 100 ).is( background, 1 ) ) << evil;
        EXPECT_TRUE(
            picture.at( settingsTopLeft.x + 112 + 20, settingsTopLeft.y + 252 + 10 ).is( evil ? ICN::CSPANBTE : ICN::CSPANBTN, 0 ) )
            << evil;
        expectUntouchedOutside( {} );
        expectCursorBack();
    }
}

TEST_F( BattleDialogs, ARightPressOnACellShowsItsHelpWhileHeld )
{
    // In this mode the windows' texts also go to the error output, where the test can read them.
    // It is switched off again below so that other tests stay quiet.
    Logging::setTextSupportMode( true );
    testing::internal::CaptureStderr();
    // Both holds run in one window: the help must close on release, or the second hold and the
    // escape key would not have their effect.
    runSettings( rightHold( settingsCellCentre( 0 ) ) + rightHold( settingsCellCentre( 3 ) ) + closeWithEscape );
    const std::string said = testing::internal::GetCapturedStderr();
    Logging::setTextSupportMode( false );
    EXPECT_NE( said.find( "Set the speed of combat actions and animations." ), std::string::npos ) << said;
    EXPECT_NE( said.find( "Toggle the hex grid on or off." ), std::string::npos ) << said;
    // That cell was never pressed, so its help must not appear. This tells showing the right help
    // from showing all of it.
    EXPECT_EQ( said.find( "Toggle to display army order" ), std::string::npos ) << said;
}

namespace {
    // What remains of a window after it closed, copied out so that it can be checked once the
    // battle is over. The -1 is none of the codes the tests expect, so a window that was never
    // opened cannot pass for one that was cancelled with 0.
    struct HeroWindowRun
    {
        int result{ -1 };
        norvane::Image firstFrame;
        std::vector<std::string> statusShown;
        size_t polls{ 0 };
        size_t overrun{ 0 };
    };

    HeroWindowRun runHeroWindow( const Battle::Arena & arena, const HeroBase & hero, const bool buttons, const Script & script )
    {
        HeroWindowRun run;
        RecordingStatusLine status;
        // The script must be in place before the window opens, and its counters are read before
        // this object goes out of scope.
        kit::DialogEvents events( script );
        run.result = arena.DialogBattleHero( hero, buttons, status );
        run.statusShown = status.shown;
        run.polls = events.polls();
        run.overrun = events.overrun();
        if ( !events.frames().empty() ) {
            run.firstFrame = events.frames().front();
        }
        return run;
    }

    // The enabled buttons decode as their released frame; a disabled one is drawn darkened and decodes as nothing.
    bool heroButtonEnabled( const kit::DecodedPicture & picture, const int button )
    {
        const norvane::Point centre = heroButtonCentre( button );
        // The released frames are two apart: 9 for cast, 11 for retreat, 13 for surrender and 15
        // for cancel.
        return picture.at( centre.x, centre.y ).is( ICN::VIEWGEN, 9 + 2 * static_cast<uint32_t>( button ) );
    }
} // namespace

TEST_F( BattleDialogs, TheHeroOptionsOfferOnlyWhatTheSideWhoseTurnItIsMayDo )
{
    // The first four flags set the scene; the last three say which buttons must be enabled in it.
    struct Case
    {
        const char * name;
        bool spellBook;
        bool castThisRound;
        bool ownTown;
        bool enemy;
        bool cast;
        bool retreat;
        bool surrender;
    };
    // The rows after the first each take something away: no book or a spell already cast closes
    // only the cast button, no town closes only surrender, and the enemy's commander is offered
    // neither of the three even with a book and a town.
    const Case cases[] = {
        { "own hero with a book and a town", true, false, true, false, true, true, true },
        { "own hero without a book", false, false, true, false, false, true, true },
        { "own hero that cast this round", true, true, true, false, false, true, true },
        { "own hero without a town", true, false, false, false, true, true, false },
        { "the enemy commander", true, false, true, true, false, false, false },
    };
    for ( const Case & c : cases ) {
        kit::CommandedBattle fight;
        if ( c.ownTown ) {
            addDialogsTown( Color::BLUE, BUILD_CASTLE, 0 );
        }
        // The turn is Blue's in all cases, so showing the red commander means looking at the side
        // that is not to move.
        kit::HeroStub & shown = c.enemy ? fight.red : fight.blue;
        if ( c.spellBook ) {
            shown.SpellBookActivate();
        }
        HeroWindowRun run;
        duringTurnOf( *fight.battle, Color::BLUE, [&]( const Battle::Arena & arena ) {
            // Set within the turn: the round's start clears it.
            if ( c.castThisRound ) {
                shown.SetModes( HeroBase::SPELL_CAST_THIS_ROUND );
            }
            run = runHeroWindow( arena, shown, true, closeWithEscape );
        } );
        // The frame is a copy, so it can be decoded after the battle has ended.
        const kit::DecodedPicture picture( run.firstFrame );
        EXPECT_EQ( heroButtonEnabled( picture, 0 ), c.cast ) << c.name;
        EXPECT_EQ( heroButtonEnabled( picture, 1 ), c.retreat ) << c.name;
        EXPECT_EQ( heroButtonEnabled( picture, 2 ), c.surrender ) << c.name;
        EXPECT_TRUE( heroButtonEnabled( picture, 3 ) ) << c.name;
        EXPECT_EQ( run.result, 0 ) << c.name;
        EXPECT_EQ( run.overrun, 0u ) << c.name;
    }
    expectCursorBack();
}

// The window returns 0 for cancel, 1 for cast, 2 for retreat and 3 for surrender. A click is
// answered only by an enabled button, while a hotkey gives its code even where the button is
// disabled, so a caller cannot take the code as proof that the action is allowed.
TEST_F( BattleDialogs, ButtonsAndHotkeysGiveTheirCodesAndHotkeysIgnoreTheDisabledLook )
{
    struct Case
    {
        const char * name;
        bool spellBook;
        bool enemy;
        Script script;
        int expected;
        size_t polls;
    };
    // A row's poll count tells when the window closed: 2 for a click, 1 for a key. The disabled
    // buttons need 3, the two polls of a click without effect and one for the escape key.
    const Case cases[] = {
        { "cast button", true, false, click( heroButtonCentre( 0 ) ), 1, 2 },
        { "retreat button", true, false, click( heroButtonCentre( 1 ) ), 2, 2 },
        { "surrender button", true, false, click( heroButtonCentre( 2 ) ), 3, 2 },
        { "cancel button", true, false, click( heroButtonCentre( 3 ) ), 0, 2 },
        { "hotkey 37 without a book", false, false, key( 'c' ), 1, 1 },
        { "hotkey 38", true, false, key( 'r' ), 2, 1 },
        { "hotkey 39", true, false, key( 's' ), 3, 1 },
        { "return", true, false, key( SDLK_RETURN ), 0, 1 },
        // A click on a disabled button does nothing: the window stays until the escape key.
        { "disabled cast clicked", false, false, click( heroButtonCentre( 0 ) ) + closeWithEscape, 0, 3 },
        { "enemy's retreat clicked", true, true, click( heroButtonCentre( 1 ) ) + closeWithEscape, 0, 3 },
        { "enemy's hotkey 39", true, true, key( 's' ), 3, 1 },
    };
    for ( const Case & c : cases ) {
        kit::CommandedBattle fight;
        // With a town in place the surrender button is enabled for Blue's own hero; without one
        // its click would do nothing.
        addDialogsTown( Color::BLUE, BUILD_CASTLE, 0 );
        kit::HeroStub & shown = c.enemy ? fight.red : fight.blue;
        if ( c.spellBook ) {
            shown.SpellBookActivate();
        }
        HeroWindowRun run;
        duringTurnOf( *fight.battle, Color::BLUE,
                      [&]( const Battle::Arena & arena ) { run = runHeroWindow( arena, shown, true, c.script ); } );
        EXPECT_EQ( run.result, c.expected ) << c.name;
        // Checking the count as well keeps a window that closed too early or too late from passing
        // by its result alone.
        EXPECT_EQ( run.polls, c.polls ) << c.name;
        EXPECT_EQ( run.overrun, 0u ) << c.name;
    }
    expectUntouchedOutside( {} );
    expectCursorBack();
}

// This hero has neither a book nor a town, so the cast and surrender buttons are disabled, yet
// their names are still shown for the own side.
TEST_F( BattleDialogs, TheStatusLineNamesWhatThePointerIsOver )
{
    struct Case
    {
        const char * name;
        bool enemy;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "own hero", false, { "Hero's Options", "Cast Spell", "Retreat", "Surrender", "Cancel", "Hero Screen", "Hero's Options" } },
        // The enemy's actions and hero screen are not offered; only cancel is named.
        { "enemy commander", true, { "Hero's Options", "Cancel", "Hero's Options" } },
    };
    // The path begins and ends away from the window, where the general title is expected. In
    // between it stops once at each of the four buttons and at the portrait.
    const Script path = hover( { 5, 5 } ) + hover( heroButtonCentre( 0 ) ) + hover( heroButtonCentre( 1 ) ) +
                        hover( heroButtonCentre( 2 ) ) + hover( heroButtonCentre( 3 ) ) + hover( heroPortraitCentre ) + hover( { 5, 5 } ) +
                        closeWithEscape;
    for ( const Case & c : cases ) {
        kit::CommandedBattle fight;
        HeroWindowRun run;
        duringTurnOf( *fight.battle, Color::BLUE,
                      [&]( const Battle::Arena & arena ) { run = runHeroWindow( arena, c.enemy ? fight.red : fight.blue, true, path ); } );
        // The enemy's list is shorter than the path because a text that stays the same is not sent
        // again: the first four stops all give the title and leave a single entry.
        EXPECT_EQ( run.statusShown, c.expected ) << c.name;
    }
}

TEST_F( BattleDialogs, ACaptainsWindowOffersNeitherRetreatNorSurrender )
{
    // The defence is led by a captain, whose wolves act before the attacker's peasants.
    kit::CommandedBattle fight( kit::CommandedBattle::Defence::CAPTAIN_WITH_WOLVES );
    Castle town( Race::KNIGHT, Color::RED, "Ardel", { 1, 1 }, BUILD_CASTLE | BUILD_CAPTAIN );
    // The captain belongs to the town, so the town must stay alive for as long as this reference
    // is used.
    Captain & captain = town.GetCaptain();
    ASSERT_TRUE( captain.isValid() );
    captain.SpellBookActivate();
    HeroWindowRun run;
    // The script hovers over what is not offered and then also clicks it. Only the final escape
    // key may close the window.
    const Script script = hover( heroButtonCentre( 1 ) ) + hover( heroButtonCentre( 2 ) ) + hover( heroPortraitCentre ) +
                          click( heroButtonCentre( 1 ) ) + click( heroPortraitCentre ) + closeWithEscape;
    bool opened = false;
    // Stands in for the hero screen and only notes that it was asked for, which must not happen
    // for a captain.
    Heroes::SetOpenDialogAnswerer( [&opened]( Heroes &, bool, bool, bool, bool ) {
        opened = true;
        return 0;
    } );
    duringTurnOf( *fight.battle, captain.GetColor(),
                  [&]( const Battle::Arena & arena ) { run = runHeroWindow( arena, captain, true, script ); } );
    const kit::DecodedPicture picture( run.firstFrame );
    // Casting is open to the captain because the book was activated above.
    EXPECT_TRUE( heroButtonEnabled( picture, 0 ) );
    EXPECT_FALSE( heroButtonEnabled( picture, 1 ) );
    EXPECT_FALSE( heroButtonEnabled( picture, 2 ) );
    EXPECT_TRUE( picture.at( heroTopLeft.x + 27 + 10, heroTopLeft.y + 42 + 40 ).is( ICN::PORT0090, 0 ) );
    // Hovering over retreat, surrender and the portrait must not bring up their names, so the
    // title is the only text sent.
    EXPECT_EQ( run.statusShown, ( std::vector<std::string>{ "Hero's Options" } ) );
    EXPECT_EQ( run.result, 0 );
    EXPECT_FALSE( opened );
    EXPECT_EQ( run.overrun, 0u );
}

TEST_F( BattleDialogs, ThePortraitOpensTheOwnHeroScreenReadOnly )
{
    kit::CommandedBattle fight;
    std::vector<std::vector<bool>> openings;
    // The answerer notes how the screen was asked for and returns at once, so the options window
    // goes on to its escape key.
    Heroes::SetOpenDialogAnswerer(
        [&openings]( Heroes &, const bool readOnly, const bool fade, const bool disableDismiss, const bool disableSwitch ) {
            openings.push_back( { readOnly, fade, disableDismiss, disableSwitch } );
            return 0;
        } );
    HeroWindowRun ownRun;
    HeroWindowRun enemyRun;
    duringTurnOf( *fight.battle, Color::BLUE, [&]( const Battle::Arena & arena ) {
        // Both commanders are shown in the same turn of Blue, so the only difference between the
        // two runs is whose portrait is clicked.
        ownRun = runHeroWindow( arena, fight.blue, true, click( heroPortraitCentre ) + closeWithEscape );
        enemyRun = runHeroWindow( arena, fight.red, true, click( heroPortraitCentre ) + closeWithEscape );
    } );
    // One entry for two clicks: the enemy's portrait opened nothing. The own hero's screen opens
    // read-only, without a fade, and with dismissing and switching disabled.
    EXPECT_EQ( openings, ( std::vector<std::vector<bool>>{ { true, false, true, true } } ) );
    EXPECT_EQ( ownRun.result, 0 );
    EXPECT_EQ( enemyRun.result, 0 );
}

TEST_F( BattleDialogs, TheHeldViewClosesWhenTheRightButtonIsReleased )
{
    kit::CommandedBattle fight;
    fight.blue.SpellBookActivate();
    HeroWindowRun run;
    duringTurnOf( *fight.battle, Color::BLUE, [&]( const Battle::Arena & arena ) {
        // The flag false asks for the view without buttons. The press is followed by an empty poll
        // before the release, so the view must stay open while nothing happens.
        run = runHeroWindow(
            arena, fight.blue, false,
            { { kit::mouseMotion( 5, 5 ), kit::mouseDown( SDL_BUTTON_RIGHT, 5, 5 ) }, {}, { kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) } } );
    } );
    EXPECT_EQ( run.result, 0 );
    // Closed in the poll of the release, before the script ran out.
    EXPECT_EQ( run.polls, 3u );
    EXPECT_EQ( run.overrun, 0u );
    // The view offers nothing even to the side whose turn it is.
    const kit::DecodedPicture picture( run.firstFrame );
    // The hero has a book and it is Blue's turn, so in the window with buttons casting would be
    // enabled.
    EXPECT_FALSE( heroButtonEnabled( picture, 0 ) );
    EXPECT_FALSE( heroButtonEnabled( picture, 1 ) );
    expectUntouchedOutside( {} );
    expectCursorBack();
}

TEST_F( BattleDialogs, TheFlagShowsTheCommandersColourAndTheFirstFlagWithoutOne )
{
    struct Case
    {
        int color;
        uint32_t frame;
    };
    // The frames run from 1 to 6 in the order of this table, and a commander without a colour
    // falls back to frame 1, the same as Blue.
    const Case cases[] = { { Color::BLUE, 1 },   { Color::GREEN, 2 },  { Color::RED, 3 }, { Color::YELLOW, 4 },
                           { Color::ORANGE, 5 }, { Color::PURPLE, 6 }, { Color::NONE, 1 } };
    kit::CommandedBattle fight;
    std::vector<uint32_t> frames;
    duringTurnOf( *fight.battle, Color::BLUE, [&]( const Battle::Arena & arena ) {
        for ( const Case & c : cases ) {
            // This commander is not part of the battle; only the colour set here decides about the
            // flag.
            kit::HeroStub shown;
            shown.color = c.color;
            const HeroWindowRun run = runHeroWindow( arena, shown, true, closeWithEscape );
            const kit::SheetFrame flag = kit::DecodedPicture( run.firstFrame ).at( heroTopLeft.x + 148 + 10, heroTopLeft.y + 36 + 10 );
            // The value 99 stands for a picture with no flag of this sheet at that place, so it
            // differs from each expected frame.
            frames.push_back( flag.sheet == ICN::VIEWGEN ? flag.frame : 99 );
        }
    } );
    std::vector<uint32_t> expected;
    for ( const Case & c : cases ) {
        expected.push_back( c.frame );
    }
    // Comparing whole lists also fails when the turn never came, as the list would then be empty.
    EXPECT_EQ( frames, expected );
}

namespace {
    // Like the hero window's record, but with a yes or no result. Its default false is also the
    // answer of a declined window, so the tests check the polls beside it.
    struct SurrenderRun
    {
        bool result{ false };
        norvane::Image firstFrame;
        size_t polls{ 0 };
        size_t overrun{ 0 };
    };

    // The kingdom is passed on as it is, so gold bought while the window is open stays with the
    // caller's kingdom.
    SurrenderRun runSurrender( const HeroBase & enemy, const uint32_t cost, Kingdom & kingdom, const Script & script )
    {
        SurrenderRun run;
        kit::DialogEvents events( script );
        run.result = Battle::DialogBattleSurrender( enemy, cost, kingdom );
        run.polls = events.polls();
        run.overrun = events.overrun();
        if ( !events.frames().empty() ) {
            run.firstFrame = events.frames().front();
        }
        return run;
    }

    // The button's corner lies 91 and 152 pixels from the window's corner; half the button's size
    // leads to its centre.
    const norvane::Point surrenderAccept{ surrenderTopLeft.x + 91 + kit::surrenderButtonWidth / 2,
                                          surrenderTopLeft.y + 152 + kit::surrenderButtonHeight / 2 };
    // Measured from the middle of the 160-pixel part: 80 + 18 = 98 across and 145 + 18 = 163 down,
    // which is the point 338, 323 on the display.
    const norvane::Point surrenderMarket{ surrenderTopLeft.x + ( surrenderWindowSide - 16 ) / 2 + 18, surrenderTopLeft.y + 145 + 18 };

    // The window, its buttons with their shadows and the shortfall line: all the surrender window may draw over.
    // The texts run on to the right of the data set's small window picture.
    const norvane::Rect surrenderArea{ surrenderTopLeft.x - 4, surrenderTopLeft.y, dialogsScreenWidth, surrenderWindowSide + 20 };

    // Adds a small world with two kingdoms and an enemy commander of Red to the battle window
    // fixture.
    class SurrenderDialog : public BattleDialogs
    {
    protected:
        void SetUp() override
        {
            // The display and settings are prepared first; the world is built on top of them and
            // is reset before they are put back.
            BattleDialogs::SetUp();
            kit::WorldBuilder( 8, 8 ).build();
            world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
            world.GetKingdom( Color::RED ).SetColor( Color::RED );
            enemy.color = Color::RED;
            enemy.name = "Vorn";
        }

        void TearDown() override
        {
            world.Reset();
            BattleDialogs::TearDown();
        }

        // The kingdom is looked up at each call, so no reference is held across a reset of the
        // world.
        static Kingdom & blue() { return world.GetKingdom( Color::BLUE ); }

        kit::HeroStub enemy;
    };
} // namespace

TEST_F( SurrenderDialog, AnOfferOfTheKingdomsOwnColourIsNeverShown )
{
    // Blue has plenty of gold, so it is the equal colour alone that keeps the window from opening.
    // The script is empty, and no poll at all may take place.
    enemy.color = Color::BLUE;
    setGold( blue(), 5000 );
    const SurrenderRun run = runSurrender( enemy, 100, blue(), {} );
    EXPECT_FALSE( run.result );
    EXPECT_EQ( run.polls, 0u );
    expectUntouchedOutside( {} );
}

TEST_F( SurrenderDialog, AcceptIsOpenWhenTheGoldCoversThePriceAndTheShortfallIsShownOtherwise )
{
    struct Case
    {
        const char * name;
        uint32_t gold;
        uint32_t price;
        bool canPay;
    };
    // The middle rows stand on either side of the limit: 1500 for a price of 1500 is enough, 1499
    // is not. The first row must be one that can be paid, since its picture is the reference for
    // the others.
    const Case cases[] = {
        { "plenty", 5000, 1, true },
        { "exactly the price", 1500, 1500, true },
        { "one short", 1499, 1500, false },
        { "no gold", 0, 100, false },
    };
    // What lies where the shortfall line goes when there is none.
    std::vector<uint8_t> clean;
    for ( const Case & c : cases ) {
        // The pictures of different rows are compared below, so each has to start from the same
        // background.
        norvane::Display::instance().fill( dialogsUntouchedColour );
        setGold( blue(), c.gold );
        // A pay-off can only be accepted; otherwise the window waits for the escape key.
        const SurrenderRun run =
            runSurrender( enemy, c.price, blue(), click( surrenderAccept ) + ( c.canPay ? Script{} : closeWithEscape ) );
        EXPECT_EQ( run.result, c.canPay ) << c.name;
        // A payable offer closes with the two polls of the click. Otherwise that click has no
        // effect and the escape key adds a third.
        EXPECT_EQ( run.polls, c.canPay ? 2u : 3u ) << c.name;
        EXPECT_EQ( run.overrun, 0u ) << c.name;
        const kit::DecodedPicture picture( run.firstFrame );
        // A disabled accept button is darkened and decodes as nothing.
        EXPECT_EQ( picture.at( surrenderAccept.x, surrenderAccept.y ).is( ICN::SURRENDR, 0 ), c.canPay ) << c.name;
        // Without a marketplace its button is never drawn.
        EXPECT_EQ( picture.count( ICN::ADVBTNS, 4 ), 0u ) << c.name;
        // A strip of 60 x 8 pixels above the accept button, cut from the picture of the open
        // window.
        const std::vector<uint8_t> strip =
            kit::imageLayer( norvane::Crop( run.firstFrame, surrenderAccept.x - 30, surrenderTopLeft.y + 152 - 15, 60, 8 ) );
        // Only the first row fills this; from then on it is the strip without a shortfall line.
        if ( clean.empty() ) {
            clean = strip;
        }
        // The strip must differ exactly when the price cannot be paid, so a missing line and a
        // needless one both fail.
        EXPECT_EQ( strip == clean, c.canPay ) << c.name;
        // The window takes no gold itself.
        EXPECT_EQ( blue().GetFunds().Get( Resource::GOLD ), static_cast<int32_t>( c.gold ) ) << c.name;
        expectUntouchedOutside( surrenderArea );
        expectCursorBack();
    }
}

TEST_F( SurrenderDialog, OnlyDeclineAndEscapeCloseTheWindowUnpaid )
{
    // One gold short of the price of 100, so the accept button is disabled in both cases.
    setGold( blue(), 99 );
    struct Case
    {
        const char * name;
        Script script;
        size_t polls;
    };
    // The polls add up to 1 + 2 + 1 = 4 for return, click and escape, and to 1 + 2 = 3 for return
    // and decline. A lower count would mean that an earlier step had already closed the window.
    const Case cases[] = {
        // Neither the return key nor a click on the disabled accept button closes the window.
        { "escape", key( SDLK_RETURN ) + click( surrenderAccept ) + closeWithEscape, 4 },
        { "decline", key( SDLK_RETURN ) + click( { surrenderTopLeft.x + 295 + 20, surrenderTopLeft.y + 152 + 10 } ), 3 },
    };
    for ( const Case & c : cases ) {
        const SurrenderRun run = runSurrender( enemy, 100, blue(), c.script );
        EXPECT_FALSE( run.result ) << c.name;
        EXPECT_EQ( run.polls, c.polls ) << c.name;
        EXPECT_EQ( run.overrun, 0u ) << c.name;
    }
}

TEST_F( SurrenderDialog, GoldBoughtAtTheMarketplaceEnablesAcceptWithoutClosing )
{
    // Index 9 on a map 8 tiles wide is the point 1, 1.
    addDialogsTown( Color::BLUE, BUILD_CASTLE | BUILD_MARKETPLACE, 9 );
    ASSERT_EQ( blue().GetCountMarketplace(), 1u );
    setGold( blue(), 100 );
    std::vector<bool> openings;
    // The first visit leaves the kingdom short, the second covers the price.
    Dialog::SetAnswerer( std::make_unique<MarketAnswerer>( 200, openings ) );
    // The gold goes from 100 to 300 after the first visit, still short of 500, and to exactly 500
    // after the second. The accept button is clicked before, between and after the visits, and
    // only the last click may close the window.
    const SurrenderRun run = runSurrender( enemy, 500, blue(),
                                           click( surrenderAccept ) + click( surrenderMarket ) + click( surrenderAccept ) +
                                               click( surrenderMarket ) + click( surrenderAccept ) );
    EXPECT_TRUE( run.result );
    // Two visits, both opened as a town's marketplace and not as a trading post.
    EXPECT_EQ( openings, ( std::vector<bool>{ false, false } ) );
    // Five clicks of two polls each: the window stayed open until the very last one.
    EXPECT_EQ( run.polls, 10u );
    EXPECT_EQ( run.overrun, 0u );
    const kit::DecodedPicture picture( run.firstFrame );
    // With a marketplace in the kingdom its button is drawn, and it is there from the first
    // picture on.
    EXPECT_GT( picture.count( ICN::ADVBTNS, 4 ), 0u );
    expectUntouchedOutside( surrenderArea );
    expectCursorBack();
}
