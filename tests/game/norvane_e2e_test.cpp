// The real program, run headless on SDL's dummy drivers in a temporary working
// directory with a temporary home, on no data or on a synthetic data set.
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>

#include <gtest/gtest.h>

#include "kit_config.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_program_script.h"
#include "system.h"

namespace {
    const std::string errorTag = ": [ERROR]\t";

    struct Outcome
    {
        int exitCode{ -1 };
        std::vector<std::string> errorLines;
    };

    // The kit's runner, with what went wrong with the run itself reported as a failure of the test.
    Outcome runProgram( const std::string & program, const std::vector<std::string> & arguments, const std::string & workDir,
                        std::map<std::string, std::optional<std::string>> env, const std::optional<int> signalWhenWaiting = std::nullopt )
    {
        const kit::ProgramOutcome run = kit::runProgram( program, arguments, workDir, std::move( env ), signalWhenWaiting );
        EXPECT_EQ( run.failure, "" ) << program;
        return { run.exitCode, run.errorLines };
    }

    // The first run asks every language the letters allow for its catalogue to offer the choice; the kit's data set
    // holds none, and each missing one is an error line. They say nothing about what these tests look at.
    std::vector<std::string> withoutLanguageProbes( const std::vector<std::string> & lines )
    {
        std::vector<std::string> kept;
        for ( const std::string & line : lines ) {
            if ( line.find( "setGameLanguage:  Translation file " ) == std::string::npos ) {
                kept.push_back( line );
            }
        }
        return kept;
    }

    std::string text( const std::vector<std::string> & lines )
    {
        std::string all;
        for ( const std::string & line : lines ) {
            all += line + "\n";
        }
        return all;
    }

    // A fresh working directory and home for every run; the script answers whatever waits and then quits.
    class Program : public testing::Test
    {
    protected:
        // `withData`: the program is expected to find a data set and reach its main menu; without one a key answers
        // the error picture.
        // `answers`: how many screens before the main menu wait for Enter.
        Outcome run( const std::optional<std::string> & dataDir, const bool withData = true, const int answers = 4 )
        {
            std::map<std::string, std::optional<std::string>> env = environment( dataDir, std::nullopt );
            env["NORVANE_TEST_SCRIPT"] = withData ? answerAndQuitScript( answers ) : answerErrorScript();
            return runProgram( NORVANE_PROGRAM, {}, _work.path(), env );
        }

        // No key is ever pressed: the program gets the signal once it waits for input.
        Outcome runUntilSignalled( const std::optional<std::string> & dataDir, const int signal )
        {
            return runProgram( NORVANE_PROGRAM, {}, _work.path(), environment( dataDir, std::nullopt ), signal );
        }

        const std::string & work() const { return _work.path(); }
        const std::string & home() const { return _home.path(); }

    private:
        // Every run here is a first run with the intro on (a fresh home, or a configuration of defaults). Without data
        // the first key answers the error picture. With the kit's data set (no second language, no intro video) four
        // times Enter cut the team screen short and answer the greeting, the resolution choice and the reminder; the
        // data set tool's adds the intro video and the language choice. Then Escape asks to quit and Enter says yes.
        // Each key waits a few polls so that it reaches the screen it is meant for.
        std::string answerErrorScript() const
        {
            const std::string path = _scripts.file( "answer-error.txt" );
            EXPECT_TRUE( kit::ProgramScript().waitPolls( 30 ).key( 13 ).write( path ) );
            return path;
        }

        std::string answerAndQuitScript( const int answers ) const
        {
            const std::string path = _scripts.file( "answer-and-quit.txt" );
            kit::ProgramScript script;
            for ( int i = 0; i < answers; ++i ) {
                script.waitPolls( 30 ).key( 13 );
            }
            script.waitPolls( 30 ).key( 27 ).waitPolls( 30 ).key( 13 );
            EXPECT_TRUE( script.write( path ) );
            return path;
        }

