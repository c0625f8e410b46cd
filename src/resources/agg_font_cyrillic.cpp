#include <algorithm>

#include "agg_font_letter.h"
#include "image_tool.h"

namespace {
    using norvane::Rect;
    using norvane::Sprite;
    using norvane::AGG::InkShape;
    using norvane::AGG::LetterSheet;
    using norvane::AGG::Mark;

    // Windows-1251 codes of the letters built here.
    enum Cyrillic : uint32_t
    {
        CapitalIo = 168,
        SmallIo = 184,
        CapitalA = 192,
        CapitalBe,
        CapitalVe,
        CapitalGhe,
        CapitalDe,
        CapitalIe,
        CapitalZhe,
        CapitalZe,
        CapitalI,
        CapitalShortI,
        CapitalKa,
        CapitalEl,
        CapitalEm,
        CapitalEn,
        CapitalO,
        CapitalPe,
        CapitalEr,
        CapitalEs,
        CapitalTe,
        CapitalU,
        CapitalEf,
        CapitalHa,
        CapitalTse,
        CapitalChe,
        CapitalSha,
        CapitalShcha,
        CapitalHardSign,
        CapitalYeru,
        CapitalSoftSign,
        CapitalE,
        CapitalYu,
        CapitalYa,
        SmallA,
        SmallBe,
        SmallVe,
        SmallGhe,
        SmallDe,
        SmallIe,
        SmallZhe,
        SmallZe,
        SmallI,
        SmallShortI,
        SmallKa,
        SmallEl,
        SmallEm,
        SmallEn,
        SmallO,
        SmallPe,
        SmallEr,
        SmallEs,
        SmallTe,
        SmallU,
        SmallEf,
        SmallHa,
        SmallTse,
        SmallChe,
        SmallSha,
        SmallShcha,
        SmallHardSign,
        SmallYeru,
        SmallSoftSign,
        SmallE,
        SmallYu,
        SmallYa
    };

    static_assert( SmallYa == 255, "The Cyrillic letters end the code page" );

    // A letter's ink and its shape, read once.
    struct Piece
    {
        Sprite ink;
        InkShape shape;

        int32_t x() const { return shape.box.x; }

        int32_t y() const { return shape.box.y; }

        int32_t w() const { return shape.box.width; }

        int32_t h() const { return shape.box.height; }

        int32_t right() const { return shape.right(); }

        int32_t bottom() const { return shape.bottom(); }

        int32_t t() const { return shape.stroke; }

        uint8_t colour() const { return shape.colour; }

        bool empty() const { return shape.empty(); }
    };

    Piece pieceOf( const LetterSheet & sheet, const uint32_t code )
    {
        Piece piece{ sheet.ink( code ), {} };
        piece.shape = norvane::AGG::inkShape( piece.ink );
        return piece;
    }

    Piece pieceOf( Sprite ink )
    {
        Piece piece{ std::move( ink ), {} };
        piece.shape = norvane::AGG::inkShape( piece.ink );
        return piece;
    }

    bool rowIsInkBetween( const Sprite & ink, const int32_t y, const int32_t left, const int32_t right )
    {
        for ( int32_t x = left; x < right; ++x ) {
            if ( !norvane::AGG::isInk( ink, x, y ) ) {
                return false;
            }
        }
        return left < right;
    }

    // The rows of the bar across the top, read just right of the stem.
    int32_t topBarRows( const Piece & piece )
    {
        int32_t rows = 0;
        while ( rows < piece.h() && norvane::AGG::isInk( piece.ink, piece.x() + piece.t(), piece.y() + rows ) ) {
            ++rows;
        }
        return std::max( rows, 1 );
    }

    // The first row of the bar that closes an upper bowl (B's middle bar), read down the middle column below the top
    // bar; the middle row when there is none.
    int32_t middleBarTop( const Piece & piece )
    {
        const int32_t column = piece.shape.centre();
        int32_t y = piece.y();
        while ( y < piece.bottom() && norvane::AGG::isInk( piece.ink, column, y ) ) {
            ++y;
        }
        while ( y < piece.bottom() && !norvane::AGG::isInk( piece.ink, column, y ) ) {
            ++y;
        }
        return y < piece.bottom() - 1 ? y : piece.shape.middle();
    }

    // The rightmost ink column of rows [from, to), or -1.
    int32_t rightmostInk( const Sprite & ink, const int32_t from, const int32_t to )
    {
        int32_t right = -1;
        for ( int32_t y = from; y < to; ++y ) {
            for ( int32_t x = 0; x < ink.width(); ++x ) {
                if ( norvane::AGG::isInk( ink, x, y ) ) {
                    right = std::max( right, x );
                }
            }
        }
        return right;
    }

    // A rectangle of a letter as a letter of its own, placed where the rectangle was.
    Sprite cut( const Sprite & ink, const Rect & area )
    {
        Sprite part = norvane::AGG::blankLetter( area.width, area.height, ink.x() + area.x, ink.y() + area.y );
        norvane::AGG::placeInk( ink, area, part, 0, 0 );
        return part;
    }

    Sprite mirrored( const Sprite & ink )
    {
        return Sprite( norvane::Flip( ink, true, false ), ink.x(), ink.y() );
    }

    // The piece made exactly `width` columns wide by leaving out or repeating its middle columns.
    Sprite fittedWidth( const Sprite & part, const int32_t width )
    {
        const int32_t change = width - part.width();
        if ( change < 0 ) {
            return norvane::AGG::narrowed( part, part.width() / 2 + change / 2, -change );
        }
        return norvane::AGG::widened( part, part.width() / 2, change );
    }

    void placeWhole( const Sprite & from, Sprite & to, const int32_t x, const int32_t y )
    {
        norvane::AGG::placeInk( from, { 0, 0, from.width(), from.height() }, to, x, y );
    }

    void placeWholeAligned( const Sprite & from, Sprite & to, const int32_t x )
    {
        norvane::AGG::placeInkAligned( from, { 0, 0, from.width(), from.height() }, to, x );
    }

    Sprite canvasLike( const Sprite & letter, const int32_t extraWidth, const int32_t extraHeight )
    {
        return norvane::AGG::blankLetter( letter.width() + extraWidth, letter.height() + extraHeight, letter.x(), letter.y() );
    }

    // A stem drawn from one letter's left stroke into another letter.
    void placeStem( const Piece & from, Sprite & to, const int32_t x )
    {
        norvane::AGG::placeInkAligned( from.ink, { from.x(), from.y(), from.t(), from.h() }, to, x );
    }

