#include "week.h"

#include <array>

#include "logging.h"
#include "monster.h"
#include "monster_info.h"
#include "rand.h"
#include "serialize.h"
#include "translations.h"

namespace {
    // Name keys of the types PLAGUE to CONDOR, in type order.
    constexpr std::array<const char *, 24> weekNames{ "week|PLAGUE",    "week|Ant",       "week|Grasshopper", "week|Dragonfly",
                                                      "week|Spider",    "week|Butterfly", "week|Bumblebee",   "week|Locust",
                                                      "week|Earthworm", "week|Hornet",    "week|Beetle",      "week|Squirrel",
                                                      "week|Rabbit",    "week|Gopher",    "week|Badger",      "week|Eagle",
                                                      "week|Weasel",    "week|Raven",     "week|Mongoose",    "week|Aardvark",
                                                      "week|Lizard",    "week|Tortoise",  "week|Hedgehog",    "week|Condor" };

    // The creatures a month can be named after: the unupgraded creatures of levels 1 to 5
    // of the six races. The order is part of the seeded draw.
    constexpr std::array<int32_t, 30> monthMonsters{ 1,  2,  4,  6,  8,  12, 13, 15, 16, 18, 21, 22, 24, 26, 28,
                                                     30, 31, 32, 33, 35, 39, 40, 41, 43, 44, 48, 49, 51, 53, 55 };

    // The creatures a week can be named after: every creature of levels 1 to 5 of the
    // six races, upgraded forms included.
    constexpr std::array<int32_t, 47> weekMonsters{ 1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 14, 15, 16, 17, 18,
                                                    19, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 39,
                                                    40, 41, 42, 43, 44, 45, 48, 49, 50, 51, 52, 53, 54, 55, 56 };

    // Every third month or week, counting from the counter plus 1, is a creature's.
    bool isCreaturePeriod( const uint32_t counter )
    {
        return ( counter + 1 ) % 3 == 0;
    }

    // The m-th entry (from 1) of a table, or no monster for a draw outside it.
    template <size_t Size>
    int32_t nthMonster( const std::array<int32_t, Size> & monsters, const uint32_t m )
    {
        if ( m < 1 || m > Size ) {
            return Monster::UNKNOWN;
        }
        return monsters[m - 1];
    }

    template <size_t Size>
    Week creatureWeek( const std::array<int32_t, Size> & monsters, const uint32_t monsterSeed )
    {
        const uint32_t m = Rand::GetWithSeed( 1, static_cast<uint32_t>( Size ), monsterSeed );
        return { Week::MONSTERS, nthMonster( monsters, m ) };
    }
} // namespace

const char * Week::GetName() const
{
    if ( _week >= PLAGUE && _week <= CONDOR ) {
        return Translation::gettext( weekNames[static_cast<size_t>( _week - PLAGUE )] );
    }
    if ( _week == MONSTERS ) {
        // Any id reads a row of the monster table: unknown ids read the row of no monster.
        return Translation::gettext( norvane::getMonsterData( _monster ).generalStats.name );
    }
    return "Unnamed";
}

Week Week::RandomWeek( const uint32_t monthCounter, const uint32_t weekCounter, const bool isNewMonth, const uint32_t seed )
{
    // Two streams from one seed, so that the type and the creature are not drawn alike.
    const uint32_t mixed = ( seed << 6 ) + ( seed >> 2 );
    const uint32_t typeSeed = seed ^ ( mixed + 0xA0472966u );
    const uint32_t monsterSeed = seed ^ ( mixed + 0x9E3BD190u );

    if ( isNewMonth ) {
        if ( !isCreaturePeriod( monthCounter ) ) {
            return { static_cast<int32_t>( Rand::GetWithSeed( PLAGUE, CONDOR, typeSeed ) ), Monster::UNKNOWN };
        }
        return creatureWeek( monthMonsters, monsterSeed );
    }

    if ( !isCreaturePeriod( weekCounter ) ) {
        // Plague strikes only whole months.
        return { static_cast<int32_t>( Rand::GetWithSeed( ANT, CONDOR, typeSeed ) ), Monster::UNKNOWN };
    }
    return creatureWeek( weekMonsters, monsterSeed );
}

StreamBase & operator<<( StreamBase & stream, const Week & week )
{
    return stream << week._week << week._monster;
}

StreamBase & operator>>( StreamBase & stream, Week & week )
{
    int32_t type = Week::UNNAMED;
    int32_t monster = Monster::UNKNOWN;
    stream >> type >> monster;
    if ( stream.fail() ) {
        week = Week();
        return stream;
    }

    if ( type < Week::UNNAMED || type > Week::MONSTERS || monster < Monster::UNKNOWN || monster > Monster::WATER_ELEMENTAL ) {
        ERROR_LOG( "a saved week has type " << type << " and monster " << monster << ", which are not in the tables" );
        stream.setfail( true );
        week = Week();
        return stream;
    }

    week = Week( type, monster );
    return stream;
}
