/*
 * Runs the modal dialogs that ask for a number, a text or a way to split troops, together with the
 * number spinner that two of them use. Each dialog switches to the plain pointer, draws its frame
 * and controls, presents them, and then loops over events until a choice or the end of events
 * stops it. The answer goes back through reference parameters and the return value. The spinner
 * only draws into the display; the dialogs present. On return the frame is taken away before the
 * cursor is restored, as it is built later.
 */
#include "dialog_input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "keys.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button_group.h"
#include "ui_movable_sprite.h"
#include "ui_text.h"

namespace {
    enum SpinnerSprite : uint32_t
    {
        SPINNER_FIELD = 4,
        SPINNER_UP_RELEASED = 5,
        SPINNER_UP_PRESSED = 6,
        SPINNER_DOWN_RELEASED = 7,
        SPINNER_DOWN_PRESSED = 8
    };

    constexpr int32_t spinnerWidth = 90;
    constexpr int32_t spinnerHeight = 30;
    // The arrows stand right of the field, the down arrow under the up one.
    constexpr int32_t arrowOffsetX = 70;
    constexpr int32_t downArrowOffsetY = 16;

    constexpr uint64_t firstRepeatMs = 500;
    constexpr uint64_t nextRepeatMs = 100;

    // The split buttons on the generated sheets of both interfaces, released and pressed sprites 0 and 1.
    constexpr int splitMaxGood = 897;
    constexpr int splitMinGood = 898;
    constexpr int splitMaxEvil = 899;
    constexpr int splitMinEvil = 900;
    constexpr uint32_t firstSplitPicture = 21;
    constexpr uint8_t selectionBorderColour = 214;

    // The caret is drawn in the text field and never stored in the text.
    const char * const caret = "_";

    // The text field is drawn narrower than its picture by this much; a longer text is taken but not shown.
    constexpr int32_t fieldMargin = 24;

    int standardButtonSheet()
    {
        return Settings::Get().ExtGameEvilInterface() ? ICN::SYSTEME : ICN::SYSTEM;
    }

    // A button follows the left mouse button: pressed while held inside it, else released. A disabled button stays
    // released.
    void followLeftButton( norvane::ButtonBase & button )
    {
        norvane::Display & display = norvane::Display::instance();
        if ( button.isEnabled() && LocalEvent::Get().MousePressLeft( button.area() ) ) {
            button.drawOnPress( display );
        }
        else {
            button.drawOnRelease( display );
        }
    }
} // namespace

// Reversed limits collapse to the maximum: 5 and 3 give the range 3 to 3. The timed checks capture
// this object and the arrows receive pointers to those checks, so a spinner must stay at the
// address where it was built.
SelectValue::SelectValue( const uint32_t minimum, const uint32_t maximum, const uint32_t current, const uint32_t step,
                          norvane::TimedEventValidator::Clock clock )
    : _minimum( std::min( minimum, maximum ) ), _maximum( maximum ), _value( current ), _step( step ),
      _position( 0, 0, spinnerWidth, spinnerHeight ), _buttonUp( 0, 0, ICN::TOWNWIND, SPINNER_UP_RELEASED, SPINNER_UP_PRESSED ),
      _buttonDown( 0, 0, ICN::TOWNWIND, SPINNER_DOWN_RELEASED, SPINNER_DOWN_PRESSED ),
      _timedButtonUp( [this]() { return _buttonUp.isPressed(); }, firstRepeatMs, nextRepeatMs, clock ),
      _timedButtonDown( [this]() { return _buttonDown.isPressed(); }, firstRepeatMs, nextRepeatMs, std::move( clock ) )
{
    // A current value outside the range becomes the minimum, not the nearest limit: 50 in a range
    // of 1 to 10 becomes 1.
    if ( _value < _minimum || _value > _maximum ) {
        _value = _minimum;
    }
    _buttonUp.subscribe( &_timedButtonUp );
    _buttonDown.subscribe( &_timedButtonDown );
}

void SelectValue::SetPos( const int32_t x, const int32_t y )
{
    _position.x = x;
    _position.y = y;
    _buttonUp.setPosition( x + arrowOffsetX, y );
    _buttonDown.setPosition( x + arrowOffsetX, y + downArrowOffsetY );
}

// Draws without presenting. The field picture goes first and covers the old digits, then the
// number is centred over it.
void SelectValue::Redraw() const
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & field = norvane::AGG::GetICN( ICN::TOWNWIND, SPINNER_FIELD );
    norvane::Blit( field, display, _position.x, _position.y + 4 );

    const Text text( std::to_string( _value ), LegacyFont::NORMAL );
    text.Blit( _position.x + ( field.width() - text.w() ) / 2, _position.y + 5, display );

    _buttonUp.draw( display );
    _buttonDown.draw( display );
}

