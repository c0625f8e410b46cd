/*
 * Opens message boxes over a known screen, feeds them scripted input and checks the answer, the
 * picture drawn and the state left behind. Where a test checks the layout, it first draws the
 * expected box from frame, text and buttons, lets that frame go and then compares the real box
 * with it pixel by pixel. Boxes with buttons wait for a key or click, while a box without buttons
 * lasts as long as the right mouse button is held. The last test opens such a box from inside
 * another dialog's loop, where both take their input from the same LocalEvent.
 */
#include "dialog_message.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cursor.h"
#include "dialog_screen.h"
#include "kit_golden.h"
#include "localevent.h"
#include "screen.h"
#include "ui_button_group.h"

using dialog_test::copyOf;
using dialog_test::sameImage;
using widget_test::presentations;

namespace {
    class MessageBoxTest : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            // The theme and visibility that a closed box has to bring back. The pointer starts
            // shown, so a box without buttons has to hide it and show it again.
            Cursor::Get().SetThemes( 0x2003 );
            norvane::cursor().show( true );
        }

        // The inner area of a box without a header.
        static norvane::Rect bodyOnlyArea( const std::string & body, const bool buttons )
        {
            // The text starts 10 rows below the top of the area, and the height has to match the
            // box's own, or the button points derived from it would be off.
            return frameArea( 10 + textHeight( body, LegacyFont::NORMAL ), buttons );
        }
    };

    const std::string question = "Do you want to leave?";
} // namespace

TEST_F( MessageBoxTest, YesAndNoAnswerToTheirKeysAndClicks )
{
    const norvane::Rect area = bodyOnlyArea( question, true );
    const norvane::Point yes = leftButton( area );
    const norvane::Point no = rightButton( area );

    struct Case
    {
        const char * name;
        std::vector<std::vector<SDL_Event>> script;
        int expected;
    };

    // RETURN and ESCAPE answer for the left and the right button. In the last row the two polls of
    // each click are listed one by one, because the braces hold single polls, not whole scripts.
    const Case cases[] = {
        { "ready key", { kit::keyStroke( SDLK_RETURN ) }, Dialog::YES },
        { "exit key", { kit::keyStroke( SDLK_ESCAPE ) }, Dialog::NO },
        { "click on YES", kit::leftClick( yes.x, yes.y ), Dialog::YES },
        { "click on NO", kit::leftClick( no.x, no.y ), Dialog::NO },
        // A key that means nothing here, then a click beside the buttons: the box waits for the click on NO.
        { "other input first",
          { kit::keyStroke( SDLK_a ), kit::leftClick( area.x + 120, area.y + 5 )[0], kit::leftClick( area.x + 120, area.y + 5 )[1],
            kit::leftClick( no.x, no.y )[0], kit::leftClick( no.x, no.y )[1] },
          Dialog::NO },
    };

    for ( const Case & c : cases ) {
        // Painted anew for each row, so that something a box failed to restore shows up in that
        // row and does not carry over into the next comparison.
        widget_test::paintPattern( display() );
        const norvane::Image before = copyOf( display() );
        kit::DialogEvents events( c.script );
        EXPECT_EQ( Dialog::Message( "", question, LegacyFont::NORMAL, Dialog::BUTTONS_YES_NO ), c.expected ) << c.name;
        EXPECT_EQ( events.overrun(), 0U ) << c.name;
        // Also proves that the stray key and the click beside the buttons did not close the box
        // early, since polls would then be left over.
        EXPECT_EQ( events.polls(), c.script.size() ) << c.name;
        EXPECT_TRUE( sameImage( display(), before ) ) << c.name;
        EXPECT_EQ( Cursor::Get().Themes(), 0x2003 ) << c.name;
        EXPECT_TRUE( norvane::cursor().isVisible() ) << c.name;
        // The pointer, shown, while the box is up.
        ASSERT_FALSE( events.cursorVisible().empty() );
        EXPECT_TRUE( events.cursorVisible().front() ) << c.name;
    }
}

