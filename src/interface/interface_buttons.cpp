/*
 * Draws the two strips of adventure screen controls, tests the mouse against them and turns a
 * click into a call on the owning Interface::Basic. Tables indexed by button or icon number hold
 * the commands, help texts and sprite frames, so their order has to match the enums in the header.
 * SetPos lays out the rectangles that drawing and hit tests rely on, so it has to run before
 * either is of use. On later polls QueueEventProcessing reads the shared LocalEvent state and
 * hands back a game mode, where GAME_NONE lets the turn go on. Which buttons are enabled is worked
 * out afresh from the focused hero and the current kingdom whenever the buttons are drawn.
 */
#include "interface_buttons.h"

#include <cstddef>

#include "agg_image.h"
#include "dialog_message.h"
#include "heroes.h"
#include "icn.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "localevent.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The buttons stand 36 pixels apart on both sheets; the control panel's icons are as wide.
    constexpr int32_t iconSide = 36;
    // Eight buttons make two rows of four, which gives the 144 by 72 window of the constructor: 4
    // * 36 wide and 2 * 36 high.
    constexpr int32_t buttonsPerRow = 4;

    int buttonsSheet()
    {
        // The theme is read at the moment of the call, so after a change of theme the buttons need
        // SetPos again and the control panel needs ResetTheme.
        return Settings::Get().ExtGameEvilInterface() ? ICN::ADVEBTNS : ICN::ADVBTNS;
    }

    // Next hero and cast spell follow the mouse and take clicks only while enabled; the others are never disabled.
    bool followsMouse( const int index, const norvane::Button & button )
    {
        return button.isEnabled() ||
               ( index != Interface::ButtonsArea::BUTTON_NEXT_HERO && index != Interface::ButtonsArea::BUTTON_CAST_SPELL );
    }

    struct ButtonCommand
    {
        // Disabled buttons of this kind ignore clicks.
        bool needsEnabled;
        // A plain function pointer, so the lambdas below capture nothing and get the screen as an
        // argument. The mode returned here becomes the result of QueueEventProcessing.
        norvane::GameMode ( *run )( Interface::Basic & screen );
    };

    // In button order: a click runs the command of the first button it completes on.
    const ButtonCommand buttonCommands[Interface::ButtonsArea::BUTTON_COUNT] = {
        { true,
          []( Interface::Basic & screen ) -> norvane::GameMode {
              screen.EventNextHero();
              return norvane::GAME_NONE;
          } },
        { false,
          []( Interface::Basic & screen ) -> norvane::GameMode {
              // No enabled state is needed here because EventContinueMovement tests the route
              // itself: a click without a walkable route does nothing.
              screen.EventContinueMovement();
              return norvane::GAME_NONE;
          } },
        { false,
          []( Interface::Basic & screen ) -> norvane::GameMode {
              screen.EventKingdomInfo();
              return norvane::GAME_NONE;
          } },
        { true,
          []( Interface::Basic & screen ) -> norvane::GameMode {
              screen.EventCastSpell();
              return norvane::GAME_NONE;
          } },
        { false, []( Interface::Basic & screen ) { return screen.EventEndTurn(); } },
        { false, []( Interface::Basic & screen ) { return screen.EventAdventureDialog(); } },
        { false, []( Interface::Basic & screen ) { return screen.EventFileDialog(); } },
        { false,
          []( Interface::Basic & screen ) -> norvane::GameMode {
              // The system options apply their changes themselves; the turn goes on whatever they answer.
              screen.EventSystemDialog();
              return norvane::GAME_NONE;
          } },
    };

    // The texts are kept untranslated and go through gettext when the help opens, so rewording one
    // here also changes the key its translation is looked up by.
    struct ButtonHelp
    {
        const char * title;
        const char * text;
    };

    const ButtonHelp buttonHelps[Interface::ButtonsArea::BUTTON_COUNT] = {
        { "Next Hero", "Select the next Hero." },
        { "Continue Movement", "Continue the Hero's movement along the current path." },
        { "Kingdom Summary", "View a Summary of your Kingdom." },
        { "Cast Spell", "Cast an adventure spell." },
        { "End Turn", "End your turn and left the computer take its turn." },
        { "Adventure Options", "Bring up the adventure options menu." },
        { "File Options", "Bring up the file options menu, allowing you to load, save, start a new game or quit." },
        { "System Options", "Bring up the system options menu, allowing you to customize your game." },
    };

    // The control panel's icons are the buttons' released pictures of kingdom summary, next hero, file options,
    // adventure options and end turn.
    constexpr uint32_t controlPanelFrames[Interface::ControlPanel::ICON_COUNT] = { 4, 0, 12, 10, 8 };

    // Indexed by icon number and one entry short of ICON_COUNT: end turn is left out because its
    // command returns a game mode, while these return nothing.
    void ( Interface::Basic::*const controlPanelCommands[Interface::ControlPanel::ICON_END_TURN] )() = {
        &Interface::Basic::EventSwitchShowRadar,
        &Interface::Basic::EventSwitchShowIcons,
        &Interface::Basic::EventSwitchShowButtons,
        &Interface::Basic::EventSwitchShowStatus,
    };
} // namespace