        std::map<std::string, std::optional<std::string>> environment( const std::optional<std::string> & dataDir,
                                                                       const std::optional<std::string> & keyAfterPolls ) const
        {
            return { { "HOME", _home.path() },
                     { "APPDATA", std::nullopt },
                     { "NORVANE_DATA", dataDir },
                     { "SDL_VIDEODRIVER", "dummy" },
                     { "SDL_AUDIODRIVER", "dummy" },
                     { "NORVANE_TEST_KEY_AFTER_POLLS", keyAfterPolls },
                     { "NORVANE_TEST_WAITING_MARK", std::nullopt },
                     { "NORVANE_TEST_SCRIPT", std::nullopt },
                     { "NORVANE_TEST_CLOCK_STEP", "10" } };
        }

        kit::TempDir _work;
        kit::TempDir _home;
        kit::TempDir _scripts;
    };

    // The error line of main for the exception text.
    bool hasMainError( const Outcome & run, const std::string & exceptionText )
    {
        const std::string tail = errorTag + "main:  Exception '" + exceptionText + "' occured during application runtime.";
        for ( const std::string & line : run.errorLines ) {
            if ( line.size() > tail.size() && line.compare( line.size() - tail.size(), tail.size(), tail ) == 0 ) {
                return true;
            }
        }
        return false;
    }
} // namespace

TEST_F( Program, WithoutDataShowsThePictureAndEndsWithTheErrorAfterAKey )
{
    const Outcome result = run( std::nullopt, false );

    EXPECT_EQ( result.exitCode, 1 ) << text( result.errorLines );
    ASSERT_FALSE( result.errorLines.empty() );
    EXPECT_EQ( result.errorLines.front(), "Norvane, version: 0.9.13" );
    EXPECT_TRUE( hasMainError( result, "No data files found." ) ) << text( result.errorLines );

    // The user's folders are made before anything else can fail.
    EXPECT_TRUE( System::IsDirectory( home() + "/.norvane" ) );
    EXPECT_TRUE( System::IsDirectory( home() + "/.norvane/files/save" ) );
}

TEST_F( Program, WithoutDataAnInterruptOrTerminationEndsTheWaitWithTheSameError )
{
    for ( const int signal : { SIGTERM, SIGINT } ) {
        SCOPED_TRACE( strsignal( signal ) );
        const Outcome result = runUntilSignalled( std::nullopt, signal );

        EXPECT_EQ( result.exitCode, 1 ) << text( result.errorLines );
        EXPECT_TRUE( hasMainError( result, "No data files found." ) ) << text( result.errorLines );
    }
}

TEST_F( Program, ExpansionArchiveAloneIsNoDataSet )
{
    const kit::TempDir data;
    ASSERT_TRUE( kit::makeDirs( data.file( "data" ) ) );
    ASSERT_TRUE( kit::writeAgg( data.file( "data/valdrathx.agg" ), kit::datasetExpansionEntries() ) );

    const Outcome result = run( data.path(), false );
    EXPECT_EQ( result.exitCode, 1 ) << text( result.errorLines );
    EXPECT_TRUE( hasMainError( result, "No data files found." ) ) << text( result.errorLines );
}

TEST_F( Program, FindsTheDataSetAndLoadsThePalette )
{
    struct Case
    {
        const char * what;
        kit::DatasetOptions options;
    };
    const Case cases[] = {
        { "base archive", {} },
        { "base and expansion", { true } },
        { "names in capitals", { true, "VALDRATH.AGG", "VALDRATHX.AGG" } },
    };
    for ( const Case & c : cases ) {
        const kit::TempDir data;
        ASSERT_TRUE( kit::makeDataset( data.path(), c.options ) );

        const Outcome result = run( data.path() );
        EXPECT_EQ( result.exitCode, 0 ) << c.what << "\n" << text( result.errorLines );
        // The caption and nothing else: no error on the way.
        EXPECT_EQ( withoutLanguageProbes( result.errorLines ), std::vector<std::string>{ "Norvane, version: 0.9.13" } ) << c.what;
    }
}

TEST_F( Program, FindsTheDataSetInTheWorkingDirectoryFolder )
{
    ASSERT_TRUE( kit::makeDataset( work() + "/norvane" ) );

    const Outcome result = run( std::nullopt );
    EXPECT_EQ( result.exitCode, 0 ) << text( result.errorLines );
}

