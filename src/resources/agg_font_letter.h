// The tools from which the language alphabets build their letters out of a font's
// own letters: reading a letter's shape (where its ink lies, how thick its
// strokes are, which colour it is drawn in), moving pieces between letters,
// widening, narrowing and shortening a letter, and adding accents, a cedilla, a
// tail and the font's shadow.
//
// Ink is every pixel with transform value 0; a font's shadow is the transform
// value 2 that a letter casts down and to the left. Builders work on ink only and
// lay the shadow again once a letter is finished, so that an edit never leaves a
// stray piece of shadow behind.
//
// Every function accepts empty letters and areas that reach outside a letter:
// what lies outside is clipped, an empty source contributes nothing. Nothing here
// keeps state; main thread only, like the sprite store the letters live in.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "math_base.h"

namespace norvane::AGG {
    // How letters of one of the two font sheets are drawn.
    struct LetterStyle
    {
        bool small;
        // Rows a mark above adds on top of its letter.
        int32_t markRows;
        // Rows a lower-case letter built from a taller one leaves out.
        int32_t shortenRows;
        Point shadowOffset;
    };

    constexpr LetterStyle normalLetterStyle{ false, 3, 4, { -1, 2 } };
    constexpr LetterStyle smallLetterStyle{ true, 2, 2, { -1, 1 } };

    enum class Mark
    {
        Dots,
        Acute,
        Grave,
        Circumflex,
        Breve
    };

    struct InkShape
    {
        // The smallest rectangle holding every ink pixel; 0 x 0 for a letter without ink.
        Rect box;
        // The thinnest horizontal run that starts a row of ink: the width of the letter's vertical strokes.
        int32_t stroke{ 1 };
        // The colour most of the ink has.
        uint8_t colour{ 0 };

        bool empty() const { return box.width <= 0 || box.height <= 0; }

        int32_t right() const { return box.x + box.width; }

        int32_t bottom() const { return box.y + box.height; }

        // The column that halves the ink (the right one of the two middle columns for an even width).
        int32_t centre() const { return box.x + box.width / 2; }

        int32_t middle() const { return box.y + box.height / 2; }
    };

    InkShape inkShape( const Image & letter );

    // Whether the pixel lies inside the image and is ink.
    bool isInk( const Image & letter, int32_t x, int32_t y );

    // The letter with everything but its ink made transparent; offset kept.
    Sprite inkOnly( const Sprite & letter );

    // A fully transparent letter; an empty one when a side is below 1.
    Sprite blankLetter( int32_t width, int32_t height, int32_t x, int32_t y );

    // Draws the ink of an area of one letter onto another at (x, y); the target's other pixels stay.
    void placeInk( const Image & from, const Rect & area, Image & to, int32_t x, int32_t y );

    // The same with the rows matched through both letters' offsets, so that pieces of two letters share a baseline.
    void placeInkAligned( const Sprite & from, const Rect & area, Sprite & to, int32_t x );

    // Makes an area transparent.
    void eraseArea( Image & letter, const Rect & area );

    // Paints an area opaque in one colour.
    void paintArea( Image & letter, const Rect & area, uint8_t colour );

    // A straight line from one point to another, `thickness` pixels wide to the right of its path.
    void paintStroke( Image & letter, const Point & from, const Point & to, int32_t thickness, uint8_t colour );

    // The letter with `count` columns inserted before `column`, each a copy of that column, so that horizontal bars
    // stay whole; the offset is kept.
    Sprite widened( const Sprite & letter, int32_t column, int32_t count );

    // The letter without the `count` columns from `column`; the offset is kept.
    Sprite narrowed( const Sprite & letter, int32_t column, int32_t count );

    // The letter without the rows listed (in any order, rows outside the letter ignored); the vertical offset grows by
    // the number of rows left out, so that the letter's bottom stays on its baseline.
    Sprite withoutRows( const Sprite & letter, std::vector<int32_t> rows );

    // The ink moved down by the style's mark rows, with the mark drawn above it; the vertical offset falls by as many
    // rows, so that the letter's body stays where it was.
    Sprite withMarkAbove( const Sprite & letter, Mark mark, const LetterStyle & style );

    // The same, with the mark taken from a letter that already carries it, centred over this letter.
    Sprite withMarkOf( const Sprite & letter, const Sprite & marked, const LetterStyle & style );

    // Two rows taller, with a cedilla under the middle of the ink.
    Sprite withCedilla( const Sprite & letter, const LetterStyle & style );

    // Wider and taller by the given columns and rows, with a descender at the lower right that reaches past the
    // right-hand stroke by the added columns.
    Sprite withTail( const Sprite & letter, int32_t extraColumns, int32_t extraRows, const LetterStyle & style );

    // Lays the style's shadow again: every transparent pixel below and left of ink darkens.
    void redrawShadow( Sprite & letter, const LetterStyle & style );

    // The letters of one font sheet by character code (letter i stands for code 32 + i), as the alphabet builders
    // read and replace them. The list keeps its length: a code outside it reads as an empty letter and is never set.
    class LetterSheet
    {
    public:
        LetterSheet( std::vector<Sprite> & letters, const LetterStyle & style ) : _letters( letters ), _style( style ) {}

        const LetterStyle & style() const { return _style; }

        bool small() const { return _style.small; }

        const Sprite & operator[]( uint32_t code ) const;

        Sprite ink( const uint32_t code ) const { return inkOnly( ( *this )[code] ); }

        InkShape shape( const uint32_t code ) const { return inkShape( ink( code ) ); }

        // A plain copy of another letter, shadow and offset included.
        void copy( uint32_t code, uint32_t source );

        // A built letter, whose shadow is laid again first.
        void set( uint32_t code, Sprite letter );

        // A built letter that already carries its shadow.
        void setAsIs( uint32_t code, Sprite letter );

    private:
        std::vector<Sprite> & _letters;
        const LetterStyle & _style;
    };

    // The 66 Cyrillic letters of one sheet, already 224 letters long, at their Windows-1251 codes.
    void generateRussianLetters( LetterSheet & sheet );
} // namespace norvane::AGG
