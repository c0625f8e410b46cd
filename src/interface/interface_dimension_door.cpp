// The target picker of the dimension door spell: the player points at a tile within the
// spell's reach on the live map while the rest of the map is darkened and the radar is
// covered by the spell's picture with an exit button on it.

#include <cstdint>

#include "agg_image.h"
#include "cursor.h"
#include "dialog_game.h"
#include "direction.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "ui_button.h"
#include "world.h"

namespace {
    constexpr int32_t doorTileSize = 32;

    // The darkening of the map outside the spell's reach: the palette, and the steps and time of the fade in.
    constexpr uint8_t doorShadePalette = 5;
    constexpr int32_t doorShadeSteps = 9;
    constexpr int32_t doorShadeFadeMs = 300;

    // The exit button stands this far right of the radar's left edge and this far above its bottom edge.
    constexpr int32_t doorExitRight = 32;
    constexpr int32_t doorExitAbove = 37;
    enum : uint32_t
    {
        DOOR_EXIT_RELEASED = 4,
        DOOR_EXIT_PRESSED = 5
    };

    enum : int
    {
        DOOR_CURSOR_POINTER = 0x1000,
        DOOR_CURSOR_REFUSED = 0x2000,
        DOOR_CURSOR_LAND = 0x4000,
        DOOR_CURSOR_WATER = 0x4010
    };

    // The spell's picture over the radar and the exit button on it.
    class DimensionDoorPanel
    {
    public:
        DimensionDoorPanel( const norvane::Rect & radar, const bool evil )
            : _radar( radar )
            , _picture( evil ? ICN::EVIWDDOR : ICN::VIEWDDOR )
            , _exit( radar.x + doorExitRight, radar.y + radar.height - doorExitAbove, evil ? ICN::LGNDXTRE : ICN::LGNDXTRA, DOOR_EXIT_RELEASED,
                     DOOR_EXIT_PRESSED )
        {}

        void draw( norvane::Image & output ) const
        {
            norvane::Blit( norvane::AGG::GetICN( _picture, 0 ), output, _radar.x, _radar.y );
            _exit.draw( output );
        }

        norvane::Button & exit() { return _exit; }

    private:
        const norvane::Rect _radar;
        const int _picture;
        norvane::Button _exit;
    };

    // A tile the door may open onto: within reach, free of anything a hero would visit, standable, and of the hero's
    // element (water only from a boat, land only from land).
    bool isDimensionDoorTarget( const Maps::Tiles & tile, const bool water )
    {
        return !MP2::isActionObject( tile.GetObject( true ) ) && ( tile.GetPassable() & Direction::CENTER ) != 0 && tile.isWater() == water;
    }
} // namespace

int32_t Interface::Basic::GetDimensionDoorDestination( const int32_t from, const int32_t distance, const bool water )
{
    if ( _dimensionDoorAnswerer ) {
        return _dimensionDoorAnswerer( from, distance, water );
    }
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();
    const Settings & conf = Settings::Get();
    const bool hidden = conf.ExtGameHideInterface();

    const norvane::Rect & radarArea = _radar.GetArea();
    norvane::ImageRestorer radarBack( display, radarArea.x, radarArea.y, radarArea.width, radarArea.height );
    DimensionDoorPanel panel( radarArea, conf.ExtGameEvilInterface() );
    panel.draw( display );

    // A reach that covers the whole map area leaves nothing to darken.
    const int32_t reach = doorTileSize * distance;
    const norvane::Rect & mapArea = _gameArea.GetROI();
    const bool isFading = mapArea.width > reach || mapArea.height > reach;

    const norvane::Point heroPosition = _gameArea.GetRelativeTilePosition( Maps::GetPoint( from ) );
    const int32_t half = ( distance / 2 ) * doorTileSize;
    const norvane::Rect spellArea( heroPosition.x - half, heroPosition.y - half, reach + doorTileSize, reach + doorTileSize );

    if ( isFading ) {
        norvane::InvertedFadeWithPalette( display, mapArea, spellArea, doorShadePalette, doorShadeFadeMs, doorShadeSteps );
    }

    const CursorRestorer cursorRestorer( true, DOOR_CURSOR_POINTER );
    Cursor & cursor = Cursor::Get();
    norvane::Button & exitButton = panel.exit();
    display.render();

    int32_t result = -1;
    while ( le.HandleEvents( true, false ) ) {
        // The keys close the picker wherever the mouse is.
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }

        if ( le.MouseCursor( radarArea ) ) {
            cursor.SetThemes( DOOR_CURSOR_POINTER );
            if ( le.MousePressLeft( exitButton.area() ) ) {
                exitButton.drawOnPress( display );
            }
            else {
                exitButton.drawOnRelease( display );
            }
            if ( le.MouseClickLeft( exitButton.area() ) ) {
                break;
            }
        }
        else if ( le.MouseCursor( mapArea ) ) {
            const int32_t tileIndex = _gameArea.GetValidTileIdFromPoint( le.GetMouseCursor() );
            const bool isValid = tileIndex >= 0 && spellArea.contains( le.GetMouseCursor() )
                                 && isDimensionDoorTarget( world.GetTiles( tileIndex ), water );
            cursor.SetThemes( isValid ? ( water ? DOOR_CURSOR_WATER : DOOR_CURSOR_LAND ) : DOOR_CURSOR_REFUSED );

            if ( tileIndex >= 0 ) {
                if ( le.MousePressRight() ) {
                    Dialog::QuickInfo( world.GetTiles( tileIndex ) );
                }
                // A click on a tile the door cannot open onto is taken and ignored.
                else if ( le.MouseClickLeft() && isValid ) {
                    result = tileIndex;
                    break;
                }
            }
        }
        else {
            cursor.SetThemes( DOOR_CURSOR_POINTER );
        }

        if ( Game::validateAnimationDelay( Game::DELAY_MAP_ANIMATION ) ) {
            ++Game::MapsAnimationFrame();
            _gameArea.Redraw( display, LAYER_ALL );
            if ( isFading ) {
                norvane::InvertedShadow( display, mapArea, spellArea, doorShadePalette, doorShadeSteps );
            }
            // The full-screen map lies under the radar's place as well.
            if ( hidden ) {
                panel.draw( display );
            }
            display.render();
        }
    }

    if ( isFading ) {
        _gameArea.Redraw( display, LAYER_ALL );
        display.render();
    }
    radarBack.restore();
    display.render();
    return result;
}
