/*
 * Checks what reaches the window for a frame of 8-bit colour indexes: the frame's size, the
 * rectangle a presentation covers and the colours shown. The fixture opens a window on SDL's dummy
 * driver; its tests draw into the one shared Display, call render and read the screen back, so a
 * pixel that was not presented still shows the earlier fill. A partial presentation covers the box
 * around its own rectangle and the stored previous one, then stores its own. Later tests turn to
 * windows that fail or are replaced, and to surfaces standing in for the frame's memory.
 */
#include "screen.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "pal.h"
#include "screen_surface.h"

using norvane::Display;
using norvane::Rect;
using norvane::Size;

namespace {
    using Sizes = std::vector<Size>;

    // A 640 x 480 window on the dummy driver, shown through a palette that tells every index apart.
    class ScreenTest : public testing::Test
    {
    protected:
        // The Display is shared between tests, so a size left by an earlier one is undone here.
        // The session has to be ready before the resize, because that creates the window. A failed
        // ASSERT in SetUp keeps the test body from running.
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() ) << SDL_GetError();
            Display & display = Display::instance();
            display.resize( 640, 480 );
            ASSERT_EQ( display.width(), 640 );
            ASSERT_EQ( display.height(), 480 );
            ASSERT_NE( kit::findDisplayWindow(), nullptr );
            display.changePalette( _palette.data() );
        }

        uint32_t colour( const uint8_t index ) const { return kit::paletteColour( _palette.data(), index ); }

        // How many pixels of the screen show the index.
        size_t countOnScreen( const uint8_t index ) const
        {
            // The picture is what was presented last, not the frame's current content, which is
            // why a test can fill the frame and still count the old index on the screen.
            const kit::ScreenPicture picture = kit::readScreen();
            size_t count = 0;
            for ( const uint32_t pixel : picture.pixels ) {
                count += pixel == colour( index ) ? 1 : 0;
            }
            return count;
        }

        // Declared first: the session puts the game palette back before this one goes.
        const std::array<uint8_t, 768> _palette = kit::makeDistinctPalette();
        kit::VideoSession _session;
    };

    std::vector<uint8_t> uniformTable( const uint8_t index )
    {
        // Every index maps to the same one, so the whole screen takes a single colour and it is
        // plain whether this table is in force.
        return std::vector<uint8_t>( 256, index );
    }

    // Counters of the frame hooks of a test.
    int preHookCalls = 0;
    // The hooks and the test share these file-level values, so the test has to reset them before
    // it subscribes.
    int postHookCalls = 0;
    bool preHookTableWasEmpty = true;

    bool reverseColoursHook( std::vector<uint8_t> & colourIds )
    {
        ++preHookCalls;
        // Stays false once any call was handed a table that was not empty.
        preHookTableWasEmpty = preHookTableWasEmpty && colourIds.empty();
        colourIds.resize( 256 );
        for ( size_t i = 0; i < 256; ++i ) {
            colourIds[i] = static_cast<uint8_t>( 255 - i );
        }
        // True makes the engine use the filled table: index 2 then shows as 253.
        return true;
    }

    bool unchangedColoursHook( std::vector<uint8_t> & colourIds )
    {
        ++preHookCalls;
        preHookTableWasEmpty = preHookTableWasEmpty && colourIds.empty();
        // False leaves the mapping that is already in force.
        return false;
    }

    void countingPostHook()
    {
        ++postHookCalls;
    }
} // namespace

TEST( ResolutionList, IsBuiltFromTheDisplayModesLargestFirst )
{
    struct Case
    {
        Sizes modes;
        Sizes expected;
    };

    // What a lone 1920 x 1080 grows into: the mode itself, then the common sizes smaller than it
    // in both width and height.
    const Sizes belowFullHd{ { 1920, 1080 }, { 1680, 1050 }, { 1600, 900 }, { 1440, 900 }, { 1400, 1050 },
                             { 1360, 768 },  { 1280, 1024 }, { 1280, 960 }, { 1280, 768 }, { 1280, 720 },
                             { 1280, 600 },  { 1152, 864 },  { 1024, 768 }, { 800, 600 },  { 640, 480 } };

    // Small sizes are dropped, 640 x 400 for its height alone, and 640 x 480 stands in when none
    // is left. Only a single survivor is filled up with common sizes: for 1280 x 720 both 1024 x
    // 768 (too high) and 1280 x 600 (equal width) stay out.
    const std::vector<Case> cases{
        { {}, { { 640, 480 } } },
        { { { 320, 240 }, { 512, 384 } }, { { 640, 480 } } },
        { { { 640, 480 } }, { { 640, 480 } } },
        { { { 1920, 1080 } }, belowFullHd },
        // The single size left after the small ones are dropped gets the common sizes below it in both dimensions.
        { { { 1280, 720 }, { 320, 200 } }, { { 1280, 720 }, { 800, 600 }, { 640, 480 } } },
        // Not larger than 640 x 480 in both dimensions: nothing is added.
        { { { 640, 720 } }, { { 640, 720 } } },
        // Duplicates collapse and the order is by width, then height.
        { { { 800, 600 }, { 1024, 768 }, { 800, 600 }, { 1024, 600 }, { 640, 400 } }, { { 1024, 768 }, { 1024, 600 }, { 800, 600 } } },
    };

    for ( const Case & c : cases ) {
        EXPECT_EQ( norvane::buildResolutionList( c.modes ), c.expected ) << "with " << c.modes.size() << " modes";
    }
}

