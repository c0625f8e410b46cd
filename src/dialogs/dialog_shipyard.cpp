/*
 * Shows a modal window with a picture of the ship and its cost, and waits for an answer. It takes
 * no payment and changes no game state: the result code is all that the caller gets. The window is
 * measured first, then drawn once from top to bottom, and after that the event loop redraws just
 * the buttons. The caller's flag decides whether the confirming button can be used.
 */
#include "dialog_shipyard.h"

#include <cstdint>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "payment.h"
#include "resource_box.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace ShipyardWindowParts {
    namespace {
        // The cost box is as wide as the frame's content.
        constexpr int32_t costBoxWidth = 244;
    } // namespace
} // namespace ShipyardWindowParts

int Dialog::Windows::BuyBoat( const bool canBuild )
{
    const CursorRestorer cursor( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();

    const int buttonSheet = Settings::Get().ExtGameEvilInterface() ? ICN::SYSTEME : ICN::SYSTEM;
    const Text title( Translation::gettext( "Build a new ship:" ), LegacyFont::NORMAL );
    const Text costLabel( Translation::gettext( "Resource cost:" ), LegacyFont::NORMAL );
    const norvane::Sprite & ship = norvane::AGG::GetICN( ICN::BOATWIND, 0 );
    Resource::BoxSprite price( PaymentConditions::BuyBoat(), ShipyardWindowParts::costBoxWidth );

    // The content has to be measured before the frame is made, because its height fixes the area
    // in which everything below is placed.
    const Dialog::FrameBox frame( ship.height() + 2 * title.h() + price.GetArea().height + 10, true );
    const norvane::Rect & area = frame.area;

    title.Blit( area.x + ( area.width - title.w() ) / 2, area.y, display );
    const int32_t pictureTop = area.y + title.h() + 10;
    norvane::Blit( ship, display, area.x + ( area.width - ship.width() ) / 2, pictureTop );
    costLabel.Blit( area.x + ( area.width - costLabel.w() ) / 2, pictureTop + ship.height() + 10, display );
    price.SetPos( area.x, pictureTop + ship.height() + 20 );
    price.Redraw();

    // Made after the frame, the buttons go before it puts the screen back.
    const norvane::Sprite & okSprite = norvane::AGG::GetICN( buttonSheet, 1 );
    const norvane::Sprite & cancelSprite = norvane::AGG::GetICN( buttonSheet, 3 );
    norvane::Button buttonOk( area.x, area.y + area.height - okSprite.height(), buttonSheet, 1, 2 );
    norvane::Button buttonCancel( area.x + area.width - cancelSprite.width(), area.y + area.height - cancelSprite.height(), buttonSheet, 3, 4 );
    // Disabling comes before the first draw, so the button appears in its disabled look. The loop
    // leaves it alone from then on.
    if ( !canBuild ) {
        buttonOk.disable();
    }
    buttonOk.draw( display );
    buttonCancel.draw( display );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        if ( buttonOk.isEnabled() ) {
            le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );
        }
        le.MousePressLeft( buttonCancel.area() ) ? buttonCancel.drawOnPress( display ) : buttonCancel.drawOnRelease( display );

        // The enabled check covers the hotkey as well as the click, so the keyboard cannot confirm
        // a ship that cannot be built.
        if ( buttonOk.isEnabled() && ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) || le.MouseClickLeft( buttonOk.area() ) ) ) {
            return Dialog::OK;
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || le.MouseClickLeft( buttonCancel.area() ) ) {
            return Dialog::CANCEL;
        }
    }
    // Reached when event handling ends the loop; it is neither a yes nor a no.
    return Dialog::ZERO;
}
