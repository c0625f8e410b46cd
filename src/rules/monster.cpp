#include "monster.h"

#include <array>
#include <cstddef>

#include "monster_info.h"
#include "rand.h"

namespace {
    // The random-unit groups, each in ascending id order, from the weakest to the strongest.
    // clang-format off
    constexpr std::array<int, 10> levelOneMonsters{ 1, 2, 12, 13, 21, 30, 39, 48, 49, 58 };
    constexpr std::array<int, 15> levelTwoMonsters{ 3, 4, 5, 14, 15, 22, 23, 24, 25, 31, 40, 41, 50, 51, 59 };
    constexpr std::array<int, 27> levelThreeMonsters{ 6, 7, 8, 9, 16, 17, 18, 19, 26, 27, 32, 33, 34, 42,
                                                      43, 44, 45, 52, 53, 54, 55, 60, 62, 63, 64, 65, 66 };
    constexpr std::array<int, 14> levelFourMonsters{ 10, 11, 20, 28, 29, 35, 36, 37, 38, 46, 47, 56, 57, 61 };
    // clang-format on

    template <size_t Count>
    int drawFrom( const std::array<int, Count> & group )
    {
        return group[Rand::Get( static_cast<uint32_t>( Count - 1 ), 0 )];
    }

    int drawAnyCreature()
    {
        return static_cast<int>( Rand::Get( Monster::PEASANT, Monster::WATER_ELEMENTAL ) );
    }
} // namespace

Monster::Monster( const int id ) : _id( UNKNOWN )
{
    if ( id <= WATER_ELEMENTAL ) {
        _id = id;
    }
    else if ( id == RANDOM_MONSTER ) {
        _id = drawAnyCreature();
    }
    else if ( id >= RANDOM_MONSTER_LEVEL_1 && id <= RANDOM_MONSTER_LEVEL_4 ) {
        _id = Rand( static_cast<LevelType>( id - RANDOM_MONSTER_LEVEL_1 + LEVEL_1 ) )._id;
    }
}

uint32_t Monster::GetSpeed() const
{
    return static_cast<uint32_t>( norvane::getMonsterData( _id ).battleStats.speed );
}

Monster Monster::Rand( const LevelType level )
{
    switch ( level ) {
        case LEVEL_ANY:
            return Monster( drawAnyCreature() );
        case LEVEL_1:
            return Monster( drawFrom( levelOneMonsters ) );
        case LEVEL_2:
            return Monster( drawFrom( levelTwoMonsters ) );
        case LEVEL_3:
            return Monster( drawFrom( levelThreeMonsters ) );
        case LEVEL_4:
            return Monster( drawFrom( levelFourMonsters ) );
        default:
            return Monster( UNKNOWN );
    }
}
