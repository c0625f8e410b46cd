/*
 * Checks the adventure screen's border and the frame of its movable panels against numbers worked
 * out by hand. The border tests resize the display's picture, run the redraw under a trace that
 * tells which sheet pixel a display pixel came from, and compare the result with a fixed layout or
 * with a model painted from tables of pieces. The panel tests place or drag a bare window, then
 * read its frame, its content area and the places it saved. Theme, layout and display size live in
 * shared singletons, so they must be set before a redraw and are put back after a test.
 */
#include "interface_border.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface_basic.h"
#include "kit_border_trace.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"

namespace {
    // A run of pieces as the border's tables list them: `times` copies of `length` pixels from `source`.
    struct Piece
    {
        int32_t source;
        int32_t length;
        // Tables leave this out for a piece drawn once; a cut-off remainder is listed as a
        // separate piece with the same source and a shorter length.
        int32_t times = 1;
    };

    using Pieces = std::vector<Piece>;

    // Everything a border is made of at one display size, with concrete numbers worked out by hand.
    struct BorderCase
    {
        const char * name;
        int32_t width;
        int32_t height;
        bool evil;
        bool viewWorld;
        Pieces top;
        Pieces bottom;
        Pieces left;
        Pieces middle;
        Pieces right;
        // I: where the separator (I + 272) and the world view's patches (I + 273) go.
        int32_t i;
    };

    // Where each display pixel should come from, painted in the order the border is drawn.
    class ExpectedBorder
    {
    public:
        // Pixels that are not painted keep a value-initialised SourcePixel. The stretched test
        // compares those too, so border drawn where none belongs is caught as well.
        ExpectedBorder( const int32_t width, const int32_t height )
            : _width( width ), _pixels( static_cast<size_t>( width ) * static_cast<size_t>( height ) )
        {}

        // Later calls overwrite earlier ones, so the order of calls is part of the expectation.
        // Nothing is clipped: the rectangle must lie inside the picture.
        void rect( const int32_t sourceX, const int32_t sourceY, const int32_t x, const int32_t y, const int32_t w, const int32_t h )
        {
            for ( int32_t dy = 0; dy < h; ++dy ) {
                for ( int32_t dx = 0; dx < w; ++dx ) {
                    _pixels[static_cast<size_t>( y + dy ) * static_cast<size_t>( _width ) + static_cast<size_t>( x + dx )] = {
                        sourceX + dx, sourceY + dy
                    };
                }
            }
        }

        // Lays the pieces end to end from x 0, advancing by the drawn length and not by the
        // source. For the 800-wide top bar: 193 + 6 + 24 + 6 x 32 + 25 + 6 + 354 = 800.
        void row( const Pieces & pieces, const int32_t sourceY, const int32_t y )
        {
            int32_t x = 0;
            for ( const Piece & piece : pieces ) {
                for ( int32_t k = 0; k < piece.times; ++k ) {
                    rect( piece.source, sourceY, x, y, piece.length, 16 );
                    x += piece.length;
                }
            }
            // Guards the hand-made table itself: a wrong length or count shows up here rather than
            // as a puzzling pixel mismatch later.
            EXPECT_EQ( x, _width ) << "the pieces of the row at " << y << " fill it";
        }

        // Starts at y 16, under the top bar, and must end where the bottom bar begins. The left
        // bar at 600 high: 16 + 239 + 4 x 32 + 125 + 7 x 4 + 48 = 584 = 600 - 16.
        void column( const Pieces & pieces, const int32_t sourceX, const int32_t x, const int32_t bottom )
        {
            int32_t y = 16;
            for ( const Piece & piece : pieces ) {
                for ( int32_t k = 0; k < piece.times; ++k ) {
                    rect( sourceX, piece.source, x, y, 16, piece.length );
                    y += piece.length;
                }
            }
            EXPECT_EQ( y, bottom ) << "the pieces of the column at " << x << " reach the bottom bar";
        }

        kit::SourcePixel at( const int32_t x, const int32_t y ) const
        {
            return _pixels[static_cast<size_t>( y ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )];
        }

    private:
        int32_t _width;
        std::vector<kit::SourcePixel> _pixels;
    };