    // A two-stemmed letter with its inside cleared and one diagonal rising from the lower left to the upper right.
    Sprite withRisingDiagonal( const LetterSheet & sheet, const uint32_t source )
    {
        Piece p = pieceOf( sheet, source );
        if ( p.empty() ) {
            return p.ink;
        }
        const int32_t t = p.t();
        norvane::AGG::eraseArea( p.ink, { p.x() + t, p.y(), p.w() - 2 * t, p.h() } );
        norvane::AGG::paintStroke( p.ink, { p.x() + t, p.bottom() - 1 }, { p.right() - 2 * t, p.y() }, t, p.colour() );
        return p.ink;
    }

    // X set apart at its crossing, `gap` columns wider, with the middle filled by a painted bar or by another
    // letter's stem.
    Sprite splitCross( const LetterSheet & sheet, const uint32_t source, const int32_t gap, const Piece * stem )
    {
        const Piece x = pieceOf( sheet, source );
        Sprite letter = canvasLike( x.ink, gap, 0 );
        if ( x.empty() ) {
            return letter;
        }
        const int32_t split = x.shape.centre();
        norvane::AGG::placeInk( x.ink, { 0, 0, split, x.ink.height() }, letter, 0, 0 );
        norvane::AGG::placeInk( x.ink, { split, 0, x.ink.width() - split, x.ink.height() }, letter, split + gap, 0 );
        if ( stem != nullptr && !stem->empty() ) {
            norvane::AGG::placeInkAligned( stem->ink, { stem->x(), stem->y(), gap, stem->h() }, letter, split );
        }
        else {
            norvane::AGG::paintArea( letter, { split, x.y(), gap, x.h() }, x.colour() );
        }
        return letter;
    }

    // The letter's lower bowl (the bottom rows left of its right stem, taken from `bowlSource`) set up at mid height,
    // with the left stroke below it cleared and the right stem kept whole: U becomes Ч, u becomes ч.
    Sprite withBowlMovedUp( const LetterSheet & sheet, const uint32_t source, const uint32_t bowlSource )
    {
        Piece p = pieceOf( sheet, source );
        const Piece bowl = pieceOf( sheet, bowlSource );
        if ( p.empty() || bowl.empty() ) {
            return p.ink;
        }
        const int32_t t = p.t();
        const int32_t rows = std::min( t + 1, std::max( p.h() / 2, 1 ) );
        const int32_t top = p.y() + ( p.h() - rows + 1 ) / 2;
        const Rect piece{ bowl.x(), bowl.bottom() - rows, p.w() - t, rows };

        norvane::AGG::eraseArea( p.ink, { p.x(), top, p.w() - t, p.bottom() - top } );
        norvane::AGG::placeInk( bowl.ink, piece, p.ink, p.x(), top );
        norvane::AGG::paintArea( p.ink, { p.right() - t, top, t, p.bottom() - top }, p.colour() );
        return p.ink;
    }

    // A letter `extra` columns wider with its left (or right) stem repeated in its middle: Ш, Т, ш.
    Sprite withMiddleStem( const LetterSheet & sheet, const uint32_t source, const int32_t extra, const bool rightStem )
    {
        const Piece p = pieceOf( sheet, source );
        if ( p.empty() ) {
            return p.ink;
        }
        Sprite letter = norvane::AGG::widened( p.ink, p.shape.centre(), extra );
        const int32_t t = p.t();
        const int32_t stemX = rightStem ? p.right() - t : p.x();
        const int32_t middle = p.x() + ( p.w() + extra - t ) / 2;
        norvane::AGG::placeInk( p.ink, { stemX, p.y(), t, p.h() }, letter, middle, p.y() );
        return letter;
    }

    // A letter `extra` columns wider with a second stem at its right: Ы, ы.
    Sprite withSecondStem( const LetterSheet & sheet, const uint32_t source, const int32_t extra )
    {
        const Piece p = pieceOf( sheet, source );
        Sprite letter = canvasLike( p.ink, extra, 0 );
        if ( p.empty() ) {
            return letter;
        }
        placeWhole( p.ink, letter, 0, 0 );
        norvane::AGG::placeInk( p.ink, { p.x(), p.y(), p.t(), p.h() }, letter, p.right() + extra - p.t(), p.y() );
        return letter;
    }

    // A letter `extra` columns wider, moved right, with a flag at its top left: Ъ, ъ.
    Sprite withFlag( const LetterSheet & sheet, const uint32_t source, const int32_t extra )
    {
        const Piece p = pieceOf( sheet, source );
        Sprite letter = canvasLike( p.ink, extra, 0 );
        if ( p.empty() ) {
            return letter;
        }
        placeWhole( p.ink, letter, extra, 0 );
        norvane::AGG::paintArea( letter, { p.x(), p.y(), extra, std::min( p.t(), 2 ) }, p.colour() );
        return letter;
    }

    // O (or o), optionally narrowed, with its left side opened and a bar into the middle: Э, э.
    Sprite openedWithBar( const LetterSheet & sheet, const uint32_t source, const int32_t narrowing )
    {
        const Piece o = pieceOf( sheet, source );
        if ( o.empty() ) {
            return o.ink;
        }
        Piece p = pieceOf( norvane::AGG::narrowed( o.ink, o.shape.centre() - narrowing / 2, narrowing ) );
        const int32_t t = p.t();
        const int32_t third = p.h() / 3;
        norvane::AGG::eraseArea( p.ink, { p.x(), p.y() + third, t, p.h() - 2 * third } );
        const int32_t barLeft = p.x() + p.w() / 3;
        norvane::AGG::paintArea( p.ink, { barLeft, p.shape.middle() - t / 2, p.right() - t - barLeft, t }, p.colour() );
        return p.ink;
    }

    // A stem, a short bar and the bowl of O (or o) fitted into the rest of the width: Ю, ю. The letter is `extra`
    // columns wider than the bowl's letter and as tall; only its offset is that of `place`.
    Sprite stemBarBowl( const LetterSheet & sheet, const uint32_t bowlSource, const int32_t extra, const Piece & stem,
                        const Sprite & place )
    {
        const Piece o = pieceOf( sheet, bowlSource );
        Sprite letter = norvane::AGG::blankLetter( o.ink.width() + extra, o.ink.height(), place.x(), place.y() );
        if ( o.empty() || stem.empty() ) {
            return letter;
        }
        const int32_t t = stem.t();
        const int32_t barLength = std::max( std::min( t, 2 ), 1 );
        const int32_t bowlWidth = o.w() + extra - t - barLength;
        const Sprite bowl = fittedWidth( cut( o.ink, o.shape.box ), bowlWidth );

        placeStem( stem, letter, o.x() );
        placeWholeAligned( bowl, letter, o.x() + t + barLength );
        const Piece placed = pieceOf( letter );
        norvane::AGG::paintArea( letter, { o.x() + t, placed.shape.middle() - t / 2, barLength, t }, stem.colour() );
        return letter;
    }

