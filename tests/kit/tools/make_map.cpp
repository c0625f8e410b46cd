// Writes a map file drawn from a seed, for trying a generated map in the program:
//
//     make_map [--side 36|72|108|144] [--kingdoms 2..6] [--humans N] SEED FILE
//     cp FILE DATA/maps/ && NORVANE_DATA=DATA norvane
//
// The same seed and options always write the same file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kit_files.h"
#include "kit_mp2_generator.h"

namespace {
    bool readNumber( const char * text, long & value )
    {
        char * end = nullptr;
        value = std::strtol( text, &end, 10 );
        return end != text && *end == '\0';
    }
} // namespace

int main( int argc, char ** argv )
{
    kit::GeneratedMapOptions options;
    options.kingdoms = 4;
    // A person may play the first colour.
    options.humans = 1;
    const char * seedText = nullptr;
    const char * file = nullptr;
    bool usage = false;

    for ( int i = 1; i < argc && !usage; ++i ) {
        long value = 0;
        const bool option =
            std::strcmp( argv[i], "--side" ) == 0 || std::strcmp( argv[i], "--kingdoms" ) == 0 || std::strcmp( argv[i], "--humans" ) == 0;
        if ( option ) {
            if ( i + 1 >= argc || !readNumber( argv[i + 1], value ) ) {
                usage = true;
                break;
            }
            if ( std::strcmp( argv[i], "--side" ) == 0 ) {
                options.side = static_cast<int32_t>( value );
            }
            else if ( std::strcmp( argv[i], "--kingdoms" ) == 0 ) {
                options.kingdoms = static_cast<int>( value );
            }
            else {
                options.humans = static_cast<int>( value );
            }
            ++i;
        }
        else if ( seedText == nullptr ) {
            seedText = argv[i];
        }
        else if ( file == nullptr ) {
            file = argv[i];
        }
        else {
            usage = true;
        }
    }

    long seed = 0;
    if ( usage || file == nullptr || !readNumber( seedText, seed ) || seed < 0 || seed > 0xFFFFFFFFL ) {
        std::fprintf( stderr, "Usage: %s [--side 36|72|108|144] [--kingdoms 2..6] [--humans N] SEED FILE\n", argv[0] );
        return 2;
    }
    options.seed = static_cast<uint32_t>( seed );

    try {
        if ( !kit::writeFile( file, kit::mp2GeneratedMap( options ).bytes() ) ) {
            std::fprintf( stderr, "Cannot write %s\n", file );
            return 1;
        }
    }
    catch ( const std::invalid_argument & error ) {
        std::fprintf( stderr, "%s\n", error.what() );
        return 2;
    }
    return 0;
}
