// A hero's route: the single-tile steps the adventure pathfinder computed toward a
// destination, the destination itself and whether the adventure screen draws the
// route. Walking consumes the route from its front, one step per tile.
//
// A step's target is always the neighbour of its source in its direction; saved
// records do not store it and the reader rebuilds it. A route belongs to one hero for
// that hero's whole life and reads the hero's tile and move points when asked. Main
// thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "direction.h"

class Heroes;
class StreamBase;

namespace Route {
    struct Step
    {
        Step() = default;
        Step( const int32_t from_, const int direction_, const uint32_t penalty_ );

        // The map index the step leads to, -1 when the direction is not a compass bit.
        int32_t GetIndex() const { return target; }
        int32_t GetFrom() const { return from; }
        int GetDirection() const { return direction; }
        uint32_t GetPenalty() const { return penalty; }

        int32_t target{ -1 };
        int32_t from{ -1 };
        int32_t direction{ Direction::CENTER };
        uint32_t penalty{ 0 };
    };

    class Path : public std::list<Step>
    {
    public:
        explicit Path( const Heroes & hero ) : _hero( &hero ) {}
        // A route answers for the hero it was made with, so it is never copied.
        Path( const Path & ) = delete;
        Path & operator=( const Path & ) = delete;

        // Replaces the steps; the hide flag stays as it was.
        void setPath( const std::list<Step> & steps, const int32_t destination );
        // Forgets the plan: destination -1 and, when there were steps, a hidden and
        // empty route. An empty route keeps its hide flag.
        void Reset();
        void PopFront();

        // The first step's direction; without steps, the way from the hero's tile to a
        // valid destination, else 0.
        int GetFrontDirection() const;
        uint32_t GetFrontPenalty() const;
        // With `lastStep` and at least one step, the target of the last step; otherwise
        // the stored destination.
        int32_t GetDestinationIndex( const bool lastStep = false ) const;

        // A first step whose direction is not 0.
        bool isValid() const;
        // A valid first step that today's move points pay for.
        bool hasAllowedSteps() const;
        // How many leading steps today's move points pay for.
        size_t GetAllowedSteps() const;

        bool isShow() const { return !_hide; }
        void Hide() { _hide = true; }
        void Show() { _hide = false; }

        // The arrow of a step heading `from` before turning to `to`, over ground of
        // that penalty: 24 arrows per ground group (left turns, straight, right turns),
        // 0 for a reversal or anything that is not a compass direction.
        static int GetIndexSprite( const int from, const int to, const uint32_t penalty );

        // One line for logs.
        std::string String() const;

        // Whether every step leads on from the hero's tile to its neighbour on the map,
        // each from where the previous one ended.
        bool isChained() const;

        friend StreamBase & operator<<( StreamBase & stream, const Path & path );
        friend StreamBase & operator>>( StreamBase & stream, Path & path );

    private:
        const Heroes * _hero;
        int32_t _destination{ -1 };
        bool _hide{ true };
    };

    // A step is saved as its source, direction and penalty; its target is rebuilt.
    StreamBase & operator<<( StreamBase & stream, const Step & step );
    StreamBase & operator>>( StreamBase & stream, Step & step );

    // The destination, the hide flag, the step count and the steps. A count larger
    // than the record can hold sets the fail bit; a route that does not lead on from
    // the hero's tile over the map is read as an empty, hidden route.
    StreamBase & operator<<( StreamBase & stream, const Path & path );
    StreamBase & operator>>( StreamBase & stream, Path & path );
} // namespace Route
