#include "interface_border.h"

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "ui_movable_sprite.h"

namespace {
    constexpr int32_t barSize = 16;

    // Copies pieces of the border picture one after another along a row or down a column of the display.
    class PieceRun
    {
    public:
        // Along a row: the pieces are `barSize` high, read at source row `sourceLine` and written at display row
        // `displayLine`. Down a column: the same with columns.
        PieceRun( const norvane::Image & picture, const bool horizontal, const int32_t sourceLine, const int32_t displayLine,
                  const int32_t start )
            : _picture( picture ), _display( norvane::Display::instance() ), _horizontal( horizontal ), _sourceLine( sourceLine ),
              _displayLine( displayLine ), _position( start )
        {}

        void piece( const int32_t source, const int32_t length )
        {
            if ( length <= 0 ) {
                return;
            }
            if ( _horizontal ) {
                norvane::Blit( _picture, source, _sourceLine, _display, _position, _displayLine, length, barSize );
            }
            else {
                norvane::Blit( _picture, _sourceLine, source, _display, _displayLine, _position, barSize, length );
            }
            _position += length;
        }

        void repeat( const int32_t source, const int32_t length, const int32_t times )
        {
            for ( int32_t i = 0; i < times; ++i ) {
                piece( source, length );
            }
        }

        // Whole steps from the same source, then the rest of the total as one shorter piece.
        void filler( const int32_t source, const int32_t total, const int32_t step )
        {
            repeat( source, step, total / step );
            piece( source, total % step );
        }

        // From the source position to the picture's right edge.
        void toEnd( const int32_t source ) { piece( source, _picture.width() - source ); }

    private:
        const norvane::Image & _picture;
        norvane::Image & _display;
        const bool _horizontal;
        const int32_t _sourceLine;
        const int32_t _displayLine;
        int32_t _position;
    };

    // How far the display exceeds the picture's 640 x 480, in the units the strips repeat in.
    struct Stretch
    {
        Stretch( const int32_t width, const int32_t height )
        {
            const int32_t dW = width - 640;
            const int32_t dH = height - 480;
            v = dW / 32 + 1;
            a = ( dW % 32 ) / 2;
            c = ( dW % 32 ) - a;
            n = dW / 7 + 1;
            a7 = ( dW % 7 ) / 2;
            c7 = ( dW % 7 ) - a7;
            L = ( dH / 32 + 1 ) * 32;
            const int32_t q = dH / 32;
            I = q > 3 ? 160 : ( q == 3 ? 128 : 32 );
            J = L - I;
            r = dH % 32;
        }

        int32_t v{ 0 };
        int32_t a{ 0 };
        int32_t c{ 0 };
        int32_t n{ 0 };
        int32_t a7{ 0 };
        int32_t c7{ 0 };
        int32_t L{ 0 };
        int32_t I{ 0 };
        int32_t J{ 0 };
        int32_t r{ 0 };
    };

    void drawTopOrBottomBar( const norvane::Image & picture, const bool evil, const bool bottom, const Stretch & s )
    {
        const int32_t displayRow = bottom ? norvane::Display::instance().height() - barSize : 0;
        PieceRun run( picture, true, bottom ? 464 : 0, displayRow, 0 );
        if ( !evil ) {
            run.piece( 0, 193 );
            run.filler( 193, s.a + 6, 6 );
            run.piece( 199, 24 );
            run.repeat( 223, 32, s.v );
            run.piece( 255, 25 );
            run.filler( 280, s.c + 6, 6 );
            run.toEnd( 286 );
        }
        else if ( !bottom ) {
            run.piece( 0, 153 );
            run.filler( 153, s.a + 6, 6 );
            run.piece( 159, 64 );
            run.repeat( 223, 32, s.v );
            run.piece( 255, 65 );
            run.filler( 320, s.c + 6, 6 );
            run.toEnd( 326 );
        }
        else {
            // The evil bottom bar has a pattern of 7 pixels in its middle.
            run.piece( 0, 129 );
            run.filler( 129, s.a7 + 6, 6 );
            run.piece( 135, 90 );
            run.repeat( 225, 7, s.n );
            run.piece( 232, 86 );
            run.filler( 318, s.c7 + 6, 6 );
            run.toEnd( 324 );
        }
    }

    enum class Bar
    {
        Left,
        Middle,
        Right
    };

    void drawVerticalBar( const norvane::Image & picture, const bool evil, const Bar bar, const Stretch & s )
    {
        const int32_t width = norvane::Display::instance().width();
        const int32_t sourceColumn = bar == Bar::Left ? 0 : ( bar == Bar::Middle ? 464 : 624 );
        const int32_t displayColumn = bar == Bar::Left ? 0 : ( bar == Bar::Middle ? width - 176 : width - barSize );
        PieceRun run( picture, false, sourceColumn, displayColumn, barSize );

        run.piece( 16, 239 );
        if ( evil ) {
            run.repeat( 255, 32, s.I / 32 );
            run.piece( 287, 35 );
            run.filler( 322, s.r + 6, 6 );
            run.piece( 328, 103 );
            run.piece( 431, 32 );
            run.repeat( 431, 32, s.J / 32 );
            run.piece( 463, 1 );
            return;
        }
        if ( bar == Bar::Left ) {
            // The left bar has no panel beside it and stretches in one place only.
            run.repeat( 255, 32, s.L / 32 );
            run.piece( 287, 125 );
            run.filler( 412, s.r + 4, 4 );
            run.piece( 416, 48 );
            return;
        }
        run.repeat( 255, 32, s.I / 32 );
        run.piece( 287, 50 );
        run.piece( 337, 32 );
        run.repeat( 337, 32, s.J / 32 );
        run.piece( 369, 43 );
        if ( bar == Bar::Middle ) {
            run.filler( 412, s.r + 8, 8 );
            run.piece( 420, 44 );
        }
        else {
            run.filler( 412, s.r + 4, 4 );
            run.piece( 416, 48 );
        }
    }

