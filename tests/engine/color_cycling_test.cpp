#include "color_cycling.h"

#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_clock.h"
#include "kit_screen.h"
#include "pal.h"
#include "screen.h"

using norvane::Display;

namespace {
    int preRenderCalls = 0;
    int postRenderCalls = 0;

    void countPreRender()
    {
        ++preRenderCalls;
    }

    void countPostRender()
    {
        ++postRenderCalls;
    }

    int otherCalls = 0;

    void countOther()
    {
        ++otherCalls;
    }

    // A window whose left half shows cycling index 214 (a backward set of 4) and right half index 231 (a forward set
    // of 5), so that the step on screen can be read back modulo 20.
    class ColorCyclingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() ) << SDL_GetError();
            Display & display = Display::instance();
            display.resize( 640, 480 );
            ASSERT_NE( kit::findDisplayWindow(), nullptr );
            display.changePalette( _palette.data() );

            norvane::Fill( display, 0, 0, 320, 480, 214 );
            norvane::Fill( display, 320, 0, 320, 480, 231 );
            preRenderCalls = 0;
            postRenderCalls = 0;
        }

        // The cycling step whose table the screen shows, modulo 20; -1 when no table matches.
        int stepOnScreen() const
        {
            const kit::ScreenPicture picture = kit::readScreen();
            const uint32_t left = picture.at( 0, 0 ) >> 16;
            const uint32_t right = picture.at( 320, 0 ) >> 16;
            for ( uint32_t step = 0; step < 20; ++step ) {
                const std::vector<uint8_t> table = PAL::GetCyclingPalette( step );
                if ( table[214] == left && table[231] == right ) {
                    return static_cast<int>( step );
                }
            }
            return -1;
        }

        // Changes the bottom rows, which a presentation of the top-left pixel alone does not show.
        static void paintBottom( const uint8_t index ) { norvane::Fill( Display::instance(), 0, 400, 640, 80, index ); }

        uint32_t shownAtBottom() const { return kit::readScreen().at( 600, 470 ); }

        uint32_t colour( const uint8_t index ) const { return kit::paletteColour( _palette.data(), index ); }

        // Time stands still unless a test moves it.
        kit::ManualClock _clock;
        const std::array<uint8_t, 768> _palette = kit::makeDistinctPalette();
        kit::VideoSession _session;
    };

    const norvane::Rect topLeftPixel{ 0, 0, 1, 1 };
} // namespace

TEST_F( ColorCyclingTest, StepsAt220MillisecondsAndThenPresentsTheWholeFrame )
{
    Display & display = Display::instance();
    norvane::registerColorCycling( countPreRender, countPostRender );

    // Not yet a step: only the asked pixel is shown.
    paintBottom( 10 );
    _clock.advance( 219 );
    display.render( topLeftPixel );
    EXPECT_NE( shownAtBottom(), colour( 10 ) );

    // A step, whatever rectangle was asked for, presents the whole frame.
    _clock.advance( 1 );
    display.render( topLeftPixel );
    EXPECT_EQ( shownAtBottom(), colour( 10 ) );
    const int first = stepOnScreen();
    ASSERT_NE( first, -1 );

    // The next step counts from this one, not from the frames presented in between.
    paintBottom( 11 );
    _clock.advance( 100 );
    display.render( topLeftPixel );
    _clock.advance( 119 );
    display.render( topLeftPixel );
    EXPECT_EQ( stepOnScreen(), first );
    EXPECT_EQ( shownAtBottom(), colour( 10 ) );

    _clock.advance( 1 );
    display.render( topLeftPixel );
    EXPECT_EQ( shownAtBottom(), colour( 11 ) );
    EXPECT_EQ( stepOnScreen(), ( first + 1 ) % 20 );

    // A presentation long overdue makes one step, not one for every interval missed.
    _clock.advance( 5000 );
    display.render( topLeftPixel );
    EXPECT_EQ( stepOnScreen(), ( first + 2 ) % 20 );

    // The callbacks run around every presentation, stepping or not.
    EXPECT_EQ( preRenderCalls, 6 );
    EXPECT_EQ( postRenderCalls, 6 );
}

