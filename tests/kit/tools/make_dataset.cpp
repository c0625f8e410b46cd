// Writes a synthetic data set into a folder, for running the program by hand or
// from a script without the real data:
//
//     make_dataset [--expansion] [--scenario-maps] FOLDER
//     NORVANE_DATA=FOLDER norvane
//
// With --scenario-maps the folder "maps" also holds the scenario chooser's headers
// (kit_scenario_sheets): every size and an odd one, both editions, every condition.
#include <cstdio>
#include <cstring>
#include <string>

#include "kit_dataset.h"
#include "kit_scenario_sheets.h"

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
    return 0;
}
