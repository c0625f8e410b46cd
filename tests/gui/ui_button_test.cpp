/*
 * Checks single buttons: their press, enable and visibility states, the looks they draw in each
 * state, and the notices they send to a subscriber. Expected pictures are built by blitting the
 * right sprite onto a copy of the screen and are compared layer by layer or area by area with what
 * the button drew. Recorder stands in for a subscriber, while the presentation counter shows when
 * the display was updated. The later tests cover moves, the lifetime of subscriptions and buttons
 * that carry a piece of their background.
 */
#include "ui_button.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "icn.h"
#include "image_tool.h"
#include "kit_generated_icn.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "pal.h"
#include "widget_screen.h"

using norvane::ActionObject;
using norvane::Button;
using norvane::ButtonBase;
using norvane::ButtonSprite;
using norvane::Image;
using norvane::Rect;
using norvane::Sprite;
using widget_test::presentations;

namespace {
    // Hears every notification and remembers who sent it.
    class Recorder : public ActionObject
    {
    public:
        // Keeps the raw pointer only for comparing identity, so a sender may be destroyed before
        // the list is read.
        void senderUpdate( const ActionObject * sender ) override { senders.push_back( sender ); }

        std::vector<const ActionObject *> senders;
    };

    // Works on a copy, because the sprites passed in are fixture members or belong to the store
    // and are used again.
    Sprite darkened( const Sprite & sprite )
    {
        Sprite result( sprite );
        norvane::ApplyPalette( result, PAL::GetPalette( PAL::PaletteType::DARKENING ) );
        return result;
    }

    // The sprite drawn at its offset from the point onto a copy of the image.
    Image withSprite( const Image & image, const Sprite & sprite, const int32_t x, const int32_t y )
    {
        Image result( image );
        norvane::Blit( sprite, result, x + sprite.x(), y + sprite.y() );
        return result;
    }

    // The two looks differ in size and offset, so an area or a pixel tells which of them was used.
    // For a button at (100, 50) the released area is (101, 52, 10, 6) and the pressed one (100,
    // 51, 12, 8).
    class ButtonTest : public widget_test::WidgetScreen
    {
    protected:
        // A released look 10 x 6 at offset (1, 2) and a pressed one 12 x 8 at (0, 1).
        const Sprite _released = kit::patternSprite( 10, 6, 1, 1, 2 );
        const Sprite _pressed = kit::patternSprite( 12, 8, 2, 0, 1 );
    };
} // namespace

TEST_F( ButtonTest, StateChangesFollowTheFlagsAndNotifyEveryTime )
{
    // A starting state, one operation, and the state and number of notices expected after it.
    struct Case
    {
        const char * name;
        bool startPressed;
        bool startEnabled;
        std::function<void( ButtonBase & )> operation;
        bool pressed;
        bool enabled;
        bool visible;
        size_t notifications;
    };

    // A notice follows every accepted call, even one that changes nothing, such as pressing a
    // pressed button. Press and release on a disabled button are ignored and send none. Disabling
    // also releases the button, while hiding leaves it pressed.
    const Case cases[] = {
        { "press released", false, true, []( ButtonBase & b ) { b.press(); }, true, true, true, 1 },
        { "press pressed again", true, true, []( ButtonBase & b ) { b.press(); }, true, true, true, 1 },
        { "release pressed", true, true, []( ButtonBase & b ) { b.release(); }, false, true, true, 1 },
        { "release released again", false, true, []( ButtonBase & b ) { b.release(); }, false, true, true, 1 },
        { "press disabled", false, false, []( ButtonBase & b ) { b.press(); }, false, false, true, 0 },
        { "release disabled", false, false, []( ButtonBase & b ) { b.release(); }, false, false, true, 0 },
        { "disable pressed", true, true, []( ButtonBase & b ) { b.disable(); }, false, false, true, 1 },
        { "enable enabled", false, true, []( ButtonBase & b ) { b.enable(); }, false, true, true, 1 },
        { "enable disabled", false, false, []( ButtonBase & b ) { b.enable(); }, false, true, true, 1 },
        { "hide", true, true, []( ButtonBase & b ) { b.hide(); }, true, true, false, 1 },
        { "show shown", false, true, []( ButtonBase & b ) { b.show(); }, false, true, true, 1 },
    };

    for ( const Case & c : cases ) {
        ButtonSprite button( 0, 0, _released, _pressed, Sprite() );
        // Pressing comes before disabling because a disabled button ignores press.
        if ( c.startPressed ) {
            button.press();
        }
        if ( !c.startEnabled ) {
            button.disable();
        }
        Recorder recorder;
        // Subscribed only now, so that the notices from preparing the starting state are not
        // counted.
        button.subscribe( &recorder );

        c.operation( button );

        EXPECT_EQ( button.isPressed(), c.pressed ) << c.name;
        EXPECT_EQ( button.isReleased(), !c.pressed ) << c.name;
        EXPECT_EQ( button.isEnabled(), c.enabled ) << c.name;
        EXPECT_EQ( button.isDisabled(), !c.enabled ) << c.name;
        EXPECT_EQ( button.isVisible(), c.visible ) << c.name;
        EXPECT_EQ( button.isHidden(), !c.visible ) << c.name;
        // Compares with a list of that many copies of the button's address, which checks the count
        // and the sender together; for 0 the list is empty.
        EXPECT_EQ( recorder.senders, std::vector<const ActionObject *>( c.notifications, &button ) ) << c.name;
    }
}