bool SelectValue::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();

    // The arrows are updated before the tests below because the timed checks ask whether each
    // arrow is pressed.
    followLeftButton( _buttonUp );
    followLeftButton( _buttonDown );

    // One call changes the number at most once, up before down; at the maximum the down branch
    // still gets its turn. With a step of 10 and a maximum of 100, 95 becomes 100.
    if ( ( le.MouseWheelUp() || le.MouseClickLeft( _buttonUp.area() ) || _timedButtonUp.isDelayPassed() ) && _value < _maximum ) {
        // 64-bit, so that a step near the top of the range cannot wrap around.
        _value = static_cast<uint32_t>( std::min<uint64_t>( _maximum, static_cast<uint64_t>( _value ) + _step ) );
        Redraw();
        return true;
    }

    // The test against the minimum also keeps the subtraction below from wrapping. With a step of
    // 10 and a minimum of 1, 8 becomes 1, since the distance of 7 is not more than 10.
    if ( ( le.MouseWheelDn() || le.MouseClickLeft( _buttonDown.area() ) || _timedButtonDown.isDelayPassed() ) && _value > _minimum ) {
        // A step larger than the distance to the minimum stops at the minimum instead of wrapping below zero.
        _value = ( _value - _minimum > _step ) ? _value - _step : _minimum;
        Redraw();
        return true;
    }

    return false;
}

// `value` gives the starting number and takes the answer: at least the minimum, with true, on OK;
// 0, with false, otherwise.
bool Dialog::SelectCount( const std::string & header, const uint32_t min, const uint32_t max, uint32_t & value, const int step )
{
    const CursorRestorer cursorRestorer( true, 0x1000 );
    norvane::Display & display = norvane::Display::instance();

    const Text title( header, LegacyFont::NORMAL );
    const FrameBox frame( title.h() + 40, true );
    const norvane::Rect & area = frame.area;

    // A negative step becomes 0 instead of turning into a huge unsigned one; the arrows then leave
    // the number as it is.
    SelectValue spinner( min, max, value, static_cast<uint32_t>( std::max( step, 0 ) ) );
    spinner.SetPos( area.x + 80, area.y + 30 );

    title.Blit( area.x + ( area.width - title.w() ) / 2, area.y, display );
    spinner.Redraw();

    norvane::ButtonGroup group( area, BUTTONS_OK_CANCEL );
    group.draw( display );

    const Text maxText( Translation::gettext( "MAX" ), LegacyFont::SMALL );
    const norvane::Rect maxArea( area.x + 173, area.y + 38, maxText.w(), maxText.h() );
    maxText.Blit( maxArea.x, maxArea.y, display );

    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        // Digits, MAX and the spinner can each change the number in the same turn; the flag
        // gathers them into one presentation.
        bool redraw = false;

        // Typed digits edit the caller's number, which the spinner then shows.
        if ( PressIntKey( spinner.getMax(), value ) ) {
            spinner.SetCur( value );
            redraw = true;
        }

        if ( le.MouseClickLeft( maxArea ) ) {
            spinner.SetCur( spinner.getMax() );
            redraw = true;
        }

        if ( spinner.QueueEventProcessing() ) {
            redraw = true;
        }

        if ( redraw ) {
            spinner.Redraw();
            display.render();
        }

        const int result = group.processEvents();
        if ( result == OK ) {
            // Digits typed over a number, or erased, can leave it below the minimum: confirming gives the minimum.
            value = std::max( spinner.getCur(), spinner.getMin() );
            return true;
        }
        if ( result == CANCEL ) {
            break;
        }
    }

    value = 0;
    return false;
}

