#include "ui_text.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "agg_font.h"
#include "image.h"

namespace {
    using norvane::FontType;
    using norvane::Image;
    using norvane::Point;
    using norvane::Sprite;

    // Every row of a laid-out text: its top relative to the text's top, and the width it holds so far (while
    // measuring) or its left offset (while drawing several parts).
    using RowList = std::deque<Point>;

    // Characters read since the last commit to a row.
    struct Piece
    {
        const uint8_t * chars;
        size_t count;
        int64_t width;
    };

    // The letters and advances of one font, looked up once per layout or draw.
    class FontMetrics
    {
    public:
        explicit FontMetrics( const FontType font )
            : _font( font ), _limit( norvane::AGG::getCharacterLimit( font.size ) ), _space( norvane::getSpaceWidth( font.size ) ),
              _height( norvane::getFontHeight( font.size ) )
        {}

        // The letter drawn for a byte other than a space: its own, or "?" when the font has none.
        const Sprite & letter( const uint8_t code ) const
        {
            return norvane::AGG::getChar( code > 32 && code <= _limit ? code : '?', _font );
        }

        int32_t measure( const uint8_t code ) const { return code == ' ' ? _space : letter( code ).width(); }

        int32_t space() const { return _space; }

        int32_t height() const { return _height; }

    private:
        FontType _font;
        uint32_t _limit;
        int32_t _space;
        int32_t _height;
    };

    const uint8_t * bytesOf( const std::string & text )
    {
        return reinterpret_cast<const uint8_t *>( text.data() );
    }

    // The one line breaker behind measuring and drawing. currentX() is the width the current row holds already;
    // endRow( piece ) is called with what goes on the row whenever a row ends (at a newline, at a blank that does not
    // fit, or before a word that does not fit) and must make the next row current. rowStarted tells whether earlier
    // parts of a several-font text put characters on the current row, and is left telling it for the next part.
    // Returns what is left pending at the end. Every character is read at least once before the scan moves on, so a
    // row always receives one.
    template <typename CurrentX, typename EndRow>
    Piece scanRows( const uint8_t * chars, const size_t count, const int32_t maxWidth, const FontMetrics & metrics, bool & rowStarted,
                    CurrentX currentX, EndRow endRow )
    {
        size_t start = 0;
        size_t pending = 0;
        size_t word = 0;
        int64_t pendingWidth = 0;
        int64_t wordWidth = 0;

        const auto restartAt = [&]( const size_t position ) {
            rowStarted = false;
            start = position;
            pending = 0;
            word = 0;
            pendingWidth = 0;
            wordWidth = 0;
        };

        size_t i = 0;
        while ( i < count ) {
            const uint8_t code = chars[i];
            if ( code == '\n' ) {
                endRow( Piece{ chars + start, pending, pendingWidth } );
                restartAt( ++i );
                continue;
            }

            ++pending;
            if ( code == ' ' ) {
                pendingWidth += metrics.space();
                if ( currentX() + pendingWidth > maxWidth ) {
                    // The blank that does not fit stays on the row it ends.
                    endRow( Piece{ chars + start, pending, pendingWidth } );
                    restartAt( ++i );
                    continue;
                }
                word = 0;
                wordWidth = 0;
                ++i;
                continue;
            }

            const int32_t letterWidth = metrics.measure( code );
            ++word;
            pendingWidth += letterWidth;
            wordWidth += letterWidth;
            if ( currentX() + pendingWidth > maxWidth ) {
                if ( word == pending && !rowStarted ) {
                    // No blank to break at: the word is split after the letter that crossed the width. A word that
                    // begins a part on a row that earlier parts began moves to the next row whole instead.
                    endRow( Piece{ chars + start, pending, pendingWidth } );
                    restartAt( ++i );
                    continue;
                }
                // The word moves to the next row and is measured there again.
                endRow( Piece{ chars + start, pending - word, pendingWidth - wordWidth } );
                i -= word - 1;
                restartAt( i );
                continue;
            }
            ++i;
        }
        rowStarted = rowStarted || pending > 0;
        return Piece{ chars + start, pending, pendingWidth };
    }

    // Appends the rows of the characters to the list, going on from its last row.
    void getMultiRowInfo( const uint8_t * chars, const size_t count, const int32_t maxWidth, const FontType font, const int32_t rowHeight,
                          bool & rowStarted, RowList & rows )
    {
        if ( rows.empty() ) {
            rows.push_back( { 0, 0 } );
        }
        const FontMetrics metrics( font );
        const Piece rest = scanRows(
            chars, count, maxWidth, metrics, rowStarted, [&rows]() { return static_cast<int64_t>( rows.back().x ); },
            [&rows, rowHeight]( const Piece & piece ) {
                rows.back().x += static_cast<int32_t>( piece.width );
                rows.push_back( { 0, rows.back().y + rowHeight } );
            } );
        rows.back().x += static_cast<int32_t>( rest.width );
    }