    // Я and я: a bowl at the upper left against a right stem, and a leg below the bowl.
    Sprite bowlStemLeg( Sprite letter, const Sprite & bowl, const Piece & stem, const Sprite & leg, const int32_t inkLeft,
                        const int32_t inkRight )
    {
        if ( stem.empty() ) {
            return letter;
        }
        const int32_t t = stem.t();
        placeStem( stem, letter, inkRight - t );
        const int32_t bowlLeft = std::max( inkLeft, inkRight - t - bowl.width() );
        placeWholeAligned( fittedWidth( bowl, inkRight - t - bowlLeft ), letter, bowlLeft );
        placeWholeAligned( leg, letter, bowlLeft );
        return letter;
    }

    // A's left leg below its crossbar.
    Sprite lowerLeftLeg( const LetterSheet & sheet )
    {
        const Piece a = pieceOf( sheet, 'A' );
        if ( a.empty() ) {
            return a.ink;
        }
        int32_t top = a.shape.middle();
        while ( top < a.bottom() && norvane::AGG::isInk( a.ink, a.shape.centre(), top ) ) {
            ++top;
        }
        return cut( a.ink, { a.x(), top, std::max( a.w() / 2, 1 ), a.bottom() - top } );
    }

    // The leftmost column of a letter that has ink in its last row: the stem of Ф.
    int32_t stemColumn( const Piece & p )
    {
        for ( int32_t x = p.x(); x < p.right(); ++x ) {
            if ( norvane::AGG::isInk( p.ink, x, p.bottom() - 1 ) ) {
                return x;
            }
        }
        return p.x();
    }

    // Б: B without its upper bowl. The normal font gives it F's full top bar; the small one opens the bowl.
    Sprite capitalBe( const LetterSheet & sheet )
    {
        Piece b = pieceOf( sheet, 'B' );
        if ( b.empty() ) {
            return b.ink;
        }
        const int32_t t = b.t();
        const int32_t middle = middleBarTop( b );
        if ( sheet.small() ) {
            const int32_t bar = topBarRows( b );
            norvane::AGG::eraseArea( b.ink, { b.right() - t, b.y() + bar, t, middle - b.y() - bar } );
            return b.ink;
        }
        const Piece f = pieceOf( sheet, 'F' );
        norvane::AGG::eraseArea( b.ink, { b.x() + t, b.y(), b.w() - t, middle - b.y() } );
        if ( !f.empty() ) {
            norvane::AGG::placeInk( f.ink, { f.x(), f.y(), f.w(), topBarRows( f ) }, b.ink, b.x(), b.y() );
        }
        return b.ink;
    }

    // Г: normal F without its middle bar; small Б's stem and top bar, the bar one column longer.
    Sprite capitalGhe( const LetterSheet & sheet )
    {
        if ( !sheet.small() ) {
            Piece f = pieceOf( sheet, 'F' );
            if ( !f.empty() ) {
                const int32_t bar = topBarRows( f );
                norvane::AGG::eraseArea( f.ink, { f.x() + f.t(), f.y() + bar, f.w(), f.h() - bar } );
            }
            return f.ink;
        }

        const Piece be = pieceOf( sheet, CapitalBe );
        Sprite letter = canvasLike( be.ink, 1, 0 );
        if ( be.empty() ) {
            return letter;
        }
        const int32_t bar = topBarRows( be );
        norvane::AGG::placeInk( be.ink, { be.x(), be.y(), be.t(), be.h() }, letter, be.x(), be.y() );
        norvane::AGG::placeInk( be.ink, { be.x(), be.y(), be.w(), bar }, letter, be.x(), be.y() );
        const int32_t barEnd = rightmostInk( be.ink, be.y(), be.y() + bar );
        norvane::AGG::placeInk( be.ink, { barEnd, be.y(), 1, bar }, letter, barEnd + 1, be.y() );
        return letter;
    }

    // П: Г with a second stem under the end of its bar.
    Sprite capitalPe( const LetterSheet & sheet )
    {
        Piece g = pieceOf( sheet, CapitalGhe );
        if ( !g.empty() ) {
            norvane::AGG::placeInk( g.ink, { g.x(), g.y(), g.t(), g.h() }, g.ink, g.right() - g.t(), g.y() );
        }
        return g.ink;
    }

    // Л: normal П one column narrower with a sloping left leg; small from B's stem pieces at B's size.
    Sprite capitalEl( const LetterSheet & sheet )
    {
        if ( !sheet.small() ) {
            const Piece p = pieceOf( sheet, CapitalPe );
            Sprite letter = canvasLike( p.ink, -1, 0 );
            if ( p.empty() ) {
                return letter;
            }
            const int32_t t = p.t();
            const int32_t right = p.right() - 1;
            const int32_t bar = topBarRows( p );
            norvane::AGG::placeInk( p.ink, { p.right() - t, p.y(), t, p.h() }, letter, right - t, p.y() );
            norvane::AGG::placeInk( p.ink, { p.x() + t, p.y(), right - t - ( p.x() + t ), bar }, letter, p.x() + t, p.y() );
            norvane::AGG::paintStroke( letter, { p.x(), p.bottom() - 1 }, { p.x() + t, p.y() + bar }, t, p.colour() );
            return letter;
        }

        const Piece b = pieceOf( sheet, 'B' );
        Sprite letter = canvasLike( b.ink, 0, 0 );
        if ( b.empty() ) {
            return letter;
        }
        const int32_t t = b.t();
        norvane::AGG::placeInk( b.ink, { b.x(), b.y(), t, b.h() }, letter, b.right() - t, b.y() );
        norvane::AGG::placeInk( b.ink, { b.x(), b.y(), b.w() - 1, topBarRows( b ) }, letter, b.x() + 1, b.y() );
        norvane::AGG::placeInk( b.ink, { b.x(), b.y(), t, b.h() - 1 }, letter, b.x() + 1, b.y() );
        norvane::AGG::placeInk( b.ink, { b.x(), b.bottom() - 1, t, 1 }, letter, b.x(), b.bottom() - 1 );
        return letter;
    }