TEST( ResolutionList, ClosestSizeWinsAndTiesGoToTheLargerSize )
{
    struct Case
    {
        Sizes resolutions;
        Size request;
        Size expected;
    };

    // The distance is the width difference divided by the requested width, plus the same for the
    // height, so 1024 x 768 scores 24 / 1000 + 68 / 700. An exact match scores 0. A request
    // without a positive size ends at the smaller entry, and an empty list hands the request back.
    const std::vector<Case> cases{
        // 0.024 + 0.097 against 0.28 + 0.463 and 0.2 + 0.143.
        { { { 1280, 1024 }, { 1024, 768 }, { 800, 600 } }, { 1000, 700 }, { 1024, 768 } },
        { { { 1280, 1024 }, { 1024, 768 }, { 800, 600 } }, { 800, 600 }, { 800, 600 } },
        // 100 / 700 + 100 / 500 for both: the earlier one.
        { { { 800, 600 }, { 600, 400 } }, { 700, 500 }, { 800, 600 } },
        { { { 1024, 768 }, { 640, 480 } }, { 0, -5 }, { 640, 480 } },
        { {}, { 333, 222 }, { 333, 222 } },
    };

    for ( const Case & c : cases ) {
        const Size chosen = norvane::findClosestResolution( c.resolutions, c.request );
        EXPECT_EQ( chosen, c.expected ) << "request " << c.request.width << " x " << c.request.height;
    }
}

TEST_F( ScreenTest, DummyScreenOffersItsModeAndTheSizesBelowIt )
{
    // The driver's only mode is 1024 x 768, so the list is filled up as for any single mode.
    const Sizes expected{ { 1024, 768 }, { 800, 600 }, { 640, 480 } };
    EXPECT_EQ( norvane::engine().getAvailableResolutions(), expected );
}

TEST_F( ScreenTest, ResizeTakesTheClosestOfferedSizeForWindowAndFrame )
{
    Display & display = Display::instance();
    EXPECT_TRUE( display.isDefaultSize() );
    // A nonzero index, so the zeros expected after the resize prove that the frame was cleared.
    display.fill( 5 );

    display.resize( 1000, 700 );

    EXPECT_EQ( display.width(), 1024 );
    EXPECT_EQ( display.height(), 768 );
    EXPECT_FALSE( display.isDefaultSize() );
    EXPECT_EQ( norvane::engine().getActiveWindowROI().getSize(), Size( 1024, 768 ) );
    EXPECT_EQ( norvane::engine().getCurrentScreenResolution(), Size( 1024, 768 ) );
    // Transform 1 marks a transparent pixel, so a resized frame starts with nothing drawn on it.
    EXPECT_EQ( kit::transformLayer( display ), std::vector<uint8_t>( 1024 * 768, 1 ) );
    // Black until drawn: what a screen smaller than the window leaves around itself.
    EXPECT_EQ( kit::imageLayer( display ), std::vector<uint8_t>( 1024 * 768, 0 ) );
}

TEST_F( ScreenTest, FirstPartialPresentationCoversTheRequestAndTheOrigin )
{
    Display & display = Display::instance();
    display.fill( 1 );

    display.render( { 100, 100, 10, 10 } );

    const kit::ScreenPicture picture = kit::readScreen();
    ASSERT_EQ( picture.width, 640 );
    EXPECT_TRUE( picture.isFilled( 0, 0, 110, 110, colour( 1 ) ) );
    // The stored area starts empty at 0, 0, and the box around it and the request reaches to 100 +
    // 10 in each direction.
    EXPECT_EQ( countOnScreen( 1 ), 110u * 110u );
}

TEST_F( ScreenTest, PartialPresentationsCoverThePreviousArea )
{
    Display & display = Display::instance();
    display.fill( 1 );
    display.render();

    // After a whole frame the next partial presentation repaints everything once more.
    display.fill( 2 );
    display.render( { 5, 5, 1, 1 } );
    EXPECT_EQ( countOnScreen( 2 ), 640u * 480u );

    display.fill( 3 );
    // The stored area is now the single pixel at 5, 5. The box from there to 610, 410 measures 605
    // x 405.
    display.render( { 600, 400, 10, 10 } );

    const kit::ScreenPicture picture = kit::readScreen();
    EXPECT_TRUE( picture.isFilled( 5, 5, 605, 405, colour( 3 ) ) );
    EXPECT_EQ( countOnScreen( 3 ), 605u * 405u );
}

