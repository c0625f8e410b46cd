#include "ui_dialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cursor.h"
#include "dialog.h"
#include "element_screen.h"
#include "game_hotkeys.h"
#include "kit_dialogs.h"
#include "logging.h"
#include "screen.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

using dialog_test::copyOf;
using dialog_test::sameImage;
using element_test::white;
using element_test::yellow;
using norvane::Point;
using norvane::Rect;
using norvane::Size;

namespace {

    // One line of the normal block font is 17 rows high.
    constexpr int32_t lineHeight = 17;

    // A plain picture in a colour no sheet of the stage uses, so that it can be found on the screen.
    norvane::Image block( const Size & size, const uint8_t colour )
    {
        norvane::Image image( size.width, size.height );
        image.fill( colour );
        return image;
    }

    // The top-left corner of the pixels of a colour; (-1, -1) when there are none.
    Point findColour( const norvane::Image & image, const uint8_t colour )
    {
        Point corner{ -1, -1 };
        for ( int32_t y = 0; y < image.height(); ++y ) {
            for ( int32_t x = 0; x < image.width(); ++x ) {
                if ( widget_test::pixel( image, x, y ) != colour ) {
                    continue;
                }
                if ( corner.x < 0 || x < corner.x ) {
                    corner.x = x;
                }
                if ( corner.y < 0 ) {
                    corner.y = y;
                }
            }
        }
        return corner;
    }

    // Counts what a message asks of an element.
    class RecordingElement : public norvane::DialogElement
    {
    public:
        explicit RecordingElement( const Size & size ) { _area = size; }

        void draw( norvane::Image & output, const norvane::PointBase2D<int32_t> & offset ) const override
        {
            norvane::Fill( output, offset.x, offset.y, _area.width, _area.height, 245 );
        }

        void processEvents( const norvane::PointBase2D<int32_t> & offset ) const override { points.push_back( offset ); }

        void showPopup( const int /* buttons */ ) const override {}

        mutable std::vector<Point> points;
    };

    class CompositeMessageTest : public element_test::ElementScreen
    {
    protected:
        void SetUp() override
        {
            ElementScreen::SetUp();
            // A plain screen, so that the colours of the test's pictures are found only where they are drawn.
            display().fill( 0 );
            Cursor::Get().SetThemes( 0x2003 );
            norvane::cursor().show( true );
        }
    };
} // namespace

TEST_F( CompositeMessageTest, RowsShareTheWidthWithEqualGapsAndStandOnTheirBottomLine )
{
    struct Case
    {
        const char * name;
        std::vector<Size> sizes;
        // Each element's top-left corner relative to the inner area, with an empty title and body (rows begin 20 below
        // the inner area's top).
        std::vector<Point> expected;
        int32_t contentHeight;
    };

    const Case cases[] = {
        // 2 x (100 + 10) fits into 244: gaps of (244 - 200) / 3 = 14; the shorter one stands on the bottom line.
        { "two on one row", { { 100, 40 }, { 100, 30 } }, { { 14, 20 }, { 128, 30 } }, 20 + 40 },
        // A narrower element is centred in the widest one's cell.
        { "narrow in a wide cell", { { 100, 40 }, { 80, 20 } }, { { 14, 20 }, { 138, 40 } }, 20 + 40 },
        // 2 x (120 + 10) does not fit: the second opens a row of its own, 10 below the first.
        { "a wide pair on two rows", { { 100, 40 }, { 120, 30 } }, { { 72, 20 }, { 62, 70 } }, 20 + 40 + 10 + 30 },
        // Three of 60 fit (210), a fourth would not (280): three and one.
        { "four narrow ones as three and one",
          { { 60, 30 }, { 60, 30 }, { 60, 30 }, { 60, 30 } },
          { { 16, 20 }, { 92, 20 }, { 168, 20 }, { 92, 60 } },
          20 + 30 + 10 + 30 },
        // Wider than the frame: a negative gap, overhanging both sides equally.
        { "wider than the frame", { { 300, 20 } }, { { -28, 20 } }, 20 + 20 },
    };

    for ( const Case & c : cases ) {
        std::vector<norvane::CustomImageDialogElement> elements;
        for ( size_t i = 0; i < c.sizes.size(); ++i ) {
            elements.emplace_back( block( c.sizes[i], static_cast<uint8_t>( 241 + i ) ) );
        }
        std::vector<const norvane::DialogElement *> pointers;
        for ( const norvane::CustomImageDialogElement & element : elements ) {
            pointers.push_back( &element );
        }

        const Rect area = frameArea( c.contentHeight, true );
        const norvane::Image before = copyOf( display() );
        kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
        EXPECT_EQ( norvane::showMessage( norvane::Text( "", yellow ), norvane::Text( "", white ), Dialog::BUTTONS_OK, pointers ),
                   Dialog::OK )
            << c.name;
        ASSERT_EQ( events.frames().size(), 2U ) << c.name;
        EXPECT_EQ( events.overrun(), 0U ) << c.name;
        for ( size_t i = 0; i < c.sizes.size(); ++i ) {
            EXPECT_EQ( findColour( events.frames()[0], static_cast<uint8_t>( 241 + i ) ),
                       Point( area.x + c.expected[i].x, area.y + c.expected[i].y ) )
                << c.name << ", element " << i;
        }
        EXPECT_TRUE( sameImage( display(), before ) ) << c.name;
    }
}

