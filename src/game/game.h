// Small pieces of game state that many parts of the program share: the music track
// now playing, the animation counter of the adventure map, the difficulty in force
// and the format version of the saved game being read. They live until the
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

    // The format version the program writes, and the one assumed whenever no saved game is being read.
    constexpr uint16_t SAVE_FORMAT_VERSION = 9803;

    // The format version of the saved game being read: the loader sets it to the file's version before it reads
    // the body and back to SAVE_FORMAT_VERSION after a successful load. Readers choose a record layout by it.
    uint16_t GetLoadVersion();
    void SetLoadVersion( uint16_t version );

    // The difficulty in force, 0 (Easy) to 4 (Impossible): a campaign plays at the difficulty of its current map,
    // any other game at the one the player chose.
    int getDifficulty();
} // namespace Game
