// The two window frames that dialogs draw straight onto the display and take away
// again when they close.
//
// NonFixedFrameBox and FrameBox draw the parchment frame of the message boxes: left
// and right pieces of the message frame sheet that meet near the middle of the
// display, with a middle section of 35-row strips stretched to the content's height.
// The caller draws into `area`, 244 pixels wide and at least 70 high. FrameBox
// centres the frame vertically; NonFixedFrameBox takes its top from the caller. A
// frame taller than the display is drawn as far as the display reaches. Destroying
// the frame puts the saved screen back and presents the whole display.
//
// FrameBorder is a rectangular window of any size: a border (16 pixels unless its
// creator says otherwise) around an inner area, over the stretched window texture or
// any picture. It can be moved and resized; each move first puts back what it
// covered. Destroying it puts the saved pixels back without presenting.
//
// The sheets follow the evil interface option at every construction and drawing:
// "BUYBUILD.ICN" or "BUYBUILE.ICN" for the message frame, sprite 0 of "SURDRBKG.ICN"
// or "SURDRBKE.ICN" for the window texture.
//
// The display must outlive every frame. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "image.h"
#include "math_base.h"

namespace Dialog {
    // The width of the text area inside the message frame.
    constexpr uint32_t BOXAREA_WIDTH = 244;

    class NonFixedFrameBox
    {
    public:
        // The height is that of the content; buttons reserve 40 more rows for a row of buttons. A negative start y
        // centres the frame, any other value is its top.
        NonFixedFrameBox( int32_t height, int32_t startY, bool buttons );

        NonFixedFrameBox( const NonFixedFrameBox & ) = delete;
        NonFixedFrameBox & operator=( const NonFixedFrameBox & ) = delete;

        virtual ~NonFixedFrameBox();

        // Where the caller draws.
        norvane::Rect area;

    protected:
        std::unique_ptr<norvane::ImageRestorer> _restorer;
        // The frame's left edge, and (after drawing) the top of its bottom pieces.
        int32_t _frameX{ 0 };
        int32_t _frameY{ 0 };
        uint32_t _middleStrips{ 0 };
        int32_t _middleHeight{ 0 };

    private:
        void _draw( int32_t leftWidth );
    };

    class FrameBox : public NonFixedFrameBox
    {
    public:
        FrameBox( int32_t height, bool buttons ) : NonFixedFrameBox( height, -1, buttons ) {}
    };

    class FrameBorder
    {
    public:
        // Empty until SetPosition gives it a size; nothing saved or drawn.
        explicit FrameBorder( int32_t border );

        // Border 16, centred on the display and drawn over the window texture, or over the picture.
        explicit FrameBorder( const norvane::Size & size );
        FrameBorder( const norvane::Size & size, const norvane::Image & background );

        FrameBorder( const FrameBorder & ) = delete;
        FrameBorder & operator=( const FrameBorder & ) = delete;

        ~FrameBorder() = default;

        // Puts back what the window covered and moves it; an inner size that is not positive both ways keeps the size.
        // Draws nothing.
        void SetPosition( int32_t x, int32_t y, int32_t innerWidth = 0, int32_t innerHeight = 0 );

        bool isValid() const { return _rect.width != 0 && _rect.height != 0; }

        int32_t BorderWidth() const { return _border; }

        int32_t BorderHeight() const { return _border; }

        // The whole window, the inner area, and the strip along the top (the handle for dragging).
        const norvane::Rect & GetRect() const { return _rect; }

        const norvane::Rect & GetArea() const { return _area; }

        const norvane::Rect & GetTop() const { return _top; }

        // The window texture, or the whole picture, stretched over the rectangle of the display.
        static void RenderRegular( const norvane::Rect & rect );
        static void RenderOther( const norvane::Image & image, const norvane::Rect & rect );

    private:
        void _centre( const norvane::Size & size );

        norvane::ImageRestorer _restorer;
        norvane::Rect _rect;
        norvane::Rect _area;
        norvane::Rect _top;
        int32_t _border;
    };

    // The window texture of the interface in use, stretched over a rectangle of an image: the texture's part from 16
    // columns in, without its last 16 rows.
    void drawWindowTexture( norvane::Image & output, const norvane::Rect & rect );
} // namespace Dialog