TEST_F( ScreenTest, EmptyOrOutsideRectanglesPresentNothingAndKeepThePreviousArea )
{
    // The first two begin exactly on the right and the lower edge; -20 + 20 and -30 + 30 end
    // exactly at 0. None of them covers a pixel, nor do those without a positive size.
    const std::vector<Rect> rectangles{ { 640, 0, 10, 10 }, { 0, 480, 10, 10 }, { 10, 10, 0, 5 },   { 10, 10, 5, 0 },
                                        { 10, 10, -5, 5 },  { -20, 10, 20, 5 }, { 10, -30, 5, 30 }, { 700, 700, 10, 10 } };

    Display & display = Display::instance();
    for ( const Rect & rect : rectangles ) {
        display.fill( 1 );
        display.render();
        // Repaints the whole frame, as the area stored before it is the full screen, and leaves
        // 300, 300, 10, 10 stored.
        display.render( { 300, 300, 10, 10 } );

        display.fill( 2 );
        display.render( rect );
        EXPECT_EQ( countOnScreen( 1 ), 640u * 480u ) << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height;

        // Still the earlier rectangle: this presentation covers exactly it and the new pixel.
        display.render( { 310, 310, 1, 1 } );
        const kit::ScreenPicture picture = kit::readScreen();
        EXPECT_TRUE( picture.isFilled( 300, 300, 11, 11, colour( 2 ) ) );
        // A rejected rectangle that was stored after all would change this box; 640, 0, 10, 10
        // would stretch it up to row 0.
        EXPECT_EQ( countOnScreen( 2 ), 11u * 11u ) << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height;
    }
}

TEST_F( ScreenTest, RectanglesPartlyOutsideAreClippedAndStoredClipped )
{
    struct Case
    {
        Rect request;
        Rect clipped;
    };

    // Clipping moves the near edge and keeps the far one: -10 + 30 ends at 20, so 20 pixels
    // remain, while -5 + 700 is cut to 640.
    const std::vector<Case> cases{
        { { -10, -10, 30, 30 }, { 0, 0, 20, 20 } },
        { { 630, 470, 50, 50 }, { 630, 470, 10, 10 } },
        { { -5, 100, 700, 10 }, { 0, 100, 640, 10 } },
    };

    Display & display = Display::instance();
    for ( const Case & c : cases ) {
        display.fill( 1 );
        display.render();
        // The full frame is still the stored area, so this paints everything; what matters is the
        // clipped rectangle it leaves behind for the next call.
        display.render( c.request );

        // A pixel in the stored area repaints exactly that area.
        display.fill( 2 );
        display.render( { c.clipped.x, c.clipped.y, 1, 1 } );

        const kit::ScreenPicture picture = kit::readScreen();
        EXPECT_TRUE( picture.isFilled( c.clipped.x, c.clipped.y, c.clipped.width, c.clipped.height, colour( 2 ) ) ) << c.request.x;
        EXPECT_EQ( countOnScreen( 2 ), static_cast<size_t>( c.clipped.width ) * static_cast<size_t>( c.clipped.height ) ) << c.request.x;
    }
}

