// The credits screen on the dummy video driver with the delay clock in the test's
// hand: the fade of each page and of the strip above them, the end on any key or
// click, and the frame scaled to the display.
#include "game_credits.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "cursor.h"
#include "game_delays.h"
#include "image.h"
#include "image_file.h"
#include "image_tool.h"
#include "kit_credits_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_render_engine.h"
#include "kit_screen.h"
#include "localevent.h"
#include "math_base.h"
#include "pal.h"
#include "screen.h"
#include "tools.h"

namespace credits_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;
        using Fade = Game::CreditsScreen::Fade;

        // Evaluated once, before main runs, so the variable has to be set before the program
        // starts. An empty value counts as unset, and the fallback depends on the folder the tests
        // are started from.
        const std::string creditsGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // Shared by the tests of this file and not reset between them, so the time moves forward
        // across tests and SetUp starts the timers from wherever it stands.
        uint64_t creditsClockMs = 5000000;

        // Ticks of a page: 51 fading in, 101 held, 52 fading out.
        constexpr size_t creditsPageTicks = 204;
        // Alpha rises by 5 a tick: after 50 ticks it is 250, and the 51st ends the fade.
        constexpr size_t creditsFadeInTicks = 51;

        norvane::Display & display()
        {
            return norvane::Display::instance();
        }

        // The clock moves on by one tick of the screen as each poll begins.
        class CreditsEvents : public kit::DialogEvents
        {
        public:
            explicit CreditsEvents( Script script ) : kit::DialogEvents( std::move( script ) ) {}

            // One pass over the queue is a run of calls up to the first false. _inPoll stays set
            // while events keep coming, so a pass with two events (true, true, false) moves the
            // clock by 50 ms once, and an empty pass also by 50.
            bool poll( SDL_Event & event ) override
            {
                if ( !_inPoll ) {
                    _inPoll = true;
                    creditsClockMs += 50;
                }
                const bool more = kit::DialogEvents::poll( event );
                _inPoll = more;
                return more;
            }

        private:
            bool _inPoll{ false };
        };

        // An area of an image as its bytes, row after row.
        std::vector<uint8_t> creditsArea( const norvane::Image & image, const norvane::Rect & area )
        {
            std::vector<uint8_t> bytes;
            for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
                // The rows of the image are width() bytes apart, whatever the width of the area.
                // The area has to lie inside the image, as nothing here clips it.
                const uint8_t * row = image.image() + y * image.width();
                bytes.insert( bytes.end(), row + area.x, row + area.x + area.width );
            }
            return bytes;
        }

        class CreditsTest : public testing::Test
        {
        protected:
            // A failed assertion here skips the test body. The store is emptied after the sheets
            // are replaced, so that sprites from an earlier test are not used, and the clock is
            // set before the timers are initialised, so that they start in the test's time.
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                _sheets.replace( kit::creditsScreenEntries() );
                kit::emptySpriteStore();
                norvane::setGamePalette( kit::datasetPalette() );
                display().resize( 640, 480 );
                LocalEvent::Get().PauseCycling();
                Game::setDelayClock( [] { return creditsClockMs; } );
                Game::AnimateDelaysInitialize();
            }

            void TearDown() override
            {
                // The clock goes back first and the timers start anew on it; the other way round
                // they would keep start times from the test's clock.
                Game::setDelayClock( {} );
                Game::AnimateDelaysInitialize();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            // Advances the screen directly, without events or the delay clock, so tests that use
            // it count exact ticks.
            static void tickTimes( Game::CreditsScreen & screen, const size_t ticks )
            {
                for ( size_t i = 0; i < ticks; ++i ) {
                    screen.tick();
                }
            }

            // Members are destroyed in reverse order, so the pointer is restored first and the
            // video session, on which the others may draw, ends last.
            kit::VideoSession _video;
            kit::IsolatedRoots _roots;
            kit::SheetDataSet _sheets{ {} };
            kit::GamePaletteGuard _palette;
            // The screen sets the pointer; the next test finds the one this test found.
            const CursorRestorer _pointer;
        };
    } // namespace

    TEST_F( CreditsTest, PagesFadeInHoldAndFadeOutOneAfterAnother )
    {
        Game::CreditsScreen screen;
        // The strip gets the rows of the 480 that the backdrop leaves free.
        EXPECT_EQ( screen.stripHeight(), 480 - kit::creditsBackdropHeight );

        struct Step
        {
            size_t ticks;
            size_t page;
            Fade fade;
            int alpha;
        };
        // The table follows one page through its 204 ticks: full at 51, still held at 151, and at
        // 152 fading out from an unchanged 255. Another 51 steps of 5 bring alpha to 0 at 203,
        // which still belongs to the page; the step after that changes it.
        const Step steps[] = {
            { 0, 0, Fade::In, 0 },
            { 1, 0, Fade::In, 5 },
            { 50, 0, Fade::In, 250 },
            // 250 + 5 passes 254: full, and held.
            { 51, 0, Fade::Hold, 255 },
            { 151, 0, Fade::Hold, 255 },
            { 152, 0, Fade::Out, 255 },
            { 153, 0, Fade::Out, 250 },
            { 203, 0, Fade::Out, 0 },
            // Below 0: the next page, from black.
            { creditsPageTicks, 1, Fade::In, 0 },
            { 2 * creditsPageTicks, 2, Fade::In, 0 },
            { 3 * creditsPageTicks + creditsFadeInTicks, 3, Fade::Hold, 255 },
            // After the fourth page the first one again.
            { 4 * creditsPageTicks, 0, Fade::In, 0 },
        };
        size_t done = 0;
        for ( const Step & step : steps ) {
            SCOPED_TRACE( step.ticks );
            // Ticks in the table are totals since the screen was made, so the difference is what
            // remains to be done. The rows have to stay in ascending order, or the unsigned
            // difference would wrap.
            tickTimes( screen, step.ticks - done );
            done = step.ticks;
            EXPECT_EQ( screen.page(), step.page );
            EXPECT_EQ( screen.fade(), step.fade );
            EXPECT_EQ( screen.alpha(), step.alpha );
        }
    }

    TEST_F( CreditsTest, TheStripFadesInWithTheFirstPageOnly )
    {
        Game::CreditsScreen screen;
        const norvane::Rect strip{ 0, 0, 640, screen.stripHeight() };
        const norvane::Rect pages{ 0, screen.stripHeight(), 640, 480 - screen.stripHeight() };

        tickTimes( screen, 20 );
        const std::vector<uint8_t> fading = creditsArea( screen.frame(), strip );
        const std::vector<uint8_t> fadingPage = creditsArea( screen.frame(), pages );
        // 32 more, 52 in all. A tick draws with the alpha it finds and raises it afterwards: the
        // 20th draws 19 x 5 = 95, the 51st draws 250, and it takes one more to draw 255.
        tickTimes( screen, creditsFadeInTicks + 1 - 20 );
        const std::vector<uint8_t> full = creditsArea( screen.frame(), strip );
        const std::vector<uint8_t> firstPageFull = creditsArea( screen.frame(), pages );
        EXPECT_NE( fading, full );
        // Two black strips would satisfy the later comparisons, so the strip must have something
        // in it.
        EXPECT_NE( full, std::vector<uint8_t>( full.size(), 0 ) );

        // The twentieth tick drew alpha 95: strip and page blended onto the black.
        const auto blendedOntoBlack = []( const std::vector<uint8_t> & opaque, const int32_t height ) {
            norvane::Image in( 640, height );
            in.fill( 0 );
            std::copy( opaque.begin(), opaque.end(), in.image() );
            norvane::Image black( 640, height );
            black.fill( 0 );
            norvane::AlphaBlit( in, black, 95 );
            return std::vector<uint8_t>( black.image(), black.image() + opaque.size() );
        };
        EXPECT_EQ( fading, blendedOntoBlack( full, strip.height ) );
        EXPECT_EQ( fadingPage, blendedOntoBlack( firstPageFull, pages.height ) );

        // The first page again, halfway in: the strip stays as it was, the page fades.
        tickTimes( screen, 4 * creditsPageTicks + 20 - ( creditsFadeInTicks + 1 ) );
        // 836 ticks have passed, which is four pages of 204 and the 20 of the earlier picture. The
        // 32 that follow below bring the page back to full alpha.
        ASSERT_EQ( screen.page(), 0U );
        EXPECT_EQ( creditsArea( screen.frame(), strip ), full );
        EXPECT_NE( creditsArea( screen.frame(), pages ), firstPageFull );
        tickTimes( screen, creditsFadeInTicks + 1 - 20 );
        EXPECT_EQ( creditsArea( screen.frame(), pages ), firstPageFull );
    }

    TEST_F( CreditsTest, AKeyOrAnyClickEndsTheScreenAtOnce )
    {
        const std::pair<const char *, Script> cases[] = {
            { "key", Script{ kit::keyStroke( SDLK_SPACE ) } },
            { "left click", kit::leftClick( 300, 200 ) },
            { "middle click",
              Script{ { kit::mouseDown( SDL_BUTTON_MIDDLE, 300, 200 ) }, { kit::mouseUp( SDL_BUTTON_MIDDLE, 300, 200 ) } } },
            { "right click", Script{ { kit::mouseDown( SDL_BUTTON_RIGHT, 300, 200 ) }, { kit::mouseUp( SDL_BUTTON_RIGHT, 300, 200 ) } } },
        };
        for ( const auto & input : cases ) {
            SCOPED_TRACE( input.first );
            Cursor & cursor = Cursor::Get();
            // A theme and a hidden pointer that the screen does not use itself, so the checks
            // below can tell whether both were put back.
            cursor.SetThemes( 0x2000 );
            norvane::cursor().show( false );
            // Starts the timers afresh for each input, so the cases do not depend on how long the
            // one before ran.
            Game::AnimateDelaysInitialize();

            // Twenty ticks into the first fade-in.
            const Script script = Script( 20, std::vector<SDL_Event>{} ) + input.second;
            CreditsEvents events( script );
            EXPECT_EQ( Game::Credits(), norvane::GAME_MAIN_MENU );
            EXPECT_EQ( events.overrun(), 0U );
            // With no overrun and as many polls as there are steps in the script, the screen ended
            // on the last step, neither earlier nor later.
            EXPECT_EQ( events.polls(), script.size() );
            // The pointer is visible while the screen runs, although it was hidden before and is
            // hidden again afterwards.
            EXPECT_TRUE( events.cursorVisible().back() );
            EXPECT_EQ( cursor.Themes(), 0x2000 );
            EXPECT_FALSE( norvane::cursor().isVisible() );

            // The display shows the frame of the ticks that passed: strip and page both still half transparent.
            Game::CreditsScreen alone;
            // That makes 20 ticks for the key and 21 for the middle click, both short of the 51
            // that end the fade.
            tickTimes( alone, script.size() - 1 );
            EXPECT_EQ( alone.fade(), Fade::In );
            EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( alone.frame() ) );
        }
    }

    TEST_F( CreditsTest, OnALargerDisplayTheFrameFillsIt )
    {
        // Has to be in place before the resize, and outlives the one at the end of the test: the
        // display is shared, so its size must be back at 640 x 480 for whoever comes next.
        const kit::InstalledEngine engine( { { 800, 600 }, { 640, 480 } } );
        ASSERT_TRUE( display().resize( 800, 600 ) );
        ASSERT_EQ( display().width(), 800 );
        kit::emptySpriteStore();

        Game::CreditsScreen screen;
        tickTimes( screen, creditsFadeInTicks + 1 );
        norvane::Image scaled( 800, 600 );
        // The frame itself stays at 640 x 480 and is stretched as a whole, so the expected picture
        // is one resize of it.
        norvane::Resize( screen.frame(), scaled, false );
        EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( scaled ) );
        // The page reaches the bottom right corner.
        EXPECT_NE( display().image()[800 * 600 - 1], 0 );
        // The last pixel of each picture, index 479999 here and 307199 in the frame.
        EXPECT_EQ( display().image()[800 * 600 - 1], screen.frame().image()[640 * 480 - 1] );
        display().resize( 640, 480 );
    }

    // Each page at full alpha at 640 x 480 and 1024 x 768, written under "gallery/" and checked against the checksum of
    // their pixels.
    TEST_F( CreditsTest, Gallery )
    {
        // Compared exactly, so a single changed pixel needs a new number here. A name that is not
        // in the map makes at() throw.
        const std::map<std::string, uint32_t> checksums{
            { "credits_page_1_640x480.png", 1617343573U },  { "credits_page_2_640x480.png", 2176963292U },
            { "credits_page_3_640x480.png", 2203734137U },  { "credits_page_4_640x480.png", 2138290312U },
            { "credits_page_1_1024x768.png", 1366539804U }, { "credits_page_2_1024x768.png", 3735372159U },
            { "credits_page_3_1024x768.png", 1336115254U }, { "credits_page_4_1024x768.png", 1508205922U },
        };
        std::filesystem::create_directories( creditsGalleryFolder );
        const kit::InstalledEngine engine( { { 1024, 768 }, { 640, 480 } } );
        for ( const norvane::Size size : { norvane::Size( 640, 480 ), norvane::Size( 1024, 768 ) } ) {
            ASSERT_TRUE( display().resize( size.width, size.height ) );
            kit::emptySpriteStore();
            // A new screen for each size, which is why done starts from 0 again.
            Game::CreditsScreen screen;
            size_t done = 0;
            for ( size_t page = 0; page < 4; ++page ) {
                // The tick that first draws a page at 255: 52, 256, 460 and 664.
                const size_t target = page * creditsPageTicks + creditsFadeInTicks + 1;
                tickTimes( screen, target - done );
                done = target;
                ASSERT_EQ( screen.alpha(), 255 );
                const std::string name = "credits_page_" + std::to_string( page + 1 ) + "_" + std::to_string( size.width ) + "x" +
                                         std::to_string( size.height ) + ".png";
                const std::string path = creditsGalleryFolder + "/" + name;
                // Saved before the checksum is compared, so the picture is there to look at when
                // the comparison fails.
                ASSERT_TRUE( norvane::Save( display(), path ) ) << path;
                const std::vector<uint8_t> pixels = kit::imageLayer( display() );
                // Taken over the pixels in memory and not over the PNG, so another compression of
                // the file does not matter.
                EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksums.at( name ) ) << "see " << path;
            }
        }
        display().resize( 640, 480 );
    }
} // namespace credits_test
