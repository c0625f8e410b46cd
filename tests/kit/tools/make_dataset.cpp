// Writes a synthetic data set into a folder, for running the program by hand or
// from a script without the real data:
//
//     make_dataset [--expansion] [--scenario-maps] FOLDER
//     NORVANE_DATA=FOLDER norvane
//
// With --scenario-maps the folder "maps" also holds the scenario chooser's headers
// (kit_scenario_sheets): every size and an odd one, both editions, every condition.
//
// The base archive also holds what the credit pages draw (kit_credits_sheets).
//
// FOLDER/files/lang holds the catalogues of two languages (French and German), so that
// the game settings offer a language choice; without msgfmt at build time it stays empty.
//
// FOLDER/anim holds the intro video (kit_video_screen) and the campaign choosers' videos
// (kit_campaign_chooser_sheets).
//
// The maps folder also holds the victory and day-limit maps of the program's walks, and
// FOLDER/anim the victory and defeat videos (kit_walk_maps).
//
// FOLDER/anim also holds the start videos of Duvizu's first campaign scenario, whose
// map is won on its first day (kit_campaign).
//
// FOLDER/norvane.key binds every hotkey event to its default key, as a user's file would.
//
// FOLDER/files/save holds saved games of every game type (their headers, which is what
// the saved-game chooser lists). The program looks for saves in the user's folder, so
// make the data set there to see them: make_dataset "$HOME/.norvane".
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game_hotkeys.h"
#include "kit_campaign.h"
#include "kit_campaign_chooser_sheets.h"
#include "kit_credits_sheets.h"
#include "kit_dataset.h"
#include "kit_hotkeys.h"
#include "kit_language.h"
#include "kit_scenario_sheets.h"
#include "kit_selectfile_sheets.h"
#include "kit_video_screen.h"
#include "kit_walk_maps.h"

int main( int argc, char ** argv )
{
    kit::DatasetOptions options;
    // A program started by hand searches the data folder for its own container too.
    options.programContainer = true;
    const char * folder = nullptr;
    bool scenarioMaps = false;

    for ( int i = 1; i < argc; ++i ) {
        if ( std::strcmp( argv[i], "--expansion" ) == 0 ) {
            options.expansion = true;
        }
        else if ( std::strcmp( argv[i], "--scenario-maps" ) == 0 ) {
            scenarioMaps = true;
        }
        else if ( folder == nullptr && argv[i][0] != '-' ) {
            folder = argv[i];
        }
        else {
            folder = nullptr;
            break;
        }
    }

    if ( folder == nullptr ) {
        std::fprintf( stderr, "Usage: %s [--expansion] [--scenario-maps] FOLDER\n", argv[0] );
        return 2;
    }

    if ( !kit::makeDataset( folder, options ) || ( scenarioMaps && !kit::writeScenarioHeaders( std::string( folder ) + "/maps" ) ) ) {
        std::fprintf( stderr, "Cannot write the data set into %s\n", folder );
        return 1;
    }
    // The credit pages' backdrops and creatures: the base archive again, with them.
    if ( !kit::writeAgg( std::string( folder ) + "/data/" + options.baseName,
                         kit::withEntries( kit::datasetBaseEntries(), kit::datasetCreditsEntries() ) ) ) {
        std::fprintf( stderr, "Cannot write the credit pages' sheets into %s\n", folder );
        return 1;
    }
    for ( const char * code : { "fr", "de" } ) {
        const std::string catalogue = std::string( folder ) + "/files/lang/" + code + ".mo";
        if ( !kit::writeLanguageCatalogue( catalogue, code ) ) {
            std::fprintf( stderr, "Cannot write the catalogue %s\n", catalogue.c_str() );
        }
    }
    // The intro video the program plays at start-up.
    if ( !kit::writeDatasetVideos( folder ) ) {
        std::fprintf( stderr, "Cannot write the videos into %s/anim\n", folder );
        return 1;
    }
    // The campaign choosers' videos.
    if ( !kit::writeCampaignChooserVideos( folder ) ) {
        std::fprintf( stderr, "Cannot write the campaign choosers' videos into %s/anim\n", folder );
        return 1;
    }
    // The end-to-end walks' maps and the game's end videos.
    if ( !kit::writeWalkDataset( folder ) ) {
        std::fprintf( stderr, "Cannot write the walks' maps and videos into %s\n", folder );
        return 1;
    }
    // The start videos of Duvizu's first campaign scenario and the end videos of its second.
    if ( !kit::writeCampaignVideos( folder ) ) {
        std::fprintf( stderr, "Cannot write the campaign scenarios' videos into %s/anim\n", folder );
        return 1;
    }
    // The hotkey file with every event on its default key.
    Game::HotKeysDefaults();
    std::vector<kit::HotKeyLine> keys = kit::everyHotKeyLine( []( const int id ) { return Game::HotKeyCode( id ); } );
    for ( kit::HotKeyLine & line : keys ) {
        // An event without a default key stays unbound: a comment, not a code the reader would have to refuse.
        if ( line.value == "-1" ) {
            line = kit::hotKeyComment( line.name + " has no key" );
        }
    }
    if ( !kit::writeHotKeyFile( std::string( folder ) + "/norvane.key", keys ) ) {
        std::fprintf( stderr, "Cannot write the hotkey file into %s\n", folder );
        return 1;
    }
    const std::string saveFolder = std::string( folder ) + "/files/save";
    if ( !kit::writeDatasetSaves( saveFolder ) ) {
        std::fprintf( stderr, "Cannot write the saved games into %s\n", saveFolder.c_str() );
        return 1;
    }
    return 0;
}