TEST_F( ScreenTest, SoftwareCursorIsPresentedButNeverLeftInTheFrame )
{
    Display & display = Display::instance();
    norvane::Cursor & cursor = norvane::cursor();
    // With emulation the cursor is part of the presented picture but not of the frame afterwards,
    // so the image layer must compare equal before and after.
    cursor.enableSoftwareEmulation( true );
    cursor.show( true );
    // Opaque, transparent and a shadow pixel (transform 3).
    cursor.update( kit::makeImage( 3, 2, { 9, 9, 9, 9, 9, 9 }, { 0, 1, 0, 0, 0, 3 } ), 0, 0 );

    // At 638, 479 only two columns and one row fit. At -1, -1 only the second and third pixel of
    // the lower row do, and they land on 0, 0 and 1, 0.
    const std::vector<norvane::Point> places{ { 50, 60 }, { 638, 479 }, { -1, -1 } };
    for ( const norvane::Point & place : places ) {
        display.fill( 1 );
        // Patches of index 4 lie under the three places, so the transparent and shadow pixels show
        // something other than the fill and a wrong restore is noticed.
        norvane::Fill( display, 40, 50, 20, 20, 4 );
        norvane::Fill( display, 630, 470, 10, 10, 4 );
        norvane::Fill( display, 0, 0, 10, 10, 4 );
        const std::vector<uint8_t> before = kit::imageLayer( display );

        cursor.image().setPosition( place.x, place.y );
        display.render();

        EXPECT_EQ( kit::imageLayer( display ), before ) << place.x;
        const kit::ScreenPicture picture = kit::readScreen();
        const auto shown = [&picture]( const int32_t x, const int32_t y ) { return picture.at( x, y ); };
        // At -1, -1 the cursor's upper row is off the screen, so there is no pixel to read.
        if ( place.x >= 0 ) {
            EXPECT_EQ( shown( place.x, place.y ), colour( 9 ) );
            EXPECT_EQ( shown( place.x + 1, place.y ), colour( 4 ) );
        }
        // The shadow pixel shows the background index sent through row 3 of the transform table.
        // At 638 its column would be 640, just outside.
        if ( place.x + 2 < 640 && place.y + 1 < 480 ) {
            EXPECT_EQ( shown( place.x + 2, place.y + 1 ), colour( norvane::transformTable[3][4] ) );
        }
    }

    // The stored area takes in the cursor: hidden now, the cursor's place is repainted with what lies below.
    cursor.image().setPosition( 600, 400 );
    display.fill( 1 );
    display.render();
    display.render( { 10, 10, 1, 1 } );
    cursor.show( false );
    display.fill( 2 );
    display.render( { 10, 10, 1, 1 } );

    // The cursor's 3 x 2 pixels at 600, 400 end at 603, 402, so the box from 10, 10 is 593 x 392.
    // The pixel at 602, 401 is the last one in it.
    EXPECT_EQ( countOnScreen( 2 ), 593u * 392u );
    EXPECT_EQ( kit::readScreen().at( 602, 401 ), colour( 2 ) );
}

TEST_F( ScreenTest, FrameHooksRunAroundEveryPresentationAndNewColoursShowEverywhere )
{
    Display & display = Display::instance();
    display.fill( 1 );
    display.render();
    // Leaves one pixel as the stored area, so a full repaint below can come only from the new
    // colours.
    display.render( { 5, 5, 1, 1 } );

    preHookCalls = 0;
    postHookCalls = 0;
    preHookTableWasEmpty = true;

    display.subscribe( reverseColoursHook, countingPostHook );
    display.fill( 2 );
    display.render( { 5, 5, 1, 1 } );
    // 255 - 2 is 253. A new table alters the look of pixels everywhere, so the one-pixel request
    // is widened to the whole screen.
    EXPECT_EQ( countOnScreen( 253 ), 640u * 480u );

    display.subscribe( unchangedColoursHook, countingPostHook );
    display.fill( 3 );
    display.render( { 5, 5, 1, 1 } );
    // The reversed table is still in force, so index 3 shows as 252, and without a new table only
    // the requested pixel is painted.
    EXPECT_EQ( countOnScreen( 252 ), 1u );
    EXPECT_EQ( countOnScreen( 253 ), 640u * 480u - 1 );

    // Neither presentation adds to the counts: the first rectangle lies outside the screen, and
    // the hooks are gone before the second.
    display.render( { 700, 0, 1, 1 } );
    display.subscribe( nullptr, nullptr );
    display.render( { 5, 5, 1, 1 } );

    EXPECT_EQ( preHookCalls, 2 );
    EXPECT_EQ( postHookCalls, 2 );
    EXPECT_TRUE( preHookTableWasEmpty );
}

