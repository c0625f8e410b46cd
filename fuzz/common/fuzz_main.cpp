// libFuzzer's entry points for the one fuzzing program: the name it was started by
// chooses the target that every input goes to.
#include <cstdlib>

#include "fuzz_target.h"

namespace {
    const FuzzTarget * chosenTarget = nullptr;
}

extern "C" int LLVMFuzzerInitialize( int * argc, char *** argv )
{
    chosenTarget = *argc > 0 ? fuzzTargetOfProgram( ( *argv )[0] ) : nullptr;
    if ( chosenTarget == nullptr ) {
        printFuzzTargets( *argc > 0 ? ( *argv )[0] : "fuzz", "[libFuzzer options] [CORPUS_DIRECTORY...]" );
        std::exit( 2 );
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * data, size_t size )
{
    return chosenTarget->testOneInput( data, size );
}
