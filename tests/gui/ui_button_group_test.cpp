/*
 * Checks how groups of buttons are laid out, how they turn scripted mouse and key events into
 * answer codes, and how they draw and present. Events go through the shared LocalEvent: a script
 * is handled in one poll, and only then is the group asked for its answer. Mouse state carries
 * over from poll to poll, so a press and its release are given separately and every press has to
 * be let go before the next check. The last tests cover buttons that release each other and a
 * scoped helper that greys a button.
 */
#include "ui_button_group.h"

#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "dialog.h"
#include "dialog_screen.h"
#include "icn.h"
#include "kit_events.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"

using dialog_test::buttonHeight;
using dialog_test::buttonWidth;
using widget_test::presentations;

namespace {
    // Supplies the event helpers and the frame on top of the dialog screen. The helpers are static
    // and keep nothing themselves; what lasts between two calls is in LocalEvent and in the group
    // passed in.
    class ButtonGroupTest : public dialog_test::DialogScreen
    {
    protected:
        // One poll of the events, then the group's answer.
        static int answer( norvane::ButtonGroup & group, const std::vector<SDL_Event> & events )
        {
            // The script has to exist before HandleEvents runs, and it holds exactly one poll, so
            // one call to answer moves the input on by one step.
            kit::ScriptedEvents script( { events } );
            LocalEvent::Get().HandleEvents( false, false );
            return group.processEvents();
        }

        // Plays a click (press in one poll, release in the next) and gives the group's answer after each poll.
        static std::vector<int> clickAnswers( norvane::ButtonGroup & group, const int32_t x, const int32_t y )
        {
            std::vector<int> answers;
            for ( const std::vector<SDL_Event> & poll : kit::leftClick( x, y ) ) {
                answers.push_back( answer( group, poll ) );
            }
            return answers;
        }

        // The right edge is at 100 + 300 = 400 and the bottom edge at 50 + 200 = 250; the expected
        // button places are derived from these.
        const norvane::Rect frame{ 100, 50, 300, 200 };
    };

    // A sprite of one colour, for buttons built from pictures.
    norvane::Sprite plain( const int32_t width, const int32_t height, const uint8_t colour )
    {
        norvane::Sprite sprite( width, height );
        sprite.fill( colour );
        return sprite;
    }
} // namespace

TEST_F( ButtonGroupTest, StandardSetsSitAlongTheFramesBottom )
{
    // A button's expected left edge and the code it answers with; the top edge is the same for the
    // whole row.
    struct Placed
    {
        int32_t x;
        int value;
    };

    struct Case
    {
        int set;
        std::vector<Placed> buttons;
    };

    // Buttons stand inside the frame with their lower edge on its bottom, so their top is 250 less
    // the button height.
    const int32_t bottom = frame.y + frame.height - buttonHeight;
    const int32_t centre = frame.x + ( frame.width - buttonWidth ) / 2;
    const int32_t right = frame.x + frame.width - buttonWidth;
    // One button is centred, two go to the frame's left and right ends. Sets 0, 3 and 64 match no
    // standard set here and give an empty group.
    const Case cases[] = {
        { Dialog::BUTTONS_OK, { { centre, Dialog::OK } } },
        { Dialog::BUTTONS_YES_NO, { { frame.x, Dialog::YES }, { right, Dialog::NO } } },
        { Dialog::BUTTONS_CANCEL, { { centre, Dialog::CANCEL } } },
        { Dialog::BUTTONS_OK_CANCEL, { { frame.x, Dialog::OK }, { right, Dialog::CANCEL } } },
        { 0, {} },
        { 3, {} },
        { 64, {} },
    };

    for ( const Case & c : cases ) {
        norvane::ButtonGroup group( frame, c.set );
        // This has to stop the test on a mismatch, because the loop below indexes the group by the
        // expected list.
        ASSERT_EQ( group.size(), c.buttons.size() ) << c.set;
        for ( size_t i = 0; i < c.buttons.size(); ++i ) {
            EXPECT_EQ( group.button( i ).area(), norvane::Rect( c.buttons[i].x, bottom, buttonWidth, buttonHeight ) ) << c.set;
            // A click in the middle of each button answers with its code.
            const norvane::Rect area = group.button( i ).area();
            // The press poll answers 0 and only the release poll gives the code, so a click on OK
            // reads as { 0, Dialog::OK }.
            EXPECT_EQ( clickAnswers( group, area.x + area.width / 2, area.y + area.height / 2 ),
                       ( std::vector<int>{ 0, c.buttons[i].value } ) )
                << c.set;
        }
        if ( c.buttons.empty() ) {
            // A group without buttons answers 0 to the hotkeys as well, which is also the answer
            // for "nothing chosen".
            EXPECT_EQ( answer( group, kit::keyStroke( SDLK_RETURN ) ), 0 );
            EXPECT_EQ( answer( group, kit::keyStroke( SDLK_ESCAPE ) ), 0 );
        }
    }
}