TEST_F( MessageBoxTest, OkBoxLaysOutItsBodyAndCentresItsButton )
{
    const norvane::Image before = copyOf( display() );

    // What the box must look like: a frame for content of 10 + the body's height with a button row, the body 10 rows
    // below the inner area's top, the OK button centred at the bottom.
    norvane::Image expected;
    {
        // Lives only in this block: its end takes the frame off the screen again, so the real box
        // opens over the same background. The picture has to be copied before that.
        const Dialog::FrameBox frame( 10 + textHeight( question, LegacyFont::NORMAL ), true );
        TextBox body( question, LegacyFont::NORMAL, 244 );
        body.Blit( frame.area.x, frame.area.y + 10, display() );
        const norvane::ButtonGroup ok( frame.area, Dialog::BUTTONS_OK );
        EXPECT_EQ( ok.button( 0 ).area().x, frame.area.x + ( frame.area.width - dialog_test::buttonWidth ) / 2 );
        ok.draw( display() );
        expected = copyOf( display() );
    }
    // Without the old background back, the box below would be drawn over the expected picture and
    // the comparison would prove little.
    ASSERT_TRUE( sameImage( display(), before ) );

    // Drawing the expected box may have counted too, so the counter starts afresh just before the
    // real one.
    presentations = 0;
    // The empty first poll gives the box one idle turn. Frame 0 is then the box as first drawn,
    // and an idle turn that presented the screen again would push the count above 2.
    kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
    EXPECT_EQ( Dialog::Message( "", question, LegacyFont::NORMAL, Dialog::BUTTONS_OK ), Dialog::OK );
    ASSERT_EQ( events.frames().size(), 2U );
    EXPECT_TRUE( sameImage( events.frames()[0], expected ) );
    EXPECT_TRUE( sameImage( display(), before ) );
    // Once when the box is drawn, once when the frame takes it away.
    EXPECT_EQ( presentations, 2 );
}

TEST_F( MessageBoxTest, HeaderWithoutBodyTakesTheHeadersHeightAndTwoGaps )
{
    const std::string header = "Notice";
    const int32_t headerHeight = textHeight( header, LegacyFont::YELLOW_NORMAL );

    norvane::Image expected;
    {
        // The 20 are the gap of 10 above the header and the same below it. With an empty body
        // nothing else adds to the height.
        const Dialog::FrameBox frame( headerHeight + 20, true );
        TextBox title( header, LegacyFont::YELLOW_NORMAL, 244 );
        title.Blit( frame.area.x, frame.area.y + 10, display() );
        norvane::ButtonGroup( frame.area, Dialog::BUTTONS_OK ).draw( display() );
        expected = copyOf( display() );
    }

    kit::DialogEvents events( { kit::keyStroke( SDLK_RETURN ) } );
    EXPECT_EQ( Dialog::Message( header, "", LegacyFont::NORMAL, Dialog::BUTTONS_OK ), Dialog::OK );
    ASSERT_EQ( events.frames().size(), 1U );
    EXPECT_TRUE( sameImage( events.frames()[0], expected ) );
}

TEST_F( MessageBoxTest, BoxWithoutButtonsStaysWhileTheRightButtonIsHeld )
{
    const norvane::Image before = copyOf( display() );
    // The caller opens the explanation on a right press.
    kit::DialogEvents events( { { kit::mouseMotion( 300, 200 ), kit::mouseDown( SDL_BUTTON_RIGHT, 300, 200 ) } } );
    // Takes in the press before the box opens, as the caller's own loop would have done. The box
    // then finds the right button already held.
    LocalEvent::Get().HandleEvents( false, false );
    // The box lasts only while the button is held, so without this state the rest of the test
    // would have no meaning.
    ASSERT_TRUE( LocalEvent::Get().MousePressRight() );

    const norvane::Rect area = bodyOnlyArea( question, false );
    // Keys and moves of the mouse change nothing while the button is held.
    events.addPolls( { {},
                       kit::keyStroke( SDLK_RETURN ),
                       kit::keyStroke( SDLK_ESCAPE ),
                       { kit::mouseMotion( area.x + 5, area.y + 5 ) },
                       {},
                       {},
                       { kit::mouseUp( SDL_BUTTON_RIGHT, 300, 200 ) } } );

    EXPECT_EQ( Dialog::Message( "", question, LegacyFont::NORMAL, Dialog::BUTTONS_NONE ), Dialog::ZERO );
    EXPECT_EQ( events.overrun(), 0U );
    // The priming poll and the seven of the box.
    EXPECT_EQ( events.polls(), 8U );
    // Entry 0 belongs to the priming poll, when the pointer was still shown. From entry 1 on the
    // box is up and keeps it hidden. Frame 1 below is the first with the box for the same reason.
    for ( size_t i = 1; i < events.cursorVisible().size(); ++i ) {
        EXPECT_FALSE( events.cursorVisible()[i] ) << i;
    }
    EXPECT_TRUE( norvane::cursor().isVisible() );
    EXPECT_EQ( Cursor::Get().Themes(), 0x2003 );
    EXPECT_TRUE( sameImage( display(), before ) );
    // The frame was on screen meanwhile.
    EXPECT_FALSE( sameImage( events.frames()[1], before ) );
}

