// The legacy text system: one-line texts (Text), word-wrapped boxes of lines
// (TextBox) and one-line texts that keep the screen under them (TextSprite).
//
// A font is one legacy font flag (LegacyFont in ui_text.h). A byte above 32 and
// not above the flag's last supported character is drawn with its letter; every
// other byte (blanks, control bytes, codes past the font) is a blank of the flag's
// blank width: 4, 6 or 12 pixels. A flag outside the seven draws nothing but
// blanks. Line heights are 11, 17 or 33 pixels (17 for an unknown flag); letters
// sit 2 pixels below a line's top.
//
// Texts measure themselves whenever their string or font changes; a box breaks
// its lines when it is set. A TextSprite draws on the display and holds what it
// covers, writing it back when hidden or destroyed, so it must not outlive the
// display. Nothing here presents the display. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "math_base.h"

// A string in a legacy font: what a Text measures and draws.
class TextAscii
{
public:
    TextAscii() = default;
    TextAscii( const std::string & text, const int font ) : _text( text ), _font( font ) {}

    const std::string & text() const { return _text; }

    int font() const { return _font; }

    void setText( const std::string & text ) { _text = text; }

    void setFont( const int font ) { _font = font; }

    int32_t width() const;

    // The font's line height, 0 for an empty string.
    int32_t height() const;

    // With a maximum width above 0 the line stops before the first letter that would reach it.
    void blit( int32_t x, int32_t y, int32_t maxWidth, norvane::Image & output ) const;

private:
    std::string _text;
    int _font{ 2 };
};

class Text
{
public:
    Text() = default;
    Text( const std::string & text, int font );

    void Set( const std::string & text, int font );
    void Set( const std::string & text );
    void Set( int font );

    void Clear();

    size_t Size() const { return _message.text().size(); }

    const std::string & text() const { return _message.text(); }

    int font() const { return _message.font(); }

    int32_t w() const { return _width; }

    int32_t h() const { return _height; }

    void Blit( const norvane::Point & position, norvane::Image & output ) const { Blit( position.x, position.y, 0, output ); }

    void Blit( const int32_t x, const int32_t y, norvane::Image & output ) const { Blit( x, y, 0, output ); }

    // Cut at a maximum width; 0 means the whole line.
    void Blit( int32_t x, int32_t y, int32_t maxWidth, norvane::Image & output ) const;

    // A letter's width, or the blank width for a byte the font does not draw.
    static int32_t getCharacterWidth( uint8_t character, int font );

    // The width of the longest start of the string that is not wider than `width`: 0 for a width below 1, an empty
    // string, or a first character that is wider on its own.
    static int32_t getFitWidth( const std::string & text, int font, int32_t width );

private:
    void measure();

    TextAscii _message;
    int32_t _width{ 0 };
    int32_t _height{ 0 };
};

// Lines broken at blanks so that none reaches the box's width, placed one under the other.
class TextBox
{
public:
    TextBox() = default;
    TextBox( const std::string & text, int font, uint32_t width );

    // Broken at the rectangle's width and drawn on the display at once at its corner; its height is not used.
    TextBox( const std::string & text, int font, const norvane::Rect & rect );

    // Every newline starts a new piece; an empty piece adds no line.
    void Set( const std::string & text, int font, uint32_t width );

    // Breaks one piece into lines below the ones there are.
    void Append( const std::string & text, int font, uint32_t width );

    // 1 left, 3 right, any other value centred.
    void SetAlign( const int align ) { _align = align; }

    // Moves the box to (x, y) and draws it.
    void Blit( int32_t x, int32_t y, norvane::Image & output );

    const norvane::Rect & GetRect() const { return _rect; }

    int32_t w() const { return _rect.width; }

    int32_t h() const { return _rect.height; }

    size_t lineCount() const { return _lines.size(); }

    const std::vector<Text> & lines() const { return _lines; }

private:
    norvane::Rect _rect;
    std::vector<Text> _lines;
    int _align{ 2 };
};

// A line of text on the display over a saved background of (x, y, text width, text height + 5).
class TextSprite
{
public:
    TextSprite();
    TextSprite( const std::string & text, int font, int32_t x, int32_t y );
    TextSprite( const TextSprite & ) = delete;
    TextSprite & operator=( const TextSprite & ) = delete;
    virtual ~TextSprite() = default;

    // Draws the text whether or not it is shown already.
    void Show();

    // Writes the background back when shown.
    void Hide();

    // Each hides the text first and captures the background of the new area.
    void SetText( const std::string & text );
    void SetText( const std::string & text, int font );
    void SetFont( int font );

    // Captures the background at the new corner without hiding: a shown text captures itself, so hide it first.
    void SetPos( int32_t x, int32_t y );

    int32_t w() const { return _text.w(); }

    int32_t h() const { return _text.h() + 5; }

    bool isShow() const { return !_hidden; }

    norvane::Rect GetRect() const { return { _position.x, _position.y, w(), h() }; }

    const Text & text() const { return _text; }

private:
    void captureBackground();

    Text _text;
    norvane::Point _position;
    norvane::ImageRestorer _background;
    bool _hidden{ true };
};