TEST_F( ButtonTest, SheetButtonDrawsEachLookFromTheStoreAndItsDisabledLookFollowsTheSheet )
{
    // Each expected picture starts from this copy while the display keeps the looks drawn earlier,
    // so a new look has to cover the former one completely for the layers to match.
    const Image before( display() );
    Button button( 30, 40, ICN::SYSTEM, 1, 2 );

    button.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( withSprite( before, norvane::AGG::GetICN( ICN::SYSTEM, 1 ), 30, 40 ) ) );

    button.press();
    button.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( withSprite( before, norvane::AGG::GetICN( ICN::SYSTEM, 2 ), 30, 40 ) ) );

    // The button is pressed at this point. Disabling releases it, so the darkened look comes from
    // sprite 1 and not from the pressed sprite 2.
    button.disable();
    button.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ),
               kit::imageLayer( withSprite( before, darkened( norvane::AGG::GetICN( ICN::SYSTEM, 1 ) ), 30, 40 ) ) );

    // Another index, then the other skin's sheet: the next draw darkens the new released sprite.
    button.setICNInfo( ICN::SYSTEM, 3, 4 );
    button.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ),
               kit::imageLayer( withSprite( before, darkened( norvane::AGG::GetICN( ICN::SYSTEM, 3 ) ), 30, 40 ) ) );

    // The indices stay the same and only the sheet changes, so a disabled look remembered by index
    // alone would show the old skin here.
    button.setICNInfo( ICN::SYSTEME, 3, 4 );
    button.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ),
               kit::imageLayer( withSprite( before, darkened( norvane::AGG::GetICN( ICN::SYSTEME, 3 ) ), 30, 40 ) ) );

    // The sheets of the two skins differ, so the last check did see a rebuilt look.
    EXPECT_NE( kit::imageLayer( norvane::AGG::GetICN( ICN::SYSTEM, 3 ) ), kit::imageLayer( norvane::AGG::GetICN( ICN::SYSTEME, 3 ) ) );
}

TEST_F( ButtonTest, UnsetSheetDrawsTheStoresErrorSpriteAndHiddenButtonsDrawNothing )
{
    const std::vector<uint8_t> before = kit::imageLayer( display() );

    Button unset( 10, 10 );
    unset.draw( display() );
    const Sprite & error = norvane::AGG::GetICN( -1, 0 );
    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( withSprite( Image( display() ), error, 10, 10 ) ) );
    // The area follows the error sprite like any other look: the button's position plus the
    // sprite's offset, with the sprite's size.
    EXPECT_EQ( unset.area(), Rect( 10 + error.x(), 10 + error.y(), error.width(), error.height() ) );

    ButtonSprite hidden( 5, 5, _released, _pressed, Sprite() );
    hidden.hide();
    hidden.draw( display() );
    // Pressing works on a hidden button, so the second draw covers the pressed look as well.
    hidden.press();
    hidden.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ), before );
}

