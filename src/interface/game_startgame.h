// The entry of a running scenario (game mode 20) and the music guard that its turns use.
#pragma once

#include "game_mode.h"

namespace Game {
    // Resets the opponent and the adventure screen and runs the day loop; returns the next game mode.
    norvane::GameMode StartGame();

    // Remembers the music playing and brings it back when the scope ends.
    class MusicRestorer
    {
    public:
        MusicRestorer();
        MusicRestorer( const MusicRestorer & ) = delete;
        MusicRestorer & operator=( const MusicRestorer & ) = delete;
        ~MusicRestorer();

    private:
        const int _music;
    };
} // namespace Game
