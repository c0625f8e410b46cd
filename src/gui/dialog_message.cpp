/*
 * Shows a modal text box and blocks until the player answers or lets go of the right mouse button.
 * The texts are wrapped and measured first, because the frame needs its height before anything can
 * be drawn. Frame, texts and buttons are then drawn and presented once, and an input loop runs
 * until the box closes. Nested scopes set the clean-up order: button group, frame, then cursor.
 */
#include "dialog_message.h"

#include <iostream>
#include <memory>

#include "cursor.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "text.h"
#include "ui_button_group.h"
#include "ui_text.h"

namespace {
    // The width of the frame's inner area, which the texts are broken to.
    constexpr uint32_t textWidth = 244;
    constexpr int32_t headerGap = 10;

    void writeTextSupportMessage( const std::string & header, const std::string & message, const int buttons )
    {
        std::cerr << "----------" << std::endl;
        if ( !header.empty() ) {
            std::cerr << header << std::endl << std::endl << std::endl;
        }
        std::cerr << message << std::endl;
        Dialog::writeButtonChoicesForTextSupport( buttons );
        std::cerr << "----------" << std::endl;
    }
} // namespace

// Compares whole values instead of testing bits, so a set mixing other flags fails even if it
// contains OK. BUTTONS_NONE fails too, which is why Message checks for it separately.
bool Dialog::isStandardButtonSet( const int buttons )
{
    return buttons == BUTTONS_OK || buttons == BUTTONS_YES_NO || buttons == BUTTONS_CANCEL || buttons == BUTTONS_OK_CANCEL;
}

// Tests each flag on its own, so a combined set prints one line per choice and BUTTONS_NONE prints
// nothing. YES and OK share the ready key, NO and CANCEL the exit key.
void Dialog::writeButtonChoicesForTextSupport( const int buttons )
{
    const char * readyKey = Game::getHotKeyNameByEventId( Game::EVENT_DEFAULT_READY );
    const char * exitKey = Game::getHotKeyNameByEventId( Game::EVENT_DEFAULT_EXIT );
    if ( buttons & YES ) {
        std::cerr << "Press " << readyKey << " to choose YES." << std::endl;
    }
    if ( buttons & NO ) {
        std::cerr << "Press " << exitKey << " to choose NO." << std::endl;
    }
    if ( buttons & OK ) {
        std::cerr << "Press " << readyKey << " to choose OK." << std::endl;
    }
    if ( buttons & CANCEL ) {
        std::cerr << "Press " << exitKey << " to choose CANCEL." << std::endl;
    }
}

int Dialog::Message( const std::string & header, const std::string & message, const int font, int buttons )
{
    // A box with buttons waits for one of them: without any it could never be closed.
    if ( buttons != BUTTONS_NONE && !isStandardButtonSet( buttons ) ) {
        ERROR_LOG( "Button set " << buttons << " has no buttons, showing OK instead." );
        buttons = BUTTONS_OK;
    }

    // Runs after the button set was corrected, so the printed choices match the buttons on screen.
    if ( Logging::isTextSupportModeEnabled() ) {
        writeTextSupportMessage( header, message, buttons );
    }

    const bool hasButtons = buttons != BUTTONS_NONE;
    // Released last: the cursor comes back after the screen.
    const CursorRestorer cursorRestorer( hasButtons, 0x1000 );

    std::unique_ptr<TextBox> headerBox;
    int32_t headerHeight = 0;
    if ( !header.empty() ) {
        headerBox = std::make_unique<TextBox>( header, LegacyFont::YELLOW_NORMAL, textWidth );
        headerHeight = headerBox->h();
    }
    std::unique_ptr<TextBox> bodyBox;
    int32_t bodyHeight = 0;
    if ( !message.empty() ) {
        bodyBox = std::make_unique<TextBox>( message, font, textWidth );
        bodyHeight = bodyBox->h();
    }

    // With a header 20 high and a body 50 high this gives 20 + 20 + 50 = 90: the header starts at
    // 10 and the body at 40. Without a header it is 60, with the body at 10.
    const int32_t contentHeight = header.empty() ? headerGap + bodyHeight : headerHeight + 2 * headerGap + bodyHeight;
    const int32_t bodyOffset = header.empty() ? 0 : headerHeight + headerGap;

    norvane::Display & display = norvane::Display::instance();
    // Stays ZERO when input ends before a choice is made.
    int result = ZERO;
    {
        const FrameBox frame( contentHeight, hasButtons );
        const norvane::Rect & area = frame.area;

        if ( headerBox ) {
            headerBox->Blit( area.x, area.y + headerGap, display );
        }
        if ( bodyBox ) {
            bodyBox->Blit( area.x, area.y + bodyOffset + headerGap, display );
        }

        // Made after the frame, the group is destroyed before the frame puts the screen back.
        norvane::ButtonGroup group( area, buttons );
        group.draw( display );
        display.render();

        LocalEvent & le = LocalEvent::Get();
        if ( hasButtons ) {
            while ( le.HandleEvents( true, false ) ) {
                result = group.processEvents();
                if ( result != ZERO ) {
                    break;
                }
            }
        }
        else {
            // HandleEvents comes first so that the button state is fresh when tested; if the right
            // button is not held, the box closes after one pass.
            while ( le.HandleEvents( true, false ) && le.MousePressRight() ) {
                group.processEvents();
            }
        }
    }

    return result;
}
