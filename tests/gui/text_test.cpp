#include "text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image.h"
#include "kit_screen.h"
#include "screen.h"
#include "statusbar.h"
#include "text_test_fonts.h"
#include "ui_text.h"
#include "widget_screen.h"

namespace {
    using textkit::canvas;
    using textkit::rowText;

    std::string letters( const std::string & text, const int32_t width = textkit::normalWidth )
    {
        std::string row;
        for ( const char c : text ) {
            row += std::string( static_cast<size_t>( width ), c == ' ' ? '.' : c );
        }
        return row;
    }

    std::vector<std::string> lineTexts( const TextBox & box )
    {
        std::vector<std::string> texts;
        for ( const Text & line : box.lines() ) {
            texts.push_back( line.text() );
        }
        return texts;
    }

    class LegacyText : public testing::Test
    {
    protected:
        textkit::BlockFonts _fonts;
    };

    using widget_test::countPresentation;
    using widget_test::presentations;

    class LegacyTextOnDisplay : public LegacyText
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display & display = norvane::Display::instance();
            display.resize( 640, 480 );
            ASSERT_EQ( display.width(), 640 );
            display.fill( textkit::background );
            display.subscribe( nullptr, countPresentation );
            presentations = 0;
        }

        void TearDown() override { norvane::Display::instance().subscribe( nullptr, nullptr ); }

        static std::string displayRow( const int32_t y, const int32_t x, const int32_t width )
        {
            norvane::Image copy( 640, 480 );
            norvane::Copy( norvane::Display::instance(), 0, 0, copy, 0, 0, 640, 480 );
            return rowText( copy, y, x, width );
        }

        kit::VideoSession _session;
    };
} // namespace

TEST_F( LegacyText, MeasuresLettersAndBlanksPerFont )
{
    struct Case
    {
        int font;
        int32_t letter;
        int32_t blank;
        int32_t height;
    };
    const Case cases[] = {
        { LegacyFont::SMALL, 5, 4, 11 },
        { LegacyFont::NORMAL, 8, 6, 17 },
        { LegacyFont::YELLOW_NORMAL, 8, 6, 17 },
        { LegacyFont::YELLOW_SMALL, 5, 4, 11 },
        { LegacyFont::GRAY_NORMAL, 8, 6, 17 },
        { LegacyFont::GRAY_SMALL, 5, 4, 11 },
        { LegacyFont::LARGE, -1, 12, 33 },
        // Any other flag draws nothing but blanks of the normal width.
        { 0, 6, 6, 17 },
        { 3, 6, 6, 17 },
        { 128, 6, 6, 17 },
    };
    for ( const Case & c : cases ) {
        if ( c.letter >= 0 ) {
            EXPECT_EQ( Text::getCharacterWidth( 'a', c.font ), c.letter ) << c.font;
        }
        EXPECT_EQ( Text::getCharacterWidth( ' ', c.font ), c.blank ) << c.font;
        EXPECT_EQ( Text::getCharacterWidth( '\t', c.font ), c.blank ) << c.font;
        // Codes past the 96 letters are blanks, not question marks.
        EXPECT_EQ( Text::getCharacterWidth( 0x80, c.font ), c.blank ) << c.font;

        const Text blanks( "  ", c.font );
        EXPECT_EQ( blanks.w(), 2 * c.blank ) << c.font;
        EXPECT_EQ( blanks.h(), c.height ) << c.font;
    }

    const Text empty;
    EXPECT_EQ( empty.w(), 0 );
    EXPECT_EQ( empty.h(), 0 );
    EXPECT_EQ( empty.font(), LegacyFont::NORMAL );
    EXPECT_EQ( Text( "a", LegacyFont::NORMAL ).h(), 17 );
}

