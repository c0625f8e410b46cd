// The game-over state of the running game: which kingdoms have left the game and whether
// the game has a result. The day loop and the human turn ask LocalCheckGameOver after
// every turn and every hero action; any mode but 0 ends the game with that screen.
//
// The full victory and loss screens come with the game-flow screens; until then the
// check answers 0 (the game goes on) unless a check is installed, as tests do to end a
// scripted game. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "game_mode.h"

class StreamBase;

namespace GameOver {
    class Result
    {
    public:
        Result( const Result & ) = delete;
        Result & operator=( const Result & ) = delete;

        static Result & Get();

        // Every colour of the map's players back in the game, no result, no play after a victory.
        void Reset();

        // The colours still in the game.
        int GetColors() const { return _colors; }
        // The last victory or loss found for the single human player; 0 none.
        uint32_t GetResult() const { return _result; }
        void ResetResult() { _result = 0; }

        // 0 while the game goes on, else the next game mode: 2 main menu after a loss, 5 high scores after a win,
        // 24 the campaign completion after a campaign win.
        norvane::GameMode LocalCheckGameOver();

        // Replaces the check (an empty function puts the default back).
        using Check = std::function<norvane::GameMode()>;
        void SetCheck( Check check ) { _check = std::move( check ); }

    private:
        friend StreamBase & operator<<( StreamBase & stream, const Result & result );
        friend StreamBase & operator>>( StreamBase & stream, Result & result );

        Result() = default;

        Check _check;
        int32_t _colors{ 0 };
        uint32_t _result{ 0 };
        bool _continueAfterVictory{ false };
    };

    // The form inside saved games: the colours still in the game, the result, whether the player plays on after
    // winning. The installed check is no part of it.
    StreamBase & operator<<( StreamBase & stream, const Result & result );
    StreamBase & operator>>( StreamBase & stream, Result & result );
} // namespace GameOver
