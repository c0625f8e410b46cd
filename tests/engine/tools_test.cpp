/*
 * Checks string, file, geometry and checksum helpers against fixed results. Many tests run a table
 * of cases through one function and stream the input into the failure message, so that a failing
 * row can be found. The file tests work in a temporary folder and also compare its listing where a
 * save must leave no extra file behind. The geometry tests compare whole point lists and
 * rectangles, so the order of points and the exact edges matter.
 */
#include "tools.h"

#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "kit_files.h"

using norvane::Point;
using norvane::Rect;

TEST( StringTools, TrimRemovesOuterWhitespaceOnly )
{
    EXPECT_EQ( StringTrim( "  \t" ), "" );
    EXPECT_EQ( StringTrim( " a b " ), "a b" );
    EXPECT_EQ( StringTrim( "\r\n\v\fx\f" ), "x" );
    EXPECT_EQ( StringTrim( "" ), "" );
}

TEST( StringTools, LowerChangesOnlyAsciiCapitals )
{
    // '@' and '[' are the ASCII neighbours of 'A' and 'Z', so a range check that is off by one
    // would show here. The byte 0xC4 lies outside ASCII and must stay.
    EXPECT_EQ( StringLower( "AbZ09[@\xC4" ), "abz09[@\xC4" );
}

TEST( StringTools, ShortNumbersSwitchUnitsAboveThousandAndMillion )
{
    struct Case
    {
        int value;
        const char * text;
    };
    // The limits are exclusive on both sides of zero: 1000 and -1000 are written out, 1001 becomes
    // "1K". The division cuts towards zero, so 999999 gives 999K and -2500 gives -2K. INT_MIN has
    // no positive counterpart in an int, so its magnitude cannot be had by plain negation.
    const Case cases[] = { { 1000, "1000" }, { 1001, "1K" },     { 999999, "999K" }, { 1000000, "1000K" },  { 1000001, "1M" },
                           { -2500, "-2K" }, { -1000, "-1000" }, { 0, "0" },         { INT_MIN, "-2147M" }, { INT_MAX, "2147M" } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( GetStringShort( c.value ), c.text ) << c.value;
    }
}

TEST( StringTools, CountBitsAndSign )
{
    EXPECT_EQ( CountBits( 0 ), 0u );
    EXPECT_EQ( CountBits( 0xFFFFFFFFu ), 32u );
    EXPECT_EQ( CountBits( 0x80000101u ), 3u );
    EXPECT_EQ( Sign( -7 ), -1 );
    EXPECT_EQ( Sign( 0 ), 0 );
    EXPECT_EQ( Sign( INT_MAX ), 1 );
}

TEST( StringTools, ReplaceRestartsSoThatFormedOccurrencesAreReplacedToo )
{
    // "abb" becomes "ab" after one replacement, and that new occurrence is replaced as well, which
    // leaves "a". In the same way "xaabb" below shrinks to "xab" and then to "x".
    std::string text = "abb";
    StringReplace( text, "ab", "a" );
    EXPECT_EQ( text, "a" );

    text = "%{count} of %{count} %{name}";
    StringReplace( text, "%{count}", 12 );
    EXPECT_EQ( text, "12 of 12 %{name}" );

    text = "xaabb";
    StringReplace( text, "ab", "" );
    EXPECT_EQ( text, "x" );

    text = "unchanged";
    StringReplace( text, "%{x}", "y" );
    EXPECT_EQ( text, "unchanged" );
}

TEST( StringTools, ReplaceEndsWhenTheReplacementHoldsThePattern )
{
    // Here the replacement contains the pattern, so searching it again would never end. Only the
    // occurrences of the original text are replaced, once each: "aaa" gives six letters.
    std::string text = "%{name} and %{name}";
    StringReplace( text, "%{name}", "[%{name}]" );
    EXPECT_EQ( text, "[%{name}] and [%{name}]" );

    text = "aaa";
    StringReplace( text, "a", "aa" );
    EXPECT_EQ( text, "aaaaaa" );

    text = "x";
    StringReplace( text, "x", "x" );
    EXPECT_EQ( text, "x" );
}

