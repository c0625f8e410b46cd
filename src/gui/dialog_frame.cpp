/*
 * Draws the two kinds of dialog window straight onto the display after saving the pixels they will
 * cover. The message frame works out its size from the content height, saves that rectangle, sets
 * `area` and only then draws its pieces around a vertical seam; its destructor puts the screen
 * back. The bordered window settles its outer, inner and top rectangles in SetPosition, which
 * restores the old place before it saves the new one, and is painted by a separate call.
 */
#include "dialog_frame.h"

#include <algorithm>

#include "agg_image.h"
#include "icn.h"
#include "image_tool.h"
#include "screen.h"
#include "settings.h"

namespace {
    // Sprites of the message frame sheet.
    enum FramePiece : uint32_t
    {
        TOP_RIGHT = 0,
        MIDDLE_RIGHT = 1,
        BOTTOM_RIGHT = 2,
        // Only widens the left column; never drawn.
        LEFT_SPACER = 3,
        TOP_LEFT = 4,
        MIDDLE_LEFT = 5,
        BOTTOM_LEFT = 6
    };

    // Content below this height still gets a frame this high: the top and bottom pieces alone.
    constexpr int32_t minimumInnerHeight = 70;
    constexpr int32_t stripHeight = 35;
    // The middle pieces repeat their rows from this one on.
    constexpr int32_t stripSourceRow = 10;
    constexpr int32_t buttonRowHeight = 40;
    constexpr int32_t innerWidth = 244;
    // The two columns of pieces meet near the middle of a frame 288 pixels wide.
    constexpr int32_t frameWidth = 288;

    constexpr int32_t textureBorder = 16;

    int frameSheet()
    {
        return Settings::Get().ExtGameEvilInterface() ? ICN::BUYBUILE : ICN::BUYBUILD;
    }

    const norvane::Sprite & framePiece( const FramePiece piece )
    {
        return norvane::AGG::GetICN( frameSheet(), piece );
    }

    int32_t pieceWidth( const FramePiece piece )
    {
        return framePiece( piece ).width();
    }

    int32_t pieceHeight( const FramePiece piece )
    {
        return framePiece( piece ).height();
    }

    void drawPiece( const FramePiece piece, const int32_t x, const int32_t y )
    {
        norvane::Blit( framePiece( piece ), norvane::Display::instance(), x, y );
    }

    void drawStrip( const FramePiece piece, const int32_t x, const int32_t y, const int32_t height )
    {
        const norvane::Sprite & sprite = framePiece( piece );
        norvane::Blit( sprite, 0, stripSourceRow, norvane::Display::instance(), x, y, sprite.width(), height );
    }

    void drawStretched( const norvane::Image & image, const int32_t x, const int32_t y, const int32_t width, const int32_t height,
                        norvane::Image & output, const norvane::Rect & rect )
    {
        const norvane::Image stretched = norvane::Stretch( image, x, y, width, height, rect.width, rect.height );
        norvane::Blit( stretched, output, rect.x, rect.y );
    }
} // namespace

namespace Dialog {
    NonFixedFrameBox::NonFixedFrameBox( const int32_t height, const int32_t startY, const bool buttons )
    {
        const norvane::Display & display = norvane::Display::instance();

        const int32_t contentHeight = height + ( buttons ? buttonRowHeight : 0 );
        // With content of 120 and buttons the height is 160: the 90 rows above the minimum give 90
        // / 35 + 1 = 3 strips, drawn as 35, 35 and 20 rows. An exact multiple of 35 ends with a
        // strip of no rows.
        _middleStrips =
            contentHeight > minimumInnerHeight ? static_cast<uint32_t>( ( contentHeight - minimumInnerHeight ) / stripHeight + 1 ) : 0;
        // The larger value is taken before subtracting, so short content gives 0 and never a
        // negative height.
        _middleHeight = std::max( contentHeight, minimumInnerHeight ) - minimumInnerHeight;

        const int32_t leftWidth = std::max( { pieceWidth( LEFT_SPACER ), pieceWidth( TOP_LEFT ), pieceWidth( MIDDLE_LEFT ) } );
        const int32_t rightWidth = std::max( { pieceWidth( TOP_RIGHT ), pieceWidth( MIDDLE_RIGHT ), pieceWidth( BOTTOM_RIGHT ) } );

        // The left width cancels out once the seam is computed: on a display 640 wide, 176 + 144
        // puts the seam at column 320 whatever the pieces measure.
        _frameX = ( display.width() - frameWidth ) / 2 - leftWidth + frameWidth / 2;
        // Centres the middle section and sets the top pieces above it: with 480 rows and a middle
        // of 90, that section starts at row 195.
        _frameY = startY >= 0 ? startY : ( display.height() - _middleHeight ) / 2 - pieceHeight( TOP_RIGHT );

        // The pixels must be saved before _draw paints over them, or the destructor would put the
        // frame itself back.
        _restorer = std::make_unique<norvane::ImageRestorer>( norvane::Display::instance(), _frameX, _frameY, leftWidth + rightWidth,
                                                              pieceHeight( TOP_RIGHT ) + pieceHeight( BOTTOM_RIGHT ) + _middleHeight );

        // The inner area is centred on the seam of the two columns.
        area = { _frameX + leftWidth - innerWidth / 2, _frameY + pieceHeight( TOP_RIGHT ) - stripHeight, innerWidth,
                 _middleHeight + minimumInnerHeight };

        // Comes last because _draw overwrites _frameY, from which the saved rectangle and the area
        // are computed.
        _draw( leftWidth );
    }

