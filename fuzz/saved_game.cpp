// Whole saved games through the loader: the first byte chooses the game type in force
// (standard, campaign, hot seat), the rest is the file. The seeds are the kit's saved
// games of every game type in the versions 9700, 9802 and 9803 (campaign files also
// saved at winning their scenario), saved games the program wrote, and those damaged
// the ways refused files are met, which the fuzzer mutates. Loading must end without a
// crash or a hang, its message boxes answered by the kit; a refusal gives 0 and leaves
// the empty game it started from, with the same unique-id counter and the same next
// draws of the free generator; an accepted file gives 20 or 25 with the loaded bit
// added, a world that keeps its invariants and a campaign progress that names only
// scenarios of the campaign tables; either way the format version in force afterwards
// is the current one.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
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
#include "kit_sav_header.h"
#include "kit_saved_game.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace fuzz_saved_game {
    namespace {
        // Larger files add nothing a smaller one cannot reach.
        constexpr size_t savedGameInputLimit = 1024 * 1024;

        constexpr int savedGameTypes[] = { Settings::TYPE_STANDARD, Settings::TYPE_CAMPAIGN, Settings::TYPE_HOTSEAT,
                                           Settings::TYPE_STANDARD };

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

        void setSeedBE32( std::vector<uint8_t> & bytes, const size_t at, const uint32_t value )
        {
            for ( size_t i = 0; i < 4; ++i ) {
                bytes[at + i] = static_cast<uint8_t>( value >> ( 24 - 8 * i ) );
            }
        }

        // A sound seed damaged the ways damaged files are met: cut short in its header, right after it, in the block's
        // header and in the block's data; a flipped marker byte and the map file name's length set to 0xFF; a flipped
        // compressed byte; the block's raw and compressed sizes out of range; and a sound block of a game cut at its
        // version. Every one of them must be refused.
        FuzzSeeds damagedSavedGameSeeds( const std::vector<uint8_t> & seed )
        {
            const uint8_t typeChoice = seed.front();
            const std::vector<uint8_t> file( seed.begin() + 1, seed.end() );
            kit::SavedGameParts parts;
            if ( !kit::splitSavedGame( file, parts ) ) {
                return {};
            }
            const size_t headerSize = parts.header.size();
            const size_t dataAt = headerSize + 12;
            // The map header follows the markers, the version text and number and the status: its first field is the
            // map file name's length.
            constexpr size_t mapNameLengthAt = 14;

            std::vector<std::vector<uint8_t>> files;
            for ( const size_t cut : { size_t{ 1 }, size_t{ 5 }, mapNameLengthAt + 2, headerSize - 2, headerSize, headerSize + 6,
                                       dataAt + 1, ( dataAt + file.size() ) / 2, file.size() - 1 } ) {
                files.emplace_back( file.begin(), file.begin() + static_cast<std::ptrdiff_t>( cut ) );
            }
            files.push_back( file );
            files.back()[0] ^= 0xFF;
            files.push_back( file );
            for ( size_t i = mapNameLengthAt; i < mapNameLengthAt + 3; ++i ) {
                files.back()[i] = 0xFF;
            }
            files.push_back( file );
            files.back()[( dataAt + file.size() ) / 2] ^= 0x10;
            for ( const auto & [at, value] : { std::pair<size_t, uint32_t>{ headerSize, 0 },
                                               { headerSize + 4, 0 },
                                               { headerSize + 4, static_cast<uint32_t>( file.size() - dataAt + 1 ) } } ) {
                files.push_back( file );
                setSeedBE32( files.back(), at, value );
            }
            kit::SavedGameParts cutAtVersion = parts;
            cutAtVersion.game.resize( 1 );
            files.push_back( kit::joinSavedGame( cutAtVersion ) );

            FuzzSeeds seeds;
            for ( const std::vector<uint8_t> & damaged : files ) {
                seeds.push_back( { typeChoice } );
                seeds.back().insert( seeds.back().end(), damaged.begin(), damaged.end() );
            }
            return seeds;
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

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds{ savedGameSeed( 0 ), savedGameSeed( 1 ), { 0, 0xFF, 0x03, 0, 0, 0, 4, '9', '8', '0', '3', 0x26, 0x4B } };
        for ( const size_t sound : { size_t{ 0 }, size_t{ 1 } } ) {
            const FuzzSeeds damaged = damagedSavedGameSeeds( seeds[sound] );
            seeds.insert( seeds.end(), damaged.begin(), damaged.end() );
        }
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

    int testOneInput( const uint8_t * data, size_t size )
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
        const Rand::Generator generatorBefore = Rand::CurrentThreadRandomDevice();
        const uint32_t uniqBefore = GameStatic::uniq;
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
            checkSavedGame( GameStatic::uniq == uniqBefore );
            checkSavedGame( Rand::CurrentThreadRandomDevice() == generatorBefore );
        }
        else {
            checkSavedGame( kit::checkWorldInvariants().empty() );
            checkSavedGame( !Settings::Get().isCampaignGameType() || campaignProgressNamesRealScenarios() );
        }

        emptySavedGameState();
        return 0;
    }
} // namespace fuzz_saved_game
