// The common base of the adventure screen's panels: a content rectangle that, while the
// interface is hidden, sits inside a framed window kept on the display.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "dialog_frame.h"
#include "math_base.h"

namespace Interface {
    class BorderWindow
    {
    public:
        explicit BorderWindow( const norvane::Rect & area );
        BorderWindow( const BorderWindow & ) = delete;
        BorderWindow & operator=( const BorderWindow & ) = delete;
        virtual ~BorderWindow() = default;

        virtual void SetPos( int32_t x, int32_t y ) = 0;
        virtual void SavePosition() = 0;

        // The framed window while the interface is hidden, otherwise the content area.
        norvane::Rect GetRect() const;
        const norvane::Rect & GetArea() const { return _area; }

        // The window background under the frame; for the hidden interface only.
        void Redraw() const;

        // A drag of the panel by its frame's top strip; true when the panel moved.
        bool QueueEventProcessing();

    protected:
        void SetPosition( int32_t x, int32_t y );
        void SetPosition( int32_t x, int32_t y, int32_t width, int32_t height );

        norvane::Rect _area;
        Dialog::FrameBorder _border{ 16 };
    };
} // namespace Interface
