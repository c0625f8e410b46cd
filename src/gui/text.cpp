/*
 * Measures and draws strings byte by byte, with one shared test for drawable bytes and one blank
 * width, so that both walks agree. Text keeps the size that TextAscii works out and refreshes it
 * in its setters. TextBox cuts a string at newlines in Set, Append turns each piece into Text
 * lines and adds up the height, and Blit only places the finished lines. TextSprite's text and
 * font setters hide, change and capture in that order, and Show has to follow, because the saved
 * background must not contain the letters.
 */
#include "text.h"

#include "agg_font.h"
#include "screen.h"
#include "ui_text.h"

namespace {
    int32_t lineHeight( const int font )
    {
        switch ( font ) {
            case LegacyFont::SMALL:
            case LegacyFont::YELLOW_SMALL:
            case LegacyFont::GRAY_SMALL:
                return 11;
            case LegacyFont::LARGE:
                return 33;
            default:
                return 17;
        }
    }

    int32_t blankWidth( const int font )
    {
        switch ( font ) {
            case LegacyFont::SMALL:
            case LegacyFont::YELLOW_SMALL:
            case LegacyFont::GRAY_SMALL:
                return 4;
            case LegacyFont::LARGE:
                return 12;
            default:
                return 6;
        }
    }

    // The last drawable code of a flag; negative flags are no font.
    uint32_t characterLimit( const int font )
    {
        // A limit of 0 fails every byte in isDrawable, so a negative flag never reaches the cast
        // in letterOf.
        return font < 0 ? 0 : norvane::AGG::ASCIILastSupportedCharacter( static_cast<uint32_t>( font ) );
    }

    bool isDrawable( const uint8_t character, const uint32_t limit )
    {
        return character > 32 && character <= limit;
    }

    // The blanks a box may break a line at: white space, and bytes the font cannot draw.
    bool isBreak( const uint8_t character, const uint32_t limit )
    {
        return character == ' ' || ( character >= '\t' && character <= '\r' ) || character > limit;
    }

    // Call it only for a byte that passed isDrawable with the same font.
    const norvane::Sprite & letterOf( const uint8_t character, const int font )
    {
        return norvane::AGG::GetLetter( character, static_cast<uint32_t>( font ) );
    }
} // namespace

int32_t TextAscii::width() const
{
    int32_t width = 0;
    for ( const char c : _text ) {
        width += Text::getCharacterWidth( static_cast<uint8_t>( c ), _font );
    }
    return width;
}

int32_t TextAscii::height() const
{
    return _text.empty() ? 0 : lineHeight( _font );
}

void TextAscii::blit( const int32_t x, const int32_t y, const int32_t maxWidth, norvane::Image & output ) const
{
    const uint32_t limit = characterLimit( _font );
    const int32_t blank = blankWidth( _font );
    int32_t pen = x;
    for ( const char c : _text ) {
        // The distance from x to the pen is the width used so far, blanks included; a maximum of 0
        // or less switches both width checks off.
        if ( maxWidth > 0 && pen - x >= maxWidth ) {
            return;
        }
        const auto character = static_cast<uint8_t>( c );
        if ( !isDrawable( character, limit ) ) {
            pen += blank;
            continue;
        }
        const norvane::Sprite & letter = letterOf( character, _font );
        if ( letter.empty() ) {
            continue;
        }
        // A letter that would end exactly at the limit is left out too.
        if ( maxWidth > 0 && pen + letter.width() - x >= maxWidth ) {
            return;
        }
        norvane::Blit( letter, output, pen + letter.x(), y + letter.y() + 2, false );
        pen += letter.width();
    }
}

Text::Text( const std::string & text, const int font ) : _message( text, font )
{
    measure();
}

void Text::Set( const std::string & text, const int font )
{
    // Both values change before the one measuring, so the size never mixes the old font with the
    // new string.
    _message.setText( text );
    _message.setFont( font );
    measure();
}

void Text::Set( const std::string & text )
{
    _message.setText( text );
    measure();
}

void Text::Set( const int font )
{
    _message.setFont( font );
    measure();
}

void Text::Clear()
{
    // The font stays set for the next string, and the zeros are what measuring an empty string
    // would give.
    _message.setText( {} );
    _width = 0;
    _height = 0;
}

void Text::Blit( const int32_t x, const int32_t y, const int32_t maxWidth, norvane::Image & output ) const
{
    if ( _message.text().empty() ) {
        return;
    }
    _message.blit( x, y, maxWidth, output );
}

int32_t Text::getCharacterWidth( const uint8_t character, const int font )
{
    return isDrawable( character, characterLimit( font ) ) ? letterOf( character, font ).width() : blankWidth( font );
}

int32_t Text::getFitWidth( const std::string & text, const int font, const int32_t width )
{
    if ( width < 1 ) {
        return 0;
    }
    int32_t fit = 0;
    for ( const char c : text ) {
        // With letters 6, 7 and 8 wide and a width of 14, the sums are 6, 13 and 21, so the result
        // is 13. An exact fit counts here but not in blit: passing 13 on as its maximum width
        // would leave out the second letter.
        const int32_t next = fit + getCharacterWidth( static_cast<uint8_t>( c ), font );
        if ( next > width ) {
            break;
        }
        fit = next;
    }
    return fit;
}

void Text::measure()
{
    _width = _message.width();
    _height = _message.height();
}

TextBox::TextBox( const std::string & text, const int font, const uint32_t width )
{
    Set( text, font, width );
}

TextBox::TextBox( const std::string & text, const int font, const norvane::Rect & rect )
{
    Set( text, font, static_cast<uint32_t>( rect.width ) );
    // No SetAlign call can come before this drawing, so the lines are centred, the default.
    Blit( rect.x, rect.y, norvane::Display::instance() );
}

