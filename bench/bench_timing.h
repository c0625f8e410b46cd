// Timing helpers of the benches that time each run themselves and report medians: one slow run on a busy machine
// moves a median little, where it would move a mean.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {
    inline double microsecondsSince( const std::chrono::steady_clock::time_point start )
    {
        return std::chrono::duration<double, std::micro>( std::chrono::steady_clock::now() - start ).count();
    }

    // The upper median; 0 for no runs.
    inline double median( std::vector<double> values )
    {
        if ( values.empty() ) {
            return 0;
        }
        std::sort( values.begin(), values.end() );
        return values[values.size() / 2];
    }
} // namespace bench
