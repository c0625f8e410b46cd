/*
 * Runs the button column menus from a list of choices. A caller builds its MenuChoice entries with
 * buttons placed by slot, draws and presents them, and then hands the list to runMenuColumn, which
 * polls until a choice is accepted or input ends. The key listing is separate and writes to the
 * error stream only in text-support mode.
 */
#include "game_menu_column.h"

#include <iostream>

#include "dialog.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "game_newgame_menus.h"
#include "keys.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "translations.h"
#include "ui_text.h"

namespace {
    bool isMenuChoiceMade( LocalEvent & le, norvane::Menu::MenuChoice & choice )
    {
        // Tested before any input, so a disabled button answers neither its key nor a click.
        if ( choice.button->isDisabled() ) {
            return false;
        }
        const bool keyed = choice.isKeyCode ? le.KeyPress( static_cast<KeySym>( choice.key ) ) : Game::HotKeyPressEvent( choice.key );
        return keyed || le.MouseClickLeft( choice.button->area() );
    }
} // namespace

norvane::Menu::MenuListing::MenuListing()
    : _enabled( Logging::isTextSupportModeEnabled() )
{
    if ( _enabled ) {
        std::cerr << "----------" << std::endl;
    }
}

// Writes the closing separator when the object goes out of scope, so a menu must end that scope
// before it runs if the listing is to be complete by then.
norvane::Menu::MenuListing::~MenuListing()
{
    if ( _enabled ) {
        std::cerr << "----------" << std::endl;
    }
}

void norvane::Menu::MenuListing::title( const char * text ) const
{
    if ( _enabled ) {
        std::cerr << text << std::endl;
    }
}

void norvane::Menu::MenuListing::key( const int hotkeyEvent, const char * ending ) const
{
    if ( _enabled ) {
        std::cerr << "Press " << Game::getHotKeyNameByEventId( hotkeyEvent ) << ending << std::endl;
    }
}

std::unique_ptr<norvane::ButtonBase> norvane::Menu::makeMenuColumnButton( const int32_t slot, const int sheet, const uint32_t released,
                                                                          const uint32_t pressed )
{
    // Slots count from 0 at the top: slot 2 lies at 46 + 66 * 2 = 178.
    return std::make_unique<Button>( newGameMenuLayout().columnX, newGameMenuSlotY( slot ), sheet, released, pressed );
}

void norvane::Menu::drawMenuColumn( const std::vector<MenuChoice> & choices )
{
    Display & display = Display::instance();
    for ( const MenuChoice & choice : choices ) {
        choice.button->draw( display );
    }
}

int norvane::Menu::runMenuColumn( std::vector<MenuChoice> & choices, const std::vector<size_t> & testOrder, const int closed )
{
    Display & display = Display::instance();
    LocalEvent & le = LocalEvent::Get();

    while ( le.HandleEvents( true, false ) ) {
        for ( MenuChoice & choice : choices ) {
            if ( choice.button->isEnabled() && choice.button->isVisible() ) {
                le.MousePressLeft( choice.button->area() ) ? choice.button->drawOnPress( display ) : choice.button->drawOnRelease( display );
            }
        }

        bool chosen = false;
        // The first match wins, and a choice whose index is not listed cannot be made. The indices
        // are used unchecked, so each must be below choices.size().
        for ( const size_t index : testOrder ) {
            MenuChoice & choice = choices[index];
            if ( isMenuChoiceMade( le, choice ) ) {
                // A choice without the function is accepted at once. A refusal ends the pass
                // without testing the other choices or showing help, and the loop goes back to the
                // poll.
                if ( !choice.isPossible || choice.isPossible() ) {
                    return choice.result;
                }
                chosen = true;
                break;
            }
        }
        if ( chosen ) {
            continue;
        }

        // A disabled button still explains itself.
        for ( const MenuChoice & choice : choices ) {
            if ( choice.button->isVisible() && le.MousePressRight( choice.button->area() ) ) {
                Dialog::Message( Translation::gettext( choice.helpHeader ), Translation::gettext( choice.helpText ), LegacyFont::NORMAL,
                                 Dialog::BUTTONS_NONE );
                break;
            }
        }
    }
    return closed;
}