TEST_F( Program, DataSetToolWritesWhatTheProgramNeeds )
{
    const kit::TempDir data;
    const Outcome made = runProgram( NORVANE_MAKE_DATASET, { "--expansion", data.path() }, work(), {} );
    ASSERT_EQ( made.exitCode, 0 ) << text( made.errorLines );
    EXPECT_TRUE( System::IsFile( data.file( "data/valdrath.agg" ) ) );
    EXPECT_TRUE( System::IsFile( data.file( "data/valdrathx.agg" ) ) );

    const Outcome result = run( data.path(), true, 6 );
    EXPECT_EQ( result.exitCode, 0 ) << text( result.errorLines );

    EXPECT_EQ( runProgram( NORVANE_MAKE_DATASET, {}, work(), {} ).exitCode, 2 );
}

TEST_F( Program, DamagedPaletteEntryIsReportedAndTakenAsMissing )
{
    // A file size above the archive's own stretches it by a hole (a sparse file).
    const auto runWithBase = [this]( const std::vector<kit::AggEntry> & entries, const uint64_t fileSize = 0 ) {
        const kit::TempDir data;
        EXPECT_TRUE( kit::makeDirs( data.file( "data" ) ) );
        EXPECT_TRUE( kit::writeSparseAgg( data.file( "data/valdrath.agg" ), entries, fileSize ) );
        return run( data.path() );
    };

    std::vector<kit::AggEntry> withoutPalette = kit::datasetBaseEntries();
    withoutPalette.erase( withoutPalette.begin() );
    ASSERT_EQ( kit::datasetBaseEntries().front().name, "KB.PAL" );
    const Outcome missing = runWithBase( withoutPalette );

    struct Case
    {
        const char * what;
        std::optional<uint32_t> offset;
        std::optional<uint32_t> size;
        uint64_t fileSize;
    };
    constexpr uint32_t gibibyte = 1024 * 1024 * 1024;
    const Case cases[] = {
        { "offset past the end", 0x7FFFFFF0u, {}, 0 },
        { "size past the end", {}, gibibyte, 0 },
        // Inside the file, but no palette is that large: refused before a byte of it is read.
        { "palette of a gigabyte", {}, gibibyte, uint64_t{ 2 } * gibibyte },
    };
    for ( const Case & c : cases ) {
        std::vector<kit::AggEntry> entries = kit::datasetBaseEntries();
        entries.front().offset = c.offset;
        entries.front().size = c.size;
        const Outcome damaged = runWithBase( entries, c.fileSize );

        // As without a palette, with one error line more that names the entry and the archive.
        EXPECT_EQ( damaged.exitCode, missing.exitCode ) << c.what << "\n" << text( damaged.errorLines );
        std::vector<std::string> others;
        size_t reported = 0;
        for ( const std::string & line : damaged.errorLines ) {
            if ( line.find( errorTag ) != std::string::npos && line.find( "KB.PAL" ) != std::string::npos &&
                 line.find( "valdrath.agg" ) != std::string::npos ) {
                ++reported;
            }
            else {
                others.push_back( line );
            }
        }
        EXPECT_EQ( reported, 1U ) << c.what << "\n" << text( damaged.errorLines );
        EXPECT_EQ( withoutLanguageProbes( others ), withoutLanguageProbes( missing.errorLines ) ) << c.what;
    }
}

namespace {
    std::string fileText( const std::string & path )
    {
        const std::vector<uint8_t> bytes = kit::readFile( path );
        return { bytes.begin(), bytes.end() };
    }

    // The text a first run writes, kept beside the tests of the settings.
    std::string defaultConfiguration()
    {
        return fileText( std::string( NORVANE_TEST_DATA_DIR ) + "/../rules/norvane_defaults.cfg" );
    }

    std::string withConfigLine( std::string text, const std::string & key, const std::string & value )
    {
        const size_t start = text.find( "\n" + key + " = " ) + 1;
        const size_t end = text.find( '\n', start );
        return text.replace( start, end - start, key + " = " + value );
    }

    bool hasErrorWith( const Outcome & run, const std::string & part )
    {
        for ( const std::string & line : run.errorLines ) {
            if ( kit::contains( line, errorTag ) && kit::contains( line, part ) ) {
                return true;
            }
        }
        return false;
    }
} // namespace

namespace {
    std::string afterFirstRun( const std::string & configuration )
    {
        return withConfigLine( configuration, "first time game run", "off" );
    }
} // namespace