TEST( StringTools, ReplaceEndsWhenReplacementsKeepReFormingThePattern )
{
    struct Case
    {
        const char * text;
        const char * pattern;
        const char * replacement;
        const char * expected;
    };
    // The third row runs "aab", "abba", "bbaba", "bbbbaa" and stops, as no "ab" is left. The first
    // row would go "aab", "abbaa", "bbaabaa" and on without end, so its result is that of a single
    // pass over the original occurrences.
    const Case cases[] = {
        // Each replacement forms a new occurrence with the text beside it and the text grows for ever: every
        // occurrence of the text as it was is replaced once.
        { "aab", "ab", "bbaa", "abbaa" },
        { "abab", "ab", "bbaa", "bbaabbaa" },
        // Occurrences formed by longer replacements that do run out are all replaced.
        { "aab", "ab", "bba", "bbbbaa" },
        { "xaaab", "ab", "bba", "xbbbbbbbbaaa" },
        // Replacements of the pattern's length always end, however often they re-form it.
        { "aabb", "ab", "ba", "bbaa" },
        { "aaaaaaaabbbbbbbb", "ab", "ba", "bbbbbbbbaaaaaaaa" },
    };
    for ( const Case & c : cases ) {
        std::string text = c.text;
        StringReplace( text, c.pattern, c.replacement );
        EXPECT_EQ( text, c.expected ) << c.text << " " << c.pattern << " -> " << c.replacement;
    }
}

TEST( StringTools, InsertPlacesBeforeThePositionOrAppends )
{
    EXPECT_EQ( InsertString( "abc", 1, "X" ), "aXbc" );
    EXPECT_EQ( InsertString( "abc", 0, "X" ), "Xabc" );
    // Position 3 is the end of the text, and a position beyond it is treated the same instead of
    // failing.
    EXPECT_EQ( InsertString( "abc", 3, "X" ), "abcX" );
    EXPECT_EQ( InsertString( "abc", 10, "X" ), "abcX" );
}

TEST( StringTools, HexStringIsPaddedLowerCaseTwosComplement )
{
    // The width counts digits without the "0x" and is a minimum: -1 needs eight digits and gets
    // them although 2 were asked for. Without an argument the width is 8.
    EXPECT_EQ( GetHexString( 255, 4 ), "0x00ff" );
    EXPECT_EQ( GetHexString( -1, 2 ), "0xffffffff" );
    EXPECT_EQ( GetHexString( 0xABC ), "0x00000abc" );
}

TEST( StringTools, GetIntReadsNumbersHexAndWords )
{
    struct Case
    {
        const char * text;
        int value;
    };
    // Words are matched whatever their case, and unknown ones such as "ten" give 0. So does a
    // number with anything before or after it, or a prefix or sign without digits. Values beyond
    // the range of int stop at INT_MAX or INT_MIN. A result of 0 therefore does not tell a real
    // zero from unreadable text.
    const Case cases[] = { { "12", 12 },
                           { "+12", 12 },
                           { "-12", -12 },
                           { "", 0 },
                           { "0x1F", 31 },
                           { "0X1f", 31 },
                           { "On", 1 },
                           { "ONE", 1 },
                           { "two", 2 },
                           { "Nine", 9 },
                           { "ten", 0 },
                           { "12a", 0 },
                           { "0x1G", 0 },
                           { " 12", 0 },
                           { "99999999999", INT_MAX },
                           { "-99999999999", INT_MIN },
                           { "-5", -5 },
                           { "0xa", 10 },
                           { "0x", 0 },
                           { "-", 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( GetInt( c.text ), c.value ) << '"' << c.text << '"';
    }
}

TEST( StringTools, SplitKeepsInnerEmptyPiecesButNoTrailingOne )
{
    struct Case
    {
        const char * text;
        std::vector<std::string> pieces;
    };
    // A separator closes the piece before it, and an empty rest is not added. So "," gives one
    // empty piece, "a," gives just "a", and the empty text gives no piece at all.
    const Case cases[] = { { "", {} },        { "abc", { "abc" } }, { "a,,b", { "a", "", "b" } }, { ",a", { "", "a" } },
                           { "a,", { "a" } }, { ",", { "" } } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( StringSplit( c.text, "," ), c.pieces ) << c.text;
    }
    EXPECT_EQ( StringSplit( "a::b::", "::" ), ( std::vector<std::string>{ "a", "b" } ) );
    // An empty separator splits nothing and returns the text as one piece.
    EXPECT_EQ( StringSplit( "abc", "" ), std::vector<std::string>{ "abc" } );
}

TEST( FileTools, SaveThenLoadGivesTheSameBytes )
{
    kit::TempDir dir;
    const std::string path = dir.file( "data.bin" );
    std::vector<uint8_t> data( 5000000 );
    for ( size_t i = 0; i < data.size(); ++i ) {
        // The cast keeps i * 7 modulo 256. As 7 is odd, the pattern runs through all 256 byte
        // values before it repeats, zero and newline bytes included, so a text-mode conversion or
        // a stop at zero would be noticed.
        data[i] = static_cast<uint8_t>( i * 7 );
    }

    ASSERT_TRUE( SaveMemToFile( data, path ) );
    EXPECT_EQ( LoadFileToMem( path ), data );

    // A second save replaces the whole file and leaves nothing else behind.
    ASSERT_TRUE( SaveMemToFile( kit::bytes( "short" ), path ) );
    EXPECT_EQ( kit::readFile( path ), kit::bytes( "short" ) );
    EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ "data.bin" } );
}

