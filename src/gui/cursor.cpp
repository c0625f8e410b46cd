/*
 * Turns a theme number into a sprite and a hot spot and hands both to the engine's cursor. Each
 * theme change ends in _apply, which stores the theme, picks the sheet, works out the offset and
 * places the sprite at the mouse. The offset kept there serves every later Move until another
 * theme or SetOffset replaces it. CursorRestorer reads theme and visibility at the start of a
 * scope and puts them back at its end if either differs.
 */
#include "cursor.h"

#include "agg_image.h"
#include "icn.h"
#include "localevent.h"
#include "screen.h"

namespace {
    // The sheet the program builds of the movement cursors with day counts.
    constexpr int movementCursorSheet = 904;

    constexpr int pointerTheme = 0x1000;
    constexpr int videoPointerTheme = 0x1028;

    // Seven movement families of eight themes each, from 0x4000.
    constexpr int firstMovementTheme = 0x4000;
    constexpr int movementFamilySize = 8;
    constexpr int movementFamilies = 7;

    struct HotSpot
    {
        int theme;
        norvane::Point offset;
    };

    // The cursors whose hot spot is not their centre.
    constexpr HotSpot fixedOffsets[] = {
        { 0x1000, { 0, 0 } },     { 0x1028, { 0, 0 } },     { 0x2006, { 0, 0 } },   { 0x1021, { -15, 0 } }, { 0x1022, { -15, 0 } },
        { 0x1023, { -20, -20 } }, { 0x2009, { -20, -20 } }, { 0x1024, { 0, -15 } }, { 0x1025, { 0, -15 } }, { 0x2007, { -20, -5 } },
        { 0x2008, { -25, -7 } },  { 0x200a, { -5, -20 } },  { 0x200b, { -5, -7 } }, { 0x200c, { -5, -5 } },
    };

    // Leaves `offset` untouched when the theme has no fixed one, so callers fill in their default
    // first and may ignore the result.
    bool findFixedOffset( const int theme, norvane::Point & offset )
    {
        // The fight cursors point with their top-left corner, as the pointer does.
        if ( theme >= 0x4008 && theme <= 0x400f ) {
            offset = { 0, 0 };
            return true;
        }
        for ( const HotSpot & hotSpot : fixedOffsets ) {
            if ( hotSpot.theme == theme ) {
                offset = hotSpot.offset;
                return true;
            }
        }
        return false;
    }

    int sheetOfTheme( const int theme )
    {
        // Theme 0x4012 selects the movement sheet here, and _apply takes its low byte, 0x12, as
        // sprite 18.
        switch ( theme & 0xf000 ) {
            case 0x2000:
                return ICN::CMSECO;
            case 0x3000:
                return ICN::SPELCO;
            case 0x4000:
                return movementCursorSheet;
            default:
                return ICN::ADVMCO;
        }
    }

    bool isMovementFamilyBase( const int theme )
    {
        // The bases run from 0x4000 to 0x4030. For 0x4010 the distance is 16, a multiple of 8, so
        // it is one; 0x4012 is not.
        const int relative = theme - firstMovementTheme;
        return relative >= 0 && relative < movementFamilies * movementFamilySize && relative % movementFamilySize == 0;
    }

    void presentMousePixel()
    {
        const norvane::Point & mouse = LocalEvent::Get().GetMouseCursor();
        norvane::Display::instance().render( { mouse.x, mouse.y, 1, 1 } );
    }
} // namespace

Cursor & Cursor::Get()
{
    static Cursor cursor;
    return cursor;
}

bool Cursor::SetThemes( const int theme, const bool force )
{
    if ( !force && theme == _theme ) {
        return false;
    }
    _apply( theme );
    return true;
}

void Cursor::Refresh()
{
    Cursor & cursor = Get();
    // Calls _apply directly, since SetThemes without force would return early for the theme
    // already set.
    cursor._apply( cursor._theme );
}

