/*
 * Builds new letters out of existing font sprites: it adds accents, cedillas and tails, changes
 * widths and heights, and keeps the results in a sheet indexed by character code. A pixel is ink
 * when its transform value is 0, and both measuring and ink copying rest on that test. The
 * functions that add a mark or tail share one path: strip the old shadow, measure the ink, move it
 * to a larger blank letter, paint the addition, and redraw the shadow last so that it follows the
 * finished outline. Edits that add or remove columns or rows leave the shadow alone;
 * LetterSheet::set redraws it on storing.
 */
#include "agg_font_letter.h"

#include <algorithm>
#include <array>

#include "image_tool.h"

namespace {
    // Both values are non-zero, so neither transparent nor shadow pixels pass isInk.
    constexpr uint8_t transparent = 1;
    constexpr uint8_t shadowTransform = 2;

    // Letter 0 of a sheet stands for the space.
    constexpr uint32_t firstCode = 32;

    // An area cut to the image; false when nothing of it is left.
    bool clipArea( const norvane::Image & image, norvane::Rect & area )
    {
        // The sums below are made in 64 bits because x + width may not fit into 32. An area with x
        // = -2 and width = 5 becomes x = 0 and width = 3; the caller has to account for the two
        // lost columns itself, as placeInk does.
        const int64_t left = std::max<int64_t>( area.x, 0 );
        const int64_t top = std::max<int64_t>( area.y, 0 );
        const int64_t right = std::min<int64_t>( int64_t{ area.x } + area.width, image.width() );
        const int64_t bottom = std::min<int64_t>( int64_t{ area.y } + area.height, image.height() );
        if ( right <= left || bottom <= top ) {
            return false;
        }
        area = { static_cast<int32_t>( left ), static_cast<int32_t>( top ), static_cast<int32_t>( right - left ),
                 static_cast<int32_t>( bottom - top ) };
        return true;
    }

    // The ink box of rows [from, to) only.
    norvane::Rect inkBoxOfRows( const norvane::Image & letter, const int32_t from, const int32_t to )
    {
        // The left edge starts beyond the last column and the right edge before the first, so the
        // first ink pixel sets both. A top of -1 doubles as the sign that no ink was found, which
        // yields an empty box.
        int32_t left = letter.width();
        int32_t right = -1;
        int32_t top = -1;
        int32_t bottom = -1;
        for ( int32_t y = std::max( from, 0 ); y < std::min( to, letter.height() ); ++y ) {
            for ( int32_t x = 0; x < letter.width(); ++x ) {
                if ( !norvane::AGG::isInk( letter, x, y ) ) {
                    continue;
                }
                left = std::min( left, x );
                right = std::max( right, x );
                if ( top < 0 ) {
                    top = y;
                }
                bottom = y;
            }
        }
        if ( top < 0 ) {
            return {};
        }
        return { left, top, right - left + 1, bottom - top + 1 };
    }

    bool rowHasInk( const norvane::Image & letter, const int32_t y )
    {
        for ( int32_t x = 0; x < letter.width(); ++x ) {
            if ( norvane::AGG::isInk( letter, x, y ) ) {
                return true;
            }
        }
        return false;
    }

    // Marks are one pixel thin in the small font and at most two in the normal one, whatever the letter's strokes.
    int32_t markThickness( const norvane::AGG::InkShape & shape, const norvane::AGG::LetterStyle & style )
    {
        // Without the upper limit a heavy letter would get a mark as thick as its strokes, and the
        // two rows reserved for a mark's shape could not carry it.
        return style.small ? 1 : std::clamp( shape.stroke, 1, 2 );
    }

