// The name of a week or a month: one of the named types, plague, or the week or month
// of a creature. The type of each new week and month is drawn from a seed, so the
// world can work the same type out again at any time and every player sees the same.
#pragma once

#include <cstdint>

class StreamBase;

class Week
{
public:
    enum type_t : int32_t
    {
        UNNAMED = 0,
        // Only ever a month.
        PLAGUE = 1,
        ANT = 2,
        GRASSHOPPER = 3,
        DRAGONFLY = 4,
        SPIDER = 5,
        BUTTERFLY = 6,
        BUMBLEBEE = 7,
        LOCUST = 8,
        EARTHWORM = 9,
        HORNET = 10,
        BEETLE = 11,
        SQUIRREL = 12,
        RABBIT = 13,
        GOPHER = 14,
        BADGER = 15,
        EAGLE = 16,
        WEASEL = 17,
        RAVEN = 18,
        MONGOOSE = 19,
        AARDVARK = 20,
        LIZARD = 21,
        TORTOISE = 22,
        HEDGEHOG = 23,
        CONDOR = 24,
        // The week or month of the creature named by the monster id.
        MONSTERS = 25
    };

    Week() = default;
    Week( const int32_t type, const int32_t monster ) : _week( type ), _monster( monster ) {}

    int32_t GetType() const { return _week; }
    // The creature of a MONSTERS week; 0 for every other type.
    int32_t GetMonster() const { return _monster; }

    // The translated name of a named type, the creature's name for MONSTERS, and
    // "Unnamed", untranslated, for anything else.
    const char * GetName() const;

    // The type of a new week or month, drawn from the seed: every third month (counting
    // from the month counter plus 1) is the month of a creature and the others are named
    // (plague included); every third week likewise is the week of a creature and the
    // others are named (never plague). The same counters and seed give the same week.
    static Week RandomWeek( uint32_t monthCounter, uint32_t weekCounter, bool isNewMonth, uint32_t seed );

private:
    friend StreamBase & operator<<( StreamBase & stream, const Week & week );
    friend StreamBase & operator>>( StreamBase & stream, Week & week );

    int32_t _week{ UNNAMED };
    int32_t _monster{ 0 };
};

// Saved-game record: the type, then the monster id, each a signed 32-bit integer. A
// record whose type or monster is not in its table sets the fail bit and reads as an
// unnamed week.
StreamBase & operator<<( StreamBase & stream, const Week & week );
StreamBase & operator>>( StreamBase & stream, Week & week );
