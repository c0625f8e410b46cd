// The status window of the adventure screen: the date, the kingdom's towns and funds,
// the army in focus, for a short while the resource a hero has just picked up, and the
// hourglass of a computer player's turn. A small window shows one of these and a left
// click cycles through them; a taller one shows two or three at once.
//
// Threads: everything runs on the main thread except the callback of the timer that
// ends the found-resource display. That callback touches no window: it only marks the
// display it belongs to as run out, in a word that outlives every window. The main
// thread takes the mark at its next input poll (TimerEventProcessing), puts the state
// back and asks for the window to be redrawn. The window stops its timer when the
// display ends early and when it is destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include <SDL_timer.h>

#include "interface_border.h"

namespace Interface {
    class Basic;

    enum StatusType : int32_t
    {
        STATUS_NONE = 0,
        STATUS_DAY = 1,
        STATUS_FUNDS = 2,
        STATUS_ARMY = 3,
        STATUS_RESOURCE = 4,
        STATUS_AITURN = 5
    };

    class StatusWindow : public BorderWindow
    {
    public:
        // How long a found resource shows.
        static constexpr uint32_t resourceDisplayMs = 2500;

        // The one-shot timer that ends the found-resource display. The program's runs its callback on SDL's timer
        // thread; tests put one in its place that a manual clock drives.
        class ExpiryTimer
        {
        public:
            virtual ~ExpiryTimer() = default;
            // Replaces a running timer.
            virtual void run( uint32_t intervalMs, SDL_TimerCallback callback, void * data ) = 0;
            virtual void remove() = 0;
            // A timer is held, also after its one call, until it is removed or run again.
            virtual bool valid() const = 0;
        };

        explicit StatusWindow( Basic & owner );
        ~StatusWindow() override;

        void SetPos( int32_t x, int32_t y ) override;
        void SavePosition() override;

        void SetRedraw() const;

        // Ignored while a found resource shows.
        void SetState( StatusType state );
        StatusType GetState() const { return _state; }

        // The date shows, and a found resource no longer does.
        void Reset();

        // What a left click shows next.
        void NextState();

        // Shows a found resource (a Resource bit) and its amount for resourceDisplayMs; requests no redraw itself.
        void SetResource( int resource, uint32_t count );

        // Ends a found-resource display of the adventure screen's status window at once.
        static void ResetTimer();

        // The timer's callback, on the timer thread; `window` carries the display it belongs to, not a pointer.
        static uint32_t ResetResourceStatus( uint32_t interval, void * window );

        // Ends the found-resource display once its timer has run out: called by every loop that redraws the adventure
        // screen, after each input poll. True when the state went back.
        bool TimerEventProcessing();

        void Redraw() const;

        void DrawDayInfo( int32_t offset = 0 ) const;
        void DrawKingdomInfo( int32_t offset = 0 ) const;
        void DrawArmyInfo( int32_t offset = 0 ) const;
        void DrawResourceInfo( int32_t offset = 0 ) const;
        void DrawBackground() const;
        void DrawAITurns() const;

        // A step of a computer player's turn. Asked for only while someone watches computer moves: with the AI
        // speed 0 or no human observer nothing is requested at all.
        void RedrawTurnProgress( uint32_t step );
        uint32_t GetTurnProgress() const { return _turnProgress; }

        // The mouse over the window: drag, cycle, help.
        void QueueEventProcessing();

        // Null puts the SDL timer back.
        void setExpiryTimer( std::unique_ptr<ExpiryTimer> timer );

    private:
        enum class Layout
        {
            Small,
            Medium,
            Tall
        };

        Layout layout() const;
        void endResourceDisplay();

        Basic & _owner;
        StatusType _state{ STATUS_NONE };
        StatusType _savedState{ STATUS_NONE };
        int _lastResource{ 0 };
        uint32_t _countResource{ 0 };
        uint32_t _turnProgress{ 0 };
        std::unique_ptr<ExpiryTimer> _timer;
        // The display the running timer ends; 0 while none runs.
        uint32_t _timerGeneration{ 0 };
    };
} // namespace Interface
