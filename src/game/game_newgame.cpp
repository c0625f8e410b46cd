#include "game_newgame.h"

#include "maps_fileinfo.h"
#include "settings.h"
#include "turn_dialogs.h"
#include "world.h"

namespace {
    // A map chosen for a campaign must not be offered as the current map of the game set up next.
    void forgetCampaignMap()
    {
        Settings & conf = Settings::Get();
        if ( conf.isCampaignGameType() ) {
            conf.SetCurrentFileInfo( Maps::FileInfo() );
        }
    }
} // namespace

norvane::GameMode Game::NewStandard()
{
    forgetCampaignMap();

    Settings & conf = Settings::Get();
    conf.SetGameType( Settings::TYPE_STANDARD );
    conf.SetPreferablyCountPlayers( 0 );
    return norvane::GAME_SELECT_SCENARIO;
}

norvane::GameMode Game::NewBattleOnly()
{
    Settings::Get().SetGameType( Settings::TYPE_BATTLEONLY );
    return norvane::GAME_NEW_MULTI;
}

norvane::GameMode Game::NewHotSeat()
{
    forgetCampaignMap();

    Settings & conf = Settings::Get();
    if ( ( conf.GameType() & Settings::TYPE_BATTLEONLY ) != 0 ) {
        // Two sides, and a world only for its hero pool and the tiles the heroes stand on.
        conf.SetPreferablyCountPlayers( 2 );
        world.NewMaps( 10, 10 );
        return StartBattleOnly();
    }

    conf.SetGameType( Settings::TYPE_HOTSEAT );
    const int players = SelectCountPlayers();
    if ( players == 0 ) {
        return norvane::GAME_MAIN_MENU;
    }
    conf.SetPreferablyCountPlayers( players );
    return norvane::GAME_SELECT_SCENARIO;
}