    // Draws the characters on one line and returns where the pen stops. A centred line is placed in the width without
    // the blanks that follow its last letter.
    int32_t renderLine( const Piece & piece, const int32_t x, const int32_t y, const int32_t maxWidth, Image & output,
                        const FontMetrics & metrics, const bool centred )
    {
        int32_t pen = x;
        if ( centred ) {
            if ( piece.count == 0 ) {
                return x;
            }
            size_t end = piece.count;
            while ( end > 0 && piece.chars[end - 1] == ' ' ) {
                --end;
            }
            int64_t width = 0;
            for ( size_t i = 0; i < end; ++i ) {
                width += metrics.measure( piece.chars[i] );
            }
            pen = x + static_cast<int32_t>( ( maxWidth - width ) / 2 );
        }

        for ( size_t i = 0; i < piece.count; ++i ) {
            const uint8_t code = piece.chars[i];
            if ( code == ' ' ) {
                pen += metrics.space();
                continue;
            }
            const Sprite & letter = metrics.letter( code );
            norvane::Blit( letter, output, pen + letter.x(), y + letter.y(), false );
            pen += letter.x() + letter.width();
        }
        return pen;
    }

    // Draws the characters row by row. The rows come from the front of the list (the rows a layout made) or, for an
    // empty list, from a row of its own that starts at the top; what is left at the end stays on the current row,
    // which keeps the pen's place for the next part.
    void render( const uint8_t * chars, const size_t count, const int32_t x, const int32_t y, const int32_t maxWidth, Image & output,
                 const FontType font, const int32_t rowHeight, const bool centred, bool & rowStarted, RowList & rows )
    {
        const FontMetrics metrics( font );
        Point own{ 0, 0 };
        Point * current = rows.empty() ? &own : &rows.front();
        // A smaller font sits in the middle of a taller row.
        const int32_t top = y + ( rowHeight - metrics.height() ) / 2;

        const auto drawPiece = [&]( const Piece & piece ) {
            if ( piece.count > 0 ) {
                renderLine( piece, x + current->x, top + current->y, maxWidth, output, metrics, centred );
            }
        };

        const Piece rest = scanRows(
            chars, count, maxWidth, metrics, rowStarted, [&current]() { return static_cast<int64_t>( current->x ); },
            [&]( const Piece & piece ) {
                drawPiece( piece );
                if ( current != &own ) {
                    rows.pop_front();
                }
                if ( rows.empty() ) {
                    own.x = 0;
                    own.y += rowHeight;
                    current = &own;
                }
                else {
                    current = &rows.front();
                }
            } );

        drawPiece( rest );
        current->x += static_cast<int32_t>( rest.width );
    }

    bool canDraw( const Image & output )
    {
        return output.width() > 0 && output.height() > 0 && !output.empty();
    }

    // Row count of a layout; a row height of 0 (a size without letters) keeps every row at the top.
    int32_t countRows( const RowList & rows, const int32_t rowHeight )
    {
        return rowHeight > 0 ? rows.back().y / rowHeight + 1 : 1;
    }

    // Narrows a width by bisection to the narrowest that does not give more rows. layoutAt( width, rows ) lays the
    // text out into an empty list; `rows` holds the layout at the full width and receives the one at the width
    // returned. A single font compares every trial with the row count at the full width, several fonts with the
    // count of the layout kept so far.
    enum class Compare
    {
        WITH_FULL_WIDTH,
        WITH_KEPT
    };

    template <typename Layout>
    int32_t narrowWidth( const int32_t maxWidth, RowList & rows, const Compare compare, Layout layoutAt )
    {
        if ( rows.size() < 2 ) {
            return maxWidth;
        }
        const size_t fullWidthRows = rows.size();
        int32_t low = 1;
        int32_t high = maxWidth;
        while ( low + 1 < high ) {
            const int32_t middle = low + ( high - low ) / 2;
            RowList trial;
            layoutAt( middle, trial );
            if ( trial.size() > ( compare == Compare::WITH_KEPT ? rows.size() : fullWidthRows ) ) {
                low = middle;
            }
            else {
                high = middle;
                rows = std::move( trial );
            }
        }
        return high;
    }
} // namespace

namespace norvane {
    int32_t getFontHeight( const FontSize size )
    {
        switch ( size ) {
            case FontSize::SMALL:
                return 11;
            case FontSize::NORMAL:
                return 17;
            case FontSize::LARGE:
                return 33;
        }
        return 0;
    }

    int32_t getSpaceWidth( const FontSize size )
    {
        switch ( size ) {
            case FontSize::SMALL:
                return 4;
            case FontSize::NORMAL:
                return 6;
            case FontSize::LARGE:
                return 12;
        }
        return 0;
    }

    int32_t Text::width() const
    {
        const FontMetrics metrics( _font );
        int32_t width = 0;
        for ( const char c : _text ) {
            width += metrics.measure( static_cast<uint8_t>( c ) );
        }
        return width;
    }

    void Text::layout( const int32_t maxWidth, const int32_t rowHeight, bool & rowStarted, RowList & rows ) const
    {
        getMultiRowInfo( bytesOf( _text ), _text.size(), maxWidth, _font, rowHeight, rowStarted, rows );
    }

