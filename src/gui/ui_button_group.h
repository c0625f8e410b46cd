// Buttons that act together. ButtonGroup owns a row of buttons, each paired with
// the dialog return code it stands for, places the standard sets of message boxes
// (OK, YES and NO, CANCEL, OK and CANCEL) along the bottom of a frame and turns one
// input pass into a return code: dialogs call processEvents() once per pass of
// their loop. OptionButtonGroup makes buttons it does not own behave as radio
// buttons. ButtonRestorer greys a button out for the length of a scope.
//
// A group's processEvents() draws and presents the buttons whose pressed state it
// changes; nothing else here presents the display. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image.h"
#include "math_base.h"
#include "ui_button.h"

namespace norvane {
    class ButtonGroup
    {
    public:
        // The standard set of the value (Dialog::BUTTONS_*) on "SYSTEM.ICN", or "SYSTEME.ICN" in the evil interface,
        // along the bottom of the frame; any other value gives an empty group.
        explicit ButtonGroup( const RectBase2D<int, int> & frame = {}, int buttonSet = 0 );

        ButtonGroup( const ButtonGroup & ) = delete;
        ButtonGroup & operator=( const ButtonGroup & ) = delete;

        ~ButtonGroup() = default;

        void createButton( int32_t offsetX, int32_t offsetY, int icnId, uint32_t releasedIndex, uint32_t pressedIndex, int returnValue );

        // The disabled look is the darkened released sprite.
        void createButton( int32_t offsetX, int32_t offsetY, const Sprite & released, const Sprite & pressed, int returnValue );

        void addButton( ButtonSprite && button, int returnValue );

        // Hidden buttons draw nothing.
        void draw( Image & output ) const;

        // The index must be below size().
        ButtonBase & button( size_t index ) { return *_items[index]; }
        const ButtonBase & button( size_t index ) const { return *_items[index]; }

        size_t size() const { return _items.size(); }

        // The return value chosen in this input pass, or 0. Enabled buttons follow the left mouse button (redrawn and
        // presented when their state changes); a click ends on a button, or "default ready" chooses the first YES or
        // OK button and "default exit" the first NO or CANCEL button. Disabled buttons take no part; hidden ones do.
        int processEvents();

    private:
        std::vector<std::unique_ptr<ButtonBase>> _items;
        std::vector<int> _values;
    };

    // The group subscribes to each button it is given and releases the others when one is pressed. It neither owns
    // nor redraws its buttons, and does not unsubscribe them when destroyed: destroy it only once its buttons can no
    // longer change state, or after unsubscribeAll().
    class OptionButtonGroup : public ActionObject
    {
    public:
        OptionButtonGroup() = default;
        ~OptionButtonGroup() override = default;

        // A null button is ignored.
        void addButton( ButtonBase * button );

        void draw( Image & output ) const;

        void subscribeAll();
        void unsubscribeAll();

        void senderUpdate( const ActionObject * sender ) override;

    private:
        std::vector<ButtonBase *> _items;
    };

    // Disables an enabled button and draws its disabled look on the image; at the end of the scope enables it again and
    // draws it. A button that was already disabled stays as it is. Presents nothing. Must not outlive the button or
    // the image.
    class ButtonRestorer
    {
    public:
        ButtonRestorer( ButtonBase & button, Image & area );

        ButtonRestorer( const ButtonRestorer & ) = delete;
        ButtonRestorer & operator=( const ButtonRestorer & ) = delete;

        ~ButtonRestorer();

    private:
        ButtonBase & _button;
        Image & _area;
        bool _wasDisabled;
    };
} // namespace norvane