TEST_F( MessageBoxTest, ButtonSetWithoutButtonsShowsOkAndLogsAnError )
{
    // None of these values names a set of buttons, and a box without a button to press could not
    // be answered. The box falls back to a single OK in the middle, which the click has to hit.
    for ( const int set : { 3, 16, 64 } ) {
        const norvane::Rect area = bodyOnlyArea( question, true );
        const norvane::Point ok = middleButton( area );
        kit::DialogEvents events( kit::leftClick( ok.x, ok.y ) );
        // The capture has to start before the box opens, because the error is logged to stderr
        // during the call.
        testing::internal::CaptureStderr();
        EXPECT_EQ( Dialog::Message( "", question, LegacyFont::NORMAL, set ), Dialog::OK ) << set;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE( errors.find( "[ERROR]" ), std::string::npos ) << set;
        EXPECT_EQ( events.overrun(), 0U ) << set;
    }
}

TEST_F( MessageBoxTest, TextSupportEchoListsTextsAndKeyChoices )
{
    // Has to be on before the first box opens, since the boxes write their texts to stderr in this
    // mode.
    Logging::setTextSupportMode( true );
    std::string echo;

    // Closes a box with one key and appends what it logged. The texts pile up in the order of the
    // calls, so that order is part of what the golden file checks.
    const auto run = [&echo]( const std::string & header, const std::string & body, const int buttons, const int32_t key ) {
        kit::DialogEvents events( { kit::keyStroke( key ) } );
        testing::internal::CaptureStderr();
        Dialog::Message( header, body, LegacyFont::NORMAL, buttons );
        echo += testing::internal::GetCapturedStderr();
    };

    run( "Leave", question, Dialog::BUTTONS_YES_NO, SDLK_RETURN );
    run( "", "Saved.", Dialog::BUTTONS_OK, SDLK_RETURN );
    run( "", "", Dialog::BUTTONS_OK_CANCEL, SDLK_ESCAPE );
    run( "Gone", "", Dialog::BUTTONS_CANCEL, SDLK_ESCAPE );

    kit::expectGoldenText( echo, NORVANE_TEST_DATA_DIR, "dialog_message_echo.txt" );
}

TEST_F( MessageBoxTest, ExplanationOverADialogPutsBackThatDialog )
{
    const norvane::Image before = copyOf( display() );
    // Must stay longer than the 60 rows of the dialog below can hold. A smaller explanation would
    // leave parts of that dialog untouched and the test would miss a bad restore there.
    const std::string explanation = "A long explanation that takes a few lines of the box, so that its frame is taller "
                                    "than the frame of the dialog below it and covers every part of that one.";
    {
        // A dialog of its own with a row of buttons; a right press on it opens an explanation.
        const CursorRestorer cursor( true, 0x1000 );
        const Dialog::FrameBox frame( 60, true );
        norvane::ButtonGroup group( frame.area, Dialog::BUTTONS_OK );
        group.draw( display() );
        const norvane::Image dialogPicture = copyOf( display() );

        // The polls are shared between two loops: the outer one takes the press, the explanation
        // takes the release that ends it, and the outer one goes on with RETURN, which answers OK.
        kit::DialogEvents events( { { kit::mouseMotion( frame.area.x + 5, frame.area.y + 5 ),
                                      kit::mouseDown( SDL_BUTTON_RIGHT, frame.area.x + 5, frame.area.y + 5 ) },
                                    { kit::mouseUp( SDL_BUTTON_RIGHT, frame.area.x + 5, frame.area.y + 5 ) },
                                    kit::keyStroke( SDLK_RETURN ) } );
        LocalEvent & le = LocalEvent::Get();
        int result = 0;
        int explanations = 0;
        while ( result == 0 && le.HandleEvents( false, false ) ) {
            if ( le.MousePressRight( frame.area ) ) {
                ++explanations;
                Dialog::Message( "Header", explanation, LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
                // Checked right after the inner box closes, before the outer dialog draws
                // anything, so the picture can only have come back through the box itself.
                EXPECT_TRUE( sameImage( display(), dialogPicture ) );
                EXPECT_TRUE( norvane::cursor().isVisible() );
                EXPECT_EQ( Cursor::Get().Themes(), 0x1000 );
            }
            result = group.processEvents();
        }
        // The release was used up inside the explanation, so on the next turn the button no longer
        // counts as pressed and no second one opens.
        EXPECT_EQ( explanations, 1 );
        EXPECT_EQ( result, Dialog::OK );
        EXPECT_EQ( events.overrun(), 0U );
    }
    // The block's end has removed the outer frame and brought the cursor back from theme 0x1000 to
    // the one set for the test.
    EXPECT_TRUE( sameImage( display(), before ) );
    EXPECT_EQ( Cursor::Get().Themes(), 0x2003 );
}