// The text is edited directly in `result`, whose former content is dropped. The dialog succeeds
// exactly when that string is not empty at the end, so cancelling works by clearing it. A limit of
// 0 means no limit.
bool Dialog::InputString( const std::string & header, std::string & result, const std::string & title, const size_t charLimit )
{
    const CursorRestorer cursorRestorer( true, 0x1000 );
    norvane::Display & display = norvane::Display::instance();

    result.clear();
    result.reserve( 48 );

    TextBox titleBox( title, LegacyFont::YELLOW_NORMAL, 244 );
    TextBox headerBox( header, LegacyFont::NORMAL, 244 );

    // The field comes from the other interface's frame sheet, so that it stands out from the frame around it.
    const norvane::Sprite & field = norvane::AGG::GetICN( Settings::Get().ExtGameEvilInterface() ? ICN::BUYBUILD : ICN::BUYBUILE, 3 );

    // Without a title its height counts as 0, so header and field move up and the frame needs that
    // much less content height.
    const int32_t titleHeight = title.empty() ? 0 : titleBox.h() + 10;
    const FrameBox frame( headerBox.h() + field.height() + titleHeight + 20, true );
    const norvane::Rect & area = frame.area;

    if ( !title.empty() ) {
        titleBox.Blit( area.x + ( area.width - titleBox.w() ) / 2, area.y + 10, display );
    }
    headerBox.Blit( area.x + ( area.width - headerBox.w() ) / 2, area.y + titleHeight + 10, display );

    const int32_t fieldX = area.x + ( area.width - field.width() ) / 2;
    const int32_t fieldY = area.y + titleHeight + headerBox.h() + 20;
    norvane::Blit( field, display, fieldX, fieldY );

    Text shown( caret, LegacyFont::NORMAL );
    shown.Blit( fieldX + ( field.width() - shown.w() ) / 2, fieldY - 1, display );

    const int sheet = standardButtonSheet();
    const norvane::Sprite & okSprite = norvane::AGG::GetICN( sheet, 1 );
    const norvane::Sprite & cancelSprite = norvane::AGG::GetICN( sheet, 3 );
    norvane::Button buttonOk( area.x, area.y + area.height - okSprite.height(), sheet, 1, 2 );
    norvane::Button buttonCancel( area.x + area.width - cancelSprite.width(), area.y + area.height - cancelSprite.height(), sheet, 3, 4 );
    // The text starts empty, and OK stays off until there is something to confirm. The ready key
    // has no such check: pressed on an empty text it ends the dialog with false.
    buttonOk.disable();
    buttonOk.draw( display );
    buttonCancel.draw( display );

    display.render();

    LocalEvent & le = LocalEvent::Get();
    // Both breaks and the normal end of the loop lead to the closing call below it; a return from
    // inside the loop would skip that call and leave the keyboard open.
    le.OpenVirtualKeyboard();

    size_t position = 0;
    while ( le.HandleEvents( true, false ) ) {
        followLeftButton( buttonOk );
        followLeftButton( buttonCancel );

        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) || ( buttonOk.isEnabled() && le.MouseClickLeft( buttonOk.area() ) ) ) {
            break;
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || le.MouseClickLeft( buttonCancel.area() ) ) {
            result.clear();
            break;
        }

        const KeySym key = le.KeyValue();
        // Backspace passes even at the limit, or a full text could no longer be shortened: with a
        // limit of 3, "abc" takes no fourth letter but can become "ab".
        if ( le.KeyPress( key ) && ( charLimit == 0 || result.size() < charLimit || key == KEY_BACKSPACE ) ) {
            position = InsertKeySym( result, position, key, LocalEvent::KeyMod() );
        }

        if ( result.empty() ) {
            buttonOk.disable();
        }
        else {
            buttonOk.enable();
        }
        buttonOk.draw( display );

        // With the text "ab" and the caret at position 1 the field shows "a_b", while `result`
        // stays "ab".
        shown.Set( InsertString( result, position, caret ) );
        if ( shown.w() < field.width() - fieldMargin ) {
            norvane::Blit( field, display, fieldX, fieldY );
            shown.Blit( fieldX + ( field.width() - shown.w() ) / 2, fieldY + 1, display );
            display.render();
        }
    }

    le.CloseVirtualKeyboard();
    return !result.empty();
}