TEST_F( ScreenTest, PaletteChangesRebuildTheColourTableOnlyWhenThePaletteChanges )
{
    // Puts the game palette back at the end, as the test replaces it twice.
    const kit::GamePaletteGuard guard;
    std::vector<uint8_t> gamePalette( 768 );
    for ( size_t i = 0; i < 256; ++i ) {
        gamePalette[i * 3] = static_cast<uint8_t>( i % 64 );
        gamePalette[i * 3 + 1] = static_cast<uint8_t>( 63 - i % 64 );
        gamePalette[i * 3 + 2] = static_cast<uint8_t>( i / 4 );
    }
    const auto gameColour = []( const std::vector<uint8_t> & palette, const uint8_t index ) {
        // Each component is shifted two bits further than its byte, which multiplies it by 4.
        // Index 1 holds 1, 62, 0 and becomes 0x04F800.
        return ( uint32_t{ palette[index * 3] } << 18 ) | ( uint32_t{ palette[index * 3 + 1] } << 10 ) |
               ( uint32_t{ palette[index * 3 + 2] } << 2 );
    };

    Display & display = Display::instance();
    norvane::BaseRenderEngine & engine = norvane::engine();
    display.fill( 1 );

    // The same palette again keeps a cycled table.
    engine.updatePalette( uniformTable( 5 ) );
    // The frame holds index 1, so showing 5 proves that the cycled table survived; a rebuilt
    // identity table would show 1.
    display.changePalette( _palette.data() );
    display.render();
    EXPECT_EQ( countOnScreen( 5 ), 640u * 480u );

    // A forced change shows the game palette as it is now, times 4, with the identity table.
    norvane::setGamePalette( gamePalette );
    // A null palette stands for the game palette, and true reads it again even when it is the one
    // already shown.
    display.changePalette( nullptr, true );
    display.render();
    EXPECT_EQ( kit::readScreen().at( 0, 0 ), gameColour( gamePalette, 1 ) );

    // Unforced, the game palette already shown is left alone.
    engine.updatePalette( uniformTable( 5 ) );
    display.changePalette( nullptr, false );
    display.render();
    EXPECT_EQ( kit::readScreen().at( 0, 0 ), gameColour( gamePalette, 5 ) );

    // A replaced game palette shows only after a forced change.
    std::vector<uint8_t> replaced( gamePalette.rbegin(), gamePalette.rend() );
    // Storing a new game palette does not change the screen's colours by itself. The reversed
    // bytes still lie in 0..63, so the times 4 cannot overflow.
    norvane::setGamePalette( replaced );
    display.changePalette( nullptr, false );
    display.render();
    EXPECT_EQ( kit::readScreen().at( 0, 0 ), gameColour( gamePalette, 5 ) );

    display.changePalette( nullptr, true );
    display.render();
    EXPECT_EQ( kit::readScreen().at( 0, 0 ), gameColour( replaced, 1 ) );

    // Another palette shows with the identity table.
    engine.updatePalette( uniformTable( 5 ) );
    // A different palette needs no force, and it drops the cycled table: index 1 shows as itself
    // again.
    display.changePalette( _palette.data() );
    display.render();
    EXPECT_EQ( countOnScreen( 1 ), 640u * 480u );

    // Tables that are not 256 long are ignored.
    engine.updatePalette( std::vector<uint8_t>( 255, 7 ) );
    // Had either table been taken, the screen would show 7.
    engine.updatePalette( std::vector<uint8_t>( 257, 7 ) );
    display.render();
    EXPECT_EQ( countOnScreen( 1 ), 640u * 480u );
}

TEST_F( ScreenTest, FullScreenIsAWishBeforeAWindowExistsAndAWindowModeAfter )
{
    Display & display = Display::instance();
    norvane::BaseRenderEngine & engine = norvane::engine();

    EXPECT_FALSE( engine.isFullScreen() );
    engine.toggleFullScreen();
    EXPECT_TRUE( engine.isFullScreen() );
    EXPECT_TRUE( SDL_GetWindowFlags( kit::findDisplayWindow() ) & SDL_WINDOW_FULLSCREEN_DESKTOP );
    engine.toggleFullScreen();
    EXPECT_FALSE( engine.isFullScreen() );

    // Without a window only the wish flips.
    display.release();
    // Brings the wish to a known off, whatever release left, so the toggle below has to turn it
    // on.
    if ( engine.isFullScreen() ) {
        engine.toggleFullScreen();
    }
    engine.toggleFullScreen();
    EXPECT_TRUE( engine.isFullScreen() );
    EXPECT_EQ( kit::findDisplayWindow(), nullptr );

    // The wish decides the mode of the next window.
    display.resize( 640, 480 );
    ASSERT_NE( kit::findDisplayWindow(), nullptr );
    EXPECT_TRUE( SDL_GetWindowFlags( kit::findDisplayWindow() ) & SDL_WINDOW_FULLSCREEN_DESKTOP );
    EXPECT_TRUE( engine.isFullScreen() );

    display.release();
    // Turns the wish off again so that it does not decide the mode of a window made by another
    // test.
    engine.toggleFullScreen();
    EXPECT_FALSE( engine.isFullScreen() );
}

TEST_F( ScreenTest, TitleAndPlaceOfAWindowOutliveItButATitleWithoutWindowIsLost )
{
    Display & display = Display::instance();
    norvane::BaseRenderEngine & engine = norvane::engine();

    // Starts from a known empty title, so that the one set without a window would stand out.
    engine.setTitle( "" );
    display.release();
    engine.setTitle( "Lost" );
    display.resize( 640, 480 );
    EXPECT_STREQ( SDL_GetWindowTitle( kit::findDisplayWindow() ), "" );

    engine.setTitle( "Kept" );
    SDL_SetWindowPosition( kit::findDisplayWindow(), 30, 40 );
    // The new size brings a new window, which has to take over both the title and the place of the
    // old one.
    display.resize( 800, 600 );

    SDL_Window * window = kit::findDisplayWindow();
    ASSERT_NE( window, nullptr );
    EXPECT_STREQ( SDL_GetWindowTitle( window ), "Kept" );
    EXPECT_EQ( engine.getActiveWindowROI(), Rect( 30, 40, 800, 600 ) );

    // Here no window exists between the two calls, so the title has to be remembered outside of
    // it.
    display.release();
    display.resize( 640, 480 );
    EXPECT_STREQ( SDL_GetWindowTitle( kit::findDisplayWindow() ), "Kept" );
}

