#include "game_mainmenu_ui.h"

#include <cstdint>

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "screen.h"

namespace {
    // The released frames of the menu's buttons; each button's lit and pressed frames follow its released one.
    constexpr uint32_t mainMenuButtonFrames[] = { 1, 5, 9, 13, 17 };
} // namespace

void norvane::drawMainMenuScreen()
{
    Display & display = Display::instance();

    // The sprite store delivers the background at the display's size.
    const Sprite & background = AGG::GetICN( ICN::HEROES, 0 );
    Copy( background, 0, 0, display, 0, 0, background.width(), background.height() );

    for ( const uint32_t frame : mainMenuButtonFrames ) {
        const Sprite & button = AGG::GetICN( ICN::BTNSHNGL, frame );
        Blit( button, display, button.x(), button.y() );
    }
}