Interface::ButtonsArea::ButtonsArea( Basic & owner ) : BorderWindow( { 0, 0, 144, 72 } ), _interface( owner ) {}

void Interface::ButtonsArea::SetPos( const int32_t x, const int32_t y )
{
    // The layout below starts from _area, so the window has to be placed first.
    SetPosition( x, y );

    const int sheet = buttonsSheet();
    for ( size_t i = 0; i < _buttons.size(); ++i ) {
        // The sheet holds a released and a pressed picture side by side for each button: button 3
        // takes frames 6 and 7.
        const auto released = static_cast<uint32_t>( 2 * i );
        _buttons[i].setICNInfo( sheet, released, released + 1 );
    }
    SetButtonStatus();

    int32_t nextX = _area.x;
    int32_t rowY = _area.y;
    for ( size_t i = 0; i < _buttons.size(); ++i ) {
        // Button 4 opens the second row: back to the left edge, and down by the height of the
        // first button.
        if ( i == buttonsPerRow ) {
            const norvane::Rect first = _buttons[0].area();
            nextX = _area.x;
            rowY = first.y + first.height;
        }
        _buttons[i].setPosition( nextX, rowY );
        // The rectangle is read back from the button, so hit tests and the next button's place
        // follow the real picture size. With pictures 36 wide, button 2 starts at _area.x + 72.
        _rects[i] = _buttons[i].area();
        nextX = _rects[i].x + _rects[i].width;
    }
}

void Interface::ButtonsArea::SavePosition()
{
    const norvane::Rect rect = GetRect();
    Settings::Get().SetPosButtons( { rect.x, rect.y } );
}

void Interface::ButtonsArea::SetButtonStatus()
{
    const Heroes * hero = Interface::GetFocusHeroes();

    // The same condition as eventsMayWalkStoredRoute, which guards EventContinueMovement. Keep the
    // two alike, or the button's look and its effect drift apart.
    const bool mayContinue = hero != nullptr && hero->GetPath().isValid() && hero->MayStillMove( false, true );
    const bool mayCast = hero != nullptr && hero->HaveSpellBook() && hero->MayCastAdventureSpells();
    // Asks about the whole kingdom, not the focus, so next hero can be enabled while a town has
    // the focus and the two buttons above are disabled.
    const bool anyMayMove = world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() ).HeroesMayStillMove();

    const auto setEnabled = []( norvane::Button & button, const bool enabled ) { enabled ? button.enable() : button.disable(); };
    setEnabled( _buttons[BUTTON_CONTINUE_MOVEMENT], mayContinue );
    setEnabled( _buttons[BUTTON_CAST_SPELL], mayCast );
    setEnabled( _buttons[BUTTON_NEXT_HERO], anyMayMove );
}

void Interface::ButtonsArea::Redraw()
{
    const Settings & conf = Settings::Get();
    // With the interface hidden the panel floats in a border of its own, which is drawn here
    // before the buttons and only while the panel is switched on.
    if ( conf.ExtGameHideInterface() ) {
        if ( !conf.ShowButtons() ) {
            return;
        }
        BorderWindow::Redraw();
    }

    SetButtonStatus();

    norvane::Display & display = norvane::Display::instance();
    for ( const norvane::Button & button : _buttons ) {
        button.draw( display );
    }
}

void Interface::ButtonsArea::SetRedraw() const
{
    _interface.SetRedraw( REDRAW_BUTTONS );
}

