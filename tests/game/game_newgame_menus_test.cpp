// The new-game menu, the multi-player menu and the hot-seat player count driven poll by
// poll on the dummy video driver with the kit's coded sheets: what each returns for
// clicks, hotkeys, digit keys and close requests, what it leaves in the settings, what
// it explains, and where its column stands. Every run checks that the cursor is given
// back and that the script was not outlived.
#include "game_newgame_menus.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "cursor.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_newgame.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_newgame_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "math_base.h"
#include "mus.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace newgame_menus_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Hotkey events of the menus' buttons.
        constexpr int standardKey = 5;
        constexpr int campaignKey = 6;
        constexpr int multiKey = 7;
        constexpr int settingsKey = 8;
        constexpr int hotSeatKey = 10;
        constexpr int battleOnlyKey = 13;

        // The folder is worked out once, when the test program starts, so changing the variable or
        // the working directory later has no effect. A variable that is set but empty counts as
        // not set and falls back to "gallery" under the working directory.
        const std::string newGameGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        // The column's x on a screen of that width, worked out from the kit's panel and button sizes.
        int32_t expectedColumnX( const int32_t screenWidth )
        {
            // The gap kept at the right of the panel equals the gap above it on a 480-pixel-high
            // screen. The screen width enters as a plain addend, so going from 640 to 1024 moves
            // the column right by exactly 384.
            const int32_t panelX = screenWidth - kit::newGameMenuPanelWidth - ( 480 - kit::newGameMenuPanelHeight );
            // The two halves are rounded down separately, and merging them could move the column
            // by a pixel: 8 / 2 - 3 / 2 is 3, while ( 8 - 3 ) / 2 is 2.
            return panelX + 16 + ( kit::newGameMenuPanelWidth - 16 ) / 2 - kit::newGameMenuButtonWidth / 2 - 3;
        }

        // The middle of the button in a slot, as drawn at the sprite's own offset.
        norvane::Point slotMiddle( const int32_t slot, const int32_t screenWidth = 640 )
        {
            // No screen height is involved: slots start at 46 and follow every 66 pixels, so slot
            // 5 begins at 46 + 330 = 376. The sprite's own offset is added because the drawn
            // button does not start exactly at the slot's corner.
            return { expectedColumnX( screenWidth ) + kit::newGameMenuButtonOffset.x + kit::newGameMenuButtonWidth / 2,
                     46 + 66 * slot + kit::newGameMenuButtonOffset.y + kit::newGameMenuButtonHeight / 2 };
        }

        // The point is worked out for the default width of 640, so this fits only runs on a
        // 640-pixel-wide screen. A click spans two polls, which is why a choice made by a click is
        // expected to end in poll 2 and one made by a key in poll 1.
        Script clickSlot( const int32_t slot )
        {
            const norvane::Point middle = slotMiddle( slot );
            return kit::leftClick( middle.x, middle.y );
        }

        // The release comes in a poll of its own, so the right button is still down when the poll
        // of the press has been handled.
        Script rightHoldSlot( const int32_t slot )
        {
            const norvane::Point p = slotMiddle( slot );
            return { { kit::mouseMotion( p.x, p.y ), kit::mouseDown( SDL_BUTTON_RIGHT, p.x, p.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, p.x, p.y ) } };
        }

        // The whole stroke fits in a single poll, so each key adds exactly one to the expected
        // poll count.
        Script pressKey( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // The key is looked up when the script is built, so this must run after SetUp has restored
        // the default hotkeys. Tables of cases that use it therefore belong inside the test
        // bodies, not at namespace scope.
        Script pressHotkey( const int eventId )
        {
            return pressKey( Game::HotKeyCode( eventId ) );
        }

        // The tests follow this with another key, because the menus are expected to go on polling
        // after a close request; the following key then gives the result in poll 2.
        Script closeRequest()
        {
            return { { kit::quitEvent() } };
        }

        // What one run of a menu leaves behind, copied out so that it outlives the scripted events
        // it was taken from.
        struct MenuRun
        {
            int result{ -1 };
            size_t polls{ 0 };
            std::vector<std::string> boxes;
            std::vector<norvane::Image> frames;
            std::string said;
        };

        // The boxes but the new-game menu's own listing, which stands between the same fences.
        std::vector<std::string> helpBoxes( const MenuRun & run )
        {
            std::vector<std::string> boxes;
            for ( const std::string & box : run.boxes ) {
                // Searching backwards from position 0 can match only at the very start, so this
                // drops boxes that begin with "New Game" and keeps those that merely mention it.
                if ( box.rfind( "New Game", 0 ) != 0 ) {
                    boxes.push_back( box );
                }
            }
            return boxes;
        }

        // SetUp and TearDown bracket each test because the settings, the display, the hotkeys and
        // the sprite store are shared by the whole process. The tests then go through runMenu,
        // which checks the cursor and the script's length the same way for each menu.
        class NewGameMenusTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                std::vector<kit::AggEntry> entries = kit::datasetNewGameMenuEntries();
                // The dialog sheets join the menu sheets in one list, since the help boxes and the
                // settings window are drawn during these tests as well as the menus themselves.
                for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                    entries.push_back( std::move( entry ) );
                }
                _sheets.replace( entries );
                // This follows the change of sheets, so that sprites loaded from an earlier data
                // set are not drawn in place of the new ones.
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                display().resize( 640, 480 );
                ASSERT_TRUE( kit::makeDirs( _roots.last() ) );
                Settings & conf = Settings::Get();
                // The type and video mode are remembered before anything changes them; TearDown
                // writes them back for the tests that follow.
                _gameType = conf.GameType();
                _videoMode = conf.VideoMode();
                conf.SetVideoMode( { 640, 480 } );
                conf.SetEvilInterface( false );
                Game::HotKeysDefaults();
                // With cycling paused, the colours of a frame do not depend on when it was taken,
                // which the pixel checksums of the gallery need. TearDown resumes it.
                LocalEvent::Get().PauseCycling();
            }

            void TearDown() override
            {
                // runMenu switches this off itself; doing it again covers a run that was left
                // early by an exception.
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                // A test's listener may hold a reference to a vector local to that test, so it
                // must not stay registered into the next one.
                AGG::SetAudioRequestListener( nullptr );
                Settings & conf = Settings::Get();
                conf.SetGameType( _gameType );
                conf.SetVideoMode( _videoMode );
                // One test enlarges the display, so the size is put back here whatever the test
                // did.
                display().resize( 640, 480 );
                kit::emptySpriteStore();
            }

            // Runs a menu with the script in text-support mode; checks that the cursor comes back hidden with its
            // theme and that the menu ended before its script ran out.
            static MenuRun runMenu( const std::function<int()> & menu, const Script & script )
            {
                Cursor & cursor = Cursor::Get();
                // The theme and the hidden state set here are the ones compared after the run. A
                // menu that changes either must put it back before it returns.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                MenuRun run;
                // The mode has to be on before the menu starts, because the boxes and the key
                // listing are read from the text it writes to the error stream.
                Logging::setTextSupportMode( true );
                {
                    // The inner block limits the scripted events to this one menu. Frames, polls
                    // and cursor states must be read before its closing brace, where the object is
                    // destroyed.
                    kit::DialogEvents events( script );
                    // The test library allows one capture of the error stream at a time, so each
                    // start needs its matching read before the next run begins.
                    testing::internal::CaptureStderr();
                    run.result = menu();
                    run.said = testing::internal::GetCapturedStderr();
                    run.boxes = kit::boxesSaid( run.said );
                    run.frames = events.frames();
                    run.polls = events.polls();
                    // A menu that asks for more polls than the script holds fails here, so a
                    // choice that was wrongly ignored is noticed even when the result happens to
                    // agree.
                    EXPECT_EQ( events.overrun(), 0U );
                    // The emptiness test must come first, since front() on an empty vector is
                    // undefined. A menu that never polled passes this check; otherwise the cursor
                    // must be visible at its first poll.
                    EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                }
                Logging::setTextSupportMode( false );

                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                return run;
            }

            // The flag says whether Campaign Game can be chosen; with false its button is disabled
            // and its key does nothing.
            static MenuRun runNewGame( const bool campaign, const Script & script )
            {
                // The mode is cast to int so that menus returning a mode and the one returning a
                // player count can share runMenu.
                return runMenu( [campaign] { return static_cast<int>( norvane::runNewGameMenu( campaign ) ); }, script );
            }

            // Members are built in this order and destroyed in reverse, so the video session
            // exists before the other kit objects and outlasts them.
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            // Starts with no sheets; SetUp fills it through replace().
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
            int _gameType{ 0 };
            norvane::Size _videoMode;
        };

        struct ChoiceCase
        {
            const char * name;
            bool campaign;
            Script script;
            int result;
            // The poll the menu ended in: a choice that did nothing is seen by the menu lasting longer.
            size_t polls;
        };
    } // namespace

    // Joining two scripts plays the second one's polls after the first's. Rows for a choice that
    // must do nothing end with Escape, and the count shows which input ended the menu: a click on
    // disabled Campaign takes 2 polls and Escape 1, so 3 is expected.
    TEST_F( NewGameMenusTest, TheNewGameMenuReturnsTheChosenMode )
    {
        const ChoiceCase cases[] = {
            { "Standard by its key", false, pressHotkey( standardKey ), norvane::GAME_NEW_STANDARD, 1 },
            { "Standard by a click", false, clickSlot( 0 ), norvane::GAME_NEW_STANDARD, 2 },
            { "Campaign by its key", true, pressHotkey( campaignKey ), norvane::GAME_NEW_CAMPAIGN_SELECTION, 1 },
            { "Campaign by a click", true, clickSlot( 1 ), norvane::GAME_NEW_CAMPAIGN_SELECTION, 2 },
            { "disabled Campaign's key", false, pressHotkey( campaignKey ) + pressKey( SDLK_ESCAPE ), norvane::GAME_MAIN_MENU, 2 },
            { "disabled Campaign's click", false, clickSlot( 1 ) + pressKey( SDLK_ESCAPE ), norvane::GAME_MAIN_MENU, 3 },
            { "Multi-Player by its key", false, pressHotkey( multiKey ), norvane::GAME_NEW_MULTI, 1 },
            { "Multi-Player by a click", false, clickSlot( 2 ), norvane::GAME_NEW_MULTI, 2 },
            { "Battle Only by its key", false, pressHotkey( battleOnlyKey ), norvane::GAME_NEW_BATTLE_ONLY, 1 },
            { "Battle Only by a click", false, clickSlot( 3 ), norvane::GAME_NEW_BATTLE_ONLY, 2 },
            { "Cancel by a click", false, clickSlot( 5 ), norvane::GAME_MAIN_MENU, 2 },
            { "Cancel by the exit key", false, pressKey( SDLK_ESCAPE ), norvane::GAME_MAIN_MENU, 1 },
            { "a close request", false, closeRequest() + pressHotkey( standardKey ), norvane::GAME_NEW_STANDARD, 2 },
            // A click that starts on a button and ends beside it chooses nothing.
            { "a press dragged off", false,
              Script{ { kit::mouseMotion( slotMiddle( 0 ).x, slotMiddle( 0 ).y ),
                        kit::mouseDown( SDL_BUTTON_LEFT, slotMiddle( 0 ).x, slotMiddle( 0 ).y ) },
                      { kit::mouseMotion( 5, 5 ) },
                      { kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) } } +
                  pressKey( SDLK_ESCAPE ),
              norvane::GAME_MAIN_MENU, 4 },
        };
        for ( const ChoiceCase & choice : cases ) {
            SCOPED_TRACE( choice.name );
            const MenuRun run = runNewGame( choice.campaign, choice.script );
            EXPECT_EQ( run.result, choice.result );
            EXPECT_EQ( run.polls, choice.polls );
            // The menu's own key listing is filtered out first; without that the list would not be
            // empty even when no help was shown.
            EXPECT_TRUE( helpBoxes( run ).empty() );
        }

        // A button shows pressed while the left button is held on it and released once it comes up.
        const norvane::Point multi = slotMiddle( 2 );
        // The pointer moves away while the button is still down, and the release and an idle poll
        // follow, so the pressed and released looks fall into separate frames before Escape ends
        // the menu.
        const MenuRun held =
            runNewGame( false, Script{ { kit::mouseMotion( multi.x, multi.y ), kit::mouseDown( SDL_BUTTON_LEFT, multi.x, multi.y ) },
                                       { kit::mouseMotion( 5, 5 ) },
                                       { kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) },
                                       {} } +
                                   pressKey( SDLK_ESCAPE ) );
        // This must stop the test on failure, because frame 3 is read below.
        ASSERT_GE( held.frames.size(), 4U );
        // Each pair is a frame index and the sprite expected in it. A frame shows the menu before
        // that poll's events take effect: the press of poll 0 appears in frame 1 as sprite 5, and
        // the release of poll 2 in frame 3 as sprite 4 again.
        const std::pair<size_t, uint32_t> looks[] = { { 0, 4 }, { 1, 5 }, { 3, 4 } };
        for ( const auto & look : looks ) {
            EXPECT_TRUE( kit::DecodedPicture( held.frames[look.first] ).at( multi.x, multi.y ).is( ICN::BTNNEWGM, look.second ) )
                << look.first;
        }
    }

    TEST_F( NewGameMenusTest, GameSettingsOpensTheSettingsWindowAndLeadsToTheMainMenu )
    {
        for ( const Script & choose : { pressHotkey( settingsKey ), clickSlot( 4 ) } ) {
            // The settings window's own exit key closes it; the menu does not come back.
            const MenuRun run = runNewGame( false, choose + pressKey( SDLK_ESCAPE ) );
            EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );
            // One poll beyond the choice means that Escape was used up by the settings window and
            // the menu did not poll again: 1 + 1 = 2 for the key, 2 + 1 = 3 for the click.
            ASSERT_EQ( run.polls, choose.size() + 1 );
            // The settings window's panel stands in the middle of the screen while it polls.
            const kit::DecodedPicture shown( run.frames.back() );
            // Integer halving puts the panel's corner at ( 175, 158 ), so the point looked at is (
            // 180, 268 ). It is taken from the last frame, the one of the settings window's poll.
            EXPECT_EQ( shown.at( ( 640 - 289 ) / 2 + 5, ( 480 - 163 ) / 2 + 110 ).sheet, ICN::SPANBKG );
        }
    }

    TEST_F( NewGameMenusTest, EveryButtonExplainsItselfAlsoWhenDisabled )
    {
        const std::pair<int32_t, const char *> helps[] = {
            { 0, "A single player game playing out a single map." },
            { 1, "A single player game playing through a series of maps." },
            { 2, "A multi-player game, with several human players completing against each other on a single map." },
            { 3, "Setup and play a battle without loading any map." },
            { 4, "Change language, resolution and settings of the game." },
            { 5, "Cancel back to the main menu." },
        };
        for ( const auto & help : helps ) {
            SCOPED_TRACE( help.second );
            // The campaign flag is false for every slot, so slot 1 is asked for its help while its
            // button is disabled.
            const MenuRun run = runNewGame( false, rightHoldSlot( help.first ) + pressKey( SDLK_ESCAPE ) );
            EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );
            const std::vector<std::string> boxes = helpBoxes( run );
            // Exactly one box is required, which also makes reading boxes[0] below valid.
            ASSERT_EQ( boxes.size(), 1U );
            EXPECT_NE( boxes[0].find( help.second ), std::string::npos ) << boxes[0];
        }
    }

    TEST_F( NewGameMenusTest, TheNewGameMenuKeepsTheOptionsAndPanelsOfTheGameItLeaves )
    {
        Settings & conf = Settings::Get();
        // The stored file holds the option and a radar place; a game played since switched the option off and dragged
        // the radar elsewhere. Both are the player's, so the menu must not read the file back over them.
        const norvane::Point radar = conf.PosRadar();
        conf.ExtSetModes( Settings::GAME_SHOW_SYSTEM_INFO );
        conf.SetPosRadar( { 7, 9 } );
        // The order matters: the file is written while the option is on and the radar is at ( 7, 9
        // ), and only afterwards are the live settings changed. Had the menu read the file, the
        // checks below would find the option on and the radar at ( 7, 9 ) again.
        ASSERT_TRUE( conf.BinarySave() );
        conf.ExtResetModes( Settings::GAME_SHOW_SYSTEM_INFO );
        conf.SetPosRadar( { 70, 90 } );
        // A name is set so that the check after the run can tell that the menu cleared it, not
        // that it was empty all along.
        Game::SetLastSavename( "/saves/last.sav" );

        std::vector<AGG::AudioRequest> requests;
        // The listener has to be in place before the menu runs, as the music is requested during
        // the run.
        AGG::SetAudioRequestListener( [&requests]( const AGG::AudioRequest & request ) { requests.push_back( request ); } );

        // The data set holds no campaign maps: the menu of the game loop offers no campaign, and its key does nothing.
        const MenuRun run =
            runMenu( [] { return static_cast<int>( Game::NewGame() ); }, pressHotkey( campaignKey ) + pressKey( SDLK_ESCAPE ) );
        EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( run.polls, 2U );
        EXPECT_FALSE( conf.ExtGameShowSystemInfo() );
        EXPECT_EQ( conf.PosRadar(), norvane::Point( 70, 90 ) );
        // The radar place is put back before the first check that can end the test early, so a
        // failure there does not leave the changed place behind.
        conf.SetPosRadar( radar );
        EXPECT_EQ( Game::GetLastSavename(), "" );
        // A single request is expected in the whole run, so starting the music twice would fail as
        // well.
        ASSERT_EQ( requests.size(), 1U );
        EXPECT_TRUE( requests[0].music );
        EXPECT_EQ( requests[0].id, MUS::MAIN_MENU );
        EXPECT_TRUE( requests[0].loop );

        // The listing of the keys, quoted as the menu writes it.
        auto press = []( const int eventId, const std::string & ending ) {
            // The key's name is taken from the current hotkeys, so the expected text follows their
            // defaults instead of repeating them.
            return std::string( "Press " ) + Game::getHotKeyNameByEventId( eventId ) + ending + "\n";
        };
        // The lines must stand in this order between the two fences. Battle Only has a hotkey but
        // no line of its own here.
        const std::string listing = "----------\nNew Game\n\n" + press( standardKey, " to choose Standard Game." ) +
                                    press( campaignKey, " to choose Campaign Game." ) + press( multiKey, " to choose Multiplayer Game." ) +
                                    press( settingsKey, " to open Game Settings." ) +
                                    press( Game::EVENT_DEFAULT_EXIT, " to come back to Main Menu." ) + "----------\n";
        // Only the beginning of the captured text has to match, so the listing must come first but
        // other output may follow it.
        EXPECT_EQ( run.said.rfind( listing, 0 ), 0U ) << run.said;
    }

    TEST_F( NewGameMenusTest, TheColumnStandsAtTheRightOfAnyScreenAtFixedHeights )
    {
        for ( const norvane::Size size : { norvane::Size( 640, 480 ), norvane::Size( 1024, 768 ) } ) {
            SCOPED_TRACE( size.width );
            display().resize( size.width, size.height );
            // The store is emptied after the resize, so that each screen size starts with sprites
            // loaded afresh.
            kit::emptySpriteStore();
            EXPECT_EQ( norvane::newGameMenuLayout().columnX, expectedColumnX( size.width ) );
            // The panel's height is measured from 480 on both screens: on the one 768 pixels high
            // it stays where it was instead of moving to the bottom.
            EXPECT_EQ( norvane::newGameMenuLayout().panel.y, 480 - kit::newGameMenuPanelHeight );

            const MenuRun run = runNewGame( false, pressKey( SDLK_ESCAPE ) );
            ASSERT_FALSE( run.frames.empty() );
            const kit::DecodedPicture shown( run.frames[0] );
            const norvane::Rect standard = shown.bounds( ICN::BTNNEWGM, 0 );
            EXPECT_EQ( standard.x, expectedColumnX( size.width ) + kit::newGameMenuButtonOffset.x );
            EXPECT_EQ( standard.y, 46 + kit::newGameMenuButtonOffset.y );
            // Cancel's top edge in the last slot (the Battle Only button is cut from the same frame).
            const int32_t cancelX = expectedColumnX( size.width ) + kit::newGameMenuButtonOffset.x + 2;
            const int32_t cancelTop = 46 + 66 * 5 + kit::newGameMenuButtonOffset.y;
            // The two checks pin the edge to one row: the pixel at it belongs to Cancel and the
            // one just above does not. The bounds of frame 6 would not do, since they would take
            // in the Battle Only button too.
            EXPECT_TRUE( shown.at( cancelX, cancelTop ).is( ICN::BTNNEWGM, 6 ) );
            EXPECT_FALSE( shown.at( cancelX, cancelTop - 1 ).is( ICN::BTNNEWGM, 6 ) );
            // The panel shows left of the buttons and under the first one.
            const norvane::NewGameMenuLayout layout = norvane::newGameMenuLayout();
            EXPECT_TRUE( shown.at( layout.panel.x + 2, layout.panel.y + 2 ).is( ICN::REDBACK, 0 ) );
            // Campaign Game shows its disabled look: no frame of the released sheet.
            EXPECT_EQ( shown.bounds( ICN::BTNNEWGM, 2 ).width, 0 );
        }
    }

    TEST_F( NewGameMenusTest, TheMultiPlayerMenuKeepsOnlyTheBattleOnlyType )
    {
        struct TypeCase
        {
            int before;
            Script script;
            int result;
            int after;
            size_t polls;
        };
        // Hot seat counts as a type to be reset like the others: the second row enters with it,
        // chooses Hot Seat and still leaves the standard type in the settings.
        const TypeCase cases[] = {
            { Settings::TYPE_BATTLEONLY, pressHotkey( hotSeatKey ), norvane::GAME_NEW_HOT_SEAT, Settings::TYPE_BATTLEONLY, 1 },
            { Settings::TYPE_HOTSEAT, clickSlot( 0 ), norvane::GAME_NEW_HOT_SEAT, Settings::TYPE_STANDARD, 2 },
            { Settings::TYPE_CAMPAIGN | Settings::TYPE_LOADFILE, clickSlot( 5 ), norvane::GAME_MAIN_MENU, Settings::TYPE_STANDARD, 2 },
            // The network button is not there to be clicked.
            { Settings::TYPE_STANDARD, clickSlot( 1 ) + pressKey( SDLK_ESCAPE ), norvane::GAME_MAIN_MENU, Settings::TYPE_STANDARD, 3 },
            { Settings::TYPE_STANDARD, closeRequest() + pressKey( SDLK_ESCAPE ), norvane::GAME_MAIN_MENU, Settings::TYPE_STANDARD, 2 },
        };
        for ( const TypeCase & choice : cases ) {
            SCOPED_TRACE( choice.before );
            // The type is set anew for each row, because the previous run may have changed it.
            Settings::Get().SetGameType( choice.before );
            const MenuRun run = runMenu( [] { return static_cast<int>( Game::NewMulti() ); }, choice.script );
            EXPECT_EQ( run.result, choice.result );
            EXPECT_EQ( run.polls, choice.polls );
            EXPECT_EQ( Settings::Get().GameType(), choice.after );
        }

        // Battle Only leads here with its type: the menu is passed through, not reset.
        Settings::Get().SetGameType( Settings::TYPE_BATTLEONLY );
        const MenuRun run = runMenu( [] { return static_cast<int>( Game::NewMulti() ); }, rightHoldSlot( 0 ) + pressKey( SDLK_ESCAPE ) );
        // The boxes are counted unfiltered here, so the help must be the only one this menu
        // writes.
        ASSERT_EQ( run.boxes.size(), 1U );
        EXPECT_NE( run.boxes[0].find( "2 to 4 players play around the same computer" ), std::string::npos ) << run.boxes[0];
        ASSERT_FALSE( run.frames.empty() );
        const kit::DecodedPicture shown( run.frames[0] );
        EXPECT_EQ( shown.bounds( ICN::BTNMP, 2 ).width, 0 ) << "the network button is drawn";
        EXPECT_NE( shown.bounds( ICN::BTNMP, 0 ).width, 0 );
        EXPECT_NE( shown.bounds( ICN::BTNMP, 8 ).width, 0 );
    }

    TEST_F( NewGameMenusTest, ThePlayerCountTakesTheDigitKeysTwoToSix )
    {
        struct CountCase
        {
            const char * name;
            Script script;
            int result;
            size_t polls;
        };
        // The count is the slot plus 2, so slot 0 gives 2 and slot 4 gives 6. Cancelling, by
        // Escape or by the button, gives 0, which cannot be mistaken for a count.
        const CountCase cases[] = {
            { "2", pressKey( SDLK_2 ), 2, 1 },
            { "3", pressKey( SDLK_3 ), 3, 1 },
            { "4", pressKey( SDLK_4 ), 4, 1 },
            { "5", pressKey( SDLK_5 ), 5, 1 },
            { "6", pressKey( SDLK_6 ), 6, 1 },
            { "1 and 7 do nothing", pressKey( SDLK_1 ) + pressKey( SDLK_7 ) + pressKey( SDLK_ESCAPE ), 0, 3 },
            { "the keypad is not the digit row", pressKey( SDLK_KP_3 ) + pressKey( SDLK_3 ), 3, 2 },
            { "a click for 2", clickSlot( 0 ), 2, 2 },
            { "a click for 6", clickSlot( 4 ), 6, 2 },
            { "Cancel", clickSlot( 5 ), 0, 2 },
            { "a close request", closeRequest() + pressKey( SDLK_5 ), 5, 2 },
        };
        for ( const CountCase & choice : cases ) {
            SCOPED_TRACE( choice.name );
            const MenuRun run = runMenu( [] { return Game::SelectCountPlayers(); }, choice.script );
            EXPECT_EQ( run.result, choice.result );
            EXPECT_EQ( run.polls, choice.polls );
        }

        // Slot 3 stands for five players, and with six as the highest count that leaves room for
        // one computer player, as the text must say.
        const MenuRun help = runMenu( [] { return Game::SelectCountPlayers(); }, rightHoldSlot( 3 ) + pressKey( SDLK_ESCAPE ) );
        ASSERT_EQ( help.boxes.size(), 1U );
        EXPECT_NE( help.boxes[0].find( "up to 1 additional computer player." ), std::string::npos ) << help.boxes[0];

        // The five counts stand in the first five slots, released, and Cancel in the last.
        ASSERT_FALSE( help.frames.empty() );
        const kit::DecodedPicture shown( help.frames[0] );
        const int32_t x = expectedColumnX( 640 ) + kit::newGameMenuButtonOffset.x + 2;
        for ( int32_t slot = 0; slot < 5; ++slot ) {
            // Released looks have the even sprite numbers: slot 4 is looked up at 46 + 264 plus
            // the offsets and must show sprite 8.
            EXPECT_TRUE(
                shown.at( x, 46 + 66 * slot + kit::newGameMenuButtonOffset.y + 2 ).is( ICN::BTNHOTST, static_cast<uint32_t>( 2 * slot ) ) )
                << slot;
        }
        // Cancel comes from the new-game menu's sheet, not from the sheet of the counts.
        EXPECT_TRUE( shown.at( x, 46 + 66 * 5 + kit::newGameMenuButtonOffset.y + 2 ).is( ICN::BTNNEWGM, 6 ) );
    }

    // The three menus, written under "gallery/" for people to look at and checked against the checksum of their pixels.
    TEST_F( NewGameMenusTest, Gallery )
    {
        // The file names tie this table to the list of menus below. A menu added there needs an
        // entry here too, as at() throws for a name it does not find.
        const std::map<std::string, uint32_t> checksums{
            { "new_game_menu.png", 3627450081U },
            { "new_game_menu_no_campaign.png", 1963059276U },
            { "multi_player_menu.png", 3233249304U },
            { "player_count.png", 4182785823U },
        };
        const std::pair<std::string, std::function<int()>> menus[] = {
            { "new_game_menu.png", [] { return static_cast<int>( norvane::runNewGameMenu( true ) ); } },
            { "new_game_menu_no_campaign.png", [] { return static_cast<int>( norvane::runNewGameMenu( false ) ); } },
            { "multi_player_menu.png", [] { return static_cast<int>( Game::NewMulti() ); } },
            { "player_count.png", [] { return Game::SelectCountPlayers(); } },
        };
        // A folder that already exists is no error, so the test can be run repeatedly.
        std::filesystem::create_directories( newGameGalleryFolder );
        for ( const auto & menu : menus ) {
            // Frame 0 is taken before Escape has any effect, so it shows the menu as it first
            // appears.
            const MenuRun run = runMenu( menu.second, pressKey( SDLK_ESCAPE ) );
            ASSERT_FALSE( run.frames.empty() );
            const std::string path = newGameGalleryFolder + "/" + menu.first;
            // The picture is saved before its checksum is compared, so after a mismatch the new
            // picture is there to be looked at.
            ASSERT_TRUE( norvane::Save( run.frames[0], path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( run.frames[0] );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( menu.first ) ) << "see " << path;
        }
    }
} // namespace newgame_menus_test
