// The game settings window and the language choice driven as a player drives them,
// poll by poll, on the dummy video driver, with catalogues written into a temporary
// home and the configuration written there. Every run checks that the windows give
// back the cursor and leave the main menu's picture on the display.
#include "dialog_game_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

#include "agg_image.h"
#include "cursor.h"
#include "dialog_ext_settings.h"
#include "dialog_language_selection.h"
#include "game_hotkeys.h"
#include "game_mainmenu_ui.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_config.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_extsettings_sheets.h"
#include "kit_files.h"
#include "kit_gamesettings_sheets.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_language.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_render_engine.h"
#include "kit_screen.h"
#include "kit_selectfile_sheets.h"
#include "localevent.h"
#include "logging.h"
#include "math_base.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_language.h"
#include "ui_text.h"

namespace game_settings_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;
        using norvane::SupportedLanguage;

        // Sizes of the windows' inner areas without their borders; the corners and click points
        // below are computed from them.
        constexpr int32_t settingsWidth = 289;
        constexpr int32_t settingsHeight = 163;
        constexpr int32_t languageWidth = 220;
        // The released OK button that the generated sheet cuts from "CAMPXTRG.ICN".
        constexpr int32_t okHeight = 25;

        // Offsets of the three icons from the settings window's inner corner. They stand 92 pixels
        // apart in one row: 20, 112, 204.
        const norvane::Point languageIcon{ 20, 31 };
        const norvane::Point resolutionIcon{ 112, 31 };
        const norvane::Point experimentalIcon{ 204, 31 };

        // Taken when the program starts, before a test moves the working folder.
        const std::string settingsGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            // A variable that is set but empty counts as not set, so the pictures then go to
            // "gallery" under the starting folder.
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        // The settings window's inner corner on a screen of that size.
        norvane::Point settingsCorner( const int32_t screenWidth = 640, const int32_t screenHeight = 480 )
        {
            // On the default 640 x 480 screen this is (175, 158): 351 / 2 and 317 / 2, both
            // rounded down. Tests that change the resolution must pass the new size, because the
            // window is centred again.
            return { ( screenWidth - settingsWidth ) / 2, ( screenHeight - settingsHeight ) / 2 };
        }

        // The language window grows by 25 pixels for each language on top of a fixed 90, so its
        // corner depends on the count. Three languages give a height of 165 and the corner (210,
        // 157).
        norvane::Point languageCorner( const size_t count )
        {
            return { ( 640 - languageWidth ) / 2, ( 480 - ( 25 * static_cast<int32_t>( count ) + 90 ) ) / 2 };
        }

        Script clickAt( const norvane::Point & point )
        {
            return kit::leftClick( point.x, point.y );
        }

        // Thirty pixels in from an icon's corner is well inside its 65 pixel width. For the
        // language icon on the default screen the click lands at (225, 219).
        Script clickIcon( const norvane::Point & icon, const norvane::Point & corner = settingsCorner() )
        {
            return clickAt( { corner.x + icon.x + 30, corner.y + icon.y + 30 } );
        }

        // The OK button is centred and ends 6 pixels above the bottom of the inner area, so its
        // middle is at 163 - 6 - 12 = 145 from the top.
        Script clickSettingsOk( const norvane::Point & corner = settingsCorner() )
        {
            return clickAt( { corner.x + settingsWidth / 2, corner.y + settingsHeight - 6 - okHeight / 2 } );
        }

        // The press and the release are in separate polls, so there is a moment when the window
        // sees the button held and can show its help; the second poll ends it.
        Script rightHoldAt( const norvane::Point & point )
        {
            return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
        }

        Script pressKey( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // The left button goes down on a language's name and comes up far from every name.
        Script pressOnName( const size_t count, const size_t row )
        {
            // Rows start 40 pixels below the corner and are 25 apart, and the x lies 80 pixels
            // past the radio button's width, on the name itself. With three languages, row 2 is
            // pressed at y = 157 + 40 + 50 + 8 = 255.
            const norvane::Point corner = languageCorner( count );
            const int32_t x = corner.x + 10 + kit::radioButtonSide + 80;
            const int32_t y = corner.y + 40 + 25 * static_cast<int32_t>( row ) + 8;
            // Three polls: press on the name, move away, release at (5, 5), which is outside the
            // window. A selection made by this script can therefore come from nothing but the
            // press.
            return { { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ) },
                     { kit::mouseMotion( 5, 5 ) },
                     { kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) } };
        }

        // A touchpad's tap on a language's name: the press and the release in the same input pass.
        Script tapOnName( const size_t count, const size_t row )
        {
            const norvane::Point corner = languageCorner( count );
            const int32_t x = corner.x + 10 + kit::radioButtonSide + 80;
            const int32_t y = corner.y + 40 + 25 * static_cast<int32_t>( row ) + 8;
            // Motion, press and release share one poll, so the button is already up again when the
            // window looks at the input. The selection has to come from the recorded press, not
            // from the button's present state.
            return { { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ), kit::mouseUp( SDL_BUTTON_LEFT, x, y ) } };
        }

        // Which radio frame ("CELLWIN.ICN" 4 released, 5 its mark) the decoder finds on each row of the language
        // window, as "4" or "5" per row; "-" where neither.
        std::string radioRows( const norvane::Image & frame, const size_t count, const size_t rows )
        {
            const kit::DecodedPicture decoded( frame );
            const norvane::Point corner = languageCorner( count );
            const int32_t x = corner.x + 10 + kit::radioButtonSide / 2;
            std::string seen;
            for ( size_t row = 0; row < rows; ++row ) {
                const int32_t y = corner.y + 40 + 25 * static_cast<int32_t>( row );
                // Two pixels are probed per row. The mark is drawn over the middle of the released
                // button, whose edge still shows, so the edge tells whether there is a button at
                // all and the middle tells whether it is marked.
                const kit::SheetFrame edge = decoded.at( x + 1, y + 1 );
                const kit::SheetFrame middle = decoded.at( x + kit::radioMarkOffset + 3, y + kit::radioMarkOffset + 3 );
                // A row without a button edge gives "-", even if its middle should show something;
                // asking for one row more than there are languages proves that the list ends.
                if ( !edge.is( ICN::CELLWIN, 4 ) ) {
                    seen += '-';
                }
                else {
                    seen += middle.is( ICN::CELLWIN, 5 ) ? '5' : '4';
                }
            }
            return seen;
        }

        // Every letter pixel the text draws at (x, y) shows in the picture (its shadow, which recolours what lies under
        // it, is left out); false for a text that draws no pixel there.
        bool showsTextOf( const norvane::Image & frame, const std::string & text, const norvane::FontType font, const int32_t x,
                          const int32_t y )
        {
            // The text is drawn alone on an empty layer of the frame's size and at the same
            // position, so one index addresses the same pixel in both images.
            norvane::Image letters( frame.width(), frame.height() );
            letters.reset();
            norvane::Text( text, font ).draw( x, y, letters );
            size_t count = 0;
            for ( size_t i = 0; i < static_cast<size_t>( frame.width() ) * static_cast<size_t>( frame.height() ); ++i ) {
                // A transform value other than 0 marks a pixel that is transparent or a shadow,
                // not a letter's own colour.
                if ( letters.transform()[i] != 0 ) {
                    continue;
                }
                if ( letters.image()[i] != frame.image()[i] ) {
                    return false;
                }
                ++count;
            }
            // Without the count, an empty text or one drawn outside the frame would pass with
            // nothing compared.
            return count > 0;
        }

        // These must match the fonts the windows draw with, because showsTextOf() compares exact
        // colours.
        constexpr norvane::FontType whiteFont( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );
        constexpr norvane::FontType yellowFont( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );

        // An event source that does something to the screen as a given poll begins.
        class ScribblingEvents : public kit::DialogEvents
        {
        public:
            ScribblingEvents( Script script, const size_t poll, std::function<void()> action )
                : kit::DialogEvents( std::move( script ) ), _poll( poll ), _action( std::move( action ) )
            {}

            bool poll( SDL_Event & event ) override
            {
                // The action runs before the base class handles the poll, so the frame recorded
                // for that poll already shows its effect. It is cleared after the call because
                // poll() can be entered again while the poll number is unchanged. An empty action
                // does nothing.
                if ( _action && polls() == _poll ) {
                    _action();
                    _action = nullptr;
                }
                return kit::DialogEvents::poll( event );
            }

        private:
            size_t _poll;
            std::function<void()> _action;
        };

        // What a run leaves for the checks: the message boxes parsed from the text output, the
        // display's picture at each poll, and the raw output itself. The index into frames is the
        // poll's number, so frames[n] shows the result of the input given before poll n.
        struct SettingsRun
        {
            std::vector<std::string> boxes;
            std::vector<norvane::Image> frames;
            std::string said;
        };

        // Gives each test a 640 x 480 display, generated sprite sheets and a home folder of its
        // own, and restores the global settings it changes. The run helpers put a window through a
        // script and check the state it leaves behind.
        class GameSettingsTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                // The sheets of the settings, the common dialogs and the experimental settings are
                // joined into one list first, since they are installed by a single replace() call.
                std::vector<kit::AggEntry> entries = kit::datasetGameSettingsEntries();
                for ( kit::AggEntry & entry : kit::datasetDialogEntries() ) {
                    entries.push_back( std::move( entry ) );
                }
                for ( kit::AggEntry & entry : kit::datasetExtSettingsEntries() ) {
                    entries.push_back( std::move( entry ) );
                }
                _sheets.replace( entries );
                // Sprites decoded from earlier sheets are dropped after the replacement, so the
                // windows load theirs from the new set.
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                display().resize( 640, 480 );
                // Start-up makes the user's folder; the configuration is written into it.
                ASSERT_TRUE( kit::makeDirs( _roots.last() ) );
                Settings & conf = Settings::Get();
                // The user's language and video mode are kept before they are overwritten, since
                // Settings is shared by the whole process; TearDown() puts them back.
                _language = conf.getGameLanguage();
                _videoMode = conf.VideoMode();
                conf.setGameLanguage( "" );
                conf.SetVideoMode( { 640, 480 } );
                conf.SetEvilInterface( false );
                Game::HotKeysDefaults();
                // Colour cycling changes with time, which would make recorded pictures differ
                // between runs. TearDown() resumes it.
                LocalEvent::Get().PauseCycling();
            }

            void TearDown() override
            {
                // runWindow() switches this off itself, but an exception thrown out of a window
                // would skip that line.
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
                Settings & conf = Settings::Get();
                conf.setGameLanguage( _language );
                conf.SetVideoMode( _videoMode );
                conf.SetEvilInterface( false );
                kit::emptySpriteStore();
            }

            std::string configPath() const { return _roots.last() + "/norvane.cfg"; }

            std::string configText() const
            {
                const std::vector<uint8_t> bytes = kit::readFile( configPath() );
                return std::string( bytes.begin(), bytes.end() );
            }

            // Writes a catalogue for each code to the folder "files/lang" in the last root, which
            // makes those languages selectable beside English. It must be called before the
            // settings window looks for languages.
            void addCatalogues( const std::vector<std::string> & codes ) const
            {
                for ( const std::string & code : codes ) {
                    ASSERT_TRUE( kit::writeLanguageCatalogue( _roots.last() + "/files/lang/" + code + ".mo", code ) );
                }
            }

            // Runs the settings window with the script; checks that the cursor comes back and that the main menu's
            // picture is all the display shows.
            static SettingsRun runSettings( const Script & script, const size_t hookPoll = 0, std::function<void()> hook = nullptr )
            {
                // The last argument selects the main menu check. With the default empty hook, the
                // poll number 0 has no effect.
                return runWindow( [] { norvane::openGameSettings(); }, script, hookPoll, std::move( hook ), true );
            }

            // Opens a window under a script and checks the state around it. leavesMainMenu chooses
            // what the display must show afterwards: the main menu drawn anew, or exactly the
            // picture that was there before.
            static SettingsRun runWindow( const std::function<void()> & window, const Script & script, const size_t hookPoll,
                                          std::function<void()> hook, const bool leavesMainMenu )
            {
                // A pattern that changes from pixel to pixel and row to row, so a part the window
                // fails to restore stands out. Pixel 0 gets 0, pixel 1 gets 7, and the first pixel
                // of the second row at width 640 gets (4480 + 3) % 251 = 216.
                for ( int32_t i = 0; i < display().width() * display().height(); ++i ) {
                    display().image()[i] = static_cast<uint8_t>( ( i * 7 + i / display().width() * 3 ) % 251 );
                }
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                // The cursor gets a known theme and is hidden. The window has to show a cursor
                // while it runs and then return both the theme and the hidden state, which is
                // checked after the block.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                SettingsRun outcome;
                Logging::setTextSupportMode( true );
                {
                    // The event source lives just for this block, so its frames and counters must
                    // be copied or checked before the block ends.
                    ScribblingEvents events( script, hookPoll, std::move( hook ) );
                    // Text support mode makes the windows write their messages to stderr, from
                    // which boxesSaid() builds the list of boxes. The capture must start before
                    // the window opens and end after it returns.
                    testing::internal::CaptureStderr();
                    window();
                    outcome.said = testing::internal::GetCapturedStderr();
                    outcome.boxes = kit::boxesSaid( outcome.said );
                    outcome.frames = events.frames();
                    EXPECT_EQ( events.overrun(), 0U );
                    // The cursor was hidden before the run, so seeing it at the first poll proves
                    // that the window showed it. The list is empty when a call returns without
                    // polling, as the language choice does for fewer than two languages.
                    EXPECT_TRUE( events.cursorVisible().empty() || events.cursorVisible().front() );
                }
                Logging::setTextSupportMode( false );

                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                if ( leavesMainMenu ) {
                    // The display is copied first, because drawing the main menu for comparison
                    // overwrites it.
                    const norvane::Image shown( display() );
                    norvane::drawMainMenuScreen();
                    EXPECT_EQ( kit::imageLayer( shown ), kit::imageLayer( display() ) ) << "the main menu is not shown";
                }
                else {
                    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) ) << "the display is not given back";
                }
                return outcome;
            }

            // Returns the language chosen and hands the run back through outcome. The choice is
            // opened here without the settings window, so the display must get its earlier picture
            // back instead of the main menu.
            static SupportedLanguage runLanguageChoice( const std::vector<SupportedLanguage> & languages, const SupportedLanguage current,
                                                        const Script & script, SettingsRun & outcome )
            {
                SupportedLanguage chosen = SupportedLanguage::English;
                outcome = runWindow( [&] { chosen = norvane::selectLanguage( languages, current ); }, script, 0, nullptr, false );
                return chosen;
            }

            // Counts boxes, not occurrences: a box that holds the text twice adds 1.
            static size_t countBoxesWith( const SettingsRun & run, const std::string & text )
            {
                size_t count = 0;
                for ( const std::string & box : run.boxes ) {
                    count += box.find( text ) != std::string::npos ? 1 : 0;
                }
                return count;
            }

            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            // Starts with no entries; SetUp() fills it once the lists are joined.
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
            std::string _language;
            norvane::Size _videoMode;
        };
    } // namespace

    TEST_F( GameSettingsTest, OnlyEnglishGivesOneAttentionAndSetsEnglish )
    {
        // The catalogue of a language that is not installed any more does not make it selectable.
        Settings::Get().setGameLanguage( "fr" );
        // Return closes the message and Escape then closes the settings window. A second message
        // would use up the Escape and the run would overrun the script.
        const SettingsRun run = runSettings( clickIcon( languageIcon ) + pressKey( SDLK_RETURN ) + pressKey( SDLK_ESCAPE ) );
        EXPECT_EQ( countBoxesWith( run, "Attention" ), 1U );
        EXPECT_EQ( countBoxesWith( run, "does not support any languages except English." ), 1U );
        EXPECT_EQ( Settings::Get().getGameLanguage(), "" );
        // The line breaks on both sides make this match a whole line with an empty value, not the
        // beginning of a line that names a language.
        EXPECT_NE( configText().find( "\nlang = \n" ), std::string::npos ) << configText();
    }

    // initial is the language set before the window opens; chosen is what both the settings and
    // the saved file must hold afterwards.
    struct LanguageCase
    {
        const char * name;
        const char * initial;
        Script script;
        const char * chosen;
    };

    TEST_F( GameSettingsTest, TheChosenLanguageIsSetAndSaved )
    {
        addCatalogues( { "fr", "de" } );
        // With both catalogues present the rows are English, French, German, so row 2 stands for
        // "de" and row 1 for "fr". A current language without a row is not kept when the choice is
        // confirmed.
        const LanguageCase cases[] = {
            // Pressing on a name is enough; the button comes up elsewhere.
            { "a press on a name", "", pressOnName( 3, 2 ) + pressKey( SDLK_RETURN ), "de" },
            { "a tap on a name", "", tapOnName( 3, 1 ) + pressKey( SDLK_RETURN ), "fr" },
            { "closed without a change", "fr", pressKey( SDLK_ESCAPE ), "fr" },
            { "a language that is not listed", "pl", pressKey( SDLK_RETURN ), "" },
        };
        for ( const LanguageCase & choice : cases ) {
            SCOPED_TRACE( choice.name );
            // The file of the previous case is removed, so the text read below was written by this
            // run. Closing the choice without a change must write it as well.
            std::filesystem::remove( configPath() );
            Settings::Get().setGameLanguage( choice.initial );
            // The empty poll lets the language window open and draw before the case's own input
            // arrives; the last Escape closes the settings window underneath.
            const SettingsRun run = runSettings( clickIcon( languageIcon ) + Script{ {} } + choice.script + pressKey( SDLK_ESCAPE ) );
            EXPECT_EQ( Settings::Get().getGameLanguage(), choice.chosen );
            EXPECT_NE( configText().find( std::string( "\nlang = " ) + choice.chosen + "\n" ), std::string::npos ) << configText();
            EXPECT_TRUE( run.boxes.empty() );
        }
    }

    TEST_F( GameSettingsTest, ThreeLanguagesStandOneUnderTheOther )
    {
        addCatalogues( { "fr", "de" } );
        SettingsRun run;
        const std::vector<SupportedLanguage> three{ SupportedLanguage::English, SupportedLanguage::French, SupportedLanguage::German };
        // The empty first poll records the window before it has had input. The press is poll 1, so
        // its effect is first visible in frames[2], and the move away shows in frames[3].
        EXPECT_EQ( runLanguageChoice( three, SupportedLanguage::French, Script{ {} } + pressOnName( 3, 2 ) + pressKey( SDLK_RETURN ), run ),
                   SupportedLanguage::German );
        ASSERT_GE( run.frames.size(), 3U );
        // Inner area 165 high, centred: the buttons at 40, 65 and 90 from its top, the preselected one pressed.
        EXPECT_EQ( radioRows( run.frames[0], 3, 4 ), "454-" );
        EXPECT_EQ( languageCorner( 3 ).y, ( 480 - 165 ) / 2 );
        // The press alone selects; releasing elsewhere changes nothing.
        EXPECT_EQ( radioRows( run.frames[2], 3, 3 ), "445" );
        EXPECT_EQ( radioRows( run.frames[3], 3, 3 ), "445" );
        // The title and the names beside the buttons.
        const norvane::Point corner = languageCorner( 3 );
        const norvane::Text title( "Choose game language:", yellowFont );
        EXPECT_TRUE( showsTextOf( run.frames[0], "Choose game language:", yellowFont, corner.x + ( languageWidth - title.width() ) / 2,
                                  corner.y + 10 ) );
        const norvane::Text german( "German", whiteFont );
        // German is row 2, so its button is 2 * 25 = 50 pixels below the first; the name is
        // centred on the button's height.
        EXPECT_TRUE( showsTextOf( run.frames[0], "German", whiteFont, corner.x + kit::radioButtonSide + 25,
                                  corner.y + 42 + 50 + ( kit::radioButtonSide - german.height() ) / 2 ) );
    }

    // polls is the exact number of frames a case must record; 0 means that the choice answers
    // without opening a window.
    struct ChoiceCase
    {
        const char * name;
        std::vector<SupportedLanguage> languages;
        SupportedLanguage current;
        Script script;
        SupportedLanguage chosen;
        size_t polls;
    };

    TEST_F( GameSettingsTest, TheLanguageChoiceAnswersWithTheSelection )
    {
        const std::vector<SupportedLanguage> three{ SupportedLanguage::English, SupportedLanguage::French, SupportedLanguage::German };
        // With no language the answer is English and with one it is that language, whatever the
        // current one is, and the key in the script is never read. The OK case takes 5 polls: 3
        // for the press on the name and 2 for the click on the button.
        const ChoiceCase cases[] = {
            { "no languages", {}, SupportedLanguage::French, pressKey( SDLK_RETURN ), SupportedLanguage::English, 0 },
            { "one language",
              { SupportedLanguage::German },
              SupportedLanguage::French,
              pressKey( SDLK_RETURN ),
              SupportedLanguage::German,
              0 },
            { "not listed", three, SupportedLanguage::Polish, pressKey( SDLK_RETURN ), SupportedLanguage::English, 1 },
            { "the exit hotkey", three, SupportedLanguage::German, pressKey( SDLK_ESCAPE ), SupportedLanguage::German, 1 },
            { "OK", three, SupportedLanguage::French,
              pressOnName( 3, 0 ) +
                  clickAt( { languageCorner( 3 ).x + languageWidth / 2, languageCorner( 3 ).y + 165 - 10 - okHeight / 2 } ),
              SupportedLanguage::English, 5 },
        };
        for ( const ChoiceCase & choice : cases ) {
            SCOPED_TRACE( choice.name );
            SettingsRun run;
            EXPECT_EQ( runLanguageChoice( choice.languages, choice.current, choice.script, run ), choice.chosen );
            EXPECT_EQ( run.frames.size(), choice.polls );
        }
    }

    TEST_F( GameSettingsTest, LeavingTheResolutionChooserRedrawsTheMenuAndSavesNothing )
    {
        // While the chooser is open the corner of the screen is scribbled over; the menu drawn again covers it.
        const Script script = clickIcon( resolutionIcon ) + Script{ {} } + pressKey( SDLK_ESCAPE ) + Script{ {} } + pressKey( SDLK_ESCAPE );
        // The click takes polls 0 and 1 and the empty poll 2 passes in the chooser, so the hook at
        // poll 3 paints while the chooser is still open. Escape in that same poll closes it, and
        // frames[4] is the reopened settings window.
        const SettingsRun run = runSettings( script, 3, [] { norvane::Fill( display(), 0, 0, 8, 8, 0 ); } );
        ASSERT_GE( run.frames.size(), 5U );
        // Confirms that the scribble really was on the screen: the pixel matches no sheet. Without
        // this, the next check would prove nothing about redrawing.
        EXPECT_EQ( kit::DecodedPicture( run.frames[3] ).at( 2, 2 ).found(), false );
        const norvane::Image & reopened = run.frames[4];
        // Pixel (2, 2) of a 640 wide frame must have the colour of the main menu's background
        // again.
        EXPECT_EQ( reopened.image()[2 * 640 + 2], kit::mapSheetColour( ICN::HEROES, 0, 2, 2 ) );
        EXPECT_FALSE( std::filesystem::exists( configPath() ) );
        EXPECT_TRUE( run.boxes.empty() );
    }

    TEST_F( GameSettingsTest, HelpShowsWhileTheRightButtonIsHeld )
    {
        const norvane::Point corner = settingsCorner();
        const auto iconPoint = [&corner]( const int32_t x ) { return norvane::Point{ corner.x + x + 30, corner.y + 31 + 30 }; };
        // The four holds follow the order of the expected titles below, because the boxes are
        // compared by position. Each hold ends with its release, so a single Escape is enough to
        // leave the window.
        const SettingsRun run = runSettings(
            rightHoldAt( iconPoint( 20 ) ) + rightHoldAt( iconPoint( 112 ) ) + rightHoldAt( iconPoint( 204 ) ) +
            rightHoldAt( { corner.x + settingsWidth / 2, corner.y + settingsHeight - 6 - okHeight / 2 } ) + pressKey( SDLK_ESCAPE ) );
        const std::vector<std::string> expected{ "Select Game Language", "Select Game Resolution", "Settings", "OK" };
        ASSERT_EQ( run.boxes.size(), expected.size() );
        for ( size_t i = 0; i < expected.size(); ++i ) {
            // rfind() with position 0 can match nowhere but at the start, so the title must open
            // the box's text.
            EXPECT_EQ( run.boxes[i].rfind( expected[i], 0 ), 0U ) << run.boxes[i];
        }
        EXPECT_NE( run.boxes[0].find( "Change language of the game." ), std::string::npos );
        EXPECT_NE( run.boxes[1].find( "Change resolution of the game." ), std::string::npos );
        EXPECT_NE( run.boxes[2].find( "Experimental game settings." ), std::string::npos );
        EXPECT_NE( run.boxes[3].find( "Exit this menu." ), std::string::npos );
        EXPECT_FALSE( std::filesystem::exists( configPath() ) );
    }

    // refused lists the sizes the engine will not switch to, shown is the display's size after the
    // run, and saved tells whether a configuration file must exist.
    struct ResizeCase
    {
        const char * name;
        std::vector<norvane::Size> refused;
        norvane::Size shown;
        bool saved;
    };

    TEST_F( GameSettingsTest, AResolutionChangeIsShownAndSavedOnlyWhenTheScreenTookIt )
    {
        const ResizeCase cases[] = {
            { "taken", {}, { 800, 600 }, true },
            { "refused", { { 800, 600 } }, { 640, 480 }, false },
        };
        for ( const ResizeCase & change : cases ) {
            SCOPED_TRACE( change.name );
            std::filesystem::remove( configPath() );
            // The first case leaves 800 x 600 behind, so both the setting and the display go back
            // to 640 x 480 before the next one.
            Settings::Get().SetVideoMode( { 640, 480 } );
            display().resize( 640, 480 );
            // Offers the same two sizes in both cases; what changes is whether the switch to 800 x
            // 600 succeeds. It is made inside the loop so that it lasts for one case.
            const kit::InstalledEngine engine( { { 800, 600 }, { 640, 480 } }, change.refused );
            // The first row is 800 x 600; the display's own size is current, so the first click only selects.
            const norvane::Point row{ ( 640 - kit::selectFileWindowWidth ) / 2 + 150, ( 480 - kit::selectFileWindowHeight ) / 2 + 58 + 8 };
            // The polls are 0 and 1 for the icon, 2 and 3 for the row, 4 for Return, 5 empty and 6
            // for Escape. The empty poll is the one that records the reopened settings window,
            // read below as frames[5].
            const Script script =
                clickIcon( resolutionIcon ) + clickAt( row ) + pressKey( SDLK_RETURN ) + Script{ {} } + pressKey( SDLK_ESCAPE );
            const SettingsRun run = runSettings( script );
            EXPECT_EQ( display().width(), change.shown.width );
            EXPECT_EQ( display().height(), change.shown.height );
            EXPECT_EQ( std::filesystem::exists( configPath() ), change.saved );
            if ( change.saved ) {
                EXPECT_NE( configText().find( "\nvideomode = 800x600\n" ), std::string::npos ) << configText();
            }
            // The reopened window tells the display's size.
            ASSERT_GE( run.frames.size(), 6U );
            // The reopened window is centred on the size actually shown: (255, 218) after a switch
            // to 800 x 600, and (175, 158) after a refusal.
            const norvane::Point corner = settingsCorner( change.shown.width, change.shown.height );
            const std::string value = std::to_string( change.shown.width ) + "x" + std::to_string( change.shown.height );
            const norvane::Text text( value, whiteFont );
            // The size is written 10 pixels below the icon and centred on its width of 65.
            EXPECT_TRUE( showsTextOf( run.frames[5], value, whiteFont, corner.x + resolutionIcon.x + ( 65 - text.width() ) / 2,
                                      corner.y + resolutionIcon.y + 65 + 10 ) );
        }
    }

    // From the main menu's picture on the program's own engine: a catalogue's language is chosen, then 800 x 600, and
    // the window is left with OK.
    TEST_F( GameSettingsTest, AWalkThroughTheSettings )
    {
        addCatalogues( { "fr", "de" } );
        const std::vector<norvane::Size> offered = norvane::engine().getAvailableResolutions();
        size_t row = 0;
        // The list comes from the real engine, so the row of 800 x 600 is searched for rather than
        // assumed. If it is missing, row ends as the list's length.
        while ( row < offered.size() && offered[row] != norvane::Size( 800, 600 ) ) {
            ++row;
        }
        // The list shows 11 rows at once; a later row would need scrolling, which the script does
        // not do.
        ASSERT_LT( row, 11U ) << "800 x 600 is not in the first view";
        // Eleven rows share 215 pixels. Multiplying before dividing keeps the rounding error below
        // one pixel: row 3 starts at 645 / 11 = 58, while 3 * (215 / 11) would give 57.
        const norvane::Point rowPoint{ ( 640 - kit::selectFileWindowWidth ) / 2 + 150,
                                       ( 480 - kit::selectFileWindowHeight ) / 2 + 58 + 215 * static_cast<int32_t>( row ) / 11 + 8 };

        // The first click on the row selects it and the second confirms it. By then the display is
        // 800 x 600, so OK must be clicked at the corner computed for that size.
        const Script script = clickIcon( languageIcon ) + pressOnName( 3, 1 ) + pressKey( SDLK_RETURN ) + clickIcon( resolutionIcon ) +
                              clickAt( rowPoint ) + clickAt( rowPoint ) + Script{ {} } + clickSettingsOk( settingsCorner( 800, 600 ) );
        const SettingsRun run = runSettings( script );

        EXPECT_EQ( Settings::Get().getGameLanguage(), "fr" );
        EXPECT_EQ( display().width(), 800 );
        EXPECT_EQ( display().height(), 600 );
        EXPECT_NE( kit::findDisplayWindow(), nullptr );
        const std::string config = configText();
        EXPECT_NE( config.find( "\nlang = fr\n" ), std::string::npos ) << config;
        EXPECT_NE( config.find( "\nvideomode = 800x600\n" ), std::string::npos ) << config;
        EXPECT_TRUE( run.boxes.empty() );
    }

    // The third icon opens the experimental settings: the option of their first row is switched on there, and after
    // OK the binary settings file holds it.
    TEST_F( GameSettingsTest, AnExperimentalOptionReachesTheBinaryFile )
    {
        const std::vector<uint32_t> listed = Dialog::ExtSettingsIds();
        ASSERT_FALSE( listed.empty() );
        const uint32_t option = listed.front();
        // The option is switched off first, so finding it on later proves that the click reached
        // it.
        Settings::Get().ExtResetModes( option );
        const std::string binaryPath = _roots.last() + "/norvane.bin";
        // Removes an older file, so what is read back must come from this run.
        std::remove( binaryPath.c_str() );

        // The experimental window stands centred on the display, its first row 30 pixels below its top.
        const norvane::Point firstRow{ ( 640 - 320 ) / 2 + 100, ( 480 - 400 ) / 2 + 30 + 10 };
        // Escape closes the experimental window and keeps the change made there; the empty poll
        // then lets the settings window come back before its OK is clicked.
        const SettingsRun run = runSettings( clickIcon( experimentalIcon ) + Script{ {} } + clickAt( firstRow ) + pressKey( SDLK_ESCAPE ) +
                                             Script{ {} } + clickSettingsOk() );

        EXPECT_TRUE( Settings::Get().ExtModes( option ) );
        kit::SettingsBinary file;
        ASSERT_TRUE( kit::readSettingsBinary( kit::readFile( binaryPath ), file ) ) << binaryPath;
        EXPECT_TRUE( kit::settingsBinaryHas( file, option ) );
        EXPECT_TRUE( run.boxes.empty() );
        // The option lives in the shared settings and TearDown() does not reset it, so it is
        // switched off here.
        Settings::Get().ExtResetModes( option );
    }

    // The settings window and the language choice in both interfaces, written under "gallery/" for people to look at
    // and checked against the checksum of their pixels.
    TEST_F( GameSettingsTest, Gallery )
    {
        // Without catalogues the language icon would bring up a message instead of the choice
        // window.
        addCatalogues( { "fr", "de" } );
        const std::map<std::string, uint32_t> checksums{
            { "game_settings_good.png", 1291563560U },
            { "game_settings_evil.png", 1143745232U },
            { "language_choice_good.png", 1717686574U },
            { "language_choice_evil.png", 2380148456U },
        };
        std::filesystem::create_directories( settingsGalleryFolder );
        for ( const bool evil : { false, true } ) {
            Settings::Get().SetEvilInterface( evil );
            // Sprites kept from the other interface are dropped, so both windows are drawn from
            // sprites loaded anew.
            kit::emptySpriteStore();
            const std::string face = evil ? "evil" : "good";
            // Poll 0 is empty, 1 and 2 click the icon, 3 is empty, and 4 and 5 close the two
            // windows. So frames[1] is the settings window before the click takes effect, and
            // frames[3] is the language choice.
            const SettingsRun run =
                runSettings( Script{ {} } + clickIcon( languageIcon ) + Script{ {} } + pressKey( SDLK_ESCAPE ) + pressKey( SDLK_ESCAPE ) );
            ASSERT_GE( run.frames.size(), 4U );
            const std::pair<std::string, size_t> pictures[] = { { "game_settings_" + face + ".png", 1 },
                                                                { "language_choice_" + face + ".png", 3 } };
            for ( const auto & picture : pictures ) {
                const std::string path = settingsGalleryFolder + "/" + picture.first;
                // The picture is saved before its checksum is compared, so after a mismatch the
                // new picture can be looked at under the path in the message.
                ASSERT_TRUE( norvane::Save( run.frames[picture.second], path ) ) << path;
                const std::vector<uint8_t> pixels = kit::imageLayer( run.frames[picture.second] );
                EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( picture.first ) ) << "see " << path;
            }
        }
    }
} // namespace game_settings_test
