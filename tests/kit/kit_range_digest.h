// The committed digest files of the long seeded runs, which split their seeds into ranges
// run side by side: one line per range, "<first>-<last> <value>", the value whatever the
// run records for its range. A range rewrites the whole file with its own line replaced,
// keeping what the file holds for the others.
#pragma once

#include <cstdint>
#include <string>

namespace kit {
    // Whether the variable is set and not empty: how a run is asked to write its committed
    // digest instead of comparing with it.
    bool regenerating( const char * variable );

    class RangeDigestFile
    {
    public:
        // Ranges of rangeSize seeds from seed 1 up to seeds.
        RangeDigestFile( std::string path, uint32_t seeds, uint32_t rangeSize );

        // "<first>-<last>".
        std::string key( uint32_t first ) const;
        // The value of the range's line, empty when the file holds none.
        std::string committed( uint32_t first ) const;
        // Whether the file was written.
        bool write( uint32_t first, const std::string & value ) const;

    private:
        std::string _path;
        uint32_t _seeds;
        uint32_t _rangeSize;
    };
} // namespace kit
