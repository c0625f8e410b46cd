// The main menu driven as a player drives it, poll by poll, on the dummy video driver,
// with the delay clock in the test's hand: the shingles lit, unlit and pressed, the
// door's animation and its lit frame, the choices and the quit question, the listing
// of text support mode and the first-run steps.
#include "game_mainmenu.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "end_signals.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_mainmenu_ui.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_end_signals.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_gamesettings_sheets.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_language.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_render_engine.h"
#include "kit_screen.h"
#include "kit_sysopts_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "math_base.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace main_menu_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        const std::string mainMenuGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        uint64_t mainMenuClockMs = 1000000;
        size_t mainMenuRenders = 0;

        void countMainMenuRender()
        {
            ++mainMenuRenders;
        }

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        norvane::Point shingleCentre( const uint32_t base )
        {
            const norvane::Rect area = kit::menuButtonArea( base );
            return { area.x + area.width / 2, area.y + area.height / 2 };
        }

        Script moveTo( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ) } };
        }

        Script clickOn( const norvane::Point & point )
        {
            return moveTo( point ) + kit::leftClick( point.x, point.y );
        }

        Script keyPolls( const std::vector<int32_t> & keys )
        {
            Script script;
            for ( const int32_t key : keys ) {
                script.push_back( kit::keyStroke( key ) );
            }
            return script;
        }

        // Moves the delay clock on as each poll begins and notes how many presentations came before it.
        class MenuEvents : public kit::DialogEvents
        {
        public:
            MenuEvents( Script script, const uint64_t stepMs ) : kit::DialogEvents( std::move( script ) ), _stepMs( stepMs ) {}

            bool poll( SDL_Event & event ) override
            {
                if ( !_inPoll ) {
                    _inPoll = true;
                    _renders.push_back( mainMenuRenders );
                    mainMenuClockMs += _stepMs;
                }
                const bool more = kit::DialogEvents::poll( event );
                if ( !more ) {
                    _inPoll = false;
                }
                return more;
            }

            // Presentations before each poll began.
            const std::vector<size_t> & renders() const { return _renders; }

        private:
            uint64_t _stepMs;
            bool _inPoll{ false };
            std::vector<size_t> _renders;
        };

        struct MenuRun
        {
            norvane::GameMode result{ norvane::GAME_NONE };
            std::vector<norvane::Image> frames;
            std::vector<size_t> renders;
            std::vector<std::string> boxes;
            std::string said;
            size_t polls{ 0 };
            // The menu, or a window it opened, ended the program on an end signal.
            bool endRequested{ false };
        };

        class MainMenuTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                std::vector<kit::AggEntry> entries = kit::datasetGameSettingsEntries();
                for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                    entries.push_back( std::move( entry ) );
                }
                _sheets.replace( entries );
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                display().resize( 640, 480 );
                ASSERT_TRUE( kit::makeDirs( _roots.last() ) );
                Settings & conf = Settings::Get();
                _language = conf.getGameLanguage();
                _videoMode = conf.VideoMode();
                conf.setGameLanguage( "" );
                conf.SetVideoMode( { 640, 480 } );
                conf.SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                Game::setDelayClock( [] { return mainMenuClockMs; } );
                Game::AnimateDelaysInitialize();
                display().subscribe( nullptr, countMainMenuRender );
            }

            void TearDown() override
            {
                display().subscribe( nullptr, nullptr );
                Game::setDelayClock( {} );
                Game::AnimateDelaysInitialize();
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                Settings & conf = Settings::Get();
                conf.setGameLanguage( _language );
                conf.SetVideoMode( _videoMode );
                conf.SetGameType( 0 );
                kit::emptySpriteStore();
            }

            std::string configText() const
            {
                const std::vector<uint8_t> bytes = kit::readFile( _roots.last() + "/norvane.cfg" );
                return std::string( bytes.begin(), bytes.end() );
            }

            void addCatalogues( const std::vector<std::string> & codes ) const
            {
                for ( const std::string & code : codes ) {
                    ASSERT_TRUE( kit::writeLanguageCatalogue( _roots.last() + "/files/lang/" + code + ".mo", code ) );
                }
            }

            // Runs the menu with the script, the delay clock moving on by stepMs as each poll begins; checks that the
            // cursor comes back. A script that runs out answers the quit question with yes. With `signalPoll`, SIGTERM
            // lands in that poll (see kit::SignalAtPoll); a watcher must live.
            static MenuRun runMenu( const Script & script, const uint64_t stepMs = 0, const bool firstRun = false,
                                    const size_t signalPoll = 0 )
            {
                Cursor & cursor = Cursor::Get();
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                MenuRun run;
                Logging::setTextSupportMode( true );
                {
                    MenuEvents events( script, stepMs );
                    const kit::SignalAtPoll signal( events, signalPoll );
                    testing::internal::CaptureStderr();
                    try {
                        run.result = Game::MainMenu( firstRun );
                    }
                    catch ( const norvane::EndRequested & ) {
                        run.endRequested = true;
                    }
                    run.said = testing::internal::GetCapturedStderr();
                    run.boxes = kit::boxesSaid( run.said );
                    run.frames = events.frames();
                    run.renders = events.renders();
                    run.polls = events.polls();
                    EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                }
                Logging::setTextSupportMode( false );

                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                return run;
            }

            static size_t countBoxesWith( const MenuRun & run, const std::string & text )
            {
                size_t count = 0;
                for ( const std::string & box : run.boxes ) {
                    count += box.find( text ) != std::string::npos ? 1 : 0;
                }
                return count;
            }

            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
            // The screen sets the pointer; the next test finds the one this test found.
            const CursorRestorer _pointer;
            std::string _language;
            norvane::Size _videoMode;
        };

        // The first few pixels, as "x,y", where two pictures of the same size differ outside the rectangle left out.
        std::vector<std::string> differingPixels( const norvane::Image & one, const norvane::Image & other,
                                                  const norvane::Rect & leftOut = {} )
        {
            std::vector<std::string> found;
            for ( int32_t y = 0; y < one.height() && found.size() < 5; ++y ) {
                for ( int32_t x = 0; x < one.width() && found.size() < 5; ++x ) {
                    const size_t at = static_cast<size_t>( y ) * static_cast<size_t>( one.width() ) + static_cast<size_t>( x );
                    if ( one.image()[at] != other.image()[at] && !leftOut.contains( { x, y } ) ) {
                        found.push_back( std::to_string( x ) + "," + std::to_string( y ) );
                    }
                }
            }
            return found;
        }

        // Which frame of the button of a base frame the decoder finds in its middle.
        uint32_t shownShingleFrame( const norvane::Image & frame, const uint32_t base )
        {
            const norvane::Point centre = shingleCentre( base );
            const kit::SheetFrame found = kit::DecodedPicture( frame ).at( centre.x, centre.y );
            return found.sheet == ICN::BTNSHNGL ? found.frame : 0;
        }

        // Which door frame the decoder finds at a row of the door's area, or -1.
        int shownDoorFrame( const kit::DecodedPicture & decoded, const int32_t row )
        {
            const kit::SheetFrame found = decoded.at( kit::mainMenuDoorArea.x + 20, kit::mainMenuDoorArea.y + row );
            return found.sheet == ICN::SHNGANIM ? static_cast<int>( found.frame ) : -1;
        }
    } // namespace

    TEST_F( MainMenuTest, MovingFromOneShingleToTheNextSwapsTheirLightInOnePassWithOneRender )
    {
        const norvane::Point newGame = shingleCentre( 1 );
        const norvane::Point loadGame = shingleCentre( 5 );
        const MenuRun run = runMenu( moveTo( newGame ) + moveTo( loadGame ) + Script{ {} } );
        ASSERT_GE( run.frames.size(), 4U );

        // As the first poll begins everything is released; after it New Game is lit.
        EXPECT_EQ( shownShingleFrame( run.frames[0], 1 ), 1U );
        EXPECT_EQ( shownShingleFrame( run.frames[1], 1 ), 2U );
        EXPECT_EQ( shownShingleFrame( run.frames[1], 5 ), 5U );
        // One pass later Load Game is lit and New Game is not.
        EXPECT_EQ( shownShingleFrame( run.frames[2], 1 ), 1U );
        EXPECT_EQ( shownShingleFrame( run.frames[2], 5 ), 6U );
        EXPECT_EQ( run.renders[2] - run.renders[1], 1U );
        // Nothing changes while the pointer rests: nothing is presented.
        EXPECT_EQ( run.renders[3] - run.renders[2], 0U );
        EXPECT_EQ( run.result, norvane::GAME_QUIT );
    }

    TEST_F( MainMenuTest, AHeldButtonShowsTheShinglePressedAndTheOthersStay )
    {
        const norvane::Point credits = shingleCentre( 13 );
        const MenuRun run = runMenu( moveTo( credits ) + Script{ { kit::mouseDown( SDL_BUTTON_LEFT, credits.x, credits.y ) },
                                                                 { kit::mouseMotion( 5, 5 ) },
                                                                 { kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) } } );
        ASSERT_GE( run.frames.size(), 5U );
        EXPECT_EQ( shownShingleFrame( run.frames[2], 13 ), 15U );
        EXPECT_EQ( shownShingleFrame( run.frames[2], 17 ), 17U );
        // Pulled away while held: released again, and the release elsewhere chose nothing.
        EXPECT_EQ( shownShingleFrame( run.frames[4], 13 ), 13U );
        EXPECT_EQ( run.result, norvane::GAME_QUIT );
    }

    struct ChoiceCase
    {
        const char * name;
        Script script;
        norvane::GameMode result;
        size_t quitQuestions;
    };

    TEST_F( MainMenuTest, EachChoiceGivesItsModeAndQuittingIsAlwaysAsked )
    {
        const norvane::Point quit = shingleCentre( 17 );
        const ChoiceCase cases[] = {
            { "key N", keyPolls( { SDLK_n } ), norvane::GAME_NEW_GAME, 0 },
            { "key L", keyPolls( { SDLK_l } ), norvane::GAME_LOAD_GAME, 0 },
            { "key H", keyPolls( { SDLK_h } ), norvane::GAME_HIGHSCORES, 0 },
            { "key C", keyPolls( { SDLK_c } ), norvane::GAME_CREDITS, 0 },
            { "click New Game", clickOn( shingleCentre( 1 ) ), norvane::GAME_NEW_GAME, 0 },
            { "click Load Game", clickOn( shingleCentre( 5 ) ), norvane::GAME_LOAD_GAME, 0 },
            { "click High Scores", clickOn( shingleCentre( 9 ) ), norvane::GAME_HIGHSCORES, 0 },
            { "click Credits", clickOn( shingleCentre( 13 ) ), norvane::GAME_CREDITS, 0 },
            { "Escape, yes", keyPolls( { SDLK_ESCAPE, SDLK_RETURN } ), norvane::GAME_QUIT, 1 },
            { "click Quit, yes", clickOn( quit ) + keyPolls( { SDLK_RETURN } ), norvane::GAME_QUIT, 1 },
            // A declined question keeps the menu; the script's end then answers yes.
            { "Escape, no", keyPolls( { SDLK_ESCAPE, SDLK_ESCAPE } ), norvane::GAME_QUIT, 2 },
            { "close request, yes", Script{ { kit::quitEvent() } } + keyPolls( { SDLK_RETURN } ), norvane::GAME_QUIT, 1 },
            { "close request, no", Script{ { kit::quitEvent() } } + keyPolls( { SDLK_ESCAPE } ), norvane::GAME_QUIT, 2 },
            // The settings window closes with Escape and the menu is built anew.
            { "key T", keyPolls( { SDLK_t, SDLK_ESCAPE } ), norvane::GAME_MAIN_MENU, 0 },
            { "click on the door", clickOn( { 100, 280 } ) + keyPolls( { SDLK_ESCAPE } ), norvane::GAME_MAIN_MENU, 0 },
            // Quit clicked and the settings key in the release's poll: declining the quit drops the settings request.
            { "Quit declined with the settings key",
              moveTo( quit ) + Script{ { kit::mouseDown( SDL_BUTTON_LEFT, quit.x, quit.y ) } } +
                  Script{ { kit::mouseUp( SDL_BUTTON_LEFT, quit.x, quit.y ), kit::keyDown( SDLK_t ), kit::keyUp( SDLK_t ) } } +
                  keyPolls( { SDLK_ESCAPE } ),
              norvane::GAME_QUIT, 2 },
        };
        for ( const ChoiceCase & choice : cases ) {
            SCOPED_TRACE( choice.name );
            Settings::Get().SetGameType( 5 );
            const MenuRun run = runMenu( choice.script );
            EXPECT_EQ( run.result, choice.result );
            EXPECT_EQ( countBoxesWith( run, "Are you sure you want to quit?" ), choice.quitQuestions );
            EXPECT_EQ( Settings::Get().GameType(), 0 );
        }
    }

    // The program's answer outside a game: the poll ends the program, from the menu or a window it opened, and nobody is
    // asked.
    TEST_F( MainMenuTest, AnEndSignalEndsTheProgramWithoutTheQuestion )
    {
        struct Case
        {
            const char * name;
            Script script;
            // The poll the signal lands in; 0 for one that came before the menu, during start-up.
            size_t signalPoll;
            size_t polls;
            size_t quitQuestions;
        };
        // Moves that choose nothing; an Escape long after, which asks, shows a menu that missed the signal.
        Script idle( 10, Script::value_type{ kit::mouseMotion( 5, 5 ) } );
        idle.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        const Case cases[] = {
            { "during start-up", idle, 0, 0, 0 },
            { "in the third poll of the menu", idle, 3, 3, 0 },
            // The question is a window of the menu's: the signal ends the program before it is answered.
            { "while the quit question shows", keyPolls( { SDLK_ESCAPE } ) + idle, 3, 3, 1 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            const norvane::EndSignals watch;
            const EndOnSignalScope outsideAGame( true );
            if ( c.signalPoll == 0 ) {
                ASSERT_EQ( raise( SIGTERM ), 0 );
            }
            const MenuRun run = runMenu( c.script, 0, false, c.signalPoll );
            EXPECT_TRUE( run.endRequested );
            EXPECT_EQ( countBoxesWith( run, "Are you sure you want to quit?" ), c.quitQuestions );
            EXPECT_EQ( run.polls, c.polls );
            EXPECT_FALSE( norvane::endSignalPending() );
        }

        // Left waiting by the polls of a game, a signal ends the program at the menu's first poll.
        const norvane::EndSignals watch;
        ASSERT_EQ( raise( SIGINT ), 0 );
        EXPECT_TRUE( LocalEvent::Get().HandleEvents( false, true ) );
        const EndOnSignalScope outsideAGame( true );
        EXPECT_TRUE( runMenu( idle ).endRequested );
    }

    // A first run cut short keeps nothing of its answers: the next start asks them all again.
    TEST_F( MainMenuTest, AnEndSignalInAnyFirstRunWindowEndsTheProgramAndLeavesTheStepsForTheNextStart )
    {
        // The language window of three languages: the left button goes down on the third name, Return chooses it;
        // Return closes the greeting, Escape the resolution chooser and Return "Please Remember".
        const int32_t chooserX = ( 640 - 220 ) / 2 + 10 + kit::radioButtonSide + 80;
        const int32_t chooserY = ( 480 - ( 25 * 3 + 90 ) ) / 2 + 40 + 50 + 8;
        const Script steps = Script{ { kit::mouseMotion( chooserX, chooserY ), kit::mouseDown( SDL_BUTTON_LEFT, chooserX, chooserY ) },
                                     { kit::mouseUp( SDL_BUTTON_LEFT, chooserX, chooserY ) } } +
                             keyPolls( { SDLK_RETURN, SDLK_RETURN, SDLK_ESCAPE, SDLK_RETURN, SDLK_n } );
        struct Case
        {
            const char * window;
            // The signal lands in this poll; the next, the window's, ends the program.
            size_t signalPoll;
        };
        const Case cases[] = {
            { "the language window", 1 }, { "the greeting", 3 }, { "the resolution chooser", 4 }, { "Please Remember", 5 }
        };
        addCatalogues( { "fr", "de" } );
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.window );
            Settings::Get().setGameLanguage( "" );
            const bool firstRunBefore = Settings::Get().isFirstGameRun();
            std::filesystem::remove( _roots.last() + "/norvane.cfg" );
            const norvane::EndSignals watch;
            const EndOnSignalScope outsideAGame( true );
            const MenuRun run = runMenu( steps, 0, true, c.signalPoll );
            EXPECT_TRUE( run.endRequested );
            EXPECT_EQ( run.polls, c.signalPoll );
            EXPECT_EQ( Settings::Get().isFirstGameRun(), firstRunBefore );
            EXPECT_FALSE( std::filesystem::exists( _roots.last() + "/norvane.cfg" ) );
        }
    }

    // The quit question is asked over the menu alone: declined, it leaves the menu as it was, with nothing of the
    // adventure screen (its panels are laid out only for a game). The adventure screen is built once per process, so
    // the fault shows in a process where no game was played yet, as CTest runs each test.
    TEST_F( MainMenuTest, ADeclinedQuitLeavesTheMenuAsItWas )
    {
        // With the adventure screen's sheets the panels would have something to draw.
        std::vector<kit::AggEntry> entries = kit::datasetGameSettingsEntries();
        for ( std::vector<kit::AggEntry> more : { kit::datasetDialogEntries(), kit::datasetMapSheetEntries() } ) {
            for ( kit::AggEntry & entry : more ) {
                entries.push_back( std::move( entry ) );
            }
        }
        _sheets.replace( entries );
        kit::emptySpriteStore();

        const norvane::Point quit = shingleCentre( 17 );
        struct Case
        {
            const char * name;
            Script show;
            Script ask;
            norvane::Rect leftOut;
        };
        // The Quit shingle itself, under the pointer, is not what this is about.
        const Case cases[] = {
            { "Escape", Script{ {} }, keyPolls( { SDLK_ESCAPE } ), {} },
            { "the Quit button", moveTo( quit ), kit::leftClick( quit.x, quit.y ), kit::menuButtonArea( 17 ) },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            // The menu shown, the question asked and declined, then a pass to look at the menu again.
            const MenuRun run = runMenu( c.show + c.ask + keyPolls( { SDLK_ESCAPE } ) + Script{ {} } );
            ASSERT_EQ( countBoxesWith( run, "Are you sure you want to quit?" ), 2U );
            const size_t asked = c.show.size() + c.ask.size();
            ASSERT_GT( run.frames.size(), asked + 1 );
            const norvane::Image & before = run.frames[c.show.size()];
            const norvane::Image & after = run.frames[asked + 1];
            ASSERT_EQ( before.width(), after.width() );
            ASSERT_EQ( before.height(), after.height() );
            ASSERT_FALSE( differingPixels( before, run.frames[asked] ).empty() ) << "the question was never shown";
            EXPECT_EQ( differingPixels( before, after, c.leftOut ), std::vector<std::string>() );
        }
    }

    // The click's release draws Quit's plain frame under a pointer that has not left; the question's box puts back
    // what was under it. Declined, Quit must show where the pointer is at once, not once it leaves and comes back.
    TEST_F( MainMenuTest, AfterADeclinedQuitTheQuitButtonShowsWhereThePointerIs )
    {
        const norvane::Point quit = shingleCentre( 17 );
        const std::vector<SDL_Event> no = kit::keyStroke( SDLK_ESCAPE );
        std::vector<SDL_Event> leaveAndNo{ kit::mouseMotion( 5, 5 ) };
        leaveAndNo.insert( leaveAndNo.end(), no.begin(), no.end() );
        struct Case
        {
            const char * name;
            // Up to the menu's first pass after the box closed; the frame looked at is the next one.
            Script script;
            uint32_t shown;
        };
        const Case cases[] = {
            { "Quit clicked, no", moveTo( quit ) + kit::leftClick( quit.x, quit.y ) + Script{ no, {} }, 18 },
            { "Quit clicked, the pointer gone, no", moveTo( quit ) + kit::leftClick( quit.x, quit.y ) + Script{ leaveAndNo, {} }, 17 },
            { "Escape on Quit, no", moveTo( quit ) + Script{ no, no, {} }, 18 },
            { "Escape on Quit, the pointer gone, no", moveTo( quit ) + Script{ no, leaveAndNo, {} }, 17 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            const MenuRun run = runMenu( c.script + Script{ {} } );
            ASSERT_GT( run.frames.size(), c.script.size() );
            EXPECT_EQ( shownShingleFrame( run.frames[c.script.size()], 17 ), c.shown );
            // The declined question and the one the script's end answers.
            EXPECT_EQ( countBoxesWith( run, "Are you sure you want to quit?" ), 2U );
        }
    }

    TEST_F( MainMenuTest, RightButtonHelpNamesWhatIsUnderThePointer )
    {
        const std::pair<norvane::Point, const char *> cases[] = {
            { shingleCentre( 1 ), "Start a single or multi-player game." },
            { shingleCentre( 5 ), "Load a previously saved game." },
            { shingleCentre( 9 ), "View the high scores screen." },
            { shingleCentre( 13 ), "View the credits screen." },
            { shingleCentre( 17 ), "Quit Valdrath and return to the operating system." },
            { { 100, 280 }, "Change language, resolution and settings of the game." },
        };
        for ( const auto & help : cases ) {
            SCOPED_TRACE( help.second );
            const norvane::Point & at = help.first;
            const MenuRun run = runMenu( Script{ { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) },
                                                 { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } } );
            EXPECT_EQ( countBoxesWith( run, help.second ), 1U ) << run.said;
        }
    }

    TEST_F( MainMenuTest, TheDoorStepsEvery250MillisecondsAndLightsOnlyUnderThePointer )
    {
        // 125 ms pass before every poll: the door steps at every second one, whether the pointer moves or not.
        const MenuRun run = runMenu(
            Script{ {}, {}, {}, {} } + moveTo( { 100, 300 } ) + Script{ {}, {}, {} } + moveTo( { 300, 300 } ) + Script{ {}, {} }, 125 );
        ASSERT_GE( run.frames.size(), 12U );
        std::vector<int> top;
        std::vector<int> bottom;
        for ( size_t i = 0; i < 12; ++i ) {
            const kit::DecodedPicture decoded( run.frames[i] );
            top.push_back( shownDoorFrame( decoded, 10 ) );
            bottom.push_back( shownDoorFrame( decoded, 100 ) );
        }
        // Frame 1 at the start (tick 0), then ticks 0, 1, 2, ... as the slot fires at passes 2, 4, 6, ...: frames 1, 2,
        // 3, ... (frame i shows what pass i left).
        EXPECT_EQ( top, ( std::vector<int>{ 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 } ) );
        // While the pointer is over the door (passes 5 to 8), each step lays the lit door under its top rows.
        EXPECT_EQ( bottom, ( std::vector<int>{ 1, 1, 1, 1, 2, 2, -1, -1, -1, -1, 5, 5 } ) );
        // The lit rows are frame 18 recoloured through table 8.
        norvane::Sprite lit( norvane::AGG::GetICN( ICN::SHNGANIM, 18 ) );
        norvane::ApplyPalette( lit, 8 );
        EXPECT_EQ( run.frames[7].image()[( kit::mainMenuDoorArea.y + 100 ) * 640 + kit::mainMenuDoorArea.x + 20],
                   lit.image()[100 * lit.width() + 20] );
        // Every step presents the display once.
        EXPECT_EQ( run.renders[2] - run.renders[1], 1U );
        EXPECT_EQ( run.renders[3] - run.renders[2], 0U );
    }

    TEST_F( MainMenuTest, AtTwiceTheSizeTheDoorAreaAndTheLitDoorScale )
    {
        EXPECT_EQ( Game::mainMenuSettingsArea( 1280, 960 ), norvane::Rect( 126, 404, 180, 320 ) );
        EXPECT_EQ( Game::mainMenuLitDoorSkip( 960 ), 110 );
        // Single precision, truncated: 63 * 1.5625 = 98.4375 and 55 * 1.25 = 68.75.
        EXPECT_EQ( Game::mainMenuSettingsArea( 1000, 600 ), norvane::Rect( 98, 252, 140, 200 ) );
        EXPECT_EQ( Game::mainMenuLitDoorSkip( 600 ), 68 );

        const kit::InstalledEngine engine( { { 1280, 960 }, { 640, 480 } } );
        ASSERT_TRUE( display().resize( 1280, 960 ) );
        ASSERT_EQ( display().height(), 960 );
        kit::emptySpriteStore();
        // The pointer on the door's top left corner, then just outside it.
        const MenuRun run = runMenu( moveTo( { 126, 404 } ) + Script{ {} } + moveTo( { 125, 404 } ) + Script{ {} }, 250 );
        ASSERT_GE( run.frames.size(), 5U );

        const norvane::Sprite & animated = norvane::AGG::GetICN( ICN::SHNGANIM, 2 );
        norvane::Sprite lit( norvane::AGG::GetICN( ICN::SHNGANIM, 18 ) );
        ASSERT_EQ( lit.y(), 404 );
        ASSERT_EQ( lit.height(), 320 );
        norvane::ApplyPalette( lit, 8 );
        const norvane::Image & shown = run.frames[2];
        const auto at = [&shown]( const int32_t x, const int32_t y ) { return shown.image()[y * 1280 + x]; };
        for ( const int32_t row : { 0, 50, 109, 110, 200, 319 } ) {
            SCOPED_TRACE( row );
            const norvane::Sprite & expected = row < 110 ? static_cast<const norvane::Sprite &>( animated ) : lit;
            EXPECT_EQ( at( 150, 404 + row ), expected.image()[row * expected.width() + 150 - expected.x()] );
        }
        // Outside the area the next step draws the animation alone.
        const norvane::Sprite & third = norvane::AGG::GetICN( ICN::SHNGANIM, 3 );
        EXPECT_EQ( run.frames[3].image()[( 404 + 200 ) * 1280 + 150], third.image()[200 * third.width() + 150 - third.x()] );
        display().resize( 640, 480 );
    }

    TEST_F( MainMenuTest, TextSupportListsTheKeysOfTheCurrentBindings )
    {
        const MenuRun run = runMenu( keyPolls( { SDLK_n } ) );
        EXPECT_EQ( run.result, norvane::GAME_NEW_GAME );
        const std::string listing = "----------\nMain Menu\n\nPress N to choose New Game.\nPress L to choose Load previously saved game.\n"
                                    "Press H to show High Scores.\nPress C to show Credits.\nPress T to open Game Settings.\n"
                                    "Press Escape to Quit the game.\n----------\n";
        EXPECT_EQ( run.said.substr( 0, listing.size() ), listing );
    }

    TEST_F( MainMenuTest, TheFirstRunStepsComeOnceAndClearTheOption )
    {
        struct FirstRunCase
        {
            const char * name;
            std::vector<std::string> catalogues;
            Script chooser;
            const char * language;
        };
        // The language window of three languages: the left button goes down on the third name.
        const int32_t chooserX = ( 640 - 220 ) / 2 + 10 + kit::radioButtonSide + 80;
        const int32_t chooserY = ( 480 - ( 25 * 3 + 90 ) ) / 2 + 40 + 50 + 8;
        const FirstRunCase cases[] = {
            { "English only", {}, {}, "" },
            { "two catalogues",
              { "fr", "de" },
              Script{ { kit::mouseMotion( chooserX, chooserY ), kit::mouseDown( SDL_BUTTON_LEFT, chooserX, chooserY ) },
                      { kit::mouseUp( SDL_BUTTON_LEFT, chooserX, chooserY ) } } +
                  keyPolls( { SDLK_RETURN } ),
              "de" },
        };
        for ( const FirstRunCase & firstRun : cases ) {
            SCOPED_TRACE( firstRun.name );
            addCatalogues( firstRun.catalogues );
            Settings::Get().setGameLanguage( "" );
            std::filesystem::remove( _roots.last() + "/norvane.cfg" );
            // The greeting, the resolution chooser closed, "Please Remember", then the menu's N.
            const MenuRun run = runMenu( firstRun.chooser + keyPolls( { SDLK_RETURN, SDLK_ESCAPE, SDLK_RETURN, SDLK_n } ), 0, true );
            EXPECT_EQ( run.result, norvane::GAME_NEW_GAME );
            EXPECT_EQ( run.polls, firstRun.chooser.size() + 4 );
            EXPECT_EQ( Settings::Get().getGameLanguage(), firstRun.language );
            EXPECT_EQ( countBoxesWith( run, "Greetings!" ), 1U );
            EXPECT_EQ( countBoxesWith( run, "Please Remember" ), 1U );
            EXPECT_FALSE( Settings::Get().isFirstGameRun() );
            EXPECT_NE( configText().find( "\nfirst time game run = off\n" ), std::string::npos ) << configText();

            // Every later call leaves the steps out.
            const MenuRun later = runMenu( keyPolls( { SDLK_n } ) );
            EXPECT_EQ( later.polls, 1U );
            EXPECT_EQ( countBoxesWith( later, "Greetings!" ) + countBoxesWith( later, "Please Remember" ), 0U );
            for ( const std::string & code : firstRun.catalogues ) {
                std::filesystem::remove( _roots.last() + "/files/lang/" + code + ".mo" );
            }
        }
    }

    // The menu with nothing lit, each shingle lit and pressed, the lit door and the two first-run boxes, written under
    // "gallery/" and checked against the checksum of their pixels.
    TEST_F( MainMenuTest, Gallery )
    {
        std::map<std::string, norvane::Image> pictures;
        {
            Script script{ {} };
            for ( const uint32_t base : { 1U, 5U, 9U, 13U, 17U } ) {
                const norvane::Point centre = shingleCentre( base );
                script = script + moveTo( centre ) + Script{ { kit::mouseDown( SDL_BUTTON_LEFT, centre.x, centre.y ) } } +
                         Script{ { kit::mouseMotion( 5, 5 ) }, { kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) } };
            }
            script = script + moveTo( { 100, 300 } ) + Script{ {} };
            const MenuRun run = runMenu( script, 0 );
            ASSERT_GE( run.frames.size(), 23U );
            pictures["main_menu.png"] = run.frames[1];
            const char * names[] = { "new_game", "load_game", "high_scores", "credits", "quit" };
            for ( size_t i = 0; i < 5; ++i ) {
                pictures[std::string( "main_menu_lit_" ) + names[i] + ".png"] = run.frames[2 + 4 * i];
                pictures[std::string( "main_menu_pressed_" ) + names[i] + ".png"] = run.frames[3 + 4 * i];
            }
        }
        {
            // The door steps at every poll once the pointer rests on it.
            const MenuRun run = runMenu( moveTo( { 100, 300 } ) + Script{ {} }, 250 );
            ASSERT_GE( run.frames.size(), 2U );
            pictures["main_menu_lit_door.png"] = run.frames[1];
        }
        {
            const MenuRun run = runMenu( keyPolls( { SDLK_RETURN, SDLK_ESCAPE, SDLK_RETURN, SDLK_n } ), 0, true );
            ASSERT_GE( run.frames.size(), 3U );
            pictures["main_menu_greetings.png"] = run.frames[0];
            pictures["main_menu_please_remember.png"] = run.frames[2];
        }

        const std::map<std::string, uint32_t> checksums{
            { "main_menu.png", 382446103U },
            { "main_menu_lit_new_game.png", 2694396130U },
            { "main_menu_lit_load_game.png", 863674987U },
            { "main_menu_lit_high_scores.png", 3720374073U },
            { "main_menu_lit_credits.png", 3558183687U },
            { "main_menu_lit_quit.png", 1296376709U },
            { "main_menu_pressed_new_game.png", 3504415176U },
            { "main_menu_pressed_load_game.png", 3915018417U },
            { "main_menu_pressed_high_scores.png", 977966427U },
            { "main_menu_pressed_credits.png", 2298945959U },
            { "main_menu_pressed_quit.png", 2838362038U },
            { "main_menu_lit_door.png", 3681508734U },
            { "main_menu_greetings.png", 1999501543U },
            { "main_menu_please_remember.png", 951388427U },
        };
        std::filesystem::create_directories( mainMenuGalleryFolder );
        for ( const auto & picture : pictures ) {
            const std::string path = mainMenuGalleryFolder + "/" + picture.first;
            ASSERT_TRUE( norvane::Save( picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture.second );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( picture.first ) ) << "see " << path;
        }
    }
} // namespace main_menu_test
