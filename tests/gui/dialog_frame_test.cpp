#include "dialog_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "image_tool.h"
#include "kit_generated_icn.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_widget_sheets.h"
#include "widget_screen.h"

using norvane::Rect;
using norvane::Size;
using norvane::Sprite;
using widget_test::presentations;

namespace {
    // Message frame pieces whose every pixel tells its piece, column and row: top, middle and bottom right, the spacer,
    // top, middle and bottom left. The spacer makes the left column 150 wide; the right column is 132 wide.
    std::vector<Sprite> patternFrame( const uint32_t seedBase )
    {
        return { kit::patternSprite( 130, 40, seedBase + 0 ), kit::patternSprite( 132, 50, seedBase + 1 ),
                 kit::patternSprite( 128, 45, seedBase + 2 ), kit::patternSprite( 150, 5, seedBase + 3 ),
                 kit::patternSprite( 140, 40, seedBase + 4 ), kit::patternSprite( 145, 50, seedBase + 5 ),
                 kit::patternSprite( 138, 45, seedBase + 6 ) };
    }

    constexpr uint32_t goodSeeds = 10;
    constexpr uint32_t evilSeeds = 20;
    constexpr int32_t seam = 320;
    // A column that every left piece covers: 10 into the top piece, 15 into the middle one, 8 into the bottom one.
    constexpr int32_t checkColumn = 190;

    class FrameTest : public widget_test::WidgetScreen
    {
    protected:
        void SetUp() override
        {
            WidgetScreen::SetUp();
            std::vector<kit::AggEntry> entries;
            for ( kit::AggEntry & entry : kit::datasetWidgetEntries() ) {
                if ( entry.name != ICN::GetString( ICN::BUYBUILD ) && entry.name != ICN::GetString( ICN::BUYBUILE ) ) {
                    entries.push_back( std::move( entry ) );
                }
            }
            entries.push_back( kit::sheetEntry( ICN::BUYBUILD, patternFrame( goodSeeds ) ) );
            entries.push_back( kit::sheetEntry( ICN::BUYBUILE, patternFrame( evilSeeds ) ) );
            _sheets.replace( entries );
            kit::emptySpriteStore();
        }

        // The colours of the check column from the frame's top: the top piece, the strips (rows from 10 of the middle
        // piece), the bottom piece.
        static std::vector<uint8_t> expectedColumn( const std::vector<int32_t> & strips, const uint32_t seeds )
        {
            std::vector<uint8_t> colours;
            for ( int32_t row = 0; row < 40; ++row ) {
                colours.push_back( kit::patternColour( seeds + 4, 10, row ) );
            }
            for ( const int32_t strip : strips ) {
                for ( int32_t row = 0; row < strip; ++row ) {
                    colours.push_back( kit::patternColour( seeds + 5, 15, 10 + row ) );
                }
            }
            for ( int32_t row = 0; row < 45; ++row ) {
                colours.push_back( kit::patternColour( seeds + 6, 8, row ) );
            }
            return colours;
        }

        static std::vector<uint8_t> column( const int32_t top, const size_t count )
        {
            std::vector<uint8_t> colours;
            for ( size_t i = 0; i < count; ++i ) {
                colours.push_back( widget_test::pixel( display(), checkColumn, top + static_cast<int32_t>( i ) ) );
            }
            return colours;
        }
    };
} // namespace

