/*
 * Shows the adventure options panel and returns the player's choice as a dialog result. One table
 * ties each button's place, frames, result and help text together, and the loops for setting up,
 * clicking and explaining all walk it by the same index. The function carries out none of the
 * choices: it puts the screen back first and leaves the action to the caller.
 */
#include "dialog_adventure_options.h"

#include <array>
#include <cstdint>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace {
    // The values index both the table and the button array, so a new button needs its entry at the
    // same place in both lists. The count must stay last.
    enum AdventureOptionsButton : size_t
    {
        OPTIONS_WORLD,
        OPTIONS_PUZZLE,
        OPTIONS_INFO,
        OPTIONS_DIG,
        OPTIONS_CANCEL,
        OPTIONS_BUTTON_COUNT
    };

    struct AdventureOptionsButtonInfo
    {
        norvane::Point offset;
        // The pressed frame follows the released one.
        uint32_t releasedFrame;
        int result;
        const char * helpHeader;
        const char * helpBody;
    };

    // In the order clicks are tested.
    constexpr std::array<AdventureOptionsButtonInfo, OPTIONS_BUTTON_COUNT> optionsButtons{ {
        { { 62, 30 }, 0, Dialog::WORLD, "View World", "View the entire world." },
        { { 195, 30 }, 2, Dialog::PUZZLE, "Puzzle", "View the obelisk puzzle." },
        { { 62, 107 }, 4, Dialog::INFO, "Scenario Information", "View information on the scenario you are currently playing." },
        { { 195, 107 }, 6, Dialog::DIG, "Digging", "Dig for the Ultimate Artifact." },
        { { 128, 184 }, 8, Dialog::CANCEL, "Cancel", "Exit this menu without doing anything." },
    } };

    // The panel keeps clear of the adventure screen's right border and lower edge: 8 pixels left of and below the
    // display's centre.
    constexpr int32_t optionsShiftX = -16;
    constexpr int32_t optionsShiftY = 16;
} // namespace

int Dialog::Windows::AdventureOptions( const bool digAllowed )
{
    const bool evil = Settings::Get().ExtGameEvilInterface();
    const int backgroundSheet = evil ? ICN::APANBKGE : ICN::APANBKG;
    const int buttonSheet = evil ? ICN::APANELE : ICN::APANEL;

    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();

    const norvane::Sprite & background = norvane::AGG::GetICN( backgroundSheet, 0 );
    // For a display 640 wide and a panel 300 wide this gives ( 640 - 300 - 16 ) / 2 = 162, 8 less
    // than the centred 170.
    const norvane::Point origin{ ( display.width() - background.width() + optionsShiftX ) / 2,
                                 ( display.height() - background.height() + optionsShiftY ) / 2 };
    // The screen is saved before the panel is painted over it.
    norvane::ImageRestorer restorer( display, origin.x, origin.y, background.width(), background.height() );
    norvane::Blit( background, display, origin.x, origin.y );

    std::array<norvane::Button, OPTIONS_BUTTON_COUNT> buttons;
    for ( size_t i = 0; i < OPTIONS_BUTTON_COUNT; ++i ) {
        const AdventureOptionsButtonInfo & info = optionsButtons[i];
        buttons[i].setICNInfo( buttonSheet, info.releasedFrame, info.releasedFrame + 1 );
        buttons[i].setPosition( origin.x + info.offset.x, origin.y + info.offset.y );
    }
    // Disabled before the first drawing, so the button never appears usable. The loop below then
    // leaves it out of pressing and clicking.
    if ( !digAllowed ) {
        buttons[OPTIONS_DIG].disable();
    }
    for ( norvane::Button & button : buttons ) {
        button.draw( display );
    }
    display.render();

    // ZERO means that nothing has been chosen yet, so no button may use it as its result. It is
    // also what the caller gets when event handling ends the loop.
    int result = Dialog::ZERO;
    while ( result == Dialog::ZERO && le.HandleEvents( true, false ) ) {
        for ( norvane::Button & button : buttons ) {
            if ( button.isEnabled() ) {
                le.MousePressLeft( button.area() ) ? button.drawOnPress( display ) : button.drawOnRelease( display );
            }
        }

        for ( size_t i = 0; i < OPTIONS_BUTTON_COUNT; ++i ) {
            if ( buttons[i].isEnabled() && le.MouseClickLeft( buttons[i].area() ) ) {
                result = optionsButtons[i].result;
                break;
            }
        }
        // A click ends the loop here, before the keys could replace its result.
        if ( result != Dialog::ZERO ) {
            break;
        }

        // Both the exit and the ready key cancel; neither picks a button.
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            result = Dialog::CANCEL;
            break;
        }

        // The dig button explains itself even while digging is not possible.
        for ( size_t i = 0; i < OPTIONS_BUTTON_COUNT; ++i ) {
            if ( le.MousePressRight( buttons[i].area() ) ) {
                Dialog::Message( Translation::gettext( optionsButtons[i].helpHeader ), Translation::gettext( optionsButtons[i].helpBody ),
                                 LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
                break;
            }
        }
    }

    // The panel is taken off and the display rendered before returning, so whatever the caller
    // opens next starts from the plain screen.
    restorer.restore();
    display.render();
    return result;
}