TEST_F( CompositeMessageTest, TextsComeFirstAndTheRowsFollowTheBody )
{
    const norvane::CustomImageDialogElement element( block( { 50, 20 }, 241 ) );

    struct Case
    {
        const char * name;
        std::string title;
        std::string body;
        bool withElement;
        int32_t contentHeight;
        // Where the first letter of the body begins (a block letter starts one row below its line's top), and the
        // element's top, both relative to the inner area; -1 for none.
        int32_t bodyTop;
        int32_t elementTop;
    };

    const Case cases[] = {
        // No title: the body starts 10 below the top and the box is 10 + the body's height.
        { "body alone", "", "AB", false, 10 + lineHeight, 10, -1 },
        // A title takes its height and 20 more.
        { "title and body", "T", "AB", false, lineHeight + 20 + lineHeight, lineHeight + 20, -1 },
        // Elements start 20 below a body...
        { "body and element", "", "AB", true, 10 + lineHeight + 20 + 20, 10, 10 + lineHeight + 20 },
        // ... but 10 below the text block when there is no body.
        { "title and element", "T", "", true, lineHeight + 20 + 10 + 20, -1, lineHeight + 20 + 10 },
    };

    // The letter 'A' of the block font has colour 100 + 'A' - 32.
    constexpr uint8_t letterA = 100 + 'A' - 32;
    for ( const Case & c : cases ) {
        const Rect area = frameArea( c.contentHeight, true );
        kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
        const std::vector<const norvane::DialogElement *> elements =
            c.withElement ? std::vector<const norvane::DialogElement *>{ &element } : std::vector<const norvane::DialogElement *>{};
        norvane::showMessage( norvane::Text( c.title, yellow ), norvane::Text( c.body, white ), Dialog::BUTTONS_OK, elements );
        ASSERT_FALSE( events.frames().empty() );
        const norvane::Image & shown = events.frames()[0];
        if ( c.bodyTop >= 0 ) {
            EXPECT_EQ( findColour( shown, letterA ).y, area.y + c.bodyTop + 1 ) << c.name;
        }
        if ( c.elementTop >= 0 ) {
            EXPECT_EQ( findColour( shown, 241 ), Point( area.x + ( 244 - 50 ) / 2, area.y + c.elementTop ) ) << c.name;
        }
    }
}