TEST_F( ScreenTest, FrameKeepsWorkingWhenNoWindowCanBeMade )
{
    Display & display = Display::instance();
    // The override priority outranks other settings of the hint, and the name matches no driver,
    // which is meant to make the window fail.
    SDL_SetHintWithPriority( SDL_HINT_RENDER_DRIVER, "no such renderer", SDL_HINT_OVERRIDE );
    // The failure is told, so that a caller can go back to a size that shows.
    EXPECT_FALSE( display.resize( 800, 600 ) );
    // Reset right after the failure, since the resize to 640 x 480 below has to succeed.
    SDL_ResetHint( SDL_HINT_RENDER_DRIVER );

    EXPECT_EQ( kit::findDisplayWindow(), nullptr );
    // The frame still takes the requested size, so drawing code finds both layers even with
    // nothing to show them on.
    ASSERT_EQ( display.width(), 800 );
    ASSERT_EQ( display.height(), 600 );
    EXPECT_EQ( kit::transformLayer( display ), std::vector<uint8_t>( 800 * 600, 1 ) );
    EXPECT_EQ( kit::imageLayer( display ), std::vector<uint8_t>( 800 * 600, 0 ) );

    display.fill( 3 );
    display.render();
    // Presenting without a window must leave the frame's pixels as they are.
    display.render( { 1, 2, 3, 4 } );
    EXPECT_EQ( kit::imageLayer( display ), std::vector<uint8_t>( 800 * 600, 3 ) );

    EXPECT_TRUE( display.resize( 640, 480 ) );
    EXPECT_NE( kit::findDisplayWindow(), nullptr );
    // The same size again keeps the window.
    EXPECT_TRUE( display.resize( 640, 480 ) );
}

namespace {
    // An engine that offers one size and never opens a window.
    class WindowlessEngine final : public norvane::BaseRenderEngine
    {
    public:
        std::vector<Size> getAvailableResolutions() const override { return { { 1024, 768 } }; }
        void setTitle( const std::string & /* title */ ) override {}
        void setVSync( bool /* enable */ ) override {}
        void clear() override {}
        void render( const Display & /* display */, const Rect & /* area */ ) override {}
        // This failure is what makes Display::resize return false. Width and height come in by
        // reference and are left alone, so the frame keeps the 800 x 600 asked for, although the
        // list offers only 1024 x 768.
        bool allocate( int32_t & /* width */, int32_t & /* height */, bool /* isFullScreen */ ) override { return false; }
        bool isMouseCursorActive() const override { return false; }
        void updatePalette( const std::vector<uint8_t> & /* colourIds */ ) override {}
    };
} // namespace

TEST_F( ScreenTest, AnInstalledEngineShowsTheFrameUntilTheProgramsOwnIsPutBack )
{
    Display & display = Display::instance();
    // Installing an engine takes down the current window and empties the frame, so a resize has to
    // follow before anything is drawn.
    display.installEngine( std::make_unique<WindowlessEngine>() );
    EXPECT_EQ( kit::findDisplayWindow(), nullptr );
    EXPECT_TRUE( display.empty() );
    EXPECT_EQ( norvane::engine().getAvailableResolutions(), Sizes( 1, Size( 1024, 768 ) ) );
    EXPECT_FALSE( display.resize( 800, 600 ) );
    EXPECT_EQ( display.width(), 800 );

    // Null brings back the program's own engine, again with an empty frame until the next resize.
    display.installEngine( nullptr );
    EXPECT_TRUE( display.empty() );
    EXPECT_TRUE( display.resize( 640, 480 ) );
    EXPECT_NE( kit::findDisplayWindow(), nullptr );
}

TEST_F( ScreenTest, LinkedMemoryIsTheFrameUntilUnlinked )
{
    Display & display = Display::instance();
    display.fill( 6 );
    const uint8_t * own = display.image();
    // Has to hold a full 640 x 480 frame and outlive the link, because the Display draws straight
    // into it.
    std::vector<uint8_t> foreign( 640 * 480, 0 );

    norvane::engine().linkRenderSurface( foreign.data() );
    norvane::Fill( display, 0, 0, 2, 1, 8 );
    EXPECT_EQ( display.image(), foreign.data() );
    EXPECT_EQ( foreign[0], 8 );
    EXPECT_EQ( foreign[1], 8 );
    // Still 0, not 6: linking does not copy the frame's picture over.
    EXPECT_EQ( foreign[2], 0 );

    display.linkRenderSurface( nullptr );
    EXPECT_EQ( display.image(), own );
    // The drawing went to the linked memory only, so the frame's own layer has its old content.
    EXPECT_EQ( own[0], 6 );
}

