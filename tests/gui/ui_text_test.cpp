#include "ui_text.h"

#include <string>

#include <gtest/gtest.h>

#include "image.h"
#include "text_test_fonts.h"

namespace {
    using norvane::FontColor;
    using norvane::FontSize;
    using norvane::FontType;
    using textkit::canvas;
    using textkit::rowText;

    const FontType normal{ FontSize::NORMAL, FontColor::WHITE };
    const FontType small{ FontSize::SMALL, FontColor::WHITE };
    // A size past the table: no letters, line height 0.
    const FontType beyond{ static_cast<FontSize>( 3 ), FontColor::WHITE };

    class TextLayout : public testing::Test
    {
    protected:
        textkit::BlockFonts _fonts;
    };
} // namespace

TEST_F( TextLayout, RowsAndHeightsAtAWidth )
{
    // Normal letters are 8 wide, a space 6, a row 17 high.
    struct Case
    {
        const char * text;
        int32_t width;
        int32_t rows;
    };
    const Case cases[] = {
        { "", 100, 0 },
        { "ab", 100, 1 },
        // The empty row between two newlines, and the empty row after a final one.
        { "ab\n\ncd", 100, 3 },
        { "ab\n", 100, 2 },
        // A word wider than the width is split after the letter that crosses it; when that letter is the last one,
        // an empty row follows.
        { "abcdef", 20, 3 },
        { "abcdefg", 20, 3 },
        // A space that does not fit ends its row; the next row starts after it.
        { "abc d", 26, 2 },
        // A word that does not fit moves to the next row whole.
        { "ab cd", 30, 2 },
        { "ab cd", 38, 1 },
        // At a width of 0 or less every character, spaces included, is a row of its own, and an empty row ends.
        { "ab c", 0, 5 },
        { "ab c", -7, 5 },
        { "a\nb", 0, 4 },
    };
    for ( const Case & c : cases ) {
        const norvane::Text text( c.text, normal );
        EXPECT_EQ( text.rows( c.width ), c.rows ) << '"' << c.text << "\" at " << c.width;
        EXPECT_EQ( text.height( c.width ), c.rows * 17 ) << '"' << c.text << "\" at " << c.width;
    }
}

TEST_F( TextLayout, ASizeWithoutLettersCountsOneRowWithoutDividingByZero )
{
    const norvane::Text text( "ab cd\nef", beyond );
    EXPECT_EQ( text.height(), 0 );
    EXPECT_EQ( text.rows( 10 ), 1 );
    EXPECT_EQ( text.height( 10 ), 0 );
    EXPECT_EQ( text.rows( 0 ), 1 );

    norvane::MultiFontText multi;
    multi.add( text );
    EXPECT_EQ( multi.rows( 10 ), 1 );
    EXPECT_EQ( multi.height( 10 ), 0 );
}

TEST_F( TextLayout, UnsupportedBytesMeasureAndDrawAsQuestionMarks )
{
    // Tab, carriage return, a newline on one line, a control byte and codes past the font's 96 letters.
    const norvane::Text odd( std::string( "\t\r\n\x01\x80\xFF" ), normal );
    const norvane::Text marks( "??????", normal );
    EXPECT_EQ( odd.width(), 6 * textkit::normalWidth );
    EXPECT_EQ( odd.width(), marks.width() );

    norvane::Image drawn = canvas( 60, 20 );
    odd.draw( 2, 0, drawn );
    norvane::Image expected = canvas( 60, 20 );
    marks.draw( 2, 0, expected );
    EXPECT_TRUE( textkit::sameImage( drawn, expected ) );
    EXPECT_EQ( rowText( drawn, 1, 0, 52 ), ".." + std::string( 48, '?' ) + ".." );

    // In a row layout the newline breaks the row instead.
    EXPECT_EQ( norvane::Text( "a\nb", normal ).rows( 100 ), 2 );
}

TEST_F( TextLayout, SpacesAdvanceByTheSizesWidth )
{
    struct Case
    {
        FontSize size;
        int32_t space;
        int32_t height;
    };
    const Case cases[] = {
        { FontSize::SMALL, 4, 11 }, { FontSize::NORMAL, 6, 17 }, { FontSize::LARGE, 12, 33 }, { static_cast<FontSize>( 3 ), 0, 0 }
    };
    for ( const Case & c : cases ) {
        const norvane::Text text( "   ", { c.size, FontColor::WHITE } );
        EXPECT_EQ( text.width(), 3 * c.space ) << static_cast<int>( c.size );
        EXPECT_EQ( text.height(), c.height ) << static_cast<int>( c.size );
    }
}