TEST_F( CompositeMessageTest, WithoutButtonsItLastsWhileTheRightButtonIsHeldAndIgnoresItsElements )
{
    const RecordingElement element( { 40, 40 } );
    element_test::poll( { kit::mouseMotion( 320, 240 ), kit::mouseDown( SDL_BUTTON_RIGHT, 320, 240 ) } );
    const norvane::Image before = copyOf( display() );

    // Keys change nothing while the button is held.
    kit::DialogEvents events(
        { {}, kit::keyStroke( SDLK_RETURN ), kit::keyStroke( SDLK_ESCAPE ), { kit::mouseUp( SDL_BUTTON_RIGHT, 320, 240 ) } } );
    EXPECT_EQ( norvane::showMessage( norvane::Text( "Title", yellow ), norvane::Text( "Body", white ), Dialog::BUTTONS_NONE, { &element } ),
               0 );
    EXPECT_EQ( events.polls(), 4U );
    EXPECT_EQ( events.overrun(), 0U );
    EXPECT_TRUE( element.points.empty() );
    for ( const bool visible : events.cursorVisible() ) {
        EXPECT_FALSE( visible );
    }
    EXPECT_TRUE( sameImage( display(), before ) );
    EXPECT_EQ( Cursor::Get().Themes(), 0x2003 );
    EXPECT_TRUE( norvane::cursor().isVisible() );
}

TEST_F( CompositeMessageTest, ButtonsAnswerWithTheirCodesAndElementsSeeEveryPoll )
{
    const RecordingElement element( { 40, 40 } );
    const Rect area = frameArea( 10 + lineHeight + 20 + 40, true );
    const Point expectedPoint{ area.x + ( 244 - 40 ) / 2, area.y + 10 + lineHeight + 20 };

    struct Case
    {
        const char * name;
        int buttons;
        std::vector<std::vector<SDL_Event>> script;
        int expected;
    };
    const Point left = leftButton( area );
    const Point right = rightButton( area );
    const Case cases[] = {
        { "YES clicked", Dialog::BUTTONS_YES_NO, kit::leftClick( left.x, left.y ), Dialog::YES },
        { "NO clicked", Dialog::BUTTONS_YES_NO, kit::leftClick( right.x, right.y ), Dialog::NO },
        { "ready key on YES and NO", Dialog::BUTTONS_YES_NO, { kit::keyStroke( SDLK_RETURN ) }, Dialog::YES },
        { "exit key on YES and NO", Dialog::BUTTONS_YES_NO, { kit::keyStroke( SDLK_ESCAPE ) }, Dialog::NO },
        { "exit key on OK and CANCEL", Dialog::BUTTONS_OK_CANCEL, { kit::keyStroke( SDLK_ESCAPE ) }, Dialog::CANCEL },
        { "ready key on CANCEL alone",
          Dialog::BUTTONS_CANCEL,
          { kit::keyStroke( SDLK_RETURN ), kit::keyStroke( SDLK_ESCAPE ) },
          Dialog::CANCEL },
    };
    for ( const Case & c : cases ) {
        element.points.clear();
        kit::DialogEvents events( c.script );
        EXPECT_EQ( norvane::showMessage( norvane::Text( "", yellow ), norvane::Text( "Body", white ), c.buttons, { &element } ),
                   c.expected )
            << c.name;
        EXPECT_EQ( events.overrun(), 0U ) << c.name;
        EXPECT_EQ( element.points, std::vector<Point>( c.script.size(), expectedPoint ) ) << c.name;
        ASSERT_FALSE( events.cursorVisible().empty() );
        EXPECT_TRUE( events.cursorVisible().front() ) << c.name;
    }
}

TEST_F( CompositeMessageTest, ASetWithoutButtonsShowsOkAndLogsAnError )
{
    for ( const int buttons : { 3, 16, 64, 1 } ) {
        const Rect area = frameArea( 10 + lineHeight, true );
        const Point ok = middleButton( area );
        kit::DialogEvents events( kit::leftClick( ok.x, ok.y ) );
        testing::internal::CaptureStderr();
        EXPECT_EQ( norvane::showMessage( norvane::Text( "", yellow ), norvane::Text( "Body", white ), buttons ), Dialog::OK ) << buttons;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ( events.overrun(), 0U ) << buttons;
        EXPECT_NE( errors.find( "[ERROR]" ), std::string::npos ) << buttons;
        EXPECT_NE( errors.find( std::to_string( buttons ) ), std::string::npos ) << buttons;
    }
}