void TextBox::Set( const std::string & text, const int font, const uint32_t width )
{
    _lines.clear();
    _rect.height = 0;
    // An empty text leaves no lines and a height of 0, but the width keeps its earlier value.
    if ( text.empty() ) {
        return;
    }
    size_t start = 0;
    while ( true ) {
        const size_t end = text.find( '\n', start );
        // "a\n\nb" gives the pieces "a", "" and "b" and so two lines; a newline at the end adds
        // nothing either.
        Append( text.substr( start, end == std::string::npos ? std::string::npos : end - start ), font, width );
        if ( end == std::string::npos ) {
            return;
        }
        start = end + 1;
    }
}

void TextBox::Append( const std::string & text, const int font, const uint32_t width )
{
    // Blit aligns all lines by this one width, so a later piece with another width also shifts the
    // lines added before it.
    _rect.width = static_cast<int32_t>( width );
    if ( text.empty() ) {
        return;
    }

    const uint32_t limit = characterLimit( font );
    const int32_t height = lineHeight( font );
    const auto addLine = [this, &text, font, height]( const size_t from, const size_t to ) {
        _lines.emplace_back( text.substr( from, to - from ), font );
        _rect.height += height;
    };

    size_t lineStart = 0;
    size_t position = 0;
    uint32_t rowWidth = 0;
    // The last blank read on this line; the first line starts out with the piece's first byte.
    size_t breakPoint = 0;
    bool hasBreak = true;

    while ( position < text.size() ) {
        const auto character = static_cast<uint8_t>( text[position] );
        // Noted before the width check, so when the blank itself is what overflows, the line can
        // break right there and keep the whole word before it.
        if ( isBreak( character, limit ) ) {
            breakPoint = position;
            hasBreak = true;
        }
        rowWidth += static_cast<uint32_t>( Text::getCharacterWidth( character, font ) );
        if ( rowWidth < width ) {
            ++position;
            continue;
        }

        // Without a blank to break at, the line ends before the overflowing letter, which starts
        // the next one. With a width of 50, letters 10 wide and blanks 6, "ab cdef" reaches 56 at
        // the "e"; the break goes back to the blank, giving "ab", and reading resumes at the "c",
        // which leaves "cdef" for the last line.
        size_t lineEnd = position;
        size_t next = position;
        if ( hasBreak && breakPoint != 0 ) {
            // The blank is dropped; every other blank stays in its line.
            lineEnd = breakPoint;
            next = breakPoint + 1;
        }
        else if ( position == lineStart ) {
            // A letter as wide as the box gets a line of its own rather than losing the rest of the piece.
            lineEnd = lineStart + 1;
            next = lineEnd;
        }
        addLine( lineStart, lineEnd );

        // The new line is measured from its own start, so no line reaches the width.
        lineStart = next;
        position = next;
        rowWidth = 0;
        hasBreak = false;
    }

    // What is left never reached the width. Nothing is left when the last break dropped the final
    // blank or took the final letter.
    if ( lineStart < text.size() ) {
        addLine( lineStart, text.size() );
    }
}

void TextBox::Blit( const int32_t x, const int32_t y, norvane::Image & output )
{
    // Stored so that GetRect tells where the box was last drawn.
    _rect.x = x;
    _rect.y = y;
    int32_t top = y;
    for ( const Text & line : _lines ) {
        if ( line.Size() > 0 ) {
            int32_t left = x + ( _rect.width - line.w() ) / 2;
            if ( _align == 1 ) {
                left = x;
            }
            else if ( _align == 3 ) {
                left = x + _rect.width - line.w();
            }
            line.Blit( left, top, output );
        }
        top += line.h();
    }
}

// The saved area is empty until a setter gives the sprite a text or a position.
TextSprite::TextSprite() : _background( norvane::Display::instance(), 0, 0, 0, 0 ) {}

// The background's size is read from _text, which works because _text is declared, and so built,
// before _background. The 5 added to the height must match h(), which later captures use.
TextSprite::TextSprite( const std::string & text, const int font, const int32_t x, const int32_t y )
    : _text( text, font ), _position( x, y ), _background( norvane::Display::instance(), x, y, _text.w(), _text.h() + 5 )
{}

void TextSprite::Show()
{
    // Nothing is captured here: Hide will write back the pixels saved by the last setter or
    // constructor, so whatever is drawn on the area between that capture and this call is lost
    // when the text hides.
    _text.Blit( _position.x, _position.y, norvane::Display::instance() );
    _hidden = false;
}

void TextSprite::Hide()
{
    // A second Hide writes nothing, so it cannot cover what was drawn there since the first.
    if ( !_hidden ) {
        _background.restore();
    }
    _hidden = true;
}

void TextSprite::SetText( const std::string & text )
{
    // Must come first: the old area has to be written back while its background is still held, and
    // the new capture would otherwise include the old letters. The sprite stays hidden until the
    // next Show.
    Hide();
    _text.Set( text );
    captureBackground();
}

void TextSprite::SetText( const std::string & text, const int font )
{
    Hide();
    _text.Set( text, font );
    captureBackground();
}

void TextSprite::SetFont( const int font )
{
    Hide();
    _text.Set( font );
    captureBackground();
}

void TextSprite::SetPos( const int32_t x, const int32_t y )
{
    _position = { x, y };
    captureBackground();
}

void TextSprite::captureBackground()
{
    // Reads the current position and measured size, so callers change those before they call it.
    _background.update( _position.x, _position.y, w(), h() );
}