    // Normal Ф: P one column wider, its bowl on both sides of a stem in the middle.
    Sprite normalCapitalEf( const LetterSheet & sheet )
    {
        const Piece p = pieceOf( sheet, 'P' );
        Sprite letter = canvasLike( p.ink, 1, 0 );
        if ( p.empty() ) {
            return letter;
        }
        const int32_t t = p.t();
        const int32_t width = p.w() + 1;
        const int32_t stem = p.x() + ( width - t ) / 2;
        const int32_t middle = middleBarTop( p );
        const int32_t bowlRows = std::min( middle + t, p.bottom() ) - p.y();
        const Sprite bowl = cut( p.ink, { p.x() + t, p.y(), p.w() - t, bowlRows } );

        const Sprite rightBowl = fittedWidth( bowl, p.x() + width - stem - t );
        const Sprite leftBowl = mirrored( fittedWidth( bowl, stem - p.x() ) );
        norvane::AGG::placeInk( p.ink, { p.x(), p.y(), t, p.h() }, letter, stem, p.y() );
        placeWholeAligned( rightBowl, letter, stem + t );
        placeWholeAligned( leftBowl, letter, p.x() );
        return letter;
    }

    // Normal ф: at q's size, p's stem in the middle between q's bowl and p's bowl.
    Sprite normalSmallEf( const LetterSheet & sheet )
    {
        const Piece q = pieceOf( sheet, 'q' );
        const Piece p = pieceOf( sheet, 'p' );
        Sprite letter = canvasLike( q.ink, 0, 0 );
        if ( q.empty() || p.empty() ) {
            return letter;
        }
        const int32_t t = p.t();
        const int32_t stem = q.x() + ( q.w() - t ) / 2;
        const Sprite left = fittedWidth( cut( q.ink, { q.x(), q.y(), q.w() - q.t(), q.h() } ), stem - q.x() );
        const Sprite right = fittedWidth( cut( p.ink, { p.x() + t, p.y(), p.w() - t, p.h() } ), q.right() - stem - t );
        placeStem( p, letter, stem );
        placeWholeAligned( left, letter, q.x() );
        placeWholeAligned( right, letter, stem + t );
        return letter;
    }

    // Small ф: q three columns wider and a row taller, its bowl mirrored on the right of a stem that rises above it.
    Sprite smallSmallEf( const LetterSheet & sheet )
    {
        const Piece q = pieceOf( sheet, 'q' );
        Sprite letter = norvane::AGG::blankLetter( q.ink.width() + 3, q.ink.height() + 1, q.ink.x(), q.ink.y() - 1 );
        if ( q.empty() ) {
            return letter;
        }
        const int32_t t = q.t();
        const int32_t bowlWidth = std::max( ( q.w() + 3 - t ) / 2, 1 );
        const Sprite bowl = fittedWidth( cut( q.ink, { q.x(), q.y(), q.w() - t, q.h() } ), bowlWidth );
        placeWholeAligned( bowl, letter, q.x() );
        placeWholeAligned( mirrored( bowl ), letter, q.x() + bowlWidth + t );
        norvane::AGG::paintArea( letter, { q.x() + bowlWidth, q.y(), t, q.h() + 1 }, q.colour() );
        return letter;
    }

    // Small Ф: the small ф moved to P's offset with a cap on its stem.
    Sprite smallCapitalEf( const LetterSheet & sheet )
    {
        Piece ef = pieceOf( sheet, SmallEf );
        const Sprite & p = sheet['P'];
        ef.ink.setPosition( p.x(), p.y() );
        if ( !ef.empty() ) {
            int32_t stem = ef.x();
            while ( stem < ef.right() && !norvane::AGG::isInk( ef.ink, stem, ef.y() ) ) {
                ++stem;
            }
            norvane::AGG::paintArea( ef.ink, { stem - 1, ef.y(), 1, 1 }, ef.colour() );
            norvane::AGG::paintArea( ef.ink, { stem + ef.t(), ef.y(), 1, 1 }, ef.colour() );
        }
        return ef.ink;
    }

    // Small Ш: at U's size, U's two stems with L's stem between them on L's foot.
    Sprite smallCapitalSha( const LetterSheet & sheet )
    {
        const Piece u = pieceOf( sheet, 'U' );
        const Piece l = pieceOf( sheet, 'L' );
        Sprite letter = canvasLike( u.ink, 0, 0 );
        if ( u.empty() || l.empty() ) {
            return letter;
        }
        const int32_t t = u.t();
        norvane::AGG::placeInk( u.ink, { u.x(), u.y(), t, u.h() }, letter, u.x(), u.y() );
        norvane::AGG::placeInk( u.ink, { u.right() - t, u.y(), t, u.h() }, letter, u.right() - t, u.y() );
        placeStem( l, letter, u.x() + ( u.w() - l.t() ) / 2 );
        norvane::AGG::placeInkAligned( l.ink, { l.x(), l.bottom() - 1, u.w(), 1 }, letter, u.x() );
        return letter;
    }

    // Ь: normal Б without its top bar; small B's stem and lower bowl.
    Sprite capitalSoftSign( const LetterSheet & sheet )
    {
        if ( !sheet.small() ) {
            Piece be = pieceOf( sheet, CapitalBe );
            if ( !be.empty() ) {
                norvane::AGG::eraseArea( be.ink, { be.x() + be.t(), be.y(), be.w(), topBarRows( be ) } );
            }
            return be.ink;
        }
        const Piece b = pieceOf( sheet, 'B' );
        Sprite letter = canvasLike( b.ink, 0, 0 );
        if ( b.empty() ) {
            return letter;
        }
        const int32_t middle = middleBarTop( b );
        norvane::AGG::placeInk( b.ink, { b.x(), b.y(), b.t(), b.h() }, letter, b.x(), b.y() );
        norvane::AGG::placeInk( b.ink, { b.x(), middle, b.w(), b.bottom() - middle }, letter, b.x(), middle );
        return letter;
    }

    // Я: normal from A's leg, Ф's left bowl and Л's right stem, one column narrower than Л; small from P's bowl
    // mirrored, L's stem and A's leg, one column narrower than P.
    Sprite capitalYa( const LetterSheet & sheet )
    {
        const uint32_t sizeSource = sheet.small() ? 'P' : static_cast<uint32_t>( CapitalEl );
        const Piece size = pieceOf( sheet, sizeSource );
        Sprite letter = canvasLike( size.ink, -1, 0 );
        if ( size.empty() ) {
            return letter;
        }
        const Sprite leg = lowerLeftLeg( sheet );

        if ( sheet.small() ) {
            const Piece l = pieceOf( sheet, 'L' );
            const Piece p = pieceOf( sheet, 'P' );
            const int32_t middle = middleBarTop( p );
            const Sprite bowl = mirrored( cut( p.ink, { p.x() + p.t(), p.y(), p.w() - p.t(), middle + 1 - p.y() } ) );
            return bowlStemLeg( std::move( letter ), bowl, l, leg, size.x(), size.right() - 1 );
        }

        const Piece ef = pieceOf( sheet, CapitalEf );
        const int32_t stem = stemColumn( ef );
        const Sprite bowl = cut( ef.ink, { ef.x(), ef.y(), stem - ef.x(), ef.h() } );
        Piece rightStem = size;
        rightStem.shape.box.x = size.right() - size.t();
        return bowlStemLeg( std::move( letter ), bowl, rightStem, leg, size.x(), size.right() - 1 );
    }