    class BorderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            Settings::Get().SetEvilInterface( false );
            Settings::Get().SetHideInterface( false );
        }

        void TearDown() override
        {
            // The settings, the display and the sprite store outlive the fixture, so a theme, a
            // layout or an odd size left here would leak into the next test.
            Settings::Get().SetEvilInterface( false );
            Settings::Get().SetHideInterface( false );
            norvane::Display::instance().resize( 640, 480 );
            kit::emptySpriteStore();
        }

        // The border is drawn into the display's picture only, which takes any size; the window offers only the sizes
        // of the video modes, among which 650 x 490 is not.
        static void resize( const int32_t width, const int32_t height )
        {
            norvane::Display & display = norvane::Display::instance();
            // The qualified name binds the call to Image's own resize, with no dispatch to an
            // override in Display.
            display.Image::resize( width, height );
            ASSERT_EQ( display.width(), width );
            ASSERT_EQ( display.height(), height );
        }

        kit::VideoSession _session;
        // Declared after the session, so it is constructed once the session exists and destroyed
        // before the session goes.
        kit::SheetDataSet _sheets{ {} };
    };

    // A panel of no content of its own, which tells where it was saved.
    class Panel : public Interface::BorderWindow
    {
    public:
        Panel() : BorderWindow( { 0, 0, 144, 72 } ) {}

        void SetPos( const int32_t x, const int32_t y ) override { SetPosition( x, y, 144, 72 ); }
        // Records the frame's corner as it stands at the moment of saving, so a test sees both how
        // often a save happened and whether the position was already corrected by then.
        void SavePosition() override { saved.push_back( { GetRect().x, GetRect().y } ); }

        std::vector<norvane::Point> saved;
    };
} // namespace

TEST_F( BorderTest, AtTheOriginalSizeEveryPieceLandsOnItsOwnSource )
{
    resize( 640, 480 );
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        const kit::BorderTrace trace( _sheets, [] { Interface::GameBorderRedraw( false ); } );
        // The layout at 640 x 480: bars 16 pixels thick around the edge and at x 464, plus two
        // strips across the 144-pixel column between x 480 and 624.
        const auto isBorder = []( const int32_t x, const int32_t y ) {
            const bool bars = y < 16 || y >= 464 || x < 16 || ( x >= 464 && x < 480 ) || x >= 624;
            const bool radarEdge = x >= 480 && x < 624 && y >= 160 && y < 176;
            const bool separator = x >= 480 && x < 624 && y >= 304 && y < 320;
            return bars || radarEdge || separator;
        };
        // Both loops stop at five mismatches, as one misplaced piece could otherwise report
        // thousands of pixels.
        int32_t wrong = 0;
        for ( int32_t y = 0; y < 480 && wrong < 5; ++y ) {
            for ( int32_t x = 0; x < 640 && wrong < 5; ++x ) {
                const kit::SourcePixel pixel = trace.at( x, y );
                const bool expected = isBorder( x, y );
                // Fails when a pixel is painted but should not be, or the reverse, or when a
                // border pixel comes from another place in the sheet. At this size source and
                // display coordinates must be equal.
                if ( expected != pixel.found() || ( expected && ( pixel.x != x || pixel.y != y ) ) ) {
                    ADD_FAILURE() << ( evil ? "evil " : "normal " ) << "pixel (" << x << ", " << y << ") shows (" << pixel.x << ", "
                                  << pixel.y << ")";
                    ++wrong;
                }
            }
        }
    }
}

