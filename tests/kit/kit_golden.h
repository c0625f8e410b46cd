// Golden text files: a table printed by the code, compared line by line with a text
// kept beside the tests, so that a changed row shows as the lines that differ. The
// printed text is also left in the working folder ("<name>.actual") for a full diff.
// Golden byte files hold a record as hexadecimal bytes, a field per line with its name
// after a '#'; lines that start with '#' are comments.
// Header-only, since it uses GoogleTest's assertions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

    // The bytes of a golden byte file; empty (and a failure) when it is missing or damaged.
    inline std::vector<uint8_t> goldenBytes( const std::string & folder, const std::string & name )
    {
        const std::vector<uint8_t> file = kit::readFile( folder + "/" + name );
        std::vector<uint8_t> bytes;
        for ( std::string line : textLines( std::string( file.begin(), file.end() ) ) ) {
            line = line.substr( 0, line.find( '#' ) );
            std::istringstream fields( line );
            for ( std::string field; fields >> field; ) {
                if ( field.size() != 2 || field.find_first_not_of( "0123456789abcdef" ) != std::string::npos ) {
                    ADD_FAILURE() << name << ": \"" << field << "\" is not a byte";
                    return {};
                }
                bytes.push_back( static_cast<uint8_t>( std::stoul( field, nullptr, 16 ) ) );
            }
        }
        EXPECT_FALSE( bytes.empty() ) << "no golden bytes in " << folder << "/" << name;
        return bytes;
    }

    // The record must be the golden file's bytes. On a difference the record is left in the
    // working folder ("<name>.actual", 16 bytes a line) and the first differing offset shown.
    inline void expectGoldenBytes( const std::vector<uint8_t> & actual, const std::string & folder, const std::string & name )
    {
        const std::vector<uint8_t> expected = goldenBytes( folder, name );
        if ( actual == expected ) {
            return;
        }
        std::string dump;
        for ( size_t i = 0; i < actual.size(); ++i ) {
            char hex[4];
            std::snprintf( hex, sizeof( hex ), "%02x", actual[i] );
            dump += hex;
            dump += ( i % 16 == 15 || i + 1 == actual.size() ) ? "\n" : " ";
        }
        EXPECT_TRUE( kit::writeTextFile( name + ".actual", dump ) );
        const auto mismatch = std::mismatch( actual.begin(), actual.end(), expected.begin(), expected.end() );
        ADD_FAILURE() << name << ": " << actual.size() << " bytes written, " << expected.size() << " golden; first difference at byte "
                      << ( mismatch.first - actual.begin() );
    }
} // namespace kit