TEST_F( ButtonTest, SpriteButtonShowsItsOwnDisabledSpriteOrTheDarkenedReleasedOne )
{
    const Image before( display() );
    // At offset (2, 2) its 9 x 5 pixels stay within the released sprite's 10 x 6 at (1, 2), so the
    // darkened look drawn later at the same place leaves no edge of it outside.
    const Sprite disabledLook = kit::patternSprite( 9, 5, 7, 2, 2 );

    ButtonSprite withOwn( 100, 50, _released, _pressed, disabledLook );
    withOwn.disable();
    withOwn.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( withSprite( before, disabledLook, 100, 50 ) ) );

    ButtonSprite withoutOwn( 100, 50, _released, _pressed, Sprite() );
    withoutOwn.disable();
    withoutOwn.draw( display() );
    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( withSprite( before, darkened( _released ), 100, 50 ) ) );

    // The area of a disabled button is the released sprite's, of a pressed one the pressed sprite's.
    EXPECT_EQ( withOwn.area(), Rect( 101, 52, 10, 6 ) );
    // Enabling has to come first, or the press would be ignored and the area would stay the
    // released one.
    withoutOwn.enable();
    withoutOwn.press();
    EXPECT_EQ( withoutOwn.area(), Rect( 100, 51, 12, 8 ) );
}

TEST_F( ButtonTest, PressAndReleaseDrawAndPresentOnlyWhenTheyAct )
{
    ButtonSprite button( 200, 100, _released, _pressed, Sprite() );
    Recorder recorder;
    button.subscribe( &recorder );

    // The button is already released, so there is nothing to do: the call returns false, draws
    // nothing and presents nothing.
    EXPECT_FALSE( button.drawOnRelease( display() ) );
    EXPECT_EQ( presentations, 0 );

    EXPECT_TRUE( button.drawOnPress( display() ) );
    EXPECT_TRUE( button.isPressed() );
    EXPECT_EQ( presentations, 1 );
    // The pressed sprite has offset (0, 1), so its first pixel lands at (200, 101). The released
    // one has (1, 2) and is checked at (201, 102) below.
    EXPECT_EQ( widget_test::pixel( display(), 200, 101 ), widget_test::pixel( _pressed, 0, 0 ) );

    EXPECT_FALSE( button.drawOnPress( display() ) );
    EXPECT_EQ( presentations, 1 );

    EXPECT_TRUE( button.drawOnRelease( display() ) );
    EXPECT_TRUE( button.isReleased() );
    EXPECT_EQ( presentations, 2 );
    EXPECT_EQ( widget_test::pixel( display(), 201, 102 ), widget_test::pixel( _released, 0, 0 ) );
    // One press and one release took effect; the two calls that returned false sent no notice.
    EXPECT_EQ( recorder.senders.size(), 2U );

    // A disabled button shows its disabled look where it was clicked and stays released.
    button.disable();
    recorder.senders.clear();
    // The result is true because the button was drawn and presented, not because its state
    // changed.
    EXPECT_TRUE( button.drawOnPress( display() ) );
    EXPECT_TRUE( button.isReleased() );
    EXPECT_TRUE( recorder.senders.empty() );
    EXPECT_EQ( presentations, 3 );
    EXPECT_EQ( widget_test::pixel( display(), 201, 102 ), widget_test::pixel( darkened( _released ), 0, 0 ) );

    // A hidden button draws nothing but still presents its area.
    const std::vector<uint8_t> before = kit::imageLayer( display() );
    ButtonSprite hidden( 300, 100, _released, _pressed, Sprite() );
    hidden.hide();
    // The hidden button does change state here, which is why the release after it has something to
    // undo. Each call presents once, taking the count from 3 to 5.
    EXPECT_TRUE( hidden.drawOnPress( display() ) );
    EXPECT_TRUE( hidden.drawOnRelease( display() ) );
    EXPECT_EQ( presentations, 5 );
    EXPECT_EQ( kit::imageLayer( display() ), before );
}

