// Found resources, early ends and destroyed windows on the main thread while the
// timers of earlier displays run out on SDL's timer thread, with a display time of
// 1 millisecond so that calls land in the middle of everything. It looks for broken
// bookkeeping here, and for data races and calls into freed windows when built with
// ThreadSanitizer (the tsan_tests program builds this file too).

#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "core.h"
#include "interface_basic.h"
#include "interface_status.h"
#include "resource.h"
#include "timing.h"

namespace {
    // The SDL timer, running out after 1 millisecond whatever it is asked for.
    class ShortTimer final : public Interface::StatusWindow::ExpiryTimer
    {
    public:
        void run( uint32_t /* intervalMs */, SDL_TimerCallback callback, void * data ) override { _timer.run( 1, callback, data ); }
        void remove() override { _timer.remove(); }
        bool valid() const override { return _timer.valid(); }

    private:
        norvane::Timer _timer;
    };

    // Polls as a screen loop does until the display ends, for at most about ten seconds of real time.
    bool waitForTheEnd( Interface::StatusWindow & window )
    {
        for ( int poll = 0; poll < 10000; ++poll ) {
            if ( window.TimerEventProcessing() ) {
                return true;
            }
            norvane::delayforMs( 1 );
        }
        return false;
    }
} // namespace

TEST( StatusWindowStress, FoundResourcesAgainstExpiringTimers )
{
    // SDL starts as the program starts it, before any timer: its clock is then set on this thread
    // instead of by the timer thread and the first display at the same moment.
    const norvane::CoreInitializer core( {} );

    Interface::Basic & basic = Interface::Basic::Get();
    Interface::StatusWindow & window = basic.GetStatusWindow();
    window.setExpiryTimer( std::make_unique<ShortTimer>() );
    window.Reset();

    std::mt19937 random( 7 );
    for ( int step = 0; step < 4000; ++step ) {
        switch ( random() % 5 ) {
            case 0:
            case 1:
                window.SetResource( Resource::WOOD, static_cast<uint32_t>( step ) );
                break;
            case 2:
                Interface::StatusWindow::ResetTimer();
                break;
            case 3:
                window.SetState( random() % 2 == 0 ? Interface::STATUS_FUNDS : Interface::STATUS_DAY );
                break;
            default:
                window.NextState();
                break;
        }
        window.TimerEventProcessing();
        // A display that has ended leaves no state of its own behind.
        ASSERT_NE( window.GetState(), Interface::STATUS_NONE ) << "step " << step;
        if ( step % 200 == 0 ) {
            basic.clearRequests();
            basic.Redraw();
        }
    }

    // Windows destroyed while their timers run out.
    for ( int i = 0; i < 300; ++i ) {
        Interface::StatusWindow shortLived( basic );
        shortLived.setExpiryTimer( std::make_unique<ShortTimer>() );
        shortLived.SetResource( Resource::ORE, 1 );
    }

    // Whatever came before, the last display returns to the state before it.
    Interface::StatusWindow::ResetTimer();
    window.SetState( Interface::STATUS_FUNDS );
    window.SetResource( Resource::GEMS, 2 );
    EXPECT_TRUE( waitForTheEnd( window ) );
    EXPECT_EQ( window.GetState(), Interface::STATUS_FUNDS );

    window.setExpiryTimer( nullptr );
    window.Reset();
    basic.clearRequests();
    basic.Redraw();
}
