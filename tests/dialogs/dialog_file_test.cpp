// The file menu of the adventure screen, run through its real input loop on a 640 x 480
// display under SDL's dummy drivers and fed by the kit's dialog events. The menu hands
// every button over to the adventure screen's commands, whose confirmation boxes are
// answered by keys of the same script (Enter YES, Escape NO). The sheets are coded, so a
// test reads back which frame lies where; what the menu covered and the cursor must be
// as before once it closes. The gallery keeps the menu of both interfaces.
#include "dialog_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "dialog_selectfile.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_filemenu_sheets.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_mp2_frontier.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    using FileMenuScript = std::vector<std::vector<SDL_Event>>;

    // Colour 64 never occurs in a coded frame: what is left of it was never drawn over.
    constexpr uint8_t fileMenuUntouched = 64;
    constexpr int32_t fileMenuScreenWidth = 640;
    constexpr int32_t fileMenuScreenHeight = 480;
    constexpr int fileMenuCursorBefore = 0x2005;
    constexpr norvane::Point fileMenuOrigin{ ( fileMenuScreenWidth - kit::fileMenuWidth - 16 ) / 2,
                                             ( fileMenuScreenHeight - kit::fileMenuHeight ) / 2 };

    enum FileMenuButtonIndex
    {
        MENU_NEW,
        MENU_LOAD,
        MENU_SAVE,
        MENU_QUIT,
        MENU_CANCEL
    };

    constexpr norvane::Point fileMenuButtonOffsets[] = { { 62, 31 }, { 195, 31 }, { 62, 107 }, { 195, 107 }, { 128, 184 } };

    norvane::Point fileMenuButtonCentre( const int button )
    {
        const bool cancel = button == MENU_CANCEL;
        return { fileMenuOrigin.x + fileMenuButtonOffsets[button].x + ( cancel ? kit::fileMenuCancelWidth : kit::fileMenuButtonWidth ) / 2,
                 fileMenuOrigin.y + fileMenuButtonOffsets[button].y + ( cancel ? kit::fileMenuCancelHeight : kit::fileMenuButtonHeight ) / 2 };
    }

    FileMenuScript clickOn( const int button )
    {
        const norvane::Point at = fileMenuButtonCentre( button );
        return kit::leftClick( at.x, at.y );
    }

    FileMenuScript pressKey( const int32_t keyCode )
    {
        return { kit::keyStroke( keyCode ) };
    }

    const FileMenuScript answerYes = pressKey( SDLK_RETURN );
    const FileMenuScript answerNo = pressKey( SDLK_ESCAPE );

    FileMenuScript rightHoldOn( const int button )
    {
        const norvane::Point at = fileMenuButtonCentre( button );
        return { { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) },
                 {},
                 { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } };
    }

    // The save chooser as the adventure screen asks for it: records that it was asked and what the display held then,
    // and cancels.
    class SaveChooserSpy : public Dialog::Answerer
    {
    public:
        explicit SaveChooserSpy( std::vector<norvane::Image> & seen ) : _seen( seen ) {}

        std::string SelectFileSave() override
        {
            _seen.push_back( norvane::Display::instance() );
            return {};
        }

    private:
        std::vector<norvane::Image> & _seen;
    };

    struct FileMenuRun
    {
        int result{ -1 };
        norvane::Image firstFrame;
        std::vector<std::string> boxes;
        size_t overrun{ 0 };
    };

    class FileMenu : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display & display = norvane::Display::instance();
            display.resize( fileMenuScreenWidth, fileMenuScreenHeight );
            // The menu opens over a running adventure screen; made now, it draws its panels before the test's picture.
            Interface::Basic::Get();
            display.fill( fileMenuUntouched );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Cursor::Get().SetThemes( fileMenuCursorBefore, true );
            Settings & conf = Settings::Get();
            _evil = conf.ExtGameEvilInterface();
            _gameType = conf.GameType();
            conf.SetEvilInterface( false );
            conf.SetGameType( Settings::TYPE_STANDARD );
            ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
        }

        void TearDown() override
        {
            Settings & conf = Settings::Get();
            conf.SetEvilInterface( _evil );
            conf.SetGameType( _gameType );
            Dialog::SetAnswerer( nullptr );
            LocalEvent::Get().ResumeCycling();
        }

        // Runs the menu with the script; what the boxes said comes from the text support mode.
        static FileMenuRun runMenu( const FileMenuScript & script )
        {
            FileMenuRun run;
            Logging::setTextSupportMode( true );
            testing::internal::CaptureStderr();
            {
                kit::DialogEvents events( script );
                run.result = Dialog::Windows::FileOptions();
                run.overrun = events.overrun();

                if ( !events.frames().empty() ) {
                    run.firstFrame = events.frames().front();
                }
            }
            run.boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
            Logging::setTextSupportMode( false );
            return run;
        }

        // The menu is gone without a trace: every pixel is the colour the test began with, the cursor is as before.
        static void expectAllBack( const std::string & what )
        {
            const norvane::Display & display = norvane::Display::instance();
            int32_t touched = 0;
            for ( int32_t i = 0; i < display.width() * display.height(); ++i ) {
                touched += display.image()[i] != fileMenuUntouched ? 1 : 0;
            }
            EXPECT_EQ( touched, 0 ) << what;
            EXPECT_EQ( Cursor::Get().Themes(), fileMenuCursorBefore ) << what;
        }

        void addSave( const std::string & name ) const
        {
            ASSERT_TRUE( kit::writeFile( Game::GetSaveDir() + "/" + name, { 1, 2, 3 } ) );
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetFileMenuEntries() };
        bool _evil{ false };
        int _gameType{ 0 };
    };

    bool fileMenuSaid( const std::vector<std::string> & boxes, const std::string & text )
    {
        for ( const std::string & box : boxes ) {
            if ( box.find( text ) != std::string::npos ) {
                return true;
            }
        }
        return false;
    }
} // namespace