// Returns 0 when nothing was confirmed, 2 for a plain move of `count` troops, or the number of
// slots for a fast split; `fastSplit` tells the last two apart when both are 2. `count` can have
// changed even when 0 is returned, as digits and the limit button write to it at once.
int Dialog::ArmySplitTroop( const uint32_t freeSlots, const uint32_t max, uint32_t & count, bool & fastSplit )
{
    const CursorRestorer cursorRestorer( true, 0x1000 );
    norvane::Display & display = norvane::Display::instance();

    const int32_t frameHeight = freeSlots < 2 ? 45 : 100;
    // The taller frame starts higher: on 480 rows the top is 60 for a height of 100 and 115 for
    // 45, so both sums come to 160.
    const NonFixedFrameBox frame( frameHeight, ( display.height() - 480 ) / 2 + 160 - frameHeight, true );
    const norvane::Rect & area = frame.area;
    const int32_t centre = area.x + area.width / 2;

    // With no troops to move the least is 0, which keeps the minimum from exceeding the maximum.
    const uint32_t minimum = max == 0 ? 0 : 1;
    SelectValue spinner( minimum, max, count, 1 );

    const Text title( Translation::gettext( "How many troops to move?" ), LegacyFont::NORMAL );
    title.Blit( centre - title.w() / 2, area.y, display );

    spinner.SetPos( area.x + 70, area.y + 30 );
    spinner.Redraw();

    std::vector<norvane::Rect> pictures;
    norvane::MovableSprite selection;
    if ( freeSlots >= 2 ) {
        // Picture i shows a split into i + 2 slots: one row centred on the frame, 10 pixels apart.
        const int32_t pictureCount = static_cast<int32_t>( freeSlots ) - 1;
        for ( int32_t i = 0; i < pictureCount; ++i ) {
            const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::REQUESTS, firstSplitPicture + static_cast<uint32_t>( i ) );
            // For 4 free slots there are 3 pictures with offsets -3, -1 and 1. At a width of 40
            // they start 70 and 20 left of the centre and 30 right of it, so each is 50 from the
            // next.
            const int32_t offset = 2 * i - pictureCount;
            const norvane::Rect place( centre + ( offset * picture.width() ) / 2 + 5 * offset + 5, area.y + 95, picture.width(),
                                       picture.height() );
            norvane::Blit( picture, display, place.x, place.y );
            pictures.push_back( place );
        }

        const Text fastText( Translation::gettext( "Fast separation into slots:" ), LegacyFont::NORMAL );
        fastText.Blit( centre - fastText.w() / 2, area.y + 65, display );

        // The border takes the size of the first picture, and the search at the end compares whole
        // rectangles, so a split picture must have that same size to be found again.
        norvane::Sprite border( pictures.front().width, pictures.front().height );
        border.reset();
        norvane::DrawBorder( border, selectionBorderColour );
        selection = border;
        if ( fastSplit ) {
            selection.setPosition( pictures.front().x, pictures.front().y );
        }
    }

    norvane::ButtonGroup group( area, BUTTONS_OK_CANCEL );
    group.draw( display );

    const bool evil = Settings::Get().ExtGameEvilInterface();
    norvane::Button buttonMax( area.x + 165, area.y + 30, evil ? splitMaxEvil : splitMaxGood, 0, 1 );
    norvane::Button buttonMin( area.x + 165, area.y + 30, evil ? splitMinEvil : splitMinGood, 0, 1 );

    // One of the two at a time: MIN while there is more than the least to move, MAX otherwise.
    const auto showLimitButton = [&spinner, &buttonMax, &buttonMin, minimum]() {
        if ( spinner.getCur() > minimum ) {
            buttonMin.show();
            buttonMax.hide();
        }
        else {
            buttonMax.show();
            buttonMin.hide();
        }
    };
    showLimitButton();
    buttonMax.draw( display );
    buttonMin.draw( display );

    display.render();

    LocalEvent & le = LocalEvent::Get();
    int result = 0;
    while ( result == 0 && le.HandleEvents( true, false ) ) {
        norvane::Button & limitButton = buttonMax.isVisible() ? buttonMax : buttonMin;
        followLeftButton( limitButton );

        // One change of the number is taken per turn, in the order digits, limit button, spinner.
        // The flag stays true for the first two and takes the spinner's answer otherwise.
        bool redraw = true;
        if ( PressIntKey( max, count ) ) {
            spinner.SetCur( count );
        }
        else if ( buttonMax.isVisible() && le.MouseClickLeft( buttonMax.area() ) ) {
            count = max;
            spinner.SetCur( max );
        }
        else if ( buttonMin.isVisible() && le.MouseClickLeft( buttonMin.area() ) ) {
            count = minimum;
            spinner.SetCur( minimum );
        }
        else {
            redraw = spinner.QueueEventProcessing();
        }

        for ( const norvane::Rect & picture : pictures ) {
            if ( le.MouseClickLeft( picture ) ) {
                // Marking a picture presents by itself and leaves `redraw` alone, since the redraw
                // below hides the mark. If the number changes in the same turn, the number wins.
                selection.setPosition( picture.x, picture.y );
                display.render();
            }
        }

        if ( redraw ) {
            showLimitButton();
            buttonMax.draw( display );
            buttonMin.draw( display );
            // A changed count cancels a fast split.
            selection.hide();
            spinner.Redraw();
            ( buttonMax.isVisible() ? buttonMax : buttonMin ).draw( display );
            display.render();
        }

        result = group.processEvents();
    }

    if ( result != OK ) {
        return 0;
    }

    // Arrow steps change only the spinner, so the final number is fetched from it here.
    count = spinner.getCur();
    if ( selection.isHidden() ) {
        fastSplit = false;
        return 2;
    }

    fastSplit = true;
    const norvane::Rect chosen( selection.x(), selection.y(), selection.width(), selection.height() );
    // The index gives the number of slots: the second picture, index 1, stands for 3.
    for ( size_t i = 0; i < pictures.size(); ++i ) {
        if ( pictures[i] == chosen ) {
            return static_cast<int>( i ) + 2;
        }
    }
    return 0;
}