    // Draws a mark whose lowest row ends at `bottom` (exclusive) over the columns of `body`.
    void drawMark( norvane::Image & letter, const norvane::Rect & body, const norvane::AGG::Mark mark, const int32_t thickness,
                   const bool small, const int32_t bottom, const uint8_t colour )
    {
        using norvane::AGG::Mark;
        using norvane::AGG::paintArea;

        // Apart from the dots, a mark takes exactly two rows, bottom - 2 and bottom - 1, and is
        // built from runs of t pixels that meet corner to corner.
        const int32_t t = thickness;
        const int32_t centre = body.x + body.width / 2;
        // A run of t pixels centred on the body.
        const int32_t middle = centre - t / 2;
        const int32_t upper = bottom - 2;
        const int32_t lower = bottom - 1;

        switch ( mark ) {
            case Mark::Dots: {
                // Each dot sits a quarter of the body width in from its side. With t = 1 a body 8
                // wide gets dots at columns 2 and 5.
                const int32_t dotHeight = small ? 1 : 2;
                int32_t left = body.x + body.width / 4;
                int32_t right = body.x + body.width - body.width / 4 - t;
                // The dots need at least one free column between them or they merge into a bar.
                // With t = 1 a body 4 wide gives columns 1 and 2, so the dots move out to the
                // body's edges, columns 0 and 3.
                if ( right - left < t + 1 ) {
                    left = body.x;
                    right = body.x + body.width - t;
                }
                paintArea( letter, { left, bottom - dotHeight, t, dotHeight }, colour );
                paintArea( letter, { right, bottom - dotHeight, t, dotHeight }, colour );
                break;
            }
            case Mark::Acute:
                paintArea( letter, { centre, upper, t, 1 }, colour );
                paintArea( letter, { centre - t, lower, t, 1 }, colour );
                break;
            case Mark::Grave:
                paintArea( letter, { centre - t, upper, t, 1 }, colour );
                paintArea( letter, { centre, lower, t, 1 }, colour );
                break;
            case Mark::Circumflex:
                paintArea( letter, { middle, upper, t, 1 }, colour );
                paintArea( letter, { middle - t, lower, t, 1 }, colour );
                paintArea( letter, { middle + t, lower, t, 1 }, colour );
                break;
            case Mark::Breve:
                paintArea( letter, { middle - t, upper, t, 1 }, colour );
                paintArea( letter, { middle + t, upper, t, 1 }, colour );
                paintArea( letter, { middle, lower, t, 1 }, colour );
                break;
        }
    }
} // namespace

namespace norvane::AGG {
    bool isInk( const Image & letter, const int32_t x, const int32_t y )
    {
        // The bounds test lets callers probe outside the letter and get "no ink" instead of
        // reading past the transform layer.
        if ( letter.empty() || x < 0 || y < 0 || x >= letter.width() || y >= letter.height() ) {
            return false;
        }
        return letter.transform()[static_cast<size_t>( y ) * static_cast<size_t>( letter.width() ) + static_cast<size_t>( x )] == 0;
    }

    // The stroke is an estimate: the first ink run of each row is measured and the shortest one
    // wins, so wide horizontal bars don't count as long as some row crosses a single upright. A
    // letter without ink returns the default shape, which callers must check with empty() before
    // using the box.
    InkShape inkShape( const Image & letter )
    {
        InkShape shape;
        shape.box = inkBoxOfRows( letter, 0, letter.height() );
        if ( shape.empty() ) {
            return shape;
        }

        std::array<uint32_t, 256> colourCount{};
        int32_t thinnest = shape.box.width;
        for ( int32_t y = shape.box.y; y < shape.bottom(); ++y ) {
            int32_t run = 0;
            bool runEnded = false;
            for ( int32_t x = shape.box.x; x < shape.right(); ++x ) {
                if ( !isInk( letter, x, y ) ) {
                    // Once a gap follows the first run, the run length is frozen. A row of two ink
                    // pixels, a gap and three more counts as 2, though all five still vote for the
                    // colour.
                    runEnded = runEnded || run > 0;
                    continue;
                }
                ++colourCount[letter.image()[static_cast<size_t>( y ) * static_cast<size_t>( letter.width() ) + static_cast<size_t>( x )]];
                if ( !runEnded ) {
                    ++run;
                }
            }
            // Rows without ink inside the box, such as the gap under the dot of an "i", would
            // otherwise give a stroke of 0.
            if ( run > 0 ) {
                thinnest = std::min( thinnest, run );
            }
        }
        shape.stroke = std::max( thinnest, 1 );
        // The most frequent ink colour wins; on a tie max_element returns the first, so the lowest
        // palette index is taken.
        shape.colour = static_cast<uint8_t>( std::max_element( colourCount.begin(), colourCount.end() ) - colourCount.begin() );
        return shape;
    }