    // б: normal e three rows taller, c's bowl closed on the right with a stroke rising from its left into a bar;
    // small at B's size from B's lower bowl and stem under E's top bar.
    Sprite smallBe( const LetterSheet & sheet )
    {
        if ( sheet.small() ) {
            const Piece b = pieceOf( sheet, 'B' );
            const Piece e = pieceOf( sheet, 'E' );
            Sprite letter = canvasLike( b.ink, 0, 0 );
            if ( b.empty() ) {
                return letter;
            }
            const int32_t middle = middleBarTop( b );
            norvane::AGG::placeInk( b.ink, { b.x(), middle, b.w(), b.bottom() - middle }, letter, b.x(), middle );
            norvane::AGG::placeInk( b.ink, { b.x(), b.y(), b.t(), middle - b.y() }, letter, b.x(), b.y() );
            if ( !e.empty() ) {
                norvane::AGG::placeInkAligned( e.ink, { e.x(), e.y(), e.w(), 1 }, letter, b.x() );
            }
            return letter;
        }

        const Sprite & e = sheet['e'];
        const Piece c = pieceOf( sheet, 'c' );
        const int32_t rows = 3;
        Sprite letter = norvane::AGG::blankLetter( e.width(), e.height() + rows, e.x(), e.y() - rows );
        if ( c.empty() ) {
            return letter;
        }
        const int32_t t = c.t();
        placeWholeAligned( c.ink, letter, 0 );
        const Piece bowl = pieceOf( letter );
        norvane::AGG::paintArea( letter, { bowl.right() - t, bowl.y() + t, t, bowl.h() - 2 * t }, c.colour() );
        const int32_t top = bowl.y() - rows;
        norvane::AGG::paintArea( letter, { bowl.x(), top + t, t, bowl.shape.middle() - top - t }, c.colour() );
        norvane::AGG::paintArea( letter, { bowl.x() + 1, top, bowl.w() - 1, t }, c.colour() );
        return letter;
    }

    // в: normal з one column wider behind m's stem; small one column narrower than r, r's stem with bars and bowls
    // painted in r's colour.
    Sprite smallVe( const LetterSheet & sheet )
    {
        if ( !sheet.small() ) {
            const Piece ze = pieceOf( sheet, SmallZe );
            const Piece m = pieceOf( sheet, 'm' );
            Sprite letter = canvasLike( ze.ink, 1, 0 );
            placeWhole( ze.ink, letter, 1, 0 );
            if ( !ze.empty() && !m.empty() ) {
                placeStem( m, letter, ze.x() );
            }
            return letter;
        }

        const Piece r = pieceOf( sheet, 'r' );
        Sprite letter = canvasLike( r.ink, -1, 0 );
        if ( r.empty() ) {
            return letter;
        }
        const int32_t width = r.w() - 1;
        const int32_t middle = r.y() + r.h() / 2;
        const uint8_t colour = r.colour();
        norvane::AGG::placeInk( r.ink, { r.x(), r.y(), r.t(), r.h() }, letter, r.x(), r.y() );
        norvane::AGG::paintArea( letter, { r.x(), r.y(), width - 1, 1 }, colour );
        norvane::AGG::paintArea( letter, { r.x(), middle, width - 1, 1 }, colour );
        norvane::AGG::paintArea( letter, { r.x(), r.bottom() - 1, width - 1, 1 }, colour );
        norvane::AGG::paintArea( letter, { r.x() + width - 1, r.y() + 1, 1, middle - r.y() - 1 }, colour );
        norvane::AGG::paintArea( letter, { r.x() + width - 1, middle + 1, 1, r.bottom() - middle - 2 }, colour );
        return letter;
    }

    // г: r with its arm flattened into a bar.
    Sprite smallGhe( const LetterSheet & sheet )
    {
        Piece r = pieceOf( sheet, 'r' );
        if ( !r.empty() ) {
            norvane::AGG::eraseArea( r.ink, { r.x() + r.t(), r.y(), r.w(), r.h() } );
            norvane::AGG::paintArea( r.ink, { r.x(), r.y(), r.w() - 1, std::min( r.t(), 2 ) }, r.colour() );
        }
        return r.ink;
    }

    // з: normal the digit 3 shortened to the x-height; small э with its left side cleared.
    Sprite smallZe( const LetterSheet & sheet )
    {
        if ( sheet.small() ) {
            Piece e = pieceOf( sheet, SmallE );
            if ( !e.empty() ) {
                norvane::AGG::eraseArea( e.ink, { e.x(), e.y() + 1, 1, e.h() - 2 } );
            }
            return e.ink;
        }

        const Piece three = pieceOf( sheet, '3' );
        if ( three.empty() ) {
            return three.ink;
        }
        // Half of the rows leave the upper bowl, half the lower one, so both keep their shape.
        const int32_t rows = sheet.style().shortenRows;
        const int32_t upper = rows / 2;
        const int32_t upperCentre = three.y() + three.h() / 4;
        const int32_t lowerCentre = three.y() + ( 3 * three.h() ) / 4;
        std::vector<int32_t> left;
        for ( int32_t i = 0; i < upper; ++i ) {
            left.push_back( upperCentre - upper / 2 + i );
        }
        for ( int32_t i = 0; i < rows - upper; ++i ) {
            left.push_back( lowerCentre - ( rows - upper ) / 2 + i );
        }
        return norvane::AGG::withoutRows( three.ink, left );
    }

    // к: k without its ascender, narrower.
    Sprite smallKa( const LetterSheet & sheet )
    {
        const Piece k = pieceOf( sheet, 'k' );
        if ( k.empty() ) {
            return k.ink;
        }
        const int32_t rows = sheet.style().shortenRows;
        const int32_t narrowing = sheet.small() ? 2 : 1;
        std::vector<int32_t> ascender;
        for ( int32_t i = 0; i < rows; ++i ) {
            ascender.push_back( k.y() + i );
        }
        const Sprite shorter = norvane::AGG::withoutRows( k.ink, ascender );
        return norvane::AGG::narrowed( shorter, k.shape.centre() - narrowing / 2, narrowing );
    }