TEST( FileTools, SaveOfNothingCreatesAnEmptyFile )
{
    kit::TempDir dir;
    ASSERT_TRUE( SaveMemToFile( {}, dir.file( "empty" ) ) );
    // An empty result from `LoadFileToMem` also stands for a failed read, so the existence of the
    // file has to be checked separately.
    EXPECT_TRUE( std::filesystem::is_regular_file( dir.file( "empty" ) ) );
    EXPECT_TRUE( LoadFileToMem( dir.file( "empty" ) ).empty() );
}

TEST( FileTools, SaveIntoAMissingFolderFailsWithAnErrorLine )
{
    kit::TempDir dir;
    const std::string path = dir.file( "missing/data.bin" );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( SaveMemToFile( kit::bytes( "abc" ), path ) );
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE( log.find( "Unable to open file for writing: " + path ), std::string::npos ) << log;
}

TEST( FileTools, FailedWriteKeepsTheOldFileAndLeavesNoTemporary )
{
    kit::TempDir dir;
    const std::string path = dir.file( "save.bin" );
    ASSERT_TRUE( kit::writeTextFile( path, "old content" ) );

    // Starts as true so that the check below can pass only if the save itself reported failure.
    bool saved = true;
    testing::internal::CaptureStderr();
    {
        // `limit` lives only inside these braces, so it is destroyed before the old file and the
        // folder listing are read back.
        kit::FileSizeLimit limit( 64 );
        saved = SaveMemToFile( std::vector<uint8_t>( 4096, 0x55 ), path );
    }
    testing::internal::GetCapturedStderr();

    EXPECT_FALSE( saved );
    EXPECT_EQ( kit::readFile( path ), kit::bytes( "old content" ) );
    EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ "save.bin" } );
}

TEST( FileTools, FailedRenameKeepsTheTargetAndLeavesNoTemporary )
{
    kit::TempDir dir;
    const std::string path = dir.file( "folder" );
    // A file cannot be renamed over an existing directory, so the save has data to write but
    // cannot put it in place. The inner folder shows that the target was not emptied either.
    ASSERT_TRUE( kit::makeDirs( dir.file( "folder/inner" ) ) );

    testing::internal::CaptureStderr();
    EXPECT_FALSE( SaveMemToFile( kit::bytes( "abc" ), path ) );
    testing::internal::GetCapturedStderr();

    EXPECT_TRUE( std::filesystem::is_directory( dir.file( "folder/inner" ) ) );
    EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ "folder" } );
}

TEST( FileTools, LoadGivesNothingForMissingEmptyOrNonRegularFiles )
{
    kit::TempDir dir;
    ASSERT_TRUE( kit::writeTextFile( dir.file( "empty" ), "" ) );
    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ( mkfifo( dir.file( "fifo" ).c_str(), 0600 ), 0 );

    EXPECT_TRUE( LoadFileToMem( dir.file( "missing" ) ).empty() );
    EXPECT_TRUE( LoadFileToMem( dir.file( "empty" ) ).empty() );
    EXPECT_TRUE( LoadFileToMem( dir.path() ).empty() );
    // A pipe has no size to trust; it must not block or be read.
    EXPECT_TRUE( LoadFileToMem( dir.file( "fifo" ) ).empty() );
}