    // Works on a copy and turns shadow pixels into transparent ones. Without this, a shadow drawn
    // for the old outline would remain beside the new one after the letter is changed.
    Sprite inkOnly( const Sprite & letter )
    {
        Sprite ink( letter );
        if ( ink.empty() ) {
            return ink;
        }
        const size_t size = static_cast<size_t>( ink.width() ) * static_cast<size_t>( ink.height() );
        uint8_t * colours = ink.image();
        uint8_t * transform = ink.transform();
        for ( size_t i = 0; i < size; ++i ) {
            if ( transform[i] != 0 ) {
                transform[i] = transparent;
                colours[i] = 0;
            }
        }
        return ink;
    }

    Sprite blankLetter( const int32_t width, const int32_t height, const int32_t x, const int32_t y )
    {
        Sprite letter;
        // A size below 1 leaves the sprite without pixels but still positioned, which happens when
        // the source letter is empty or withoutRows drops all rows.
        if ( width >= 1 && height >= 1 ) {
            letter.resize( width, height );
            letter.reset();
        }
        letter.setPosition( x, y );
        return letter;
    }

    // Copies ink pixels only, so whatever the target already holds shows through the gaps of the
    // source. Parts falling outside either image are dropped.
    void placeInk( const Image & from, const Rect & area, Image & to, const int32_t x, const int32_t y )
    {
        Rect source = area;
        if ( from.empty() || to.empty() || !clipArea( from, source ) ) {
            return;
        }
        // Clipping may have moved the source corner, and the target moves by the same amount. For
        // an area at x = -2 placed at column 5, source column 0 lands on column 7, where it would
        // have been without clipping.
        const int32_t shiftX = x + ( source.x - area.x );
        const int32_t shiftY = y + ( source.y - area.y );
        const size_t fromWidth = static_cast<size_t>( from.width() );
        const size_t toWidth = static_cast<size_t>( to.width() );
        for ( int32_t row = 0; row < source.height; ++row ) {
            const int32_t toY = shiftY + row;
            if ( toY < 0 || toY >= to.height() ) {
                continue;
            }
            for ( int32_t column = 0; column < source.width; ++column ) {
                const int32_t toX = shiftX + column;
                const size_t fromOffset = static_cast<size_t>( source.y + row ) * fromWidth + static_cast<size_t>( source.x + column );
                if ( toX < 0 || toX >= to.width() || from.transform()[fromOffset] != 0 ) {
                    continue;
                }
                const size_t toOffset = static_cast<size_t>( toY ) * toWidth + static_cast<size_t>( toX );
                to.image()[toOffset] = from.image()[fromOffset];
                to.transform()[toOffset] = 0;
            }
        }
    }

    void placeInkAligned( const Sprite & from, const Rect & area, Sprite & to, const int32_t x )
    {
        // Both sprites measure y from a common origin, so the row is converted through it. With
        // from.y() = -10, area.y = 3 and to.y() = -12 the ink lands on row 5 of the target.
        placeInk( from, area, to, x, from.y() + area.y - to.y() );
    }

    void eraseArea( Image & letter, const Rect & area )
    {
        // Erasing goes through the transform value, since isInk looks at that and not at the
        // colour.
        FillTransform( letter, area.x, area.y, area.width, area.height, transparent );
    }