    int32_t Text::height( const int32_t maxWidth ) const
    {
        if ( _text.empty() ) {
            return 0;
        }
        RowList rows;
        bool rowStarted = false;
        layout( maxWidth, height(), rowStarted, rows );
        return rows.back().y + height();
    }

    int32_t Text::rows( const int32_t maxWidth ) const
    {
        if ( _text.empty() ) {
            return 0;
        }
        RowList rows;
        bool rowStarted = false;
        layout( maxWidth, height(), rowStarted, rows );
        return countRows( rows, height() );
    }

    void Text::draw( const int32_t x, const int32_t y, Image & output ) const
    {
        if ( _text.empty() || !canDraw( output ) ) {
            return;
        }
        renderLine( Piece{ bytesOf( _text ), _text.size(), 0 }, x, y, 0, output, FontMetrics( _font ), false );
    }

    void Text::draw( const int32_t x, const int32_t y, const int32_t maxWidth, Image & output ) const
    {
        if ( _text.empty() || !canDraw( output ) ) {
            return;
        }
        if ( maxWidth < 1 ) {
            draw( x, y, output );
            return;
        }

        const int32_t rowHeight = height();
        const auto layoutAt = [this, rowHeight]( const int32_t width, RowList & rows ) {
            bool rowStarted = false;
            layout( width, rowHeight, rowStarted, rows );
        };
        RowList rows;
        layoutAt( maxWidth, rows );
        const int32_t narrowed = narrowWidth( maxWidth, rows, Compare::WITH_FULL_WIDTH, layoutAt );

        RowList drawRows;
        bool rowStarted = false;
        render( bytesOf( _text ), _text.size(), x + ( maxWidth - narrowed ) / 2, y, narrowed, output, _font, rowHeight, true, rowStarted,
                drawRows );
    }

    void MultiFontText::add( const Text & text )
    {
        if ( !text.empty() ) {
            _texts.push_back( text );
        }
    }

    void MultiFontText::add( Text && text )
    {
        if ( !text.empty() ) {
            _texts.push_back( std::move( text ) );
            text._text.clear();
        }
    }

    int32_t MultiFontText::width() const
    {
        int32_t width = 0;
        for ( const Text & text : _texts ) {
            width += text.width();
        }
        return width;
    }

    int32_t MultiFontText::height() const
    {
        int32_t height = 0;
        for ( const Text & text : _texts ) {
            height = std::max( height, text.height() );
        }
        return height;
    }

    void MultiFontText::layout( const int32_t maxWidth, RowList & rows ) const
    {
        const int32_t rowHeight = height();
        bool rowStarted = false;
        for ( const Text & text : _texts ) {
            text.layout( maxWidth, rowHeight, rowStarted, rows );
        }
    }

    int32_t MultiFontText::height( const int32_t maxWidth ) const
    {
        if ( _texts.empty() ) {
            return 0;
        }
        RowList rows;
        layout( maxWidth, rows );
        return rows.back().y + height();
    }

    int32_t MultiFontText::rows( const int32_t maxWidth ) const
    {
        if ( _texts.empty() ) {
            return 0;
        }
        RowList rows;
        layout( maxWidth, rows );
        return countRows( rows, height() );
    }

    void MultiFontText::draw( const int32_t x, const int32_t y, Image & output ) const
    {
        if ( _texts.empty() || !canDraw( output ) ) {
            return;
        }
        const int32_t rowHeight = height();
        int32_t pen = x;
        for ( const Text & text : _texts ) {
            const FontMetrics metrics( text._font );
            pen = renderLine( Piece{ bytesOf( text._text ), text._text.size(), 0 }, pen, y + ( rowHeight - metrics.height() ) / 2, 0,
                              output, metrics, false );
        }
    }

    void MultiFontText::draw( const int32_t x, const int32_t y, const int32_t maxWidth, Image & output ) const
    {
        if ( _texts.empty() || !canDraw( output ) ) {
            return;
        }
        if ( maxWidth < 1 ) {
            draw( x, y, output );
            return;
        }

        const int32_t rowHeight = height();
        const auto layoutAt = [this]( const int32_t width, RowList & rows ) { layout( width, rows ); };
        RowList rows;
        layoutAt( maxWidth, rows );
        const int32_t narrowed = narrowWidth( maxWidth, rows, Compare::WITH_KEPT, layoutAt );

        // Each row starts at its centring offset; its width counts the blanks that end it.
        for ( Point & row : rows ) {
            row.x = ( narrowed - row.x ) / 2;
        }
        const int32_t left = x + ( maxWidth - narrowed ) / 2;
        bool rowStarted = false;
        for ( const Text & text : _texts ) {
            render( bytesOf( text._text ), text._text.size(), left, y, narrowed, output, text._font, rowHeight, false, rowStarted, rows );
        }
    }

    std::string MultiFontText::text() const
    {
        std::string result;
        for ( const Text & text : _texts ) {
            result += text._text;
        }
        return result;
    }
} // namespace norvane
