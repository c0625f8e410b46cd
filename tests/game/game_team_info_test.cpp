// The opening team screen played poll by poll on the dummy video driver, with a delay
// clock that moves on 40 ms at every reading, so every pass is due for a fade step
// and nothing waits.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <signal.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "end_signals.h"
#include "game_credits.h"
#include "game_delays.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_end_signals.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "localevent.h"
#include "pal.h"
#include "screen.h"
#include "tools.h"

namespace team_info_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Taken when the program starts, before any test moves the working folder.
        const std::string teamGalleryFolder = ( std::filesystem::current_path() / "gallery" ).string();

        // 250 down to 25 in steps of 5.
        constexpr size_t fullFadeSteps = 46;

        // The display without the dimmed area: everything but the line is black.
        struct LineArea
        {
            int32_t left{ -1 };
            int32_t top{ -1 };
            int32_t right{ -1 };
            int32_t bottom{ -1 };
        };

        // The bounds of the pixels that are not colour 0.
        LineArea inkedArea( const norvane::Image & image )
        {
            LineArea area;
            for ( int32_t y = 0; y < image.height(); ++y ) {
                for ( int32_t x = 0; x < image.width(); ++x ) {
                    if ( image.image()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )] == 0 ) {
                        continue;
                    }
                    if ( area.left < 0 || x < area.left ) {
                        area.left = x;
                    }
                    if ( area.top < 0 ) {
                        area.top = y;
                    }
                    area.right = std::max( area.right, x );
                    area.bottom = y;
                }
            }
            return area;
        }

        // A grey ramp with black at index 0 alone, as the game's palette has it, so that the dimmed background stays
        // colour 0 and each step of the fade shows in the line.
        std::vector<uint8_t> teamPalette()
        {
            std::vector<uint8_t> palette( 768 );
            for ( size_t i = 0; i < 256; ++i ) {
                palette[3 * i] = static_cast<uint8_t>( i / 4 );
                palette[3 * i + 1] = static_cast<uint8_t>( i / 4 );
                palette[3 * i + 2] = static_cast<uint8_t>( i % 4 );
            }
            return palette;
        }

        std::vector<uint8_t> colours( const norvane::Image & image )
        {
            return { image.image(), image.image() + static_cast<size_t>( image.width() ) * static_cast<size_t>( image.height() ) };
        }

        class TeamInfoTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _session.isReady() );
                norvane::Display & display = norvane::Display::instance();
                display.resize( 640, 480 );
                // Whatever was on the display before must not show through.
                display.fill( 77 );
                norvane::setGamePalette( teamPalette() );
                Game::setDelayClock( [this]() { return _now += 40; } );
                Game::AnimateResetDelay( Game::DELAY_CUSTOM );
                SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
                LocalEvent::GetClean();
            }

            void TearDown() override
            {
                Game::setDelayClock( {} );
                Game::AnimateResetDelay( Game::DELAY_CUSTOM );
                norvane::Display::instance().subscribe( nullptr, nullptr );
            }

            // Runs the screen with the script; the events source records the display as each poll begins.
            static void run( kit::DialogEvents & events )
            {
                LocalEvent::Get().setEventSource( &events );
                norvane::showTeamInfo();
                LocalEvent::Get().setEventSource( nullptr );
            }

            uint64_t _now{ 100000 };
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetDialogEntries() };
            kit::GamePaletteGuard _palette;
        };
    } // namespace

    TEST_F( TeamInfoTest, TheLineFadesOutInFortySixSteps )
    {
        kit::DialogEvents events( Script( fullFadeSteps + 4 ) );
        run( events );
        EXPECT_EQ( events.polls(), fullFadeSteps );
        EXPECT_EQ( events.overrun(), 0U );
        ASSERT_EQ( events.frames().size(), fullFadeSteps );

        // The line is centred on a black display.
        const std::vector<norvane::Image> & frames = events.frames();
        const LineArea line = inkedArea( frames[0] );
        ASSERT_GE( line.left, 0 );
        EXPECT_LE( std::abs( ( line.left + line.right + 1 ) - 640 ), 8 ) << line.left << " " << line.right;
        EXPECT_LE( std::abs( ( line.top + line.bottom + 1 ) - 480 ), 24 ) << line.top << " " << line.bottom;
        EXPECT_LT( line.right - line.left, 500 );

        // The steps darken the line and touch nothing around it; the last leaves it dim but there.
        for ( size_t i = 1; i < frames.size(); ++i ) {
            const LineArea area = inkedArea( frames[i] );
            EXPECT_GE( area.left, line.left ) << "step " << i;
            EXPECT_LE( area.right, line.right ) << "step " << i;
            EXPECT_GE( area.top, line.top ) << "step " << i;
            EXPECT_LE( area.bottom, line.bottom ) << "step " << i;
        }
        const norvane::Image & last = norvane::Display::instance();
        EXPECT_NE( colours( frames[1] ), colours( frames[0] ) );
        EXPECT_NE( colours( frames[23] ), colours( frames[1] ) );
        EXPECT_NE( colours( last ), colours( frames[23] ) );
        EXPECT_NE( colours( last ), colours( frames.back() ) );
        EXPECT_GE( inkedArea( last ).left, 0 );
    }

    TEST_F( TeamInfoTest, AKeyOrAClickEndsItAtOnce )
    {
        struct Case
        {
            const char * what;
            Script script;
        };

        const Case cases[] = {
            { "a key", { {}, { kit::mouseMotion( 300, 200 ) }, kit::keyStroke( SDLK_a ) } },
            { "a key held from before", { {}, {}, { kit::keyDown( SDLK_SPACE ) } } },
            { "a left click", Script{ {}, {} } + kit::leftClick( 320, 240 ) },
            { "a middle click",
              { {}, {}, { kit::mouseDown( SDL_BUTTON_MIDDLE, 10, 10 ) }, { kit::mouseUp( SDL_BUTTON_MIDDLE, 10, 10 ) } } },
            { "a right click", { {}, {}, { kit::mouseDown( SDL_BUTTON_RIGHT, 10, 10 ) }, { kit::mouseUp( SDL_BUTTON_RIGHT, 10, 10 ) } } },
        };
        for ( const Case & c : cases ) {
            SetUp();
            kit::DialogEvents events( c.script );
            run( events );
            EXPECT_EQ( events.polls(), c.script.size() ) << c.what;
            EXPECT_EQ( events.overrun(), 0U ) << c.what;
            // The pass that ended it drew no step: the display is as that poll began.
            ASSERT_FALSE( events.frames().empty() ) << c.what;
            EXPECT_EQ( colours( norvane::Display::instance() ), colours( events.frames().back() ) ) << c.what;
            SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
        }
    }

    // The screen shows only at start-up, outside a game, where a signal ends the program from its poll.
    TEST_F( TeamInfoTest, AnEndSignalEndsTheProgramFromIt )
    {
        struct Case
        {
            const char * what;
            int signal;
            // The poll the signal lands in; 0 for one that came before the screen. The next poll takes it.
            size_t signalPoll;
        };
        const Case cases[] = {
            { "interrupt in the third poll", SIGINT, 3 },
            { "termination in the third poll", SIGTERM, 3 },
            { "termination before the screen", SIGTERM, 0 },
        };
        for ( const Case & c : cases ) {
            SetUp();
            const norvane::EndSignals watch;
            const EndOnSignalScope outsideAGame( true );
            if ( c.signalPoll == 0 ) {
                ASSERT_EQ( raise( c.signal ), 0 );
            }
            kit::DialogEvents events( Script( fullFadeSteps + 4 ) );
            LocalEvent::Get().setEventSource( &events );
            {
                const kit::SignalAtPoll signal( events, c.signalPoll, c.signal );
                EXPECT_THROW( norvane::showTeamInfo(), norvane::EndRequested ) << c.what;
            }
            LocalEvent::Get().setEventSource( nullptr );
            EXPECT_EQ( events.polls(), c.signalPoll ) << c.what;
        }
    }

    TEST_F( TeamInfoTest, Gallery )
    {
        static const std::map<std::string, uint32_t> checksums{
            { "team_info_alpha_250.png", 1890913028U },
            { "team_info_alpha_140.png", 3546461049U },
        };
        kit::DialogEvents events( Script( fullFadeSteps + 4 ) );
        run( events );
        ASSERT_EQ( events.frames().size(), fullFadeSteps );
        // Each poll begins after as many steps as came before it: step 1 drew alpha 250, step 23 alpha 140.
        const std::map<std::string, const norvane::Image *> pictures{
            { "team_info_alpha_250.png", &events.frames()[1] },
            { "team_info_alpha_140.png", &events.frames()[23] },
        };

        std::filesystem::create_directories( teamGalleryFolder );
        for ( const auto & picture : pictures ) {
            const std::string path = teamGalleryFolder + "/" + picture.first;
            ASSERT_TRUE( norvane::Save( *picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( *picture.second );
            const uint32_t sum = norvane::calculateCRC32( pixels.data(), pixels.size() );
            EXPECT_EQ( sum, checksums.at( picture.first ) ) << "see " << path;
        }
    }
} // namespace team_info_test
