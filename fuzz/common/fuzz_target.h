// The contract of a fuzz target: besides libFuzzer's entry point, every target
// names a few well-formed inputs (made with the test kit) so that the fuzzer
// starts from files that reach deep into the parser instead of from nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using FuzzSeeds = std::vector<std::vector<uint8_t>>;

FuzzSeeds fuzzSeeds();

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * data, size_t size );
