// Golden text files: a table printed by the code, compared line by line with a text
// kept beside the tests, so that a changed row shows as the lines that differ. The
// printed text is also left in the working folder ("<name>.actual") for a full diff.
// Header-only, since it uses GoogleTest's assertions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_files.h"

namespace kit {
    inline std::vector<std::string> textLines( const std::string & text )
    {
        std::vector<std::string> lines;
        std::istringstream stream( text );
        for ( std::string line; std::getline( stream, line ); ) {
            lines.push_back( line );
        }
        return lines;
    }

    // `folder` holds the golden file `name`.
    inline void expectGoldenText( const std::string & actual, const std::string & folder, const std::string & name )
    {
        const std::vector<uint8_t> bytes = kit::readFile( folder + "/" + name );
        ASSERT_FALSE( bytes.empty() ) << "no golden file " << folder << "/" << name;
        EXPECT_TRUE( kit::writeTextFile( name + ".actual", actual ) );

        const std::vector<std::string> expectedLines = textLines( std::string( bytes.begin(), bytes.end() ) );
        const std::vector<std::string> actualLines = textLines( actual );

        // The first few differences are enough to find a slip; the rest usually follows from them.
        size_t reported = 0;
        const size_t common = std::min( expectedLines.size(), actualLines.size() );
        for ( size_t i = 0; i < common && reported < 10; ++i ) {
            if ( expectedLines[i] != actualLines[i] ) {
                ADD_FAILURE() << name << " line " << i + 1 << "\n  expected: " << expectedLines[i] << "\n  actual:   " << actualLines[i];
                ++reported;
            }
        }
        EXPECT_EQ( actualLines.size(), expectedLines.size() ) << name << ": line count";
    }
} // namespace kit