TEST( Geometry, AngleIsElevationMirroredForTargetsOnTheLeft )
{
    struct Case
    {
        Point to;
        double angle;
    };
    // The y axis points down, so a target at (10, -10) lies above and gives +45. A target at (-10,
    // -10) gives the same 45 and not 135, because left and right are mirrored.
    const Case cases[] = { { { -10, -10 }, 45 }, { { 10, 10 }, -45 },  { { 0, 5 }, -90 }, { { 0, -5 }, 90 },
                           { { 10, -10 }, 45 },  { { -10, 10 }, -45 }, { { -10, 0 }, 0 }, { { 10, 0 }, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_NEAR( norvane::GetAngle( { 0, 0 }, c.to ), c.angle, 1e-9 ) << c.to.x << "," << c.to.y;
    }
}

TEST( Geometry, EuclideanLineSpacesPointsByStep )
{
    using Points = std::vector<Point>;
    // A step of 0 gives just the two ends, and equal ends give a single point. In the last case
    // the distance is about 11.18, and step 4 makes three parts of about (-3.33, 1.67); cutting
    // the fractions gives (-3, 1) and (-6, 3).
    EXPECT_EQ( norvane::GetEuclideanLine( { 0, 0 }, { 10, 0 }, 5 ), ( Points{ { 0, 0 }, { 5, 0 }, { 10, 0 } } ) );
    EXPECT_EQ( norvane::GetEuclideanLine( { 0, 0 }, { 10, 0 }, 0 ), ( Points{ { 0, 0 }, { 10, 0 } } ) );
    EXPECT_EQ( norvane::GetEuclideanLine( { 0, 0 }, { 2, 0 }, 10 ), ( Points{ { 0, 0 }, { 2, 0 } } ) );
    EXPECT_EQ( norvane::GetEuclideanLine( { 3, 4 }, { 3, 4 }, 1 ), ( Points{ { 3, 4 } } ) );
    EXPECT_EQ( norvane::GetEuclideanLine( { 0, 0 }, { 1, 0 }, 3 ), ( Points{ { 0, 0 } } ) );
    // Truncation is towards zero on both sides of the origin.
    EXPECT_EQ( norvane::GetEuclideanLine( { 0, 0 }, { -10, 5 }, 4 ), ( Points{ { 0, 0 }, { -3, 1 }, { -6, 3 }, { -10, 5 } } ) );
}

TEST( Geometry, LinePointsEndExactlyOnTheTarget )
{
    using Points = std::vector<Point>;
    struct Case
    {
        Point from;
        Point to;
        int step;
        Points points;
    };
    // The start is left out unless it is also the target, and the target is the last point. From
    // (0, 0) to (4, 0) the walk visits x = 1, 2, 3, 4; step 2 keeps 1 and 3, and 4 is added. From
    // (0, 3) with step 2 the walk lands on the end by itself, so it is not added twice. A step of
    // 0 works like 1.
    const Case cases[] = {
        { { 0, 0 }, { 3, 0 }, 1, { { 1, 0 }, { 2, 0 }, { 3, 0 } } },
        { { 0, 3 }, { 0, 0 }, 1, { { 0, 2 }, { 0, 1 }, { 0, 0 } } },
        { { 0, 3 }, { 0, 0 }, 2, { { 0, 2 }, { 0, 0 } } },
        // The walk's own points are kept and the end is added when the step skips it.
        { { 0, 0 }, { 4, 0 }, 2, { { 1, 0 }, { 3, 0 }, { 4, 0 } } },
        { { 0, 0 }, { 4, 2 }, 1, { { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 2 } } },
        { { 5, 5 }, { 2, 7 }, 1, { { 4, 6 }, { 3, 6 }, { 2, 7 } } },
        { { 0, 0 }, { 1, 3 }, 1, { { 0, 1 }, { 1, 2 }, { 1, 3 } } },
        { { 2, 2 }, { 2, 2 }, 1, { { 2, 2 } } },
        { { 0, 0 }, { 2, 0 }, 0, { { 1, 0 }, { 2, 0 } } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( norvane::GetLinePoints( c.from, c.to, c.step ), c.points )
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }
}

TEST( Geometry, ArcJoinsFourLinesThroughTheBendPoints )
{
    // The bend points lie halfway in x between an end and the apex. Their y is 4, a quarter of the
    // height difference of 8 below the apex at 2.
    const Point from( 0, 10 );
    const Point apex( 8, 2 );
    const Point to( 16, 10 );
    // Bend points: (4, 4) and (12, 4).
    std::vector<Point> expected = norvane::GetLinePoints( from, { 4, 4 }, 2 );
    // The order of the parts is the order of the arc. Each part omits its own start, so the
    // joints, such as the apex, appear once and not twice.
    for ( const auto & [a, b] : { std::pair<Point, Point>( { 4, 4 }, apex ), std::pair<Point, Point>( apex, { 12, 4 } ),
                                  std::pair<Point, Point>( { 12, 4 }, to ) } ) {
        const std::vector<Point> part = norvane::GetLinePoints( a, b, 2 );
        expected.insert( expected.end(), part.begin(), part.end() );
    }

    const std::vector<Point> arc = norvane::GetArcPoints( from, to, apex, 2 );
    EXPECT_EQ( arc, expected );
    EXPECT_EQ( arc.back(), to );
}

TEST( Geometry, RectIndexFindsTheFirstContainingRectangle )
{
    // The rectangles overlap at (6, 6), where the lower index wins. Right edges are exclusive: x =
    // 10 is outside the first one, which covers 0 to 9, and x = 15 is outside the second, which
    // covers 5 to 14.
    const std::vector<Rect> rects = { { 0, 0, 10, 10 }, { 5, 5, 10, 10 } };
    EXPECT_EQ( norvane::GetRectIndex( rects, { 6, 6 } ), 0 );
    EXPECT_EQ( norvane::GetRectIndex( rects, { 10, 6 } ), 1 );
    EXPECT_EQ( norvane::GetRectIndex( rects, { 15, 6 } ), -1 );
    EXPECT_EQ( norvane::GetRectIndex( {}, { 0, 0 } ), -1 );
}

TEST( Geometry, Fixed4BlitPartLiesInsideTheClip )
{
    struct Case
    {
        Rect area;
        Rect clip;
        Rect part;
        Point position;
    };
    // `part` is measured from the corner of `area`, `position` in the coordinates of `clip`. In
    // the first row the area covers 10 to 59 and the clip 0 to 39, so 30 pixels remain in each
    // direction, drawn at (10, 10). Areas that only touch the clip, such as one starting at x =
    // 40, have no overlap and give zero rectangles.
    const Case cases[] = {
        { { 10, 10, 50, 50 }, { 0, 0, 40, 40 }, { 0, 0, 30, 30 }, { 10, 10 } },
        // A cut on the left or at the top shortens the part by the same amount.
        { { -10, 0, 30, 10 }, { 0, 0, 100, 100 }, { 10, 0, 20, 10 }, { 0, 0 } },
        { { 0, -5, 10, 20 }, { 0, 0, 100, 100 }, { 0, 5, 10, 15 }, { 0, 0 } },
        // Cut on both sides.
        { { -10, -10, 100, 100 }, { 0, 0, 20, 30 }, { 10, 10, 20, 30 }, { 0, 0 } },
        { { 5, 5, 10, 10 }, { 0, 0, 100, 100 }, { 0, 0, 10, 10 }, { 5, 5 } },
        // No overlap or nothing to draw.
        { { 40, 0, 10, 10 }, { 0, 0, 40, 40 }, {}, {} },
        { { 0, 0, 0, 10 }, { 0, 0, 40, 40 }, {}, {} },
        { { -10, 0, 10, 10 }, { 0, 0, 40, 40 }, {}, {} },
    };
    for ( const Case & c : cases ) {
        const auto [part, position] = norvane::Fixed4Blit( c.area, c.clip );
        EXPECT_EQ( part, c.part ) << c.area.x << "," << c.area.y;
        EXPECT_EQ( position, c.position ) << c.area.x << "," << c.area.y;
        // An empty part has no pixel that could lie in the clip. For the others the first and the
        // last pixel are checked, hence the - 1 on the exclusive far edges.
        if ( part.width > 0 ) {
            EXPECT_TRUE( c.clip.contains( position ) );
            EXPECT_TRUE( c.clip.contains( { position.x + part.width - 1, position.y + part.height - 1 } ) );
        }
    }
}

TEST( Geometry, BoundaryRectHoldsBoth )
{
    // x runs from 0 to 15 and y from -5 to 10, which gives 15 by 15.
    EXPECT_EQ( norvane::getBoundaryRect( { 0, 0, 10, 10 }, { 5, -5, 10, 5 } ), Rect( 0, -5, 15, 15 ) );
    EXPECT_EQ( norvane::getBoundaryRect( { 3, 3, 1, 1 }, { 3, 3, 1, 1 } ), Rect( 3, 3, 1, 1 ) );
}

TEST( DataTools, Crc32IsTheStandardOne )
{
    const std::string text = "123456789";
    // This is the published check value of CRC-32 for these nine digits.
    EXPECT_EQ( norvane::calculateCRC32( reinterpret_cast<const uint8_t *>( text.data() ), text.size() ), 0xCBF43926u );
    EXPECT_EQ( norvane::calculateCRC32( nullptr, 0 ), 0u );
    const uint8_t zero = 0;
    // A single zero byte must change the result, since the CRC register starts with all bits set
    // and not with zero.
    EXPECT_EQ( norvane::calculateCRC32( &zero, 1 ), 0xD202EF8Du );
}
