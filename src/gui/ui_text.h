// The names by which text code chooses a font (a size and a colour for the newer
// text system, one plain integer flag for the legacy one; both name the same seven
// letter sheets: small and normal in white, gray and yellow, large in white only)
// and the newer text system itself: texts in one font (Text) or in several
// (MultiFontText) that measure themselves, break into rows at a width and draw.
//
// A text is a byte string in the code page of the current alphabet. A space
// advances by its size's space width, a byte from 33 up to the size's character
// limit is its own letter, and every other byte is measured and drawn as "?"; a
// newline ends a row where rows are broken and is a "?" everywhere else.
//
// Rows are broken at blanks where possible: a row keeps the blanks that end it, a
// word wider than the width is split after the letter that crosses it, so every
// row holds at least one character. The width-limited draws wrap at the narrowest
// width that keeps the row count and centre every row in it. Nothing is cached:
// every width-limited measure or draw lays the text out again.
//
// Texts own their strings; letters come from the font store by reference and are
// only read. Drawing into an image without pixels does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "math_base.h"

namespace norvane {
    enum class FontSize : uint8_t
    {
        SMALL = 0,
        NORMAL = 1,
        LARGE = 2
    };

    enum class FontColor : uint8_t
    {
        WHITE = 0,
        GRAY = 1,
        YELLOW = 2
    };

    // Two bytes, size first. Callers that keep a font as one 16-bit number hold the size in the low byte and the
    // colour in the high byte (0x0201 is normal yellow).
    struct FontType
    {
        constexpr FontType( const FontSize size_, const FontColor color_ ) : size( size_ ), color( color_ ) {}

        constexpr bool operator==( const FontType & other ) const { return size == other.size && color == other.color; }

        constexpr bool operator!=( const FontType & other ) const { return !( *this == other ); }

        FontSize size;
        FontColor color;
    };

    static_assert( sizeof( FontType ) == 2, "A font type is two bytes" );

    class Image;

    // Row height of a size: 11, 17 or 33 pixels; 0 for a size without letters.
    int32_t getFontHeight( FontSize size );

    // Advance of a space: 4, 6 or 12 pixels; 0 for a size without letters.
    int32_t getSpaceWidth( FontSize size );

    // What message boxes and dialog elements take as a title or a body.
    class TextBase
    {
    public:
        TextBase() = default;
        TextBase( const TextBase & ) = default;
        TextBase( TextBase && ) = default;
        TextBase & operator=( const TextBase & ) = default;
        TextBase & operator=( TextBase && ) = default;
        virtual ~TextBase() = default;

        // On one line.
        virtual int32_t width() const = 0;
        virtual int32_t height() const = 0;

        // Broken into rows at a maximum width (every character a row of its own at a width of 0 or less).
        virtual int32_t height( int32_t maxWidth ) const = 0;
        virtual int32_t rows( int32_t maxWidth ) const = 0;

        // One line with its pen starting at x and its top at y.
        virtual void draw( int32_t x, int32_t y, Image & output ) const = 0;

        // Rows no wider than maxWidth, balanced and centred in it; one line for a width below 1.
        virtual void draw( int32_t x, int32_t y, int32_t maxWidth, Image & output ) const = 0;

        virtual bool empty() const = 0;

        virtual std::string text() const = 0;
    };

    class Text : public TextBase
    {
    public:
        Text( const std::string & text, const FontType font ) : _text( text ), _font( font ) {}
        Text( std::string && text, const FontType font ) : _text( std::move( text ) ), _font( font ) {}

        void set( const std::string & text, const FontType font )
        {
            _text = text;
            _font = font;
        }

        void set( std::string && text, const FontType font )
        {
            _text = std::move( text );
            _font = font;
        }

        int32_t width() const override;
        int32_t height() const override { return getFontHeight( _font.size ); }
        int32_t height( int32_t maxWidth ) const override;
        int32_t rows( int32_t maxWidth ) const override;

        void draw( int32_t x, int32_t y, Image & output ) const override;
        void draw( int32_t x, int32_t y, int32_t maxWidth, Image & output ) const override;

        bool empty() const override { return _text.empty(); }

        std::string text() const override { return _text; }

        FontType font() const { return _font; }

    private:
        friend class MultiFontText;

        // Appends the rows of this text broken at a width, going on from the last row of the list; rowStarted says
        // whether earlier parts put characters on that row, and is updated for the next part.
        void layout( int32_t maxWidth, int32_t rowHeight, bool & rowStarted, std::deque<Point> & rows ) const;

        std::string _text;
        FontType _font;
    };

    // Parts in several fonts laid out as one text: each part goes on where the previous one ended, and a row is as
    // tall as the tallest part. No part is ever empty.
    class MultiFontText : public TextBase
    {
    public:
        // A part with an empty string is ignored; the moving form leaves the source empty.
        void add( const Text & text );
        void add( Text && text );

        int32_t width() const override;
        int32_t height() const override;
        int32_t height( int32_t maxWidth ) const override;
        int32_t rows( int32_t maxWidth ) const override;

        void draw( int32_t x, int32_t y, Image & output ) const override;
        void draw( int32_t x, int32_t y, int32_t maxWidth, Image & output ) const override;

        bool empty() const override { return _texts.empty(); }

        std::string text() const override;

    private:
        // The rows of every part broken at a width into one list, each part going on where the previous one ended.
        void layout( int32_t maxWidth, std::deque<Point> & rows ) const;

        std::vector<Text> _texts;
    };
} // namespace norvane

// The fonts of the legacy text classes, one flag per text, never combined.
namespace LegacyFont {
    enum : uint32_t
    {
        SMALL = 1,
        NORMAL = 2,
        YELLOW_NORMAL = 4,
        YELLOW_SMALL = 8,
        GRAY_NORMAL = 16,
        GRAY_SMALL = 32,
        LARGE = 64
    };
} // namespace LegacyFont
