// The frame of the adventure screen and the common base of its four panels.
//
// GameBorderRedraw stretches the 640 x 480 border picture over a display of any size
// (at least 640 x 480) by repeating some of its strips and trimming others; every
// output pixel is a plain copy of one pixel of the picture, never mirrored.
//
// A BorderWindow is a panel of the adventure screen. In the fixed layout it is just a
// rectangle inside the border; with the interface hidden it floats over the map in a
// framed window that the player drags by its top strip, kept on the display when it
// is dropped, and it writes its new place to the settings. The frame keeps the pixels
// it covers and puts them back when it moves or is destroyed, so the display must
// outlive every panel. Main thread only.
#pragma once

#include <cstdint>

#include "dialog_frame.h"
#include "math_base.h"

namespace Interface {
    // Draws the border onto the display. For the adventure screen nothing is drawn while the interface is hidden;
    // the world view always has it.
    void GameBorderRedraw( bool viewWorldMode );

    class BorderWindow
    {
    public:
        explicit BorderWindow( const norvane::Rect & rect );
        BorderWindow( const BorderWindow & ) = delete;
        BorderWindow & operator=( const BorderWindow & ) = delete;
        virtual ~BorderWindow() = default;

        virtual void SetPos( int32_t x, int32_t y ) = 0;
        // Stores the top-left corner of GetRect as the panel's place in the settings.
        virtual void SavePosition() = 0;

        // Where the panel draws its content.
        const norvane::Rect & GetArea() const { return _area; }

        // With the interface hidden the whole framed window, otherwise the content area.
        norvane::Rect GetRect() const;

        // The framed window's background; drawn by panels before their content while the interface is hidden.
        void Redraw() const;

        // Drags the panel by its frame's top strip while the interface is hidden; true when it was dropped somewhere.
        bool QueueEventProcessing();

    protected:
        void SetPosition( int32_t x, int32_t y );
        void SetPosition( int32_t x, int32_t y, int32_t width, int32_t height );

        norvane::Rect _area;

    private:
        Dialog::FrameBorder _border;
    };
} // namespace Interface
