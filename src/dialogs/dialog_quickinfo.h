// The small boxes that describe what lies under the mouse on the adventure map while
// the right button is held: a map tile, a town, a hero or a town's captain. Each tells
// only what the current player is entitled to see.
//
// The tile box's text is computed without drawing (QuickInfoTileText), so that it can
// be checked and measured for every tile of a map on its own.
//
// Main thread only. The boxes read the world and change nothing in it.
#pragma once

#include <cstdint>
#include <string>

#include "math_base.h"

class Castle;
class HeroBase;
class Heroes;

namespace Maps {
    class Tiles;
}

namespace Dialog {
    // Who looks at the map: the player's colour and the hero the player has selected (may be null).
    struct QuickInfoViewer
    {
        int color{ 0 };
        const Heroes * hero{ nullptr };
    };

    // The current player and the focused hero.
    QuickInfoViewer CurrentQuickInfoViewer();

    // The tile that the box describes: the entrance tile when the tile is a side part of a larger object that has
    // one, else the tile itself.
    const Maps::Tiles & QuickInfoDescribedTile( const Maps::Tiles & tile );

    // How exactly hidden amounts on the tile are told, 0 (a size word) to 3 (the exact number).
    int QuickInfoScoutingLevel( const Maps::Tiles & tile, const QuickInfoViewer & viewer );

    // The text of the tile box at a scouting level. `mainTile` is true when the tile is the entrance tile that a
    // side part of a larger object led to; then a standing hero does not hide the object under him.
    std::string QuickInfoTileText( const Maps::Tiles & tile, const QuickInfoViewer & viewer, int scoutingLevel, bool mainTile = false );

    // The top-left corner of a box of `boxSize` put over the 32-pixel map tile under the mouse, kept at least 16
    // pixels from the screen's top and left and within the map view (plus its 16-pixel border) at the other sides.
    norvane::Point QuickInfoPlacement( const norvane::Point & mouse, const norvane::Size & boxSize, const norvane::Size & viewSize );

    // Level at which a town's defenders are shown to the current player: 3 for a friend's town or one seen through a
    // Crystal Ball, else the number of the player's towns with a thieves' guild, at most 3.
    int QuickInfoTownLevel( const Castle & castle );

    // Whether the current player sees everything about the hero: Identify Hero is in force, the hero is a friend's,
    // or he stands where a Crystal Ball shows him.
    bool QuickInfoHeroFullyKnown( const HeroBase & hero );

    namespace Windows {
        // The boxes; each stays until the right mouse button is let go.
        void QuickInfo( const Maps::Tiles & tile );
        // A position with both coordinates at least 1 puts the box's top-right corner there; otherwise the box is
        // placed by the mouse. `activeArea` is a part of the screen the radar redraw must leave as it is.
        void QuickInfo( const Castle & castle, const norvane::Rect & activeArea, const norvane::Point & position );
        void QuickInfo( const HeroBase & hero, const norvane::Rect & activeArea, const norvane::Point & position );
    } // namespace Windows
} // namespace Dialog