TEST_F( FrameTest, MessageFramesStretchTheirMiddleInStripsOf35Rows )
{
    struct Case
    {
        int32_t height;
        bool buttons;
        std::vector<int32_t> strips;
    };

    const Case cases[] = {
        { 0, false, {} },
        { 70, false, {} },
        { 30, true, {} },
        { 100, false, { 30 } },
        { 60, true, { 30 } },
        { 105, false, { 35, 0 } },
        { 141, false, { 35, 35, 1 } },
    };

    const std::vector<uint8_t> before = kit::imageLayer( display() );
    for ( const Case & c : cases ) {
        int32_t middle = 0;
        for ( const int32_t strip : c.strips ) {
            middle += strip;
        }
        const int32_t top = ( 480 - middle ) / 2 - 40;

        presentations = 0;
        {
            const Dialog::FrameBox frame( c.height, c.buttons );
            EXPECT_EQ( frame.area, Rect( seam - 122, top + 40 - 35, 244, middle + 70 ) ) << c.height;

            const std::vector<uint8_t> expected = expectedColumn( c.strips, goodSeeds );
            EXPECT_EQ( column( top, expected.size() ), expected ) << c.height;
            // Nothing above or below the frame.
            EXPECT_EQ( widget_test::pixel( display(), checkColumn, top - 1 ), before[static_cast<size_t>( top - 1 ) * 640 + checkColumn] );
            const int32_t below = top + static_cast<int32_t>( expected.size() );
            EXPECT_EQ( widget_test::pixel( display(), checkColumn, below ), before[static_cast<size_t>( below ) * 640 + checkColumn] );

            // The pieces meet at the seam: the top right piece starts there, the top left one ends there.
            EXPECT_EQ( widget_test::pixel( display(), seam, top ), kit::patternColour( goodSeeds, 0, 0 ) );
            EXPECT_EQ( widget_test::pixel( display(), seam - 1, top ), kit::patternColour( goodSeeds + 4, 139, 0 ) );
            EXPECT_EQ( presentations, 0 );
        }
        // Destroying the frame puts the screen back and presents all of it.
        EXPECT_EQ( kit::imageLayer( display() ), before ) << c.height;
        EXPECT_EQ( presentations, 1 );
    }
}

TEST_F( FrameTest, MessageFramesFollowTheSkinAndTheirStartRow )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    Settings::Get().SetEvilInterface( true );
    {
        const Dialog::NonFixedFrameBox frame( 100, 0, false );
        EXPECT_EQ( frame.area, Rect( seam - 122, 5, 244, 100 ) );
        const std::vector<uint8_t> expected = expectedColumn( { 30 }, evilSeeds );
        EXPECT_EQ( column( 0, expected.size() ), expected );
    }
    EXPECT_EQ( kit::imageLayer( display() ), before );

    // Any negative start row centres the frame.
    Settings::Get().SetEvilInterface( false );
    {
        const Dialog::NonFixedFrameBox frame( 100, -7, false );
        EXPECT_EQ( frame.area.y, ( 480 - 30 ) / 2 - 40 + 5 );
    }
    EXPECT_EQ( kit::imageLayer( display() ), before );
}

TEST_F( FrameTest, FramesTallerThanTheScreenAreDrawnAsFarAsItReachesAndPutBack )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    {
        const Dialog::FrameBox frame( 600, true );
        // 640 rows of content: the middle is 570 rows, so the frame starts far above the screen.
        EXPECT_EQ( frame.area, Rect( seam - 122, ( 480 - 570 ) / 2 - 40 + 5, 244, 640 ) );
        EXPECT_NE( kit::imageLayer( display() ), before );
    }
    EXPECT_EQ( kit::imageLayer( display() ), before );
}

TEST_F( FrameTest, BorderedWindowsAreCentredMovedAndResized )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    {
        const Dialog::FrameBorder centred( Size( 200, 100 ) );
        EXPECT_TRUE( centred.isValid() );
        EXPECT_EQ( centred.BorderWidth(), 16 );
        EXPECT_EQ( centred.BorderHeight(), 16 );
        EXPECT_EQ( centred.GetRect(), Rect( 204, 174, 232, 132 ) );
        EXPECT_EQ( centred.GetArea(), Rect( 220, 190, 200, 100 ) );
        EXPECT_EQ( centred.GetTop(), Rect( 204, 174, 200, 16 ) );
        EXPECT_NE( kit::imageLayer( display() ), before );
    }
    // Put back, not presented.
    EXPECT_EQ( kit::imageLayer( display() ), before );
    EXPECT_EQ( presentations, 0 );

    Dialog::FrameBorder window( 5 );
    EXPECT_FALSE( window.isValid() );
    EXPECT_EQ( window.GetRect(), Rect() );
    window.SetPosition( 0, 0, 100, 40 );
    EXPECT_TRUE( window.isValid() );
    EXPECT_EQ( window.GetRect(), Rect( 0, 0, 110, 50 ) );
    EXPECT_EQ( window.GetTop(), Rect( 0, 0, 100, 5 ) );
    EXPECT_EQ( window.GetArea(), Rect( 5, 5, 100, 40 ) );

    // A size that is not positive both ways keeps the size and moves the window.
    window.SetPosition( 10, 20, 0, 50 );
    EXPECT_EQ( window.GetRect(), Rect( 10, 20, 110, 50 ) );
    EXPECT_EQ( window.GetArea(), Rect( 15, 25, 100, 40 ) );
    EXPECT_EQ( window.GetTop(), Rect( 10, 20, 100, 5 ) );
}

