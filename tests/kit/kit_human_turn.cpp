/*
 * Prepares, lays out and clears the shared state that adventure-screen tests play on. The display,
 * settings, players, world and screen are global objects, so a change made here lasts until
 * something else alters it. A test starts the turn first, builds a world and lays out the screen
 * as it needs, and ends the turn last.
 */
#include "kit_human_turn.h"

#include <utility>

#include "color.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "game_over.h"
#include "interface_basic.h"
#include "kit_adventure_script.h"
#include "kit_world.h"
#include "localevent.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

void kit::startHumanTurn( Game::DelayClock clock )
{
    norvane::Display::instance().resize( 640, 480 );
    Game::HotKeysDefaults();
    LocalEvent::GetClean();
    Game::setDelayClock( std::move( clock ) );
    Game::AnimateDelaysInitialize();

    Settings & settings = Settings::Get();
    settings.SetEvilInterface( false );
    settings.SetHideInterface( false );
    setBlueHumanAgainstRedComputer();
    // On the kit's small worlds one kingdom often stands alone and would win at once: the turn's tests see a game
    // that goes on unless they install a check of their own.
    GameOver::Result::Get().SetCheck( [] { return norvane::GAME_NONE; } );
}

void kit::buildExploredWorld( const int32_t side )
{
    WorldBuilder( side, side ).buildWithPassability();
    for ( int32_t i = 0; i < world.getSize(); ++i ) {
        // Fog is kept per colour, so clearing it for all of them lets whichever player is on turn
        // see the tile.
        world.GetTiles( i ).ClearFog( Color::ALL );
    }
}

void kit::layOutAdventureScreen()
{
    const norvane::Display & display = norvane::Display::instance();
    Interface::Basic & screen = Interface::Basic::Get();
    screen.Reset();
    screen.SetHideInterface( false );
    const int32_t x = display.width() - 160;
    screen.GetRadar().SetPos( x, 16 );
    // Each panel is placed from the area of the one above, so the order of these calls matters. At
    // a display width of 640 the column starts at x = 480.
    screen.GetIconsPanel().SetPos( x, screen.GetRadar().GetArea().y + screen.GetRadar().GetArea().height + 16 );
    screen.GetButtonsArea().SetPos( x, screen.GetIconsPanel().GetArea().y + screen.GetIconsPanel().GetArea().height + 16 );
    screen.GetStatusWindow().SetPos( x, screen.GetButtonsArea().GetArea().y + screen.GetButtonsArea().GetArea().height );
    screen.getGameArea().generate( { display.width(), display.height() }, false );
}

void kit::endHumanTurn()
{
    Interface::Basic & screen = Interface::Basic::Get();
    Players::Get( Color::BLUE )->GetFocus().Reset();
    screen.GetIconsPanel().ResetIcons( Interface::ICON_ANY );
    world.Reset();
    screen.clearRequests();
    // Empty values replace the test's clock and game-over check, so neither is called after the
    // test that supplied it.
    Game::setDelayClock( {} );
    GameOver::Result::Get().SetCheck( {} );
    Cursor::Get().SetThemes( 0x1000 );
    screen.getGameArea().SetAreaPosition( 0, 0, 0, 0 );
}