TEST( FrameSurface, WritesEachRectangleToItsOwnPlaceAndUploadsItFromThere )
{
    struct Case
    {
        int depth;
        int bytesPerPixel;
    };

    // 22 pixels a row pads 8-bit rows to 24 bytes; 17 pixels of a row are converted 16 at a time and one alone.
    norvane::Image frame( 22, 6 );
    // Each pixel holds its own position, 0..131, so a value read back tells which frame pixel it
    // came from.
    for ( int32_t i = 0; i < 22 * 6; ++i ) {
        frame.image()[i] = static_cast<uint8_t>( i );
    }
    std::vector<uint32_t> colours( 256 );
    for ( uint32_t i = 0; i < 256; ++i ) {
        // Gives each index a distinct colour, such as 0xAB002D2D for 45, the first pixel of the
        // area.
        colours[i] = 0xAB000000u | ( i << 8 ) | i;
    }
    const Rect area( 1, 2, 17, 3 );

    for ( const Case c : { Case{ 8, 1 }, Case{ 32, 4 } } ) {
        norvane::FrameSurface surface( 22, 6, c.depth );
        ASSERT_TRUE( surface.valid() );
        SDL_Surface * sdl = surface.surface();
        uint8_t * pixels = static_cast<uint8_t *>( sdl->pixels );
        // 0xEE is 238, above any index in the frame, so an untouched byte is told apart from a
        // written one.
        std::memset( pixels, 0xEE, static_cast<size_t>( sdl->pitch ) * 6 );

        EXPECT_EQ( surface.write( frame, area, colours ), area );

        // Rows are stepped by the pitch, which includes the padding, and columns by the pixel
        // size.
        EXPECT_EQ( surface.pixels( area ), pixels + 2 * sdl->pitch + 1 * c.bytesPerPixel ) << c.depth;
        for ( int32_t y = 0; y < 6; ++y ) {
            for ( int32_t x = 0; x < 22; ++x ) {
                const uint8_t * pixel = pixels + y * sdl->pitch + x * c.bytesPerPixel;
                const bool inside = x >= 1 && x < 18 && y >= 2 && y < 5;
                const uint8_t index = static_cast<uint8_t>( y * 22 + x );
                if ( c.depth == 8 ) {
                    EXPECT_EQ( *pixel, inside ? index : 0xEE ) << x << ", " << y;
                }
                else {
                    uint32_t value;
                    std::memcpy( &value, pixel, 4 );
                    EXPECT_EQ( value, inside ? colours[index] : 0xEEEEEEEEu ) << x << ", " << y;
                }
            }
        }
    }
}

TEST( FrameSurface, WritesOnlyWhatLiesInBothFrameAndSurface )
{
    norvane::Image frame( 20, 20 );
    frame.fill( 2 );
    const std::vector<uint32_t> colours( 256, 0x123456 );

    norvane::FrameSurface surface( 10, 6, 32 );
    // The request is cut to the frame's 20 x 20 and then to the surface's 10 x 6.
    EXPECT_EQ( surface.write( frame, { -5, -5, 100, 100 }, colours ), Rect( 0, 0, 10, 6 ) );
    // Column 10 exists in the frame but lies past the surface's last one, so nothing is left.
    EXPECT_EQ( surface.write( frame, { 10, 0, 5, 5 }, colours ), Rect() );

    // Without a colour table nothing is converted.
    std::memset( surface.surface()->pixels, 0, static_cast<size_t>( surface.surface()->pitch ) * 6 );
    // The rectangle is returned all the same. The memory was zeroed first because an earlier write
    // left 0x123456 there.
    EXPECT_EQ( surface.write( frame, { 0, 0, 10, 6 }, {} ), Rect( 0, 0, 10, 6 ) );
    EXPECT_EQ( static_cast<const uint32_t *>( surface.surface()->pixels )[0], 0u );

    // 16 bits a pixel is refused, unlike 8 and 32, and a width of 0 gives no usable surface
    // either.
    EXPECT_FALSE( norvane::FrameSurface( 10, 6, 16 ).valid() );
    EXPECT_FALSE( norvane::FrameSurface( 0, 6, 32 ).valid() );
}