TEST_F( FileMenu, CancelAndBothDefaultHotkeysCloseWithNothingChosen )
{
    const FileMenuScript closers[] = { pressKey( SDLK_ESCAPE ), clickOn( MENU_CANCEL ), pressKey( SDLK_RETURN ) };
    for ( const FileMenuScript & closer : closers ) {
        const FileMenuRun run = runMenu( closer );
        EXPECT_EQ( run.result, norvane::GAME_NONE );
        EXPECT_EQ( run.overrun, 0u );
        EXPECT_TRUE( run.boxes.empty() );
        expectAllBack( "closer" );
    }
}

TEST_F( FileMenu, NewGameAndQuitCloseOnlyWhenConfirmed )
{
    struct Case
    {
        int button;
        const char * question;
        int confirmed;
    };
    const Case cases[] = { { MENU_NEW, "Are you sure you want to restart?", norvane::GAME_NEW_GAME },
                           { MENU_QUIT, "Are you sure you want to quit?", norvane::GAME_QUIT } };
    for ( const Case & c : cases ) {
        // Declined: the menu stays and is then cancelled.
        FileMenuRun run = runMenu( clickOn( c.button ) + answerNo + clickOn( MENU_CANCEL ) );
        EXPECT_EQ( run.result, norvane::GAME_NONE ) << c.question;
        EXPECT_EQ( run.overrun, 0u ) << c.question;
        EXPECT_TRUE( fileMenuSaid( run.boxes, c.question ) ) << c.question;
        expectAllBack( c.question );

        run = runMenu( clickOn( c.button ) + answerYes );
        EXPECT_EQ( run.result, c.confirmed ) << c.question;
        EXPECT_EQ( run.overrun, 0u ) << c.question;
        expectAllBack( c.question );
    }
}

