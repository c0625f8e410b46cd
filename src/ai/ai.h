// The computer opponent as the rest of the game sees it. So far only its
// personality exists: every player owns an opponent object of its own that carries
// the player's personality for saving and display.
//
// Main thread only.
#pragma once

#include <string>

class StreamBase;

namespace AI {
    enum : int
    {
        NONE = 0,
        WARRIOR = 1,
        BUILDER = 2,
        EXPLORER = 3
    };

    class Base
    {
    public:
        Base( const Base & ) = delete;
        Base & operator=( const Base & ) = delete;
        virtual ~Base() = default;

        virtual std::string Type() const { return "base"; }

        int GetPersonality() const { return _personality; }

        // The translated name of the personality; the untranslated Type() for a value that names none.
        std::string GetPersonalityString() const;

    protected:
        Base() = default;

        int _personality{ NONE };

        friend StreamBase & operator<<( StreamBase & stream, const Base & ai );
        friend StreamBase & operator>>( StreamBase & stream, Base & ai );
    };

    // The only opponent there is. Each one draws a personality of its own when built.
    class Normal : public Base
    {
    public:
        Normal();
    };

    // The whole saved form of an opponent: its personality as one 32-bit integer.
    StreamBase & operator<<( StreamBase & stream, const Base & ai );
    StreamBase & operator>>( StreamBase & stream, Base & ai );
} // namespace AI
