// The game-over state of the running game: which kingdoms have left the game and whether
// the game has a result. The day loop and the human turn ask LocalCheckGameOver after
// every turn and every hero action; any mode but 0 ends the game with that screen.
//
// The full victory and loss screens come with the game-flow screens; until then the
// check answers 0 (the game goes on) unless a check is installed, as tests do to end a
// scripted game. Main thread only.
#pragma once

#include <functional>

#include "game_mode.h"

namespace GameOver {
    class Result
    {
    public:
        Result( const Result & ) = delete;
        Result & operator=( const Result & ) = delete;

        static Result & Get();

        // Every colour back in the game, no result.
        void Reset();

        // 0 while the game goes on, else the next game mode: 2 main menu after a loss, 5 high scores after a win,
        // 24 the campaign completion after a campaign win.
        norvane::GameMode LocalCheckGameOver();

        // Replaces the check (an empty function puts the default back).
        using Check = std::function<norvane::GameMode()>;
        void SetCheck( Check check ) { _check = std::move( check ); }

    private:
        Result() = default;

        Check _check;
    };
} // namespace GameOver