    // л: normal n with its top left cleared and a bar over a leg set in by a stroke; small from pieces of Л, two
    // columns narrower than a.
    Sprite smallEl( const LetterSheet & sheet )
    {
        if ( !sheet.small() ) {
            Piece n = pieceOf( sheet, 'n' );
            if ( n.empty() ) {
                return n.ink;
            }
            const int32_t t = n.t();
            const uint8_t colour = n.colour();
            norvane::AGG::eraseArea( n.ink, { n.x(), n.y(), n.w() - t, n.h() - t } );
            norvane::AGG::eraseArea( n.ink, { n.x() + t, n.y(), n.w() - 2 * t, n.h() } );
            norvane::AGG::paintArea( n.ink, { n.x() + t, n.y(), n.w() - t, t }, colour );
            norvane::AGG::paintArea( n.ink, { n.x() + t, n.y(), t, n.h() - t }, colour );
            norvane::AGG::paintArea( n.ink, { n.right() - t, n.y(), t, n.h() }, colour );
            return n.ink;
        }

        const Piece a = pieceOf( sheet, 'a' );
        const Piece el = pieceOf( sheet, CapitalEl );
        Sprite letter = canvasLike( a.ink, -2, 0 );
        if ( a.empty() || el.empty() ) {
            return letter;
        }
        // Л loses columns inside, between its leg and its right stem, and takes the whole width of the letter.
        const int32_t leg = rightmostInk( cut( el.ink, { el.x(), el.y() + 1, 1 + el.w() / 2, 1 } ), 0, 1 );
        const int32_t narrowing = std::max( el.w() - letter.width(), 0 );
        const Sprite narrow = norvane::AGG::narrowed( cut( el.ink, el.shape.box ), std::max( leg, 0 ) + el.t(), narrowing );
        const int32_t lower = std::min( a.h() - 1, narrow.height() - 1 );
        norvane::AGG::placeInk( narrow, { 0, 0, narrow.width(), 1 }, letter, 0, a.y() );
        norvane::AGG::placeInk( narrow, { 0, narrow.height() - lower, narrow.width(), lower }, letter, 0, a.bottom() - lower );
        return letter;
    }

    // The inside of a two-stemmed letter cleared between `left` and `right` and a V drawn from its top corners.
    void drawInnerV( Sprite & letter, const int32_t left, const int32_t right, const int32_t top, const int32_t height, const int32_t t,
                     const uint8_t colour )
    {
        norvane::AGG::eraseArea( letter, { left, top, right - left, height } );
        const int32_t middle = left + ( right - left - t ) / 2;
        const int32_t low = top + ( 2 * height ) / 3;
        norvane::AGG::paintStroke( letter, { left, top }, { middle, low }, t, colour );
        norvane::AGG::paintStroke( letter, { middle, low }, { right - t, top }, t, colour );
    }

    // м: normal m with a V between its outer stems; small л three columns wider with a V under its bar.
    Sprite smallEm( const LetterSheet & sheet )
    {
        if ( !sheet.small() ) {
            Piece m = pieceOf( sheet, 'm' );
            if ( !m.empty() ) {
                const int32_t t = m.t();
                norvane::AGG::paintArea( m.ink, { m.right() - t, m.y(), t, m.h() }, m.colour() );
                norvane::AGG::paintArea( m.ink, { m.x(), m.y(), t, m.h() }, m.colour() );
                drawInnerV( m.ink, m.x() + t, m.right() - t, m.y(), m.h(), t, m.colour() );
            }
            return m.ink;
        }

        const Piece el = pieceOf( sheet, SmallEl );
        if ( el.empty() ) {
            return el.ink;
        }
        Piece wide = pieceOf( norvane::AGG::widened( el.ink, el.shape.centre(), 3 ) );
        const int32_t t = wide.t();
        int32_t leg = wide.x();
        while ( leg < wide.right() && !norvane::AGG::isInk( wide.ink, leg, wide.y() + 1 ) ) {
            ++leg;
        }
        drawInnerV( wide.ink, leg + t, wide.right() - t, wide.y(), wide.h(), t, wide.colour() );
        return wide.ink;
    }

    // н: a stem and a right stem joined by a crossbar; normal from n, small from h without its ascender, narrower.
    Sprite smallEn( const LetterSheet & sheet )
    {
        Piece n = pieceOf( sheet, sheet.small() ? 'h' : 'n' );
        if ( n.empty() ) {
            return n.ink;
        }
        if ( sheet.small() ) {
            const int32_t rows = sheet.style().shortenRows;
            std::vector<int32_t> ascender;
            for ( int32_t i = 0; i < rows; ++i ) {
                ascender.push_back( n.y() + i );
            }
            n = pieceOf( norvane::AGG::narrowed( norvane::AGG::withoutRows( n.ink, ascender ), n.shape.centre() - 1, 2 ) );
        }
        const int32_t t = n.t();
        norvane::AGG::eraseArea( n.ink, { n.x() + t, n.y(), n.w() - t, n.h() } );
        norvane::AGG::paintArea( n.ink, { n.right() - t, n.y(), t, n.h() }, n.colour() );
        norvane::AGG::paintArea( n.ink, { n.x() + t, n.shape.middle() - t / 2, n.w() - 2 * t, t }, n.colour() );
        return n.ink;
    }

    // ь: в with its upper bowl cleared and the lower bowl closed at the top.
    Sprite smallSoftSign( const LetterSheet & sheet )
    {
        Piece v = pieceOf( sheet, SmallVe );
        if ( v.empty() ) {
            return v.ink;
        }
        const int32_t t = v.t();
        const int32_t cut = v.y() + v.h() / 2 - t / 2;
        norvane::AGG::eraseArea( v.ink, { v.x() + t, v.y(), v.w(), cut - v.y() } );
        const int32_t right = rightmostInk( v.ink, cut, cut + t );
        if ( right > v.x() + t ) {
            norvane::AGG::paintArea( v.ink, { v.x() + t, cut, right - v.x() - t, t }, v.colour() );
        }
        return v.ink;
    }

