// How walking heroes reach the visits of the objects they step on or stand in front of:
// every visit goes through RunAction, which runs Heroes::Action unless a handler was set
// (tests set one to watch the visits without the object dispatcher).
#pragma once

#include <cstdint>
#include <functional>

class Heroes;

namespace HeroMovement {
    // (hero, map index, whether the index is the route's destination).
    using ActionHandler = std::function<void( Heroes & hero, int32_t index, bool isDestination )>;

    void SetActionHandler( ActionHandler handler );

    // The visit of the object at the index: the handler's when one is set, else the hero's own.
    void RunAction( Heroes & hero, int32_t index, bool isDestination );

    // The walk sound of a ground kind at a hero speed setting; M82::UNKNOWN for a ground
    // without one.
    int WalkSound( int ground, int heroSpeed );

    // The first frame of the walking row of a facing: five rows of nine frames, left-facing
    // directions sharing the rows of their right-facing mirrors; -1 for anything but one of
    // the eight directions.
    int SpriteRowStart( int direction );
} // namespace HeroMovement
