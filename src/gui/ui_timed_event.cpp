/*
 * Polls a predicate at a limited rate: isDelayPassed() holds one clock reading against two start
 * times, which senderUpdate() resets together, while a successful poll moves only the repeat one.
 */
#include "ui_timed_event.h"

#include <chrono>
#include <utility>

namespace {
    uint64_t steadyMs()
    {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>( std::chrono::steady_clock::now().time_since_epoch() ).count() );
    }
} // namespace

namespace norvane {
    // The repeat delay reads _clock while it is being built and the first delay copies its start,
    // so the members must stay declared in this order.
    TimedEventValidator::TimedEventValidator( Predicate predicate, const uint64_t firstDelayMs, const uint64_t repeatDelayMs, Clock clock )
        : _predicate( std::move( predicate ) ),
          _clock( clock ? std::move( clock ) : Clock( steadyMs ) ), _repeatDelay{ repeatDelayMs, _clock() }, _firstDelay{
              firstDelayMs, _repeatDelay.startMs
          }
    {}

    bool TimedEventValidator::isDelayPassed()
    {
        const uint64_t now = _clock();
        if ( !_firstDelay.isPassed( now ) || !_repeatDelay.isPassed( now ) ) {
            return false;
        }
        if ( !_predicate || !_predicate() ) {
            return false;
        }
        // Counts from this poll, not from the missed deadline, so a late poll causes no burst of
        // events.
        _repeatDelay.startMs = now;
        return true;
    }

    void TimedEventValidator::senderUpdate( const ActionObject * sender )
    {
        if ( sender == nullptr ) {
            return;
        }
        const uint64_t now = _clock();
        _repeatDelay.startMs = now;
        _firstDelay.startMs = now;
    }
} // namespace norvane