TEST_F( BorderTest, EveryPixelOfAStretchedBorderComesFromItsPiece )
{
    // One copy of each piece adds up to 640. The 160 pixels more are five further copies of the
    // 32-pixel piece at 223, hence 6.
    const Pieces top800{ { 0, 193 }, { 193, 6 }, { 199, 24 }, { 223, 32, 6 }, { 255, 25 }, { 280, 6 }, { 286, 354 } };
    // Only 10 pixels more, too few for another 32-pixel copy: they are split 5 and 5 between the
    // pieces at 193 and 280, each of which starts over from its own source.
    const Pieces top650{ { 0, 193 }, { 193, 6 }, { 193, 5 }, { 199, 24 }, { 223, 32 }, { 255, 25 }, { 280, 6 }, { 280, 5 }, { 286, 354 } };
    const Pieces top1024{ { 0, 193 }, { 193, 6 }, { 199, 24 }, { 223, 32, 13 }, { 255, 25 }, { 280, 6 }, { 286, 354 } };
    const Pieces evilTop1024{ { 0, 153 }, { 153, 6 }, { 159, 64 }, { 223, 32, 13 }, { 255, 65 }, { 320, 6 }, { 326, 314 } };
    // The repeated piece is 7 wide here. Of the 384 extra pixels, 54 more copies take 378, and the
    // remaining 6 are split into 3 after the piece at 129 and 3 after the one at 318.
    const Pieces evilBottom1024{ { 0, 129 },  { 129, 6 }, { 129, 3 }, { 135, 90 }, { 225, 7, 55 },
                                 { 232, 86 }, { 318, 6 }, { 318, 3 }, { 324, 316 } };
    // The bars have 736 rows to fill between top and bottom, 288 more than the 448 of the sheet.
    // That is nine further 32-pixel copies: four at 255 and five at 431.
    const Pieces evilSide1024{
        { 16, 239 }, { 255, 32, 5 }, { 287, 35 }, { 322, 6 }, { 328, 103 }, { 431, 32 }, { 431, 32, 5 }, { 463, 1 }
    };
    // The same nine further copies, four at 255 and five at 337. The left bar in the cases below
    // has one such stretch instead and takes all nine at 255, giving 10.
    const Pieces middle1024{ { 16, 239 }, { 255, 32, 5 }, { 287, 50 }, { 337, 32 }, { 337, 32, 5 }, { 369, 43 }, { 412, 8 }, { 420, 44 } };
    const Pieces right1024{ { 16, 239 }, { 255, 32, 5 }, { 287, 50 }, { 337, 32 }, { 337, 32, 5 }, { 369, 43 }, { 412, 4 }, { 416, 48 } };

    // The last number of a case equals the height of the copies of the piece at 255 in the middle
    // bar: 4 x 32 = 128 at 600 high, 1 x 32 at 490, 5 x 32 = 160 at 768. At 600 high the 120 extra
    // rows are three 32-pixel copies and 24 rows made of the small piece at 412, six more of 4 or
    // three more of 8.
    const std::vector<BorderCase> cases{
        { "800 x 600",
          800,
          600,
          false,
          false,
          top800,
          top800,
          { { 16, 239 }, { 255, 32, 4 }, { 287, 125 }, { 412, 4, 7 }, { 416, 48 } },
          { { 16, 239 }, { 255, 32, 4 }, { 287, 50 }, { 337, 32 }, { 369, 43 }, { 412, 8, 4 }, { 420, 44 } },
          { { 16, 239 }, { 255, 32, 4 }, { 287, 50 }, { 337, 32 }, { 369, 43 }, { 412, 4, 7 }, { 416, 48 } },
          128 },
        { "650 x 490",
          650,
          490,
          false,
          false,
          top650,
          top650,
          { { 16, 239 }, { 255, 32 }, { 287, 125 }, { 412, 4, 3 }, { 412, 2 }, { 416, 48 } },
          { { 16, 239 }, { 255, 32 }, { 287, 50 }, { 337, 32 }, { 369, 43 }, { 412, 8, 2 }, { 412, 2 }, { 420, 44 } },
          { { 16, 239 }, { 255, 32 }, { 287, 50 }, { 337, 32 }, { 369, 43 }, { 412, 4, 3 }, { 412, 2 }, { 416, 48 } },
          32 },
        { "1024 x 768",
          1024,
          768,
          false,
          false,
          top1024,
          top1024,
          { { 16, 239 }, { 255, 32, 10 }, { 287, 125 }, { 412, 4 }, { 416, 48 } },
          middle1024,
          right1024,
          160 },
        { "1024 x 768 world view",
          1024,
          768,
          false,
          true,
          top1024,
          top1024,
          { { 16, 239 }, { 255, 32, 10 }, { 287, 125 }, { 412, 4 }, { 416, 48 } },
          middle1024,
          right1024,
          160 },
        { "1024 x 768 evil", 1024, 768, true, false, evilTop1024, evilBottom1024, evilSide1024, evilSide1024, evilSide1024, 160 },
        { "1024 x 768 evil world view", 1024, 768, true, true, evilTop1024, evilBottom1024, evilSide1024, evilSide1024, evilSide1024, 160 },
    };

    for ( const BorderCase & c : cases ) {
        SCOPED_TRACE( c.name );
        resize( c.width, c.height );
        Settings::Get().SetEvilInterface( c.evil );
        const bool viewWorld = c.viewWorld;
        const kit::BorderTrace trace( _sheets, [viewWorld] { Interface::GameBorderRedraw( viewWorld ); } );

        ExpectedBorder expected( c.width, c.height );
        expected.row( c.top, 0, 0 );
        expected.column( c.left, 0, 0, c.height - 16 );
        // 176 is the middle bar, the 144-pixel column and the right bar: 16 + 144 + 16.
        expected.column( c.middle, 464, c.width - 176, c.height - 16 );
        if ( c.viewWorld ) {
            // Must follow the middle bar, as it paints over it. At 1024 x 768 it covers x 862 to
            // 864 and, in the normal theme, y 433 to 452: the bar's last two columns and one pixel
            // beyond.
            expected.rect( 478, c.evil ? 137 : 345, c.width - 162, c.i + 273, 3, c.evil ? 15 : 20 );
        }
        expected.column( c.right, 624, c.width - 16, c.height - 16 );
        if ( c.viewWorld ) {
            expected.rect( 624, c.evil ? 139 : 345, c.width - 16, c.i + 273, 3, c.evil ? 15 : 20 );
        }
        expected.row( c.bottom, 464, c.height - 16 );
        // Follows the right edge but keeps its height at y 160 whatever the display size, unlike
        // the separator, which moves down with I.
        expected.rect( 480, 160, c.width - 160, 160, 144, 16 );
        if ( !c.viewWorld ) {
            expected.rect( 480, 304, c.width - 160, c.i + 272, 144, 16 );
        }

        int32_t wrong = 0;
        for ( int32_t y = 0; y < c.height && wrong < 5; ++y ) {
            for ( int32_t x = 0; x < c.width && wrong < 5; ++x ) {
                const kit::SourcePixel want = expected.at( x, y );
                const kit::SourcePixel got = trace.at( x, y );
                if ( want.x != got.x || want.y != got.y ) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows (" << got.x << ", " << got.y << "), expected (" << want.x
                                  << ", " << want.y << ")";
                    ++wrong;
                }
            }
        }
    }
}