TEST_F( TextLayout, EmptyTextsMeasureNothingAndDrawNothing )
{
    const norvane::Text text( "", normal );
    EXPECT_TRUE( text.empty() );
    EXPECT_EQ( text.height( 100 ), 0 );
    EXPECT_EQ( text.rows( 100 ), 0 );

    norvane::MultiFontText multi;
    multi.add( text );
    multi.add( norvane::Text( "", small ) );
    EXPECT_TRUE( multi.empty() );
    EXPECT_EQ( multi.height(), 0 );
    EXPECT_EQ( multi.height( 100 ), 0 );
    EXPECT_EQ( multi.rows( 100 ), 0 );

    norvane::Image image = canvas( 20, 20 );
    const norvane::Image before = image;
    text.draw( 0, 0, 20, image );
    multi.draw( 0, 0, 20, image );
    EXPECT_TRUE( textkit::sameImage( image, before ) );

    // An output without pixels is left alone.
    norvane::Image none;
    norvane::Text( "ab", normal ).draw( 0, 0, 20, none );
    EXPECT_TRUE( none.empty() );
}

TEST_F( TextLayout, AOneRowTextIsCentredWithoutItsTrailingSpaces )
{
    norvane::Image image = canvas( 60, 20 );
    norvane::Text( "ab  ", normal ).draw( 0, 0, 60, image );
    // "ab" is 16 wide: (60 - 16) / 2 = 22.
    EXPECT_EQ( rowText( image, 1 ), std::string( 22, '.' ) + std::string( 8, 'a' ) + std::string( 8, 'b' ) + std::string( 22, '.' ) );
    EXPECT_EQ( rowText( image, 0 ), std::string( 60, '.' ) );
}

TEST_F( TextLayout, TwoRowsAreRewrappedAtTheNarrowestWidthThatKeepsTwo )
{
    // At 60 the rows would be "ab cd ef " and "gh"; at the narrowest width that still gives two rows (38) they are
    // "ab cd " and "ef gh", each 38 wide without the space, the block centred in 60: (60 - 38) / 2 = 11.
    const norvane::Text text( "ab cd ef gh", normal );
    ASSERT_EQ( text.rows( 60 ), 2 );
    ASSERT_EQ( text.rows( 38 ), 2 );
    ASSERT_GT( text.rows( 37 ), 2 );

    norvane::Image image = canvas( 60, 40 );
    text.draw( 0, 0, 60, image );
    const std::string margin( 11, '.' );
    const auto letters = []( const char first, const char second ) { return std::string( 8, first ) + std::string( 8, second ); };
    EXPECT_EQ( rowText( image, 1 ), margin + letters( 'a', 'b' ) + std::string( 6, '.' ) + letters( 'c', 'd' ) + margin );
    EXPECT_EQ( rowText( image, 18 ), margin + letters( 'e', 'f' ) + std::string( 6, '.' ) + letters( 'g', 'h' ) + margin );
}

TEST_F( TextLayout, AWidthBelowOneDrawsOneLine )
{
    const norvane::Text text( "ab cd", normal );
    norvane::Image limited = canvas( 60, 40 );
    text.draw( 3, 2, 0, limited );
    norvane::Image line = canvas( 60, 40 );
    text.draw( 3, 2, line );
    EXPECT_TRUE( textkit::sameImage( limited, line ) );
    EXPECT_EQ( rowText( line, 3, 3, 38 ),
               std::string( 8, 'a' ) + std::string( 8, 'b' ) + "......" + std::string( 8, 'c' ) + std::string( 8, 'd' ) );
}

TEST_F( TextLayout, MultiFontTextMeasuresItsPartsTogether )
{
    norvane::MultiFontText multi;
    norvane::Text first( "ab ", normal );
    multi.add( std::move( first ) );
    EXPECT_TRUE( first.empty() );
    multi.add( norvane::Text( "cd", small ) );
    EXPECT_EQ( multi.width(), 16 + 6 + 10 );
    EXPECT_EQ( multi.height(), 17 );
    EXPECT_EQ( multi.text(), "ab cd" );
    EXPECT_EQ( multi.rows( 100 ), 1 );
    // The small part goes on the row where the normal one stopped; at 24 "cd" moves to a second row.
    EXPECT_EQ( multi.rows( 24 ), 2 );
    EXPECT_EQ( multi.height( 24 ), 34 );
}

