/*
 * Checks the tools that measure, edit and combine single font letters, comparing their results
 * with letters and small hand-made pictures from the test kit. The first cases pin down how ink is
 * told from shadow, and later ones lean on that, since inkRows turns a letter into text through
 * the same ink test. The edit and mark cases watch the pixels and the x and y offsets together,
 * because a letter that grows or shrinks has to keep its remaining ink in place. The last case
 * works on a list of letters addressed by character code.
 */
#include "agg_font_letter.h"

#include <vector>

#include <gtest/gtest.h>

#include "kit_font.h"
#include "kit_image.h"

namespace {
    using norvane::Sprite;
    using norvane::AGG::Mark;

    // Font sheets begin at code 32, so a letter's index is its code less 32: 'H' is 72 and sits at
    // index 40.
    constexpr uint32_t letterH = 'H' - 32;

    // A sprite of one row of opaque colours.
    Sprite rowSprite( const std::vector<uint8_t> & colours, const int32_t x, const int32_t y )
    {
        // With a height of one, the image layer read back from a result lists the columns from
        // left to right, so it can be compared with a plain list of colours.
        return Sprite( kit::makeImage( static_cast<int32_t>( colours.size() ), 1, colours ), x, y );
    }

    // The ink of rows [from, to) of a letter, as '#' and '.'.
    std::vector<std::string> inkRows( const norvane::Image & letter, const int32_t from, const int32_t to )
    {
        std::vector<std::string> rows;
        for ( int32_t y = from; y < to; ++y ) {
            std::string row;
            for ( int32_t x = 0; x < letter.width(); ++x ) {
                // Shadow and empty pixels both become '.', so letters that differ only in colour
                // or shadow compare as equal.
                row.push_back( norvane::AGG::isInk( letter, x, y ) ? '#' : '.' );
            }
            rows.push_back( row );
        }
        return rows;
    }
} // namespace

TEST( LetterShape, InkBoxStrokeAndColourOfBothFonts )
{
    const norvane::AGG::InkShape normal = norvane::AGG::inkShape( kit::fontLetter( letterH, false ) );
    EXPECT_EQ( normal.box, norvane::Rect( 1, 0, 10, 14 ) );
    EXPECT_EQ( normal.stroke, 2 );
    EXPECT_EQ( normal.colour, kit::fontInkColour );

    const norvane::AGG::InkShape small = norvane::AGG::inkShape( kit::fontLetter( letterH, true ) );
    EXPECT_EQ( small.box, norvane::Rect( 1, 0, 5, 7 ) );
    EXPECT_EQ( small.stroke, 1 );

    EXPECT_TRUE( norvane::AGG::inkShape( Sprite() ).empty() );
    // A picture can have pixels and still no ink: transform value 2 is shadow, so nine such pixels
    // give an empty shape.
    EXPECT_TRUE( norvane::AGG::inkShape( kit::makeUniformImage( 3, 3, 5, 2 ) ).empty() );
}

TEST( LetterShape, InkOnlyDropsShadowAndKeepsOffset )
{
    const Sprite letter = kit::fontLetter( letterH, false );
    const Sprite ink = norvane::AGG::inkOnly( letter );
    EXPECT_EQ( ink.x(), letter.x() );
    EXPECT_EQ( ink.y(), letter.y() );
    for ( const uint8_t value : kit::transformLayer( ink ) ) {
        // Transform value 0 is an opaque pixel and 1 an empty one. Shadow lies above that, so a
        // limit of 1 shows that none is left.
        EXPECT_LE( value, 1 );
    }
    EXPECT_EQ( inkRows( ink, 0, ink.height() ), inkRows( letter, 0, letter.height() ) );
}