TEST_F( LegacyText, SettingStringOrFontMeasuresAgain )
{
    Text text( "ab", LegacyFont::NORMAL );
    EXPECT_EQ( text.w(), 16 );
    text.Set( LegacyFont::SMALL );
    EXPECT_EQ( text.w(), 10 );
    EXPECT_EQ( text.h(), 11 );
    text.Set( "abc" );
    EXPECT_EQ( text.w(), 15 );
    text.Set( "a b", LegacyFont::NORMAL );
    EXPECT_EQ( text.w(), 22 );
    EXPECT_EQ( text.Size(), 3U );
    text.Clear();
    EXPECT_EQ( text.w(), 0 );
    EXPECT_EQ( text.h(), 0 );
}

TEST_F( LegacyText, DrawsTwoRowsBelowTheTopAndCutsBeforeTheMaximumWidth )
{
    const Text text( std::string( "ab\x80" ) + "c", LegacyFont::NORMAL );

    struct Case
    {
        int32_t maxWidth;
        std::string row;
    };
    const Case cases[] = {
        // The byte past the font is a blank of 6.
        { 0, letters( "ab" ) + "......" + letters( "c" ) },
        // A letter that would end exactly at the limit is not drawn.
        { 16, letters( "a" ) },
        { 17, letters( "ab" ) },
        { 30, letters( "ab" ) },
        { 31, letters( "ab" ) + "......" + letters( "c" ) },
    };
    for ( const Case & c : cases ) {
        norvane::Image image = canvas( 40, 20 );
        text.Blit( 2, 0, c.maxWidth, image );
        const std::string row = c.row + std::string( 38 - c.row.size(), '.' );
        // Block letters sit one row below their line's top, which is 2 below the text's top.
        EXPECT_EQ( rowText( image, 3, 2, 38 ), row ) << c.maxWidth;
        EXPECT_EQ( rowText( image, 2, 2, 38 ), std::string( 38, '.' ) ) << c.maxWidth;
    }

    norvane::Image image = canvas( 20, 20 );
    const norvane::Image before = image;
    Text().Blit( 0, 0, image );
    EXPECT_TRUE( textkit::sameImage( image, before ) );
}

TEST_F( LegacyText, FitWidthIsTheLongestStartThatFits )
{
    struct Case
    {
        const char * text;
        int32_t width;
        int32_t fit;
    };
    const Case cases[] = {
        { "abc", 24, 24 }, { "abc", 23, 16 }, { "abc", 100, 24 }, { "a c", 14, 14 },
        { "abc", 7, 0 },   { "abc", 0, 0 },   { "abc", -3, 0 },   { "", 50, 0 },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Text::getFitWidth( c.text, LegacyFont::NORMAL, c.width ), c.fit ) << c.text << " in " << c.width;
    }
}

TEST_F( LegacyText, BoxBreaksLinesBeforeTheyReachTheWidth )
{
    struct Case
    {
        const char * text;
        uint32_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "aaaa aaaa", 40, { "aaaa", "aaaa" } },
        // Reaching the width exactly breaks the row.
        { "aaaaa", 40, { "aaaa", "a" } },
        { "aaaa", 40, { "aaaa" } },
        // Blank pieces between newlines take no room.
        { "aa\n\nbb", 100, { "aa", "bb" } },
        { "aa\n", 100, { "aa" } },
        // A byte the font cannot draw is a place to break, and is dropped there like a blank.
        { "aaaa\x80"
          "aaaa",
          40,
          { "aaaa", "aaaa" } },
        // After a break the next line is measured from its own start, so it never gets wider than the box.
        { "aa aaaaaa", 40, { "aa", "aaaa", "aa" } },
        // A row full exactly at a blank that another blank follows: the next row starts with that blank, and a word
        // too long for the rest of it leaves an empty line.
        { "aaaa  aaaaaa", 38, { "aaaa", "", "aaaa", "aa" } },
        // A letter as wide as the box gets a line of its own instead of losing the rest of the piece.
        { "aaa", 5, { "a", "a", "a" } },
        { "ab cd", 8, { "a", "b", "", "c", "d" } },
    };
    for ( const Case & c : cases ) {
        const TextBox box( c.text, LegacyFont::NORMAL, c.width );
        EXPECT_EQ( lineTexts( box ), c.lines ) << '"' << c.text << "\" in " << c.width;
        EXPECT_EQ( box.h(), static_cast<int32_t>( c.lines.size() ) * 17 ) << '"' << c.text << "\" in " << c.width;
        EXPECT_EQ( box.w(), static_cast<int32_t>( c.width ) );
        for ( const Text & line : box.lines() ) {
            if ( line.Size() > 1 ) {
                EXPECT_LT( line.w(), static_cast<int32_t>( c.width ) ) << '"' << line.text() << '"';
            }
        }
    }
}