TEST_F( ButtonTest, PressPresentsTheButtonsAreaOnScreen )
{
    // Colours are read back from the screen, so each index used below needs a colour that can be
    // told from the others.
    const std::array<uint8_t, 768> palette = kit::makeDistinctPalette();
    display().changePalette( palette.data() );
    display().fill( 3 );
    // Puts index 3 on the whole screen, the colour that later marks places which were not
    // presented again.
    display().render();
    // A small presentation, so that the next one covers little more than the button.
    display().render( { 0, 0, 1, 1 } );

    // Changes the image without presenting it: the screen still shows index 3 until some area is
    // rendered.
    display().fill( 4 );
    const Sprite released = kit::makeUniformImage( 20, 10, 5, 0 );
    const Sprite pressed = kit::makeUniformImage( 20, 10, 6, 0 );
    ButtonSprite button( 300, 200, released, pressed, Sprite() );
    ASSERT_TRUE( button.drawOnPress( display() ) );

    const kit::ScreenPicture picture = kit::readScreen();
    ASSERT_EQ( picture.width, 640 );
    EXPECT_TRUE( picture.isFilled( 300, 200, 20, 10, kit::paletteColour( palette.data(), 6 ) ) );
    // The rest of the frame changed too but was not presented.
    EXPECT_TRUE( picture.isFilled( 300, 220, 20, 10, kit::paletteColour( palette.data(), 3 ) ) );
    // The palette array is local to this test, so the display is switched away from it before it
    // goes.
    display().changePalette( nullptr );
}

TEST_F( ButtonTest, MovesExchangeStateButKeepSubscriptions )
{
    Recorder first;
    Recorder second;
    ButtonSprite source( 7, 8, _released, _pressed, Sprite() );
    source.subscribe( &first );
    source.press();
    // The subscription does not travel with the state: target starts without source's subscriber
    // and gets its own in the next line.
    ButtonSprite target( std::move( source ) );
    target.subscribe( &second );

    EXPECT_TRUE( target.isPressed() );
    EXPECT_EQ( target.area(), Rect( 7, 9, 12, 8 ) );
    // The moved-from button is read on purpose: it holds the state of a fresh, empty button and
    // stays usable, still subscribed to first.
    EXPECT_TRUE( source.isReleased() );
    EXPECT_TRUE( source.isEnabled() );
    EXPECT_TRUE( source.isVisible() );
    EXPECT_EQ( source.area(), Rect( 0, 0, 0, 0 ) );

    // Each keeps its own subscriber.
    first.senders.clear();
    // Both act, so a subscription that had moved along would show up as a wrong sender or a
    // missing one.
    source.press();
    target.release();
    EXPECT_EQ( first.senders, std::vector<const ActionObject *>{ &source } );
    EXPECT_EQ( second.senders, std::vector<const ActionObject *>{ &target } );

    // Assignment exchanges: the source gets the target's place and looks.
    ButtonSprite other( 50, 60, _pressed, _released, Sprite() );
    other = std::move( target );
    // Target was released above, so its released look at (7, 8) plus (1, 2) gives (8, 10). The old
    // contents of other, whose released look is the 12 x 8 sprite, are now in target at (50, 60)
    // plus (0, 1).
    EXPECT_EQ( other.area(), Rect( 8, 10, 10, 6 ) );
    EXPECT_EQ( target.area(), Rect( 50, 61, 12, 8 ) );
}