TEST_F( ButtonGroupTest, HotkeysChooseTheFirstMatchingEnabledButton )
{
    struct Case
    {
        int set;
        int32_t key;
        int expected;
    };

    // Return picks OK or YES and Escape picks CANCEL or NO. A key with no such button in the set
    // gives 0, as Escape does with a lone OK.
    const Case cases[] = {
        { Dialog::BUTTONS_YES_NO, SDLK_RETURN, Dialog::YES },
        { Dialog::BUTTONS_YES_NO, SDLK_ESCAPE, Dialog::NO },
        { Dialog::BUTTONS_OK, SDLK_RETURN, Dialog::OK },
        { Dialog::BUTTONS_OK, SDLK_ESCAPE, 0 },
        { Dialog::BUTTONS_CANCEL, SDLK_RETURN, 0 },
        { Dialog::BUTTONS_CANCEL, SDLK_ESCAPE, Dialog::CANCEL },
        { Dialog::BUTTONS_OK_CANCEL, SDLK_RETURN, Dialog::OK },
        { Dialog::BUTTONS_OK_CANCEL, SDLK_ESCAPE, Dialog::CANCEL },
        { Dialog::BUTTONS_OK_CANCEL, SDLK_SPACE, 0 },
    };
    for ( const Case & c : cases ) {
        norvane::ButtonGroup group( frame, c.set );
        EXPECT_EQ( answer( group, kit::keyStroke( c.key ) ), c.expected ) << c.set << " " << c.key;
    }

    // Two buttons with the same code: the first enabled one in list order answers.
    norvane::ButtonGroup group;
    // Both codes belong to Escape, so only the list order and the enabled state can decide between
    // them.
    group.createButton( 10, 10, plain( 20, 20, 90 ), plain( 20, 20, 91 ), Dialog::CANCEL );
    group.createButton( 40, 10, plain( 20, 20, 92 ), plain( 20, 20, 93 ), Dialog::NO );
    EXPECT_EQ( answer( group, kit::keyStroke( SDLK_ESCAPE ) ), Dialog::CANCEL );
    // With CANCEL disabled the search goes on to NO instead of ending at the first match.
    group.button( 0 ).disable();
    EXPECT_EQ( answer( group, kit::keyStroke( SDLK_ESCAPE ) ), Dialog::NO );
}

TEST_F( ButtonGroupTest, DisabledButtonsTakeNoPartWhileHiddenOnesDo )
{
    norvane::ButtonGroup group( frame, Dialog::BUTTONS_YES_NO );
    const norvane::Rect yes = group.button( 0 ).area();

    group.button( 0 ).disable();
    EXPECT_EQ( answer( group, kit::keyStroke( SDLK_RETURN ) ), 0 );
    // The click lands inside the button, so the 0 after the release comes from its disabled state
    // and not from a miss.
    EXPECT_EQ( clickAnswers( group, yes.x + 5, yes.y + 5 ), ( std::vector<int>{ 0, 0 } ) );
    // Held down on the disabled button, it stays released.
    answer( group, { kit::mouseMotion( yes.x + 5, yes.y + 5 ), kit::mouseDown( SDL_BUTTON_LEFT, yes.x + 5, yes.y + 5 ) } );
    EXPECT_TRUE( group.button( 0 ).isReleased() );
    // Lets the mouse button go again, so that the click further down starts with a fresh press.
    answer( group, { kit::mouseUp( SDL_BUTTON_LEFT, yes.x + 5, yes.y + 5 ) } );

    group.button( 0 ).enable();
    // Hiding affects drawing only: the button keeps its area and its hotkey.
    group.button( 0 ).hide();
    EXPECT_EQ( answer( group, kit::keyStroke( SDLK_RETURN ) ), Dialog::YES );
    EXPECT_EQ( clickAnswers( group, yes.x + 5, yes.y + 5 ), ( std::vector<int>{ 0, Dialog::YES } ) );
}

