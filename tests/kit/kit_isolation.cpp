#include "kit_isolation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "agg_sound.h"
#include "bin_info.h"
#include "campaign_savedata.h"
#include "end_signals.h"
#include "game.h"
#include "game_over.h"
#include "image.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_agg.h"
#include "kit_files.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "pal.h"
#include "players.h"
#include "qxd.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "translations.h"
#include "world.h"

namespace {
    struct StartState
    {
        std::vector<uint8_t> gamePalette;
        // Each kingdom keeps its puzzle (shuffled once at start-up) and its treasury across maps.
        std::array<Kingdom, Kingdoms::SLOTS> kingdoms;
        uint32_t uniqueId{ 0 };
        // The current map: no map at start-up, and no players.
        Maps::FileInfo mapInfo;
        int playerColours{ 0 };
        // Where the floating panels of the adventure screen were last left.
        std::array<norvane::Point, 4> panelPositions;
        // The settings' part of a game (what a saved game carries: the map, the difficulty, the game type, the rule
        // options, the players, the language of the loaded file), which every game started or loaded replaces.
        std::vector<uint8_t> settingsGame;
        // The end-of-game state (the colours in play, the result), which every game started or loaded replaces.
        std::vector<uint8_t> gameOver;
        // No campaign progress.
        std::vector<uint8_t> campaign;
        // Holds the empty file that the archives are pointed at to close them.
        kit::TempDir scratch;
    };

    std::unique_ptr<StartState> & startState()
    {
        static std::unique_ptr<StartState> state;
        return state;
    }

    void noteStartStateOnce()
    {
        std::unique_ptr<StartState> & state = startState();
        if ( state ) {
            return;
        }
        state = std::make_unique<StartState>();
        state->gamePalette.assign( norvane::getGamePalette(), norvane::getGamePalette() + 768 );
        size_t slot = 0;
        for ( const Kingdom & kingdom : world.GetKingdoms() ) {
            state->kingdoms[slot++] = kingdom;
        }
        state->uniqueId = GameStatic::uniq;
        state->mapInfo = Settings::Get().CurrentFileInfo();
        state->playerColours = Settings::Get().GetPlayers().GetColors();
        const Settings & settings = Settings::Get();
        state->panelPositions = { settings.PosRadar(), settings.PosIcons(), settings.PosButtons(), settings.PosStatus() };
        StreamBuf settingsGame;
        settingsGame << settings;
        state->settingsGame.assign( settingsGame.data(), settingsGame.data() + settingsGame.size() );
        StreamBuf gameOver;
        gameOver << GameOver::Result::Get();
        state->gameOver.assign( gameOver.data(), gameOver.data() + gameOver.size() );
        StreamBuf campaign;
        campaign << Campaign::CampaignSaveData::Get();
        state->campaign.assign( campaign.data(), campaign.data() + campaign.size() );
    }

    void restoreSound()
    {
        // First, so that no worker reads what is released next.
        AGG::g_asyncSoundManager.stopWorker();
        AGG::SetAudioRequestListener( {} );

        const std::lock_guard<std::mutex> lock( AGG::g_asyncSoundManager.resourceMutex() );
        AGG::wav_cache.clear();
        AGG::mid_cache.clear();
        AGG::loop_sounds.clear();
    }

    void restoreWorld( const StartState & state )
    {
        world.Reset();
        // A reset keeps the teleport groups for the next map; none are found on no map.
        world.ComputeTeleportGroups();
        size_t slot = 0;
        for ( Kingdom & kingdom : world.GetKingdoms() ) {
            kingdom = state.kingdoms[slot++];
        }
        GameStatic::uniq = state.uniqueId;

        // No saved game read or written: the records below are read in the program's own format.
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        Game::SetLastSavename( {} );
        Settings & settings = Settings::Get();
        // A loaded game's player's own rule sets, kept aside, go back first; the record then sets them as at start-up.
        settings.SetGameType( Settings::TYPE_MENU );
        StreamBuf settingsGame( state.settingsGame );
        settingsGame >> settings;
        settings.SetCurrentFileInfo( state.mapInfo );
        settings.GetPlayers().Init( state.playerColours );
        settings.SetPosRadar( state.panelPositions[0] );
        settings.SetPosIcons( state.panelPositions[1] );
        settings.SetPosButtons( state.panelPositions[2] );
        settings.SetPosStatus( state.panelPositions[3] );

        StreamBuf gameOver( state.gameOver );
        gameOver >> GameOver::Result::Get();
        GameOver::Result::Get().SetCheck( {} );
        StreamBuf campaign( state.campaign );
        campaign >> Campaign::CampaignSaveData::Get();
    }

    void restoreScreen( const StartState & state )
    {
        norvane::setGamePalette( state.gamePalette );
        norvane::forgetNearestColourCache();

        norvane::Display & display = norvane::Display::instance();
        display.subscribe( nullptr, nullptr );
        display.linkRenderSurface( nullptr );
        display.changePalette( nullptr, true );
        display.release();
    }
} // namespace

namespace kit {
    void restoreProgramState()
    {
        noteStartStateOnce();
        const StartState & state = *startState();

        restoreSound();
        // Its panels point at heroes and towns of the world that goes next.
        Interface::Basic::Release();
        restoreWorld( state );
        restoreScreen( state );

        LocalEvent::Get().forgetInput();
        norvane::forgetEndSignal();

        closeArchives( state.scratch.path() );
        norvane::AGG::emptyStore();
        Bin_Info::forgetRecords();
        norvane::qxd::forgetContainer();
        Translation::forgetCatalogues();
    }

    void noteProgramStartState()
    {
        noteStartStateOnce();
    }
} // namespace kit