TEST_F( FrameTest, DraggedWindowsLeaveNoTraces )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    {
        Dialog::FrameBorder window( 16 );
        for ( const norvane::Point & place : { norvane::Point( 30, 40 ), norvane::Point( 35, 42 ), norvane::Point( 600, 450 ) } ) {
            window.SetPosition( place.x, place.y, 120, 80 );
            Dialog::FrameBorder::RenderRegular( window.GetRect() );
        }
        // Where it was first is clean again; where it stands now is drawn, clipped by the screen's edge.
        EXPECT_EQ( widget_test::pixel( display(), 30, 40 ), before[40 * 640 + 30] );
        EXPECT_EQ( widget_test::pixel( display(), 33, 150 ), before[150 * 640 + 33] );
        EXPECT_EQ( widget_test::pixel( display(), 600, 450 ), widget_test::pixel( norvane::AGG::GetICN( ICN::SURDRBKG, 0 ), 16, 0 ) );
    }
    EXPECT_EQ( kit::imageLayer( display() ), before );
}

TEST_F( FrameTest, TheWindowTextureLeavesOutItsLeftColumnsAndBottomRows )
{
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        const Sprite & texture = norvane::AGG::GetICN( evil ? ICN::SURDRBKE : ICN::SURDRBKG, 0 );
        ASSERT_EQ( texture.width(), 176 );

        for ( const Rect & rect : { Rect( 10, 10, 300, 200 ), Rect( 400, 300, 60, 40 ) } ) {
            Dialog::FrameBorder::RenderRegular( rect );
            const std::vector<uint8_t> drawn = widget_test::areaColours( display(), rect );
            EXPECT_EQ( std::count( drawn.begin(), drawn.end(), kit::widgetMarkerColour ), 0 ) << rect.width;
            // The corners come from the used part's corners.
            EXPECT_EQ( widget_test::pixel( display(), rect.x, rect.y ), widget_test::pixel( texture, 16, 0 ) );
            EXPECT_EQ( widget_test::pixel( display(), rect.x + rect.width - 1, rect.y + rect.height - 1 ),
                       widget_test::pixel( texture, 175, 159 ) );
        }
    }

    // Any picture, stretched whole over the rectangle.
    widget_test::paintPattern( display() );
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    const Sprite picture = kit::patternSprite( 30, 20, 4 );
    Dialog::FrameBorder::RenderOther( picture, { 100, 100, 30, 20 } );
    EXPECT_EQ( widget_test::pixel( display(), 100, 100 ), kit::patternColour( 4, 0, 0 ) );
    EXPECT_EQ( widget_test::pixel( display(), 129, 119 ), kit::patternColour( 4, 29, 19 ) );
    EXPECT_EQ( widget_test::pixel( display(), 130, 120 ), before[120 * 640 + 130] );

    const std::vector<uint8_t> beforeFramed = kit::imageLayer( display() );
    {
        const Dialog::FrameBorder framed( Size( 30, 20 ), picture );
        EXPECT_EQ( framed.GetRect(), Rect( 289, 214, 62, 52 ) );
        // 30 x 20 stretched to 62 x 52 keeps its top-left corner.
        EXPECT_EQ( widget_test::pixel( display(), 289, 214 ), kit::patternColour( 4, 0, 0 ) );
    }
    EXPECT_EQ( kit::imageLayer( display() ), beforeFramed );
}
