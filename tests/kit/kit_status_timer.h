// The status window's found-resource timer driven by a test: it runs out when the
// test has advanced the manual clock (kit_clock) past its deadline and then asks
// fireDue(), which makes the timer's one call on the calling thread, the way SDL's
// timer thread would. Nothing here sleeps.
#pragma once

#include <cstdint>

#include "interface_status.h"
#include "timing.h"

namespace kit {
    class ManualExpiryTimer final : public Interface::StatusWindow::ExpiryTimer
    {
    public:
        void run( uint32_t intervalMs, SDL_TimerCallback callback, void * data ) override;
        void remove() override;
        bool valid() const override { return _held; }

        // Makes the call when the deadline has passed and the call is still to come; true when it was made.
        bool fireDue();

        // A call is still to come.
        bool isArmed() const { return _armed; }
        uint32_t runs() const { return _runs; }

    private:
        norvane::Time _clock;
        uint64_t _deadlineMs{ 0 };
        uint32_t _intervalMs{ 0 };
        SDL_TimerCallback _callback{ nullptr };
        void * _data{ nullptr };
        bool _held{ false };
        bool _armed{ false };
        uint32_t _runs{ 0 };
    };

    // Puts a manual timer into the adventure screen's status window for its lifetime, then the SDL timer back.
    class StatusTimerGuard
    {
    public:
        StatusTimerGuard();
        StatusTimerGuard( const StatusTimerGuard & ) = delete;
        StatusTimerGuard & operator=( const StatusTimerGuard & ) = delete;
        ~StatusTimerGuard();

        ManualExpiryTimer & timer() { return *_timer; }

    private:
        ManualExpiryTimer * _timer{ nullptr };
    };
} // namespace kit