TEST_F( LegacyText, BoxBlanksBreakAtEachFontsWidth )
{
    struct Case
    {
        int font;
        int32_t blank;
        int32_t height;
    };
    const Case cases[] = {
        { LegacyFont::SMALL, 4, 11 }, { LegacyFont::NORMAL, 6, 17 }, { LegacyFont::GRAY_SMALL, 4, 11 }, { LegacyFont::LARGE, 12, 33 }
    };
    for ( const Case & c : cases ) {
        // "a a" is two letters and a blank wide: it fits one pixel wider, and breaks at its own width.
        const int32_t width = 2 * Text::getCharacterWidth( 'a', c.font ) + c.blank;
        const TextBox fits( "a a", c.font, static_cast<uint32_t>( width + 1 ) );
        EXPECT_EQ( lineTexts( fits ), std::vector<std::string>{ "a a" } ) << c.font;
        EXPECT_EQ( fits.h(), c.height ) << c.font;
        const TextBox breaks( "a a", c.font, static_cast<uint32_t>( width ) );
        EXPECT_EQ( lineTexts( breaks ), ( std::vector<std::string>{ "a", "a" } ) ) << c.font;
        EXPECT_EQ( breaks.h(), 2 * c.height ) << c.font;
    }
}

TEST_F( LegacyText, BoxLinesAreAlignedAndEmptyLinesTakeNoRoomWhenDrawn )
{
    struct Case
    {
        int align;
        int32_t firstLeft;
        int32_t secondLeft;
    };
    // Lines "ab" (16) and "abcd" (32) in a box 40 wide drawn at x 4.
    const Case cases[] = { { 1, 4, 4 }, { 3, 28, 12 }, { 2, 16, 8 }, { 0, 16, 8 } };
    for ( const Case & c : cases ) {
        TextBox box( "ab\nabcd", LegacyFont::NORMAL, 40 );
        box.SetAlign( c.align );
        norvane::Image image = canvas( 50, 40 );
        box.Blit( 4, 1, image );
        EXPECT_EQ( box.GetRect().x, 4 );
        EXPECT_EQ( box.GetRect().y, 1 );
        EXPECT_EQ( rowText( image, 4 ), std::string( static_cast<size_t>( c.firstLeft ), '.' ) + letters( "ab" ) +
                                            std::string( static_cast<size_t>( 50 - c.firstLeft - 16 ), '.' ) )
            << c.align;
        EXPECT_EQ( rowText( image, 21 ), std::string( static_cast<size_t>( c.secondLeft ), '.' ) + letters( "abcd" ) +
                                             std::string( static_cast<size_t>( 50 - c.secondLeft - 32 ), '.' ) )
            << c.align;
    }

    // The empty line counts in the box's height, but the line after it is drawn right under the first.
    TextBox box( "aaaa  aaaaaa", LegacyFont::NORMAL, 38 );
    box.SetAlign( 1 );
    ASSERT_EQ( box.h(), 4 * 17 );
    norvane::Image image = canvas( 40, 80 );
    box.Blit( 0, 0, image );
    EXPECT_EQ( rowText( image, 3 + 17, 0, 32 ), letters( "aaaa" ) );
    EXPECT_EQ( rowText( image, 3 + 34, 0, 16 ), letters( "aa" ) );
    EXPECT_EQ( rowText( image, 3 + 51, 0, 16 ), std::string( 16, '.' ) );
}

TEST_F( LegacyTextOnDisplay, ABoxGivenARectangleDrawsOnTheDisplayAtOnce )
{
    const TextBox box( "ab", LegacyFont::NORMAL, norvane::Rect( 10, 20, 40, 5 ) );
    EXPECT_EQ( box.h(), 17 );
    EXPECT_EQ( displayRow( 23, 10, 40 ), std::string( 12, '.' ) + letters( "ab" ) + std::string( 12, '.' ) );
    EXPECT_EQ( presentations, 0 );
}

