// The modal dialogs that ask the player for a value: a number within a range
// (SelectCount), a line of text (InputString) and how to split a troop
// (ArmySplitTroop), each in the parchment frame and run by its own input loop. They
// block until closed, then put back the screen under them and the cursor's theme
// and visibility, and leave their results in the caller's variables.
//
// SelectValue is the number spinner of the count and split dialogs: a field with
// the value and an up and a down arrow that repeat while held (first after 500 ms,
// then every 100 ms), also turned by the mouse wheel. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "math_base.h"
#include "ui_button.h"
#include "ui_timed_event.h"

class SelectValue
{
public:
    // The minimum is lowered to the maximum when above it; a current value outside the range becomes the minimum.
    // An empty clock means the steady clock for the arrows' repeats.
    SelectValue( uint32_t minimum, uint32_t maximum, uint32_t current, uint32_t step, norvane::TimedEventValidator::Clock clock = {} );

    SelectValue( const SelectValue & ) = delete;
    SelectValue & operator=( const SelectValue & ) = delete;

    // Places the field (90 x 30) with its top-left corner at (x, y) and the arrows to its right.
    void SetPos( int32_t x, int32_t y );

    // Takes the value as it is: typed numbers may lie below the minimum.
    void SetCur( uint32_t value ) { _value = value; }

    uint32_t getCur() const { return _value; }
    uint32_t getMin() const { return _minimum; }
    uint32_t getMax() const { return _maximum; }

    const norvane::Rect & area() const { return _position; }

    // Draws the field, the value and both arrows on the display; presents nothing.
    void Redraw() const;

    // One input pass: the arrows follow the left button; the wheel, a click on an arrow or a held arrow's repeat
    // steps the value within the range and redraws. True when the value changed; the caller presents the display.
    bool QueueEventProcessing();

private:
    uint32_t _minimum;
    uint32_t _maximum;
    uint32_t _value;
    uint32_t _step;

    norvane::Rect _position;

    norvane::Button _buttonUp;
    norvane::Button _buttonDown;

    norvane::TimedEventValidator _timedButtonUp;
    norvane::TimedEventValidator _timedButtonDown;
};

namespace Dialog {
    // A number from min to max, starting at `value`, in steps of `step`. True when confirmed with OK: `value` then
    // holds the chosen number, never outside the range. False with `value` 0 on CANCEL or an input that ended.
    bool SelectCount( const std::string & header, uint32_t min, uint32_t max, uint32_t & value, int step = 1 );

    // One line of text of at most `charLimit` characters (0: no limit), below an optional title in the yellow font
    // and a header. `result` is empty at first and emptied on CANCEL; the "default ready" key confirms whatever is
    // typed. True when `result` is not empty at the end.
    bool InputString( const std::string & header, std::string & result, const std::string & title = std::string(), size_t charLimit = 0 );

    // How to split a troop of which `max` creatures may move, with `freeSlots` slots free for a fast split (pictures
    // of a split into 2 to freeSlots slots when there are at least 2). Returns 0 when cancelled; 2 with `fastSplit`
    // false to move `count` creatures; n (2 to freeSlots) with `fastSplit` true to split the troop evenly into n slots.
    // `fastSplit` true on entry preselects the split into 2.
    int ArmySplitTroop( uint32_t freeSlots, uint32_t max, uint32_t & count, bool & fastSplit );
} // namespace Dialog
