// Checks that run in a fresh child process: the campaign map index and the progress
// record are built once per process, so a case that needs them new runs apart.
#pragma once

#include <gtest/gtest.h>

#include "kit_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace campaign_test {
    // Collects the messages of the checks that failed in the child.
    class ChildChecks
    {
    public:
        void expect( const bool condition, const std::string & what )
        {
            if ( !condition ) {
                _failures += what + "\n";
            }
        }

        // Ends the child: code 0 when every check held, else 1 with the failures on standard error.
        [[noreturn]] void finish() const
        {
            std::fputs( _failures.c_str(), stderr );
            std::fflush( stderr );
            std::_Exit( _failures.empty() ? 0 : 1 );
        }

    private:
        std::string _failures;
    };
} // namespace campaign_test

// `body` is called with a ChildChecks in a re-started copy of the test program.
#define CAMPAIGN_EXPECT_IN_CHILD( body )                                                                                                   \
    do {                                                                                                                                   \
        const kit::ChildTempRoot childTempRoot;                                                                                            \
        EXPECT_EXIT(                                                                                                                       \
            {                                                                                                                              \
                campaign_test::ChildChecks childChecks;                                                                                    \
                body( childChecks );                                                                                                       \
                childChecks.finish();                                                                                                      \
            },                                                                                                                             \
            testing::ExitedWithCode( 0 ), "" );                                                                                            \
    } while ( false )
