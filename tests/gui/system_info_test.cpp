/*
 * Checks the frame rate text, the system info line drawn around a render, and the extended option
 * bits that switch that line on. The meter is fed made-up time points, so its results do not
 * depend on the machine's speed. The line is drawn by a pair of functions registered with
 * LocalEvent, and the display's own pixels must be unchanged after rendering. Settings is shared
 * by the tests, so they switch off the options they set.
 */
#include "system_info.h"

#include <array>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "text_test_fonts.h"

namespace {
    using Clock = norvane::FrameRateMeter::Clock;
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
} // namespace

TEST( FrameRateMeter, ShowsTheMeanOfTheLastTenFramesWithOneDecimalBelowTen )
{
    const Clock::time_point start{};
    norvane::FrameRateMeter meter( start );
    Clock::time_point now = start + milliseconds( 100 );
    // The rates are 1000 / 100 = 10, then 1000 / 200 = 5, whose mean is 7.5, then 0, which makes
    // 15 / 3 = 5.0. A mean of exactly 10 already has no decimal.
    EXPECT_EQ( meter.update( now ), ", FPS: 10" );
    now += milliseconds( 200 );
    EXPECT_EQ( meter.update( now ), ", FPS: 7.5" );
    // Less than a millisecond counts as 0 frames per second.
    now += microseconds( 500 );
    EXPECT_EQ( meter.update( now ), ", FPS: 5.0" );
    // Ten frames later only they count.
    for ( int i = 0; i < 9; ++i ) {
        now += milliseconds( 30 );
        meter.update( now );
    }
    now += milliseconds( 30 );
    EXPECT_EQ( meter.update( now ), ", FPS: 33" );
    now += milliseconds( 3 );
    // A frame of 3 ms counts as 333, so the mean is (9 * 33 + 333) / 10 = 63.
    EXPECT_EQ( meter.update( now ), ", FPS: 63" );
}

TEST( SystemInfo, TheLineIsInThePresentedFrameButNeverLeftInTheDisplay )
{
    const kit::VideoSession session;
    ASSERT_TRUE( session.isReady() );
    const textkit::BlockFonts fonts;
    norvane::Display & display = norvane::Display::instance();
    display.resize( 640, 480 );
    const std::array<uint8_t, 768> palette = kit::makeDistinctPalette();
    display.changePalette( palette.data() );
    display.fill( textkit::background );
    const uint32_t backgroundColour = kit::paletteColour( palette.data(), textkit::background );

    Settings & settings = Settings::Get();
    settings.ExtSetModes( Settings::GAME_SHOW_SYSTEM_INFO );
    LocalEvent::Get().RegisterCycling( norvane::PreRenderSystemInfo, norvane::PostRenderSystemInfo );

    // Compares all pixels of the display's image, not the screen, with the background; one
    // leftover pixel of the line is enough to fail.
    const auto displayUntouched = [&display]() {
        for ( int32_t y = 0; y < 480; ++y ) {
            for ( int32_t x = 0; x < 640; ++x ) {
                if ( display.image()[static_cast<size_t>( y ) * 640 + static_cast<size_t>( x )] != textkit::background ) {
                    return false;
                }
            }
        }
        return true;
    };

    display.render();
    // The time's first digit is a block letter at (26, 450), one row below its line's top plus two.
    const kit::ScreenPicture shown = kit::readScreen();
    ASSERT_EQ( shown.width, 640 );
    // The pixel inside the digit differs while its neighbours to the left and above do not, which
    // pins the line's position.
    EXPECT_NE( shown.at( 26, 453 ), backgroundColour );
    EXPECT_EQ( shown.at( 25, 453 ), backgroundColour );
    EXPECT_EQ( shown.at( 26, 449 ), backgroundColour );
    EXPECT_TRUE( displayUntouched() );

    // A second render shows that the restored pixels also survive repeated drawing.
    display.render();
    EXPECT_TRUE( displayUntouched() );

    // The option must be off again for the next test, which begins by expecting that.
    settings.ExtResetModes( Settings::GAME_SHOW_SYSTEM_INFO );
    display.render();
    EXPECT_TRUE( kit::readScreen().isFilled( 0, 440, 640, 40, backgroundColour ) );

    norvane::ReleaseSystemInfo();
    LocalEvent::Get().PauseCycling();
}

TEST( InterfaceOptions, ExtendedOptionsLiveInTheirOwnSetOnly )
{
    Settings & settings = Settings::Get();
    EXPECT_FALSE( settings.ExtGameShowSystemInfo() );
    settings.ExtSetModes( 0x10000100 );
    EXPECT_TRUE( settings.ExtGameShowSystemInfo() );
    // One matching bit is enough: 0x300 asks for two bits, of which only 0x100 is set. The leading
    // hex digit selects the set, so the same bit in set 2 stays off.
    EXPECT_TRUE( settings.ExtModes( 0x10000300 ) );
    EXPECT_FALSE( settings.ExtModes( 0x20000100 ) );
    // Ids of sets other than 1 to 4 change nothing and are never on.
    settings.ExtSetModes( 0x50000010 );
    EXPECT_FALSE( settings.ExtModes( 0x50000010 ) );
    EXPECT_FALSE( settings.ExtModes( 0x00000100 ) );
    settings.ExtResetModes( 0x10000100 );
    EXPECT_FALSE( settings.ExtGameShowSystemInfo() );
}
