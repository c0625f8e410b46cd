// The contract of a fuzz target: besides the function that takes one input, every
// target names a few well-formed inputs (made with the test kit) so that the fuzzer
// starts from files that reach deep into the parser instead of from nothing.
//
// Every target of fuzz/<name>.cpp lives in namespace fuzz_<name> and defines
//   FuzzSeeds seeds();
//   int testOneInput( const uint8_t * data, size_t size );
// All targets are linked into one fuzzing program and one seed program; the name a
// program is started by (fuzz_<name>, seed_<name>, links that the build makes)
// chooses the target, so the many targets cost one link, not one each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzSeeds = std::vector<std::vector<uint8_t>>;

struct FuzzTarget
{
    const char * name;
    FuzzSeeds ( *seeds )();
    int ( *testOneInput )( const uint8_t * data, size_t size );
};

// Every target of the build, in the order of their names.
const std::vector<FuzzTarget> & fuzzTargets();

// The target a program started as `path` runs: the name after the first '_' of the
// file name, so ".../fuzz_icn" and "seed_icn" both run "icn". Null when there is none.
const FuzzTarget * fuzzTargetOfProgram( const std::string & path );

// The usage line and the names of every target, on the standard error.
void printFuzzTargets( const char * program, const char * arguments );