    void paintArea( Image & letter, const Rect & area, const uint8_t colour )
    {
        Fill( letter, area.x, area.y, area.width, area.height, colour );
    }

    void paintStroke( Image & letter, const Point & from, const Point & to, const int32_t thickness, const uint8_t colour )
    {
        // Thickness grows to the right only, by repeating the line one column further each time. A
        // steep stroke gets thicker this way, while a horizontal one merely gets longer. A
        // thickness of 0 or less draws nothing.
        for ( int32_t i = 0; i < thickness; ++i ) {
            DrawLine( letter, { from.x + i, from.y }, { to.x + i, to.y }, colour );
        }
    }

    // Splits the letter before the given column and fills the gap with copies of that column. With
    // width 6, column 3 and count 2, columns 0-2 stay, 3-5 move to 5-7, and new columns 3 and 4
    // both repeat old column 3.
    Sprite widened( const Sprite & letter, int32_t column, const int32_t count )
    {
        if ( letter.empty() || count <= 0 ) {
            return letter;
        }
        column = std::clamp( column, 0, letter.width() );

        Sprite wide = blankLetter( letter.width() + count, letter.height(), letter.x(), letter.y() );
        const int32_t height = letter.height();
        Copy( letter, 0, 0, wide, 0, 0, column, height );
        Copy( letter, column, 0, wide, column + count, 0, letter.width() - column, height );
        // A column equal to the width means adding at the right edge, where no column exists to
        // repeat, so the last one is used.
        const int32_t repeated = std::min( column, letter.width() - 1 );
        for ( int32_t i = 0; i < count; ++i ) {
            Copy( letter, repeated, 0, wide, column + i, 0, 1, height );
        }
        return wide;
    }

    Sprite narrowed( const Sprite & letter, int32_t column, int32_t count )
    {
        if ( letter.empty() || count <= 0 ) {
            return letter;
        }
        // At least one column has to remain; a letter one pixel wide is returned unchanged.
        count = std::min( count, letter.width() - 1 );
        if ( count <= 0 ) {
            return letter;
        }
        // Keeps the removed range inside the letter by sliding it left. With width 6 and count 2,
        // a column of 5 becomes 4 and columns 4 and 5 are cut.
        column = std::clamp( column, 0, letter.width() - count );

        Sprite narrow = blankLetter( letter.width() - count, letter.height(), letter.x(), letter.y() );
        const int32_t height = letter.height();
        Copy( letter, 0, 0, narrow, 0, 0, column, height );
        Copy( letter, column + count, 0, narrow, column, 0, letter.width() - column - count, height );
        return narrow;
    }

    Sprite withoutRows( const Sprite & letter, std::vector<int32_t> rows )
    {
        // Invalid rows and duplicates must go before the size is taken, because the count of
        // remaining entries sets both the new height and the new position. Sorting comes before
        // unique, which drops only neighbouring duplicates, and binary_search below relies on it
        // too.
        rows.erase(
            std::remove_if( rows.begin(), rows.end(), [&letter]( const int32_t row ) { return row < 0 || row >= letter.height(); } ),
            rows.end() );
        std::sort( rows.begin(), rows.end() );
        rows.erase( std::unique( rows.begin(), rows.end() ), rows.end() );
        if ( letter.empty() || rows.empty() ) {
            return letter;
        }

        const int32_t removed = static_cast<int32_t>( rows.size() );
        // Moving the letter down by the number of removed rows keeps its bottom edge in place. A
        // letter at y = -10 with height 10 that loses two rows ends up at y = -8 with height 8,
        // and still ends at 0.
        Sprite shorter = blankLetter( letter.width(), letter.height() - removed, letter.x(), letter.y() + removed );
        int32_t target = 0;
        for ( int32_t y = 0; y < letter.height(); ++y ) {
            if ( std::binary_search( rows.begin(), rows.end(), y ) ) {
                continue;
            }
            Copy( letter, 0, y, shorter, 0, target, letter.width(), 1 );
            ++target;
        }
        return shorter;
    }

