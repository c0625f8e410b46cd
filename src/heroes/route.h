// A hero's route: the single-tile steps the pathfinder found toward a destination,
// front first, with the destination and whether the adventure screen draws it. The
// hero walks it from the front; it is saved with the hero.
#pragma once

#include <cstdint>
#include <list>
#include <string>

class Heroes;
class StreamBase;

namespace Route {
    class Step
    {
    public:
        Step() = default;
        Step( const int32_t from, const int32_t direction, const uint32_t penalty );

        int32_t GetIndex() const { return _currentIndex; }
        int32_t GetFrom() const { return _from; }
        int GetDirection() const { return _direction; }
        uint32_t GetPenalty() const { return _penalty; }
        bool isInvalid() const { return _direction == 0; }

    protected:
        friend StreamBase & operator<<( StreamBase & stream, const Step & step );
        friend StreamBase & operator>>( StreamBase & stream, Step & step );

        // The tile the step leads to: always the neighbour of `_from` in `_direction`.
        int32_t _currentIndex{ -1 };
        int32_t _from{ -1 };
        int32_t _direction{ 256 };
        uint32_t _penalty{ 0 };
    };

    class Path : public std::list<Step>
    {
    public:
        explicit Path( const Heroes & hero );
        Path( const Path & ) = delete;
        Path & operator=( const Path & ) = delete;

        void setPath( const std::list<Step> & path, int32_t destIndex );
        void Reset();
        void PopFront();

        int GetFrontDirection() const;
        uint32_t GetFrontPenalty() const;
        int32_t GetDestinationIndex( bool returnLastStep = false ) const;

        void Show() { _hide = false; }
        void Hide() { _hide = true; }
        bool isShow() const { return !_hide; }
        bool isValid() const;
        bool hasAllowedSteps() const;
        size_t GetAllowedSteps() const;

        // True when the steps chain from the hero's tile, every direction is a compass
        // bit and every target lies on the map.
        bool isChained() const;

        std::string String() const;

        static int GetIndexSprite( int from, int to, uint32_t penalty );

    private:
        friend StreamBase & operator<<( StreamBase & stream, const Path & path );
        friend StreamBase & operator>>( StreamBase & stream, Path & path );

        const Heroes * _hero;
        int32_t _dst{ -1 };
        bool _hide{ true };
    };

    StreamBase & operator<<( StreamBase & stream, const Step & step );
    StreamBase & operator>>( StreamBase & stream, Step & step );
    // A route longer than the bytes left sets the fail bit; a route that does not chain
    // from the hero's tile is reset.
    StreamBase & operator<<( StreamBase & stream, const Path & path );
    StreamBase & operator>>( StreamBase & stream, Path & path );
} // namespace Route
