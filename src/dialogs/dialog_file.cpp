/*
 * Draws a five-button panel on the display, polls events until a button or hot key ends the menu,
 * and returns a game mode. One table supplies the offset, frames and help of each button, and the
 * enum indexes both that table and the array of live buttons, so the two must keep the same order.
 * New Game and Quit leave the loop only when the adventure screen's command answers with the
 * matching mode, while Load Game leaves with whatever its command gives. Save Game returns from
 * inside the loop; the other ways out put back the covered pixels and present them first.
 */
#include "dialog_file.h"

#include <array>
#include <cstdint>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace {
    // The panel's buttons in the order their help is looked for; the sheet holds each one's released frame followed
    // by its pressed frame.
    enum FileMenuButton : size_t
    {
        // Counting starts at 0, so the last enumerator equals the number of buttons and sizes both
        // arrays; a new button goes before it and needs a table row at the same position.
        FILE_MENU_NEW_GAME,
        FILE_MENU_LOAD_GAME,
        FILE_MENU_SAVE_GAME,
        FILE_MENU_QUIT,
        FILE_MENU_CANCEL,
        FILE_MENU_BUTTON_COUNT
    };

    struct FileMenuButtonInfo
    {
        // Measured from the panel's top-left corner: with the panel at (100, 50), an offset of
        // (62, 31) puts the button at (162, 81).
        norvane::Point offset;
        uint32_t releasedFrame;
        // Kept untranslated, because the table is a compile-time constant; gettext is applied when
        // the help box opens.
        const char * helpHeader;
        const char * helpBody;
    };

    constexpr std::array<FileMenuButtonInfo, FILE_MENU_BUTTON_COUNT> fileMenuButtons{ {
        { { 62, 31 }, 0, "New Game", "Start a single or multi-player game." },
        { { 195, 31 }, 2, "Load Game", "Load a previously saved game." },
        { { 62, 107 }, 4, "Save Game", "Save the current game." },
        { { 195, 107 }, 6, "Quit", "Quit out of Norvane." },
        { { 128, 184 }, 8, "Cancel", "Exit this menu without doing anything." },
    } };

    // The menu leaves room for the adventure screen's right border, hence 16 pixels off the centre.
    constexpr int32_t fileMenuBorderAllowance = 16;

    // The extension is asked for on every call, so saves of another kind of game do not count.
    bool hasSavedGamesOfCurrentType()
    {
        return !ListFiles::IsEmpty( Game::GetSaveDir(), Game::GetSaveFileExtension(), false );
    }
} // namespace

int Dialog::Windows::FileOptions()
{
    const bool evil = Settings::Get().ExtGameEvilInterface();
    // Both sheets follow the one flag read above, so panel and buttons cannot end up in different
    // styles.
    const int backgroundSheet = evil ? ICN::CPANBKGE : ICN::CPANBKG;
    const int buttonSheet = evil ? ICN::CPANELE : ICN::CPANEL;

    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();

    const norvane::Sprite & background = norvane::AGG::GetICN( backgroundSheet, 0 );
    // The allowance is halved along with the rest, which moves the panel 8 pixels left: one 300
    // pixels wide on a 640 pixel display starts at 162, not 170.
    const norvane::Point origin{ ( display.width() - background.width() - fileMenuBorderAllowance ) / 2,
                                 ( display.height() - background.height() ) / 2 };
    // Must come before the blit, or the restorer would save the panel instead of the screen
    // beneath it.
    norvane::ImageRestorer restorer( display, origin.x, origin.y, background.width(), background.height() );
    norvane::Blit( background, display, origin.x, origin.y );

    std::array<norvane::Button, FILE_MENU_BUTTON_COUNT> buttons;
    for ( size_t i = 0; i < FILE_MENU_BUTTON_COUNT; ++i ) {
        const FileMenuButtonInfo & info = fileMenuButtons[i];
        buttons[i].setICNInfo( buttonSheet, info.releasedFrame, info.releasedFrame + 1 );
        buttons[i].setPosition( origin.x + info.offset.x, origin.y + info.offset.y );
        buttons[i].draw( display );
    }
    display.render();

    Interface::Basic & adventure = Interface::Basic::Get();
    // Stays GAME_NONE, which means keep playing, when the menu is cancelled or event handling
    // ends.
    int result = norvane::GAME_NONE;

    while ( le.HandleEvents( true, false ) ) {
        for ( norvane::Button & button : buttons ) {
            le.MousePressLeft( button.area() ) ? button.drawOnPress( display ) : button.drawOnRelease( display );
        }

        if ( le.MouseClickLeft( buttons[FILE_MENU_NEW_GAME].area() ) ) {
            // Any other answer counts as declined, and the menu stays open.
            if ( adventure.EventNewGame() == norvane::GAME_NEW_GAME ) {
                result = norvane::GAME_NEW_GAME;
                break;
            }
        }
        else if ( le.MouseClickLeft( buttons[FILE_MENU_LOAD_GAME].area() ) ) {
            // Checked before the command is called, so that with nothing to load the player gets a
            // message and returns to the menu.
            if ( !hasSavedGamesOfCurrentType() ) {
                Dialog::Message( Translation::gettext( "Load Game" ), Translation::gettext( "No save files to load." ), LegacyFont::NORMAL,
                                 Dialog::BUTTONS_OK );
            }
            else {
                // A declined confirmation leaves the menu too: the player has already said what they came for.
                result = adventure.EventLoadGame();
                break;
            }
        }
        else if ( le.MouseClickLeft( buttons[FILE_MENU_SAVE_GAME].area() ) ) {
            // The save chooser opens over the adventure screen, so the panel goes first and is not put back after.
            restorer.restore();
            // The restorer lives until the return; dropping its pixels keeps it from painting them
            // over what the save command leaves on the display.
            restorer.reset();
            return adventure.EventSaveGame();
        }
        else if ( le.MouseClickLeft( buttons[FILE_MENU_QUIT].area() ) ) {
            if ( adventure.EventExit() == norvane::GAME_QUIT ) {
                result = norvane::GAME_QUIT;
                break;
            }
        }
        else if ( le.MouseClickLeft( buttons[FILE_MENU_CANCEL].area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT )
                  || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }
        else {
            for ( size_t i = 0; i < FILE_MENU_BUTTON_COUNT; ++i ) {
                if ( le.MousePressRight( buttons[i].area() ) ) {
                    Dialog::Message( Translation::gettext( fileMenuButtons[i].helpHeader ), Translation::gettext( fileMenuButtons[i].helpBody ),
                                     LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
                    // Ends only the search for the button under the mouse; the menu goes on.
                    break;
                }
            }
        }
    }

    restorer.restore();
    display.render();
    return result;
}
