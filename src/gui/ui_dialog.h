// The composite message: the modal box the game shows for events that carry
// pictures. A title, a body text and rows of dialog elements (an artifact, a
// resource with its amount, a spell, a skill card, luck, morale, experience, any
// picture) above one of the standard button sets. Without buttons it is the
// explanation that stays only while the right mouse button is held.
//
// DialogElement is what the message lays out: an area fixed at construction, a
// drawing at any top-left point, a reaction to the input of a poll (the right
// button held on it opens its own explanation on top), and that explanation on
// request with a chosen button set.
//
// The message neither owns nor changes its texts and elements; they must outlive
// the call. The call blocks until the box closes and then puts back everything it
// drew over, and the cursor's theme and visibility, also when opened from inside
// another dialog. In text support mode the texts and key choices also go to
// standard error. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "math_base.h"
#include "ui_text.h"

namespace norvane {
    class DialogElement
    {
    public:
        DialogElement() = default;
        DialogElement( const DialogElement & ) = default;
        DialogElement( DialogElement && ) = default;
        DialogElement & operator=( const DialogElement & ) = delete;
        DialogElement & operator=( DialogElement && ) = delete;

        virtual ~DialogElement() = default;

        // Draws with the element's top-left corner at the offset; presents nothing.
        virtual void draw( Image & output, const PointBase2D<int32_t> & offset ) const = 0;

        // Reacts to the input of the current poll for the element drawn at the offset.
        virtual void processEvents( const PointBase2D<int32_t> & offset ) const = 0;

        // The element's explanation as a message with the button set (0 for none: it stays while the right button is held).
        virtual void showPopup( int buttons ) const = 0;

        // Width and height in pixels.
        const Size & area() const { return _area; }

    protected:
        Size _area;
    };

    // Shows the box and returns the code of the button that closed it, or 0 when it closed without one. The button set
    // is 0 or a standard set (Dialog::BUTTONS_*); a set that gives no button shows OK instead, so that the box can be
    // closed, and logs an error line. Null elements are skipped.
    int showMessage( const TextBase & title, const TextBase & body, int buttons, const std::vector<const DialogElement *> & elements = {} );
} // namespace norvane
