/*
 * Resolves a program's start name to an entry of the table from fuzzTargets(), and prints that
 * table's names for callers that got null.
 */
#include <cstdio>

#include "fuzz_target.h"

const FuzzTarget * fuzzTargetOfProgram( const std::string & path )
{
    const size_t slash = path.find_last_of( '/' );
    const std::string program = slash == std::string::npos ? path : path.substr( slash + 1 );
    // The folder is cut off first, so its underscores don't count; cutting at the first one left
    // turns seed_font_alphabet into font_alphabet.
    const size_t separator = program.find( '_' );
    if ( separator == std::string::npos ) {
        return nullptr;
    }
    const std::string name = program.substr( separator + 1 );
    for ( const FuzzTarget & target : fuzzTargets() ) {
        if ( name == target.name ) {
            return &target;
        }
    }
    return nullptr;
}

void printFuzzTargets( const char * program, const char * arguments )
{
    std::fprintf( stderr, "%s: no fuzz target has that name. Start it by a name <prefix>_<target>, with %s; the targets:\n", program,
                  arguments );
    for ( const FuzzTarget & target : fuzzTargets() ) {
        std::fprintf( stderr, "  %s\n", target.name );
    }
}
