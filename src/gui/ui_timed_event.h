// Turns a held button into repeated events: subscribed to a button, the validator
// hears every press and release and starts a new wait; isDelayPassed() then answers
// true once the first delay has passed since that change and, while the predicate
// (usually "the button is pressed") holds, again every repeat delay, as often as the
// owner's loop asks. The arrow buttons of lists and count dialogs use 500 and 100
// milliseconds. A single click's own action is the owner's, not the validator's.
//
// Time comes from a clock of milliseconds that only moves forward: the steady clock
// unless the owner passes another (tests pass one they move by hand). Both delays
// start counting at construction.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "ui_button.h"

namespace norvane {
    class TimedEventValidator : public ActionObject
    {
    public:
        using Predicate = std::function<bool()>;
        using Clock = std::function<uint64_t()>;

        // An empty clock means the steady clock.
        TimedEventValidator( Predicate predicate, uint64_t firstDelayMs = 500, uint64_t repeatDelayMs = 100, Clock clock = {} );

        ~TimedEventValidator() override = default;

        bool isDelayPassed();

        // Any press or release of the button begins a new wait of the first delay.
        void senderUpdate( const ActionObject * sender ) override;

    private:
        // A delay on the validator's clock.
        struct Delay
        {
            uint64_t delayMs;
            uint64_t startMs;

            bool isPassed( const uint64_t nowMs ) const { return nowMs - startMs >= delayMs; }
        };

        Predicate _predicate;
        Clock _clock;
        Delay _repeatDelay;
        Delay _firstDelay;
    };
} // namespace norvane
