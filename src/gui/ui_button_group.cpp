/*
 * Collects buttons into groups and turns mouse and hotkey input into one answer. The owning group
 * keeps a return code for each button at the same index; processEvents() first updates the pressed
 * looks, then tests clicks, then hotkeys. The radio group listens to buttons owned elsewhere
 * through their subscription and releases the rest when one is pressed. The scope guard at the end
 * disables a button and later enables it, drawing it both times.
 */
#include "ui_button_group.h"

#include <algorithm>

#include "agg_image.h"
#include "dialog.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"

namespace {
    // Sprites of the standard button sheet, released and pressed.
    struct StandardButton
    {
        uint32_t released;
        uint32_t pressed;
        int value;
    };

    constexpr StandardButton okButton{ 1, 2, Dialog::OK };
    constexpr StandardButton cancelButton{ 3, 4, Dialog::CANCEL };
    constexpr StandardButton yesButton{ 5, 6, Dialog::YES };
    constexpr StandardButton noButton{ 7, 8, Dialog::NO };

    enum class Place
    {
        LEFT,
        CENTRE,
        RIGHT
    };

    bool isAcceptValue( const int value )
    {
        return value == Dialog::YES || value == Dialog::OK;
    }

    bool isRefuseValue( const int value )
    {
        return value == Dialog::NO || value == Dialog::CANCEL;
    }
} // namespace

namespace norvane {
    ButtonGroup::ButtonGroup( const RectBase2D<int, int> & frame, const int buttonSet )
    {
        const int sheet = Settings::Get().ExtGameEvilInterface() ? ICN::SYSTEME : ICN::SYSTEM;

        // In a frame at x = 20 with width 244, a button 96 wide goes to 20 on the left, 20 + 148 /
        // 2 = 94 in the centre and 20 + 244 - 96 = 168 on the right. The sprite's own offset is
        // added when the button is drawn.
        const auto place = [this, &frame, sheet]( const StandardButton & standard, const Place where ) {
            const Sprite & released = AGG::GetICN( sheet, standard.released );
            int32_t x = frame.x;
            if ( where == Place::CENTRE ) {
                x = frame.x + ( frame.width - released.width() ) / 2;
            }
            else if ( where == Place::RIGHT ) {
                x = frame.x + frame.width - released.width();
            }
            const int32_t y = frame.y + frame.height - released.height();
            createButton( x, y, sheet, standard.released, standard.pressed, standard.value );
        };

        switch ( buttonSet ) {
            case Dialog::BUTTONS_OK:
                place( okButton, Place::CENTRE );
                break;
            case Dialog::BUTTONS_YES_NO:
                place( yesButton, Place::LEFT );
                place( noButton, Place::RIGHT );
                break;
            case Dialog::BUTTONS_CANCEL:
                place( cancelButton, Place::CENTRE );
                break;
            case Dialog::BUTTONS_OK_CANCEL:
                place( okButton, Place::LEFT );
                place( cancelButton, Place::RIGHT );
                break;
            // The group stays empty, so processEvents() returns 0 until buttons are added.
            default:
                break;
        }
    }

    void ButtonGroup::createButton( const int32_t offsetX, const int32_t offsetY, const int icnId, const uint32_t releasedIndex,
                                    const uint32_t pressedIndex, const int returnValue )
    {
        // Both lists must grow together, since processEvents() pairs them by index. A return value
        // of 0 could not be told from no choice.
        _items.push_back( std::make_unique<Button>( offsetX, offsetY, icnId, releasedIndex, pressedIndex ) );
        _values.push_back( returnValue );
    }

    void ButtonGroup::createButton( const int32_t offsetX, const int32_t offsetY, const Sprite & released, const Sprite & pressed,
                                    const int returnValue )
    {
        _items.push_back( std::make_unique<ButtonSprite>( offsetX, offsetY, released, pressed, Sprite() ) );
        _values.push_back( returnValue );
    }