TEST( LetterEdit, WidenNarrowAndDropRowsKeepTheRestInPlace )
{
    const Sprite source = rowSprite( { 1, 2, 3, 4 }, 3, -5 );

    // Column 1 holds colour 2 and is repeated twice more. The columns to its right move over,
    // while the sprite's own offset stays.
    const Sprite wide = norvane::AGG::widened( source, 1, 2 );
    EXPECT_EQ( kit::imageLayer( wide ), ( std::vector<uint8_t>{ 1, 2, 2, 2, 3, 4 } ) );
    EXPECT_EQ( wide.x(), 3 );
    EXPECT_EQ( wide.y(), -5 );

    const Sprite narrow = norvane::AGG::narrowed( source, 1, 2 );
    EXPECT_EQ( kit::imageLayer( narrow ), ( std::vector<uint8_t>{ 1, 4 } ) );
    EXPECT_EQ( narrow.x(), 3 );

    // Never narrower than one column, and a column past the end is moved back inside.
    EXPECT_EQ( kit::imageLayer( norvane::AGG::narrowed( source, 2, 10 ) ), ( std::vector<uint8_t>{ 1 } ) );
    // Column 9 becomes column 3, the last one, so colour 4 is the one removed here and the one
    // repeated below.
    EXPECT_EQ( kit::imageLayer( norvane::AGG::narrowed( source, 9, 1 ) ), ( std::vector<uint8_t>{ 1, 2, 3 } ) );
    EXPECT_EQ( kit::imageLayer( norvane::AGG::widened( source, 9, 1 ) ), ( std::vector<uint8_t>{ 1, 2, 3, 4, 4 } ) );

    const Sprite column( kit::makeImage( 1, 4, { 10, 11, 12, 13 } ), 0, 7 );
    // The row list may be unsorted, repeat a row or name rows that do not exist. Here only rows 0
    // and 2 go, and the second 2 must not remove another row.
    const Sprite shorter = norvane::AGG::withoutRows( column, { 2, 0, 2, 9, -1 } );
    EXPECT_EQ( kit::imageLayer( shorter ), ( std::vector<uint8_t>{ 11, 13 } ) );
    // The offset grows by the two removed rows, 7 + 2 = 9, so the bottom edge stays at 11: 7 + 4
    // before and 9 + 2 after.
    EXPECT_EQ( shorter.y(), 9 );
    EXPECT_TRUE( norvane::AGG::withoutRows( column, { 0, 1, 2, 3 } ).empty() );

    for ( const Sprite & result : { norvane::AGG::widened( Sprite(), 0, 3 ), norvane::AGG::narrowed( Sprite(), 0, 3 ),
                                    norvane::AGG::withoutRows( Sprite(), { 0 } ) } ) {
        EXPECT_TRUE( result.empty() );
    }
}

TEST( LetterEdit, PlacingInkClipsAtBothLettersAndLeavesTheRestAlone )
{
    const Sprite from( kit::makeImage( 3, 1, { 7, 8, 9 }, { 0, 1, 0 } ) );
    Sprite to( kit::makeImage( 3, 1, { 1, 1, 1 } ) );

    // Half the area lies left of the source, the rest reaches past the target.
    norvane::AGG::placeInk( from, { -1, 0, 4, 1 }, to, 0, 0 );
    // The area covers source columns -1 to 2. Column -1 does not exist, 0 puts colour 7 at target
    // column 1, 1 is transparent and leaves the target's colour, and 2 would land on column 3,
    // past the edge.
    EXPECT_EQ( kit::imageLayer( to ), ( std::vector<uint8_t>{ 1, 7, 1 } ) );

    norvane::AGG::placeInk( from, { 0, 0, 3, 1 }, to, 2, 0 );
    EXPECT_EQ( kit::imageLayer( to ), ( std::vector<uint8_t>{ 1, 7, 7 } ) );

    // Three placements that must change nothing: a target column past the edge, a source row past
    // the picture, and a source without pixels.
    norvane::AGG::placeInk( from, { 0, 0, 3, 1 }, to, 5, 0 );
    norvane::AGG::placeInk( from, { 0, 5, 3, 1 }, to, 0, 0 );
    norvane::AGG::placeInk( Sprite(), { 0, 0, 3, 1 }, to, 0, 0 );
    EXPECT_EQ( kit::imageLayer( to ), ( std::vector<uint8_t>{ 1, 7, 7 } ) );

    // Rows are matched through the offsets: row 0 of a letter placed at y 4 lands on row 2 of one placed at y 2.
    const Sprite high( kit::makeImage( 1, 1, { 5 } ), 0, 4 );
    // A blank letter has no ink of its own, so a '#' in the result can only come from the
    // placement.
    Sprite low = norvane::AGG::blankLetter( 1, 3, 0, 2 );
    norvane::AGG::placeInkAligned( high, { 0, 0, 1, 1 }, low, 0 );
    EXPECT_EQ( inkRows( low, 0, 3 ), ( std::vector<std::string>{ ".", ".", "#" } ) );
}