TEST_F( CompositeMessageTest, TextSupportModeEchoesTextsAndKeyChoices )
{
    Logging::setTextSupportMode( true );
    const std::string ready = Game::getHotKeyNameByEventId( Game::EVENT_DEFAULT_READY );
    const std::string exit = Game::getHotKeyNameByEventId( Game::EVENT_DEFAULT_EXIT );

    struct Case
    {
        std::string title;
        int buttons;
        std::string expected;
    };
    const Case cases[] = {
        { "Found", Dialog::BUTTONS_OK_CANCEL,
          "----------\nFound\n\n\nA chest.\nPress " + ready + " to choose OK.\nPress " + exit + " to choose CANCEL.\n----------\n" },
        { "", Dialog::BUTTONS_YES_NO,
          "----------\n\n\n\nA chest.\nPress " + ready + " to choose YES.\nPress " + exit + " to choose NO.\n----------\n" },
        { "Found", Dialog::BUTTONS_NONE, "----------\nFound\n\n\nA chest.\n----------\n" },
    };
    for ( const Case & c : cases ) {
        kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ), kit::keyStroke( SDLK_RETURN ) } );
        testing::internal::CaptureStderr();
        norvane::showMessage( norvane::Text( c.title, yellow ), norvane::Text( "A chest.", white ), c.buttons );
        EXPECT_EQ( testing::internal::GetCapturedStderr(), c.expected );
    }
}

TEST_F( CompositeMessageTest, AnElementsExplanationOpensOverTheMessageAndLeavesItAsItWas )
{
    widget_test::paintPattern( display() );
    const norvane::Image before = copyOf( display() );
    const norvane::ArtifactDialogElement artifact{ Artifact( Artifact::GOLDEN_GOOSE ) };
    const norvane::CustomImageDialogElement picture( block( { 40, 40 }, 241 ) );

    // The two share a row: 76 + 10 times 2 fits; gaps of (244 - 152) / 3 = 30.
    const int32_t contentHeight = 10 + lineHeight + 20 + 76;
    const Rect area = frameArea( contentHeight, true );
    const Point onArtifact{ area.x + 30 + 38, area.y + 10 + lineHeight + 20 + 38 };
    const Point onPicture{ area.x + 30 + 76 + 30 + 38, area.y + 10 + lineHeight + 20 + 60 };

    kit::DialogEvents events(
        { {},
          { kit::mouseMotion( onPicture.x, onPicture.y ), kit::mouseDown( SDL_BUTTON_RIGHT, onPicture.x, onPicture.y ) },
          { kit::mouseUp( SDL_BUTTON_RIGHT, onPicture.x, onPicture.y ) },
          { kit::mouseMotion( onArtifact.x, onArtifact.y ), kit::mouseDown( SDL_BUTTON_RIGHT, onArtifact.x, onArtifact.y ) },
          {},
          { kit::mouseUp( SDL_BUTTON_RIGHT, onArtifact.x, onArtifact.y ) },
          {},
          kit::keyStroke( SDLK_RETURN ) } );
    EXPECT_EQ(
        norvane::showMessage( norvane::Text( "", yellow ), norvane::Text( "Found", white ), Dialog::BUTTONS_OK, { &artifact, &picture } ),
        Dialog::OK );
    EXPECT_EQ( events.overrun(), 0U );
    ASSERT_EQ( events.frames().size(), 8U );

    const std::vector<norvane::Image> & frames = events.frames();
    // The picture explains nothing: the message stays as it was.
    EXPECT_TRUE( sameImage( frames[1], frames[0] ) );
    EXPECT_TRUE( sameImage( frames[3], frames[0] ) );
    // The artifact's explanation: its own box, without buttons and without the cursor, over the message.
    EXPECT_FALSE( sameImage( frames[4], frames[0] ) );
    EXPECT_FALSE( events.cursorVisible()[4] );
    EXPECT_TRUE( events.cursorVisible()[3] );
    // Released, the message is back exactly, with its cursor.
    EXPECT_TRUE( sameImage( frames[6], frames[0] ) );
    EXPECT_TRUE( events.cursorVisible()[6] );

    EXPECT_TRUE( sameImage( display(), before ) );
    EXPECT_EQ( Cursor::Get().Themes(), 0x2003 );
    EXPECT_TRUE( norvane::cursor().isVisible() );
}