TEST_F( BorderTest, TheTopBarAt800ReadsAsItsPieces )
{
    // Pieces whose sources follow on from each other read as one run: 193 + 6 + 24 and the first copy, the four
    // middle copies, the last copy with 25 + 6 + 354.
    resize( 800, 600 );
    const kit::BorderTrace trace( _sheets, [] { Interface::GameBorderRedraw( false ); } );
    // A run reads as display x, length, source x, source y. The last one starts at 255 + 4 x 32 =
    // 383 and is 32 + 25 + 6 + 354 = 417 long, which ends it at 800.
    const std::vector<kit::SourceRun> expected{ { 0, 255, 0, 5 },    { 255, 32, 223, 5 }, { 287, 32, 223, 5 },
                                                { 319, 32, 223, 5 }, { 351, 32, 223, 5 }, { 383, 417, 223, 5 } };
    EXPECT_EQ( trace.rowRuns( 5, 0, 800 ), expected );
    EXPECT_EQ( trace.at( 624, 100 ).x, 464 ) << "the middle bar stands at x 624";
}

TEST_F( BorderTest, TheAdventureBorderIsHiddenWithTheInterfaceButTheWorldViewKeepsIt )
{
    resize( 640, 480 );
    struct Case
    {
        bool hidden;
        bool viewWorld;
        bool drawn;
    };
    for ( const Case & c :
          { Case{ false, false, true }, Case{ true, false, false }, Case{ true, true, true }, Case{ false, true, true } } ) {
        Settings::Get().SetHideInterface( c.hidden );
        const bool viewWorld = c.viewWorld;
        const kit::BorderTrace trace( _sheets, [viewWorld] { Interface::GameBorderRedraw( viewWorld ); } );
        // The corner pixel belongs to the top bar, so it is enough to tell whether the border was
        // drawn at all.
        EXPECT_EQ( trace.at( 0, 0 ).found(), c.drawn ) << "hidden " << c.hidden << ", world view " << c.viewWorld;
    }
}

