// The experimental settings dialog driven through its real window under SDL's dummy
// drivers: which option each row toggles at each video mode and how far the list
// scrolls, the order of the labels in English and in a translation, the grey rows of
// a running game, two clicks on one row, every way out writing "norvane.bin" (and
// never "norvane.cfg"), a failed write, and the height of a two-line label. Every run
// checks that the window gives back the display and the cursor it found. A gallery
// keeps the dialog of both modes in both interfaces, checked against pixel checksums.
#include "dialog_ext_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_config.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_extsettings_sheets.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_mo.h"
#include "kit_screen.h"
#include "localevent.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_text.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace extsettings_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        constexpr uint8_t extBackdrop = 64;
        constexpr int32_t extRows = 8;
        constexpr int32_t extRowAreaHeight = 345;

        // The options in their English order on screen, the fade option among them.
        const std::vector<uint32_t> englishOrder{
            Settings::WORLD_USE_UNIQUE_ARTIFACTS_RS,
            Settings::WORLD_USE_UNIQUE_ARTIFACTS_SS,
            Settings::WORLD_USE_UNIQUE_ARTIFACTS_PS,
            Settings::WORLD_SHOW_TERRAIN_PENALTY,
            Settings::WORLD_DISABLE_BARROW_MOUNDS,
            Settings::WORLD_ALLOW_SET_GUARDIAN,
            Settings::WORLD_EXT_OBJECTS_CAPTURED,
            Settings::WORLD_SCOUTING_EXTENDED,
            Settings::WORLD_NEUTRAL_ARMY_DIFFICULTY_SCALING,
            Settings::WORLD_ARTIFACT_CRYSTAL_BALL,
            Settings::HEROES_REMEMBER_POINTS_RETREAT,
            Settings::HEROES_COST_DEPENDED_FROM_LEVEL,
            Settings::WORLD_ALLOW_TRANSCRIBING_SCROLL,
            Settings::HEROES_ARENA_ANY_SKILLS,
            Settings::WORLD_BUY_BOOK_FROM_SHRINES,
            Settings::GAME_USE_FADE,
            Settings::GAME_SHOW_SYSTEM_INFO,
            Settings::GAME_REMEMBER_LAST_FOCUS,
            Settings::GAME_CONTINUE_AFTER_VICTORY,
            Settings::GAME_AUTOSAVE_BEGIN_DAY,
            Settings::GAME_SAVE_REWRITE_CONFIRM,
            Settings::CASTLE_MAGEGUILD_POINTS_TURN,
            Settings::CASTLE_ALLOW_GUARDIANS,
            Settings::GAME_BATTLE_SHOW_DAMAGE,
            Settings::BATTLE_REVERSE_WAIT_ORDER,
            Settings::BATTLE_DETERMINISTIC_RESULT,
            Settings::BATTLE_SOFT_WAITING,
        };

        // Options the dialog never lists, which it must leave alone.
        const std::vector<uint32_t> unlistedOptions{ Settings::GAME_EVIL_INTERFACE, Settings::GAME_HIDE_INTERFACE };

        std::vector<uint32_t> withoutFade( std::vector<uint32_t> order )
        {
            order.erase( std::find( order.begin(), order.end(), Settings::GAME_USE_FADE ) );
            return order;
        }

        const std::string extGalleryFolder = [] {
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

        std::string configFile( const std::string & name )
        {
            return System::ConcatePath( System::GetConfigDirectory( "norvane" ), name );
        }

        // The window's inner area, centred on the display.
        norvane::Rect extArea()
        {
            return { ( display().width() - 320 ) / 2, ( display().height() - 400 ) / 2, 320, 400 };
        }

        int32_t rowTop( const int32_t row )
        {
            return extArea().y + 30 + row * extRowAreaHeight / extRows;
        }

        // A point over the label of window row `row`.
        norvane::Point extRowPoint( const int32_t row )
        {
            return { extArea().x + 100, rowTop( row ) + 10 };
        }

        Script clickRow( const int32_t row )
        {
            const norvane::Point point = extRowPoint( row );
            return kit::leftClick( point.x, point.y );
        }

        Script keyPoll( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // Wheel steps over the rows, one per poll.
        Script wheelDown( const int32_t steps )
        {
            const norvane::Point point = extRowPoint( 1 );
            Script script;
            for ( int32_t step = 0; step < steps; ++step ) {
                script.push_back( { kit::mouseMotion( point.x, point.y ), kit::mouseWheel( 0, -1 ) } );
            }
            return script;
        }

        const Script escape = keyPoll( SDLK_ESCAPE );
        const Script enter = keyPoll( SDLK_RETURN );

        // The binary file the settings should have written now: the four option words in the file's order (game,
        // world, battle, more world) and the panel positions.
        std::vector<uint8_t> expectedBinary()
        {
            const Settings & conf = Settings::Get();
            kit::SettingsBinary file;
            const uint32_t setOfWord[4] = { 1, 2, 4, 3 };
            for ( const std::vector<uint32_t> * list : { &englishOrder, &unlistedOptions } ) {
                for ( const uint32_t id : *list ) {
                    if ( !conf.ExtModes( id ) ) {
                        continue;
                    }
                    for ( size_t word = 0; word < 4; ++word ) {
                        if ( id >> 28 == setOfWord[word] ) {
                            file.options[word] |= id & 0x0FFFFFFF;
                        }
                    }
                }
            }
            file.points = { conf.PosRadar().x, conf.PosRadar().y, conf.PosButtons().x, conf.PosButtons().y,
                            conf.PosIcons().x, conf.PosIcons().y, conf.PosStatus().x,  conf.PosStatus().y };
            return kit::settingsBinary( file );
        }

        // Unbinds the catalogue however the test ends.
        struct CatalogueUnbinder
        {
            CatalogueUnbinder() = default;
            CatalogueUnbinder( const CatalogueUnbinder & ) = delete;
            CatalogueUnbinder & operator=( const CatalogueUnbinder & ) = delete;
            ~CatalogueUnbinder() { Translation::reset(); }
        };

        // The dialog's events, noting as each poll begins which options are on, sorted by id.
        class RecordingEvents : public kit::DialogEvents
        {
        public:
            RecordingEvents( const std::vector<std::vector<SDL_Event>> & script, std::vector<std::vector<uint32_t>> & options )
                : kit::DialogEvents( script ), _options( options )
            {}

            bool poll( SDL_Event & event ) override
            {
                const size_t before = polls();
                const bool more = kit::DialogEvents::poll( event );
                if ( polls() != before ) {
                    std::vector<uint32_t> on;
                    for ( const uint32_t id : englishOrder ) {
                        if ( Settings::Get().ExtModes( id ) ) {
                            on.push_back( id );
                        }
                    }
                    std::sort( on.begin(), on.end() );
                    _options.push_back( std::move( on ) );
                    _binaryWhileOpen = _binaryWhileOpen || std::filesystem::exists( configFile( "norvane.bin" ) );
                }
                return more;
            }

            // Whether "norvane.bin" existed as any poll began.
            bool binaryWhileOpen() const { return _binaryWhileOpen; }

        private:
            std::vector<std::vector<uint32_t>> & _options;
            bool _binaryWhileOpen{ false };
        };

        const std::string sentinelConfig = "# left alone by the experimental settings\n";

        class ExtSettingsTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                display().resize( 640, 480 );
                norvane::setGamePalette( kit::datasetPalette() );
                Settings & conf = Settings::Get();
                _savedVideoMode = conf.VideoMode();
                conf.SetVideoMode( { 640, 480 } );
                for ( const std::vector<uint32_t> * list : { &englishOrder, &unlistedOptions } ) {
                    for ( const uint32_t id : *list ) {
                        _savedOptions[id] = conf.ExtModes( id );
                        conf.ExtResetModes( id );
                    }
                }
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();

                std::filesystem::remove_all( configFile( "norvane.bin" ) );
                ASSERT_TRUE( kit::writeTextFile( configFile( "norvane.cfg" ), sentinelConfig ) );
            }

            void TearDown() override
            {
                Settings & conf = Settings::Get();
                conf.SetVideoMode( _savedVideoMode );
                for ( const auto & option : _savedOptions ) {
                    option.second ? conf.ExtSetModes( option.first ) : conf.ExtResetModes( option.first );
                }
                LocalEvent::Get().ResumeCycling();
                std::filesystem::remove_all( configFile( "norvane.bin" ) );
                std::remove( configFile( "norvane.cfg" ).c_str() );
            }

            // Runs the dialog with the script. Checks that it ended with its script, showed the pointer while open, gave
            // back the display and the cursor it found, wrote "norvane.bin" with the options as they are now and left
            // "norvane.cfg" as it was.
            void run( const Script & script, const bool inGame )
            {
                display().fill( extBackdrop );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                // Each run writes the file anew.
                std::filesystem::remove( configFile( "norvane.bin" ) );
                _optionsAtPoll.clear();
                RecordingEvents events( script, _optionsAtPoll );
                Dialog::ExtSettings( inGame );
                _frames = events.frames();
                _polls = events.polls();

                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_FALSE( events.binaryWhileOpen() ) << "the file is written when the dialog closes, not before";
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) ) << "the screen under the window is not back";

                EXPECT_EQ( kit::readFile( configFile( "norvane.bin" ) ), expectedBinary() );
                const std::vector<uint8_t> config = kit::readFile( configFile( "norvane.cfg" ) );
                EXPECT_EQ( std::string( config.begin(), config.end() ), sentinelConfig );
            }

            // The listed and unlisted options that are on.
            static std::vector<uint32_t> optionsOn()
            {
                std::vector<uint32_t> on;
                for ( const std::vector<uint32_t> * list : { &englishOrder, &unlistedOptions } ) {
                    for ( const uint32_t id : *list ) {
                        if ( Settings::Get().ExtModes( id ) ) {
                            on.push_back( id );
                        }
                    }
                }
                return on;
            }

            static void clearOptions()
            {
                for ( const uint32_t id : englishOrder ) {
                    Settings::Get().ExtResetModes( id );
                }
            }

            kit::VideoSession _video;
            kit::GamePaletteGuard _palette;
            kit::SheetDataSet _sheets{ kit::datasetExtSettingsEntries() };
            norvane::Size _savedVideoMode;
            std::map<uint32_t, bool> _savedOptions;
            std::vector<norvane::Image> _frames;
            size_t _polls{ 0 };
            std::vector<std::vector<uint32_t>> _optionsAtPoll;
        };

        // The pixels of a rectangle, row by row.
        std::vector<uint8_t> pixelsOf( const norvane::Image & image, const norvane::Rect & rect )
        {
            std::vector<uint8_t> pixels;
            for ( int32_t y = rect.y; y < rect.y + rect.height; ++y ) {
                for ( int32_t x = rect.x; x < rect.x + rect.width; ++x ) {
                    pixels.push_back( image.image()[static_cast<size_t>( y * image.width() + x )] );
                }
            }
            return pixels;
        }

        // The topmost row holding a pixel other than the backdrop within the columns, or -1.
        int32_t firstInkRow( const norvane::Image & image, const int32_t left, const int32_t right )
        {
            for ( int32_t y = 0; y < image.height(); ++y ) {
                for ( int32_t x = left; x < right; ++x ) {
                    if ( image.image()[static_cast<size_t>( y * image.width() + x )] != extBackdrop ) {
                        return y;
                    }
                }
            }
            return -1;
        }
    } // namespace

    TEST_F( ExtSettingsTest, EveryRowTogglesItsOptionAndTheListScrollsToItsLastPage )
    {
        struct Case
        {
            const char * what;
            norvane::Size videoMode;
            std::vector<uint32_t> order;
            int32_t scrollRange;
        };
        const std::vector<Case> cases{
            { "640 x 480 lists the fade option", { 640, 480 }, englishOrder, 19 },
            { "800 x 600 does not", { 800, 600 }, withoutFade( englishOrder ), 18 },
            { "640 x 400 does not", { 640, 400 }, withoutFade( englishOrder ), 18 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            Settings::Get().SetVideoMode( c.videoMode );
            EXPECT_EQ( Dialog::ExtSettingsIds(), c.order );
            ASSERT_EQ( static_cast<int32_t>( c.order.size() ) - extRows, c.scrollRange );

            // Page by page, the wheel bringing the page into view (as far as the list scrolls): each click on a row
            // switches on that row's option alone, as the options seen at the next poll show.
            for ( const int32_t top : { 0, 8, 16, c.scrollRange } ) {
                SCOPED_TRACE( top );
                Script script = wheelDown( top );
                for ( int32_t row = 0; row < extRows; ++row ) {
                    script = script + clickRow( row );
                }
                run( script + escape, false );
                ASSERT_EQ( _optionsAtPoll.size(), _polls );
                for ( int32_t row = 0; row < extRows; ++row ) {
                    SCOPED_TRACE( row );
                    // The poll after the click's release.
                    const size_t poll = static_cast<size_t>( top + 2 * row + 2 );
                    ASSERT_LT( poll, _optionsAtPoll.size() );
                    std::vector<uint32_t> expected( c.order.begin() + top, c.order.begin() + top + row + 1 );
                    std::sort( expected.begin(), expected.end() );
                    EXPECT_EQ( _optionsAtPoll[poll], expected );
                }
                clearOptions();
            }

            // The wheel stops at the last page, whose first row is the scroll range's index; Page Down stops there too.
            run( wheelDown( 30 ) + clickRow( 0 ) + escape, false );
            EXPECT_EQ( optionsOn(), std::vector<uint32_t>{ c.order[static_cast<size_t>( c.scrollRange )] } );
            clearOptions();
            run( keyPoll( SDLK_PAGEDOWN ) + keyPoll( SDLK_PAGEDOWN ) + keyPoll( SDLK_PAGEDOWN ) + keyPoll( SDLK_PAGEDOWN ) +
                     clickRow( extRows - 1 ) + escape,
                 false );
            EXPECT_EQ( optionsOn(), std::vector<uint32_t>{ Settings::BATTLE_SOFT_WAITING } );
            clearOptions();
        }
    }

    TEST_F( ExtSettingsTest, LabelsSortByTheirTranslatedBytesGreatestFirst )
    {
        // A letter above 127 is greater than any plain one, and a label is smaller than a longer one it begins.
        kit::MoCatalogue catalogue;
        catalogue.messages = { { "world: show terrain penalty", "", { "\xC5\x9Bwiat: kara terenu" } },
                               { "battle: allow soft wait for troops", "", { "b" } },
                               { "battle: deterministic events", "", { "bb" } } };
        const std::vector<uint8_t> image = kit::compileMo( catalogue );
        if ( image.empty() ) {
            GTEST_SKIP() << "msgfmt was not found at build time";
        }
        const kit::TempDir folder;
        const std::string path = folder.file( "extsettings.mo" );
        ASSERT_TRUE( kit::writeFile( path, image ) );
        const CatalogueUnbinder unbinder;
        ASSERT_TRUE( Translation::bindDomain( "extsettings", path.c_str() ) );

        std::vector<uint32_t> translated = englishOrder;
        const auto move = [&translated]( const uint32_t id, const size_t to ) {
            translated.erase( std::find( translated.begin(), translated.end(), id ) );
            translated.insert( translated.begin() + static_cast<std::ptrdiff_t>( to ), id );
        };
        move( Settings::WORLD_SHOW_TERRAIN_PENALTY, 0 );
        // "bb" comes before every "battle: ..." label, and "b" after all of them.
        move( Settings::BATTLE_DETERMINISTIC_RESULT, 23 );
        move( Settings::BATTLE_SOFT_WAITING, 26 );
        EXPECT_EQ( Dialog::ExtSettingsIds(), translated );

        // The dialog shows that order: the first row is the translated one, the last page ends with "b".
        run( clickRow( 0 ) + escape, false );
        EXPECT_EQ( optionsOn(), std::vector<uint32_t>{ Settings::WORLD_SHOW_TERRAIN_PENALTY } );
        clearOptions();
        run( wheelDown( 19 ) + clickRow( 4 ) + clickRow( 7 ) + escape, false );
        EXPECT_EQ( optionsOn(), ( std::vector<uint32_t>{ Settings::BATTLE_DETERMINISTIC_RESULT, Settings::BATTLE_SOFT_WAITING } ) );
        Translation::reset();
        clearOptions();

        EXPECT_EQ( Dialog::ExtSettingsIds(), englishOrder );
    }

    TEST_F( ExtSettingsTest, InAGameOnlyTheGameSetChangesAndTheOthersAreGrey )
    {
        // The first page holds world options only; ten steps down show heroes rows 10 to 14 and game rows 15 to 17.
        const Script look = wheelDown( 10 ) + escape;
        run( look, false );
        ASSERT_GT( _frames.size(), 10U );
        const norvane::Image freeFirst = _frames[0];
        const norvane::Image freeScrolled = _frames[10];
        run( look, true );
        ASSERT_GT( _frames.size(), 10U );
        const norvane::Image lockedFirst = _frames[0];
        const norvane::Image lockedScrolled = _frames[10];

        const norvane::Sprite & box = norvane::AGG::GetICN( ICN::CELLWIN, 1 );
        const std::vector<uint8_t> & gray = PAL::GetPalette( PAL::PaletteType::GRAY );
        const int32_t rowX = extArea().x + 10;
        for ( int32_t top : { 0, 10 } ) {
            const norvane::Image & free = top == 0 ? freeFirst : freeScrolled;
            const norvane::Image & locked = top == 0 ? lockedFirst : lockedScrolled;
            for ( int32_t row = 0; row < extRows; ++row ) {
                const uint32_t id = englishOrder[static_cast<size_t>( top + row )];
                SCOPED_TRACE( Settings::ExtName( id ) );
                const norvane::Rect boxRect{ rowX, rowTop( row ), box.width(), box.height() };
                const norvane::Rect labelRect{ rowX + box.width() + 5, rowTop( row ) - 1, 250, 30 };
                const std::vector<uint8_t> freeBox = pixelsOf( free, boxRect );
                std::vector<uint8_t> grayBox = freeBox;
                for ( uint8_t & pixel : grayBox ) {
                    pixel = gray[pixel];
                }
                if ( Settings::CanChangeInGame( id ) ) {
                    EXPECT_EQ( pixelsOf( locked, boxRect ), freeBox );
                    EXPECT_EQ( pixelsOf( locked, labelRect ), pixelsOf( free, labelRect ) );
                }
                else {
                    EXPECT_EQ( pixelsOf( locked, boxRect ), grayBox );
                    EXPECT_NE( pixelsOf( locked, labelRect ), pixelsOf( free, labelRect ) );
                }
            }
        }

        // A click on a grey row changes nothing; one on a game row toggles it; the file is written either way.
        run( clickRow( 3 ) + escape, true );
        EXPECT_TRUE( optionsOn().empty() );
        EXPECT_GT( _frames.size(), 2U );
        EXPECT_EQ( pixelsOf( _frames[2], { rowX, rowTop( 3 ), box.width(), box.height() } ),
                   pixelsOf( lockedFirst, { rowX, rowTop( 3 ), box.width(), box.height() } ) )
            << "the grey box of a locked row stays grey and empty";
        run( wheelDown( 10 ) + clickRow( 7 ) + escape, true );
        EXPECT_EQ( optionsOn(), std::vector<uint32_t>{ Settings::GAME_REMEMBER_LAST_FOCUS } );

        // A locked option that is on stays on.
        Settings::Get().ExtSetModes( Settings::WORLD_SHOW_TERRAIN_PENALTY );
        run( clickRow( 3 ) + clickRow( 3 ) + clickRow( 3 ) + escape, true );
        EXPECT_EQ( optionsOn(), ( std::vector<uint32_t>{ Settings::WORLD_SHOW_TERRAIN_PENALTY, Settings::GAME_REMEMBER_LAST_FOCUS } ) );
    }

    TEST_F( ExtSettingsTest, EveryClickOnARowTogglesItOnce )
    {
        struct Case
        {
            const char * what;
            bool inGame;
            Script script;
            std::vector<uint32_t> on;
        };
        const uint32_t first = englishOrder[0];
        const uint32_t third = englishOrder[2];
        const uint32_t sixth = englishOrder[5];
        const std::vector<Case> cases{
            { "the first row, current at opening, twice", false, clickRow( 0 ) + clickRow( 0 ), {} },
            { "another row twice", false, clickRow( 5 ) + clickRow( 5 ), {} },
            { "another row three times", false, clickRow( 5 ) + clickRow( 5 ) + clickRow( 5 ), { sixth } },
            { "two rows, then the first again", false, clickRow( 2 ) + clickRow( 5 ) + clickRow( 2 ), { sixth } },
            { "the first row after another", false, clickRow( 2 ) + clickRow( 0 ), { first, third } },
            { "Down makes a row current, then one click", false, keyPoll( SDLK_DOWN ) + keyPoll( SDLK_DOWN ) + clickRow( 2 ), { third } },
            { "keys alone change nothing", false, keyPoll( SDLK_DOWN ) + keyPoll( SDLK_UP ) + keyPoll( SDLK_PAGEDOWN ), {} },
            { "the right button changes nothing",
              false,
              { { kit::mouseMotion( extRowPoint( 2 ).x, extRowPoint( 2 ).y ),
                  kit::mouseDown( SDL_BUTTON_RIGHT, extRowPoint( 2 ).x, extRowPoint( 2 ).y ) },
                { kit::mouseUp( SDL_BUTTON_RIGHT, extRowPoint( 2 ).x, extRowPoint( 2 ).y ) } },
              {} },
            { "a game row twice in a game", true, wheelDown( 10 ) + clickRow( 7 ) + clickRow( 7 ), {} },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            run( c.script + escape, c.inGame );
            EXPECT_EQ( optionsOn(), c.on );
            clearOptions();
        }
    }

    TEST_F( ExtSettingsTest, EveryWayOutKeepsTheChangesAndWritesTheBinaryFile )
    {
        const norvane::Rect area = extArea();
        // The OK button is centred on the span from x 5, 310 wide, and stands on y 395.
        const norvane::Point ok{ area.x + 5 + ( 310 - kit::extSettingsOkWidth ) / 2 + 10, area.y + 395 - kit::extSettingsOkHeight / 2 };
        struct Case
        {
            const char * what;
            Script close;
        };
        const std::vector<Case> cases{
            { "default exit", escape },
            { "default ready", enter },
            { "the OK button", kit::leftClick( ok.x, ok.y ) },
            { "a quit request first, then default exit", Script{ { kit::quitEvent() } } + escape },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            run( clickRow( 1 ) + c.close, false );
            EXPECT_EQ( optionsOn(), std::vector<uint32_t>{ englishOrder[1] } );
            EXPECT_EQ( _polls, 2 + c.close.size() );
            clearOptions();
        }

        // The options the dialog does not list are written as they are, untouched.
        Settings::Get().ExtSetModes( Settings::GAME_EVIL_INTERFACE );
        run( clickRow( 4 ) + escape, false );
        EXPECT_EQ( optionsOn(), ( std::vector<uint32_t>{ englishOrder[4], Settings::GAME_EVIL_INTERFACE } ) );
        Settings::Get().ExtResetModes( Settings::GAME_EVIL_INTERFACE );
        clearOptions();

        // The press on OK shows the button pressed until the release.
        run( kit::leftClick( ok.x, ok.y ), false );
        ASSERT_EQ( _frames.size(), 2U );
        EXPECT_NE( kit::imageLayer( _frames[0] ), kit::imageLayer( _frames[1] ) );
    }

    TEST_F( ExtSettingsTest, AFailedWriteClosesTheDialogAllTheSame )
    {
        // A folder where the file should go: the file cannot be renamed over it.
        const std::string binary = configFile( "norvane.bin" );
        ASSERT_TRUE( kit::makeDirs( binary ) );

        display().fill( extBackdrop );
        const norvane::Image before( display() );
        Cursor::Get().SetThemes( 0x2000 );
        norvane::cursor().show( false );
        kit::DialogEvents events( clickRow( 0 ) + escape );
        Dialog::ExtSettings( false );
        EXPECT_EQ( events.overrun(), 0U );
        EXPECT_EQ( events.polls(), 3U ) << "no message about the failed write";
        EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) );
        EXPECT_EQ( Cursor::Get().Themes(), 0x2000 );
        EXPECT_FALSE( norvane::cursor().isVisible() );
        EXPECT_TRUE( std::filesystem::is_directory( binary ) );
        EXPECT_TRUE( std::filesystem::is_empty( binary ) );
        const std::vector<uint8_t> config = kit::readFile( configFile( "norvane.cfg" ) );
        EXPECT_EQ( std::string( config.begin(), config.end() ), sentinelConfig );
        EXPECT_EQ( optionsOn(), std::vector<uint32_t>{ englishOrder[0] } );
        clearOptions();
    }

    TEST_F( ExtSettingsTest, ALabelOfTwoLinesStartsFivePixelsHigher )
    {
        // Both labels begin with "castle: ", so their first lines show the same letters.
        const std::string longLabel = Settings::ExtName( Settings::CASTLE_MAGEGUILD_POINTS_TURN );
        const std::string shortLabel = Settings::ExtName( Settings::CASTLE_ALLOW_GUARDIANS );
        ASSERT_EQ( TextBox( longLabel, LegacyFont::SMALL, 250 ).lineCount(), 2U );
        ASSERT_EQ( TextBox( shortLabel, LegacyFont::SMALL, 250 ).lineCount(), 1U );

        const norvane::Sprite & box = norvane::AGG::GetICN( ICN::CELLWIN, 1 );
        const int32_t x = 40;
        const int32_t y = 100;
        // The columns of the letters "cas".
        const int32_t left = x + box.width() + 5;
        const int32_t right = left + Text( "cas", LegacyFont::SMALL ).w();

        std::map<uint32_t, int32_t> inkTop;
        for ( const uint32_t id : { Settings::CASTLE_MAGEGUILD_POINTS_TURN, Settings::CASTLE_ALLOW_GUARDIANS } ) {
            display().fill( extBackdrop );
            Dialog::SettingsListBox list( { 0, 0 }, false );
            list.RedrawItem( id, x, y, false );
            inkTop[id] = firstInkRow( display(), left, right );
            display().fill( extBackdrop );
        }
        ASSERT_GE( inkTop[Settings::CASTLE_ALLOW_GUARDIANS], y );
        EXPECT_EQ( inkTop[Settings::CASTLE_MAGEGUILD_POINTS_TURN] + 5, inkTop[Settings::CASTLE_ALLOW_GUARDIANS] );
    }

    TEST_F( ExtSettingsTest, TheTrackIsDrawnFromItsTopAndItsBottomRows )
    {
        // The background alone, without the slider over the track.
        display().fill( extBackdrop );
        const norvane::Point origin{ 100, 50 };
        Dialog::SettingsListBox list( origin, false );
        list.RedrawBackground( origin );
        const int32_t trackHeight = kit::extSettingsTrackHeight;
        for ( int32_t row = 0; row < 304; ++row ) {
            // The top 152 rows from (295, 41), the sprite's last 152 rows from (295, 193).
            const int32_t sourceRow = row < 152 ? row : trackHeight - 304 + row;
            for ( int32_t column = 0; column < 16; ++column ) {
                const int32_t x = origin.x + 295 + column;
                const int32_t y = origin.y + 41 + row;
                ASSERT_EQ( display().image()[static_cast<size_t>( y * display().width() + x )],
                           kit::mapSheetColour( ICN::ESCROLL, 1, column, sourceRow ) )
                    << column << ", " << row;
            }
        }
        EXPECT_EQ( display().image()[static_cast<size_t>( ( origin.y + 40 ) * display().width() + origin.x + 300 )], extBackdrop );
        EXPECT_EQ( display().image()[static_cast<size_t>( ( origin.y + 345 ) * display().width() + origin.x + 300 )], extBackdrop );
    }

    TEST_F( ExtSettingsTest, Gallery )
    {
        static const std::map<std::string, uint32_t> checksums{
            { "ext_settings_evil.png", 194056084U },
            { "ext_settings_game_evil.png", 1174118772U },
            { "ext_settings_game_good.png", 3968330899U },
            { "ext_settings_good.png", 1780703892U },
        };
        std::map<std::string, norvane::Image> pictures;
        // A few options on, so that marks show on both pages.
        const auto keep = [&]( const std::string & name, const bool evil, const bool inGame, const Script & script, const size_t frame ) {
            Settings::Get().SetEvilInterface( evil );
            for ( const uint32_t id : { Settings::WORLD_USE_UNIQUE_ARTIFACTS_SS, Settings::WORLD_SHOW_TERRAIN_PENALTY,
                                        Settings::HEROES_COST_DEPENDED_FROM_LEVEL, Settings::GAME_SHOW_SYSTEM_INFO } ) {
                Settings::Get().ExtSetModes( id );
            }
            run( script, inGame );
            Settings::Get().SetEvilInterface( false );
            clearOptions();
            ASSERT_GT( _frames.size(), frame ) << name;
            pictures[name] = _frames[frame];
        };
        // The game pages scrolled ten rows, where grey heroes rows stand above the game rows.
        keep( "ext_settings_good.png", false, false, escape, 0 );
        keep( "ext_settings_evil.png", true, false, escape, 0 );
        keep( "ext_settings_game_good.png", false, true, wheelDown( 10 ) + escape, 10 );
        keep( "ext_settings_game_evil.png", true, true, wheelDown( 10 ) + escape, 10 );

        std::filesystem::create_directories( extGalleryFolder );
        for ( const auto & picture : pictures ) {
            const std::string path = extGalleryFolder + "/" + picture.first;
            ASSERT_TRUE( norvane::Save( picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture.second );
            const uint32_t sum = norvane::calculateCRC32( pixels.data(), pixels.size() );
            const auto expected = checksums.find( picture.first );
            if ( expected == checksums.end() ) {
                ADD_FAILURE() << "no checksum for " << picture.first << ": " << sum;
                continue;
            }
            EXPECT_EQ( sum, expected->second ) << "see " << path;
        }
    }
} // namespace extsettings_test
