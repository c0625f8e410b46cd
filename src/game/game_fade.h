// The fade of one map object: a picked-up resource, a beaten monster, a summoned boat. The
// caller prepares the task while the object still stands on its tile (so that its sprites
// are captured), takes the object off the tile itself (a boat stays), then performs the fade,
// a short modal loop over the adventure map. The map drawing reads the one global task on
// every redraw and draws the captured sprites with the task's alpha.
//
// Main thread only; one fade at a time, a new preparation overwrites the old task.
#pragma once

#include <cstdint>

#include "mp2.h"

namespace Game::ObjectFadeAnimation {
    struct FadeTask
    {
        FadeTask() = default;
        FadeTask( MP2::MapObjectType object_, uint32_t objectIndex_, uint32_t animationIndex_, int32_t fromIndex_, int32_t toIndex_,
                  uint8_t alpha_, bool fadeOut_, bool fadeIn_, uint8_t objectTileset_ );

        // OBJ_NONE marks an empty task.
        MP2::MapObjectType object{ MP2::OBJ_NONE };
        // For a monster its sprite on the monster map sheet.
        uint32_t objectIndex{ 0 };
        // 0 when the object has no animation sprite.
        uint32_t animationIndex{ 0 };
        int32_t fromIndex{ 0 };
        // -1 when nothing fades in.
        int32_t toIndex{ 0 };
        // 255 opaque, 0 invisible.
        uint8_t alpha{ 0 };
        bool fadeOut{ false };
        bool fadeIn{ false };
        // 0 for monsters and boats.
        uint8_t objectTileset{ 0 };
    };

    // Fills the task from the tile at fromIndex; OBJ_NONE empties it.
    void PrepareFadeTask( MP2::MapObjectType object, int32_t fromIndex, int32_t toIndex, bool fadeOut, bool fadeIn );

    // Runs the fade to its end over the adventure map, 40 ms or more per step, and empties the task. Input is read
    // and discarded meanwhile.
    void PerformFadeTask();

    const FadeTask & GetFadeTask();
} // namespace Game::ObjectFadeAnimation