TEST_F( ButtonTest, DestroyedObjectsAreNeverNotifiedAndLeaveNoLinkBehind )
{
    ButtonSprite button( 0, 0, _released, _pressed, Sprite() );
    {
        Recorder recorder;
        button.subscribe( &recorder );
        EXPECT_EQ( button.subscriber(), &recorder );
    }
    // The link is cleared from the receiver's side when it is destroyed; the press that follows
    // would otherwise call into a dead object.
    EXPECT_EQ( button.subscriber(), nullptr );
    button.press();

    // A button destroyed before its subscriber leaves nothing in it.
    Recorder recorder;
    {
        ButtonSprite shortLived( 0, 0, _released, _pressed, Sprite() );
        shortLived.subscribe( &recorder );
        shortLived.press();
    }
    button.subscribe( &recorder );
    button.release();
    // One notice is from shortLived's press and one from button's release. The first sender no
    // longer exists, so only the length is checked.
    EXPECT_EQ( recorder.senders.size(), 2U );

    // Subscribing elsewhere leaves the first receiver; unsubscribing leaves every receiver.
    auto another = std::make_unique<Recorder>();
    button.subscribe( another.get() );
    // Unsubscribing comes before the receiver is destroyed, so here it is the button that cuts the
    // link.
    button.unsubscribe();
    another.reset();
    button.press();
    // Still 2: subscribing to another receiver had already ended the link to this one, and
    // unsubscribing did not bring it back.
    EXPECT_EQ( recorder.senders.size(), 2U );
}

TEST_F( ButtonTest, ButtonsWithBackgroundDrawAsTheSpriteOverThatBackground )
{
    const Sprite released = kit::samplePicture( 24, 12, 3, 2, 1 );
    const Sprite pressed = kit::samplePicture( 24, 12, 4, 2, 2 );
    norvane::Image background( 640, 480 );
    widget_test::paintPattern( background );

    // Built with the same offset and last argument that the shadowed button is checked against, so
    // that the expected picture can be composed by hand.
    const Sprite shadow = norvane::makeShadow( released, { -4, 3 }, 3 );
    const auto makeButton = [&]( const bool withShadow ) {
        return withShadow ? norvane::makeButtonWithShadow( 40, 30, released, pressed, background, { -4, 3 } )
                          : norvane::makeButtonWithBackground( 40, 30, released, pressed, background );
    };

    // Runs all 2 x 2 x 2 = 8 combinations of shadow, disabled and pressed.
    for ( const bool withShadow : { false, true } ) {
        for ( const bool disabled : { false, true } ) {
            for ( const bool down : { false, true } ) {
                ButtonSprite button = makeButton( withShadow );
                // Pressing comes first because a disabled button would ignore it. Disabling then
                // releases the button, so the case with both flags ends up released.
                if ( down ) {
                    button.press();
                }
                if ( disabled ) {
                    button.disable();
                }

                // The button's look replaces the background under it, pixel for pixel what drawing the sprite (and its
                // shadow) straight onto the background gives.
                Image drawn( background );
                button.draw( drawn );

                Image expected( background );
                if ( withShadow ) {
                    // The shadow goes down before the face, so that the face covers it where they
                    // overlap. It is the released sprite's shadow for the pressed look too.
                    norvane::Blit( shadow, expected, 40 + shadow.x(), 30 + shadow.y() );
                }
                // Asks the button for its pressed state and does not use the loop's flag, since a
                // button that was pressed and then disabled shows the darkened released look.
                const Sprite face = button.isPressed() ? pressed : ( disabled ? darkened( released ) : released );
                norvane::Blit( face, expected, 40 + face.x(), 30 + face.y() );

                // The area depends on the current look, so it is read after the state has been
                // set, and only the pixels inside it are compared.
                const Rect area = button.area();
                EXPECT_EQ( widget_test::areaColours( drawn, area ), widget_test::areaColours( expected, area ) )
                    << "shadow " << withShadow << " disabled " << disabled << " down " << down;
            }
        }
    }

    const ButtonSprite plain = makeButton( false );
    const ButtonSprite shadowed = makeButton( true );
    // The shadowed button starts where the shadow's canvas begins; its released look is the crop's size.
    EXPECT_EQ( shadowed.area(), Rect( 40 + shadow.x(), 30 + shadow.y(), shadow.width(), shadow.height() ) );
    EXPECT_EQ( plain.area(), Rect( 40, 30, 24, 12 ) );
}