TEST_F( Program, FirstRunWritesTheConfigurationAndTheNextRunReadsIt )
{
    const kit::TempDir data;
    ASSERT_TRUE( kit::makeDataset( data.path() ) );
    const std::string textFile = home() + "/.norvane/norvane.cfg";
    const std::string binaryFile = home() + "/.norvane/norvane.bin";

    const Outcome first = run( data.path() );
    ASSERT_EQ( first.exitCode, 0 ) << text( first.errorLines );
    // The first run's steps were taken: the file says so.
    EXPECT_EQ( fileText( textFile ), afterFirstRun( defaultConfiguration() ) );
    const std::vector<uint8_t> binary = kit::readFile( binaryFile );
    ASSERT_EQ( binary.size(), 50U );
    EXPECT_EQ( binary, kit::settingsBinary( {} ) );

    // By hand between the runs: a mode of a file written before any display existed, a volume and a language
    // without a catalogue in the text file, options and panel positions in the binary one.
    std::string edited = withConfigLine( defaultConfiguration(), "videomode", "0x0" );
    edited = withConfigLine( edited, "sound volume", "3" );
    edited = withConfigLine( edited, "lang", "de" );
    ASSERT_TRUE( kit::writeTextFile( textFile, edited ) );
    kit::SettingsBinary options;
    options.options = { 0x1000, 0x8, 0x10000, 0x200 };
    options.points = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ASSERT_TRUE( kit::writeFile( binaryFile, kit::settingsBinary( options ) ) );

    const Outcome second = run( data.path() );
    ASSERT_EQ( second.exitCode, 0 ) << text( second.errorLines );
    EXPECT_TRUE( hasErrorWith( second, "Translation file de.mo is not found." ) ) << text( second.errorLines );

    // The display could not take 0 x 0: the file now holds the size it runs at, with the values read in force.
    std::string expected = withConfigLine( edited, "videomode", "640x480" );
    expected = afterFirstRun( withConfigLine( expected, "debug", "5460" ) );
    EXPECT_EQ( fileText( textFile ), expected );
    // Read at the start and written back at the end.
    EXPECT_EQ( kit::readFile( binaryFile ), kit::settingsBinary( options ) );
}

TEST_F( Program, DamagedConfigurationFilesStartWithDefaultsAndAnErrorLine )
{
    const kit::TempDir data;
    ASSERT_TRUE( kit::makeDataset( data.path() ) );
    const std::string textFile = home() + "/.norvane/norvane.cfg";
    const std::string binaryFile = home() + "/.norvane/norvane.bin";
    ASSERT_TRUE( kit::makeDirs( home() + "/.norvane" ) );

    std::vector<uint8_t> random( 3000 );
    uint32_t seed = 2024;
    for ( uint8_t & byte : random ) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<uint8_t>( seed >> 24 );
    }
    ASSERT_TRUE( kit::writeFile( textFile, random ) );

    const Outcome noise = run( data.path() );
    EXPECT_EQ( noise.exitCode, 0 ) << text( noise.errorLines );
    EXPECT_TRUE( hasErrorWith( noise, "norvane.cfg" ) ) << text( noise.errorLines );
    EXPECT_EQ( fileText( textFile ), afterFirstRun( defaultConfiguration() ) );

    // A binary file cut short, beside a sound text file with a value of its own.
    ASSERT_TRUE( kit::writeTextFile( textFile, withConfigLine( defaultConfiguration(), "videomode", "0x0" ) ) );
    kit::SettingsBinary options;
    options.options[0] = 0x1000;
    const std::vector<uint8_t> whole = kit::settingsBinary( options );
    ASSERT_TRUE( kit::writeFile( binaryFile, std::vector<uint8_t>( whole.begin(), whole.begin() + 20 ) ) );

    const Outcome shortBinary = run( data.path() );
    EXPECT_EQ( shortBinary.exitCode, 0 ) << text( shortBinary.errorLines );
    EXPECT_TRUE( hasErrorWith( shortBinary, "norvane.bin" ) ) << text( shortBinary.errorLines );
    EXPECT_EQ( kit::readFile( binaryFile ), kit::settingsBinary( {} ) );
    EXPECT_EQ( fileText( textFile ), afterFirstRun( withConfigLine( defaultConfiguration(), "debug", "5460" ) ) );
}