    void ButtonGroup::addButton( ButtonSprite && button, const int returnValue )
    {
        // The stored object takes over sprites and state but not the subscriber, which stays with
        // the caller's button; subscribe the stored one through button().
        _items.push_back( std::make_unique<ButtonSprite>( std::move( button ) ) );
        _values.push_back( returnValue );
    }

    void ButtonGroup::draw( Image & output ) const
    {
        for ( const std::unique_ptr<ButtonBase> & item : _items ) {
            item->draw( output );
        }
    }

    int ButtonGroup::processEvents()
    {
        LocalEvent & le = LocalEvent::Get();
        Display & display = Display::instance();

        for ( const std::unique_ptr<ButtonBase> & item : _items ) {
            if ( item->isDisabled() ) {
                continue;
            }
            // While the button is held, drawOnPress() acts on the first pass and returns false on
            // later ones, so it is not redrawn on every pass.
            if ( le.MousePressLeft( item->area() ) ) {
                item->drawOnPress( display );
            }
            else {
                item->drawOnRelease( display );
            }
        }

        // A click that ended on an enabled button chooses it, also when the press tracking above just released it.
        for ( size_t i = 0; i < _items.size(); ++i ) {
            if ( _items[i]->isEnabled() && le.MouseClickLeft( _items[i]->area() ) ) {
                return _values[i];
            }
        }

        const bool accept = Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY );
        const bool refuse = Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT );
        for ( size_t i = 0; i < _items.size(); ++i ) {
            if ( _items[i]->isDisabled() ) {
                continue;
            }
            // List order decides when both keys fire in one pass. A button with some other value
            // can be chosen by a click alone.
            if ( ( accept && isAcceptValue( _values[i] ) ) || ( refuse && isRefuseValue( _values[i] ) ) ) {
                return _values[i];
            }
        }

        return 0;
    }

    void OptionButtonGroup::addButton( ButtonBase * button )
    {
        if ( button == nullptr ) {
            return;
        }
        _items.push_back( button );
        // Replaces any subscriber the button had. Subscribing sends no update, so a button already
        // pressed when added does not release the others.
        button->subscribe( this );
    }

    void OptionButtonGroup::draw( Image & output ) const
    {
        for ( const ButtonBase * button : _items ) {
            button->draw( output );
        }
    }

    void OptionButtonGroup::subscribeAll()
    {
        for ( ButtonBase * button : _items ) {
            button->subscribe( this );
        }
    }

    void OptionButtonGroup::unsubscribeAll()
    {
        for ( ButtonBase * button : _items ) {
            button->unsubscribe();
        }
    }

    void OptionButtonGroup::senderUpdate( const ActionObject * sender )
    {
        if ( sender == nullptr ) {
            return;
        }
        const auto found = std::find( _items.begin(), _items.end(), sender );
        // Updates from a released button end here, so releasing the pressed one leaves none
        // pressed.
        if ( found == _items.end() || ( *found )->isReleased() ) {
            return;
        }

        // Unsubscribed, the buttons' own notifications of the release reach nobody, so no release comes back here.
        unsubscribeAll();
        // With A pressed, a press of B arrives here with B as sender: A and C are released and B
        // stays pressed. Nothing is redrawn until draw() is called.
        for ( ButtonBase * button : _items ) {
            if ( button != *found && button->isEnabled() ) {
                button->release();
            }
        }
        subscribeAll();
    }

    // The state is recorded before disable() changes it. A nested guard on the same button finds
    // it disabled and does nothing, so the outer one decides when it comes back.
    ButtonRestorer::ButtonRestorer( ButtonBase & button, Image & area )
        : _button( button ), _area( area ), _wasDisabled( button.isDisabled() )
    {
        if ( _wasDisabled ) {
            return;
        }
        _button.disable();
        _button.draw( _area );
    }

    ButtonRestorer::~ButtonRestorer()
    {
        if ( _wasDisabled ) {
            return;
        }
        // A button that was pressed comes back released, because disable() cleared that flag.
        _button.enable();
        _button.draw( _area );
    }
} // namespace norvane