    // я: normal a kept only in its right stem, with e's upper part and a leg; small from a's bowl, л's stem and A's
    // leg, one column narrower than a.
    Sprite smallYa( const LetterSheet & sheet )
    {
        const Piece a = pieceOf( sheet, 'a' );
        if ( a.empty() ) {
            return a.ink;
        }
        const int32_t t = a.t();

        if ( !sheet.small() ) {
            const Piece e = pieceOf( sheet, 'e' );
            Sprite letter = a.ink;
            norvane::AGG::eraseArea( letter, { a.x(), a.y(), a.w() - t, a.h() } );
            norvane::AGG::paintArea( letter, { a.right() - t, a.y(), t, a.h() }, a.colour() );
            if ( e.empty() ) {
                return letter;
            }
            int32_t bar = e.y() + t;
            while ( bar < e.bottom() && !rowIsInkBetween( e.ink, bar, e.x(), e.right() ) ) {
                ++bar;
            }
            int32_t barEnd = bar;
            while ( barEnd < e.bottom() && rowIsInkBetween( e.ink, barEnd, e.x(), e.right() ) ) {
                ++barEnd;
            }
            if ( barEnd >= e.bottom() ) {
                barEnd = e.shape.middle();
            }
            norvane::AGG::placeInk( e.ink, { e.x(), e.y(), e.w(), barEnd - e.y() }, letter, a.x(), a.y() );
            const int32_t legTop = a.y() + barEnd - e.y();
            norvane::AGG::eraseArea( letter, { a.x(), legTop - t, t, t } );
            norvane::AGG::paintStroke( letter, { a.x() + t, legTop }, { a.x(), a.bottom() - 1 }, t, a.colour() );
            return letter;
        }

        const Piece el = pieceOf( sheet, SmallEl );
        Sprite letter = canvasLike( a.ink, -1, 0 );
        const int32_t bowlRows = std::min( a.h() / 2 + 1, a.h() );
        const Sprite bowl = cut( a.ink, { a.x(), a.bottom() - bowlRows, a.w() - t, bowlRows } );
        Sprite raisedBowl = bowl;
        raisedBowl.setPosition( bowl.x(), a.ink.y() + a.y() );
        Piece stem = el;
        stem.shape.box.x = el.right() - el.t();
        // Only the part of A's leg that reaches from the bowl down to the baseline.
        Sprite leg = lowerLeftLeg( sheet );
        std::vector<int32_t> legRows;
        for ( int32_t y = 0; y < leg.height() - ( a.h() - bowlRows ); ++y ) {
            legRows.push_back( y );
        }
        leg = norvane::AGG::withoutRows( leg, legRows );
        return bowlStemLeg( std::move( letter ), raisedBowl, stem, leg, a.x(), a.right() - 1 );
    }

    // Small т: m four columns narrower, two columns out of each arch so that all three stems stay.
    Sprite smallTe( const LetterSheet & sheet )
    {
        const Piece m = pieceOf( sheet, 'm' );
        if ( m.empty() ) {
            return m.ink;
        }
        const Sprite right = norvane::AGG::narrowed( m.ink, m.x() + ( 3 * m.w() ) / 4 - 1, 2 );
        return norvane::AGG::narrowed( right, m.x() + m.w() / 4 - 1, 2 );
    }

    void buildNormalLetters( LetterSheet & sheet )
    {
        const norvane::AGG::LetterStyle & style = sheet.style();

        sheet.set( CapitalIo, norvane::AGG::withMarkAbove( sheet['E'], Mark::Dots, style ) );
        sheet.copy( CapitalA, 'A' );
        sheet.set( CapitalBe, capitalBe( sheet ) );
        sheet.copy( CapitalVe, 'B' );
        sheet.set( CapitalGhe, capitalGhe( sheet ) );
        sheet.copy( CapitalDe, 'D' );
        sheet.copy( CapitalIe, 'E' );
        sheet.set( CapitalZhe, splitCross( sheet, 'X', 1, nullptr ) );
        sheet.set( CapitalZe, norvane::AGG::widened( sheet.ink( '3' ), sheet.shape( '3' ).centre(), 1 ) );
        sheet.set( CapitalI, withRisingDiagonal( sheet, 'N' ) );
        sheet.set( CapitalShortI, norvane::AGG::withMarkAbove( sheet[CapitalI], Mark::Breve, style ) );
        sheet.copy( CapitalKa, 'K' );
        sheet.copy( CapitalEm, 'M' );
        sheet.copy( CapitalEn, 'H' );
        sheet.copy( CapitalO, 'O' );
        sheet.set( CapitalPe, capitalPe( sheet ) );
        sheet.set( CapitalEl, capitalEl( sheet ) );
        sheet.copy( CapitalEr, 'P' );
        sheet.copy( CapitalEs, 'C' );
        sheet.set( CapitalTe, withMiddleStem( sheet, CapitalPe, 4, true ) );
        sheet.copy( CapitalU, 'Y' );
        sheet.set( CapitalEf, normalCapitalEf( sheet ) );
        sheet.copy( CapitalHa, 'X' );
        sheet.set( CapitalTse, norvane::AGG::withTail( sheet['U'], 2, 1, style ) );
        sheet.set( CapitalSha, withMiddleStem( sheet, 'U', 2, false ) );
        sheet.set( CapitalChe, withBowlMovedUp( sheet, 'U', CapitalSha ) );
        sheet.set( CapitalShcha, norvane::AGG::withTail( sheet[CapitalSha], 2, 1, style ) );
        sheet.set( CapitalHardSign, withFlag( sheet, CapitalBe, 1 ) );
        sheet.set( CapitalSoftSign, capitalSoftSign( sheet ) );
        sheet.set( CapitalYeru, withSecondStem( sheet, CapitalSoftSign, 3 ) );
        sheet.set( CapitalE, openedWithBar( sheet, 'O', 3 ) );
        sheet.set( CapitalYu, stemBarBowl( sheet, 'O', 1, pieceOf( sheet, CapitalBe ), sheet[CapitalBe] ) );
        sheet.set( CapitalYa, capitalYa( sheet ) );

        sheet.set( SmallIo, norvane::AGG::withMarkOf( sheet['e'], sheet[CapitalIo], style ) );
        sheet.copy( SmallA, 'a' );
        sheet.set( SmallBe, smallBe( sheet ) );
        sheet.set( SmallGhe, smallGhe( sheet ) );
        sheet.copy( SmallDe, 'g' );
        sheet.copy( SmallIe, 'e' );
        sheet.set( SmallZhe, splitCross( sheet, 'x', 2, nullptr ) );
        sheet.set( SmallZe, smallZe( sheet ) );
        sheet.set( SmallVe, smallVe( sheet ) );
        sheet.copy( SmallI, 'u' );
        sheet.set( SmallShortI, norvane::AGG::withMarkAbove( sheet[SmallI], Mark::Breve, style ) );
        sheet.set( SmallKa, smallKa( sheet ) );
        sheet.set( SmallEl, smallEl( sheet ) );
        sheet.set( SmallEm, smallEm( sheet ) );
        sheet.set( SmallEn, smallEn( sheet ) );
        sheet.copy( SmallO, 'o' );
        sheet.copy( SmallPe, 'n' );
        sheet.copy( SmallEr, 'p' );
        sheet.copy( SmallEs, 'c' );
        sheet.copy( SmallTe, 'm' );
        sheet.copy( SmallU, 'y' );
        sheet.set( SmallEf, normalSmallEf( sheet ) );
        sheet.copy( SmallHa, 'x' );
        sheet.set( SmallTse, norvane::AGG::withTail( sheet['u'], 2, 1, style ) );
        sheet.set( SmallChe, withBowlMovedUp( sheet, 'u', 'u' ) );
        sheet.set( SmallSha, withMiddleStem( sheet, 'u', 3, false ) );
        sheet.set( SmallShcha, norvane::AGG::withTail( sheet[SmallSha], 2, 0, style ) );
        sheet.set( SmallSoftSign, smallSoftSign( sheet ) );
        sheet.set( SmallHardSign, withFlag( sheet, SmallSoftSign, 1 ) );
        sheet.set( SmallYeru, withSecondStem( sheet, SmallSoftSign, 3 ) );
        sheet.set( SmallE, openedWithBar( sheet, 'o', 0 ) );
        sheet.set( SmallYu, stemBarBowl( sheet, 'o', 1, pieceOf( sheet, SmallYeru ), sheet[SmallYeru] ) );
        sheet.set( SmallYa, smallYa( sheet ) );
    }