    Sprite withMarkAbove( const Sprite & letter, const Mark mark, const LetterStyle & style )
    {
        const Sprite ink = inkOnly( letter );
        const InkShape shape = inkShape( ink );
        const int32_t rows = style.markRows;

        // The new rows are added on top and y goes up by as many, so the body keeps its place on
        // the line. A letter without ink still gets the extra rows, just no mark.
        Sprite marked = blankLetter( ink.width(), ink.height() + rows, ink.x(), ink.y() - rows );
        placeInk( ink, { 0, 0, ink.width(), ink.height() }, marked, 0, rows );
        if ( !shape.empty() ) {
            // The normal font leaves a free row between mark and body; the small font only under dots.
            const bool gap = !style.small || mark == Mark::Dots;
            // With ink starting at row 0 and markRows = 3 the normal font gets bottom = 2: the
            // mark fills rows 0 and 1, row 2 stays free and the body starts at row 3. Fewer
            // markRows would push the top of such a mark above the image.
            const int32_t bottom = shape.box.y + rows - ( gap ? 1 : 0 );
            drawMark( marked, shape.box, mark, markThickness( shape, style ), style.small, bottom, shape.colour );
        }
        redrawShadow( marked, style );
        return marked;
    }

    // Takes the mark's pixels, colours included, from an existing marked letter instead of drawing
    // them. This works only if an empty row separates mark and body there.
    Sprite withMarkOf( const Sprite & letter, const Sprite & marked, const LetterStyle & style )
    {
        const Sprite ink = inkOnly( letter );
        const Sprite markInk = inkOnly( marked );
        const InkShape shape = inkShape( ink );
        const InkShape markShape = inkShape( markInk );
        const int32_t rows = style.markRows;

        Sprite result = blankLetter( ink.width(), ink.height() + rows, ink.x(), ink.y() - rows );
        placeInk( ink, { 0, 0, ink.width(), ink.height() }, result, 0, rows );

        if ( !shape.empty() && !markShape.empty() ) {
            // The mark is the ink above the first empty row; the body starts at the next ink below it.
            int32_t markEnd = markShape.box.y;
            while ( markEnd < markShape.bottom() && rowHasInk( markInk, markEnd ) ) {
                ++markEnd;
            }
            int32_t bodyTop = markEnd;
            while ( bodyTop < markShape.bottom() && !rowHasInk( markInk, bodyTop ) ) {
                ++bodyTop;
            }

            // If mark and body touch, or nothing follows the mark, the search runs to the bottom
            // of the ink. No mark is copied then, but the result keeps its extra rows.
            if ( bodyTop < markShape.bottom() ) {
                const Rect markBox = inkBoxOfRows( markInk, markShape.box.y, markEnd );
                const Rect markedBody = inkBoxOfRows( markInk, bodyTop, markInk.height() );
                // Lines up the centres of the two bodies rather than the mark itself, so a mark
                // that sits off centre keeps its offset. A body at x = 0 with width 9 has its
                // centre at 4, one at x = 1 with width 5 at 3, and the mark moves one column
                // right.
                const int32_t shiftX = ( shape.box.x + shape.box.width / 2 ) - ( markedBody.x + markedBody.width / 2 );
                // Keeps the distance from the mark's top to the body's top. With the mark at row 0
                // and its body at row 3, a letter whose ink starts at row 2 and markRows = 3 has
                // its body at row 5, so the mark starts at row 2.
                const int32_t targetY = shape.box.y + rows - ( bodyTop - markBox.y );
                placeInk( markInk, markBox, result, markBox.x + shiftX, targetY );
            }
        }
        redrawShadow( result, style );
        return result;
    }