TEST_F( ButtonGroupTest, PressTrackingDrawsAndPresentsOnlyChangedButtons )
{
    norvane::ButtonGroup group( frame, Dialog::BUTTONS_OK_CANCEL );
    // The group is drawn before the counter is reset, so the counts below come from press tracking
    // alone.
    group.draw( display() );
    const norvane::Rect ok = group.button( 0 ).area();
    const norvane::Rect cancel = group.button( 1 ).area();

    presentations = 0;
    answer( group, { kit::mouseMotion( ok.x + 3, ok.y + 3 ), kit::mouseDown( SDL_BUTTON_LEFT, ok.x + 3, ok.y + 3 ) } );
    EXPECT_TRUE( group.button( 0 ).isPressed() );
    EXPECT_TRUE( group.button( 1 ).isReleased() );
    EXPECT_EQ( presentations, 1 );
    // Kept to prove later that OK was really redrawn, and not just marked as released.
    const std::vector<uint8_t> pressedLook = widget_test::areaColours( display(), ok );

    // Holding on: nothing changes, nothing is presented.
    answer( group, {} );
    // The mouse button is still down over OK in this poll, yet the count stays at 1 because no
    // button changed state.
    EXPECT_EQ( presentations, 1 );

    // Dragged off onto CANCEL and let go there: OK comes up again, and no click is made.
    EXPECT_EQ(
        answer( group, { kit::mouseMotion( cancel.x + 3, cancel.y + 3 ), kit::mouseUp( SDL_BUTTON_LEFT, cancel.x + 3, cancel.y + 3 ) } ),
        0 );
    EXPECT_TRUE( group.button( 0 ).isReleased() );
    // Only OK changed, from pressed to released, which adds one presentation. CANCEL did not start
    // the press, so letting go over it neither presses it nor answers with its code.
    EXPECT_EQ( presentations, 2 );
    EXPECT_NE( widget_test::areaColours( display(), ok ), pressedLook );
}

TEST_F( ButtonGroupTest, ButtonsMadeFromPicturesDarkenWhenDisabled )
{
    norvane::ButtonGroup group;
    group.createButton( 10, 10, plain( 20, 10, 120 ), plain( 20, 10, 121 ), 77 );
    // The two ways of adding are mixed on purpose: createButton builds the button from its
    // pictures, addButton takes a finished one. Both append, so their indices are 0 and 1.
    group.addButton( norvane::ButtonSprite( 40, 10, plain( 20, 10, 130 ), plain( 20, 10, 131 ), norvane::Sprite() ), 78 );
    ASSERT_EQ( group.size(), 2U );

    display().fill( 0 );
    // Only the first button is disabled, so the second one's plain 130 shows that the darkening
    // stays with its own button.
    group.button( 0 ).disable();
    group.draw( display() );
    // The darkened released look, as of a button made with no disabled sprite.
    norvane::ButtonSprite reference( 10, 10, plain( 20, 10, 120 ), plain( 20, 10, 121 ), norvane::Sprite() );
    reference.disable();
    norvane::Image expected( 640, 480 );
    expected.fill( 0 );
    reference.draw( expected );
    EXPECT_EQ( widget_test::areaColours( display(), { 10, 10, 20, 10 } ), widget_test::areaColours( expected, { 10, 10, 20, 10 } ) );
    EXPECT_EQ( widget_test::pixel( display(), 40, 10 ), 130 );

    // The same input at both places: the darkened button stays silent and its neighbour still
    // answers 78.
    EXPECT_EQ( clickAnswers( group, 15, 15 ), ( std::vector<int>{ 0, 0 } ) );
    EXPECT_EQ( clickAnswers( group, 45, 15 ), ( std::vector<int>{ 0, 78 } ) );
}