    void buildSmallLetters( LetterSheet & sheet )
    {
        const norvane::AGG::LetterStyle & style = sheet.style();

        sheet.set( CapitalIo, norvane::AGG::withMarkAbove( sheet['E'], Mark::Dots, style ) );
        sheet.copy( CapitalA, 'A' );
        sheet.set( CapitalBe, capitalBe( sheet ) );
        sheet.copy( CapitalVe, 'B' );
        sheet.set( CapitalGhe, capitalGhe( sheet ) );
        sheet.copy( CapitalDe, 'D' );
        sheet.copy( CapitalIe, 'E' );
        {
            const Piece e = pieceOf( sheet, 'E' );
            sheet.set( CapitalZhe, splitCross( sheet, 'X', 1, &e ) );
        }
        sheet.set( CapitalZe, norvane::AGG::widened( sheet.ink( '3' ), sheet.shape( '3' ).centre(), 2 ) );
        sheet.set( CapitalI, withRisingDiagonal( sheet, 'H' ) );
        sheet.set( CapitalShortI, norvane::AGG::withMarkAbove( sheet[CapitalI], Mark::Breve, style ) );
        sheet.copy( CapitalKa, 'K' );
        sheet.set( CapitalEl, capitalEl( sheet ) );
        sheet.copy( CapitalEm, 'M' );
        sheet.copy( CapitalEn, 'H' );
        sheet.copy( CapitalO, 'O' );
        sheet.set( CapitalPe, capitalPe( sheet ) );
        sheet.copy( CapitalEr, 'P' );
        sheet.copy( CapitalEs, 'C' );
        sheet.set( CapitalTe, withMiddleStem( sheet, CapitalPe, 2, true ) );
        sheet.copy( CapitalU, 'Y' );
        sheet.copy( CapitalHa, 'X' );
        sheet.set( CapitalTse, norvane::AGG::withTail( sheet['U'], 0, 1, style ) );
        sheet.set( CapitalChe, withBowlMovedUp( sheet, 'U', 'U' ) );
        sheet.set( CapitalSha, smallCapitalSha( sheet ) );
        sheet.set( CapitalShcha, norvane::AGG::withTail( sheet[CapitalSha], 2, 1, style ) );
        sheet.set( CapitalSoftSign, capitalSoftSign( sheet ) );
        sheet.set( CapitalYeru, withSecondStem( sheet, CapitalSoftSign, 2 ) );
        sheet.set( CapitalHardSign, withFlag( sheet, CapitalSoftSign, 2 ) );
        sheet.set( CapitalE, openedWithBar( sheet, 'O', 1 ) );
        sheet.set( CapitalYu, stemBarBowl( sheet, 'O', 1, pieceOf( sheet, 'L' ), sheet['O'] ) );
        sheet.set( CapitalYa, capitalYa( sheet ) );

        sheet.set( SmallIo, norvane::AGG::withMarkAbove( sheet['e'], Mark::Dots, style ) );
        sheet.copy( SmallA, 'a' );
        sheet.set( SmallBe, smallBe( sheet ) );
        sheet.set( SmallVe, smallVe( sheet ) );
        sheet.set( SmallGhe, smallGhe( sheet ) );
        sheet.copy( SmallDe, 'g' );
        sheet.copy( SmallIe, 'e' );
        {
            const Piece u = pieceOf( sheet, 'u' );
            sheet.set( SmallZhe, splitCross( sheet, 'x', 1, &u ) );
        }
        sheet.copy( SmallI, 'u' );
        sheet.set( SmallShortI, norvane::AGG::withMarkAbove( sheet[SmallI], Mark::Breve, style ) );
        sheet.set( SmallKa, smallKa( sheet ) );
        sheet.set( SmallEl, smallEl( sheet ) );
        sheet.set( SmallEm, smallEm( sheet ) );
        sheet.set( SmallEn, smallEn( sheet ) );
        sheet.copy( SmallO, 'o' );
        sheet.copy( SmallPe, 'n' );
        sheet.copy( SmallEr, 'p' );
        sheet.copy( SmallEs, 'c' );
        sheet.set( SmallTe, smallTe( sheet ) );
        sheet.copy( SmallU, 'y' );
        sheet.set( SmallEf, smallSmallEf( sheet ) );
        sheet.set( CapitalEf, smallCapitalEf( sheet ) );
        sheet.copy( SmallHa, 'x' );
        sheet.set( SmallTse, norvane::AGG::withTail( sheet['u'], 1, 1, style ) );
        sheet.set( SmallChe, withBowlMovedUp( sheet, 'u', 'u' ) );
        sheet.set( SmallSha, withMiddleStem( sheet, 'u', 2, false ) );
        sheet.set( SmallShcha, norvane::AGG::withTail( sheet[SmallSha], 1, 0, style ) );
        sheet.set( SmallSoftSign, smallSoftSign( sheet ) );
        sheet.set( SmallHardSign, withFlag( sheet, SmallSoftSign, 1 ) );
        sheet.set( SmallYeru, withSecondStem( sheet, SmallSoftSign, 2 ) );
        sheet.set( SmallE, openedWithBar( sheet, 'o', 1 ) );
        sheet.set( SmallZe, smallZe( sheet ) );
        {
            const Piece r = pieceOf( sheet, 'r' );
            sheet.set( SmallYu, stemBarBowl( sheet, 'o', 2, r, sheet['o'] ) );
        }
        sheet.set( SmallYa, smallYa( sheet ) );
    }
} // namespace

namespace norvane::AGG {
    void generateRussianLetters( LetterSheet & sheet )
    {
        if ( sheet.small() ) {
            buildSmallLetters( sheet );
        }
        else {
            buildNormalLetters( sheet );
        }
    }
} // namespace norvane::AGG