    Sprite withCedilla( const Sprite & letter, const LetterStyle & style )
    {
        const Sprite ink = inkOnly( letter );
        const InkShape shape = inkShape( ink );

        // Two rows are added below and y stays the same, so the cedilla hangs under the letter
        // without moving it. They are enough even when the ink reaches the last row.
        Sprite result = blankLetter( ink.width(), ink.height() + 2, ink.x(), ink.y() );
        placeInk( ink, { 0, 0, ink.width(), ink.height() }, result, 0, 0 );
        if ( !shape.empty() ) {
            const int32_t t = markThickness( shape, style );
            const int32_t x = shape.centre() - t / 2;
            paintArea( result, { x, shape.bottom(), t, 1 }, shape.colour );
            // The second row steps left by the full thickness, giving a hook. With a centre of 4
            // and t = 2 the first row covers columns 3-4 and the second 1-2.
            paintArea( result, { x - t, shape.bottom() + 1, t, 1 }, shape.colour );
        }
        redrawShadow( result, style );
        return result;
    }

    Sprite withTail( const Sprite & letter, const int32_t extraColumns, const int32_t extraRows, const LetterStyle & style )
    {
        const Sprite ink = inkOnly( letter );
        const InkShape shape = inkShape( ink );

        Sprite result = blankLetter( ink.width() + extraColumns, ink.height() + extraRows, ink.x(), ink.y() );
        placeInk( ink, { 0, 0, ink.width(), ink.height() }, result, 0, 0 );
        if ( !shape.empty() ) {
            // The tail continues the letter's own strokes, so it uses the measured stroke without
            // the limit that applies to marks.
            const int32_t t = shape.stroke;
            // If the ink reaches the last row, extraRows must be at least this many for the
            // descender to fit.
            const int32_t tailRows = style.small ? 1 : 2;
            // The foot runs from the right-hand stroke to the new right edge, the descender hangs from its end.
            paintArea( result, { shape.right() - t, shape.bottom() - t, t + extraColumns, t }, shape.colour );
            // With right() = 7, bottom() = 9, a stroke of 2 and two extra columns, the foot covers
            // columns 5-8 in rows 7-8 and the descender columns 7-8 from row 9 down.
            paintArea( result, { shape.right() + extraColumns - t, shape.bottom(), t, tailRows }, shape.colour );
        }
        redrawShadow( result, style );
        return result;
    }

    void redrawShadow( Sprite & letter, const LetterStyle & style )
    {
        updateShadow( letter, style.shadowOffset, shadowTransform );
    }

    const Sprite & LetterSheet::operator[]( const uint32_t code ) const
    {
        static const Sprite noLetter;
        // Testing the lower bound first matters: the subtraction is unsigned and would wrap for
        // codes under 32. Code 33 maps to index 1. Codes outside the sheet give a shared empty
        // sprite, so the returned reference is valid for them too.
        if ( code < firstCode || code - firstCode >= _letters.size() ) {
            return noLetter;
        }
        return _letters[code - firstCode];
    }

    void LetterSheet::copy( const uint32_t code, const uint32_t source )
    {
        // The letter is copied with its shadow as it stands. A source code outside the sheet
        // stores an empty letter under the target code.
        setAsIs( code, Sprite( ( *this )[source] ) );
    }

    void LetterSheet::set( const uint32_t code, Sprite letter )
    {
        // The shadow is redrawn with the sheet's own style, so letters from widened, narrowed or
        // withoutRows can be passed in directly. Use setAsIs for a letter whose shadow must stay
        // untouched.
        redrawShadow( letter, _style );
        setAsIs( code, std::move( letter ) );
    }

    void LetterSheet::setAsIs( const uint32_t code, Sprite letter )
    {
        // The sheet does not grow: a letter for a code beyond its end is silently dropped.
        if ( code < firstCode || code - firstCode >= _letters.size() ) {
            return;
        }
        _letters[code - firstCode] = std::move( letter );
    }
} // namespace norvane::AGG