TEST_F( LegacyTextOnDisplay, ASpriteShowsOverItsBackgroundAndPutsItBack )
{
    norvane::Display & display = norvane::Display::instance();
    const std::string empty( 24, '.' );
    {
        TextSprite sprite( "ab", LegacyFont::NORMAL, 10, 10 );
        EXPECT_FALSE( sprite.isShow() );
        EXPECT_EQ( sprite.GetRect(), norvane::Rect( 10, 10, 16, 22 ) );

        sprite.Show();
        EXPECT_TRUE( sprite.isShow() );
        EXPECT_EQ( displayRow( 13, 10, 24 ), letters( "ab" ) + std::string( 8, '.' ) );
        sprite.Hide();
        EXPECT_FALSE( sprite.isShow() );
        EXPECT_EQ( displayRow( 13, 10, 24 ), empty );

        // A new text hides the old one first.
        sprite.Show();
        sprite.SetText( "abc", LegacyFont::NORMAL );
        EXPECT_FALSE( sprite.isShow() );
        EXPECT_EQ( displayRow( 13, 10, 24 ), empty );
        EXPECT_EQ( sprite.w(), 24 );
        EXPECT_EQ( sprite.h(), 22 );
        sprite.SetFont( LegacyFont::SMALL );
        EXPECT_EQ( sprite.h(), 16 );

        // Moved while hidden: the old place stays clean, the new one is saved.
        sprite.SetPos( 100, 50 );
        sprite.Show();
        EXPECT_EQ( displayRow( 53, 100, 15 ), letters( "abc", textkit::smallWidth ) );
        EXPECT_EQ( displayRow( 13, 10, 24 ), empty );
        // Destroyed while shown: the text goes.
    }
    EXPECT_EQ( displayRow( 53, 100, 15 ), std::string( 15, '.' ) );

    // An empty text covers 5 rows and draws nothing.
    TextSprite none;
    EXPECT_EQ( none.GetRect(), norvane::Rect( 0, 0, 0, 5 ) );
    none.Show();
    EXPECT_EQ( displayRow( 0, 0, 10 ), std::string( 10, '.' ) );
    EXPECT_EQ( display.width(), 640 );
    EXPECT_EQ( presentations, 0 );
}

TEST_F( LegacyTextOnDisplay, ASpriteMovedWhileShownKeepsItsOwnText )
{
    TextSprite sprite( "ab", LegacyFont::NORMAL, 10, 10 );
    sprite.Show();
    // The game's own look: the background now captured is the text itself.
    sprite.SetPos( 12, 10 );
    sprite.Hide();
    EXPECT_EQ( displayRow( 13, 10, 18 ), letters( "ab" ) + ".." );
}

TEST_F( LegacyTextOnDisplay, TheStatusBarCentresItsMessageAndPresentsOnlyChanges )
{
    StatusBar bar;
    bar.SetCenter( 320, 100 );
    bar.ShowMessage( "abcd" );
    EXPECT_EQ( presentations, 1 );
    // 32 by 22 centred on (320, 100): the corner at (304, 89), letters 3 rows lower.
    EXPECT_EQ( bar.GetRect(), norvane::Rect( 304, 89, 32, 22 ) );
    EXPECT_EQ( displayRow( 92, 300, 40 ), "...." + letters( "abcd" ) + "...." );

    bar.ShowMessage( "abcd" );
    EXPECT_EQ( presentations, 1 );

    bar.ShowMessage( "ab" );
    EXPECT_EQ( presentations, 2 );
    EXPECT_EQ( displayRow( 92, 300, 40 ), std::string( 12, '.' ) + letters( "ab" ) + std::string( 12, '.' ) );

    bar.SetFont( LegacyFont::SMALL );
    EXPECT_EQ( displayRow( 92, 300, 40 ), std::string( 40, '.' ) );
}