TEST( LetterMarks, MarkAboveAddsTheStyleRowsAndKeepsTheBodyInPlace )
{
    for ( const bool small : { false, true } ) {
        const norvane::AGG::LetterStyle & style = small ? norvane::AGG::smallLetterStyle : norvane::AGG::normalLetterStyle;
        const Sprite source = kit::fontLetter( 'o' - 32, small );
        for ( const Mark mark : { Mark::Dots, Mark::Acute, Mark::Grave, Mark::Circumflex, Mark::Breve } ) {
            const Sprite marked = norvane::AGG::withMarkAbove( source, mark, style );
            // The added rows and the upward shift of y must be the same number. Otherwise the body
            // would sit higher or lower than the unmarked letter beside it.
            const int32_t rows = small ? 2 : 3;
            EXPECT_EQ( marked.width(), source.width() );
            EXPECT_EQ( marked.height(), source.height() + rows );
            EXPECT_EQ( marked.x(), source.x() );
            EXPECT_EQ( marked.y(), source.y() - rows );
            // Skipping the added rows leaves the body, whose ink has to match the source row for
            // row.
            EXPECT_EQ( inkRows( marked, rows, marked.height() ), inkRows( source, 0, source.height() ) );
            // The size checks would also pass with empty rows on top, so the added rows are
            // compared with a blank letter of their size.
            EXPECT_NE( inkRows( marked, 0, rows ), inkRows( norvane::AGG::blankLetter( marked.width(), rows, 0, 0 ), 0, rows ) )
                << "no mark drawn, small " << small;
        }
    }

    // The three accents of the small font, over o's five columns.
    const Sprite o = kit::fontLetter( 'o' - 32, true );
    const norvane::AGG::LetterStyle & style = norvane::AGG::smallLetterStyle;
    // The acute leans from column 3 down to column 2. The grave below is its mirror, from 2 down
    // to 3.
    EXPECT_EQ( inkRows( norvane::AGG::withMarkAbove( o, Mark::Acute, style ), 0, 2 ), ( std::vector<std::string>{ "...#..", "..#..." } ) );
    EXPECT_EQ( inkRows( norvane::AGG::withMarkAbove( o, Mark::Grave, style ), 0, 2 ), ( std::vector<std::string>{ "..#...", "...#.." } ) );
    EXPECT_EQ( inkRows( norvane::AGG::withMarkAbove( o, Mark::Circumflex, style ), 0, 2 ),
               ( std::vector<std::string>{ "...#..", "..#.#." } ) );
    // Two dots fill only the upper row. The lower one stays empty as the gap that keeps them apart
    // from the body.
    EXPECT_EQ( inkRows( norvane::AGG::withMarkAbove( o, Mark::Dots, style ), 0, 2 ), ( std::vector<std::string>{ "..#.#.", "......" } ) );
}

TEST( LetterMarks, MarkTakenFromAnotherLetterSitsOverTheNewBody )
{
    const norvane::AGG::LetterStyle & style = norvane::AGG::normalLetterStyle;
    const Sprite o = kit::fontLetter( 'o' - 32, false );
    const Sprite u = kit::fontLetter( 'u' - 32, false );
    const Sprite oCircumflex = norvane::AGG::withMarkAbove( o, Mark::Circumflex, style );

    // o and u share their width, so the copied mark is the drawn one.
    EXPECT_TRUE(
        kit::sameLetter( norvane::AGG::withMarkOf( u, oCircumflex, style ), norvane::AGG::withMarkAbove( u, Mark::Circumflex, style ) ) );

    // A source without a separate mark gives the body alone.
    const Sprite plain = norvane::AGG::withMarkOf( u, o, style );
    // The three mark rows are added even when there is nothing to copy into them, so the letter's
    // size does not depend on the source having a mark.
    EXPECT_EQ( plain.height(), u.height() + 3 );
    EXPECT_EQ( inkRows( plain, 0, 3 ), inkRows( norvane::AGG::blankLetter( u.width(), 3, 0, 0 ), 0, 3 ) );
}

