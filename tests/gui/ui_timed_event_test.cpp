/*
 * Checks when a held button's repeat falls due, using a clock that moves only when a test sets it.
 * The button reports a press to its subscribed validator, which restarts the first delay, while
 * the predicate tells whether the button is still held. Other cases call senderUpdate directly,
 * destroy a validator before its button, or use the default clock.
 */
#include "ui_timed_event.h"

#include <memory>

#include <gtest/gtest.h>

#include "kit_generated_icn.h"
#include "ui_button.h"

using norvane::ButtonSprite;
using norvane::TimedEventValidator;

namespace {
    // A clock the test moves by hand.
    struct ManualClock
    {
        uint64_t now{ 1000 };

        // The returned function keeps a pointer to this clock and reads it at each call, so the
        // clock must outlive the validator using it.
        TimedEventValidator::Clock source()
        {
            return [this]() { return now; };
        }
    };

    ButtonSprite arrowButton()
    {
        return { 0, 0, kit::patternSprite( 4, 4, 1 ), kit::patternSprite( 4, 4, 2 ), {} };
    }
} // namespace

TEST( TimedEventValidator, HeldButtonRepeatsAfterTheFirstDelayThenAtEveryRepeatDelay )
{
    ManualClock clock;
    ButtonSprite button = arrowButton();
    TimedEventValidator validator( [&button]() { return button.isPressed(); }, 500, 100, clock.source() );
    button.subscribe( &validator );

    // Twice the first delay passes before the press, so the false at step 0 shows that the press
    // began a new wait.
    clock.now += 1000;
    button.press();

    struct Step
    {
        uint64_t sincePress;
        bool repeat;
    };

    // Asked often, as a screen's loop does.
    const Step steps[] = { { 0, false },   { 100, false }, { 450, false }, { 499, false }, { 500, true },
                           { 500, false }, { 550, false }, { 599, false }, { 600, true },  { 650, false },
                           { 700, true },  { 730, false }, { 850, true },  { 900, false }, { 950, true } };
    const uint64_t pressTime = clock.now;
    // A repeat delay counts from the last reported repeat, not from a fixed grid: after 700 the
    // next true comes late, at 850, so 900 is still false and 950 is true.
    for ( const Step & step : steps ) {
        clock.now = pressTime + step.sincePress;
        EXPECT_EQ( validator.isDelayPassed(), step.repeat ) << step.sincePress;
    }

    // Released: nothing repeats however long the wait.
    button.release();
    clock.now += 5000;
    EXPECT_FALSE( validator.isDelayPassed() );

    // Pressed again: a new wait of the first delay.
    button.press();
    const uint64_t secondPress = clock.now;
    clock.now = secondPress + 450;
    EXPECT_FALSE( validator.isDelayPassed() );
    clock.now = secondPress + 500;
    EXPECT_TRUE( validator.isDelayPassed() );
}

TEST( TimedEventValidator, DelaysStartAtConstructionAndOnlyASenderRestartsThem )
{
    ManualClock clock;
    bool held = true;
    TimedEventValidator validator( [&held]() { return held; }, 500, 100, clock.source() );

    clock.now += 499;
    EXPECT_FALSE( validator.isDelayPassed() );
    clock.now += 1;
    EXPECT_TRUE( validator.isDelayPassed() );

    // A failed predicate does not restart the repeat delay.
    held = false;
    clock.now += 100;
    EXPECT_FALSE( validator.isDelayPassed() );
    held = true;
    EXPECT_TRUE( validator.isDelayPassed() );

    validator.senderUpdate( nullptr );
    clock.now += 100;
    EXPECT_TRUE( validator.isDelayPassed() );

    // A sender that is not null brings back the first delay, so 100 is no longer enough.
    validator.senderUpdate( &validator );
    clock.now += 100;
    EXPECT_FALSE( validator.isDelayPassed() );

    TimedEventValidator withoutPredicate( {}, 0, 0, clock.source() );
    EXPECT_FALSE( withoutPredicate.isDelayPassed() );
}

TEST( TimedEventValidator, AValidatorDestroyedBeforeItsButtonIsNeverNotified )
{
    ButtonSprite button = arrowButton();
    {
        ManualClock clock;
        auto validator = std::make_unique<TimedEventValidator>( [&button]() { return button.isPressed(); }, 500, 100, clock.source() );
        button.subscribe( validator.get() );
    }
    // Destroying the validator cleared the button's subscriber, so the calls below have nobody to
    // notify.
    EXPECT_EQ( button.subscriber(), nullptr );
    button.press();
    button.release();

    // The steady clock serves when none is given: a fresh validator has not waited its first delay.
    TimedEventValidator steady( []() { return true; }, 60000, 100 );
    EXPECT_FALSE( steady.isDelayPassed() );
}