TEST_F( FileMenu, LoadGameWithoutSavesOfTheCurrentTypeReportsAndStays )
{
    // Only hot-seat and campaign games on disk while a standard game is played.
    addSave( "duel.savh" );
    addSave( "chapter.savc" );
    const FileMenuRun run = runMenu( clickOn( MENU_LOAD ) + answerYes + clickOn( MENU_CANCEL ) );
    EXPECT_EQ( run.result, norvane::GAME_NONE );
    EXPECT_EQ( run.overrun, 0u );
    ASSERT_EQ( run.boxes.size(), 1u );
    EXPECT_NE( run.boxes[0].find( "No save files to load." ), std::string::npos ) << run.boxes[0];
    expectAllBack( "no saves" );
}

TEST_F( FileMenu, LoadGameWithASaveClosesWithTheConfirmationsAnswer )
{
    // The extension is compared without regard to case.
    addSave( "KINGDOM.SAV" );
    FileMenuRun run = runMenu( clickOn( MENU_LOAD ) + answerYes );
    EXPECT_EQ( run.result, norvane::GAME_LOAD_GAME );
    EXPECT_EQ( run.overrun, 0u );
    EXPECT_TRUE( fileMenuSaid( run.boxes, "Are you sure you want to load a new game?" ) );
    expectAllBack( "load confirmed" );

    // Declining leaves the menu too.
    run = runMenu( clickOn( MENU_LOAD ) + answerNo );
    EXPECT_EQ( run.result, norvane::GAME_NONE );
    EXPECT_EQ( run.overrun, 0u );
    expectAllBack( "load declined" );
}

TEST_F( FileMenu, SaveGameClosesTheMenuBeforeTheChooserEvenWhenTheChooserIsCancelled )
{
    std::vector<norvane::Image> seen;
    Dialog::SetAnswerer( std::make_unique<SaveChooserSpy>( seen ) );
    const FileMenuRun run = runMenu( clickOn( MENU_SAVE ) );
    EXPECT_EQ( run.result, norvane::GAME_NONE );
    EXPECT_EQ( run.overrun, 0u );
    ASSERT_EQ( seen.size(), 1u );
    // The chooser opened over the adventure screen, the panel already gone.
    const norvane::Image & underChooser = seen.front();
    int32_t panelPixels = 0;
    for ( int32_t i = 0; i < underChooser.width() * underChooser.height(); ++i ) {
        panelPixels += underChooser.image()[i] != fileMenuUntouched ? 1 : 0;
    }
    EXPECT_EQ( panelPixels, 0 );
    // Nothing was saved, so no report either.
    EXPECT_TRUE( run.boxes.empty() );
    expectAllBack( "save" );
}

TEST_F( FileMenu, EachInterfaceDrawsFromItsOwnSheetsAtTheSamePlaces )
{
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        const FileMenuRun run = runMenu( pressKey( SDLK_ESCAPE ) );
        const kit::DecodedPicture picture( run.firstFrame );
        const int background = evil ? ICN::CPANBKGE : ICN::CPANBKG;
        const int buttons = evil ? ICN::CPANELE : ICN::CPANEL;
        EXPECT_EQ( picture.bounds( background, 0 ), norvane::Rect( fileMenuOrigin.x, fileMenuOrigin.y, kit::fileMenuWidth, kit::fileMenuHeight ) )
            << evil;
        for ( int button = MENU_NEW; button <= MENU_CANCEL; ++button ) {
            const bool cancel = button == MENU_CANCEL;
            const norvane::Rect expected{ fileMenuOrigin.x + fileMenuButtonOffsets[button].x, fileMenuOrigin.y + fileMenuButtonOffsets[button].y,
                                          cancel ? kit::fileMenuCancelWidth : kit::fileMenuButtonWidth,
                                          cancel ? kit::fileMenuCancelHeight : kit::fileMenuButtonHeight };
            EXPECT_TRUE( picture.fills( expected, buttons, static_cast<uint32_t>( 2 * button ) ) ) << evil << " button " << button;
        }
        expectAllBack( evil ? "evil" : "good" );
    }
}