TEST( LetterMarks, CedillaAndTailGrowTheLetterAndDrawIntoTheNewPart )
{
    const Sprite c = kit::fontLetter( 'c' - 32, false );
    const Sprite cedilla = norvane::AGG::withCedilla( c, norvane::AGG::normalLetterStyle );
    EXPECT_EQ( cedilla.height(), c.height() + 2 );
    // Growth is downward, so y must stay; moving it would lift the body.
    EXPECT_EQ( cedilla.y(), c.y() );
    const norvane::AGG::InkShape body = norvane::AGG::inkShape( c );
    // Extra height alone could be blank rows. The lower ink edge shows that something was drawn
    // there.
    EXPECT_GT( norvane::AGG::inkShape( cedilla ).bottom(), body.bottom() );

    const Sprite u = kit::fontLetter( 'U' - 32, true );
    const Sprite tailed = norvane::AGG::withTail( u, 2, 1, norvane::AGG::smallLetterStyle );
    EXPECT_EQ( tailed.width(), u.width() + 2 );
    EXPECT_EQ( tailed.height(), u.height() + 1 );
    EXPECT_EQ( tailed.x(), u.x() );
    EXPECT_EQ( tailed.y(), u.y() );
    const norvane::AGG::InkShape shape = norvane::AGG::inkShape( tailed );
    const norvane::AGG::InkShape source = norvane::AGG::inkShape( u );
    // The tail has to reach the outermost new column and the new row, so the ink box grows by the
    // same 2 and 1 as the picture.
    EXPECT_EQ( shape.right(), source.right() + 2 );
    EXPECT_EQ( shape.bottom(), source.bottom() + 1 );

    // Only the absence of ink is asked for, not an empty sprite, so a result may have a size as
    // long as nothing is drawn in it.
    for ( const Sprite & empty : { norvane::AGG::withMarkAbove( Sprite(), Mark::Dots, norvane::AGG::normalLetterStyle ),
                                   norvane::AGG::withCedilla( Sprite(), norvane::AGG::normalLetterStyle ),
                                   norvane::AGG::withTail( Sprite(), 2, 1, norvane::AGG::normalLetterStyle ) } ) {
        EXPECT_FALSE( kit::hasInk( empty ) );
    }
}

TEST( LetterMarks, ShadowFallsByTheStyleOffset )
{
    for ( const bool small : { false, true } ) {
        // The canvas starts fully transparent and gets one opaque pixel at index 1, so whatever
        // else changes was written by redrawShadow.
        Sprite dot( kit::makeImage( 3, 4, std::vector<uint8_t>( 12, 0 ), std::vector<uint8_t>( 12, 1 ) ) );
        norvane::SetPixel( dot, 1, 0, 9 );
        norvane::AGG::redrawShadow( dot, small ? norvane::AGG::smallLetterStyle : norvane::AGG::normalLetterStyle );
        const std::vector<uint8_t> transform = kit::transformLayer( dot );
        // The ink is at column 1 of row 0. In a picture three wide, index 3 is column 0 of row 1
        // and index 6 is column 0 of row 2: one left and one down for the small font, one left and
        // two down for the normal one.
        const size_t shadow = small ? 3 : 6;
        for ( size_t i = 0; i < transform.size(); ++i ) {
            const uint8_t expected = ( i == 1 ) ? 0 : ( i == shadow ? 2 : 1 );
            EXPECT_EQ( transform[i], expected ) << "pixel " << i << ", small " << small;
        }
    }
}

TEST( LetterSheet, CodesOutsideTheListReadEmptyAndAreNeverWritten )
{
    std::vector<Sprite> letters = kit::fontSheet( true, 3 );
    norvane::AGG::LetterSheet sheet( letters, norvane::AGG::smallLetterStyle );

    // Three letters cover codes 32 to 34. Code 31 lies before the first index and 35 is the first
    // past the end.
    EXPECT_TRUE( sheet[31].empty() );
    EXPECT_TRUE( sheet[35].empty() );
    EXPECT_TRUE( kit::sameLetter( sheet[34], letters[2] ) );

    sheet.copy( 35, 33 );
    sheet.copy( 31, 33 );
    // Code 200 would be index 168. The list keeps its three letters instead of growing to reach
    // it.
    sheet.set( 200, kit::fontLetter( 5, true ) );
    EXPECT_EQ( letters.size(), 3U );

    // The change shows in the caller's vector, so the sheet works on that list itself and needs it
    // to stay alive.
    sheet.copy( 32, 34 );
    EXPECT_TRUE( kit::sameLetter( letters[0], letters[2] ) );
}
