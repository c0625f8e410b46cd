/*
 * Checks the configuration reader from text to lookup. The fixture writes a string into a file in
 * a temporary folder and loads it with `Load`; the tests then ask for keys through `Exists`,
 * `StrParams` and `IntParams`. Entries pile up in the one reader a test has, so the order of loads
 * decides which value a repeated key keeps. The last two tests build their own reader and touch no
 * file.
 */
#include "tinyconfig.h"

#include <string>

#include <gtest/gtest.h>

#include "kit_files.h"

namespace {
    class TinyConfigFile : public testing::Test
    {
    protected:
        // Writes a configuration file and loads it into `config`.
        void load( const std::string & text )
        {
            // A fatal assertion leaves only this helper: after a failure the test body still goes
            // on with whatever the reader holds.
            const std::string path = folder.file( "norvane.cfg" );
            ASSERT_TRUE( kit::writeTextFile( path, text ) );
            ASSERT_TRUE( config.Load( path ) );
        }

        kit::TempDir folder;
        TinyConfig config{ '=', '#' };
    };
} // namespace

TEST_F( TinyConfigFile, OnlyKeyValueLinesBecomeEntries )
{
    load( "# sound volume = 3\n"
          "\n"
          "sound volume 5\n"
          "Sound Volume = 7\n" );

    EXPECT_TRUE( config.Exists( "sound volume" ) );
    EXPECT_EQ( config.IntParams( "sound volume" ), 7 );
    EXPECT_EQ( config.StrParams( "sound volume" ), "7" );

    // These would be keys if the comment line, the line without a separator or the blank line had
    // been stored.
    EXPECT_FALSE( config.Exists( "# sound volume" ) );
    EXPECT_FALSE( config.Exists( "sound volume 5" ) );
    EXPECT_FALSE( config.Exists( "" ) );
}

TEST_F( TinyConfigFile, KeysMatchWhateverTheirCaseAndSpacing )
{
    load( "  Music \t  VOLUME  = 5\n" );

    for ( const char * key : { "music volume", "MUSIC VOLUME", " Music  Volume ", "music\tvolume", "music \r\n volume" } ) {
        EXPECT_TRUE( config.Exists( key ) ) << key;
        EXPECT_EQ( config.StrParams( key ), "5" ) << key;
    }
    // A run of whitespace in a key counts as one space, but not as none.
    EXPECT_FALSE( config.Exists( "musicvolume" ) );
    EXPECT_FALSE( config.Exists( "music volume 2" ) );
}

TEST_F( TinyConfigFile, ValuesKeepTheirTextAfterTheFirstSeparator )
{
    // Only the first '=' splits the line, so "path" keeps "Two=b=c". Outer blanks and the '\r' are
    // trimmed, the double space inside stays, and '#' starts a comment only at the beginning of a
    // line.
    load( "path =  Data/Maps  Two=b=c  \n"
          "heroes speed = Fast # not a comment\n"
          "key#1 = on\r\n"
          "empty =\n" );

    EXPECT_EQ( config.StrParams( "path" ), "Data/Maps  Two=b=c" );
    EXPECT_EQ( config.StrParams( "heroes speed" ), "Fast # not a comment" );
    EXPECT_EQ( config.StrParams( "key#1" ), "on" );
    EXPECT_EQ( config.IntParams( "key#1" ), 1 );
    // `Exists` is what tells a key with an empty value from an absent one, since both read as "".
    EXPECT_TRUE( config.Exists( "empty" ) );
    EXPECT_EQ( config.StrParams( "empty" ), "" );
}

TEST_F( TinyConfigFile, IndentedCommentIsAComment )
{
    load( "   \t# videomode = 800x600\nvideomode = 640x480\n" );
    EXPECT_EQ( config.StrParams( "videomode" ), "640x480" );
    EXPECT_FALSE( config.Exists( "# videomode" ) );
}

TEST_F( TinyConfigFile, FirstOccurrenceOfAKeyWins )
{
    load( "lang = ru\nLANG = de\n" );
    EXPECT_EQ( config.StrParams( "lang" ), "ru" );

    // A second file adds its entries after those already read.
    const std::string second = folder.file( "second.cfg" );
    ASSERT_TRUE( kit::writeTextFile( second, "lang = fr\nmusic = 2\n" ) );
    ASSERT_TRUE( config.Load( second ) );
    EXPECT_EQ( config.StrParams( "lang" ), "ru" );
    EXPECT_EQ( config.IntParams( "music" ), 2 );
}

TEST_F( TinyConfigFile, FileIsReadUpToItsFirstZeroByte )
{
    // The explicit length keeps the text behind the zero byte: 6 + 5 + 1 + 6 = 18. The line "b =
    // 2" ends at that byte without a newline and still counts.
    load( std::string( "a = 1\nb = 2\0c = 3\n", 18 ) );
    EXPECT_EQ( config.IntParams( "a" ), 1 );
    EXPECT_EQ( config.StrParams( "b" ), "2" );
    EXPECT_FALSE( config.Exists( "c" ) );
}

TEST_F( TinyConfigFile, MissingFileFailsAndKeepsEarlierEntries )
{
    load( "debug = 3\n" );

    const std::string missing = folder.file( "missing.cfg" );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( config.Load( missing ) );
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE( log.find( "open:  " + missing + ": No such file or directory\n" ), std::string::npos ) << log;
    EXPECT_EQ( config.IntParams( "debug" ), 3 );
}

TEST_F( TinyConfigFile, EmptyFileAddsNothing )
{
    load( "" );
    EXPECT_FALSE( config.Exists( "anything" ) );
}

TEST( TinyConfig, AbsentKeyReadsAsEmptyAndZero )
{
    const TinyConfig config( '=', '#' );
    EXPECT_FALSE( config.Exists( "sound" ) );
    EXPECT_EQ( config.StrParams( "sound" ), "" );
    EXPECT_EQ( config.IntParams( "sound" ), 0 );
}

TEST( TinyConfig, SeparatorAndCommentAreThoseGivenAtConstruction )
{
    TinyConfig config( ':', ';' );
    // With ':' and ';' the characters '=' and '#' are ordinary key text, so the last line splits
    // into "key = value" and "3".
    config.Parse( "; width: 1\n# height: 2\nkey = value: 3\n" );

    EXPECT_FALSE( config.Exists( "width" ) );
    EXPECT_EQ( config.IntParams( "# height" ), 2 );
    EXPECT_EQ( config.StrParams( "key = value" ), "3" );
}