TEST_F( ButtonGroupTest, RadioGroupReleasesTheOthersWithoutDrawingOrNotifying )
{
    norvane::Button first( 10, 10, ICN::SYSTEM, 1, 2 );
    norvane::Button second( 120, 10, ICN::SYSTEM, 3, 4 );
    norvane::Button third( 230, 10, ICN::SYSTEM, 5, 6 );

    norvane::OptionButtonGroup radio;
    radio.addButton( &first );
    // A null entry must not keep the buttons after it from being added and subscribed.
    radio.addButton( nullptr );
    radio.addButton( &second );
    radio.addButton( &third );
    EXPECT_EQ( first.subscriber(), &radio );
    EXPECT_EQ( third.subscriber(), &radio );

    // Third is pressed, disabled, enabled and pressed again, since disabling releases a button and
    // enabling does not press it back. This leaves third down and second disabled for the checks
    // below.
    first.press();
    third.press();
    third.disable();
    third.enable();
    third.press();
    second.disable();
    // Disabling second notifies the group too, but a notice from a button that is not pressed
    // releases no other.
    EXPECT_TRUE( third.isPressed() );

    display().fill( 0 );
    presentations = 0;
    first.press();
    EXPECT_TRUE( first.isPressed() );
    EXPECT_TRUE( third.isReleased() );
    // Releasing the others must not enable a disabled one on the way.
    EXPECT_TRUE( second.isDisabled() );
    // The group never draws: its owner does.
    EXPECT_EQ( widget_test::pixel( display(), 230, 10 ), 0 );
    EXPECT_EQ( presentations, 0 );
    // The group is subscribed again afterwards.
    EXPECT_EQ( third.subscriber(), &radio );
    EXPECT_EQ( second.subscriber(), &radio );

    // Releasing one changes no other.
    second.enable();
    second.press();
    EXPECT_TRUE( first.isReleased() );
    second.release();
    // After this release no button of the group is down; the group does not force one to stay
    // chosen.
    EXPECT_TRUE( first.isReleased() );
    EXPECT_TRUE( third.isReleased() );

    radio.draw( display() );
    // The same pixel was 0 while the group only tracked presses, so this colour comes from the
    // explicit draw.
    EXPECT_NE( widget_test::pixel( display(), 230, 10 ), 0 );

    // Without the subscription the buttons act alone, so first and second can both be pressed at
    // once.
    radio.unsubscribeAll();
    EXPECT_EQ( first.subscriber(), nullptr );
    first.press();
    second.press();
    EXPECT_TRUE( first.isPressed() );
    radio.subscribeAll();
    EXPECT_EQ( first.subscriber(), &radio );
}

TEST_F( ButtonGroupTest, RestorerGreysAButtonForItsScope )
{
    norvane::Button button( 10, 10, ICN::SYSTEM, 1, 2 );
    button.draw( display() );
    const norvane::Rect area = button.area();
    const std::vector<uint8_t> enabledLook = widget_test::areaColours( display(), area );

    presentations = 0;
    {
        // The inner scope sets the restorer's lifetime: its constructor disables and draws the
        // button, its destructor enables and draws it again.
        const norvane::ButtonRestorer restorer( button, display() );
        EXPECT_TRUE( button.isDisabled() );
        EXPECT_NE( widget_test::areaColours( display(), area ), enabledLook );
    }
    EXPECT_TRUE( button.isEnabled() );
    EXPECT_EQ( widget_test::areaColours( display(), area ), enabledLook );
    // Both redraws go to the image only; presenting them is left to the caller.
    EXPECT_EQ( presentations, 0 );

    // Made for a disabled button, it leaves it disabled; a hidden button is not drawn.
    button.disable();
    {
        const norvane::ButtonRestorer restorer( button, display() );
    }
    EXPECT_TRUE( button.isDisabled() );

    button.enable();
    button.hide();
    // A pattern makes any stray drawing visible, where a plain fill could hide a change of the
    // same colour.
    widget_test::paintPattern( display() );
    const std::vector<uint8_t> pattern = widget_test::areaColours( display(), area );
    {
        const norvane::ButtonRestorer restorer( button, display() );
        EXPECT_TRUE( button.isDisabled() );
    }
    // The state is still switched and put back for a hidden button, although its pixels stay
    // untouched.
    EXPECT_TRUE( button.isEnabled() );
    EXPECT_EQ( widget_test::areaColours( display(), area ), pattern );
}