TEST_F( FileMenu, AButtonHeldWithTheLeftButtonShowsPressed )
{
    const norvane::Point at = fileMenuButtonCentre( MENU_QUIT );
    // Pressed on Quit, then moved off it and released there: nothing is chosen.
    const FileMenuScript script{ { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_LEFT, at.x, at.y ) },
                                 {},
                                 { kit::mouseMotion( 5, 5 ), kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) },
                                 kit::keyStroke( SDLK_ESCAPE ) };
    kit::DialogEvents events( script );
    EXPECT_EQ( Dialog::Windows::FileOptions(), norvane::GAME_NONE );
    ASSERT_GE( events.frames().size(), 4u );
    EXPECT_TRUE( kit::DecodedPicture( events.frames()[2] ).at( at.x, at.y ).is( ICN::CPANEL, 7 ) );
    EXPECT_TRUE( kit::DecodedPicture( events.frames()[3] ).at( at.x, at.y ).is( ICN::CPANEL, 6 ) );
    expectAllBack( "pressed" );
}

TEST_F( FileMenu, TheRightButtonShowsEachButtonsHelpWhileHeld )
{
    const FileMenuRun run = runMenu( rightHoldOn( MENU_NEW ) + rightHoldOn( MENU_LOAD ) + rightHoldOn( MENU_SAVE ) + rightHoldOn( MENU_QUIT )
                                     + rightHoldOn( MENU_CANCEL ) + pressKey( SDLK_ESCAPE ) );
    EXPECT_EQ( run.result, norvane::GAME_NONE );
    EXPECT_EQ( run.overrun, 0u );
    const char * helps[] = { "Start a single or multi-player game.", "Load a previously saved game.", "Save the current game.",
                             "Quit out of Norvane.", "Exit this menu without doing anything." };
    ASSERT_EQ( run.boxes.size(), 5u );
    for ( size_t i = 0; i < 5; ++i ) {
        EXPECT_NE( run.boxes[i].find( helps[i] ), std::string::npos ) << run.boxes[i];
    }
    expectAllBack( "help" );
}

namespace {
    // Taken when the program starts, before a test moves the working folder.
    const std::string fileMenuGalleryFolder = [] {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return std::string( folder );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();
} // namespace

TEST_F( FileMenu, GalleryOfBothInterfaces )
{
    const std::map<std::string, uint32_t> checksums{ { "file_menu_good.png", 2233822146U }, { "file_menu_evil.png", 4147415494U } };
    std::filesystem::create_directories( fileMenuGalleryFolder );
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        norvane::Display::instance().fill( 40 );
        const FileMenuRun run = runMenu( pressKey( SDLK_ESCAPE ) );
        const std::string name = evil ? "file_menu_evil.png" : "file_menu_good.png";
        const std::string path = fileMenuGalleryFolder + "/" + name;
        ASSERT_TRUE( norvane::Save( run.firstFrame, path ) ) << path;
        const std::vector<uint8_t> pixels = kit::imageLayer( run.firstFrame );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( name ) ) << "see " << path;
    }
}

namespace {
    // The program's answers for the walk: the file menu and the save face of the saved-game chooser are the real
    // windows.
    class FileMenuWalkAnswerer : public Dialog::Answerer
    {
    public:
        int FileOptions() override { return Dialog::Windows::FileOptions(); }
        std::string SelectFileSave() override { return Dialog::Windows::SelectFileSave(); }
    };

