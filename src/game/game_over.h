// The game-over state of the running game: which kingdoms have left the game and whether
// the game has a result. The day loop and the human turn ask LocalCheckGameOver after
// every turn and every hero action; any mode but 0 ends the game with that screen.
//
// The check removes vanquished players, tests the map's victory and loss conditions for
// the human players, shows the victory or defeat message with its music and video, and
// may offer to play on after a victory. Tests may install a check of their own to end a
// scripted game. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game_mode.h"
#include "maps_fileinfo.h"

class StreamBase;

namespace GameOver {
    // The condition codes of maps, the world and the check: the map's own victories and losses, and the losses by
    // another kingdom's victory in 0xF0000.
    enum : uint32_t
    {
        COND_NONE = 0,
        WINS_ALL = Maps::FileInfo::GAME_OVER_WINS_ALL,
        WINS_TOWN = Maps::FileInfo::GAME_OVER_WINS_TOWN,
        WINS_HERO = Maps::FileInfo::GAME_OVER_WINS_HERO,
        WINS_ARTIFACT = Maps::FileInfo::GAME_OVER_WINS_ARTIFACT,
        WINS_SIDE = Maps::FileInfo::GAME_OVER_WINS_SIDE,
        WINS_GOLD = Maps::FileInfo::GAME_OVER_WINS_GOLD,
        WINS = 0x3F,
        LOSS_ALL = Maps::FileInfo::GAME_OVER_LOSS_ALL,
        LOSS_TOWN = Maps::FileInfo::GAME_OVER_LOSS_TOWN,
        LOSS_HERO = Maps::FileInfo::GAME_OVER_LOSS_HERO,
        LOSS_TIME = Maps::FileInfo::GAME_OVER_LOSS_TIME,
        LOSS_ENEMY_WINS_TOWN = 0x10000,
        LOSS_ENEMY_WINS_HERO = 0x20000,
        LOSS_ENEMY_WINS_ARTIFACT = 0x40000,
        LOSS_ENEMY_WINS_GOLD = 0x80000,
        LOSS_ENEMY_WINS = 0xF0000,
        LOSS = 0xF0F00
    };

    // The generic name of one condition code.
    const char * GetString( uint32_t code );

    // The current map's victory or loss set told with its town, hero, artifact, gold and date.
    std::string GetActualDescription( uint32_t conditions );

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

        // 0 while the game goes on, else the next game mode: 2 main menu after a loss (and after any end of a game of
        // several humans), 5 high scores after a win, 24 the campaign completion after a campaign win.
        norvane::GameMode LocalCheckGameOver();

        // Replaces the check (an empty function puts the default back).
        using Check = std::function<norvane::GameMode()>;
        void SetCheck( Check check ) { _check = std::move( check ); }

    private:
        norvane::GameMode checkGameOver();
        norvane::GameMode checkSeveralHumans( bool humanInPlay );
        norvane::GameMode checkSingleHuman( int humanColor );

        friend StreamBase & operator<<( StreamBase & stream, const Result & result );
        friend StreamBase & operator>>( StreamBase & stream, Result & result );

        Result() = default;

        Check _check;
        int32_t _colors{ 0 };
        uint32_t _result{ 0 };
        bool _continueAfterVictory{ false };
    };

    // The form inside saved games: the colours still in the game, the result, whether the player plays on after
    // winning. The installed check is no part of it. Colours beyond the six players refuse the record.
    StreamBase & operator<<( StreamBase & stream, const Result & result );
    StreamBase & operator>>( StreamBase & stream, Result & result );
} // namespace GameOver
