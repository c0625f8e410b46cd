/*
 * Checks where a window puts its texture and shadow, and that the picture underneath comes back
 * when the window is destroyed. Construction alone draws the window, so each test creates it in an
 * inner scope, compares chosen pixels there, and compares the whole picture once the scope has
 * ended. On the display, the expected colours come from a copy taken before the window existed.
 */
#include "ui_window.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "kit_image.h"
#include "kit_widget_sheets.h"
#include "widget_screen.h"

using norvane::Rect;
using norvane::StandardWindow;

namespace {
    class StandardWindowTest : public widget_test::WidgetScreen
    {};

    uint8_t shaded( const uint8_t colour, const uint8_t row )
    {
        return norvane::transformTable[row][colour];
    }
} // namespace

TEST_F( StandardWindowTest, AreasAreCentredAndTheShadowFallsLeftAndBelow )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    const auto under = [&before]( const int32_t x, const int32_t y ) {
        return before[static_cast<size_t>( y ) * 640 + static_cast<size_t>( x )];
    };
    {
        const StandardWindow window( 400, 300, display() );
        // Centring gives (640 - 400) / 2 = 120 and (480 - 300) / 2 = 90. The window area adds a
        // border of 16 on every side, and the saved area reaches 16 further left and down for the
        // shadow.
        EXPECT_EQ( window.activeArea(), Rect( 120, 90, 400, 300 ) );
        EXPECT_EQ( window.windowArea(), Rect( 104, 74, 432, 332 ) );

        // The saved area (88, 74, 448, 348) holds every pixel that changed.
        for ( int32_t y = 0; y < 480; ++y ) {
            for ( int32_t x = 0; x < 640; ++x ) {
                if ( !Rect( 88, 74, 448, 348 ).contains( { x, y } ) ) {
                    ASSERT_EQ( widget_test::pixel( display(), x, y ), under( x, y ) ) << x << " " << y;
                }
            }
        }

        struct Shade
        {
            int32_t x;
            int32_t y;
            uint8_t row;
        };

        // The left band from row 90 to 405, the band below from column 88 to 519; the outermost lines lighter.
        const Shade shades[] = { { 88, 90, 5 },   { 89, 90, 4 },   { 90, 90, 3 },   { 103, 405, 3 }, { 88, 405, 5 }, { 88, 406, 3 },
                                 { 519, 406, 3 }, { 519, 419, 3 }, { 300, 420, 4 }, { 300, 421, 5 }, { 88, 421, 5 }, { 519, 421, 5 } };
        for ( const Shade & shade : shades ) {
            EXPECT_EQ( widget_test::pixel( display(), shade.x, shade.y ), shaded( under( shade.x, shade.y ), shade.row ) )
                << shade.x << " " << shade.y;
        }
        // Untouched inside the saved area: above the left band and right of the band below.
        for ( const norvane::Point & clear :
              { norvane::Point( 88, 89 ), norvane::Point( 103, 74 ), norvane::Point( 520, 406 ), norvane::Point( 535, 421 ) } ) {
            EXPECT_EQ( widget_test::pixel( display(), clear.x, clear.y ), under( clear.x, clear.y ) ) << clear.x << " " << clear.y;
        }

        // The window itself is the texture's used part, from its corner on.
        const norvane::Sprite & texture = norvane::AGG::GetICN( ICN::SURDRBKG, 0 );
        // The texture is read from column 16 on, so its pixel (16, 0) lands on the window's top
        // left corner.
        EXPECT_EQ( widget_test::pixel( display(), 104, 74 ), widget_test::pixel( texture, 16, 0 ) );
        const std::vector<uint8_t> inside = widget_test::areaColours( display(), window.windowArea() );
        EXPECT_EQ( std::count( inside.begin(), inside.end(), kit::widgetMarkerColour ), 0 );
        EXPECT_EQ( widget_test::presentations, 0 );
    }
    EXPECT_EQ( kit::imageLayer( display() ), before );
    EXPECT_EQ( widget_test::presentations, 0 );
}

TEST_F( StandardWindowTest, RenderingAgainDarkensTheShadowAgain )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    {
        StandardWindow window( 50, 60, 200, 100, display() );
        EXPECT_EQ( window.windowArea(), Rect( 34, 44, 232, 132 ) );
        const uint8_t inBand = before[100 * 640 + 30];
        EXPECT_EQ( widget_test::pixel( display(), 30, 100 ), shaded( inBand, 3 ) );

        // Rendering does not put the picture back first, so the shadow is applied to pixels that
        // are already shaded. The comparison after the scope shows that the saved picture is still
        // the one from before the first render.
        window.render();
        EXPECT_EQ( widget_test::pixel( display(), 30, 100 ), shaded( shaded( inBand, 3 ), 3 ) );
        EXPECT_EQ( widget_test::pixel( display(), 18, 100 ), shaded( shaded( before[100 * 640 + 18], 5 ), 5 ) );
    }
    EXPECT_EQ( kit::imageLayer( display() ), before );
}

TEST_F( StandardWindowTest, TheEvilSkinTakesItsOwnTextureAndAnyImageCanHoldTheWindow )
{
    Settings::Get().SetEvilInterface( true );
    norvane::Image picture( 300, 200 );
    picture.fill( 9 );
    {
        const StandardWindow window( 100, 60, picture );
        // The same centring applies to a plain image: (300 - 100) / 2 = 100 and (200 - 60) / 2 =
        // 70, which puts the window's corner at (84, 54).
        EXPECT_EQ( window.activeArea(), Rect( 100, 70, 100, 60 ) );
        EXPECT_EQ( widget_test::pixel( picture, 84, 54 ), widget_test::pixel( norvane::AGG::GetICN( ICN::SURDRBKE, 0 ), 16, 0 ) );
        // The two textures must differ at this pixel, or the check above could not tell which skin
        // was used.
        EXPECT_NE( widget_test::pixel( norvane::AGG::GetICN( ICN::SURDRBKE, 0 ), 16, 0 ),
                   widget_test::pixel( norvane::AGG::GetICN( ICN::SURDRBKG, 0 ), 16, 0 ) );
        // A two-layer image is shaded only where it is opaque, and it is.
        EXPECT_EQ( widget_test::pixel( picture, 70, 100 ), shaded( 9, 3 ) );
    }
    EXPECT_EQ( kit::imageLayer( picture ), std::vector<uint8_t>( 300 * 200, 9 ) );
}