    // A game on the data set's frontier map, Blue a person, on day 9, with the chooser's sheets beside the menu's.
    class FileMenuWalk : public FileMenu
    {
    protected:
        void SetUp() override
        {
            FileMenu::SetUp();
            std::vector<kit::AggEntry> entries = kit::datasetSelectFileEntries();
            for ( const kit::AggEntry & entry : kit::datasetFileMenuEntries() ) {
                entries.push_back( entry );
            }
            _sheets.replace( entries );
            kit::emptySpriteStore();

            ASSERT_TRUE( kit::makeDataset( _roots.first() ) );
            ASSERT_TRUE( kit::writeFile( _roots.first() + "/maps/" + kit::frontierMapName, kit::mp2FrontierMap().bytes() ) );
            for ( const Maps::FileInfo & info : Maps::PrepareMapsFileInfoList( false ) ) {
                if ( info.name == kit::frontierMapTitle ) {
                    _map = info;
                }
            }
            ASSERT_EQ( _map.name, kit::frontierMapTitle );
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( _map );
            conf.GetPlayers().Init( _map );
            for ( const int color : { Color::GREEN, Color::RED, Color::YELLOW } ) {
                Players::SetPlayerControl( color, CONTROL_AI );
            }
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            conf.GetPlayers().SetStartGame();
            ASSERT_TRUE( world.LoadMapMP2( _map.file ) );
            conf.SetGameType( Settings::TYPE_STANDARD );
            world.SetCalendar( 9, 2, 1 );
            Game::SetLastSavename( "" );
            Dialog::SetAnswerer( std::make_unique<FileMenuWalkAnswerer>() );
        }

        void TearDown() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
            Game::SetLastSavename( "" );
            FileMenu::TearDown();
        }

        // Runs the menu the way the adventure screen asks for it, through the installed answers.
        static FileMenuRun runThroughAnswers( const FileMenuScript & script )
        {
            FileMenuRun run;
            Logging::setTextSupportMode( true );
            testing::internal::CaptureStderr();
            {
                kit::DialogEvents events( script );
                run.result = Dialog::FileOptions();
                run.overrun = events.overrun();
            }
            run.boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
            Logging::setTextSupportMode( false );
            return run;
        }

        Maps::FileInfo _map;
        const Maps::FileInfo _savedInfo{ Settings::Get().CurrentFileInfo() };
    };
} // namespace

TEST_F( FileMenuWalk, ASaveThroughTheMenuIsListedByTheLoadFaceAndLoadsTheSameGame )
{
    const std::string proposed = Dialog::ProposedSaveFilePath();
    EXPECT_EQ( proposed, Game::GetSaveDir() + "/Frontier_0009.sav" );

    // Save Game opens the save face on the proposed name; Enter keeps it, and the report is closed.
    FileMenuRun run = runThroughAnswers( clickOn( MENU_SAVE ) + FileMenuScript{ {} } + pressKey( SDLK_RETURN ) + answerYes );
    EXPECT_EQ( run.result, norvane::GAME_NONE );
    EXPECT_EQ( run.overrun, 0u );
    EXPECT_TRUE( fileMenuSaid( run.boxes, "Game saved successfully." ) );
    ASSERT_TRUE( std::filesystem::exists( proposed ) );
    EXPECT_EQ( Game::GetLastSavename(), proposed );
    expectAllBack( "saved" );

    // Load Game finds it and asks; the load face lists it and gives back exactly that file.
    run = runThroughAnswers( clickOn( MENU_LOAD ) + answerYes );
    EXPECT_EQ( run.result, norvane::GAME_LOAD_GAME );
    EXPECT_TRUE( fileMenuSaid( run.boxes, "Are you sure you want to load a new game?" ) );
    expectAllBack( "load asked" );
    std::string chosen;
    {
        kit::DialogEvents events( FileMenuScript{ {} } + pressKey( SDLK_RETURN ) );
        chosen = Dialog::SelectFileLoad();
        EXPECT_EQ( events.overrun(), 0u );
    }
    EXPECT_EQ( chosen, proposed );

    // Meanwhile the game went on; the file brings back its day and its map.
    world.SetCalendar( 30, 5, 2 );
    Maps::FileInfo other;
    other.name = "Elsewhere";
    Settings::Get().SetCurrentFileInfo( other );
    EXPECT_EQ( Game::Load( chosen ), norvane::GAME_START_GAME );
    EXPECT_EQ( world.CountDay(), 9u );
    EXPECT_EQ( Settings::Get().CurrentFileInfo().name, kit::frontierMapTitle );
}