TEST_F( ScreenTest, EightBitSurfaceBecomesTheFrameAndHandsThePictureBackWhenFreed )
{
    Display & display = Display::instance();
    const uint8_t * own = display.image();
    display.fill( 4 );

    {
        norvane::FrameSurface surface( 640, 480, 8 );
        // Copies the current picture into the surface and makes its memory the frame's layer. This
        // works here because 640 one-byte pixels need no padding.
        surface.linkDisplay( display );
        SDL_Surface * sdl = surface.surface();
        ASSERT_EQ( display.image(), sdl->pixels );
        EXPECT_EQ( static_cast<const uint8_t *>( sdl->pixels )[640 * 480 - 1], 4 );

        // Drawing goes straight into the surface, and presenting copies nothing.
        norvane::Fill( display, 0, 0, 1, 1, 9 );
        EXPECT_EQ( static_cast<const uint8_t *>( sdl->pixels )[0], 9 );
        EXPECT_EQ( surface.write( display, { 0, 0, 640, 480 }, {} ), Rect( 0, 0, 640, 480 ) );
    }

    // The surface was destroyed at the end of the block and handed its picture back, including the
    // 9 drawn while linked. Without that the Display would still point at freed pixels.
    EXPECT_EQ( display.image(), own );
    EXPECT_EQ( own[0], 9 );
    EXPECT_EQ( own[1], 4 );

    // Rows with padding cannot be the frame's layer.
    norvane::FrameSurface padded( 638, 480, 8 );
    // SDL aligns rows to 4 bytes, so 638 pixels take 640, and the link is refused although that
    // equals the Display's width.
    padded.linkDisplay( display );
    EXPECT_EQ( display.image(), own );

    // Four bytes a pixel hold colours, not the indexes the frame is drawn with, so this link is
    // refused too.
    norvane::FrameSurface wide( 640, 480, 32 );
    wide.linkDisplay( display );
    EXPECT_EQ( display.image(), own );
}

TEST( RGBASurface, ShowsOpaquePixelsInColourAndTheRestTransparentOrAsShadow )
{
    std::array<uint8_t, 768> palette = kit::makeDistinctPalette();
    // Transform 0 is opaque and 1 transparent; 3 and 15 are both handled as shadows.
    const norvane::Image image = kit::makeImage( 4, 1, { 10, 20, 30, 40 }, { 0, 1, 3, 15 } );

    struct Case
    {
        uint8_t recolourAlpha;
        std::array<uint32_t, 4> expected;
    };

    // RGBA bytes in memory order, read as little-endian words: alpha is the top byte.
    const auto rgba = []( const uint8_t * rgb, const uint8_t alpha ) {
        return uint32_t{ rgb[0] } | ( uint32_t{ rgb[1] } << 8 ) | ( uint32_t{ rgb[2] } << 16 ) | ( uint32_t{ alpha } << 24 );
    };
    // Index 10 starts at byte 30, as the palette has three bytes a colour.
    const uint32_t opaque = rgba( palette.data() + 30, 255 );

    const std::vector<Case> cases{
        // An icon: everything but opaque pixels is transparent.
        { 0, { opaque, 0, 0, 0 } },
        // A cursor: shadows are black at a quarter of full alpha.
        { 64, { opaque, 0, 0x40000000u, 0x40000000u } },
    };

    for ( const Case & c : cases ) {
        const norvane::SurfacePtr surface = norvane::createRGBASurface( image, palette.data(), c.recolourAlpha );
        ASSERT_TRUE( surface );
        ASSERT_EQ( surface->w, 4 );
        std::array<uint32_t, 4> pixels;
        // One copy is enough for a single row of 16 bytes; with more rows the pitch would count.
        std::memcpy( pixels.data(), surface->pixels, sizeof( pixels ) );
        EXPECT_EQ( pixels, c.expected ) << int{ c.recolourAlpha };
    }

    // A picture that is transparent everywhere gives a fully transparent cursor.
    const norvane::SurfacePtr transparent = norvane::createRGBASurface( kit::makeUniformImage( 5, 3, 7, 1 ), palette.data(), 64 );
    ASSERT_TRUE( transparent );
    for ( int32_t y = 0; y < 3; ++y ) {
        for ( int32_t x = 0; x < 5; ++x ) {
            // The pitch is in bytes, so it is divided by 4 to step in 32-bit pixels.
            const uint32_t pixel = static_cast<const uint32_t *>( transparent->pixels )[y * transparent->pitch / 4 + x];
            EXPECT_EQ( pixel >> 24, 0u ) << x << ", " << y;
        }
    }

    // A single-layer picture is opaque whatever its transform bytes hold.
    norvane::Image single = kit::makeImage( 2, 1, { 10, 10 }, { 1, 3 } );
    single._disableTransformLayer();
    // With the layer in use the first pixel would be transparent and the second a shadow.
    const norvane::SurfacePtr plain = norvane::createRGBASurface( single, palette.data(), 64 );
    ASSERT_TRUE( plain );
    std::array<uint32_t, 2> plainPixels;
    std::memcpy( plainPixels.data(), plain->pixels, sizeof( plainPixels ) );
    EXPECT_EQ( plainPixels, ( std::array<uint32_t, 2>{ opaque, opaque } ) );

    // An empty image gives a null pointer, so a caller has to test the result.
    EXPECT_FALSE( norvane::createRGBASurface( norvane::Image(), palette.data(), 0 ) );
}