void Cursor::Redraw( const int32_t x, const int32_t y )
{
    norvane::Cursor & engineCursor = norvane::cursor();
    if ( !engineCursor.isSoftwareEmulation() ) {
        return;
    }

    // The sprite moves first, so that the presentation below already finds it at its new place.
    Get().Move( x, y );
    if ( engineCursor.isVisible() ) {
        norvane::Display::instance().render( { x, y, 1, 1 } );
    }
}

void Cursor::Move( const int32_t x, const int32_t y ) const
{
    norvane::cursor().image().setPosition( x + _offsetX, y + _offsetY );
}

void Cursor::SetOffset( const int theme, const norvane::Point & spriteOffset )
{
    norvane::Point offset( -spriteOffset.x, -spriteOffset.y );
    findFixedOffset( theme, offset );
    _offsetX = offset.x;
    _offsetY = offset.y;
}

void Cursor::setVideoPlaybackCursor()
{
    if ( !norvane::cursor().isSoftwareEmulation() || _theme == videoPointerTheme ) {
        return;
    }
    _apply( videoPointerTheme );
}

int Cursor::DistanceThemes( const int theme, const uint32_t days )
{
    if ( days == 0 ) {
        return pointerTheme;
    }
    if ( !isMovementFamilyBase( theme ) ) {
        return theme;
    }
    // A base already shows one day, hence the minus one: 0x4010 with 3 days gives 0x4012, and with
    // 12 days, cut to 8, 0x4017.
    return theme + static_cast<int>( days < movementFamilySize ? days : movementFamilySize ) - 1;
}

int Cursor::WithoutDistanceThemes( const int theme )
{
    const int relative = theme - firstMovementTheme;
    if ( relative < 0 || relative >= movementFamilies * movementFamilySize ) {
        return theme;
    }
    // For 0x4015 the distance is 21, the remainder 5 and the result 0x4010.
    return theme - relative % movementFamilySize;
}

void Cursor::_apply( const int theme )
{
    _theme = theme;

    const norvane::Sprite & sprite = norvane::AGG::GetICN( sheetOfTheme( theme ), static_cast<uint32_t>( theme & 0xff ) );

    // Every other cursor points with its centre.
    norvane::Point offset( -( sprite.width() - sprite.x() ) / 2, -( sprite.height() - sprite.y() ) / 2 );
    findFixedOffset( theme, offset );
    _offsetX = offset.x;
    _offsetY = offset.y;

    // The engine takes the hot spot inside the sprite, which is the offset with its sign turned:
    // an offset of -15 means column 15.
    norvane::cursor().update( sprite, -_offsetX, -_offsetY );

    // Without this the sprite would keep the place worked out from the old offset until the mouse
    // next moved.
    const norvane::Point & mouse = LocalEvent::Get().GetMouseCursor();
    Move( mouse.x, mouse.y );
}

CursorRestorer::CursorRestorer() : _theme( Cursor::Get().Themes() ), _visible( norvane::cursor().isVisible() ) {}

// The delegated constructor has to read the old theme and visibility before the body changes them.
CursorRestorer::CursorRestorer( const bool visible, const int theme ) : CursorRestorer()
{
    Cursor::Get().SetThemes( theme, false );
    norvane::cursor().show( visible );
}

CursorRestorer::~CursorRestorer()
{
    Cursor & cursor = Cursor::Get();
    norvane::Cursor & engineCursor = norvane::cursor();
    if ( engineCursor.isVisible() == _visible && cursor.Themes() == _theme ) {
        return;
    }

    if ( cursor.Themes() != _theme ) {
        cursor.SetThemes( _theme, true );
    }

    engineCursor.show( _visible );
    // A drawn cursor changes on screen only with a presentation, so the pixel under the mouse is
    // presented to show the restored state.
    if ( engineCursor.isSoftwareEmulation() ) {
        presentMousePixel();
    }
}
