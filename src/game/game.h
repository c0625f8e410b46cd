// Small pieces of game state that many parts of the program share: the music track
// now playing and the animation counter of the adventure map. They live until the
// program exits.
//
// The current music is read and written by the main thread and by the background
// sound thread, so it is atomic; everything else belongs to the main thread.
#pragma once

#include <cstdint>

namespace Game {
    // The music id of the track last started; MUS::UNKNOWN until one starts.
    int CurrentMusic();
    void SetCurrentMusic( int mus );

    // The animation step of the adventure map. Loops that animate the map advance
    // it; drawing passes its value as the tick of ICN::AnimationFrame. It wraps at
    // 2^32.
    uint32_t & MapsAnimationFrame();
} // namespace Game
