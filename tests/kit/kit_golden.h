// Golden text files: a table printed by the code, compared line by line with a text
// kept beside the tests, so that a changed row shows as the lines that differ. When
// they differ, the printed text is left beside the test program ("<name>.actual" in
// its build folder, named in the failure message) for a full diff, never in the
// working folder, which may be the source tree; a comparison that passes removes
// what an earlier failure left there.
// Golden byte files hold a record as hexadecimal bytes, a field per line with its name
// after a '#'; lines that start with '#' are comments.
// Header-only, since it uses GoogleTest's assertions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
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

    // Where a failed comparison of the golden file `name` leaves what was printed: beside the running
    // test program, or in the system's temporary folder when the program cannot tell where it is.
    inline std::string actualPath( const std::string & name )
    {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::read_symlink( "/proc/self/exe", error ).parent_path();
        if ( error || folder.empty() ) {
            folder = std::filesystem::temp_directory_path( error );
        }
        return ( folder / ( name + ".actual" ) ).string();
    }

    // Leaves `text` for the golden file `name` when `differs`, or removes an earlier failure's; the path kept.
    inline std::string keepActual( const std::string & name, const std::string & text, const bool differs )
    {
        const std::string path = actualPath( name );
        if ( !differs ) {
            std::remove( path.c_str() );
            return path;
        }
        EXPECT_TRUE( kit::writeTextFile( path, text ) ) << "cannot write " << path;
        return path;
    }

    // `folder` holds the golden file `name`.
    inline void expectGoldenText( const std::string & actual, const std::string & folder, const std::string & name )
    {
        const std::vector<uint8_t> bytes = kit::readFile( folder + "/" + name );
        ASSERT_FALSE( bytes.empty() ) << "no golden file " << folder << "/" << name;

        const std::vector<std::string> expectedLines = textLines( std::string( bytes.begin(), bytes.end() ) );
        const std::vector<std::string> actualLines = textLines( actual );
        const bool differs = actualLines != expectedLines;
        const std::string kept = keepActual( name, actual, differs );
        if ( differs ) {
            ADD_FAILURE() << name << " differs from its golden file " << folder << "/" << name << "; the text printed is in " << kept;
        }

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

    // The record must be the golden file's bytes. On a difference the record is left beside the
    // test program ("<name>.actual", 16 bytes a line) and the first differing offset shown.
    inline void expectGoldenBytes( const std::vector<uint8_t> & actual, const std::string & folder, const std::string & name )
    {
        const std::vector<uint8_t> expected = goldenBytes( folder, name );
        if ( actual == expected ) {
            keepActual( name, {}, false );
            return;
        }
        std::string dump;
        for ( size_t i = 0; i < actual.size(); ++i ) {
            char hex[4];
            std::snprintf( hex, sizeof( hex ), "%02x", actual[i] );
            dump += hex;
            dump += ( i % 16 == 15 || i + 1 == actual.size() ) ? "\n" : " ";
        }
        const std::string kept = keepActual( name, dump, true );
        const auto mismatch = std::mismatch( actual.begin(), actual.end(), expected.begin(), expected.end() );
        ADD_FAILURE() << name << ": " << actual.size() << " bytes written, " << expected.size() << " golden; first difference at byte "
                      << ( mismatch.first - actual.begin() ) << "; the bytes written are in " << kept;
    }
} // namespace kit