TEST_F( ColorCyclingTest, PauseStopsStepsAndCallbacksAndResumeContinuesWithTheNextStep )
{
    Display & display = Display::instance();
    norvane::registerColorCycling( countPreRender, countPostRender );
    _clock.advance( 220 );
    display.render();
    // A presentation also shows what the one before it showed: from here on only the asked pixel is shown.
    display.render( topLeftPixel );
    const int reached = stepOnScreen();
    ASSERT_NE( reached, -1 );

    norvane::pauseColorCycling();
    _clock.advance( 1000 );
    EXPECT_FALSE( norvane::isIdleCyclingDue() );
    paintBottom( 12 );
    display.render( topLeftPixel );
    EXPECT_EQ( stepOnScreen(), reached );
    EXPECT_NE( shownAtBottom(), colour( 12 ) );
    EXPECT_EQ( preRenderCalls, 2 );
    EXPECT_EQ( postRenderCalls, 2 );

    // Resuming restarts the interval: the time spent paused does not count.
    norvane::resumeColorCycling();
    display.render( topLeftPixel );
    EXPECT_EQ( stepOnScreen(), reached );
    _clock.advance( 219 );
    display.render( topLeftPixel );
    EXPECT_EQ( stepOnScreen(), reached );
    EXPECT_NE( shownAtBottom(), colour( 12 ) );
    _clock.advance( 1 );
    display.render( topLeftPixel );
    EXPECT_EQ( stepOnScreen(), ( reached + 1 ) % 20 );
    EXPECT_EQ( shownAtBottom(), colour( 12 ) );
    EXPECT_EQ( preRenderCalls, 5 );
    EXPECT_EQ( postRenderCalls, 5 );
}

TEST_F( ColorCyclingTest, IdleTestAsksForAFrameOnly220MillisecondsAfterTheLastOne )
{
    Display & display = Display::instance();
    norvane::registerColorCycling( nullptr, nullptr );
    _clock.advance( 219 );
    EXPECT_FALSE( norvane::isIdleCyclingDue() );
    _clock.advance( 1 );
    EXPECT_TRUE( norvane::isIdleCyclingDue() );

    // Any presentation restarts the interval, a partial one too.
    display.render( topLeftPixel );
    EXPECT_FALSE( norvane::isIdleCyclingDue() );
    _clock.advance( 219 );
    EXPECT_FALSE( norvane::isIdleCyclingDue() );

    _clock.advance( 1 );
    norvane::pauseColorCycling();
    EXPECT_FALSE( norvane::isIdleCyclingDue() );
    norvane::resumeColorCycling();
    EXPECT_FALSE( norvane::isIdleCyclingDue() );
    _clock.advance( 219 );
    EXPECT_FALSE( norvane::isIdleCyclingDue() );
    _clock.advance( 1 );
    EXPECT_TRUE( norvane::isIdleCyclingDue() );
}

TEST_F( ColorCyclingTest, RegisteringWithoutCallbacksKeepsTheEarlierOnesAndResumes )
{
    Display & display = Display::instance();
    norvane::registerColorCycling( countPreRender, countPostRender );
    norvane::pauseColorCycling();

    norvane::registerColorCycling( nullptr, nullptr );
    display.render();
    EXPECT_EQ( preRenderCalls, 1 );
    EXPECT_EQ( postRenderCalls, 1 );

    // Each callback is replaced on its own.
    otherCalls = 0;
    norvane::registerColorCycling( countOther, nullptr );
    display.render();
    EXPECT_EQ( otherCalls, 1 );
    EXPECT_EQ( preRenderCalls, 1 );
    EXPECT_EQ( postRenderCalls, 2 );

    _clock.advance( 220 );
    EXPECT_TRUE( norvane::isIdleCyclingDue() );
}
