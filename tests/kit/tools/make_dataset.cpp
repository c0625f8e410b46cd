// Writes a synthetic data set into a folder, for running the program by hand or
// from a script without the real data:
//
//     make_dataset [--expansion] FOLDER
//     NORVANE_DATA=FOLDER norvane
#include <cstdio>
#include <cstring>

#include "kit_dataset.h"

int main( int argc, char ** argv )
{
    kit::DatasetOptions options;
    // A program started by hand searches the data folder for its own container too.
    options.programContainer = true;
    const char * folder = nullptr;

    for ( int i = 1; i < argc; ++i ) {
        if ( std::strcmp( argv[i], "--expansion" ) == 0 ) {
            options.expansion = true;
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
        std::fprintf( stderr, "Usage: %s [--expansion] FOLDER\n", argv[0] );
        return 2;
    }

    if ( !kit::makeDataset( folder, options ) ) {
        std::fprintf( stderr, "Cannot write the data set into %s\n", folder );
        return 1;
    }
    return 0;
}
