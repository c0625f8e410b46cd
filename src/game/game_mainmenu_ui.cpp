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
        drawSprite( display, ICN::BTNSHNGL, frame );
    }
}

void norvane::drawSprite( Display & display, const int icnId, const uint32_t frame )
{
    const Sprite & sprite = AGG::GetICN( icnId, frame );
    Blit( sprite, display, sprite.x(), sprite.y() );
}
