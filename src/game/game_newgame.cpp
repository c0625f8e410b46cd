#include "game_newgame.h"

#include "settings.h"
#include "turn_dialogs.h"
#include "world.h"

norvane::GameMode Game::NewHotSeat()
{
    Settings & conf = Settings::Get();
    if ( ( conf.GameType() & Settings::TYPE_BATTLEONLY ) != 0 ) {
        // Two sides, and a world only for its hero pool and the tiles the heroes stand on.
        conf.SetPreferablyCountPlayers( 2 );
        world.NewMaps( 10, 10 );
        return StartBattleOnly();
    }
    // The hot-seat scenario choice comes with the game flow; until then the scenario information screen is next.
    return norvane::GAME_SCENARIO_INFO;
}

norvane::GameMode Game::NewStandard()
{
    return norvane::GAME_SELECT_SCENARIO;
}

norvane::GameMode Game::NewBattleOnly()
{
    Settings::Get().SetGameType( Settings::TYPE_BATTLEONLY );
    return norvane::GAME_NEW_MULTI;
}
