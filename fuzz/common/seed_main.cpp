// Writes the seeds of one fuzz target (chosen by the name the program was started
// by) into a folder, one file per seed, and runs each seed through the target once
// so that a broken seed shows up at once.
#include <cstdio>
#include <string>

#include "fuzz_target.h"

int main( int argc, char ** argv )
{
    const FuzzTarget * target = argc > 0 ? fuzzTargetOfProgram( argv[0] ) : nullptr;
    if ( target == nullptr || argc != 2 ) {
        if ( target == nullptr ) {
            printFuzzTargets( argc > 0 ? argv[0] : "seed", "CORPUS_DIRECTORY" );
        }
        else {
            std::fprintf( stderr, "Usage: %s CORPUS_DIRECTORY\n", argv[0] );
        }
        return 2;
    }

    const FuzzSeeds seeds = target->seeds();
    for ( size_t i = 0; i < seeds.size(); ++i ) {
        const std::string path = std::string( argv[1] ) + "/seed-" + std::to_string( i );
        std::FILE * file = std::fopen( path.c_str(), "wb" );
        if ( file == nullptr ) {
            std::fprintf( stderr, "Cannot write %s\n", path.c_str() );
            return 1;
        }
        const size_t written = seeds[i].empty() ? 0 : std::fwrite( seeds[i].data(), 1, seeds[i].size(), file );
        const bool closed = std::fclose( file ) == 0;
        if ( written != seeds[i].size() || !closed ) {
            std::fprintf( stderr, "Cannot write %s\n", path.c_str() );
            return 1;
        }
        target->testOneInput( seeds[i].data(), seeds[i].size() );
    }
    return 0;
}
