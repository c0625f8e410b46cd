// The golden-file helpers of the kit, which the table tests of this folder use: what a
// failing comparison printed must land beside the test program, never in the working
// folder, which may be the source tree.
#include "kit_golden.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit_files.h"

namespace {
    // The messages of the failures `action` reports, kept from the running test.
    std::vector<std::string> failuresOf( const std::function<void()> & action )
    {
        testing::TestPartResultArray results;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results );
            action();
        }
        std::vector<std::string> messages;
        for ( int i = 0; i < results.size(); ++i ) {
            messages.emplace_back( results.GetTestPartResult( i ).message() );
        }
        return messages;
    }

    std::string textOf( const std::vector<std::string> & lines )
    {
        std::string text;
        for ( const std::string & line : lines ) {
            text += line + "\n";
        }
        return text;
    }
} // namespace

TEST( GoldenFiles, ADifferenceIsLeftBesideTheTestProgramAndNamedInTheFailure )
{
    const kit::TempDir golden;
    ASSERT_TRUE( kit::writeTextFile( golden.file( "golden_helper_table.txt" ), "a\nb\n" ) );
    ASSERT_TRUE( kit::writeTextFile( golden.file( "golden_helper_record.txt" ), "01 02 # two bytes\n" ) );
    const std::filesystem::path programFolder = std::filesystem::read_symlink( "/proc/self/exe" ).parent_path();
    const bool workingElsewhere = std::filesystem::current_path() != programFolder;

    struct Case
    {
        const char * name;
        std::function<void()> compare;
        // What is left beside the program; empty when the comparison passes.
        std::string kept;
    };
    const Case cases[] = {
        { "golden_helper_table.txt", [&golden]() { kit::expectGoldenText( "a\nc\n", golden.path(), "golden_helper_table.txt" ); },
          "a\nc\n" },
        { "golden_helper_table.txt", [&golden]() { kit::expectGoldenText( "a\nb\n", golden.path(), "golden_helper_table.txt" ); }, "" },
        { "golden_helper_record.txt",
          [&golden]() {
              kit::expectGoldenBytes( { 1, 3, 0xff }, golden.path(), "golden_helper_record.txt" );
          },
          "01 03 ff\n" },
        { "golden_helper_record.txt",
          [&golden]() {
              kit::expectGoldenBytes( { 1, 2 }, golden.path(), "golden_helper_record.txt" );
          },
          "" },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name + std::string( c.kept.empty() ? ", equal" : ", different" ) );
        const std::string actualName = std::string( c.name ) + ".actual";
        const std::filesystem::path kept = programFolder / actualName;

        const std::vector<std::string> failures = failuresOf( c.compare );

        if ( workingElsewhere ) {
            EXPECT_FALSE( std::filesystem::exists( actualName ) );
        }
        if ( c.kept.empty() ) {
            EXPECT_TRUE( failures.empty() ) << textOf( failures );
            // Nothing stale of the failure before stays behind.
            EXPECT_FALSE( std::filesystem::exists( kept ) );
            continue;
        }
        ASSERT_FALSE( failures.empty() );
        EXPECT_NE( textOf( failures ).find( kept.string() ), std::string::npos ) << textOf( failures );
        const std::vector<uint8_t> bytes = kit::readFile( kept.string() );
        EXPECT_EQ( std::string( bytes.begin(), bytes.end() ), c.kept );
    }
}
