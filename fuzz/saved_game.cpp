// Whole saved games through the loader: the first byte chooses the game type in force
// (standard, campaign, hot seat), the rest is the file. The seeds are the kit's saved
// games of every game type in the versions 9700, 9802 and 9803 (campaign files also
// saved at winning their scenario), and saved games the program wrote, which the fuzzer
// mutates. Loading must end without a crash or a hang, its message boxes answered by
// the kit; a refusal gives 0 and leaves the empty game it started from, an accepted file
// gives 20 or 25 with the loaded bit added, a world that keeps its invariants and a
// campaign progress that names only scenarios of the campaign tables; either way the
// format version in force afterwards is the current one.
#include <cstdlib>
#include <string>
#include <vector>

#include "campaign_data.h"
#include "campaign_savedata.h"
#include "fuzz_target.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_mode.h"
#include "kit_box_answers.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_saved_game.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // Larger files add nothing a smaller one cannot reach.
    constexpr size_t savedGameInputLimit = 1024 * 1024;

    constexpr int savedGameTypes[] = { Settings::TYPE_STANDARD, Settings::TYPE_CAMPAIGN, Settings::TYPE_HOTSEAT, Settings::TYPE_STANDARD };

    void checkSavedGame( const bool condition )
    {
        if ( !condition ) {
            std::abort();
        }
    }

    kit::VideoSession * savedGameVideo = nullptr;
    kit::SheetDataSet * savedGameSheets = nullptr;

    // The display and the dialog sheets for the loader's message boxes, made once.
    bool prepareSavedGameStage()
    {
        if ( savedGameVideo == nullptr ) {
            // Headless however the fuzzer is started.
            setenv( "SDL_VIDEODRIVER", "dummy", 1 );
            setenv( "SDL_AUDIODRIVER", "dummy", 1 );
            setenv( "SDL_RENDER_DRIVER", "software", 1 );
            savedGameVideo = new kit::VideoSession();
            savedGameSheets = new kit::SheetDataSet( kit::datasetDialogEntries() );
        }
        if ( !savedGameVideo->isReady() ) {
            return false;
        }
        norvane::Display::instance().resize( 640, 480 );
        Game::HotKeysDefaults();
        return true;
    }

    const kit::TempDir & savedGameFolder()
    {
        static const kit::TempDir folder;
        return folder;
    }

    // A saved game of a small world of the game type, as the program writes it.
    std::vector<uint8_t> savedGameSeed( const uint8_t typeChoice )
    {
        kit::WorldBuilder( 36, 36 ).build();
        kit::placeHero( 5 * 36 + 5, 7 );
        Maps::FileInfo map;
        map.name = "Seed";
        map.file = "seed.mp2";
        map.width = 36;
        map.height = 36;
        Settings & conf = Settings::Get();
        conf.SetCurrentFileInfo( map );
        conf.SetGameType( savedGameTypes[typeChoice] );
        Campaign::CampaignSaveData::Get().reset();
        Campaign::CampaignSaveData::Get().setCurrentScenarioInfoId( { 0, 1 } );

        const std::string path = savedGameFolder().file( "seed.sav" );
        std::vector<uint8_t> seed{ typeChoice };
        if ( Game::Save( path ) ) {
            const std::vector<uint8_t> file = kit::readFile( path );
            seed.insert( seed.end(), file.begin(), file.end() );
        }
        world.Reset();
        return seed;
    }

    // The kit's saved game behind the byte that sets its own game type in force.
    std::vector<uint8_t> kitSavedGameSeed( const uint8_t typeChoice, const uint16_t version, const bool justWon )
    {
        std::vector<uint8_t> seed{ typeChoice };
        const std::vector<uint8_t> file = kit::savedGameFile( kit::smallSavedGame( savedGameTypes[typeChoice], version, justWon ) );
        seed.insert( seed.end(), file.begin(), file.end() );
        return seed;
    }

    bool isCampaignScenario( const Campaign::ScenarioInfoId & id )
    {
        return Campaign::CampaignData::getScenario( id ) != nullptr;
    }

    // A campaign game read from a file stands in a scenario of the tables and has won only such scenarios.
    bool campaignProgressNamesRealScenarios()
    {
        const Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        if ( !isCampaignScenario( progress.getCurrentScenarioInfoId() ) ) {
            return false;
        }
        for ( const Campaign::ScenarioInfoId & won : progress.getFinishedMaps() ) {
            if ( !isCampaignScenario( won ) ) {
                return false;
            }
        }
        return true;
    }

    // What every input starts from, and what a refused one leaves: no world, no players, no campaign.
    void emptySavedGameState()
    {
        world.Reset();
        Settings::Get().GetPlayers().clear();
        Campaign::CampaignSaveData::Get().reset();
    }

    bool isEmptySavedGameState()
    {
        return world.w() == 0 && world.getSize() == 0 && Settings::Get().GetPlayers().getVector().empty() &&
               Campaign::CampaignSaveData::Get().getFinishedMaps().empty();
    }
} // namespace

FuzzSeeds fuzzSeeds()
{
    FuzzSeeds seeds{ savedGameSeed( 0 ), savedGameSeed( 1 ), { 0, 0xFF, 0x03, 0, 0, 0, 4, '9', '8', '0', '3', 0x26, 0x4B } };
    for ( const uint8_t typeChoice : { 0, 1, 2 } ) {
        for ( const uint16_t version : { uint16_t{ 9700 }, uint16_t{ 9802 }, Game::SAVE_FORMAT_VERSION } ) {
            seeds.push_back( kitSavedGameSeed( typeChoice, version, false ) );
        }
    }
    seeds.push_back( kitSavedGameSeed( 1, 9802, true ) );
    seeds.push_back( kitSavedGameSeed( 1, Game::SAVE_FORMAT_VERSION, true ) );
    emptySavedGameState();
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * data, size_t size )
{
    if ( size < 1 || size > savedGameInputLimit || !prepareSavedGameStage() ) {
        return 0;
    }

    const std::string path = savedGameFolder().file( "input.sav" );
    if ( !kit::writeFile( path, std::vector<uint8_t>( data + 1, data + size ) ) ) {
        return 0;
    }

    const int gameType = savedGameTypes[data[0] % 4];
    emptySavedGameState();
    Settings::Get().SetGameType( gameType );
    int result = -1;
    {
        kit::BoxAnswers answers;
        result = Game::Load( path );
    }

    checkSavedGame( result == norvane::GAME_NONE || result == norvane::GAME_START_GAME ||
                    result == norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD );
    checkSavedGame( result == norvane::GAME_NONE || ( Settings::Get().GameType() & Settings::TYPE_LOADFILE ) != 0 );
    checkSavedGame( Game::GetLoadVersion() == Game::SAVE_FORMAT_VERSION );
    if ( result == norvane::GAME_NONE ) {
        checkSavedGame( isEmptySavedGameState() );
    }
    else {
        checkSavedGame( kit::checkWorldInvariants().empty() );
        checkSavedGame( !Settings::Get().isCampaignGameType() || campaignProgressNamesRealScenarios() );
    }

    emptySavedGameState();
    return 0;
}
