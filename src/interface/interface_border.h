// The common base of the adventure screen's panels (radar, icons, buttons, status).
// In the fixed layout a panel is a plain rectangle inside the screen border; with the
// interface hidden it becomes a small framed window over the map that the player drags
// by its top strip, kept inside the display and remembered in the settings.
//
// Drawing goes to the display; nothing here presents it except the drag outline.
// Main thread only.
#pragma once

#include <cstdint>

#include "dialog_frame.h"
#include "math_base.h"

namespace Interface {
    class BorderWindow
    {
    public:
        explicit BorderWindow( const norvane::Rect & rect );
        BorderWindow( const BorderWindow & ) = delete;
        BorderWindow & operator=( const BorderWindow & ) = delete;
        virtual ~BorderWindow() = default;

        virtual void SetPos( int32_t x, int32_t y ) = 0;
        // Stores the top-left corner of GetRect as the panel's saved position.
        virtual void SavePosition() = 0;

        // The content rectangle.
        const norvane::Rect & GetArea() const { return _area; }
        // The frame's outer rectangle while the interface is hidden and the frame has a size; otherwise the area.
        const norvane::Rect & GetRect() const;

        // Lets the player drag the panel; true when a drag took place.
        bool QueueEventProcessing();

    protected:
        // The bordered-window background under the frame; panels draw it first while the interface is hidden.
        void Redraw() const;

        void SetPosition( int32_t x, int32_t y );
        void SetPosition( int32_t x, int32_t y, int32_t width, int32_t height );

        norvane::Rect _area;
        Dialog::FrameBorder _border;
    };
} // namespace Interface