    NonFixedFrameBox::~NonFixedFrameBox()
    {
        _restorer->restore();
        norvane::Display::instance().render();
    }

    void NonFixedFrameBox::_draw( const int32_t leftWidth )
    {
        // Left pieces end at the seam, right pieces start there.
        const int32_t seam = _frameX + leftWidth;

        drawPiece( TOP_LEFT, seam - pieceWidth( TOP_LEFT ), _frameY );
        drawPiece( TOP_RIGHT, seam, _frameY );

        const int32_t middleTop = _frameY + pieceHeight( TOP_LEFT );
        int32_t y = middleTop;
        int32_t remaining = _middleHeight;
        for ( uint32_t i = 0; i < _middleStrips; ++i ) {
            // The last strip takes what is left, so the strips together fill exactly the middle
            // height and the bottom pieces join without a gap.
            const int32_t height = remaining >= stripHeight ? stripHeight : remaining;
            remaining -= height;
            drawStrip( MIDDLE_LEFT, seam - pieceWidth( MIDDLE_LEFT ), y, height );
            drawStrip( MIDDLE_RIGHT, seam, y, height );
            y += height;
        }

        _frameY = middleTop + _middleHeight;
        drawPiece( BOTTOM_LEFT, seam - pieceWidth( BOTTOM_LEFT ), _frameY );
        drawPiece( BOTTOM_RIGHT, seam, _frameY );
    }

    // The saved rectangle starts empty, so the first SetPosition has nothing to put back.
    FrameBorder::FrameBorder( const int32_t border ) : _restorer( norvane::Display::instance(), 0, 0, 0, 0 ), _border( border ) {}

    FrameBorder::FrameBorder( const norvane::Size & size ) : FrameBorder( textureBorder )
    {
        _centre( size );
        RenderRegular( _rect );
    }

    FrameBorder::FrameBorder( const norvane::Size & size, const norvane::Image & background ) : FrameBorder( textureBorder )
    {
        _centre( size );
        RenderOther( background, _rect );
    }

    void FrameBorder::_centre( const norvane::Size & size )
    {
        const norvane::Display & display = norvane::Display::instance();
        // The border counts on both sides: an inner size of 320 by 224 on a display of 640 by 480
        // gives 352 by 256 outside, with the corner at 144, 112.
        SetPosition( ( display.width() - size.width - 2 * textureBorder ) / 2, ( display.height() - size.height - 2 * textureBorder ) / 2,
                     size.width, size.height );
    }

    void FrameBorder::SetPosition( const int32_t x, const int32_t y, const int32_t innerWidth, const int32_t innerHeight )
    {
        // Must precede the update below: otherwise the window's own pixels would be saved as
        // background where the old and new places overlap.
        _restorer.restore();

        _rect.x = x;
        _rect.y = y;
        if ( innerWidth > 0 && innerHeight > 0 ) {
            _rect.width = innerWidth + 2 * _border;
            _rect.height = innerHeight + 2 * _border;
            _restorer.update( x, y, _rect.width, _rect.height );
            _area.width = innerWidth;
            _area.height = innerHeight;
        }
        else {
            // A pure move saves an area of the old size; a window not yet sized still saves
            // nothing and stays invalid.
            _restorer.update( x, y, _restorer.width(), _restorer.height() );
        }

        _top = { x, y, _area.width, _border };
        _area.x = x + _border;
        _area.y = y + _border;
    }

    void FrameBorder::RenderRegular( const norvane::Rect & rect )
    {
        drawWindowTexture( norvane::Display::instance(), rect );
    }

    void FrameBorder::RenderOther( const norvane::Image & image, const norvane::Rect & rect )
    {
        drawStretched( image, 0, 0, image.width(), image.height(), norvane::Display::instance(), rect );
    }

    void drawWindowTexture( norvane::Image & output, const norvane::Rect & rect )
    {
        const int sheet = Settings::Get().ExtGameEvilInterface() ? ICN::SURDRBKE : ICN::SURDRBKG;
        const norvane::Sprite & texture = norvane::AGG::GetICN( sheet, 0 );
        // For a texture of 500 by 400 this reads columns 16 to 499 and rows 0 to 383.
        drawStretched( texture, textureBorder, 0, texture.width() - textureBorder, texture.height() - textureBorder, output, rect );
    }
} // namespace Dialog