void Interface::ButtonsArea::ResetButtons()
{
    norvane::Display & display = norvane::Display::instance();
    for ( size_t i = 0; i < _buttons.size(); ++i ) {
        norvane::Button & button = _buttons[i];
        // A disabled next hero or cast spell button is left as it was drawn.
        if ( followsMouse( static_cast<int>( i ), button ) ) {
            button.release();
            button.draw( display );
        }
    }
    display.render( _area );

    // Otherwise a button still held down would count as pressed at the next poll and be drawn
    // pressed again.
    LocalEvent::Get().ResetPressLeft();
}

// Works in a fixed order: pressed and released looks first, then dragging of the frame, then at
// most one command, and last the help on a right press.
norvane::GameMode Interface::ButtonsArea::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();
    norvane::Display & display = norvane::Display::instance();

    for ( size_t i = 0; i < _buttons.size(); ++i ) {
        norvane::Button & button = _buttons[i];
        if ( followsMouse( static_cast<int>( i ), button ) ) {
            le.MousePressLeft( _rects[i] ) ? button.drawOnPress( display ) : button.drawOnRelease( display );
        }
    }

    norvane::GameMode result = norvane::GAME_NONE;

    // A drag ends with the release over wherever the frame was dropped: that is no click.
    const bool dragged = Settings::Get().ShowButtons() && BorderWindow::QueueEventProcessing();
    if ( !dragged ) {
        for ( size_t i = 0; i < _buttons.size(); ++i ) {
            const ButtonCommand & command = buttonCommands[i];
            // Tested on the state left by the last SetButtonStatus, before the click is asked for.
            if ( command.needsEnabled && _buttons[i].isDisabled() ) {
                continue;
            }
            if ( le.MouseClickLeft( _rects[i] ) ) {
                result = command.run( _interface );
                break;
            }
        }
    }

    for ( size_t i = 0; i < _buttons.size(); ++i ) {
        // No enabled test here: a disabled button explains itself too.
        if ( le.MousePressRight( _rects[i] ) ) {
            Dialog::Message( Translation::gettext( buttonHelps[i].title ), Translation::gettext( buttonHelps[i].text ),
                             LegacyFont::NORMAL );
            break;
        }
    }

    return result;
}

// Five icons of 36 pixels make the 180 pixel width. The rectangles sit at the origin until SetPos
// spreads them out.
Interface::ControlPanel::ControlPanel( Basic & owner ) : _area( 0, 0, 180, 36 ), _interface( owner )
{
    _rects.fill( { 0, 0, iconSide, iconSide } );
    ResetTheme();
}

void Interface::ControlPanel::ResetTheme()
{
    const int sheet = buttonsSheet();
    for ( size_t i = 0; i < _icons.size(); ++i ) {
        // The frames are twice the button number, the released half of each pair: file options is
        // button 6, hence frame 12.
        _icons[i] = norvane::AGG::GetICN( sheet, controlPanelFrames[i] );
    }
}

void Interface::ControlPanel::SetPos( const int32_t x, const int32_t y )
{
    _area.x = x;
    _area.y = y;
    for ( size_t i = 0; i < _rects.size(); ++i ) {
        // The icons stand edge to edge: icon 3 starts at x + 108.
        _rects[i].x = x + static_cast<int32_t>( i ) * iconSide;
        _rects[i].y = y;
    }
}

void Interface::ControlPanel::Redraw() const
{
    norvane::Display & display = norvane::Display::instance();
    for ( size_t i = 0; i < _icons.size(); ++i ) {
        // An icon with an empty picture is not drawn, but its rectangle still takes clicks.
        if ( !_icons[i].empty() ) {
            norvane::AlphaBlit( _icons[i], display, _rects[i].x, _rects[i].y, 128 );
        }
    }
}

norvane::GameMode Interface::ControlPanel::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();
    // The four switches leave the turn running, so the first one clicked ends the poll with
    // GAME_NONE. End turn follows separately to pass its mode on.
    for ( size_t i = 0; i < ICON_END_TURN; ++i ) {
        if ( le.MouseClickLeft( _rects[i] ) ) {
            ( _interface.*controlPanelCommands[i] )();
            return norvane::GAME_NONE;
        }
    }
    if ( le.MouseClickLeft( _rects[ICON_END_TURN] ) ) {
        return _interface.EventEndTurn();
    }
    return norvane::GAME_NONE;
}