TEST_F( TextLayout, MultiFontPartsShareRowsAndSmallerFontsSitInTheMiddle )
{
    norvane::MultiFontText multi;
    multi.add( norvane::Text( "ab ", normal ) );
    multi.add( norvane::Text( "cd", small ) );

    // One line: the small letters 3 rows lower, (17 - 11) / 2, and the pen goes on from part to part.
    norvane::Image line = canvas( 60, 20 );
    multi.draw( 1, 0, line );
    EXPECT_EQ( rowText( line, 1, 1, 32 ), std::string( 8, 'a' ) + std::string( 8, 'b' ) + std::string( 16, '.' ) );
    EXPECT_EQ( rowText( line, 4, 23, 10 ), std::string( 5, 'c' ) + std::string( 5, 'd' ) );
    EXPECT_EQ( rowText( line, 3, 23, 10 ), std::string( 10, '.' ) );

    // Width-limited on one row: centred with the spaces that end rows counted, (100 - 32) / 2 = 34.
    norvane::Image centred = canvas( 100, 20 );
    multi.draw( 0, 0, 100, centred );
    EXPECT_EQ( rowText( centred, 1, 0, 50 ), std::string( 34, '.' ) + std::string( 8, 'a' ) + std::string( 8, 'b' ) );
    EXPECT_EQ( rowText( centred, 4, 56, 10 ), std::string( 5, 'c' ) + std::string( 5, 'd' ) );
}

TEST_F( TextLayout, MultiFontRowsAreEachCentredInTheNarrowedWidth )
{
    // Rows "ab" (16) and "cdef" in small letters (20): the narrowest width for two rows is 20, the block sits at
    // (100 - 20) / 2 = 40, the first row 2 further in.
    norvane::MultiFontText multi;
    multi.add( norvane::Text( "ab\n", normal ) );
    multi.add( norvane::Text( "cdef", small ) );
    ASSERT_EQ( multi.rows( 100 ), 2 );
    ASSERT_EQ( multi.rows( 19 ), 3 );

    norvane::Image image = canvas( 100, 40 );
    multi.draw( 0, 0, 100, image );
    EXPECT_EQ( rowText( image, 1, 0, 60 ), std::string( 42, '.' ) + std::string( 8, 'a' ) + std::string( 8, 'b' ) + ".." );
    EXPECT_EQ( rowText( image, 17 + 3 + 1, 0, 62 ), std::string( 40, '.' ) + std::string( 5, 'c' ) + std::string( 5, 'd' ) +
                                                        std::string( 5, 'e' ) + std::string( 5, 'f' ) + ".." );
}

TEST_F( TextLayout, AWordStartingAPartOnABegunRowMovesToTheNextRowWhole )
{
    // "cdef" does not fit after "ab " at 40: it goes to the second row whole instead of being split after "cde". Two
    // rows are narrowest at 32; the block sits at (40 - 32) / 2 = 4 and the first row 5 further in, centred with its
    // space.
    norvane::MultiFontText multi;
    multi.add( norvane::Text( "ab ", normal ) );
    multi.add( norvane::Text( "cdef", normal ) );
    EXPECT_EQ( multi.rows( 40 ), 2 );
    EXPECT_EQ( multi.rows( 32 ), 2 );
    EXPECT_EQ( multi.rows( 31 ), 3 );

    norvane::Image image = canvas( 40, 40 );
    multi.draw( 0, 0, 40, image );
    EXPECT_EQ( rowText( image, 1 ), std::string( 9, '.' ) + std::string( 8, 'a' ) + std::string( 8, 'b' ) + std::string( 15, '.' ) );
    EXPECT_EQ( rowText( image, 18 ), std::string( 4, '.' ) + std::string( 8, 'c' ) + std::string( 8, 'd' ) + std::string( 8, 'e' ) +
                                         std::string( 8, 'f' ) + "...." );

    // A word at the start of a row is still split when it is wider than the width.
    norvane::MultiFontText split;
    split.add( norvane::Text( "ab\n", normal ) );
    split.add( norvane::Text( "cdefgh", normal ) );
    EXPECT_EQ( split.rows( 40 ), 3 );
}
