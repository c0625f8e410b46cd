// The load menus driven poll by poll over a save folder of the test's own: which kinds
// of saved game lead on and which answer that there are none, where Cancel leads, the
// text-support listing, and the handlers' game type and way back when no file is chosen.
#include "game_load_menus.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "cursor.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_newgame_sheets.h"
#include "kit_picture_checks.h"
#include "kit_program_script.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace load_menus_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Worked out once, when the test program starts. A variable that is set but empty counts
        // as unset, so the pictures then go to "gallery" under the working directory. The folder
        // itself is made later, by the Gallery test.
        const std::string loadMenusGallery = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The middle of the button in a column slot at 640 x 480.
        norvane::Point loadSlotMiddle( const int32_t slot )
        {
            // The panel keeps the same gap to the right edge as it leaves below itself: 480 less
            // its height. The sum holds only for the 640 x 480 display that SetUp sets, and at
            // another size the clicks could miss the buttons.
            const int32_t panelX = 640 - kit::newGameMenuPanelWidth - ( 480 - kit::newGameMenuPanelHeight );
            const int32_t columnX = panelX + 16 + ( kit::newGameMenuPanelWidth - 16 ) / 2 - kit::newGameMenuButtonWidth / 2 - 3;
            // Slots are 66 pixels apart, counted from 0 at the top: slot 0 starts at y 46, slot 2
            // at 46 + 132 = 178 and slot 5, which is Cancel, at 46 + 330 = 376. The button's
            // offset and half its size then lead from the slot's corner to the middle.
            return { columnX + kit::newGameMenuButtonOffset.x + kit::newGameMenuButtonWidth / 2,
                     46 + 66 * slot + kit::newGameMenuButtonOffset.y + kit::newGameMenuButtonHeight / 2 };
        }

        Script clickLoadSlot( const int32_t slot )
        {
            const norvane::Point middle = loadSlotMiddle( slot );
            return kit::leftClick( middle.x, middle.y );
        }

        Script loadKey( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // What one run of a menu leaves to check. The boxes are picked out of the captured error
        // output in said, and result stays -1 until the menu has returned.
        struct LoadRun
        {
            int result{ -1 };
            std::vector<std::string> boxes;
            std::vector<norvane::Image> frames;
            std::string said;
        };

        // Counts boxes, not occurrences: a box that holds the text twice still adds 1.
        size_t boxesWith( const LoadRun & run, const std::string & text )
        {
            size_t count = 0;
            for ( const std::string & box : run.boxes ) {
                count += box.find( text ) != std::string::npos ? 1 : 0;
            }
            return count;
        }

        class LoadMenusTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                std::vector<kit::AggEntry> entries = kit::datasetNewGameMenuEntries();
                // The load menus, the message boxes and the file chooser draw from different
                // sheets, so the three lists are joined and handed over as one set.
                for ( const std::vector<kit::AggEntry> & more : { kit::datasetDialogEntries(), kit::datasetSelectFileEntries() } ) {
                    entries.insert( entries.end(), more.begin(), more.end() );
                }
                _sheets.replace( entries );
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                // loadSlotMiddle computes its points for exactly this size.
                norvane::Display::instance().resize( 640, 480 );
                // The folder has to exist before addSaveFile or a test writes into it.
                ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
                // Settings outlives the test and the load handlers change the type, so it is kept
                // here for TearDown to put back.
                _gameType = Settings::Get().GameType();
                Settings::Get().SetEvilInterface( false );
                // The scripts press whatever HotKeyCode returns and the listing test prints key
                // names, so both start from the default bindings.
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
            }

            void TearDown() override
            {
                // runLoadMenu turns this off itself; doing it again covers a run left early by an
                // exception.
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                Settings::Get().SetGameType( _gameType );
                kit::emptySpriteStore();
            }

            // Any bytes will do: the menus look at the names only.
            static void addSaveFile( const std::string & name )
            {
                // A failed ASSERT_TRUE returns from this helper only. The test is marked as
                // failed, but its body goes on without the file.
                ASSERT_TRUE( kit::writeFile( Game::GetSaveDir() + "/" + name, { 1, 2, 3 } ) );
            }

            // Plays the script against one menu and gathers what it returned, said and drew. The
            // menu has to return by itself within the script, so a script ends with the input that
            // leaves the menu.
            static LoadRun runLoadMenu( const std::function<int()> & menu, const Script & script )
            {
                // A known theme and a hidden pointer are set before the menu runs, so that the two
                // checks at the end can tell whether the menu put both back.
                Cursor::Get().SetThemes( 0x2000 );
                norvane::cursor().show( false );
                LoadRun run;
                // The boxes and the listing are read from the error output, so text support has to
                // be on before the menu starts.
                Logging::setTextSupportMode( true );
                {
                    kit::DialogEvents events( script );
                    // Capturing starts before the menu is called because the listing is the first
                    // thing it prints. Fetching the text also ends the capture, which leaves the
                    // next run free to start its own.
                    testing::internal::CaptureStderr();
                    run.result = menu();
                    run.said = testing::internal::GetCapturedStderr();
                    run.boxes = kit::boxesSaid( run.said );
                    run.frames = events.frames();
                    EXPECT_EQ( events.overrun(), 0U );
                    // More polls than script entries are fine, fewer are not: a menu that returned
                    // after two polls of a three-poll script would have left input unused, and its
                    // result would prove nothing about that input.
                    EXPECT_GE( events.polls(), script.size() ) << "the menu ended before its script";
                }
                Logging::setTextSupportMode( false );
                EXPECT_EQ( Cursor::Get().Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                return run;
            }

            // Members are built in this order and destroyed in reverse, so the video session is
            // there before the others and outlasts them.
            kit::VideoSession _video;
            // The fixture is built anew for each test, so saves written by one test do not turn up
            // in another. The tests that expect an empty folder rely on this.
            kit::IsolatedRoots _roots;
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
            int _gameType{ 0 };
        };
    } // namespace

    TEST_F( LoadMenusTest, OnlyHotSeatSavesAnswerStandardAndCampaignWithNoFiles )
    {
        addSaveFile( "one.savh" );
        // The upper-case ending checks that such a file is not taken for a standard or campaign
        // save either.
        addSaveFile( "two.SAVH" );

        // Standard and Campaign, by click and by hotkey, each tell there is nothing and the menu stays; Cancel leaves.
        const Script tries = clickLoadSlot( 0 ) + loadKey( SDLK_RETURN ) + clickLoadSlot( 1 ) + loadKey( SDLK_RETURN )
                             + loadKey( Game::HotKeyCode( 5 ) ) + loadKey( SDLK_RETURN ) + loadKey( Game::HotKeyCode( 6 ) ) + loadKey( SDLK_RETURN )
                             + loadKey( SDLK_ESCAPE );
        LoadRun run = runLoadMenu( Game::LoadGame, tries );
        EXPECT_EQ( run.result, norvane::GAME_MAIN_MENU );
        // Four boxes come from four tries: slots 0 and 1 by click, then hotkeys 5 and 6. The
        // Return after each try closes its box, and the final Escape leaves the menu.
        EXPECT_EQ( boxesWith( run, "No save files to load." ), 4U );

        // Multi-Player leads on whatever the folder holds, and there Hot Seat lists its games.
        run = runLoadMenu( Game::LoadGame, clickLoadSlot( 2 ) );
        EXPECT_EQ( run.result, norvane::GAME_LOAD_MULTI );
        run = runLoadMenu( Game::LoadMulti, clickLoadSlot( 0 ) );
        EXPECT_EQ( run.result, norvane::GAME_LOAD_HOT_SEAT );
        EXPECT_EQ( boxesWith( run, "No save files to load." ), 0U );

        // A standard save leads on too.
        addSaveFile( "three.sav" );
        // The file was added between two runs, so this also shows that the answer follows the
        // folder as it is now, not as an earlier run found it.
        run = runLoadMenu( Game::LoadGame, loadKey( Game::HotKeyCode( 5 ) ) );
        EXPECT_EQ( run.result, norvane::GAME_LOAD_STANDARD );
    }

    TEST_F( LoadMenusTest, CancelOfTheMultiPlayerMenuGoesBackToTheLoadMenu )
    {
        struct Case
        {
            const char * what;
            std::function<int()> menu;
            Script script;
            int expected;
        };
        // No save is written in this test, which is what makes the hot-seat case answer with a
        // box. Its Return closes that box, and only the Escape after it leaves the menu.
        const std::vector<Case> cases{
            { "load menu, Cancel clicked", Game::LoadGame, clickLoadSlot( 5 ), norvane::GAME_MAIN_MENU },
            { "multi-player menu, Cancel clicked", Game::LoadMulti, clickLoadSlot( 5 ), norvane::GAME_LOAD_GAME },
            { "multi-player menu, default exit", Game::LoadMulti, loadKey( SDLK_ESCAPE ), norvane::GAME_LOAD_GAME },
            { "multi-player menu, no hot-seat saves", Game::LoadMulti, clickLoadSlot( 0 ) + loadKey( SDLK_RETURN ) + loadKey( SDLK_ESCAPE ),
              norvane::GAME_LOAD_GAME },
            // A close request is no way out; the network slot answers nothing.
            { "multi-player menu, close request and the hidden slot", Game::LoadMulti,
              Script{ { kit::quitEvent() } } + clickLoadSlot( 1 ) + loadKey( SDLK_ESCAPE ), norvane::GAME_LOAD_GAME },
        };
        for ( const Case & c : cases ) {
            // The checks inside runLoadMenu fail without knowing the case; the trace adds its name
            // to their messages.
            SCOPED_TRACE( c.what );
            const LoadRun run = runLoadMenu( c.menu, c.script );
            EXPECT_EQ( run.result, c.expected );
        }
    }

    TEST_F( LoadMenusTest, TheListingComesBeforeAnythingIsDrawn )
    {
        const LoadRun run = runLoadMenu( Game::LoadGame, loadKey( SDLK_ESCAPE ) );
        // Key names are asked for by event rather than spelled out, so the text follows the
        // bindings: 5 is Standard, 6 Campaign, 7 Multi-Player and 15 the way back.
        const std::string expected = "----------\nLoad Game\n\nPress " + std::string( Game::getHotKeyNameByEventId( 5 ) )
                                     + " to choose Standard Game.\nPress " + Game::getHotKeyNameByEventId( 6 ) + " to choose Campaign Game.\nPress "
                                     + Game::getHotKeyNameByEventId( 7 ) + " to show Multi-Player Game.\nPress "
                                     + Game::getHotKeyNameByEventId( 15 ) + " to go back to Main Menu.\n----------\n";
        // Searching backwards from position 0 can match at the very start only, so this means
        // "begins with". Output after the listing is allowed.
        EXPECT_EQ( run.said.rfind( expected, 0 ), 0U ) << run.said;
    }

    TEST_F( LoadMenusTest, AHandlerSetsItsTypeAndComesBackWithoutAFile )
    {
        addSaveFile( "broken.sav" );
        const std::vector<std::pair<std::function<int()>, int>> handlers{ { Game::LoadStandard, Settings::TYPE_STANDARD },
                                                                          { Game::LoadCampaign, Settings::TYPE_CAMPAIGN },
                                                                          { Game::LoadHotseat, Settings::TYPE_HOTSEAT } };
        for ( const auto & handler : handlers ) {
            SCOPED_TRACE( handler.second );
            // Cleared before each handler, so that a type left by the one before cannot pass for
            // the handler's own.
            Settings::Get().SetGameType( 0 );
            // The file chooser is left at once.
            const LoadRun run = runLoadMenu( handler.first, loadKey( SDLK_ESCAPE ) );
            EXPECT_EQ( run.result, norvane::GAME_LOAD_GAME );
            EXPECT_EQ( Settings::Get().GameType(), handler.second );
        }

        // The dialog is called directly here, without a handler to choose the type, and has to
        // leave the type it found.
        Settings::Get().SetGameType( Settings::TYPE_HOTSEAT );
        const LoadRun run = runLoadMenu( Game::DisplayLoadGameDialog, loadKey( SDLK_ESCAPE ) );
        EXPECT_EQ( run.result, norvane::GAME_LOAD_GAME );
        EXPECT_EQ( Settings::Get().GameType(), Settings::TYPE_HOTSEAT );
    }

    // The save list of the standard handler: a save whose header is damaged (its map file name's length set to 0xFF)
    // is left out with an error line naming it, a save of another game type is left out without one, and a save that
    // is only its header is listed, picked, and refused with one error line and a box before the load menu comes back.
    TEST_F( LoadMenusTest, DamagedSavesAreReportedFromTheSaveList )
    {
        kit::SavHeader header;
        header.map.file = "meadow.mp2";
        header.map.name = "Meadow";
        const std::string headerOnly = Game::GetSaveDir() + "/header.sav";
        ASSERT_TRUE( kit::writeFile( headerOnly, kit::savHeader( header ) ) );
        std::vector<uint8_t> damaged = kit::savHeader( header );
        // Bytes 14, 15 and 16 are overwritten in place. The file keeps its size, and the rest of
        // its header stays as in the good save.
        for ( size_t i = 14; i < 17; ++i ) {
            damaged[i] = 0xFF;
        }
        const std::string damagedPath = Game::GetSaveDir() + "/damaged.sav";
        ASSERT_TRUE( kit::writeFile( damagedPath, damaged ) );
        // Changed after the other two files were built, so only this one carries the campaign
        // type. All three names end in .sav, which leaves the header to tell them apart.
        header.gameType = Settings::TYPE_CAMPAIGN;
        const std::string campaignPath = Game::GetSaveDir() + "/campaign.sav";
        ASSERT_TRUE( kit::writeFile( campaignPath, kit::savHeader( header ) ) );

        // The header-only save is the last one saved, so the list opens on it.
        Game::SetLastSavename( headerOnly );
        // One poll passes without input, the first Return picks the selected save, and the second
        // closes the box that refuses it.
        const LoadRun run = runLoadMenu( Game::LoadStandard, Script{ {} } + loadKey( SDLK_RETURN ) + loadKey( SDLK_RETURN ) );
        // Cleared before the checks, because a failing ASSERT_EQ would leave the test and the name
        // would stay set for later ones.
        Game::SetLastSavename( "" );
        EXPECT_EQ( run.result, norvane::GAME_LOAD_GAME );
        // An ASSERT, since the next check reads run.boxes[0] for its message.
        ASSERT_EQ( run.boxes.size(), 1U );
        EXPECT_EQ( boxesWith( run, "The saved game could not be loaded." ), 1U ) << run.boxes[0];

        const std::vector<std::string> errors = kit::errorLinesSaid( run.said );
        const auto linesNaming = [&errors]( const std::string & path ) {
            size_t count = 0;
            for ( const std::string & line : errors ) {
                count += kit::contains( line, path ) ? 1 : 0;
            }
            return count;
        };
        EXPECT_GE( linesNaming( damagedPath ), 1U ) << kit::joinedLines( errors );
        EXPECT_EQ( linesNaming( campaignPath ), 0U ) << kit::joinedLines( errors );
        EXPECT_EQ( linesNaming( headerOnly ), 1U ) << kit::joinedLines( errors );
        // The damaged save may be reported more than once, so its own count is used: with two
        // lines about it the total has to be 2 + 1 = 3. An error line about anything else breaks
        // the sum.
        EXPECT_EQ( errors.size(), linesNaming( damagedPath ) + 1 ) << kit::joinedLines( errors );
    }

    TEST_F( LoadMenusTest, Gallery )
    {
        const std::map<std::string, uint32_t> checksums{
            { "load_menu.png", 791366606U }, { "load_multi_menu.png", 3233249304U }, { "load_menu_no_files.png", 3674297843U } };
        std::filesystem::create_directories( loadMenusGallery );

        const LoadRun load = runLoadMenu( Game::LoadGame, loadKey( SDLK_ESCAPE ) );
        const LoadRun multi = runLoadMenu( Game::LoadMulti, loadKey( SDLK_ESCAPE ) );
        // The box shows in the poll after the click's release.
        const LoadRun noFiles = runLoadMenu( Game::LoadGame, clickLoadSlot( 0 ) + loadKey( SDLK_RETURN ) + loadKey( SDLK_ESCAPE ) );
        // The picture of the box is frames[2], which needs at least three frames.
        ASSERT_GE( noFiles.frames.size(), 3U );

        // These point into the three runs above, which have to stay alive until the loop is done.
        const std::vector<std::pair<std::string, const norvane::Image *>> pictures{
            { "load_menu.png", &load.frames.front() }, { "load_multi_menu.png", &multi.frames.front() }, { "load_menu_no_files.png", &noFiles.frames[2] } };
        for ( const auto & picture : pictures ) {
            const std::string path = loadMenusGallery + "/" + picture.first;
            // Saved before the checksum is compared, so that a mismatch leaves the new picture at
            // the path named in the message.
            ASSERT_TRUE( norvane::Save( *picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( *picture.second );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( picture.first ) ) << "see " << path;
        }
    }
} // namespace load_menus_test