TEST_F( BorderTest, ADroppedPanelStaysWithinReach )
{
    resize( 640, 480 );
    Settings::Get().SetHideInterface( true );
    // 144 x 72 content in a frame of 16: the frame's corner is what SetPos takes and what is saved.
    struct Case
    {
        int32_t x;
        int32_t y;
        int32_t frameX;
        int32_t frameY;
    };
    // The limits are inclusive: x from -144 to 512 and y from -72 to 424 stay as given. One step
    // outside snaps further in than the limit itself, to 0, or to 496 and 408.
    const Case cases[] = {
        { -145, -73, 0, 0 },      // wholly off the left and top edges
        { -144, -72, -144, -72 }, // the content's right edge on the display's left: kept
        { 512, 424, 512, 424 },   // DW - w + 16 and DH - h + 16: kept
        { 513, 425, 496, 408 },   // one further: DW - w and DH - h
        { 2000, 2000, 496, 408 }, // far off
        { 100, 50, 100, 50 },
    };
    for ( const Case & c : cases ) {
        // A fresh panel for each case, so that exactly one save can be expected.
        Panel panel;
        panel.SetPos( c.x, c.y );
        EXPECT_EQ( panel.GetRect(), norvane::Rect( c.frameX, c.frameY, 176, 104 ) ) << c.x << ", " << c.y;
        EXPECT_EQ( panel.GetArea(), norvane::Rect( c.frameX + 16, c.frameY + 16, 144, 72 ) ) << c.x << ", " << c.y;
        // Checked with ASSERT because front() on an empty vector is undefined.
        ASSERT_EQ( panel.saved.size(), 1u );
        EXPECT_EQ( panel.saved.front(), norvane::Point( c.frameX, c.frameY ) );
    }

    // In the fixed layout the place is taken as it is and nothing is saved.
    Settings::Get().SetHideInterface( false );
    Panel fixed;
    fixed.SetPos( -500, 900 );
    // The size stays 144 x 72: without the hidden layout no 16-pixel frame is added around the
    // content.
    EXPECT_EQ( fixed.GetRect(), norvane::Rect( -500, 900, 144, 72 ) );
    EXPECT_TRUE( fixed.saved.empty() );
}

TEST_F( BorderTest, APanelIsDraggedByItsTopStripOnly )
{
    resize( 640, 480 );
    Settings::Get().SetHideInterface( true );
    LocalEvent & le = LocalEvent::Get();
    Interface::Basic & basic = Interface::Basic::Get();

    Panel panel;
    panel.SetPos( 100, 100 );
    // Placing the panel in the hidden layout has already saved once; cleared so that what follows
    // counts the drag alone.
    panel.saved.clear();
    basic.Redraw();

    // Pressed inside the panel below the strip: no drag.
    {
        // The frame's corner is at (100, 100) and its top strip is 16 high, so y 150 lies well
        // inside the content.
        kit::ScriptedEvents events( { { kit::mouseMotion( 150, 150 ), kit::mouseDown( SDL_BUTTON_LEFT, 150, 150 ) },
                                      { kit::mouseUp( SDL_BUTTON_LEFT, 150, 150 ) } } );
        le.HandleEvents( false );
        EXPECT_FALSE( panel.QueueEventProcessing() );
        // Delivers the release, so the button is no longer held when the drag below begins.
        le.HandleEvents( false );
        EXPECT_TRUE( panel.saved.empty() );
    }

    // Taken 10 pixels right and 5 down of the frame's corner, moved and dropped at (300, 200).
    kit::ScriptedEvents events( { { kit::mouseMotion( 110, 105 ), kit::mouseDown( SDL_BUTTON_LEFT, 110, 105 ) },
                                  { kit::mouseMotion( 200, 150 ) },
                                  { kit::mouseMotion( 300, 200 ) },
                                  { kit::mouseUp( SDL_BUTTON_LEFT, 300, 200 ) } } );
    le.HandleEvents( false );
    // Just the press was polled before this call. The moves and the release are taken while it
    // runs, so it returns after the drop, and finished() confirms that the script was used up.
    EXPECT_TRUE( panel.QueueEventProcessing() );
    EXPECT_TRUE( events.finished() );
    // The grip's offset from the corner is kept throughout: 300 - 10 = 290 and 200 - 5 = 195.
    EXPECT_EQ( panel.GetRect(), norvane::Rect( 290, 195, 176, 104 ) );
    ASSERT_FALSE( panel.saved.empty() );
    // Looks at the last save, leaving open whether the panel also saves on the way.
    EXPECT_EQ( panel.saved.back(), norvane::Point( 290, 195 ) );
    // Compared with the whole flag, so that all of its bits must be requested: the map the panel
    // uncovered has to be drawn again.
    EXPECT_EQ( basic.GetRedrawMask() & Interface::REDRAW_GAMEAREA, Interface::REDRAW_GAMEAREA );
    basic.Redraw();
}