    // The world view has no icons panel: a patch closes the joint that the separator under it would cover.
    void drawViewWorldPatch( const norvane::Image & picture, const bool evil, const Bar bar, const Stretch & s )
    {
        const int32_t width = norvane::Display::instance().width();
        const int32_t sourceX = bar == Bar::Middle ? 478 : 624;
        const int32_t displayX = bar == Bar::Middle ? width - 162 : width - barSize;
        const int32_t sourceY = evil ? ( bar == Bar::Middle ? 137 : 139 ) : 345;
        const int32_t height = evil ? 15 : 20;
        norvane::Blit( picture, sourceX, sourceY, norvane::Display::instance(), displayX, s.I + 273, 3, height );
    }

    uint8_t dragOutlineColour()
    {
        return norvane::GetColorId( 208, 192, 72 );
    }
} // namespace

void Interface::GameBorderRedraw( const bool viewWorldMode )
{
    const Settings & conf = Settings::Get();
    if ( !viewWorldMode && conf.ExtGameHideInterface() ) {
        return;
    }

    const bool evil = conf.ExtGameEvilInterface();
    const norvane::Sprite & picture = norvane::AGG::GetICN( evil ? ICN::ADVBORDE : ICN::ADVBORD, 0 );
    norvane::Display & display = norvane::Display::instance();
    const Stretch stretch( display.width(), display.height() );

    drawTopOrBottomBar( picture, evil, false, stretch );
    drawVerticalBar( picture, evil, Bar::Left, stretch );
    drawVerticalBar( picture, evil, Bar::Middle, stretch );
    if ( viewWorldMode ) {
        drawViewWorldPatch( picture, evil, Bar::Middle, stretch );
    }
    drawVerticalBar( picture, evil, Bar::Right, stretch );
    if ( viewWorldMode ) {
        drawViewWorldPatch( picture, evil, Bar::Right, stretch );
    }
    drawTopOrBottomBar( picture, evil, true, stretch );

    // The radar's lower edge, then the separator under the icons panel that the world view does not have.
    norvane::Blit( picture, 480, 160, display, display.width() - 160, 160, 144, barSize );
    if ( !viewWorldMode ) {
        norvane::Blit( picture, 480, 304, display, display.width() - 160, stretch.I + 272, 144, barSize );
    }
}

Interface::BorderWindow::BorderWindow( const norvane::Rect & rect ) : _area( rect ), _border( barSize ) {}

norvane::Rect Interface::BorderWindow::GetRect() const
{
    return Settings::Get().ExtGameHideInterface() && _border.isValid() ? _border.GetRect() : _area;
}

void Interface::BorderWindow::Redraw() const
{
    Dialog::FrameBorder::RenderRegular( _border.GetRect() );
}

void Interface::BorderWindow::SetPosition( const int32_t x, const int32_t y, const int32_t width, const int32_t height )
{
    _area.width = width;
    _area.height = height;
    SetPosition( x, y );
}

void Interface::BorderWindow::SetPosition( int32_t x, int32_t y )
{
    if ( !Settings::Get().ExtGameHideInterface() ) {
        _area.x = x;
        _area.y = y;
        return;
    }

    // A dropped window stays reachable: it may stick out of the display, but never so far that it cannot be taken
    // back by its top strip.
    const norvane::Display & display = norvane::Display::instance();
    const int32_t border = _border.BorderWidth();
    if ( x + _area.width < 0 ) {
        x = 0;
    }
    else if ( x > display.width() - _area.width + border ) {
        x = display.width() - _area.width;
    }
    if ( y + _area.height < 0 ) {
        y = 0;
    }
    else if ( y > display.height() - _area.height + border ) {
        y = display.height() - _area.height;
    }

    _area.x = x + border;
    _area.y = y + border;
    _border.SetPosition( x, y, _area.width, _area.height );
    SavePosition();
}

bool Interface::BorderWindow::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();
    if ( !Settings::Get().ExtGameHideInterface() || !le.MousePressLeft( _border.GetTop() ) ) {
        return false;
    }

    norvane::Display & display = norvane::Display::instance();
    const norvane::Rect rect = GetRect();
    const norvane::Point offset( le.GetMouseCursor().x - rect.x, le.GetMouseCursor().y - rect.y );

    norvane::MovableSprite outline( rect.width, rect.height, rect.x, rect.y );
    norvane::DrawBorder( outline, dragOutlineColour(), 6 );
    outline.redraw();
    display.render();

    while ( le.HandleEvents( true, false ) && le.MousePressLeft() ) {
        if ( le.MouseMotion() ) {
            outline.setPosition( le.GetMouseCursor().x - offset.x, le.GetMouseCursor().y - offset.y );
            display.render();
        }
    }

    // The outline goes first, so that the frame saves the map under its new place rather than the outline.
    outline.hide();
    SetPos( le.GetMouseCursor().x - offset.x, le.GetMouseCursor().y - offset.y );
    Basic::Get().SetRedraw( REDRAW_GAMEAREA );
    return true;
}
